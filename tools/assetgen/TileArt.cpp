/*
 * Draws the 32 by 32 board tiles with cairo and registers them in data_ as named animations. Each
 * tile is built in layers: an upright plate, then the conductor with its solder node or bud,
 * turned by the wanted angle, then an upright burst while it blossoms. generate() repeats this for
 * every kind over its orientations, pulses, turn and bloom, and then adds the overlays for lock,
 * source and cursor. Shapes are described once, at orientation 0, and the drawing helpers share
 * the canvas's cairo context, so its transform, path and line settings carry over from one call to
 * the next.
 */
#include "TileArt.h"

#include "Canvas.h"
#include "Theme.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr double kC = 16.0; // tile centre
// One revolution lasts four of the game's quarter turns (Tile::quarterTurnSeconds, 0.2 s), so a
// turn animation passes one quarter just as the tile's turn ends; the data tests check it.
constexpr int kTurnFrames = 32;
// 32 frames of 0.025 s make 0.8 s for a revolution and 0.2 s for the 8 frames of a quarter. Frame
// count and delay have to change together.
constexpr float kTurnDelay = 0.025f;
constexpr int kPulseFrames = 12;
// 12 frames of 0.1 s: one pulse takes 1.2 s.
constexpr float kPulseDelay = 0.1f;
constexpr int kBloomFrames = 16;
// 16 frames of 0.04 s: the burst is over after 0.64 s.
constexpr float kBloomDelay = 0.04f;

// Indexed by the number of clockwise quarter turns. The name tells where the side that is left at
// orientation 0 now points, not where the tile is open: "end" opens downwards at orientation 0 and
// is still called "left" there.
const char* const kOrientationNames[4] = {"left", "up", "right", "down"};

// Three or more open sides need a joint: true for cross and triway, false for straight, bent and
// end.
bool isNode(const TileArt::Kind& kind) {
    int open = 0;
    for (bool s : kind.sides) {
        open += s ? 1 : 0;
    }
    return open >= 3;
}

// Goes by the prefix, so a new name in kinds() must be repeated here; otherwise the bend would be
// drawn as two straight arms meeting at the centre.
bool isBend(const TileArt::Kind& kind) {
    return kind.prefix == "bent";
}
bool isEnd(const TileArt::Kind& kind) {
    return kind.prefix == "end";
}

// Drawn before tile() turns the context, so the light comes from the top left in every orientation
// and in every frame of a turn.
void plate(const Canvas& c) {
    cairo_t* cr = c.cr();
    c.colour(theme::kPlate);
    cairo_paint(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 32, 32);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.18);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    // A bevel: light from the top left.
    cairo_set_line_width(cr, 1);
    c.colour(theme::kPlateLight);
    cairo_move_to(cr, 0.5, 31.5);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 31.5, 0.5);
    cairo_stroke(cr);
    c.colour(theme::kPlateDeep);
    cairo_move_to(cr, 31.5, 0.5);
    cairo_line_to(cr, 31.5, 31.5);
    cairo_line_to(cr, 0.5, 31.5);
    cairo_stroke(cr);
    // Corner vias.
    for (double x : {5.0, 27.0}) {
        for (double y : {5.0, 27.0}) {
            cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
            c.colour(theme::kCopperDark);
            cairo_set_line_width(cr, 1.0);
            // The stroke covers radii 1.1 to 2.1 and the fill then hides it up to 1.6, which
            // leaves a copper ring half a unit wide.
            cairo_stroke_preserve(cr);
            c.colour(theme::kPlateDeep);
            cairo_fill(cr);
        }
    }
}

// The conductor's centre line for the kind at orientation 0; reaches past the open edges.
void tracePath(cairo_t* cr, const TileArt::Kind& kind) {
    // Drops any path left over, so the outline stands alone whatever was drawn before.
    cairo_new_path(cr);
    if (isBend(kind)) {
        cairo_move_to(cr, -3, kC);
        cairo_line_to(cr, 0, kC);
        // A quarter circle around the bottom-left corner, from the middle of the left edge (0, 16)
        // to the middle of the bottom edge (16, 32). It meets both edges at right angles, so it
        // joins the straight pieces without a kink.
        cairo_arc(cr, 0, 32, kC, -M_PI / 2, 0);
        cairo_line_to(cr, kC, 35);
        return;
    }
    // In the order of Kind::sides: left, up, right, down. The 3 units beyond the edge keep the
    // round line ends outside the tile, so traces of neighbouring tiles meet at full width.
    const double ends[4][2] = {{-3, kC}, {kC, -3}, {35, kC}, {kC, 35}};
    for (int side = 0; side < 4; ++side) {
        if (kind.sides[static_cast<size_t>(side)]) {
            cairo_move_to(cr, kC, kC);
            cairo_line_to(cr, ends[side][0], ends[side][1]);
        }
    }
}

void strokeTrace(const Canvas& c, const TileArt::Kind& kind, bool live, double pulse) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (live) {
        // The two glows add up where they overlap: at pulse 1 their opacities are 0.18 and 0.32,
        // which together cover 1 - 0.82 * 0.68, about 0.44.
        for (auto [width, alpha] :
             {std::pair{17.0, 0.10 + 0.08 * pulse}, std::pair{13.0, 0.20 + 0.12 * pulse}}) {
            tracePath(cr, kind);
            c.colour(theme::kLime, alpha);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
    }
    tracePath(cr, kind);
    c.colour(theme::kOutline, 0.9);
    cairo_set_line_width(cr, live ? 10.0 : 9.0);
    cairo_stroke(cr);
    tracePath(cr, kind);
    if (live) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 32, 32, 0);
        // Theme colours run from 0 to 255, while cairo wants 0 to 1.
        cairo_pattern_add_color_stop_rgb(g, 0, theme::kLime.r / 255.0, theme::kLime.g / 255.0,
                                         theme::kLime.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                         theme::kCyan.b / 255.0);
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, 7.5);
        cairo_stroke(cr);
        // The context holds its own reference to the pattern, so this gives up just the one made
        // here; without it every live tile would leak a pattern.
        cairo_pattern_destroy(g);
        tracePath(cr, kind);
        c.colour(theme::kCore, 0.85 + 0.15 * pulse);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
    } else {
        c.colour(theme::kCopper);
        cairo_set_line_width(cr, 5.5);
        cairo_stroke(cr);
        tracePath(cr, kind);
        c.colour(theme::kCopperLight, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// Comes after the trace so that it covers the place where the arms meet.
void solderNode(const Canvas& c, bool live, double pulse) {
    cairo_t* cr = c.cr();
    if (live) {
        cairo_arc(cr, kC, kC, 11.5, 0, 2 * M_PI);
        c.colour(theme::kLime, 0.22 + 0.12 * pulse);
        cairo_fill(cr);
    }
    // The outline disc is 1.5 larger in radius than the metal painted over it, and that difference
    // is the visible rim.
    cairo_arc(cr, kC, kC, 8.0, 0, 2 * M_PI);
    c.colour(theme::kOutline);
    cairo_fill(cr);
    cairo_arc(cr, kC, kC, 6.5, 0, 2 * M_PI);
    if (live) {
        // The inner circle sits up and to the left of the centre, which makes the highlight look
        // domed. It is set in the tile's turned coordinates, so it travels round with the tile.
        cairo_pattern_t* g = cairo_pattern_create_radial(kC - 1.5, kC - 1.5, 0.5, kC, kC, 6.5);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.45, theme::kCore.r / 255.0, 1, theme::kCore.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                         theme::kCyan.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        cairo_pattern_t* g = cairo_pattern_create_radial(kC - 2, kC - 2, 0.5, kC, kC, 6.5);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.80, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 1, theme::kCopper.r / 255.0, theme::kCopper.g / 255.0,
                                         theme::kCopper.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, kC, kC, 2.2, 0, 2 * M_PI);
        c.colour(theme::kCopperDark);
        cairo_fill(cr);
    }
}

// A bud on its stem: closed and copper when dead, an open lit blossom when live.
void bud(const Canvas& c, bool live, double pulse) {
    cairo_t* cr = c.cr();
    const double cy = 15.0;
    if (!live) {
        // The first pass strokes 3.2 wide and fills in the outline colour; the second, with width
        // 0, just fills in copper. Half of the stroke lies outside the shape, so a rim of 1.6
        // remains.
        for (auto [width, colour] : {std::pair{2.0, theme::kOutline}, std::pair{0.0, theme::kCopper}}) {
            cairo_new_path(cr);
            cairo_move_to(cr, kC, cy - 8.5);
            cairo_curve_to(cr, kC + 8, cy - 3, kC + 6.5, cy + 6, kC, cy + 6.5);
            cairo_curve_to(cr, kC - 6.5, cy + 6, kC - 8, cy - 3, kC, cy - 8.5);
            cairo_close_path(cr);
            c.colour(colour);
            if (width > 0) {
                cairo_set_line_width(cr, width * 1.6);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
        // The folded petals' seams.
        c.colour(theme::kCopperDark);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, kC, cy - 7);
        cairo_curve_to(cr, kC - 3, cy - 2, kC - 3, cy + 3, kC - 1, cy + 6);
        cairo_move_to(cr, kC, cy - 7);
        cairo_curve_to(cr, kC + 3, cy - 2, kC + 3, cy + 3, kC + 1, cy + 6);
        cairo_stroke(cr);
        c.colour(theme::kCopperLight, 0.8);
        cairo_arc(cr, kC - 2.5, cy - 2.5, 1.2, 0, 2 * M_PI);
        cairo_fill(cr);
        return;
    }
    cairo_arc(cr, kC, cy, 12.5, 0, 2 * M_PI);
    c.colour(theme::kLime, 0.16 + 0.12 * pulse);
    cairo_fill(cr);
    // All five outlines are drawn before any petal is filled, so no outline cuts across a
    // neighbouring petal.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, kC, cy);
            // Steps of 72 degrees around the flower's centre, the first petal pointing up.
            cairo_rotate(cr, i * 2 * M_PI / 5);
            cairo_scale(cr, 1.0, 1.0);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -6.5, -3.5, -4.5, -10, 0, -10.5);
            cairo_curve_to(cr, 4.5, -10, 6.5, -3.5, 0, 0);
            cairo_close_path(cr);
            // The path keeps its place when the transform is restored. This has to come before the
            // painting, because the gradient below is given in tile coordinates, not petal
            // coordinates.
            cairo_restore(cr);
            if (pass == 0) {
                c.colour(theme::kOutline);
                cairo_set_line_width(cr, 2.4);
                cairo_stroke(cr);
            } else {
                // Ends at 10.5, the length of a petal, so the tips get the full cyan.
                cairo_pattern_t* g = cairo_pattern_create_radial(kC, cy, 1, kC, cy, 10.5);
                cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(g, 0.35, theme::kLime.r / 255.0, 1, theme::kLime.b / 255.0);
                cairo_pattern_add_color_stop_rgb(g, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                                 theme::kCyan.b / 255.0);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
        }
    }
    // The gold centre hides the point where the petals meet.
    cairo_arc(cr, kC, cy, 3.0, 0, 2 * M_PI);
    c.colour(theme::kGold);
    cairo_fill_preserve(cr);
    c.colour(theme::kOutline, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, kC - 0.8, cy - 0.8, 1.3, 0, 2 * M_PI);
    c.colour(theme::kCore);
    cairo_fill(cr);
}

// `bloom` runs from just above 0 to 1. The ring grows from radius 3 to 22, past the tile's half
// width of 16, so it leaves over the edges. At 1 `fade` is 0 and nothing of the burst shows, which
// leaves the plain live tile.
void bloomBurst(const Canvas& c, double bloom) {
    cairo_t* cr = c.cr();
    const double r = 3 + 19 * bloom;
    const double fade = 1.0 - bloom;
    cairo_arc(cr, kC, kC, r, 0, 2 * M_PI);
    // The square root keeps the ring bright for longer: at bloom 0.75 it still has opacity 0.5,
    // where a straight fade would give 0.25.
    c.colour(theme::kCore, std::sqrt(fade));
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_arc(cr, kC, kC, r * 0.7, 0, 2 * M_PI);
    c.colour(theme::kLime, 0.5 * fade);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        const double d = 4 + 14 * bloom;
        // Starting from 1.2 keeps the radius above zero to the end: 0.32 at bloom 1.
        cairo_arc(cr, kC + d * std::cos(a), kC + d * std::sin(a), 1.6 * (1.2 - bloom), 0, 2 * M_PI);
        c.colour(i % 2 == 0 ? theme::kCore : theme::kGold, fade);
        cairo_fill(cr);
    }
}

} // namespace

// Sides are given as left, up, right, down at orientation 0, so "triway" is closed at the top. The
// list is static, and references to its entries stay valid.
const std::array<TileArt::Kind, 5>& TileArt::kinds() {
    static const std::array<Kind, 5> list = {{
        {"cross", {true, true, true, true}},
        {"triway", {true, false, true, true}},
        {"straight", {true, false, true, false}},
        {"bent", {true, false, false, true}},
        {"end", {false, false, false, true}},
    }};
    return list;
}

// The angle is in radians and clockwise, since y points down. Pulse matters for live tiles only,
// and a bloom of 0 means no burst.
Picture TileArt::tile(const Kind& kind, double angle, bool live, double pulse, double bloom) {
    Canvas c(32, 32);
    plate(c);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Set before the rotation, so the clip stays the upright tile square while the conductor turns
    // inside it.
    cairo_rectangle(cr, 0, 0, 32, 32);
    cairo_clip(cr);
    // Moves the centre to the origin, turns, and moves it back, so that (16, 16) stays in place; a
    // bare rotation would swing the tile around its corner.
    cairo_translate(cr, kC, kC);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -kC, -kC);
    strokeTrace(c, kind, live, pulse);
    if (isNode(kind)) {
        solderNode(c, live, pulse);
    }
    if (isEnd(kind)) {
        bud(c, live, pulse);
    }
    // Removes clip and rotation together, so the burst is drawn upright.
    cairo_restore(cr);
    if (bloom > 0) {
        bloomBurst(c, bloom);
    }
    return c.opaque();
}

// Each kind yields 11 animations: a still and a live one for each of four orientations, two turns
// and one blossom. That is 4 + 48 + 64 + 16 = 132 pictures a kind and 660 for the five.
void TileArt::generate() {
    for (const Kind& kind : kinds()) {
        for (int o = 0; o < 4; ++o) {
            const double angle = o * M_PI / 2;
            const std::string base = kind.prefix + "_normal_" + kOrientationNames[o];
            data_.addAnimation({base, 1.0f, {tile(kind, angle, false, 0, 0)}});
            Animation live{base + "_live", kPulseDelay, {}};
            for (int i = 0; i < kPulseFrames; ++i) {
                // Starts at full brightness, reaches 0 at frame 6 and is nearly back at frame 11,
                // so the loop closes smoothly. Frame 0 has the pulse of 1 that the turn and
                // blossom frames use, so a change between them causes no jump in brightness.
                const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * i / kPulseFrames);
                live.frames.push_back(tile(kind, angle, true, pulse, 0));
            }
            data_.addAnimation(std::move(live));
        }
        // One clockwise revolution; frame 8k is orientation k exactly.
        for (bool live : {false, true}) {
            Animation turn{kind.prefix + (live ? "_turn_live" : "_turn"), kTurnDelay, {}};
            for (int i = 0; i < kTurnFrames; ++i) {
                // Steps of 11.25 degrees. A 33rd frame would repeat frame 0, so the loop stops
                // short of it.
                turn.frames.push_back(tile(kind, 2 * M_PI * i / kTurnFrames, live, 1.0, 0));
            }
            data_.addAnimation(std::move(turn));
        }
        Animation bloom{kind.prefix + "_blossom", kBloomDelay, {}};
        for (int i = 0; i < kBloomFrames; ++i) {
            // Runs from 1/16 to 1: the burst is already visible in the first frame and has faded
            // completely in the last. It is drawn at orientation 0 alone, one animation for each
            // kind.
            bloom.frames.push_back(tile(kind, 0, true, 1.0, (i + 1.0) / kBloomFrames));
        }
        data_.addAnimation(std::move(bloom));
    }
    lockMarker();
    sourceMark();
    cursorFrame();
}

void TileArt::lockMarker() {
    // A padlock in the top-right corner, light on dark so it reads in grey as well as in colour,
    // and small enough to leave the tile's traces and their glow in view.
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    const double x = 20.5;
    const double y = 2.5;
    // The dark backing reaches from (19, 1) to (31, 15) and must be drawn first to lie behind the
    // lock.
    c.roundedRect(x - 1.5, y - 1.5, 12, 14, 3);
    c.colour(theme::kOutline, 0.85);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.6);
    c.colour(theme::kText);
    // With y pointing down, the angles from pi to 2 pi give the upper half circle. The legs run
    // down to 8.5 and the body starts at 8, so it covers their ends.
    cairo_arc(cr, x + 4.5, y + 4.5, 2.6, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + 7.1, y + 6);
    cairo_move_to(cr, x + 1.9, y + 6);
    cairo_line_to(cr, x + 1.9, y + 4.5);
    cairo_stroke(cr);
    c.roundedRect(x, y + 5.5, 9, 6, 1.2);
    c.colour(theme::kGold);
    cairo_fill_preserve(cr);
    c.colour(theme::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Keyed instead of opaque, because the marker lies over a tile.
    data_.addAnimation({"tile_lock", 1.0f, {c.keyed(theme::kOutline)}});
}

void TileArt::sourceMark() {
    // A power symbol on a dark round badge with a bright rim, upright over the tile whatever its
    // kind, orientation or turn: dark where every lit tile is bright, bright where an unlit one
    // is dark, so it reads in grey as well. It stays inside the tile's middle, so the traces
    // reaching the edges still show the source's open sides.
    for (bool live : {false, true}) {
        Canvas c(32, 32);
        cairo_t* cr = c.cr();
        // Radius 11 leaves 5 units free towards each edge.
        cairo_arc(cr, kC, kC, 11.0, 0, 2 * M_PI);
        c.colour(theme::kOutline);
        cairo_fill(cr);
        if (live) {
            // The gold fades to nothing at radius 8, under the rim, so no edge of the glow is
            // visible.
            cairo_pattern_t* core = cairo_pattern_create_radial(kC, kC, 0, kC, kC, 8.0);
            cairo_pattern_add_color_stop_rgba(core, 0, theme::kGold.r / 255.0, theme::kGold.g / 255.0,
                                              theme::kGold.b / 255.0, 0.45);
            cairo_pattern_add_color_stop_rgba(core, 1, theme::kGold.r / 255.0, theme::kGold.g / 255.0,
                                              theme::kGold.b / 255.0, 0.0);
            cairo_arc(cr, kC, kC, 8.0, 0, 2 * M_PI);
            cairo_set_source(cr, core);
            cairo_fill(cr);
            cairo_pattern_destroy(core);
        }
        // The rim covers radii 7.8 to 10.2, which leaves 0.8 of the dark badge outside it.
        cairo_arc(cr, kC, kC, 9.0, 0, 2 * M_PI);
        c.colour(live ? theme::kGold : theme::kCopper);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        // The symbol: a ring open at the top and the bar through its gap.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.0);
        c.colour(live ? theme::kCore : theme::kCopperLight);
        const double gap = 0.8;
        // Runs clockwise from just right of the top to just left of it, leaving 1.6 radians open,
        // about 92 degrees. The bar then passes through that gap from y 10.8 down to 16.5.
        cairo_arc(cr, kC, kC + 0.7, 4.6, -M_PI / 2 + gap, 3 * M_PI / 2 - gap);
        cairo_stroke(cr);
        cairo_move_to(cr, kC, kC - 5.2);
        cairo_line_to(cr, kC, kC + 0.5);
        cairo_stroke(cr);
        data_.addAnimation({live ? "source_mark_live" : "source_mark", 1.0f, {c.keyed(theme::kOutline)}});
    }
}

void TileArt::cursorFrame() {
    // The keyboard's cursor: a bright frame along the cell's edges, pulsing, open at its middle so
    // the tile stays in view.
    Animation frame{"board_cursor", 0.06f, {}};
    // With the delay of 0.06 s one pulse lasts 0.72 s.
    constexpr int kFrames = 12;
    for (int i = 0; i < kFrames; ++i) {
        const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * i / kFrames);
        Canvas c(32, 32);
        cairo_t* cr = c.cr();
        for (const double width : {4.0, 2.0}) {
            cairo_set_line_width(cr, width);
            c.colour(width > 3 ? theme::kOutline : theme::kCore, width > 3 ? 1.0 : 0.6 + 0.4 * pulse);
            // Makes both strokes end at the same inner edge: width 4 lies at 1.5 and covers up to
            // 3.5, width 2 lies at 2.5 and covers 1.5 to 3.5. The dark line therefore shows
            // outside the bright one only, and it keeps full opacity while the bright one pulses
            // between 0.6 and 1.
            const double in = 1.5 + (4.0 - width) / 2;
            c.roundedRect(in, in, 32 - 2 * in, 32 - 2 * in, 4);
            cairo_stroke(cr);
        }
        frame.frames.push_back(c.keyed(theme::kOutline));
    }
    data_.addAnimation(std::move(frame));
}

} // namespace assetgen
