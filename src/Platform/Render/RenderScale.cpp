/*
 * Holds one render scale setting for the whole program, filled by Load when first asked for and
 * replaced or emptied by SetCurrent.
 */
#include "Platform/Render/RenderScale.h"

namespace {
std::optional<RenderScale>& current() {
    static std::optional<RenderScale> s;
    return s;
}
}  // namespace

std::optional<RenderScale> RenderScale::Parse(std::string_view text) {
    if (Settings::Lower(Settings::Trim(text)) == "auto") return RenderScale{};
    auto v = Settings::Number(text);
    // Both ends count as valid: 0.5 and 1 pass, 0.49 gives none.
    if (!v || *v < kMin || *v > kMax) return std::nullopt;
    return RenderScale{false, float(*v)};
}

RenderScale RenderScale::Load(const EnvLookup& env) {
    RenderScale s;
    Settings::Read({{"render_scale", "auto or a number from 0.5 to 1",
                     [&s](std::string_view text) {
                         // Rejected text leaves s alone, so an earlier good value or the automatic
                         // default stays.
                         auto v = Parse(text);
                         if (v) s = *v;
                         return v.has_value();
                     }}},
                   env);
    return s;
}

const RenderScale& RenderScale::Current() {
    if (!current()) current() = Load();
    return *current();
}

void RenderScale::SetCurrent(std::optional<RenderScale> scale) { current() = scale; }
