/*
 * Keeps the surface size as two process-wide integers, never below 1, so an aspect ratio taken
 * from them has no zero divisor.
 */
#include "Platform/Core/Screen.h"

#include <algorithm>

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}
