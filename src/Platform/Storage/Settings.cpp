/*
 * Feeds values from a JSON file and from environment variables to the apply functions the caller
 * supplies. Read goes through the file first and the environment second, so a valid variable is
 * applied last and wins. Both sources reach a key as text through Apply, so one parser per key
 * serves both. Nothing is kept between calls, and a file that cannot be used does not stop the
 * environment from being read.
 */
#include "Platform/Storage/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "Platform/Core/FileRead.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/XdgPaths.h"

namespace fs = std::filesystem;

namespace {

// A supplied lookup replaces the process environment entirely; a name it does not know is not
// looked up again with getenv.
const char* Get(const EnvLookup& env, const char* name) { return env ? env(name) : std::getenv(name); }

void Apply(const Settings::Key& key, std::string_view text, const std::string& source) {
    if (!key.apply(text))
        Log::Warning("settings: " + source + " must be " + key.expected + "; it is ignored");
}

void ReadFile(const std::vector<Settings::Key>& keys, const fs::path& file) {
    if (file.empty()) {
        Log::Warning("settings: neither XDG_CONFIG_HOME nor HOME is set; using the default settings");
        return;
    }
    // symlink_status does not follow links, so a dangling link passes this check instead of being
    // logged as a missing file.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        Log::Info("settings: " + file.string() + " does not exist; using the default settings");
        return;
    }
    // Only a regular file is read: a FIFO would hold up the start, a folder would throw.
    std::string why;
    std::optional<std::string> text = ReadRegularFile(file, &why);
    if (!text) {
        Log::Warning("settings: " + file.string() + " " + why + "; using the default settings");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text, nullptr, true, /*ignore_comments=*/true);
        // Thrown so that valid JSON of the wrong kind, such as a list, ends in the same warning as
        // a syntax error.
        if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
    } catch (const std::exception& e) {
        Log::Warning("settings: " + file.string() + " is malformed (" + e.what() +
                     "); using the default settings");
        return;
    }
    for (const Settings::Key& key : keys) {
        auto it = doc.find(key.name);
        // A null counts as absent: no warning, and the key keeps what it had.
        if (it == doc.end() || it->is_null()) continue;
        std::string source = file.filename().string() + " key " + key.name;
        // A string is taken without its JSON quotes, which dump would keep and Bool or Number
        // would refuse. For numbers and booleans dump gives the plain text: true becomes "true".
        if (it->is_string())
            Apply(key, it->get<std::string>(), source);
        else if (it->is_number() || it->is_boolean())
            Apply(key, it->dump(), source);
        else
            Log::Warning("settings: " + source + " must be " + key.expected + "; it is ignored");
    }
}

}  // namespace

std::string Settings::Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The result points into the caller's text and must not outlive it. Text of spaces alone gives an
// empty view.
std::string_view Settings::Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<double> Settings::Number(std::string_view text) {
    text = Trim(text);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Checking the end refuses trailing text: " 1.5 " is trimmed and gives 1.5, but "1.5x" stops
    // at the x and gives none. from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> Settings::Bool(std::string_view text) {
    // Trimmed and lowered first, so " Yes " matches "yes".
    std::string t = Lower(Trim(text));
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::string Settings::EnvName(std::string_view key) {
    std::string name = "OUTBREAK_";
    for (char c : key) name += char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

fs::path Settings::FilePath(const EnvLookup& env) {
    fs::path folder = XdgPaths::GameFolder(XdgPaths::Base::Config, env);
    // An empty folder is passed on as it is, because ReadFile tests for it; appending the name
    // would give a relative path in the working directory.
    return folder.empty() ? folder : folder / "settings.json";
}

void Settings::Read(const std::vector<Key>& keys, const EnvLookup& env) {
    ReadFile(keys, FilePath(env));
    for (const Key& key : keys) {
        std::string name = EnvName(key.name);
        const char* value = Get(env, name.c_str());
        // A variable set to nothing counts as unset, so the file's value stays.
        if (value && *value) Apply(key, value, name);
    }
}
