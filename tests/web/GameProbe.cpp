// The test page's window into the running game: what screen shows, the board (its locks and
// the keyboard frame), the background animations, the tally and the hiscore exchange, as JSON
// for the browser tests (game-probe.js). Linked into the test page only.
#include "WebMain.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EngineConfirmation.h"
#include "game/EngineHelp.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "hiscores/HiScoreSync.h"
#include "puzzle/Board.h"
#include "puzzle/Tile.h"
#include "screens/HiScoreState.h"
#include "screens/LoadingState.h"
#include "screens/MenuState.h"
#include <emscripten/emscripten.h>
#include <string>

namespace {

// The cast is done on a pointer, so an object of another class gives null instead of a thrown
// std::bad_cast.
template <typename Kind, typename Base> bool is(Base& object) {
    return dynamic_cast<Kind*>(&object) != nullptr;
}

std::string screenName(State& state) {
    return is<LoadingState>(state)   ? "loading"
           : is<MenuState>(state)    ? "menu"
           : is<GameState>(state)    ? "game"
           : is<HiScoreState>(state) ? "hiscores"
                                     : "other";
}

// The first match wins, so a class has to be asked for before any class it derives from. A screen
// not listed here reads "other".
std::string topName(EngineScreen& top) {
    return is<EnginePlaying>(top)        ? "playing"
           : is<EngineBlossomHS>(top)    ? "entry"
           : is<EngineBlossom>(top)      ? "tally"
           : is<EngineHelp>(top)         ? "help"
           : is<EngineConfirmation>(top) ? "confirm"
                                         : "other";
}

// Left clicks that bring the tile to its solution, counting positions that look the same.
std::int32_t leftClicksNeeded(const Tile& tile) {
    // A cross looks the same after each quarter turn and a straight after two; the other kinds
    // need the full four.
    const std::int32_t period = tile.kind() == TileKind::cross      ? 1
                                : tile.kind() == TileKind::straight ? 2
                                                                    : 4;
    // In C++ the remainder keeps the sign of a negative difference, so the period is added and the
    // remainder taken again, giving 0 to period - 1. A left click counts as one step down:
    // orientation 0 with solution 3 and period 4 gives -3, then 1, so one click.
    return ((tile.orientation() - tile.solutionOrientation()) % period + period) % period;
}

// A JSON string of the game's Latin-1 text, which the page reads as UTF-8.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Plain char may be signed, which would make letters above 0x7f negative and fail the
        // comparisons below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        // A Latin-1 byte is its own code point, and from 0x80 up it takes two bytes in UTF-8: 0xfc
        // becomes 0xc3 0xbc.
        if (byte >= 0x80) {
            out += static_cast<char>(0xc0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3f));
        } else {
            // JSON allows no raw control characters inside a string, so each becomes a space.
            out += byte < ' ' ? ' ' : c;
        }
    }
    return out + "\"";
}

// Appends to an object the caller has already begun: every member starts with a comma, so "screen"
// must be written first.
void describeGame(GameState& game, std::string& json) {
    Engine& engine = game.engine();
    json += ",\"top\":" + quoted(topName(engine.top()));
    const Board& board = engine.board();
    json += ",\"rotations\":" + std::to_string(board.rotationsMade());
    json += std::string(",\"background\":") + (engine.showBackground() ? "true" : "false");
    if (auto* playing = dynamic_cast<EnginePlaying*>(&engine.top())) {
        // Without a keyboard cursor the member is left out, so the page must expect it to be
        // missing.
        if (const auto cursor = playing->keyboardCursor()) {
            json +=
                ",\"cursor\":[" + std::to_string(cursor->column) + "," + std::to_string(cursor->row) + "]";
        }
    }
    std::int32_t locks = 0;
    json += ",\"tiles\":[";
    bool first = true;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            // Locks are counted for every tile, before the solved and empty ones are passed over.
            locks += tile.locked() ? 1 : 0;
            const std::int32_t clicks = tile.kind() == TileKind::none ? 0 : leftClicksNeeded(tile);
            if (clicks > 0) {
                // One entry is x, y and clicks, with x and y the tile's middle measured from the
                // board's own corner. If a tile were 40 pixels wide, column 2 would give x = 100.
                json += std::string(first ? "" : ",") + "[" +
                        std::to_string(column * TileView::pixels + TileView::pixels / 2) + "," +
                        std::to_string(row * TileView::pixels + TileView::pixels / 2) + "," +
                        std::to_string(clicks) + "]";
                first = false;
            }
        }
    }
    json += "],\"locks\":" + std::to_string(locks);
    if (auto* entry = dynamic_cast<EngineBlossomHS*>(&engine.top())) {
        json += ",\"entryName\":" + quoted(entry->text(EngineBlossomHS::nameField));
    }
    // Asked separately from the name entry above, not as an alternative, so a screen that is both
    // kinds reports both sets of members.
    if (auto* tally = dynamic_cast<EngineBlossom*>(&engine.top())) {
        json += ",\"total\":" + std::to_string(tally->total());
        json += std::string(",\"tallyDone\":") + (tally->tallyDone() ? "true" : "false");
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* gridbloom_game_probe() {
    // Static so that the returned pointer outlives the call. The next call overwrites the text, so
    // the page has to copy it first.
    static std::string json;
    json = "{";
    MainApplication* application = webApplication();
    GameApp* game = application ? application->game() : nullptr;
    // "none" stands for an application or a game that does not exist yet or any more; nothing of
    // the game is touched then.
    json += "\"screen\":" + quoted(game ? screenName(game->state()) : "none");
    if (game) {
        if (auto* playing = dynamic_cast<GameState*>(&game->state())) {
            describeGame(*playing, json);
        }
    }
    if (const HiScoreSync* sync = HiScoreSync::instance()) {
        json += ",\"syncStatus\":" + quoted(sync->status());
        json += std::string(",\"syncRunning\":") + (sync->syncRunning() ? "true" : "false");
    }
    json += "}";
    return json.c_str();
}
