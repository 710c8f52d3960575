#include "App/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "Platform/Render/RenderScale.h"

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(v)) return false;
            out = T(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// "WxH", both positive.
bool ParseSize(const std::string& s, std::optional<int>& width, std::optional<int>& height) {
    const auto x = s.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h)) {
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string HelpText() {
    return R"(Usage: outbreak [options]

Outbreak Express: steer the outbreak in the Infection mode, or run the rescue train.

Options:
  --headless               run without a window (1/60 s per frame, no rendering)
  --scene NAME             start in scene NAME instead of the first scene of the build list
  --seconds S              stop after S seconds (real seconds; headless: S x 60 frames)
  --frames N               stop after N frames
  --seed N                 seed the random generator (same seed, same game)
  --data-dir DIR           keep saves and logs in DIR
                           (default $XDG_DATA_HOME/outbreak-express or ~/.local/share/outbreak-express)
  --assets DIR             read the game's assets from DIR
  --script FILE            feed scripted input (JSON steps) to the game
  --log-file FILE          also write the log to FILE
  --device-language N      pretend the device language is N (6 Chinese, 10 English, 40, 41)
  --dump-prefs             print every saved preference as JSON at exit
  --dump-scene             print the object tree as JSON at exit
  --screenshot FILE        save the frame rendered at --at seconds as PNG, then exit
  --at S                   time of the screenshot (default 1)
  --window-size WxH        open the window at W x H pixels (default 1280x720)
  --render-scale S         draw the 3D scene at S (0.5 to 1) of the window's size, or auto (default)
  --check-assets           load every scene and template, list every problem, exit 0 or 1
  --debug-draw             draw colliders and the navigation mesh
  --dev                    build developer aids into the scenes
  --autoplay               let a bot play through the player's input (demos, soak runs)
  --autoplay-days N        with --autoplay: end the program once the bot has won N days
                           (Infection days, or won Rescue stages)
  --autoplay-mode MODE     with --autoplay: the mode the bot takes from the main menu,
                           infection (default) or rescue
  --help                   show this text
)";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--dump-prefs", &o.dumpPrefs}, {"--dump-scene", &o.dumpScene},
        {"--check-assets", &o.checkAssets}, {"--debug-draw", &o.debugDraw}, {"--dev", &o.dev},
        {"--autoplay", &o.autoplay}, {"--help", &o.help}, {"-h", &o.help},
    };
    auto text = [](std::optional<std::string>& dst) {
        return Setter([&dst](const std::string& v) { return !v.empty() && (dst = v, true); });
    };
    auto number = [](auto& dst, bool positive) {
        return Setter([&dst, positive](const std::string& v) {
            typename std::decay_t<decltype(dst)>::value_type n{};
            if (!ParseNumber(v, n)) return false;
            if (positive && !(n > 0)) return false;
            if (n < 0) return false;
            dst = n;
            return true;
        });
    };
    const std::map<std::string, Setter> valued = {
        {"--scene", text(o.scene)},
        {"--seconds", number(o.seconds, false)},
        {"--frames", number(o.frames, false)},
        {"--seed", number(o.seed, false)},
        {"--data-dir", text(o.dataDir)},
        {"--script", text(o.script)},
        {"--log-file", text(o.logFile)},
        {"--screenshot", text(o.screenshot)},
        {"--at", number(o.screenshotAt, false)},
        {"--device-language", number(o.deviceLanguage, false)},
        {"--assets", text(o.assets)},
        {"--autoplay-days", number(o.autoplayDays, true)},
        {"--autoplay-mode", Setter([&o](const std::string& v) {
             if (v != "infection" && v != "rescue") return false;
             o.autoplayRescue = v == "rescue";
             return true;
         })},
        {"--window-size",
         Setter([&o](const std::string& v) { return ParseSize(v, o.windowWidth, o.windowHeight); })},
        {"--render-scale", Setter([&o](const std::string& v) {
             o.renderScale = v;
             return RenderScale::Parse(v).has_value();
         })},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (auto f = flags.find(arg); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            r.error = "unknown option '" + args[i] + "' (see outbreak --help)";
            return r;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) {
                r.error = "option " + arg + " needs a value (see outbreak --help)";
                return r;
            }
            value = args[++i];
        }
        if (!v->second(value)) {
            r.error = "bad value '" + value + "' for " + arg + " (see outbreak --help)";
            return r;
        }
    }
    if (o.seconds && o.frames) r.error = "use either --seconds or --frames, not both";
    return r;
}
