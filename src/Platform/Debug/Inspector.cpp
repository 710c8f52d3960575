/*
 * Draws the inspector's Dear ImGui windows over the game and routes SDL events between the two.
 * The constructor installs HandleEvent as the window's event filter, and Render then runs one
 * whole ImGui frame. The Draw methods read model_ anew each frame and send clicks and finished
 * edits back through it. What has to last between frames sits in members: the text being typed,
 * the shared status_ line, the log level and a pending screenshot. gui_ marks the instance that
 * set ImGui up; without it the model still gets its frame calls.
 */
#include "Platform/Debug/Inspector.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <fstream>

#include "Platform/Core/Application.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/Window/DriverAllocations.h"
#include "Platform/Window/Window.h"

namespace {
// One ImGui context for the process: the inspector that made it owns it.
Inspector* g_owner = nullptr;

// logLevel_ indexes this list and is cast straight to Log::Level, so the order here must follow
// the enum's values.
const char* kLevels[] = {"info", "warning", "error"};
}  // namespace

// With no window, or with another inspector already holding the context, gui_ stays false: Render
// then draws nothing and the destructor tears nothing down.
Inspector::Inspector(World& world, bool visible) : world_(world), model_(world), visible_(visible) {
    Window* window = Window::Current();
    if (!window || g_owner) return;
    DriverAllocations driver;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    // The back ends attach to the current ImGui context, so CreateContext has to come before them.
    ImGui_ImplSDL2_InitForOpenGL(window->sdlWindow(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330");
    gui_ = true;
    g_owner = this;
    // The filter captures this and must not outlive the inspector, so the destructor takes it off.
    window->SetEventFilter([this](const SDL_Event& e) { return HandleEvent(e); });
}

Inspector::~Inspector() {
    if (!gui_) return;
    if (Window* window = Window::Current()) window->SetEventFilter(nullptr);
    // Teardown reverses the setup: the back ends shut down while the ImGui context they use still
    // exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    g_owner = nullptr;
}

// ImGui sees every event; it keeps the mouse and keys it is using from the game.
bool Inspector::HandleEvent(const SDL_Event& e) {
    // While hidden, ImGui is told nothing and the game gets every event.
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // F1 passes even while a text box has the keyboard; otherwise BeginFrame would miss
            // the press that hides the windows.
            return io.WantCaptureKeyboard && e.key.keysym.sym != SDLK_F1;
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Inspector::BeginFrame() {
    if (Input::GetKeyDown("F1")) visible_ = !visible_;
    // Runs whether or not the windows show, so a pause lasts after F1 hides them.
    model_.BeginFrame();
}

// Unscaled time keeps the frame history meaningful while the model holds the time scale at 0.
void Inspector::EndFrame() { model_.EndFrame(world_.time().unscaledDeltaTime); }

void Inspector::Render() {
    if (!gui_ || !visible_) return;
    DriverAllocations driver;  // the back end compiles its shaders at its first frame
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawScene();
    DrawObject();
    DrawClock();
    DrawLog();
    DrawPrefs();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The button in DrawClock only sets the flag; the picture waits until here so that the
    // inspector's own windows are already drawn.
    if (screenshotPending_) TakeScreenshot();
}

void Inspector::DrawScene() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 420}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    GameObject* selected = model_.selected();
    // Copied before the loop, so a click made below moves the highlight on the next frame.
    const std::string selectedPath = selected ? selected->transform().Path() : "";
    for (const InspectorModel::Node& n : model_.Tree()) {
        ImGui::PushID(n.path.c_str());
        // ImGui takes an indent of 0 to mean its default spacing, so 1 is added: depth 0 indents
        // by 1 and depth 2 by 25. Unindent must be given the same number.
        ImGui::Indent(float(n.depth) * 12.0f + 1.0f);
        if (!n.active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
        if (ImGui::Selectable(n.name.c_str(), n.path == selectedPath)) model_.Select(n.path);
        if (!n.active) ImGui::PopStyleColor();
        ImGui::Unindent(float(n.depth) * 12.0f + 1.0f);
        ImGui::PopID();
    }
    ImGui::End();
}

void Inspector::DrawObject() {
    ImGui::SetNextWindowPos({320, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 420}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Object");
    GameObject* g = model_.selected();
    if (!g) {
        ImGui::TextUnformatted("Select an object in the scene tree.");
        // ImGui needs an End for each Begin, on this early way out too.
        ImGui::End();
        return;
    }
    ImGui::TextUnformatted(g->transform().Path().c_str());
    bool active = g->activeSelf();
    if (ImGui::Checkbox("active", &active)) model_.SetActive(active);
    const std::vector<std::string> components = model_.Components();
    const std::vector<InspectorModel::Field> fields = model_.Fields();
    for (size_t i = 0; i < components.size(); ++i) {
        // ImGui shows only what precedes "##" but hashes the whole label, so two components of one
        // type, ending in ##0 and ##1, fold separately.
        if (!ImGui::CollapsingHeader(fmt::format("{}##{}", components[i], i).c_str(),
                                     ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        for (const InspectorModel::Field& f : fields) {
            if (f.component != int(i)) continue;
            const std::string key = fmt::format("{}/{}", i, f.name);
            if (!f.editable) {
                // References show their target's path; kinds without a readable value show the
                // description of what they hold.
                ImGui::Text("%s: %s", f.name.c_str(), f.value.empty() ? f.kind.c_str() : f.value.c_str());
                continue;
            }
            // Fields are read again each frame, so the unfinished text of the field being edited
            // comes from editText_. Its key joins component index and field name, as in "1/name".
            std::string& text = editKey_ == key ? editText_ : const_cast<std::string&>(f.value);
            std::string shown = text;
            if (ImGui::InputText(f.name.c_str(), &shown, ImGuiInputTextFlags_EnterReturnsTrue)) {
                std::string error;
                status_ = model_.SetField(f.component, f.name, shown, &error) ? "" : error;
                // Dropping the key makes the next frame show the component's stored value, so
                // refused text disappears and the reason stays in status_.
                editKey_.clear();
            } else if (ImGui::IsItemActive()) {
                editKey_ = key;
                editText_ = shown;
            }
        }
    }
    // Screenshots and scene dumps write to status_ too, so this shows whichever result came last.
    // The "%s" keeps a percent sign in the message from being read as a format.
    if (!status_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", status_.c_str());
    ImGui::End();
}

void Inspector::DrawClock() {
    ImGui::SetNextWindowPos({710, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 230}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Clock and frames");
    ImGui::Text("game time %.2f s, scale %.2f, frame %d", double(Time::time()), double(Time::timeScale()),
                Time::frameCount());
    if (model_.paused()) {
        if (ImGui::Button("Resume")) model_.Resume();
        ImGui::SameLine();
        if (ImGui::Button("Step")) model_.Step();
    } else if (ImGui::Button("Pause")) {
        model_.Pause();
    }
    const InspectorModel::FrameStats s = model_.Stats();
    ImGui::Text("frame %.1f ms, mean %.1f ms, worst %.1f ms", double(s.last) * 1000, double(s.mean) * 1000,
                double(s.worst) * 1000);
    ImGui::Text("%d objects", s.objects);
    // PlotLines needs contiguous floats, which a deque does not give. The copy is also turned into
    // milliseconds, so 0.016 plots as 16 on the fixed scale of 0 to 50.
    std::vector<float> history(model_.frameTimes().begin(), model_.frameTimes().end());
    for (float& t : history) t *= 1000;
    ImGui::PlotLines("ms", history.data(), int(history.size()), 0, nullptr, 0, 50, {0, 60});
    if (ImGui::Button("Screenshot")) screenshotPending_ = true;
    // DumpScene calls sceneDump_ without a check, and calling an empty std::function throws, so
    // the button appears only when one is set.
    if (sceneDump_) {
        ImGui::SameLine();
        if (ImGui::Button("Dump scene")) DumpScene();
    }
    ImGui::End();
}

void Inspector::DrawLog() {
    ImGui::SetNextWindowPos({10, 440}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({700, 260}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Log");
    ImGui::Combo("least level", &logLevel_, kLevels, int(std::size(kLevels)));
    ImGui::BeginChild("lines");
    // The limit of 300 counts lines that pass the level filter, not lines looked at.
    for (const Log::Line& l : model_.LogTail(Log::Level(logLevel_), 300)) {
        ImVec4 colour = l.level == Log::Level::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                        : l.level == Log::Level::Warning ? ImVec4(1, 0.8f, 0.3f, 1)
                                                         : ImVec4(0.85f, 0.85f, 0.85f, 1);
        ImGui::TextColored(colour, "%s", l.text.c_str());
    }
    // Follows new lines only when the view is already at the bottom, so scrolling up to read stays
    // put.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

void Inspector::DrawPrefs() {
    ImGui::SetNextWindowPos({720, 250}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({290, 450}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Preferences");
    for (auto [key, value] : model_.Prefs()) {
        // InputInt edits this copy, and the preference changes only when the widget returns true.
        // Prefs() returned its own list, so SetPref cannot disturb the loop.
        int v = value;
        if (ImGui::InputInt(key.c_str(), &v, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
            model_.SetPref(key, v);
    }
    ImGui::End();
}

void Inspector::TakeScreenshot() {
    // Cleared before anything can fail, so one click makes one attempt.
    screenshotPending_ = false;
    Window* window = Window::Current();
    if (!window) return;
    const std::filesystem::path dir = Application::dataPath() / "screenshots";
    std::error_code ec;
    // This overload reports failure through ec instead of throwing; the message shown comes from
    // SaveScreenshot.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / fmt::format("frame-{}.png", Time::frameCount());
    std::string error;
    status_ = window->SaveScreenshot(file.string(), &error) ? "saved " + file.string() : error;
    Log::Info("Inspector: " + status_);
}

void Inspector::DumpScene() {
    const std::filesystem::path file =
        Application::dataPath() / fmt::format("scene-{}.json", Time::frameCount());
    std::ofstream out(file);
    out << sceneDump_() << "\n";
    // A file that did not open leaves the stream failed through the write above, so this test
    // catches it.
    status_ = out ? "saved " + file.string() : "cannot write " + file.string();
    Log::Info("Inspector: " + status_);
}
