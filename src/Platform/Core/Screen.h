#pragma once
// The size of the drawing surface in pixels. The window (or the headless default) sets it; cameras
// take their aspect from it.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};
