/*
 * Paints backdrops from recipes of numbers. DrawBackdrop looks a name up in a table, calls the
 * function stored there to get a Scenery, and hands it to the draw routines from back to front,
 * each painting over the last on one canvas. A single Rng seeded by the recipe runs through the
 * routines that scatter things, so the order and number of draws are part of the picture: one draw
 * more or less shifts the random elements after it. Shapes are sized by fractions of the canvas or
 * by width / 1080, which keeps the look at other sizes.
 */
#include "Backdrops.h"

#include "Rng.h"

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// A rolling band along the bottom: hills, dunes or waves.
struct Band {
    // Measured from the top, so a larger base lies lower: 0.8 is four fifths of the way down. The
    // recipes fill this struct by position, so inserting a field in the middle would shift their
    // values.
    float base;   // mean height of the crest, as a fraction of the picture height
    float amp;    // crest swing, fraction of the height
    float waves;  // crests across the width
    // Counted in whole waves, not radians: 0.5 shifts the band by half a wave.
    float phase;
    Color top, bottom;
    // Keep it within 0 to 1. Above 1 the skewed phase in Crest would run backwards for part of
    // each wave.
    float sharp = 0;  // 0 for round hills, towards 1 for lopsided dunes and waves
    // Share of white mixed in at the crest itself: 0.18 is 18% white.
    float rim = 0.18f; // strength of the light rim along the crest
    Color trees{0, 0, 0, 0}; // colour of a row of trees standing on the crest, none when transparent
};

struct Glow {
    // At a distance of one radius the glow has dropped to about 37% of its alpha; it is painted
    // out to three.
    float u, v, radius; // centre as fractions of width/height, radius as fraction of width
    Color color;
    float disc = 0; // radius of a solid disc (sun or moon) as fraction of width, 0 for none
    Color discColor{};
    // Has an effect only together with a disc, since DrawGlow returns before the moon shape when
    // disc is 0.
    bool crescent = false;
};

struct Scenery {
    // Needs at least one stop, in rising order from 0 at the top to 1 at the bottom, because SkyAt
    // reads the ends directly and searches forward.
    std::vector<std::pair<float, Color>> sky; // vertical gradient stops
    std::vector<Glow> glows;
    // A count left at 0 here or below switches that element off and takes no numbers from the Rng.
    int bokeh = 0;
    Color bokehColor{1, 1, 1, 0.12f};
    int stars = 0;
    int clouds = 0;
    int glints = 0;
    std::vector<Band> bands; // back to front
    // A fixed seed gives the same picture on every run; changing it rearranges whatever is
    // scattered.
    uint64_t seed = 1;
};

Color SkyAt(const Scenery& s, float v)
{
    const auto& st = s.sky;
    if (v <= st.front().first) return st.front().second;
    // Finds the first stop at or below v. Two stops at one position make a hard step and cannot
    // divide by zero, because a v that reaches the second has already matched the first.
    for (size_t i = 1; i < st.size(); ++i) {
        if (v <= st[i].first) {
            const float t = (v - st[i - 1].first) / (st[i].first - st[i - 1].first);
            // SmoothStep flattens the change near each stop, so no crease shows where two segments
            // meet. With stops at 0 and 0.45, v = 0.225 gives t = 0.5 and an even mix.
            return Mix(st[i - 1].second, st[i].second, SmoothStep(0, 1, t));
        }
    }
    return st.back().second;
}

// Returns the crest height at u, where u runs from 0 to 1 across the width. DrawTrees and DrawBand
// both use it, which keeps the trees standing on the hill that is painted.
float Crest(const Band& b, float u)
{
    float a = 2 * Pi * (b.waves * u + b.phase);
    // Skewing the phase gives each crest a gentle windward side and a steeper lee side.
    a += b.sharp * std::sin(a);
    // The weights add up to 1, so w stays within -1 to 1 and the crest within base plus or minus
    // amp: 0.80 and 0.035 give 0.765 to 0.835. The factors 2.17 and 3.9 are not whole numbers, so
    // the hills do not repeat evenly.
    const float w = 0.62f * std::sin(a) + 0.28f * std::sin(2.17f * a + 1.3f) + 0.10f * std::sin(3.9f * a + 0.4f);
    // Subtracted because y grows downwards: a positive w lifts the crest.
    return b.base - b.amp * w;
}

void DrawSky(Canvas& c, const Scenery& s)
{
    const float h = static_cast<float>(c.Height());
    // Shapes are signed distances, negative inside, so a constant -1 covers the whole canvas.
    c.Fill([](Vec) { return -1.0f; }, [&](Vec p) { return SkyAt(s, p.y / h); });
}

void DrawGlow(Canvas& c, const Glow& g)
{
    const float w = static_cast<float>(c.Width());
    const Vec centre{g.u * w, g.v * c.Height()};
    const float r = g.radius * w;
    // At three radii exp(-9) is about 0.0001, far below one 8-bit step, so the cut-off leaves no
    // visible edge.
    c.Fill(centre.x - 3 * r, centre.y - 3 * r, centre.x + 3 * r, centre.y + 3 * r,
           [&](Vec p) { return Circle(p, centre, 3 * r); },
           [&](Vec p) {
               const float d = Length(p - centre) / r;
               return WithAlpha(g.color, g.color.a * std::exp(-d * d));
           });
    if (g.disc <= 0) return;
    const float dr = g.disc * w;
    // The circle cut away is shifted right and up, which leaves the crescent at the lower left.
    // With disc 0.075 at width 1080, dr is 81 pixels, the shift about 36 and 20, and the cutting
    // circle has a radius of about 70.
    const Vec bite = centre + Vec{dr * 0.45f, -dr * 0.25f};
    auto shape = [&](Vec p) {
        const float d = Circle(p, centre, dr);
        return g.crescent ? Subtract(d, Circle(p, bite, dr * 0.86f)) : d;
    };
    c.Fill(centre.x - dr - 2, centre.y - dr - 2, centre.x + dr + 2, centre.y + dr + 2, shape,
           [&](Vec) { return g.discColor; }, 1.5f * w / 1080);
}

void DrawBokeh(Canvas& c, const Scenery& s, Rng& rng)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int i = 0; i < s.bokeh; ++i) {
        // Keep the middle of the screen, where the board sits, almost clear.
        float v = rng.Range(0.02f, 0.98f);
        const bool middle = v > 0.3f && v < 0.72f;
        const Vec centre{rng.Range(-0.05f, 1.05f) * w, v * h};
        // In the middle band a light reaches at most 0.085 * 0.6 = 0.051 of the width, and its
        // alpha 0.35 of the usual.
        const float r = rng.Range(0.02f, 0.085f) * w * (middle ? 0.6f : 1.0f);
        const float alpha = s.bokehColor.a * rng.Range(0.4f, 1.0f) * (middle ? 0.35f : 1.0f);
        const Color col = WithAlpha(s.bokehColor, alpha);
        c.Fill(centre.x - r - 4, centre.y - r - 4, centre.x + r + 4, centre.y + r + 4,
               [&](Vec p) { return Circle(p, centre, r); },
               [&](Vec p) {
                   // A faintly brighter rim, as out-of-focus lights have.
                   const float e = Length(p - centre) / r;
                   // The factor is 0.85 over the inner three quarters and climbs to 1.05 at the
                   // edge.
                   return WithAlpha(col, col.a * (0.85f + 0.2f * SmoothStep(0.75f, 1.0f, e)));
               },
               r * 0.18f);
    }
}

void DrawStars(Canvas& c, const Scenery& s, Rng& rng)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), k = w / 1080;
    for (int i = 0; i < s.stars; ++i) {
        // The extra factor of 0.5 to 1 pulls stars upwards, so they thin out towards the 0.42
        // limit.
        const Vec centre{rng.Range(0, 1) * w, rng.Range(0.01f, 0.42f) * h * rng.Range(0.5f, 1.0f)};
        const float r = rng.Range(1.5f, 4.0f) * k;
        const float a = rng.Range(0.35f, 0.9f);
        c.Fill(centre.x - 5 * r, centre.y - 5 * r, centre.x + 5 * r, centre.y + 5 * r,
               [&](Vec p) { return Circle(p, centre, 5 * r); },
               [&](Vec p) {
                   const float d = Length(p - centre) / r;
                   // The core has full alpha; outside it a halo starts at half and fades fast, to
                   // about 0.1 of the alpha at two radii.
                   return Color{1, 1, 1, a * (d < 1 ? 1.0f : std::exp(-(d - 1) * 1.6f) * 0.5f)};
               });
        // The choice goes by size, not by alpha. No random numbers are drawn here, so changing the
        // limit leaves the other stars in place.
        if (r > 3.3f * k) {
            // The brightest few get a soft four-point twinkle.
            c.Fill(centre.x - 8 * r, centre.y - 8 * r, centre.x + 8 * r, centre.y + 8 * r,
                   [&](Vec p) {
                       return std::min(Capsule(p, centre - Vec{7 * r, 0}, centre + Vec{7 * r, 0}, 0.35f * r),
                                       Capsule(p, centre - Vec{0, 7 * r}, centre + Vec{0, 7 * r}, 0.35f * r));
                   },
                   [&](Vec p) { return Color{1, 1, 1, a * 0.6f * std::exp(-Length(p - centre) / (2.5f * r))}; });
        }
    }
}

void DrawClouds(Canvas& c, const Scenery& s, Rng& rng)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    std::vector<Vec> placed;
    for (int i = 0; i < s.clouds; ++i) {
        const float cw = rng.Range(0.2f, 0.3f) * w;
        Vec o;
        // Spread the clouds out rather than letting them pile up.
        for (int tries = 0; tries < 40; ++tries) {
            // After 40 failed tries the last spot is kept, so the loop ends even on a crowded sky.
            // Each try uses two numbers, so the spacing rule also affects the bokeh and trees
            // drawn later. The braces fix the order of the two draws: x first, then y.
            o = {rng.Range(0.1f, 0.9f) * w, rng.Range(0.06f, 0.27f) * h};
            bool clear = true;
            for (const Vec& q : placed) clear &= Length(q - o) > 0.32f * w;
            if (clear) break;
        }
        placed.push_back(o);
        const float alpha = rng.Range(0.5f, 0.72f);
        const float k = cw * 0.1f;
        // A flat capsule forms the base and three circles the puffs, the middle one highest. The
        // result reaches 0.49 cw to each side, 0.39 cw up and 0.13 cw down; the fill box and the
        // shading below depend on these limits.
        auto shape = [&](Vec p) {
            float d = Capsule(p, o + Vec{-cw * 0.36f, 0}, o + Vec{cw * 0.36f, 0}, cw * 0.13f);
            d = SmoothUnion(d, Circle(p, o + Vec{-cw * 0.2f, -cw * 0.06f}, cw * 0.17f), k);
            d = SmoothUnion(d, Circle(p, o + Vec{cw * 0.02f, -cw * 0.14f}, cw * 0.25f), k);
            d = SmoothUnion(d, Circle(p, o + Vec{cw * 0.25f, -cw * 0.05f}, cw * 0.16f), k);
            return d;
        };
        c.Fill(o.x - cw, o.y - cw * 0.6f, o.x + cw, o.y + cw * 0.3f, shape,
               [&](Vec p) {
                   // Lit from above: the underside fades a little into the sky.
                   const float t = SmoothStep(o.y - cw * 0.4f, o.y + cw * 0.13f, p.y);
                   return Color{1, 1, 1, alpha * (1 - 0.3f * t)};
               },
               2.0f * w / 1080);
    }
}

// Short sparkles of light on the water.
void DrawGlints(Canvas& c, const Scenery& s, Rng& rng)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), k = w / 1080;
    for (int i = 0; i < s.glints; ++i) {
        // The range starts below the back crest, which in the two recipes with glints sinks no
        // lower than 0.818 and 0.82, so the sparkles stay on the water.
        const Vec centre{rng.Range(0.02f, 0.98f) * w, rng.Range(0.835f, 0.99f) * h};
        const float len = rng.Range(14, 46) * k;
        const float a = rng.Range(0.25f, 0.55f);
        c.FillSolid([&](Vec p) { return Ellipse(p, centre, len, 2.8f * k); }, Color{1, 1, 1, a}, 1.5f * k);
    }
}

void DrawTrees(Canvas& c, const Band& b, Rng& rng)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), k = w / 1080;
    // Lower bands are nearer and get larger trees: base 0.8 gives 0.7, base 0.865 about 0.86. The
    // base must stay above 0.52, where scale falls to 0 and the loop below would stop advancing.
    const float scale = k * (0.7f + 2.5f * (b.base - 0.8f));
    float x = rng.Range(-60, 0) * scale;
    // Starting left of the picture and running past its right edge lets trees be cut by both sides
    // instead of leaving gaps.
    while (x < w + 80 * scale) {
        // Planted a little below the crest so the band in front hides the trunk's foot.
        const float ground = Crest(b, x / w) * h + 18 * scale;
        const float th = rng.Range(110, 200) * scale, tr = rng.Range(48, 68) * scale;
        const Vec top{x, ground - th};
        const bool pine = rng.Next() < 0.45f;
        const Color col = Shade(b.trees, rng.Range(0.96f, 1.04f));
        auto shape = [&](Vec p) {
            // The trunk ends inside the crown, half a tr below top, so no gap opens between them.
            const float trunkTop = top.y + tr * 0.5f;
            const float trunk = RoundBox(p, Vec{x, (trunkTop + ground) * 0.5f}, Vec{7 * scale, (ground - trunkTop) * 0.5f},
                                         4 * scale);
            float crown;
            if (pine) {
                // Two stacked tiers with rounded corners.
                const float r = 8 * scale;
                // Subtracting r from the distance grows the triangle by r and rounds its corners.
                crown = Triangle(p, top + Vec{0, -tr * 1.1f}, top + Vec{-tr * 0.62f, tr * 0.25f},
                                 top + Vec{tr * 0.62f, tr * 0.25f}) - r;
                crown = Union(crown, Triangle(p, top + Vec{0, -tr * 0.35f}, Vec{x - tr * 0.85f, ground - th * 0.22f},
                                              Vec{x + tr * 0.85f, ground - th * 0.22f}) - r);
            } else {
                crown = Circle(p, top, tr * 0.8f);
                crown = SmoothUnion(crown, Circle(p, top + Vec{-tr * 0.45f, tr * 0.55f}, tr * 0.62f), tr * 0.2f);
                crown = SmoothUnion(crown, Circle(p, top + Vec{tr * 0.45f, tr * 0.55f}, tr * 0.62f), tr * 0.2f);
            }
            return Union(trunk, crown);
        };
        // The box must enclose the widest and tallest crown: the side circles reach 1.07 tr and
        // the pine tip 1.1 tr plus r. Larger crowns need a larger box.
        c.Fill(x - tr - 20 * scale, top.y - tr * 1.5f, x + tr + 20 * scale, ground + 4, shape,
               [&](Vec p) { return Mix(Shade(col, 1.1f), col, SmoothStep(top.y - tr, ground, p.y)); });
        x += rng.Range(60, 115) * scale;
    }
}

void DrawBand(Canvas& c, const Band& b)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), k = w / 1080;
    // Crest rises at most amp above base, so the factor 1.1 leaves a margin and the box cuts no
    // hilltop.
    const float top = (b.base - b.amp * 1.1f) * h;
    // Negative below the crest, so everything from there to the bottom is filled. It is the
    // vertical distance, close to the true one on slopes as gentle as these.
    c.Fill(0, top - 2, w, h, [&](Vec p) { return Crest(b, p.x / w) * h - p.y; },
           [&](Vec p) {
               const float crest = Crest(b, p.x / w) * h;
               // The gradient starts at the local crest, not at a fixed height, so the shading
               // follows the hills.
               const Color body = Mix(b.top, b.bottom, SmoothStep(crest, h, p.y));
               // The light rim fades out within 7 pixels at width 1080.
               const float rim = b.rim * (1 - SmoothStep(0, 7 * k, p.y - crest));
               return Mix(body, Color{1, 1, 1, 1}, rim);
           });
}

Scenery HomeScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x8FC9F5)}, {0.45f, Hex(0xC9E4F7)}, {0.8f, Hex(0xF7E3EA)}, {1.0f, Hex(0xFBEBDD)}};
    // The second glow has its centre behind the hills, which are painted later, so just its upper
    // part warms the horizon.
    s.glows = {{0.78f, 0.12f, 0.32f, Hex(0xFFF6D8, 0.75f)}, {0.2f, 0.9f, 0.5f, Hex(0xFFE4EC, 0.5f)}};
    s.bokeh = 26;
    s.bokehColor = Color{1, 1, 1, 0.2f};
    s.clouds = 3;
    // Each band fills down to the bottom edge and covers those before it, so bases must rise
    // through the list or a band would vanish.
    s.bands = {{0.80f, 0.035f, 0.9f, 0.15f, Hex(0xC3E6D8), Hex(0xD8EEE2)},
               {0.865f, 0.035f, 0.7f, 0.62f, Hex(0xA2D8BE), Hex(0xBBE3CC)},
               {0.93f, 0.025f, 0.55f, 0.35f, Hex(0x82C9A3), Hex(0x96D2B0)}};
    s.seed = 7;
    return s;
}

Scenery MeadowScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0xA9DDF3)}, {0.5f, Hex(0xDDF2EE)}, {1.0f, Hex(0xF2F9E4)}};
    s.glows = {{0.22f, 0.1f, 0.3f, Hex(0xFFFBE0, 0.8f), 0.07f, Hex(0xFFF8DA, 0.95f)}};
    s.clouds = 3;
    s.bokeh = 10;
    s.bands = {{0.79f, 0.038f, 0.85f, 0.3f, Hex(0xC6E8B6), Hex(0xD5EEC6)},
               {0.855f, 0.036f, 0.65f, 0.75f, Hex(0xA7DB94), Hex(0xB9E2A5)},
               {0.925f, 0.026f, 0.5f, 0.1f, Hex(0x8BCB78), Hex(0x9AD287)}};
    s.seed = 11;
    return s;
}

Scenery OceanScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x78BDEB)}, {0.5f, Hex(0xB4DDF5)}, {1.0f, Hex(0xDDF1FB)}};
    s.glows = {{0.7f, 0.08f, 0.35f, Hex(0xF2FBFF, 0.7f)}};
    s.clouds = 3;
    s.bokeh = 8;
    s.glints = 16;
    // The last two values are sharp and rim: lopsided waves with a bright crest.
    s.bands = {{0.8f, 0.018f, 2.2f, 0.1f, Hex(0xA5D8F2), Hex(0xB6E0F4), 0.5f, 0.5f},
               {0.86f, 0.018f, 1.7f, 0.55f, Hex(0x84C7EC), Hex(0x98D1EF), 0.5f, 0.5f},
               {0.925f, 0.016f, 1.3f, 0.3f, Hex(0x63B3E3), Hex(0x76BEE7), 0.5f, 0.55f}};
    s.seed = 23;
    return s;
}

Scenery SunsetScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0xF7A38E)}, {0.35f, Hex(0xFBC39A)}, {0.7f, Hex(0xFDE0BC)}, {1.0f, Hex(0xFCE7CF)}};
    // At 1080 x 1920 the disc spans about y = 1302 to 1540, so the sun sits right at the back
    // hills, whose mean crest is 1536.
    s.glows = {{0.62f, 0.74f, 0.45f, Hex(0xFFF1C9, 0.85f), 0.11f, Hex(0xFFEBC2, 0.95f)}};
    s.bokeh = 14;
    s.bokehColor = Color{1, 0.96f, 0.88f, 0.16f};
    s.bands = {{0.8f, 0.028f, 1.0f, 0.2f, Hex(0xF2B08F), Hex(0xF5C2A3)},
               {0.86f, 0.03f, 0.75f, 0.6f, Hex(0xE6998A), Hex(0xEDAF9C)},
               {0.925f, 0.022f, 0.6f, 0.05f, Hex(0xD98585), Hex(0xE29A94)}};
    s.seed = 31;
    return s;
}

Scenery NightScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x6E62B8)}, {0.45f, Hex(0xA596DA)}, {1.0f, Hex(0xD6CCF0)}};
    s.glows = {{0.76f, 0.11f, 0.28f, Hex(0xF3EEFF, 0.55f), 0.075f, Hex(0xFBF8FF, 0.95f), true}};
    s.stars = 70;
    s.bokeh = 8;
    s.bokehColor = Color{0.95f, 0.9f, 1, 0.1f};
    s.bands = {{0.8f, 0.028f, 1.1f, 0.4f, Hex(0xB3A6E0), Hex(0xC2B7E7)},
               {0.86f, 0.03f, 0.8f, 0.05f, Hex(0x9D8ED6), Hex(0xAEA1DE)},
               {0.925f, 0.022f, 0.6f, 0.7f, Hex(0x8978C9), Hex(0x998AD1)}};
    s.seed = 43;
    return s;
}

Scenery DesertScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0xF4CF9C)}, {0.45f, Hex(0xFAE4C0)}, {1.0f, Hex(0xFCF0DA)}};
    s.glows = {{0.3f, 0.13f, 0.4f, Hex(0xFFF9E8, 0.8f), 0.09f, Hex(0xFFF6DF, 0.9f)}};
    s.bokeh = 8;
    s.bokehColor = Color{1, 0.98f, 0.9f, 0.14f};
    s.bands = {{0.79f, 0.04f, 1.1f, 0.25f, Hex(0xF1D2A0), Hex(0xF4DCB0), 0.7f},
               {0.86f, 0.04f, 0.8f, 0.7f, Hex(0xE9C28A), Hex(0xEECE9C), 0.7f},
               {0.93f, 0.028f, 0.6f, 0.15f, Hex(0xDFB074), Hex(0xE6BE87), 0.7f}};
    s.seed = 59;
    return s;
}

Scenery ForestScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x86CFC6)}, {0.5f, Hex(0xC2E7E0)}, {1.0f, Hex(0xE4F3EE)}};
    s.glows = {{0.5f, 0.05f, 0.5f, Hex(0xF4FFF8, 0.6f)}};
    s.bokeh = 22;
    s.bokehColor = Color{1.0f, 1.0f, 0.85f, 0.16f};
    Band far{0.8f, 0.02f, 0.7f, 0.4f, Hex(0xA3D6CB), Hex(0xB2DDD3)};
    far.trees = Hex(0xA9D9CF);
    Band mid{0.865f, 0.02f, 0.55f, 0.1f, Hex(0x85C5B8), Hex(0x97CDC1)};
    mid.trees = Hex(0x8CC8BB);
    Band near{0.935f, 0.016f, 0.5f, 0.7f, Hex(0x69B1A2), Hex(0x7BBAAC)};
    // The list copies the bands, so their tree colours must be set before this line.
    s.bands = {far, mid, near};
    s.seed = 67;
    return s;
}

Scenery SnowScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x9CC3E6)}, {0.5f, Hex(0xD2E4F3)}, {1.0f, Hex(0xF1F6FB)}};
    s.glows = {{0.72f, 0.1f, 0.3f, Hex(0xFFFFFF, 0.7f), 0.06f, Hex(0xFFFDF4, 0.95f)}};
    s.clouds = 2;
    s.bokeh = 40;
    s.bokehColor = Color{1, 1, 1, 0.35f};
    Band far{0.8f, 0.03f, 0.8f, 0.2f, Hex(0xE1ECF6), Hex(0xE9F1F8)};
    far.trees = Hex(0xB7CFE2);
    // The 0 is the default sharp, written out to reach rim behind it.
    Band mid{0.865f, 0.03f, 0.6f, 0.65f, Hex(0xEEF4FA), Hex(0xF4F8FC), 0, 0.3f};
    Band near{0.93f, 0.022f, 0.5f, 0.1f, Hex(0xFAFCFE), Hex(0xFFFFFF), 0, 0.3f};
    s.bands = {far, mid, near};
    s.seed = 71;
    return s;
}

Scenery AutumnScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0xF5C28A)}, {0.5f, Hex(0xFADDB8)}, {1.0f, Hex(0xFCEBD6)}};
    s.glows = {{0.25f, 0.16f, 0.36f, Hex(0xFFF2D9, 0.8f), 0.08f, Hex(0xFFEFD0, 0.95f)}};
    s.clouds = 2;
    s.bokeh = 16;
    s.bokehColor = Color{1, 0.85f, 0.6f, 0.18f};
    Band far{0.8f, 0.025f, 0.75f, 0.45f, Hex(0xEBB98A), Hex(0xEFC69C)};
    far.trees = Hex(0xE39A5C);
    Band mid{0.865f, 0.022f, 0.55f, 0.15f, Hex(0xD98E5A), Hex(0xE09E6E)};
    mid.trees = Hex(0xC9703F);
    Band near{0.935f, 0.018f, 0.5f, 0.6f, Hex(0xB9794A), Hex(0xC6885A)};
    s.bands = {far, mid, near};
    s.seed = 79;
    return s;
}

Scenery LavenderScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0xB49BDB)}, {0.4f, Hex(0xD8C3EA)}, {0.8f, Hex(0xF4D9E6)}, {1.0f, Hex(0xF8E6EE)}};
    // At 1080 x 1920 the disc ends near y = 1606, below the lowest the back crest can sink, 0.83 *
    // 1920 = 1594, so the hills cut off its foot.
    s.glows = {{0.5f, 0.78f, 0.5f, Hex(0xFFE9F0, 0.7f), 0.1f, Hex(0xFFF0E8, 0.9f)}};
    s.stars = 25;
    s.bokeh = 18;
    s.bokehColor = Color{1, 0.92f, 1, 0.16f};
    s.bands = {{0.8f, 0.03f, 1.2f, 0.3f, Hex(0xC7A8E0), Hex(0xD2B8E6)},
               {0.862f, 0.03f, 0.9f, 0.8f, Hex(0xA982D1), Hex(0xB692D8)},
               {0.928f, 0.022f, 0.7f, 0.2f, Hex(0x8E63BE), Hex(0x9C74C6)}};
    s.seed = 83;
    return s;
}

Scenery LagoonScenery()
{
    Scenery s;
    s.sky = {{0.0f, Hex(0x4FC3C9)}, {0.45f, Hex(0x9EE0DA)}, {1.0f, Hex(0xE2F7F0)}};
    s.glows = {{0.8f, 0.14f, 0.32f, Hex(0xFFFCE6, 0.75f), 0.07f, Hex(0xFFFBEA, 0.95f)}};
    s.clouds = 3;
    s.bokeh = 10;
    s.glints = 24;
    s.bands = {{0.8f, 0.02f, 1.8f, 0.3f, Hex(0x8AD9D2), Hex(0x9CDFD8), 0.5f, 0.5f},
               {0.862f, 0.02f, 1.4f, 0.7f, Hex(0x5CC5C4), Hex(0x70CDCB), 0.5f, 0.5f},
               {0.93f, 0.016f, 1.1f, 0.15f, Hex(0x35AEB5), Hex(0x48B8BE), 0.5f, 0.55f}};
    s.seed = 89;
    return s;
}

const std::map<std::string, std::function<Scenery()>>& Sceneries()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // It stores functions, so a recipe is built when it is asked for.
    static const std::map<std::string, std::function<Scenery()>> table = {
        {"home/home_quillmere", HomeScenery}, {"bg/bg_1", MeadowScenery}, {"bg/bg_2", OceanScenery},
        {"bg/bg_3", SunsetScenery},          {"bg/bg_4", NightScenery},  {"bg/bg_5", DesertScenery},
        {"bg/bg_6", ForestScenery},          {"bg/bg_7", SnowScenery},   {"bg/bg_8", AutumnScenery},
        {"bg/bg_9", LavenderScenery},        {"bg/bg_10", LagoonScenery},
    };
    return table;
}

} // namespace

std::vector<std::string> BackdropNames()
{
    std::vector<std::string> names;
    // The map sorts its keys as text, so bg/bg_10 comes between bg/bg_1 and bg/bg_2.
    for (const auto& [name, make] : Sceneries()) names.push_back(name);
    return names;
}

Canvas DrawBackdrop(const std::string& name, int width, int height)
{
    // An unknown name makes at() throw std::out_of_range before a canvas is made.
    const Scenery s = Sceneries().at(name)();
    Canvas c(width, height);
    Rng rng(s.seed);
    DrawSky(c, s);
    for (const Glow& g : s.glows) DrawGlow(c, g);
    DrawStars(c, s, rng);
    DrawClouds(c, s, rng);
    DrawBokeh(c, s, rng);
    for (const Band& b : s.bands) {
        // Trees go before their own band, which then covers the trunk feet set 18 units below the
        // crest.
        if (b.trees.a > 0) DrawTrees(c, b, rng);
        DrawBand(c, b);
    }
    DrawGlints(c, s, rng);
    return c;
}

} // namespace art
