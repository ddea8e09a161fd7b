#pragma once

#include "Color.h"
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace art {

// A floating-point RGBA picture that shapes are composited onto, saved as PNG through SDL_image.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Color At(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }

    // Composites c over the pixel, weighted by coverage in [0, 1].
    void Blend(int x, int y, Color c, float coverage);

    // Paints every pixel whose distance (pixels, negative inside) is below zero, with an edge
    // softened over `feather` pixels (1 gives plain anti-aliasing). `paint(p)` gives the colour at p.
    // Only the box [x0, x1) x [y0, y1) is visited.
    template <class Dist, class Paint>
    void Fill(float x0, float y0, float x1, float y1, Dist dist, Paint paint, float feather = 1.0f)
    {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(m_Width, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(m_Height, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                const Vec p{x + 0.5f, y + 0.5f};
                const float d = dist(p);
                const float cover = feather <= 1.0f ? Clamp01(0.5f - d) : SmoothStep(feather * 0.5f, -feather * 0.5f, d);
                if (cover > 0) Blend(x, y, paint(p), cover);
            }
        }
    }

    template <class Dist, class Paint>
    void Fill(Dist dist, Paint paint, float feather = 1.0f)
    {
        Fill(0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height), dist, paint, feather);
    }

    // Same colour everywhere inside.
    template <class Dist>
    void FillSolid(Dist dist, Color c, float feather = 1.0f)
    {
        Fill(dist, [c](Vec) { return c; }, feather);
    }

    // Box-filtered copy at 1/factor of the size.
    Canvas Reduced(int factor) const;

    // Writes an 8-bit PNG. `alpha` false drops the alpha channel; `dither` adds an ordered dither
    // so slow gradients do not band.
    bool SavePng(const std::string& path, bool alpha, bool dither) const;

private:
    int m_Width;
    int m_Height;
    std::vector<Color> m_Pixels;
};

} // namespace art
