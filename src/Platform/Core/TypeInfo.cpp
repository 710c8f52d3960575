/*
 * Turns a typeid name into a readable class name through the C++ ABI demangler, falling back to
 * the raw name when that fails.
 */
#include "Platform/Core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

// A name with '<' keeps its namespaces, as the last "::" may lie inside the template arguments.
std::string DemangledName(const std::type_info& t) {
    int status = 0;
    char* raw = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : t.name();
    std::free(raw);
    // Drop namespaces: data names classes by their short name.
    if (auto pos = name.rfind("::"); pos != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(pos + 2);
    return name;
}
