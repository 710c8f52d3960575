/*
 * Joins version, commit and build type into one line; an empty commit drops its part, comma
 * included.
 */
#include "Platform/Core/BuildInfo.h"

std::string BuildInfo::Describe() {
    std::string out = std::string(version()) + " (";
    if (*commit()) out += std::string("commit ") + commit() + ", ";
    return out + buildType() + " build)";
}
