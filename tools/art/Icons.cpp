/*
 * Renders a fixed set of named icons from signed distance shapes. DrawIcon makes a square canvas,
 * wraps it in a Pen that holds the scale from design units to pixels, and runs the painter that
 * Table stores under the name. Painters keep no state of their own and work from back to front,
 * each call compositing over what is already there, so the order of calls decides what hides what.
 * Many start with Badge, which lays down a shared round button, and then add a glyph on top.
 */
#include "Icons.h"

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Every icon is designed on a 128-unit square; U scales design units to pixels.
struct Pen {
    // Borrowed, so the canvas must outlive the pen; DrawIcon keeps both in one scope.
    Canvas& c;
    // Pixels per design unit: a 96-pixel icon gives 96 / 128 = 0.75.
    float k;

    // Distances need this scaling as well as lengths, because Canvas::Fill derives coverage from
    // pixel distances. Without it edges would turn too soft or too hard whenever k is not 1.
    float U(float v) const { return v * k; }
    Vec P(float x, float y) const { return {x * k, y * k}; }
    // Design-unit point from a pixel, so shapes can be written in design units.
    Vec D(Vec p) const { return {p.x / k, p.y / k}; }

    // Soft drop shadow under a shape given in design units.
    template <class Dist>
    void Shadow(Dist dist, float dy = 4, float blur = 7, float alpha = 0.25f)
    {
        // Moving the sample up by dy moves the drawn shape down by dy. The feather straddles the
        // edge, so coverage is one half on the outline and ends blur / 2 beyond it: 3.5 units for
        // the default 7.
        c.FillSolid([&](Vec p) { return U(dist(D(p) - Vec{0, dy})); }, Color{0.1f, 0.1f, 0.2f, alpha}, U(blur));
    }

    // Shape with an outline of width `ow` and a vertical gradient from `top` to `bottom` between y0 and y1.
    template <class Dist>
    void Body(Dist dist, float ow, Color outline, Color top, Color bottom, float y0, float y1)
    {
        // Fills the whole shape, not just a border; the gradient pass then covers all but the
        // outer ow units. With ow at 0 this pass is skipped and the outline colour is ignored.
        if (ow > 0) c.FillSolid([&](Vec p) { return U(dist(D(p))); }, outline);
        // Adding ow to the distance pulls the edge inwards by that much. The gradient follows the
        // canvas y, so it stays vertical even when dist rotates the shape.
        c.Fill([&](Vec p) { return U(dist(D(p)) + ow); },
               [&](Vec p) { return Mix(top, bottom, SmoothStep(y0, y1, D(p).y)); });
    }

    // The shape is in design units, but feather reaches the canvas unscaled, in pixels. Callers
    // that want softness to grow with the icon pass U(...); the default keeps a one-pixel edge at
    // every size.
    template <class Dist>
    void Solid(Dist dist, Color col, float feather = 1.0f)
    {
        c.FillSolid([&](Vec p) { return U(dist(D(p))); }, col, feather);
    }

    // White glyph with a faint shadow, as used on the round buttons.
    template <class Dist>
    void Glyph(Dist dist, Color col = {1, 1, 1, 1})
    {
        // The soft copy sits 2.5 units lower and is painted first, so an opaque glyph leaves only
        // its fringe visible.
        Solid([&](Vec q) { return dist(q - Vec{0, 2.5f}); }, Color{0.1f, 0.1f, 0.25f, 0.22f}, U(2.5f));
        Solid(dist, col);
    }

    // Glossy light band over the top half of a shape.
    template <class Dist>
    void Gloss(Dist dist, Vec centre, float rx, float ry, float alpha = 0.3f)
    {
        // Intersecting with the shape stops the light from spilling over its edge, even where the
        // ellipse reaches beyond it.
        Solid([&](Vec q) { return Intersect(dist(q), Ellipse(q, centre, rx, ry)); }, Color{1, 1, 1, alpha}, U(1.5f));
    }
};

// Round button: a coloured disc with a darker rim and a gloss; the glyph goes on top.
void Badge(Pen& pen, Color base)
{
    // With radius 56 the disc spans y 6 to 118, the limits of the gradient below. Glyphs meant to
    // be centred on the button use this same point.
    const Vec c{64, 62};
    auto disc = [&](Vec q) { return Circle(q, c, 56); };
    pen.Shadow(disc);
    // Shade mixes towards black below 1 and towards white above it, so one base colour yields the
    // rim, the lighter top and the slightly darker foot.
    pen.Body(disc, 4, Shade(base, 0.72f), Shade(base, 1.18f), Shade(base, 0.92f), 6, 118);
    pen.Solid([&](Vec q) { return Ring(q, c, 49.5f, 1.2f); }, Color{1, 1, 1, 0.28f});
    pen.Gloss([&](Vec q) { return Circle(q, c, 50); }, Vec{64, 30}, 44, 24, 0.22f);
}

// Thickness comes from two equal discs 6 units apart: the darker edge is painted first and the
// face hides all but a crescent at the bottom. The shadow is cast from the edge because that is
// the lower of the two.
void DrawCoin(Pen& pen)
{
    const Vec c{64, 60};
    auto face = [&](Vec q) { return Circle(q, c, 52); };
    auto edge = [&](Vec q) { return Circle(q, c + Vec{0, 6}, 52); };
    pen.Shadow(edge, 4, 6, 0.22f);
    pen.Body(edge, 3.5f, Hex(0xA8650A), Hex(0xD9900F), Hex(0xC27A0B), 60, 118);
    pen.Body(face, 3.5f, Hex(0xB8760A), Hex(0xFFE169), Hex(0xF6AE26), 8, 112);
    // Embossed inner ring: a dark groove with a light lip under it.
    pen.Solid([&](Vec q) { return Ring(q, c + Vec{0, 1.5f}, 39, 2.2f); }, Hex(0xFFF3B8, 0.9f));
    // Must follow the light ring, which sits 1.5 units lower, so that only thin slivers of it
    // remain visible.
    pen.Solid([&](Vec q) { return Ring(q, c, 39, 2.2f); }, Hex(0xE0951A));
    // Subtracting from a distance grows a shape and rounds its outer corners; here the tips move
    // from radius 24 to 26.5. Other painters use the same trick.
    auto star = [&](Vec q) { return Star(q, c + Vec{0, 1}, 5, 24, 11) - 2.5f; };
    pen.Solid([&](Vec q) { return star(q - Vec{0, 2}); }, Hex(0xFFF3B8, 0.95f));
    pen.Body(star, 0, {}, Hex(0xF4A51E), Hex(0xE48C12), 36, 88);
    pen.Gloss(face, Vec{46, 30}, 30, 16, 0.45f);
}

// The hand is modelled upright and tilted by turning the sample point the opposite way: rotating
// the point by +16 degrees makes the drawing lean 16 degrees to the left. Cuff, creases and nail
// must apply the same rotation or they drift off the hand.
void DrawHand(Pen& pen)
{
    const Vec pivot{64, 64};
    const float tilt = Radians(-16);
    auto hand = [&](Vec q) {
        q = Rotate(q, pivot, -tilt);
        // The long finger comes first, then three short ones, the palm and the thumb. A blend
        // width of 2 keeps notches between the fingers, while 4 joins palm and thumb more softly.
        float d = Capsule(q, Vec{50, 18}, Vec{50, 70}, 10.5f);
        d = SmoothUnion(d, Capsule(q, Vec{66, 64}, Vec{66, 76}, 9.5f), 2);
        d = SmoothUnion(d, Capsule(q, Vec{82, 68}, Vec{82, 80}, 9), 2);
        d = SmoothUnion(d, Capsule(q, Vec{96, 74}, Vec{96, 84}, 8), 2);
        d = SmoothUnion(d, RoundBox(q, Vec{72, 92}, Vec{32, 20}, 16), 4);
        d = SmoothUnion(d, Capsule(q, Vec{48, 96}, Vec{30, 76}, 9.5f), 4);
        return d;
    };
    auto cuff = [&](Vec q) {
        q = Rotate(q, pivot, -tilt);
        return RoundBox(q, Vec{72, 116}, Vec{27, 9}, 5);
    };
    pen.Shadow([&](Vec q) { return Union(hand(q), cuff(q)); }, 4, 6, 0.25f);
    pen.Body(hand, 4.5f, Hex(0x3B3F5C), Hex(0xFFFFFF), Hex(0xE3E7F2), 20, 110);
    // Creases between the folded fingers.
    for (const Vec x : {Vec{74, 66}, Vec{89.5f, 71}}) {
        pen.Solid(
            [&](Vec q) {
                q = Rotate(q, pivot, -tilt);
                // Each crease starts between two neighbouring fingers: 74 is midway between the
                // finger centres at 66 and 82.
                return Capsule(q, x, x + Vec{0, 9}, 1.6f);
            },
            Hex(0x3B3F5C, 0.75f));
    }
    // Painted after the hand to cover its lower edge: before tilting, the cuff starts at y = 107
    // and the palm ends at 112.
    pen.Body(cuff, 4.5f, Hex(0x3B3F5C), Hex(0x6CB6F5), Hex(0x4A94E0), 104, 126);
    // Nail on the pointing finger.
    pen.Solid(
        [&](Vec q) {
            q = Rotate(q, pivot, -tilt);
            return RoundBox(q, Vec{50, 22}, Vec{5, 5}, 4);
        },
        Hex(0xE6EAF5));
}

// Slices, dividers and bulbs share one angular grid. Slices are centred on multiples of 45
// degrees, dividers lie half a slice further on, and bulbs sit on the gold rim at the slice
// centres. A change to the Pi / 8 offset has to be made in all three.
void DrawWheelToken(Pen& pen)
{
    const Vec c{64, 62};
    const Color seg[] = {Hex(0xFF6B6B), Hex(0xFFD93D), Hex(0x4ECDC4), Hex(0xA78BFA)};
    auto disc = [&](Vec q) { return Circle(q, c, 54); };
    pen.Shadow(disc);
    pen.Body(disc, 4, Hex(0xB9770C), Hex(0xFFD85C), Hex(0xF0A323), 8, 116);
    pen.c.Fill(
        [&](Vec p) { return pen.U(Circle(pen.D(p), c, 42)); },
        [&](Vec p) {
            const Vec d = pen.D(p) - c;
            // atan2 gives -Pi to Pi, so the sum stays positive and the cast rounds down. Pointing
            // right gives (Pi + Pi / 8) / (Pi / 4) = 4.5, slice 4. Pointing left gives 0.5 or 8.5
            // depending on the sign of y, and % 8 maps both to slice 0, so no seam appears there.
            const float a = std::atan2(d.y, d.x) + Pi + Pi / 8;
            const int i = static_cast<int>(a / (Pi / 4)) % 8;
            // Four colours over eight slices give opposite slices the same colour. The lightening
            // is strongest at the hub and fades to nothing at radius 42.
            return Shade(seg[i % 4], 1.0f + 0.12f * (1 - SmoothStep(0, 42, Length(d))));
        });
    for (int i = 0; i < 8; ++i) {
        const float a = i * Pi / 4 + Pi / 8;
        const Vec dir{std::cos(a), std::sin(a)};
        pen.Solid([&](Vec q) { return Capsule(q, c, c + dir * 42, 1.2f); }, Color{1, 1, 1, 0.85f});
        const Vec bulb = c + Vec{std::cos(a - Pi / 8), std::sin(a - Pi / 8)} * 48;
        pen.Solid([&](Vec q) { return Circle(q, bulb, 3.2f); }, Hex(0xFFFBE6));
    }
    pen.Solid([&](Vec q) { return Ring(q, c, 42, 1.5f); }, Hex(0xC9860E));
    auto hub = [&](Vec q) { return Circle(q, c, 10); };
    pen.Body(hub, 2.5f, Hex(0xB9770C), Hex(0xFFF0A8), Hex(0xF2AE2E), 52, 72);
    // Growing the triangle by 2 takes its flat top to y = 0, the edge of the design square, which
    // is where its gradient starts.
    auto needle = [&](Vec q) { return Triangle(q, Vec{54, 2}, Vec{74, 2}, Vec{64, 22}) - 2; };
    pen.Body(needle, 2.5f, Hex(0x9E2B3A), Hex(0xFF7A7A), Hex(0xE04B5A), 0, 22);
    pen.Gloss(disc, Vec{50, 28}, 34, 16, 0.25f);
}

// A green banknote with a dollar sign in a round seal.
void DrawCash(Pen& pen)
{
    auto note = [&](Vec q) { return RoundBox(q, Vec{64, 66}, Vec{54, 32}, 8); };
    pen.Shadow(note);
    pen.Body(note, 4, Hex(0x1E7A46), Hex(0x7FE0A2), Hex(0x3DBA6E), 34, 98);
    // The absolute value turns a filled box into a frame: points within 1.5 units on either side
    // of its edge count as inside, giving a 3-unit line.
    pen.Solid([&](Vec q) { return std::abs(RoundBox(q, Vec{64, 66}, Vec{45, 23}, 5)) - 1.5f; }, Hex(0xE9FFF1, 0.8f));
    auto seal = [&](Vec q) { return Circle(q, Vec{64, 66}, 18); };
    pen.Body(seal, 2.5f, Hex(0x1E7A46), Hex(0xE9FFF1), Hex(0xBDF2CF), 48, 84);
    // The S is made of two rings that overlap around y = 66, each missing a quarter: the upper one
    // its lower right, the lower one its upper left. Adding 100 puts that quarter far outside the
    // shape, since a ring's distance never drops below -2.6.
    auto dollar = [&](Vec q) {
        float d = Capsule(q, Vec{64, 52}, Vec{64, 80}, 2.4f);
        d = Union(d, Ring(q, Vec{64, 60.5f}, 6.5f, 2.6f) + (q.x > 64 && q.y > 60.5f ? 100.0f : 0.0f));
        d = Union(d, Ring(q, Vec{64, 71.5f}, 6.5f, 2.6f) + (q.x < 64 && q.y < 71.5f ? 100.0f : 0.0f));
        return d;
    };
    pen.Solid(dollar, Hex(0x1E7A46));
    for (const Vec corner : {Vec{22, 44}, Vec{106, 88}})
        pen.Solid([&](Vec q) { return Circle(q, corner, 5); }, Hex(0xE9FFF1, 0.85f));
    pen.Gloss(note, Vec{56, 40}, 48, 12, 0.25f);
}

// The lucky wheel's pointer: a red drop pointing down with a gold cap.
void DrawWheelPointer(Pen& pen)
{
    // The 6-unit blend lets the round head run into the point without a crease.
    auto drop = [&](Vec q) { return SmoothUnion(Circle(q, Vec{64, 40}, 30), Triangle(q, Vec{38, 52}, Vec{90, 52}, Vec{64, 118}) - 3, 6); };
    pen.Shadow(drop, 5, 7, 0.3f);
    pen.Body(drop, 5, Hex(0x8E1F2E), Hex(0xFF7A7A), Hex(0xD93A4B), 10, 118);
    auto cap = [&](Vec q) { return Circle(q, Vec{64, 40}, 13); };
    // Gradient limits follow the part's own height, here 40 - 13 = 27 to 40 + 13 = 53. Moving or
    // resizing a part means moving its limits too.
    pen.Body(cap, 3, Hex(0xB9770C), Hex(0xFFF0A8), Hex(0xF2AE2E), 27, 53);
    pen.Gloss(drop, Vec{56, 22}, 20, 10, 0.35f);
}

// A rewarded video: a screen with a play triangle.
void DrawVideo(Pen& pen)
{
    auto screen = [&](Vec q) { return RoundBox(q, Vec{64, 64}, Vec{50, 36}, 12); };
    pen.Shadow(screen);
    pen.Body(screen, 4, Hex(0x3B2C7A), Hex(0xA48BFF), Hex(0x6D55E0), 28, 100);
    pen.Glyph([&](Vec q) { return Triangle(q, Vec{54, 46}, Vec{54, 82}, Vec{84, 64}) - 3; });
    pen.Gloss(screen, Vec{60, 34}, 46, 12, 0.25f);
}

void DrawShuffle(Pen& pen)
{
    const Color base = Hex(0x2CB7A8);
    Badge(pen, base);
    // The flag swaps the start and end heights: the rising arrow runs from y = 82 to 42, the
    // falling one from 42 to 82.
    auto arrow = [&](Vec q, bool up) {
        const float y0 = up ? 82 : 42, y1 = up ? 42 : 82;
        float d = Capsule(q, Vec{30, y0}, Vec{46, y0}, 5.5f);
        d = Union(d, Capsule(q, Vec{46, y0}, Vec{74, y1}, 5.5f));
        d = Union(d, Capsule(q, Vec{74, y1}, Vec{86, y1}, 5.5f));
        d = Union(d, Triangle(q, Vec{84, y1 - 14}, Vec{84, y1 + 14}, Vec{102, y1}) - 1.5f);
        return d;
    };
    // This arrow has to go first: the grown, badge-coloured copy that follows cuts through it, and
    // would wipe out the rising arrow if painted last.
    pen.Glyph([&](Vec q) { return arrow(q, false); });
    // The rising arrow passes over the other with a gap of badge colour.
    pen.Solid([&](Vec q) { return arrow(q, true) - 4.5f; }, Shade(base, 1.03f));
    pen.Glyph([&](Vec q) { return arrow(q, true); });
}

void DrawHintLetter(Pen& pen)
{
    const Color base = Hex(0xFF9F43);
    Badge(pen, base);
    const Vec lens{56, 54};
    pen.Glyph([&](Vec q) {
        return Union(Ring(q, lens, 24, 4.5f), Capsule(q, Vec{74, 72}, Vec{92, 90}, 7.5f));
    });
    // Radius 20 reaches past the ring's inner edge at 24 - 4.5 = 19.5, so no badge colour shows
    // between glass and frame.
    pen.Solid([&](Vec q) { return Circle(q, lens, 20); }, Color{1, 1, 1, 0.95f});
    const Color ink = Shade(base, 0.75f);
    pen.Solid(
        [&](Vec q) {
            // A capital A: two legs from a shared apex, and a crossbar whose ends lie on the legs.
            float d = Capsule(q, Vec{56, 41}, Vec{47.5f, 65}, 3.6f);
            d = Union(d, Capsule(q, Vec{56, 41}, Vec{64.5f, 65}, 3.6f));
            return Union(d, Capsule(q, Vec{50.5f, 57}, Vec{61.5f, 57}, 3));
        },
        ink);
}

void DrawHintWord(Pen& pen)
{
    const Color base = Hex(0x8E6CF0);
    Badge(pen, base);
    auto glass = [&](Vec q) {
        return SmoothUnion(Circle(q, Vec{64, 50}, 23), RoundBox(q, Vec{64, 74}, Vec{11, 8}, 4), 8);
    };
    // The same shadow as Pen::Glyph casts, written out because the glass is a gradient body and
    // not a flat glyph.
    pen.Solid([&](Vec q) { return glass(q - Vec{0, 2.5f}); }, Color{0.1f, 0.1f, 0.25f, 0.22f}, pen.U(2.5f));
    // A soft halo makes the bulb read as lit.
    pen.Solid([&](Vec q) { return Circle(q, Vec{64, 52}, 30); }, Hex(0xFFF1A8, 0.35f), pen.U(14));
    pen.Body(glass, 3, Hex(0xE0A100), Hex(0xFFF4B0), Hex(0xFFC83A), 26, 82);
    pen.Solid([&](Vec q) { return Capsule(q, Vec{52, 42}, Vec{56, 36}, 3.5f); }, Color{1, 1, 1, 0.85f});
    // Filament.
    pen.Solid(
        [&](Vec q) {
            return Union(Capsule(q, Vec{58, 70}, Vec{61, 58}, 1.6f),
                         Union(Capsule(q, Vec{61, 58}, Vec{67, 58}, 1.6f), Capsule(q, Vec{67, 58}, Vec{70, 70}, 1.6f)));
        },
        Hex(0xE08E00, 0.8f));
    pen.Glyph([&](Vec q) {
        // The bulb's base is three stacked bars with half widths falling from 12 to 10.5 to 6.
        float d = RoundBox(q, Vec{64, 86}, Vec{12, 3.2f}, 3);
        d = Union(d, RoundBox(q, Vec{64, 94}, Vec{10.5f, 3.2f}, 3));
        return Union(d, RoundBox(q, Vec{64, 101}, Vec{6, 2.5f}, 2.5f));
    });
    for (const Vec s : {Vec{28, 34}, Vec{101, 30}, Vec{102, 70}, Vec{27, 74}}) {
        // Diagonal partners share a size: for (28, 34) and (102, 70) the two tests agree and give
        // 9.5, while the other two get 7.
        const float r = (s.x < 64) == (s.y < 50) ? 9.5f : 7;
        pen.Glyph([&](Vec q) { return Star(q, s, 4, r, r * 0.3f) - 0.6f; });
    }
}

void DrawGear(Pen& pen)
{
    Badge(pen, Hex(0x5B9BF0));
    const Vec c{64, 62};
    pen.Glyph([&](Vec q) {
        float d = Circle(q, c, 27);
        for (int i = 0; i < 8; ++i) {
            // One tooth is modelled straight up, and turning the sample back by i * 45 degrees
            // repeats it around the wheel. A tooth reaches from 22 to 40 units out, so its foot is
            // sunk into the radius 27 body and leaves no gap.
            const Vec r = Rotate(q, c, -i * Pi / 4);
            d = SmoothUnion(d, RoundBox(r, c - Vec{0, 31}, Vec{7, 9}, 3), 2.5f);
        }
        // The hole is carved out of the glyph instead of painted on, so the badge's own gradient
        // shows through it.
        return Subtract(d, Circle(q, c, 11));
    });
}

void DrawClose(Pen& pen)
{
    Badge(pen, Hex(0xFF6B6B));
    const Vec c{64, 62};
    pen.Glyph([&](Vec q) {
        return Union(Capsule(q, c + Vec{-20, -20}, c + Vec{20, 20}, 7.5f),
                     Capsule(q, c + Vec{20, -20}, c + Vec{-20, 20}, 7.5f));
    });
}

// The layers give the depth: coin, rear legs and tail go before the body, which partly hides them,
// and front legs, ear, snout and face go after it.
void DrawPiggy(Pen& pen)
{
    const Color line = Hex(0xC2527B);
    auto body = [&](Vec q) { return Ellipse(q, Vec{60, 70}, 44, 35); };
    auto legsBack = [&](Vec q) {
        return Union(RoundBox(q, Vec{34, 98}, Vec{7, 11}, 5), RoundBox(q, Vec{86, 98}, Vec{7, 11}, 5));
    };
    auto legsFront = [&](Vec q) {
        return Union(RoundBox(q, Vec{46, 102}, Vec{8, 11}, 5), RoundBox(q, Vec{74, 102}, Vec{8, 11}, 5));
    };
    auto ear = [&](Vec q) { return Triangle(q, Vec{66, 40}, Vec{86, 42}, Vec{82, 20}) - 4; };
    auto snout = [&](Vec q) { return Ellipse(q, Vec{104, 72}, 11, 13); };
    // Keeps only the part above y = 37. The flat cut is hidden by the slot painted later, which
    // covers y 36.2 to 41.8, so the coin looks half inserted.
    auto coin = [&](Vec q) { return Intersect(Circle(q, Vec{54, 28}, 11), q.y - 37); };
    // A joined outline used for the shadow only. Shadowing the parts one by one would darken the
    // places where the translucent layers overlap.
    auto all = [&](Vec q) {
        return Union(Union(Union(body(q), legsBack(q)), Union(legsFront(q), ear(q))), snout(q));
    };
    pen.Shadow(all, 4, 6, 0.22f);
    pen.Body(coin, 3, Hex(0xB8760A), Hex(0xFFE169), Hex(0xF6AE26), 16, 38);
    pen.Body(legsBack, 3.5f, line, Hex(0xF58FB0), Hex(0xE87AA0), 86, 110);
    // Curly tail, half hidden behind the body.
    pen.Solid([&](Vec q) { return Ring(q, Vec{13, 60}, 6, 2.2f); }, line);
    pen.Body(body, 3.5f, line, Hex(0xFFC2D4), Hex(0xFF94B5), 34, 106);
    pen.Body(legsFront, 3.5f, line, Hex(0xFFB0C8), Hex(0xFF94B5), 90, 114);
    pen.Body(ear, 3.5f, line, Hex(0xFFB0C8), Hex(0xFF94B5), 20, 44);
    pen.Solid([&](Vec q) { return Triangle(q, Vec{72, 38}, Vec{82, 39}, Vec{80, 28}) - 1; }, Hex(0xF07CA2));
    pen.Body(snout, 3.5f, line, Hex(0xFFB0C8), Hex(0xFF8FB1), 60, 86);
    pen.Solid([&](Vec q) { return Ellipse(q, Vec{100, 72}, 2.2f, 3.5f); }, line);
    pen.Solid([&](Vec q) { return Ellipse(q, Vec{108, 72}, 2.2f, 3.5f); }, line);
    pen.Solid([&](Vec q) { return Circle(q, Vec{86, 58}, 4.5f); }, Hex(0x3B3F5C));
    pen.Solid([&](Vec q) { return Circle(q, Vec{87.5f, 56.5f}, 1.6f); }, Color{1, 1, 1, 1});
    pen.Solid([&](Vec q) { return Ellipse(q, Vec{90, 72}, 6, 4); }, Hex(0xFF7FA6, 0.45f), pen.U(4));
    pen.Solid([&](Vec q) { return RoundBox(q, Vec{54, 39}, Vec{13, 2.8f}, 2.8f); }, Hex(0xA83C66));
    pen.Gloss(body, Vec{50, 46}, 30, 12, 0.35f);
}

void DrawGift(Pen& pen)
{
    const Color line = Hex(0xB33248), ribbonLine = Hex(0xC98A10);
    auto box = [&](Vec q) { return RoundBox(q, Vec{64, 86}, Vec{37, 29}, 6); };
    auto lid = [&](Vec q) { return RoundBox(q, Vec{64, 54}, Vec{44, 11}, 6); };
    // A loop is an ellipse with a smaller one carved out, shifted 2 units towards the knot. The
    // hole is part of the distance, so Body outlines its inner edge as well. loopR mirrors this
    // about x = 64, so a change to one belongs in the other.
    auto loopL = [&](Vec q) {
        const Vec r = Rotate(q, Vec{50, 32}, Radians(28));
        return Subtract(Ellipse(r, Vec{50, 32}, 17, 10), Ellipse(r, Vec{52, 32}, 8, 3.5f));
    };
    auto loopR = [&](Vec q) {
        const Vec r = Rotate(q, Vec{78, 32}, Radians(-28));
        return Subtract(Ellipse(r, Vec{78, 32}, 17, 10), Ellipse(r, Vec{76, 32}, 8, 3.5f));
    };
    auto knot = [&](Vec q) { return RoundBox(q, Vec{64, 38}, Vec{8, 7}, 4); };
    pen.Shadow([&](Vec q) { return Union(box(q), lid(q)); });
    pen.Body(loopL, 3.5f, ribbonLine, Hex(0xFFE27A), Hex(0xF5B52E), 20, 44);
    pen.Body(loopR, 3.5f, ribbonLine, Hex(0xFFE27A), Hex(0xF5B52E), 20, 44);
    pen.Body(box, 3.5f, line, Hex(0xFF7D90), Hex(0xE84A63), 56, 116);
    // Shade just under the lid.
    pen.Solid([&](Vec q) { return Intersect(box(q) + 3.5f, RoundBox(q, Vec{64, 66}, Vec{40, 4}, 0)); },
              Hex(0x9E1F38, 0.35f), pen.U(3));
    // A strip 18 units wide clipped to the box. Body insets the combined distance, so the ribbon
    // gets a 3-unit line down both sides and keeps a coloured middle of 12.
    auto ribbonBox = [&](Vec q) { return Intersect(box(q), std::abs(q.x - 64) - 9); };
    pen.Body(ribbonBox, 3, ribbonLine, Hex(0xFFE27A), Hex(0xF5B52E), 56, 116);
    // Follows the box, its shade and its ribbon so that it overlaps them. The lid then gets its
    // own ribbon, 2 units wider than the one on the box.
    pen.Body(lid, 3.5f, line, Hex(0xFF96A6), Hex(0xF25C74), 42, 66);
    auto ribbonLid = [&](Vec q) { return Intersect(lid(q), std::abs(q.x - 64) - 10); };
    pen.Body(ribbonLid, 3, ribbonLine, Hex(0xFFEC9A), Hex(0xF9C23E), 42, 66);
    pen.Body(knot, 3, ribbonLine, Hex(0xFFEC9A), Hex(0xF5B52E), 30, 46);
    pen.Gloss(lid, Vec{44, 46}, 26, 6, 0.4f);
}

void DrawStar(Pen& pen)
{
    const Vec c{64, 68};
    // Growing by 5 takes the tips from radius 54 to 59, so the top one reaches y = 68 - 59 = 9.
    auto star = [&](Vec q) { return Star(q, c, 5, 54, 25) - 5; };
    pen.Shadow(star, 4, 6, 0.22f);
    pen.Body(star, 4, Hex(0xD9820A), Hex(0xFFE46E), Hex(0xFFB020), 10, 118);
    // Bevel: a lighter inner star.
    pen.Solid([&](Vec q) { return Star(q, c + Vec{0, -2}, 5, 34, 16) - 3; }, Hex(0xFFF2A6, 0.45f), pen.U(4));
    pen.Gloss(star, Vec{48, 42}, 28, 14, 0.35f);
}


void DrawMusic(Pen& pen)
{
    Badge(pen, Hex(0xF368A0));
    pen.Glyph([&](Vec q) {
        float d = Ellipse(q, Vec{48, 84}, 13, 10);
        d = Union(d, Ellipse(q, Vec{84, 76}, 13, 10));
        // Each stem stands 11 units right of its head's centre, within the head's half width of
        // 13, so they join. The second note is the first moved 36 right and 8 up.
        d = Union(d, Capsule(q, Vec{59, 84}, Vec{59, 36}, 4));
        d = Union(d, Capsule(q, Vec{95, 76}, Vec{95, 28}, 4));
        // The beam rises to the right.
        return Union(d, Intersect(Subtract(RoundBox(q, Vec{77, 32}, Vec{20, 14}, 2), q.y - (41 - (q.x - 59) * 0.22f)),
                                  q.y - (27 - (q.x - 59) * 0.22f) - 12));
    });
}

void DrawSound(Pen& pen)
{
    Badge(pen, Hex(0x4CC38A));
    pen.Glyph([&](Vec q) {
        float d = RoundBox(q, Vec{40, 62}, Vec{10, 13}, 3);
        // Two triangles sharing the edge from (44, 72) to (66, 34) form the flaring horn, a
        // four-sided outline that RoundBox cannot give.
        d = Union(d, Triangle(q, Vec{44, 52}, Vec{44, 72}, Vec{66, 34}) - 1);
        d = Union(d, Triangle(q, Vec{44, 72}, Vec{66, 90}, Vec{66, 34}) - 1);
        // Two sound waves, open to the right.
        const Vec c{62, 62};
        // The second term keeps points where x exceeds 70 + 0.15 * |y - 62|, cutting each ring
        // down to its right-hand part. On the axis the limit is 70, clear of the horn's edge at
        // 67; 20 units above or below, it is 73.
        auto arc = [&](float r) { return Intersect(Ring(q, c, r, 4), -(q.x - c.x - 8) + std::abs(q.y - c.y) * 0.15f); };
        return Union(d, Union(arc(20), arc(33)));
    });
}

void DrawVibrate(Pen& pen)
{
    Badge(pen, Hex(0x7A8CF5));
    pen.Glyph([&](Vec q) {
        // The screen is a hole centred 2 units above the body's centre, which leaves a border of 6
        // at the top and sides and 10 at the foot.
        float d = Subtract(RoundBox(q, Vec{64, 62}, Vec{17, 28}, 6), RoundBox(q, Vec{64, 60}, Vec{11, 20}, 2));
        for (float side : {-1.0f, 1.0f}) {
            d = Union(d, Capsule(q, Vec{64 + side * 29, 48}, Vec{64 + side * 29, 76}, 3.5f));
            d = Union(d, Capsule(q, Vec{64 + side * 39, 54}, Vec{64 + side * 39, 70}, 3.5f));
        }
        return d;
    });
}

void DrawShare(Pen& pen)
{
    Badge(pen, Hex(0x37B4E8));
    const Vec a{84, 38}, b{42, 62}, c{84, 86};
    pen.Glyph([&](Vec q) {
        // Both links meet at b, and the larger discs cover their round ends.
        float d = Union(Capsule(q, a, b, 4.5f), Capsule(q, b, c, 4.5f));
        return Union(d, Union(Circle(q, a, 12), Union(Circle(q, b, 12), Circle(q, c, 12))));
    });
}

void DrawPrivacy(Pen& pen)
{
    const Color base = Hex(0x5C6BC0);
    Badge(pen, base);
    auto shield = [&](Vec q) {
        const float top = RoundBox(q, Vec{64, 45}, Vec{28, 15}, 4);
        // Two circles of radius 56, each centred on the other's far side, overlap in a lens from x
        // = 36 to 92, as wide as the box. Their lower crossing, at x = 64 and about y = 104.5, is
        // the shield's point.
        const float lens = Intersect(Circle(q, Vec{92, 56}, 56), Circle(q, Vec{36, 56}, 56));
        // Only the lens below y = 52 is used, which drops its upper point. The box runs on to y =
        // 60, so the two parts overlap and no gap shows.
        return Union(top, Intersect(lens, 52 - q.y));
    };
    pen.Glyph(shield);
    pen.Solid(
        [&](Vec q) { return Union(Capsule(q, Vec{51, 62}, Vec{60, 72}, 4.5f), Capsule(q, Vec{60, 72}, Vec{78, 52}, 4.5f)); },
        base);
}

void DrawTerms(Pen& pen)
{
    Badge(pen, Hex(0x26A69A));
    pen.Glyph([&](Vec q) {
        return Subtract(RoundBox(q, Vec{64, 62}, Vec{25, 32}, 6), Triangle(q, Vec{74, 28}, Vec{92, 28}, Vec{92, 46}) + 1);
    });
    // The last line stops at x = 66 instead of 76, like the end of a paragraph. Comparing with ==
    // works because 84 is exact as a float.
    for (float y : {48.0f, 60.0f, 72.0f, 84.0f})
        pen.Solid([&](Vec q) { return Capsule(q, Vec{52, y}, Vec{y == 84 ? 66.0f : 76.0f, y}, 2.8f); }, Hex(0x26A69A));
}

void DrawPalette(Pen& pen)
{
    Badge(pen, Hex(0xFFB300));
    auto palette = [&](Vec q) {
        float d = Ellipse(q, Vec{64, 62}, 38, 33);
        return Subtract(d, Circle(q, Vec{76, 82}, 9));
    };
    pen.Glyph(palette);
    const std::pair<Vec, uint32_t> dots[] = {{{46, 56}, 0xEF5350}, {{58, 41}, 0x42A5F5}, {{76, 44}, 0x66BB6A}, {{86, 60}, 0xAB47BC}};
    for (const auto& dot : dots) pen.Solid([&](Vec q) { return Circle(q, dot.first, 7.5f); }, Hex(dot.second));
}

// Open book: the dictionary button.
void DrawDictionary(Pen& pen)
{
    const Color base = Hex(0x3DAE7C);
    Badge(pen, base);
    auto page = [&](Vec q, float side) {
        // Both pages turn 8 degrees about the foot of the spine, in opposite directions, so they
        // fan apart towards the top. side is -1 for the left page and 1 for the right, and mirrors
        // both position and angle.
        const Vec r = Rotate(q, Vec{64, 84}, side * Radians(-8));
        return RoundBox(r, Vec{64 + side * 19, 60}, Vec{19, 26}, 4);
    };
    auto book = [&](Vec q) { return Union(page(q, -1), page(q, 1)); };
    // The cover shows as a rim under the pages.
    pen.Solid([&](Vec q) { return book(q - Vec{0, 5}) - 3; }, Shade(base, 0.62f), pen.U(1.2f));
    pen.Glyph(book);
    const Color ink = Hex(0x3DAE7C, 0.75f);
    for (int i = 0; i < 4; ++i) {
        const float y = 46 + i * 9.0f;
        for (float side : {-1.0f, 1.0f}) {
            pen.Solid(
                [&](Vec q) {
                    // Must match the rotation in page, or the text lines would no longer run
                    // parallel to the page edges.
                    const Vec r = Rotate(q, Vec{64, 84}, side * Radians(-8));
                    return Capsule(r, Vec{64 + side * 8, y}, Vec{64 + side * (i == 3 ? 22 : 30), y}, 1.9f);
                },
                ink);
        }
    }
    pen.Solid([&](Vec q) { return Capsule(q, Vec{64, 36}, Vec{64, 86}, 1.6f); }, WithAlpha(Shade(base, 0.7f), 0.5f));
}

// Speech bubble holding a star: the extra-word button.
void DrawExtraWords(Pen& pen)
{
    const Color base = Hex(0xEE5F9C);
    Badge(pen, base);
    auto bubble = [&](Vec q) {
        // The tail is blended over 3 units, so it grows out of the bubble without a hard corner.
        return SmoothUnion(RoundBox(q, Vec{64, 56}, Vec{36, 26}, 12),
                           Triangle(q, Vec{44, 74}, Vec{62, 78}, Vec{38, 96}) - 2, 3);
    };
    pen.Glyph(bubble);
    auto star = [&](Vec q) { return Star(q, Vec{64, 57}, 5, 19, 8.5f) - 2; };
    pen.Body(star, 2.5f, Hex(0xD9820A), Hex(0xFFE46E), Hex(0xFFB020), 38, 76);
    for (const Vec s : {Vec{101, 34}, Vec{27, 36}}) {
        pen.Glyph([&](Vec q) { return Star(q, s, 4, 8, 2.4f) - 0.6f; });
    }
}

// The one registry behind IconList and DrawIcon, giving each name its listed size and painter. It
// is built on the first call and kept, so the returned reference stays valid. A new icon needs a
// painter and an entry here.
const std::map<std::string, std::pair<int, std::function<void(Pen&)>>>& Table()
{
    static const std::map<std::string, std::pair<int, std::function<void(Pen&)>>> table = {
        {"coin", {128, DrawCoin}},
        {"hand", {128, DrawHand}},
        {"wheel_token", {96, DrawWheelToken}},
        {"cash", {128, DrawCash}},
        {"wheel_pointer", {128, DrawWheelPointer}},
        {"video", {96, DrawVideo}},
        {"prop_shuffle", {128, DrawShuffle}},
        {"prop_hint_letter", {128, DrawHintLetter}},
        {"prop_hint_word", {128, DrawHintWord}},
        {"settings", {128, DrawGear}},
        {"close", {128, DrawClose}},
        {"piggy_bank", {128, DrawPiggy}},
        {"gift_box", {128, DrawGift}},
        {"star", {128, DrawStar}},
        {"music", {128, DrawMusic}},
        {"sound", {128, DrawSound}},
        {"vibrate", {128, DrawVibrate}},
        {"share", {128, DrawShare}},
        {"privacy", {128, DrawPrivacy}},
        {"terms", {128, DrawTerms}},
        {"theme", {128, DrawPalette}},
        {"dictionary", {128, DrawDictionary}},
        {"extra_words", {128, DrawExtraWords}},
    };
    return table;
}

} // namespace

// Follows the map's key order, so icons come out sorted by name and not as the table is written:
// close precedes coin.
std::vector<Icon> IconList()
{
    std::vector<Icon> list;
    for (const auto& [name, entry] : Table()) list.push_back({name, entry.first});
    return list;
}

// The caller chooses the size; the one in the table is not consulted. An unknown name makes at()
// throw std::out_of_range.
Canvas DrawIcon(const std::string& name, int size)
{
    Canvas c(size, size);
    // The float divisor matters: in integers 96 / 128 would be 0 and every shape would collapse.
    Pen pen{c, size / 128.0f};
    Table().at(name).second(pen);
    return c;
}

} // namespace art
