/*
 * Passes control between nested routines and records what a suspended one waits for. The routines
 * of one chain share a task, whose leaf is the innermost of them. Awaiting a child moves the leaf
 * down, the child's end moves it back up, and the waits store a deadline or a frame number.
 */
#include "Platform/Core/Routine.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // Hand control back to the routine that awaited this one.
        if (p.task) p.task->leaf = Routine::Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    // Nobody awaits this routine, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->leaf = h_;
    return h_;
}

void Routine::await_resume() {
    // An exception that ended the child was kept in its promise and surfaces here, at the parent's
    // co_await.
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    t->leaf = h;
    t->nextFrame = false;
    t->deadline = Time::timeAsDouble() + double(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    t->leaf = h;
    t->nextFrame = true;
    t->readyFrame = World::Current().time().frameCount + 1;
}
