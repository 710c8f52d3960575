#include "Platform/Core/Screen.h"

namespace {
int g_width = 1280;
int g_height = 720;
float g_dpi = 1.0f;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}
float Screen::dpiScale() { return g_dpi; }
void Screen::SetDpiScale(float scale) { g_dpi = scale > 0 ? scale : 1.0f; }
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool on) { g_fullScreen = on; }
