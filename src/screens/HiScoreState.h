#pragma once
#include "application/State.h"
#include "base/Mode.h"
#include "base/Point.h"
#include "game/BackGroundAnimation.h"
#include "gui/ActionListener.h"
#include "gui/Layout.h"
#include "hiscores/NewResult.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HiScoreRecord;
class HiScoreSync;
class LockButton;

// The hiscore screen: the local or global table of one mode, ten rows with a second line of
// country and e-mail, and the synchronisation status. Latching buttons pick the mode and the
// view; "synchronize" starts the exchange with the server; "menu" leaves. Built after a finished
// game, it first inserts the new result and highlights it. It fades in over three seconds.
class HiScoreState : public State, public ActionListener {
public:
    // Opened from the menu: the easy table, nothing new.
    static std::unique_ptr<HiScoreState> fromMenu(GameApp& game);
    // After a finished game: stores the result in the table of its mode (an expert result in the
    // expert table) and shows it highlighted; "menu" then starts a new game in that mode.
    static std::unique_ptr<HiScoreState> afterGame(GameApp& game, NewResult result);

    // Only the two ways above make one.
    class ConstructionKey {
        friend class HiScoreState;
        ConstructionKey() = default;
    };
    HiScoreState(GameApp& game, std::optional<NewResult> result, ConstructionKey);
    // Sets the brightness back to full, so a screen left during its fade leaves no dark screen.
    ~HiScoreState() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    void update(float dt) override;
    void draw() override;
    void mouseMoved(Point point) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    // The arrows, Return and Space work the buttons.
    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;

    // The place, ". " and the name, or twelve hyphens for an empty name.
    static std::string rowText(std::int32_t place, const std::string& name);
    // "Country: <country>." and " Email: <email>", each only when given.
    static std::string secondLine(const std::string& country, const std::string& email);

    Mode modeShown() const { return modeShown_; }
    bool localView() const { return localView_; }
    bool hasNew() const { return hasNew_; }
    std::optional<std::size_t> newPosition() const { return newPosition_; }
    std::size_t newRow() const { return newRow_; }
    float shownTime() const { return shownTime_; }
    // Is the row drawn with the selected fonts as the new result.
    bool highlighted(std::size_t row) const;
    // Are the row text and score drawn with the selected font: the new result, or in the global
    // view the player's own entries that scored.
    bool drawnSelected(std::size_t row) const;
    // The texts drawn on a row, each field cut to its column by the widths of the font that draws
    // it: the row text to list.name.width; on the second line the country to list.country.width,
    // and the e-mail, its last field, to what the line's width list.emailcountry.width leaves.
    std::string drawnRowText(std::size_t row) const;
    std::string drawnSecondLine(std::size_t row) const;
    // The place shown for a row: its number in the local view, the entry's guid in the global.
    std::int32_t place(std::size_t row) const;
    // The latching button of "easy", "normal", "hard", "expert", "local" or "global", or none.
    LockButton* lockButton(const std::string& action) const;
    // Rows 0 to list.length are drawn while the shown list has entries.
    std::size_t rowCount() const;
    // The list of the mode and view shown; the expert table has no global list.
    const std::vector<std::unique_ptr<HiScoreRecord>>& shownList() const;
    // The line drawn in the table's place instead of rows: in the global view of the expert table,
    // that the table is kept on this computer only; otherwise none (empty).
    std::string tableNote() const;
    static constexpr const char* expertGlobalNote = "The expert table is kept on this computer only.";
    // The note broken between words into lines that each fit the name column, drawn one a row.
    std::vector<std::string> noteLines() const;
    Layout& layout() { return *layout_; }

    // Elements of "hiscore.lay" whose widgets exist only when the screen was opened from the menu,
    // or only after a finished game: "menu" leads back to the menu in the one case and into a new
    // game in the other, so the button says so in each.
    static constexpr const char* fromMenuGroup = "FromMenu";
    static constexpr const char* afterGameGroup = "AfterGame";

    static constexpr Point statusPosition{10, 465};
    static constexpr std::int32_t secondLineIndent = 38;
    static constexpr std::int32_t secondLineDrop = 29;
    // Column widths for a file that gives none; without list.name.width the row text ends where
    // the score's box begins.
    static constexpr std::int32_t defaultCountryWidth = 100;
    static constexpr std::int32_t defaultSecondLineWidth = 360;

private:
    // The latching buttons by their actions: the four modes in their order, then the two views.
    static constexpr std::size_t latchCount = 6;
    static constexpr std::size_t modeLatches = 4;
    static constexpr std::size_t localLatch = 4;
    static constexpr std::size_t globalLatch = 5;
    static constexpr std::array<const char*, latchCount> latchActions{"easy",   "normal", "hard",
                                                                      "expert", "local",  "global"};
    static std::optional<std::size_t> latchIndex(const std::string& action);
    void setLatch(std::size_t index, bool pressed);

    // Which file is being read: the two accept different elements.
    enum class Reading { settings, layout };

    void readLayout();
    // The group of "hiscore.lay" read in this screen's case; the other one is skipped.
    const char* shownGroup() const;
    // Keeps the button as the easy, normal, hard, expert, local or global one, by its action.
    void remember(LockButton& button);
    void latchModeButtons(Mode mode);
    void insertNewResult(HiScoreSync& sync, const NewResult& result);
    void showMode(Mode mode);
    void showView(bool local);
    void drawRows();
    void drawNote();
    const FontHandle& rowFont(std::size_t row) const;
    const FontHandle& secondLineFont(std::size_t row) const;

    float shownTime_ = 0.0f;
    AnimationPlayer background_;
    std::unique_ptr<Layout> layout_;
    std::int32_t listLength_ = 0;
    std::int32_t listStep_ = 0;
    FontHandle listFont_;
    FontHandle selectedFont_;
    FontHandle emailCountryFont_;
    FontHandle grayFont_;
    Point listLeftUp_;
    std::int32_t scoreDisplacement_ = 0;
    std::optional<std::int32_t> nameWidth_;
    std::int32_t countryWidth_ = defaultCountryWidth;
    std::int32_t secondLineWidth_ = defaultSecondLineWidth;
    bool hasNew_ = false;
    Mode newMode_;
    std::vector<std::unique_ptr<BackGroundAnimation>> backgrounds_;
    std::optional<std::size_t> newPosition_;
    std::size_t newRow_ = 0;
    Mode modeShown_;
    bool localView_ = true;
    // Indexed like latchActions; the layout owns them.
    std::array<LockButton*, latchCount> latches_{};
    Reading reading_ = Reading::settings;
};
