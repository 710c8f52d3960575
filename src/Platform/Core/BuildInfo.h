#pragma once
// What was built: the project's version, the commit (empty outside a git checkout; "-dirty" when
// the tree had changes) and the build type, written into a generated source at each build.
#include <string>

namespace BuildInfo {
const char* version();
const char* commit();
const char* buildType();
// "0.1.0 (commit 0123456789ab, debug build)", or "0.1.0 (release build)" without a commit.
std::string Describe();
}  // namespace BuildInfo
