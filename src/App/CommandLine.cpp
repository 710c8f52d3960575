/*
 * Turns the arguments into Options or a one-line error, and produces the help text from the same
 * table. Build registers each row with CLI11; the rows write straight into the Options they were
 * made for, so those must outlive the parse. A refused value is noted in a Refusal before the
 * exception leaves the callback, and ParseCommandLine uses that note to word the message. Callers
 * should look at the error first, since options may be partly filled when it is set.
 */
#include "App/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <functional>

#include "Platform/Core/Printable.h"
#include "Platform/Render/RenderScale.h"

namespace {

// Plain decimal and nothing around it: no spaces, no sign but a leading minus, no hexadecimal, no
// infinity or NaN, nothing beyond the type's range.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "12abc" would pass as 12 without
    // the check for the end.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    // from_chars accepts "inf" and "nan" for floating types.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    // The target is written only after every check, so a refused text leaves it untouched.
    out = v;
    return true;
}

// "WxH", both positive.
bool ParseSize(const std::string& s, std::optional<int>& width, std::optional<int>& height) {
    // Splits at the first x; "1280x720x2" fails because "720x2" is not a number.
    const auto x = s.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h)) {
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    // Both are stored together, so a bad height cannot leave a width behind.
    width = w;
    height = h;
    return true;
}

using Setter = std::function<bool(const std::string&)>;

// The comma expression assigns and then yields true; an empty text is refused. The setter keeps a
// reference to dst, not a copy.
Setter Text(std::optional<std::string>& dst) {
    return [&dst](const std::string& v) { return !v.empty() && (dst = v, true); };
}

// Negative values are refused in every case, zero only when positive is set: --frames 0 passes,
// --autoplay-days 0 does not.
template <class T>
Setter Number(std::optional<T>& dst, bool positive = false) {
    return [&dst, positive](const std::string& v) {
        T n{};
        if (!ParseNumber(v, n) || n < 0 || (positive && !(n > 0))) return false;
        dst = n;
        return true;
    };
}

// One row per option: the parser and the help text are both made from this table. A row without a
// value name is a flag.
struct Row {
    // In CLI11's notation, with commas between alternatives. A long name is required, because the
    // help and error code take the first one without checking.
    const char* names;
    const char* value;
    const char* help;
    // A row fills either this or set, and Build tells the two kinds apart by it.
    bool* flag = nullptr;
    Setter set = {};
};

// The order of the rows is the order in the help text. Pointers and lambdas refer into o, so the
// table is of no use once o is gone.
std::vector<Row> Table(Options& o) {
    return {
        {"--headless", nullptr, "run without a window (1/60 s per frame, no rendering)", &o.headless},
        {"--scene", "NAME", "start in scene NAME instead of the first scene of the build list", nullptr,
         Text(o.scene)},
        {"--seconds", "S", "stop after S seconds (real seconds; headless: S x 60 frames)", nullptr,
         Number(o.seconds)},
        {"--frames", "N", "stop after N frames", nullptr, Number(o.frames)},
        {"--seed", "N", "seed the random generator (same seed, same game)", nullptr, Number(o.seed)},
        {"--data-dir", "DIR",
         "keep saves and logs in DIR\n"
         "(default $XDG_DATA_HOME/outbreak-express or ~/.local/share/outbreak-express)",
         nullptr, Text(o.dataDir)},
        {"--assets", "DIR", "read the game's assets from DIR", nullptr, Text(o.assets)},
        {"--script", "FILE", "feed scripted input (JSON steps) to the game", nullptr, Text(o.script)},
        {"--record", "FILE",
         "write the run's input with each frame's time to FILE;\n--script FILE replays it (same --seed, same "
         "game)",
         nullptr, Text(o.record)},
        {"--log-file", "FILE", "also write the log to FILE", nullptr, Text(o.logFile)},
        {"--device-language", "N", "pretend the device language is N (6 Chinese, 10 English, 40, 41)",
         nullptr, Number(o.deviceLanguage)},
        {"--dump-prefs", nullptr, "print every saved preference as JSON at exit", &o.dumpPrefs},
        {"--dump-scene", nullptr, "print the object tree as JSON at exit", &o.dumpScene},
        {"--screenshot", "FILE", "save the frame rendered at --at seconds as PNG, then exit", nullptr,
         Text(o.screenshot)},
        {"--at", "S", "time of the screenshot (default 1)", nullptr, Number(o.screenshotAt)},
        {"--window-size", "WxH", "open the window at W x H pixels (default 1280x720)", nullptr,
         [&o](const std::string& v) { return ParseSize(v, o.windowWidth, o.windowHeight); }},
        {"--render-scale", "S", "draw the 3D scene at S (0.5 to 1) of the window's size, or auto (default)",
         nullptr,
         [&o](const std::string& v) {
             // Kept as text; Parse serves here only to refuse a bad value.
             o.renderScale = v;
             return RenderScale::Parse(v).has_value();
         }},
        {"--check-assets", nullptr, "load every scene and template, list every problem, exit 0 or 1",
         &o.checkAssets},
        {"--debug-draw", nullptr, "draw colliders and the navigation mesh", &o.debugDraw},
        {"--dev", nullptr, "build developer aids into the scenes (F1 opens the inspector)", &o.dev},
        {"--inspector", nullptr, "open the live inspector over the game (F1 hides it)", &o.inspector},
        {"--autoplay", nullptr, "let a bot play through the player's input (demos, soak runs)", &o.autoplay},
        {"--autoplay-days", "N",
         "with --autoplay: end the program once the bot has won N days\n(Infection days, or won Rescue "
         "stages)",
         nullptr, Number(o.autoplayDays, true)},
        {"--autoplay-mode", "MODE",
         "with --autoplay: the mode the bot takes from the main menu,\ninfection (default) or rescue",
         nullptr,
         [&o](const std::string& v) {
             // Case matters: "Rescue" is refused.
             if (v != "infection" && v != "rescue") return false;
             o.autoplayRescue = v == "rescue";
             return true;
         }},
        {"--version", nullptr, "print the version and exit", &o.version},
        {"--help,-h", nullptr, "show this text", &o.help},
    };
}

// Width of the name part, to which the two leading spaces are added.
constexpr size_t kNameColumn = 25;

// The help text in the program's own layout: the option and its value, the text from column 27, a
// continuation line of the text indented as far.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string out = "Usage: outbreak [options]\n\n" + app->get_description() + "\n\nOptions:\n";
        for (const CLI::Option* opt : app->get_options()) {
            // Only the first long name is printed, so -h does not appear in the list.
            std::string name = "--" + opt->get_lnames().front();
            if (!opt->get_type_name().empty()) name += " " + opt->get_type_name();
            // "--seed N" has 8 characters and gets 17 spaces. A name of 25 or more still gets one,
            // so it does not run into its description.
            out += "  " + name + std::string(name.size() < kNameColumn ? kNameColumn - name.size() : 1, ' ');
            for (char c : opt->get_description())
                out += c == '\n' ? "\n" + std::string(kNameColumn + 2, ' ') : std::string(1, c);
            out += "\n";
        }
        return out;
    }
};

// Where a value was refused, for the one-line message.
struct Refusal {
    // An empty option means that no setter refused anything.
    std::string option, value;
};

void Build(CLI::App& app, Options& o, Refusal& refusal) {
    app.description("Outbreak Express: steer the outbreak in the Infection mode, or run the rescue train.");
    // Removes CLI11's own help flag, whose names would clash with the --help row of the table.
    app.set_help_flag();
    // Unknown words are collected instead of thrown, so that ParseCommandLine can word the error
    // itself.
    app.allow_extras();
    app.formatter(std::make_shared<HelpFormatter>());
    for (Row& row : Table(o)) {
        if (row.flag) {
            // Without this CLI11 would accept forms such as --headless=false.
            app.add_flag(row.names, *row.flag, row.help)->disable_flag_override();
            continue;
        }
        std::string name = row.names;
        // The callback holds copies of set and name because the rows are gone after the loop, but
        // refers to refusal, which must live until parsing is over. If an option is repeated the
        // last value counts: --seed 1 --seed 2 gives 2. It takes one value, so a further word ends
        // up among the unknown ones.
        app.add_option_function<std::string>(
               row.names,
               [set = row.set, name, &refusal](const std::string& v) {
                   if (!set(v)) {
                       // Noted before the throw, so the message can be built from the exact value
                       // and not from CLI11's wording.
                       refusal = {name, v};
                       throw CLI::ValidationError(name, v);
                   }
               },
               row.help)
            ->type_name(row.value)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->allow_extra_args(false);
    }
}

// The option a parse error is about: the option name it starts with (with or without its dashes).
const CLI::Option* OptionIn(const CLI::App& app, const std::string& message) {
    for (const CLI::Option* opt : app.get_options()) {
        // The colon or space after the name matters: without it a message about --autoplay-days
        // would match --autoplay.
        for (const std::string& name : {"--" + opt->get_lnames().front(), opt->get_lnames().front()})
            if (message.rfind(name + ":", 0) == 0 || message.rfind(name + " ", 0) == 0) return opt;
    }
    return nullptr;
}

}  // namespace

// The options and the refusal only give Build something to bind to; nothing is parsed.
std::string HelpText() {
    Options o;
    Refusal refusal;
    CLI::App app;
    Build(app, o, refusal);
    return app.help();
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Refusal refusal;
    CLI::App app;
    Build(app, r.options, refusal);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Goes from the most exact source to the least: a noted refusal, then an option named in
        // the exception, then the exception's own text.
        if (!refusal.option.empty()) {
            r.error = "bad value '" + Printable(refusal.value) + "' for " + refusal.option +
                      " (see outbreak --help)";
        } else if (const CLI::Option* opt = OptionIn(app, e.what())) {
            const std::string name = "--" + opt->get_lnames().front();
            // The two cases are told apart by a phrase in CLI11's message, so a change of its
            // wording would change the answer here.
            r.error = "option " + name +
                      (std::string(e.what()).find("flag override") != std::string::npos ? " takes no value"
                                                                                        : " needs a value") +
                      " (see outbreak --help)";
        } else {
            r.error = Printable(e.what());
        }
        return r;
    }
    // Only the first leftover word is reported, even if there are several.
    if (!app.remaining().empty()) {
        r.error = "unknown option '" + Printable(app.remaining().front()) + "' (see outbreak --help)";
        return r;
    }
    // Both options set a stopping point, and neither is given priority over the other.
    if (r.options.seconds && r.options.frames) r.error = "use either --seconds or --frames, not both";
    return r;
}
