/*
 * Draws sample screens out of the data set's animations and fonts and saves each as a bitmap, to
 * show how the generated art looks when put together. The screens are layered: write starts most
 * of them from game, blossom adds the tally to a solved game, and the name entry goes on top of
 * blossom. Whatever is drawn later covers what was drawn before, so the order of calls matters.
 * The animations and fonts named here have to be in the data set before write is called.
 */
#include "Mockup.h"

#include "Painter.h"
#include "Theme.h"
#include "TileArt.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

using geometry::Box;

namespace {

void save(const Picture& picture, const std::string& path) {
    const std::vector<uint8_t> bytes = picture.bmp();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: if the file could not be opened, the stream has already failed
    // and the write does nothing. The folder must exist, as opening a file does not create it.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// One place on the board. A place the tree did not reach keeps all four sides closed.
struct Cell {
    std::array<bool, 4> open{}; // left, up, right, down as solved
    int turn = 0;               // quarter turns away from the solution
};

// Kind prefix and orientation of a set of open sides, as the tile derives them.
std::pair<std::string, int> kindOf(const std::array<bool, 4>& o) {
    const int n = o[0] + o[1] + o[2] + o[3];
    if (n == 4) {
        return {"cross", 0};
    }
    if (n == 3) {
        // A triway is told by its one closed side: up gives 0, right 1, down 2 and left 3.
        return {"triway", !o[0] ? 3 : !o[2] ? 1 : !o[1] ? 0 : 2};
    }
    if (n == 2) {
        if (o[0] && o[2]) {
            return {"straight", 0};
        }
        if (o[1] && o[3]) {
            return {"straight", 1};
        }
        if (o[0]) {
            return {"bent", o[1] ? 1 : 0};
        }
        return {"bent", o[1] ? 2 : 3};
    }
    // One open side: down gives 0, left 1, up 2 and right 3. A tile with no open side would also
    // come out as 0, but board skips such places.
    return {"end", o[0] ? 1 : o[2] ? 3 : o[1] ? 2 : 0};
}

// Turns clockwise, because the sides are numbered clockwise from the left. Left and up (0 and 1)
// turned by one become up and right (1 and 2).
std::array<bool, 4> turned(const std::array<bool, 4>& o, int quarter) {
    std::array<bool, 4> r{};
    for (int side = 0; side < 4; ++side) {
        r[static_cast<size_t>((side + quarter) % 4)] = o[static_cast<size_t>(side)];
    }
    return r;
}

const char* const kOrientation[4] = {"left", "up", "right", "down"};

} // namespace

void Mockup::draw(Picture& screen, const std::string& animation, int x, int y, int frame) const {
    const Animation& a = data_.animation(animation);
    // The frame number wraps round, so callers may pass one beyond the last frame. The animation
    // needs at least one frame for the remainder to be defined.
    screen.blitKeyed(a.frames[static_cast<size_t>(frame) % a.frames.size()], x, y);
}

// Flags add up: 1 aligns right, 2 centres across, 8 aligns to the bottom, 16 centres in height;
// without them the text starts at the top left corner. So 18 centres both ways, and 17 is
// right-aligned at mid-height. The box only places the text and does not clip it: a centred text
// wider than the box sticks out on both sides.
void Mockup::text(Picture& screen, const std::string& font, Box box, const std::string& s, int flags) const {
    const FontMetrics& f = data_.font(font);
    const int w = f.measure(s);
    int x = box.x;
    int y = box.y;
    if (flags & 1) {
        x += box.w - w;
    }
    if (flags & 2) {
        x += (box.w - w) / 2;
    }
    if (flags & 8) {
        y += box.h - f.height;
    }
    if (flags & 16) {
        y += (box.h - f.height) / 2;
    }
    f.draw(screen, x, y, s);
}

void Mockup::board(Picture& screen, bool solved) const {
    // A random spanning tree in an 11 x 11 window, grown from the centre, then scrambled.
    constexpr int kSize = 15;
    std::array<Cell, kSize * kSize> cells{};
    std::array<bool, kSize * kSize> used{};
    // The generator is local and starts from a constant seed, and the tree is grown before solved
    // is looked at, so the solved and the unsolved picture show the same tree.
    Lcg rng(4242);
    std::vector<int> frontier{7 * kSize + 7};
    used[7 * kSize + 7] = true;
    // Same order as the open sides: left, up, right, down. That makes (d + 2) % 4 the opposite
    // side, as seen from the neighbour.
    const int dx[4] = {-1, 0, 1, 0};
    const int dy[4] = {0, -1, 0, 1};
    while (!frontier.empty()) {
        const size_t pick = rng.next() % frontier.size();
        const int at = frontier[pick];
        const int cx = at % kSize;
        const int cy = at / kSize;
        std::vector<int> options;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d];
            const int ny = cy + dy[d];
            if (nx >= 2 && ny >= 2 && nx <= 12 && ny <= 12 && !used[static_cast<size_t>(ny * kSize + nx)]) {
                options.push_back(d);
            }
        }
        const int openCount = cells[static_cast<size_t>(at)].open[0] +
                              cells[static_cast<size_t>(at)].open[1] +
                              cells[static_cast<size_t>(at)].open[2] + cells[static_cast<size_t>(at)].open[3];
        // A place leaves the frontier when it has no free neighbour or already has three open
        // sides, so no cross is ever made. Each pass either removes a place or uses up a free one,
        // which is why the loop ends.
        if (options.empty() || openCount >= 3) {
            frontier.erase(frontier.begin() + static_cast<long>(pick));
            continue;
        }
        const int d = options[rng.next() % options.size()];
        const int next = (cy + dy[d]) * kSize + cx + dx[d];
        // Both sides of the joint are opened together. Since the neighbour was unused until now,
        // the joints can never close a loop.
        cells[static_cast<size_t>(at)].open[static_cast<size_t>(d)] = true;
        cells[static_cast<size_t>(next)].open[static_cast<size_t>((d + 2) % 4)] = true;
        used[static_cast<size_t>(next)] = true;
        frontier.push_back(next);
    }
    std::array<std::array<bool, 4>, kSize * kSize> now{};
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i].turn = solved || rng.range(0, 2) == 0 ? 0 : rng.range(1, 3);
        now[i] = turned(cells[i].open, cells[i].turn);
    }
    // Finds what is connected to the source on the board as turned: a joint carries on only when
    // both tiles are open towards each other. Unused places have no open side, so the search
    // cannot enter them. Marking a tile when it is pushed keeps it from being stacked twice.
    std::array<bool, kSize * kSize> live{};
    std::vector<int> stack{7 * kSize + 7};
    live[7 * kSize + 7] = true;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int nx = at % kSize + dx[d];
            const int ny = at / kSize + dy[d];
            if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) {
                continue;
            }
            const int next = ny * kSize + nx;
            if (now[static_cast<size_t>(at)][static_cast<size_t>(d)] &&
                now[static_cast<size_t>(next)][static_cast<size_t>((d + 2) % 4)] &&
                !live[static_cast<size_t>(next)]) {
                live[static_cast<size_t>(next)] = true;
                stack.push_back(next);
            }
        }
    }
    for (int i = 0; i < kSize * kSize; ++i) {
        if (!used[static_cast<size_t>(i)]) {
            continue;
        }
        // Named after the turned sides, as the tile is to be seen now. A live tile open to the
        // left and up becomes "bent_normal_up_live".
        const auto [prefix, orientation] = kindOf(now[static_cast<size_t>(i)]);
        const std::string name =
            prefix + "_normal_" + kOrientation[orientation] + (live[static_cast<size_t>(i)] ? "_live" : "");
        // The frame follows from the place, so neighbouring tiles show different moments of the
        // animation.
        draw(screen, name, (i % kSize) * 32, (i / kSize) * 32, i % 12);
    }
    // The source, where the tree was grown from, with its mark as the game draws it.
    draw(screen, "source_mark_live", 7 * 32, 7 * 32, 0);
}

// The second button is shown with the pointer over it and the third pressed, so a list of three or
// more shows all the looks. A single button is drawn normal.
void Mockup::buttons(Picture& screen, const std::vector<geometry::ButtonSpec>& specs) const {
    for (size_t i = 0; i < specs.size(); ++i) {
        const char* look = i == 1 ? "_over" : i == 2 ? "_pressed" : "_normal";
        draw(screen, specs[i].anim + look, specs[i].box.x, specs[i].box.y);
    }
}

Picture Mockup::game(bool solved) const {
    using namespace geometry;
    Picture screen(kScreenW, kScreenH);
    draw(screen, "back", 0, 0);
    draw(screen, "sparks_game", kPanelSparks.x, kPanelSparks.y, 9);
    board(screen, solved);
    const FontMetrics& hud = data_.font("hud_digits");
    // The offset centres the widest expected form, and the text then starts there, left-aligned.
    // With "000/000" 76 wide in the 136 wide box, it starts 30 from the left whatever the digits
    // are. The buttons are left to the caller, as each screen has its own set.
    const int joinedOffset = (kHudJoined.w - hud.measure("000/000")) / 2;
    const int timeOffset = (kHudTime.w - hud.measure("00:00")) / 2;
    text(screen, "hud_digits",
         {kHudJoined.x + joinedOffset, kHudJoined.y, kHudJoined.w - joinedOffset, kHudJoined.h},
         solved ? "121/121" : "047/121", 16);
    text(screen, "hud_digits", kHudScore, "18450", 18);
    text(screen, "hud_digits", kHudMode, "NORMAL", 18);
    text(screen, "hud_digits", {kHudTime.x + timeOffset, kHudTime.y, kHudTime.w - timeOffset, kHudTime.h},
         "01:37", 16);
    return screen;
}

Picture Mockup::blossom() const {
    using namespace geometry;
    // The bonuses shown add up to the score in the side panel and the total: 12100 + 3400 + 2950 =
    // 18450. Label and amount share a box, one at its left and the other at its right end.
    Picture screen = game(true);
    draw(screen, "blossom_panel", kBlossomPanel.x, kBlossomPanel.y);
    text(screen, "bonus", kCongratulations, "CONGRATULATIONS!", 18);
    text(screen, "bonus", kBonusLayout, "LAYOUT BONUS:", 16);
    text(screen, "bonus", kBonusLayout, "12100", 17);
    text(screen, "bonus", kBonusRotation, "ROTATION BONUS:", 16);
    text(screen, "bonus", kBonusRotation, "3400", 17);
    text(screen, "bonus", kBonusTime, "TIME BONUS:", 16);
    text(screen, "bonus", kBonusTime, "2950", 17);
    text(screen, "comic_red", kTotalScore, "TOTAL SCORE:", 16);
    text(screen, "comic_red", kTotalScore, "18450", 17);
    buttons(screen, afterLevelButtons());
    return screen;
}

void Mockup::write(const std::string& folder) const {
    using namespace geometry;
    {
        Picture s = game(false);
        buttons(s, playingButtons());
        // A resting pointer's tool-tip over the second button, then the pointer itself.
        const ButtonSpec spec = playingButtons()[1];
        const int mx = spec.box.x + 60;
        const int my = spec.box.y + 14;
        const int w = data_.font("hint").measure(spec.hint);
        // The box has the colour the "hint" font was composited over, so the glyphs' soft edges
        // blend into it. It is 8 wider than the text, which starts 4 in. Its right edge lies 8
        // right of the pointer's spot.
        Picture box(w + 8, 15, theme::kHintBox);
        s.blit(box, mx - w, my - 15);
        data_.font("hint").draw(s, mx - w + 4, my - 15, spec.hint);
        // The spot the pointer marks is 32 in from the picture's left and top, hence the shift.
        // Drawn after the tip so that it lies over it.
        draw(s, "cursor", mx - 32, my - 32, 3);
        data_.font("comic_small").draw(s, 270, 0, "ROTATION SPEED: 1.1");
        save(s, folder + "/game.bmp");
    }
    save(blossom(), folder + "/blossom.bmp");
    {
        Picture s = blossom();
        draw(s, "entry_panel", kEntryPanel.x, kEntryPanel.y);
        const FontMetrics& font = data_.font("entry");
        const Box fields[3] = {kEntryName, kEntryEmail, kEntryCountry};
        const char* texts[3] = {"Ada_77", "ada.lovelace.tester@examples.com", "United Kingdom"};
        for (int i = 0; i < 3; ++i) {
            const Box area = typingArea(fields[i], font.widest(), font.measure("_"));
            // Typed as the game takes it: a character is accepted while the text is narrower than
            // the rectangle.
            std::string typed;
            for (const char* c = texts[i]; *c != 0 && font.measure(typed) < area.w; ++c) {
                typed += *c;
            }
            text(s, "entry", area, typed, 16);
            // Only the e-mail field has the caret, placed right behind the typed text. The last
            // glyph may have passed the area's end, making the remaining width negative; that does
            // no harm, as flag 16 does not use the width.
            if (i == 1) {
                const int w = font.measure(typed);
                text(s, "entry", {area.x + w, area.y, area.w - w, area.h}, "_", 16);
            }
        }
        buttons(s, {entryOkButton()});
        save(s, folder + "/entry.bmp");
    }
    // The same word picks the panel's animation and the file name.
    for (const char* which : {"menu", "exit"}) {
        Picture s = game(false);
        buttons(s, playingButtons());
        draw(s, std::string("confirm_") + which, kConfirmPanel.x, kConfirmPanel.y);
        buttons(s, confirmButtons());
        save(s, folder + "/confirm_" + which + ".bmp");
    }
    {
        Picture s = game(false);
        buttons(s, playingButtons());
        draw(s, "help_page", kHelpPanel.x, kHelpPanel.y);
        buttons(s, {helpOkButton()});
        save(s, folder + "/help.bmp");
    }
    {
        Picture s(kScreenW, kScreenH);
        draw(s, "menu", 0, 0);
        draw(s, "sparks_menu_left", kMenuSparksLeft.x, kMenuSparksLeft.y, 5);
        draw(s, "sparks_menu_right", kMenuSparksRight.x, kMenuSparksRight.y, 17);
        const auto entries = menuEntries();
        // The pointer rests on the second entry's bullet.
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            // The bullet is the caption's first glyph, 50 wide, so each caption begins 50 right of
            // its plate's edge. Changing the font also changes the bullet, from bud to blossom.
            text(s, i == 1 ? "menu_over" : "menu_normal", menuPlate(i),
                 kMenuBullet + entries[static_cast<size_t>(i)].text, 16);
        }
        // Points at x = 204 + 26 = 230 and y = 220 + 20 = 240, the middle of the second plate's
        // bullet.
        draw(s, "cursor", menuPlate(1).x + kMenuBulletCentre - 32, menuPlate(1).y + 20 - 32, 0);
        save(s, folder + "/menu.bmp");
    }
    {
        Picture s(kScreenW, kScreenH);
        draw(s, "hiscore", 0, 0);
        draw(s, "sparks_hiscore", kHiscoreSparks.x, kHiscoreSparks.y, 3);
        const auto locks = hiscoreLockButtons();
        for (size_t i = 0; i < locks.size(); ++i) {
            // One button of each group is held down: one of the four modes, and either local or
            // global. The looks follow the action here, so the buttons function with its looks by
            // position does not fit.
            const bool latched = locks[i].action == "easy" || locks[i].action == "local";
            draw(s, locks[i].anim + (latched ? "_pressed" : "_normal"), locks[i].box.x, locks[i].box.y);
        }
        // After a new hiscore: the third row is the new entry.
        buttons(s, hiscoreButtons());
        const ButtonSpec leave = hiscoreLeave(HiscoreVisit::afterGame);
        draw(s, leave.anim + "_normal", leave.box.x, leave.box.y);
        // The loop runs up to and including kListLength, which makes ten rows, so there must be
        // ten names. An empty name stands for a free place: dashes, no second line and a score of
        // 0.
        const char* names[] = {"Ada_77", "", "Grace", "Linus", "", "Edsger", "Barbara", "", "Ken", "Dennis"};
        for (int i = 0; i <= kListLength; ++i) {
            const bool selected = i == 2;
            const std::string row = std::to_string(i + 1) + ". " +
                                    (names[i][0] != 0 ? std::string(names[i]) : std::string("------------"));
            const int y = kListTop + i * kListStep;
            data_.font(selected ? "hs_row_sel" : "hs_row").draw(s, kListLeft, y, row);
            const std::string second = names[i][0] != 0 ? "Country: Iceland. Email: someone@example.org" : "";
            data_.font(selected ? "hs_small" : "hs_small_gray").draw(s, kListLeft + 38, y + 29, second);
            // Flag 4 has no effect in text, so the score starts at the box's left and top. Scores
            // fall by 1500 a row: the third shows 20000 - 2 * 1500 = 17000.
            text(s, selected ? "hs_row_sel" : "hs_row", {kListLeft + kScoreDisplacement, y, 100, 20},
                 std::to_string(names[i][0] != 0 ? 20000 - i * 1500 : 0), 4);
        }
        data_.font("hs_small").draw(s, 10, 465, "Hiscores exchanged with the server.");
        save(s, folder + "/hiscore.bmp");
    }
    {
        Picture s(kScreenW, kScreenH);
        draw(s, "logo", 0, 0);
        draw(s, "loading", kLoadingBar.x, kLoadingBar.y, 24);
        save(s, folder + "/loading.bmp");
    }
}

} // namespace assetgen
