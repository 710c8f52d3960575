#pragma once
// The setting render_scale: the 3D pass drawn at this share of the window's size (0.5 to 1) and
// scaled up, the interface always at full size; or "auto" (the default), where a
// RenderScaleController keeps frames near 60 fps. Read from the settings file and OUTBREAK_RENDER_SCALE.
#include <optional>
#include <string_view>

#include "Platform/Storage/Settings.h"

struct RenderScale {
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;

    bool automatic = true;
    float fixed = 1.0f;  // when not automatic

    // "auto", or a number from 0.5 to 1 (spaces and case aside); none for anything else.
    static std::optional<RenderScale> Parse(std::string_view text);
    // The file, then the environment; a bad value is warned about and ignored.
    static RenderScale Load(const EnvLookup& env = {});

    // The one the renderer uses: loaded at first use, replaceable (the command line, tests).
    static const RenderScale& Current();
    static void SetCurrent(std::optional<RenderScale> scale);  // none: load again at next use

    bool operator==(const RenderScale&) const = default;
};
