#pragma once
// The size of the drawing surface in pixels. The window updates it; headless runs keep the
// 1280×720 the scripts and layouts are written for.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    // Pixels per point on high-DPI displays (1 on ordinary ones and headless).
    static float dpiScale();
    static void SetDpiScale(float scale);
    static bool fullScreen();
    static void SetFullScreen(bool on);
};
