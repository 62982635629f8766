#pragma once
// Size and density of the surface the game draws to. The window sets it; headless
// runs keep the portrait phone default so camera maths behaves the same everywhere.
namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr float DEFAULT_DPI = 160.0f;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static float Dpi() { return s_dpi; }
    // Sizes below one pixel are logged and ignored.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void Reset();

private:
    static inline int s_width = DEFAULT_WIDTH;
    static inline int s_height = DEFAULT_HEIGHT;
    static inline float s_dpi = DEFAULT_DPI;
};

}  // namespace engine
