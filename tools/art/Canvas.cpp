/*
 * Keeps a picture as float colours with separate, not premultiplied, alpha and writes it out as a
 * PNG through SDL. Blend layers colours onto the pixels, Reduced shrinks a canvas by averaging
 * blocks, and SavePng converts the result to 8 bits.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace art {

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height, Color{0, 0, 0, 0})
{
}

void Canvas::Blend(int x, int y, Color c, float coverage)
{
    // Pixels outside the canvas are skipped, so shapes may hang over its edges.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    Color& d = m_Pixels[static_cast<size_t>(y) * m_Width + x];
    const float sa = Clamp01(c.a * coverage);
    const float oa = sa + d.a * (1 - sa);
    // Leaves early when both layers are transparent, as the divisions below would be 0 / 0.
    if (oa <= 0) return;
    const float keep = d.a * (1 - sa);
    // Half-transparent white over half-transparent black gives oa = 0.75 and a grey of 0.5 / 0.75
    // = 0.67.
    d.r = (c.r * sa + d.r * keep) / oa;
    d.g = (c.g * sa + d.g * keep) / oa;
    d.b = (c.b * sa + d.b * keep) / oa;
    d.a = oa;
}

Canvas Canvas::Reduced(int factor) const
{
    // Whole-number division drops leftover rows and columns; factor must be at least 1.
    Canvas out(m_Width / factor, m_Height / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.m_Height; ++y) {
        for (int x = 0; x < out.m_Width; ++x) {
            // Average premultiplied so transparent pixels do not darken edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Color c = At(x * factor + i, y * factor + j);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            Color& o = out.m_Pixels[static_cast<size_t>(y) * out.m_Width + x];
            // Colour is divided by the alpha sum, alpha by the pixel count: one opaque red pixel
            // among four gives pure red at alpha 0.25.
            o = a > 0 ? Color{r / a, g / a, b / a, a / n} : Color{0, 0, 0, 0};
        }
    }
    return out;
}

namespace {

constexpr int Bayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// The cast cuts off decimals, so an offset of 0.5 rounds to nearest. The clamp must come first,
// since casting an out-of-range float is undefined.
uint8_t Quantise(float v, float offset) { return static_cast<uint8_t>(std::clamp(v * 255.0f + offset, 0.0f, 255.0f)); }

} // namespace

bool Canvas::SavePng(const std::string& path, bool alpha, bool dither) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, m_Width, m_Height, alpha ? 32 : 24, format);
    if (!surface) {
        std::fprintf(stderr, "surface: %s\n", SDL_GetError());
        return false;
    }
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < m_Height; ++y) {
        // Rows are stepped by pitch, which can exceed width times channels because of padding.
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < m_Width; ++x) {
            // A varying offset turns smooth gradients into a fine pattern instead of bands: a
            // value of 100.3 becomes 101 on about 30% of the pixels.
            const float off = dither ? (Bayer8[y & 7][x & 7] + 0.5f) / 64.0f : 0.5f;
            Color c = At(x, y);
            // Without an alpha channel, transparent parts are laid over black.
            if (!alpha) c = Mix(Color{0, 0, 0, 1}, Color{c.r, c.g, c.b, 1}, c.a);
            uint8_t* px = row + static_cast<size_t>(x) * channels;
            px[0] = Quantise(c.r, off);
            px[1] = Quantise(c.g, off);
            px[2] = Quantise(c.b, off);
            // Alpha is rounded plainly even with dither on, so soft edges get no speckle.
            if (alpha) px[3] = Quantise(c.a, 0.5f);
            // Fully transparent pixels get one colour so they compress to nothing.
            if (alpha && px[3] == 0) px[0] = px[1] = px[2] = 0;
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace art
