/*
 * Hashes the world's state to store digests in a recording or compare them with one. The
 * constructor copies what it needs from the script; the loop then takes its step from FrameTime,
 * calls BeforeFrame, runs the world, calls AfterFrame, and ends with one Finish. BeforeFrame
 * advances the frame counter, so it must come before AfterFrame. Recording and checking are
 * independent and may both be active.
 */
#include "App/Replay.h"

#include <fmt/format.h>

#include <cstdio>

#include "App/SceneDump.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Input/InputScript.h"

namespace {
// Often enough to name a frame close to where a replay goes its own way, rarely enough to cost little.
constexpr long long kCheckEvery = 10;

// FNV-1a: the same text gives the same digest on every machine and build.
std::string Fnv1a(const std::string& text) {
    unsigned long long h = 1469598103934665603ull;
    // Unsigned, because a signed char with its top bit set would be sign-extended and change the
    // digest from one platform to another.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}", h);
}
}  // namespace

Replay::Replay(std::optional<std::string> recordPath, const InputScript* script)
    : recordPath_(std::move(recordPath)) {
    if (recordPath_) recorder_ = std::make_unique<InputRecorder>();
    if (!script) return;
    frameTimes_ = script->frameTimes();
    for (const InputScript::Check& c : script->checks()) checks_[c.frame] = c.digest;
}

// The dumps and every object's place, to the bit: a replay that drifts shows within a few frames.
std::string Replay::Digest(const World& world) {
    std::string text = DumpScene(world).dump() + DumpPrefs().dump();
    // Hidden objects are left out of the dump, but their positions count here.
    for (const auto& o : world.objects()) {
        const Vector3 p = o->transform().localPosition();
        text.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    return Fnv1a(text);
}

double Replay::FrameTime(long long frame, double otherwise) const {
    if (frame >= 0 && size_t(frame) < frameTimes_.size()) return frameTimes_[size_t(frame)];
    return otherwise;
}

bool Replay::Ended(long long frame) const {
    return !frameTimes_.empty() && size_t(frame) >= frameTimes_.size();
}

void Replay::BeforeFrame(double dt) {
    ++frame_;
    if (recorder_) recorder_->BeginFrame(dt);
}

void Replay::AfterFrame(const World& world) {
    // With a spacing of 10 the checks fall after frames 9, 19, 29 and so on.
    const bool record = recorder_ && frame_ % kCheckEvery == kCheckEvery - 1;
    // Once diverged, no more checks are looked up, so only the first mismatch is reported;
    // recording goes on.
    auto expected = diverged_ ? checks_.end() : checks_.find(frame_);
    if (!record && expected == checks_.end()) return;
    const std::string digest = Digest(world);
    if (record) recorder_->AddCheck(digest);
    if (expected == checks_.end()) return;
    if (expected->second == digest) {
        lastMatched_ = frame_;
        return;
    }
    diverged_ = true;
    std::string line = fmt::format(
        "The replay diverges at frame {}: the game's state after it is not the recording's", frame_);
    if (lastMatched_ >= 0) line += fmt::format(" (it still was after frame {})", lastMatched_);
    Log::Error(line);
    std::fprintf(stderr, "outbreak: %s\n", line.c_str());
}

int Replay::Finish(const World& world) {
    int code = diverged_ ? 3 : 0;
    if (!recorder_) return code;
    // Closes the recording with a check of the last frame unless AfterFrame just made one: a run
    // ending at frame 12 gets it, one ending at 19 does not. With no frame run, frame_ is still -1
    // and nothing is added.
    if (frame_ >= 0 && frame_ % kCheckEvery != kCheckEvery - 1) recorder_->AddCheck(Digest(world));
    std::string error;
    if (!recorder_->Save(*recordPath_, &error)) {
        Log::Error(error);
        std::fprintf(stderr, "outbreak: %s\n", error.c_str());
        return 1;
    }
    return code;
}
