#pragma once
// Scene files: assets/Scenes/<name>.json, listed in assets/build.json (the first one starts the game).
// Like every file of the assets folder, a scene file that leads out of it (a symlink) is refused.
// SceneManager finds them by name; a file with problems is never built, and every problem is logged
// as "file: /json/pointer: what is wrong".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

namespace SceneFiles {

std::filesystem::path PathOf(const std::string& scene);
// The scenes of assets/build.json in order; problems with the list go to problems (or the log).
std::vector<std::string> BuildList(std::vector<std::string>* problems = nullptr);
// The scene that starts the game: the build list's first, which must have its file. None, with the
// reason in why, when the list is missing, unreadable or empty, or its first scene has no file.
std::optional<std::string> FirstScene(std::string* why);
// Reads scene text and builds it into the current world beside what is there (tests, tools).
// None, with every problem in errors, when the text has problems.
std::optional<std::vector<GameObject*>> LoadText(std::string_view text, const std::string& file,
                                                 std::vector<std::string>& errors);
// Checks a scene file as a load would, without building it.
bool Check(const std::string& scene, std::vector<std::string>& errors);

}  // namespace SceneFiles
