#pragma once
// The five pages of the home screen's tab bar, in tab order, and the template that builds the bar
// into the home screen.
//
//   TabSubscriptionMenu  the weekly VIP plan: what it gives, its price and the buy button (hidden
//                        while subscribed)
//   TeamMenu             the player's team as the save knows it, or why there is none yet
//   MainAreaMenu         the level map with its side columns and top bar
//   InBoxMenu            points the player to the Team tab once teams are open
//   RankingMenu          the top of the season's player leaderboard from the game server
//
// Each page shows itself while it is on screen or sliding across it and hides itself otherwise;
// its UpdateUI first switches between its offline and online content.

#include "framework/ui/TabMenuBase.h"
#include "online/ServerRecords.h"

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class BottomPanel;
class LocalizedText;

// A page that is drawn only while it is shown.
class TabPage : public TabMenuBase {
public:
    void OnShowUI() override;
    void OnHideUI() override;
};

class MainAreaMenu : public TabPage {};

class TabSubscriptionMenu : public TabPage {
public:
    engine::Handle<engine::ui::Button> BuyWeekButton;
    engine::Handle<LocalizedText> PriceWeekText;
    engine::Handle<LocalizedText> TextState;
    // A purchase was asked for since the page was last refreshed.
    bool isClickButtonBuy = false;

    void SetData(BaseUIMenu* menu) override;
    void UpdateUI() override;
    void UpdateButtonBuy();
    void BuyWeek();
    void OnDestroy() override;
};

class TeamMenu : public TabPage {
public:
    engine::Handle<LocalizedText> TextTeam;
    void UpdateUI() override;
};

class InBoxMenu : public TabPage {
public:
    engine::Handle<engine::GameObject> ContentJoinTeam, ContentNotJoinTeam;
    engine::Handle<engine::ui::Button> ButtonJoin, ButtonRequest;
    void SetData(BaseUIMenu* menu) override;
    void OnShowUI() override;
    void UpdateUI() override;
    void OnDestroy() override;

private:
    // The join part once teams are open, the notice before.
    void UpdateTeamContent();
};

class RankingMenu : public TabPage {
public:
    static constexpr size_t kRows = 8;
    struct Row {
        engine::Handle<engine::GameObject> root;
        engine::Handle<engine::ui::Text> name;
        engine::Handle<LocalizedText> level;
    };
    engine::Handle<engine::GameObject> ContentRows;
    std::vector<Row> Rows;
    engine::Handle<LocalizedText> TextState;
    void UpdateUI() override;
    // Shows the leaderboard's first rows (none: the empty notice).
    void ShowRows(const std::vector<Vorn_Server::RankingPlayerInfo>& players);
    // Rows showing a player now.
    size_t RowsShown() const;

private:
    // Replies to an older request than the newest are dropped.
    int request_ = 0;
};

// Builds the tab bar at the bottom of the home screen's root and its five pages above it; the
// root's own children (all but its background) become the Home page. Returns the bar.
BottomPanel* BuildBottomPanel(engine::GameObject* homeRoot);

}  // namespace game
