/*
 * Paints a round button, a wide pill button and a dialog background in one of five colour
 * palettes. DrawSkinElement picks the palette from the skin number, finds the element's size in
 * SkinElements, makes a canvas of that size and passes both to the matching painter. Painters work
 * directly in pixels and composite from back to front, so their calls must keep their order.
 */
#include "Skins.h"

#include <stdexcept>

namespace art {

namespace {

struct Palette {
    Color top, bottom;   // button face gradient
    Color panel;         // dialog body
    Color header;        // dialog title band
};

Palette SkinPalette(int skin)
{
    // Any number outside 2 to 5, including 1, gets the orange default, so an unknown skin does not
    // fail.
    switch (skin) {
    case 2: return {Hex(0x6CC4F7), Hex(0x2F86D6), Hex(0xF1F8FF), Hex(0x4AA3EA)};
    case 3: return {Hex(0xFF9DAF), Hex(0xE2587A), Hex(0xFFF2F4), Hex(0xF07590)};
    case 4: return {Hex(0xB39CF5), Hex(0x7256D3), Hex(0xF6F2FF), Hex(0x8C6EE4)};
    case 5: return {Hex(0x8EDB93), Hex(0x3CA457), Hex(0xF1FAEE), Hex(0x58BC6C)};
    default: return {Hex(0xFFB062), Hex(0xEE7428), Hex(0xFFF7EC), Hex(0xFF8A3D)};
    }
}

void CircleButton(Canvas& c, const Palette& pal)
{
    // Only the width is used for scaling, so the canvas has to be square to be filled evenly.
    const float s = static_cast<float>(c.Width()), r = s * 0.44f;
    const Vec centre{s / 2, s / 2 - s * 0.02f};
    c.FillSolid([&](Vec p) { return Circle(p, centre + Vec{0, s * 0.035f}, r); }, Color{0.1f, 0.08f, 0.2f, 0.25f}, s * 0.04f);
    c.FillSolid([&](Vec p) { return Circle(p, centre, r); }, Color{1, 1, 1, 1});
    // Stopping at 86 percent of the radius leaves the white disc visible as a rim. This darker
    // copy sits slightly lower, and only its bottom crescent survives the next fill.
    c.FillSolid([&](Vec p) { return Circle(p, centre + Vec{0, s * 0.02f}, r * 0.86f); }, Shade(pal.bottom, 0.8f));
    c.Fill([&](Vec p) { return Circle(p, centre, r * 0.86f); },
           [&](Vec p) { return Mix(pal.top, pal.bottom, SmoothStep(centre.y - r, centre.y + r, p.y)); });
    c.FillSolid([&](Vec p) { return Intersect(Circle(p, centre, r * 0.8f), Ellipse(p, centre - Vec{0, r * 0.42f}, r * 0.7f, r * 0.36f)); },
                Color{1, 1, 1, 0.28f}, 2);
}

void FilletButton(Canvas& c, const Palette& pal)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // Equals half.y, which makes the ends full semicircles: for h = 170 the lip is 11.9 and both
    // come to 158.1 / 2 - 4 = 75.05.
    const float lip = h * 0.07f, rr = (h - lip) * 0.5f - 4;
    const Vec centre{w / 2, (h - lip) / 2};
    const Vec half{w / 2 - 6, (h - lip) / 2 - 4};
    c.FillSolid([&](Vec p) { return RoundBox(p, centre + Vec{0, lip}, half, rr); }, Shade(pal.bottom, 0.72f));
    c.Fill([&](Vec p) { return RoundBox(p, centre, half, rr); },
           [&](Vec p) { return Mix(pal.top, pal.bottom, SmoothStep(centre.y - half.y, centre.y + half.y, p.y)); });
    // A thin light rim and a gloss over the upper half.
    c.FillSolid([&](Vec p) { return std::abs(RoundBox(p, centre, half, rr)) - 2.5f; }, Color{1, 1, 1, 0.35f});
    c.FillSolid([&](Vec p) {
        // Taking 10 off both half height and radius keeps the gloss pill-shaped; the second term
        // cuts it off just above the centre.
        return Intersect(RoundBox(p, centre, half - Vec{14, 10}, rr - 10), p.y - (centre.y - half.y * 0.1f));
    }, Color{1, 1, 1, 0.18f}, 2);
}

void DialogBackground(Canvas& c, const Palette& pal)
{
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = 64, inset = 18;
    const Vec centre{w / 2, h / 2};
    const Vec half{w / 2 - inset, h / 2 - inset};
    c.FillSolid([&](Vec p) { return RoundBox(p, centre + Vec{0, 10}, half, r); }, Color{0.1f, 0.08f, 0.2f, 0.3f}, 24);
    c.FillSolid([&](Vec p) { return RoundBox(p, centre, half, r); }, Color{1, 1, 1, 1});
    // Leaves a white border of 10; the radius is reduced by the same amount so inner and outer
    // corners stay concentric.
    const Vec innerHalf = half - Vec{10, 10};
    c.Fill([&](Vec p) { return RoundBox(p, centre, innerHalf, r - 10); },
           [&](Vec p) { return Mix(pal.panel, Shade(pal.panel, 0.95f), SmoothStep(0, h, p.y)); });
    // The title band across the top, with a row of soft dots.
    const float band = 190;
    // The inner panel cut at y = 18 + 10 + 190 = 218, so the band inherits its rounded top
    // corners.
    auto bandShape = [&](Vec p) { return Intersect(RoundBox(p, centre, innerHalf, r - 10), p.y - (inset + 10 + band)); };
    c.Fill(bandShape, [&](Vec p) { return Mix(Shade(pal.header, 1.08f), pal.header, SmoothStep(inset, inset + band, p.y)); });
    for (int i = 0; i < 9; ++i) {
        // Dots zigzag across the band: even ones at y = 18 + 190 * 0.7 = 151, odd ones at 75.
        const Vec dot{w * (0.1f + 0.1f * i), inset + band * (i % 2 ? 0.3f : 0.7f)};
        c.FillSolid([&](Vec p) { return Intersect(Circle(p, dot, 16), bandShape(p)); }, Color{1, 1, 1, 0.12f}, 2);
    }
    // Keeps only y from 210 to 218, a darker line along the band's foot.
    c.FillSolid([&](Vec p) { return Intersect(bandShape(p), -(p.y - (inset + 10 + band - 8))); }, Shade(pal.header, 0.85f));
}

} // namespace

std::vector<SkinElement> SkinElements()
{
    return {{"circle_btn", 192, 192}, {"fillet_btn", 560, 170}, {"dialog_bg", 960, 1400}};
}

Canvas DrawSkinElement(int skin, const std::string& element)
{
    const Palette pal = SkinPalette(skin);
    for (const SkinElement& e : SkinElements()) {
        if (e.name != element) continue;
        Canvas c(e.width, e.height);
        // A listed name without its own branch is painted as a dialog, so a new entry in
        // SkinElements needs a branch here.
        if (element == "circle_btn") CircleButton(c, pal);
        else if (element == "fillet_btn") FilletButton(c, pal);
        else DialogBackground(c, pal);
        return c;
    }
    throw std::invalid_argument("no skin element " + element);
}

} // namespace art
