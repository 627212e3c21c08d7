/*
 * Builds the tab bar with its five pages and supplies what the pages show and do. BuildBottomPanel
 * moves home's existing content into the Home page, creates the other four in a common frame, and
 * gives the bar its buttons and pages in tab order. Afterwards SetData binds the VIP and Inbox
 * buttons, OnShowUI and OnHideUI switch a page on and off, and UpdateUI fills it from the game
 * data, the shop or the online service. Purchases and leaderboard requests answer through
 * callbacks, which hold handles because a page may be gone by then.
 */
#include "meta/tabs/TabPages.h"

#include "framework/screens/MessageMenu.h"
#include "framework/sound/SoundController.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "meta/home/MainMenu.h"
#include "meta/tabs/BottomPanel.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/OnlineManager.h"
#include "state/GameData.h"
#include "state/GameDataConstants.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectOf;
using eTab = BottomPanel::eTabMenu;

namespace {

constexpr float kBarHeight = 210;
// 1080 / 5 = 216 units, the size on the reference width. The tab itself is stretched by its
// anchors later, so its real width follows the screen.
constexpr float kTabWidth = 1080.0f / BottomPanel::kTabs;

// Null when the singleton does not exist; the pages then treat the team feature as locked.
GameData* Data() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }
OnlineManager* Online() { return OnlineManager::IsInstanceValid() ? OnlineManager::I() : nullptr; }

struct TabLook {
    const char* name;
    const char* term;
    const char* icon;
};
// Indexed by eTabMenu, so the order must match both that enum and the areas array in
// BuildBottomPanel. A swapped entry would put one tab's name and icon on the button of another
// page.
constexpr std::array<TabLook, BottomPanel::kTabs> kTabLooks{{
    {"TabSubscription", "TabVip_Name", "crown"},
    {"TabTeam", "TabTeam_Name", "team_flag_1"},
    {"TabMain", "TabHome_Name", "icon_home"},
    {"TabInBox", "TabInbox_Name", "gift"},
    {"TabRanking", "TabRanking_Name", "trophy"},
}};

// A page's frame: a titled cream panel with its picture, the notice shown offline and the part
// shown online.
struct PageFrame {
    GameObject* page = nullptr;
    GameObject* panel = nullptr;
    GameObject* online = nullptr;
};

// Creates a page under `pages`, adds a T to it and returns the component through `out`. T must
// have ContentNoNetwork and ContentNetwork, which are filled here. Callers put their own content
// under the returned `online` node, so that it is switched together with the network state.
template <typename T>
PageFrame BuildPage(GameObject* pages, T*& out, std::string name, std::string_view titleTerm, std::string_view picture) {
    PageFrame f;
    f.page = kit::FillNode(pages, std::move(name));
    out = f.page->AddComponent<T>();
    f.panel = kit::Node(f.page, "Panel", {0.5f, 0.5f}, {0, 40}, {940, 1280});
    kit::AddImage(f.panel, "Shadow", "shadow", {0.5f, 0.5f}, {0, -14}, {980, 1320}, engine::ui::ImageType::Sliced);
    RectOf(kit::AddImage(f.panel, "Body", "panel", {0.5f, 0.5f}, {0, 0}, {940, 1280}, engine::ui::ImageType::Sliced)
               ->gameObject())
        ->Stretch();
    GameObject* ribbon = kit::Node(f.panel, "Title", {0.5f, 1}, {0, 60}, {720, 150});
    RectOf(kit::AddImage(ribbon, "Ribbon", "panel_header", {0.5f, 0.5f}, {0, 0}, {720, 150},
                         engine::ui::ImageType::Sliced)
               ->gameObject())
        ->Stretch();
    GameObject* title = kit::Node(ribbon, "Text", {0.5f, 0.5f}, {0, 6}, {640, 110});
    kit::AddLabel(title, titleTerm, "", 72, engine::Color::White(), engine::Color::Hex(0xFFF1F4), kit::kRibbonInk, 6);
    kit::AddImage(f.panel, "Picture", picture, {0.5f, 1}, {0, -140}, {260, 260})->SetPreserveAspect(true);
    GameObject* offline = kit::Node(f.panel, "ContentNoNetwork", {0.5f, 0.5f}, {0, -120}, {820, 700});
    kit::AddBodyText(offline, "NoInternet_Name", {0.5f, 0.5f}, {0, 0}, {820, 300}, 54);
    // The template starts in the online state; the two parts occupy the same area, so only one
    // should be visible at a time.
    offline->SetActive(false);
    out->ContentNoNetwork = offline;
    f.online = kit::Node(f.panel, "ContentNetwork", {0.5f, 0.5f}, {0, -120}, {820, 760});
    out->ContentNetwork.push_back(f.online);
    // Pages are built hidden and wait for OnShowUI to activate them.
    f.page->SetActive(false);
    return f;
}

// Returns the localisation component rather than the text, so the caller can change the term or
// its parameters later.
LocalizedText* BodyTerm(GameObject* parent, std::string_view term, Vec2 pos, Vec2 size, float fontSize = 52) {
    engine::ui::Text* text = kit::AddBodyText(parent, term, {0.5f, 0.5f}, pos, size, fontSize);
    return text->gameObject()->GetComponent<LocalizedText>();
}

// Players see level numbers one higher than the stored constant: a constant of 20 is shown as 21.
std::string TeamUnlockLevel() { return std::to_string(GameDataConstants::LevelUnlockTeam + 1); }

}  // namespace

// ---- pages -----------------------------------------------------------------------------------

void TabPage::OnShowUI() {
    // The base refresh below is called by its qualified name, so a page's own UpdateUI override
    // does not run. Merely showing the ranking page through this method therefore starts no
    // leaderboard request.
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    // A page sliding across on the way to another tab shows the content that fits the network.
    TabMenuBase::UpdateUI();
}

void TabPage::OnHideUI() {
    if (gameObject()->ActiveSelf()) gameObject()->SetActive(false);
}

void TabSubscriptionMenu::SetData(BaseUIMenu* menu) {
    TabMenuBase::SetData(menu);
    if (engine::ui::Button* buy = BuyWeekButton.Get()) {
        // Removing the old handler first makes a repeated SetData harmless: one press still causes
        // one BuyWeek call.
        buy->OnClick().RemoveOwner(this);
        buy->OnClick().Add([this] { BuyWeek(); }, this);
    }
    // The price is taken once, when the page is first set up.
    if (LocalizedText* price = PriceWeekText.Get())
        if (const PackageInfo* info = GameIAP::GetPack(GameIAP::SubScriptionWeek))
            price->SetParameterValue("ValuePrice", GameManager::GetDisplayPrice(*info));
}

void TabSubscriptionMenu::UpdateUI() {
    TabMenuBase::UpdateUI();
    // Lets BuyWeek accept a press again after an earlier one set the flag.
    isClickButtonBuy = false;
    UpdateButtonBuy();
}

void TabSubscriptionMenu::UpdateButtonBuy() {
    // A missing subscription manager counts as not subscribed, so the offer is shown. The button
    // also needs a GameIAP instance: without one the offer text stands alone. An active
    // subscription hides the button and switches to the active term.
    const SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    const bool subscribed = sub && sub->IsHaveSubScription();
    if (engine::ui::Button* buy = BuyWeekButton.Get()) buy->gameObject()->SetActive(!subscribed && GameIAP::Instance());
    if (LocalizedText* state = TextState.Get()) state->SetTerm(subscribed ? "TabVipActive_Name" : "TabVipOffer_Name");
}

void TabSubscriptionMenu::BuyWeek() {
    // Set before the network check, so a second tap while the check or the purchase is still
    // running does not start another purchase.
    if (isClickButtonBuy) return;
    isClickButtonBuy = true;
    SoundExt::PlaySound(SoundSlot::common_button);
    engine::Handle<TabSubscriptionMenu> self(this);
    // The shop is looked up inside the callback, at the moment it is needed, and the purchase is
    // dropped if there is none.
    GameManager::CheckNetwork([self] {
        GameIAP* iap = GameIAP::Instance();
        if (!iap) return;
        iap->PurchaseItem(
            GameIAP::SubScriptionWeek,
            [self](bool ok, const std::string& text) {
                if (!ok) engine::Log::Info("VIP page: the weekly plan was not bought ({})", text);
                // Runs after success and failure alike. The button and text are taken from the
                // subscription manager's state, not from `ok`, which only decides whether a line
                // is logged.
                if (TabSubscriptionMenu* page = self.Get()) page->UpdateButtonBuy();
            },
            std::string(GlobalInfo::UISubScriptionMenu));
    });
}

// The click handler captures a raw this, so it must not outlive the page.
void TabSubscriptionMenu::OnDestroy() {
    if (engine::ui::Button* buy = BuyWeekButton.Get()) buy->OnClick().RemoveOwner(this);
}

// Picks one of three texts, tested in this order: team feature locked (also when there is no game
// data), unlocked but without a team (also when there is no online manager), and the player's team
// by name.
void TeamMenu::UpdateUI() {
    TabMenuBase::UpdateUI();
    LocalizedText* text = TextTeam.Get();
    if (!text) return;
    const GameData* data = Data();
    if (!data || !data->IsUnlockTeam()) {
        text->SetTerm("TeamLocked_Name");
        text->SetParameterValue(GlobalInfo::ParamLevel, TeamUnlockLevel());
        return;
    }
    const OnlineManager* online = Online();
    const std::string team = online ? online->TeamName() : std::string();
    if (team.empty()) {
        text->SetTerm("TeamNone_Name");
        return;
    }
    text->SetTerm("TeamMine_Name");
    text->SetParameterValue("TeamName", team);
}

void InBoxMenu::SetData(BaseUIMenu* menu) {
    TabMenuBase::SetData(menu);
    if (engine::ui::Button* join = ButtonJoin.Get()) {
        join->OnClick().RemoveOwner(this);
        // These handlers capture nothing; `this` is passed only as the owner, so that SetData and
        // OnDestroy can remove them.
        join->OnClick().Add(
            [] {
                SoundExt::PlaySound(SoundSlot::common_button);
                // Switching goes through the event, so the page needs no pointer to the bar. The
                // active bar answers by choosing the Team tab.
                BottomPanel::EventOnChangeTabMenu.Invoke(eTab::Team);
            },
            this);
    }
    if (engine::ui::Button* request = ButtonRequest.Get()) {
        request->OnClick().RemoveOwner(this);
        request->OnClick().Add(
            [] {
                SoundExt::PlaySound(SoundSlot::common_button);
                MessageMenu::Show(eMessageText::ComingSoon);
            },
            this);
    }
}

void InBoxMenu::OnShowUI() {
    TabPage::OnShowUI();
    // TabPage::OnShowUI runs only the base refresh, so the team part is refreshed separately.
    // Otherwise a page sliding past for the first time would show the template's locked text even
    // to a player who has unlocked teams.
    UpdateTeamContent();
}

void InBoxMenu::UpdateUI() {
    TabMenuBase::UpdateUI();
    UpdateTeamContent();
}

// Shows exactly one of the two parts. The choice depends on whether teams are unlocked, not on
// whether the player belongs to one; missing game data counts as locked.
void InBoxMenu::UpdateTeamContent() {
    const GameData* data = Data();
    const bool unlocked = data && data->IsUnlockTeam();
    if (GameObject* g = ContentJoinTeam.Get()) g->SetActive(unlocked);
    if (GameObject* g = ContentNotJoinTeam.Get()) g->SetActive(!unlocked);
}

void InBoxMenu::OnDestroy() {
    if (engine::ui::Button* b = ButtonJoin.Get()) b->OnClick().RemoveOwner(this);
    if (engine::ui::Button* b = ButtonRequest.Get()) b->OnClick().RemoveOwner(this);
}

// Shows what is at hand first and then asks the server: cached rows if there are any, otherwise a
// loading text when the list is empty. With no online manager or no internet it returns early and
// leaves the rows as they were.
void RankingMenu::UpdateUI() {
    TabMenuBase::UpdateUI();
    OnlineManager* online = Online();
    if (!online || !Utility::HasInternet()) return;
    if (engine::Settings::I().GetString(OnlineManager::kGameUrlSetting).empty()) {
        // No game server is set: there is no leaderboard to ask for.
        ShowRows({});
        return;
    }
    if (auto cached = online->GetRankingPlayerCache(true, true)) {
        ShowRows(cached->topRankings);
    } else if (RowsShown() == 0) {
        // Put up before the request is sent, so that an answer, however quickly it comes, replaces
        // the loading text and not the other way round.
        if (LocalizedText* state = TextState.Get()) {
            state->SetTerm("Loading_Name");
            state->gameObject()->SetActive(true);
        }
    }
    // Numbers the request so that only the newest answer is used. If the page refreshes twice,
    // request 1 finds request_ at 2 when it answers and is ignored, even if it arrives last.
    const int request = ++request_;
    engine::Handle<RankingMenu> self(this);
    online->GetRankingPlayerOnline(true, true, [self, request](const Vorn_Server::RankingPlayerData* data) {
        RankingMenu* page = self.Get();
        if (!page || page->request_ != request) return;
        // A failed request keeps rows that are already visible. With none visible, the empty list
        // replaces the loading text with the empty message.
        if (data)
            page->ShowRows(data->topRankings);
        else if (page->RowsShown() == 0)
            page->ShowRows({});
    });
}

// Counts rows by their own active flag, so the result does not depend on whether the page around
// them is shown.
size_t RankingMenu::RowsShown() const {
    size_t n = 0;
    for (const Row& row : Rows)
        if (const GameObject* g = row.root.Get(); g && g->ActiveSelf()) ++n;
    return n;
}

// Fills the fixed rows from the top and hides the rest: three players fill rows 0 to 2. Players
// beyond the last row are dropped. An empty list hides every row and brings up the empty message.
void RankingMenu::ShowRows(const std::vector<Vorn_Server::RankingPlayerInfo>& players) {
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        GameObject* g = row.root.Get();
        if (!g) continue;
        g->SetActive(i < players.size());
        // A row without a player is already hidden, and players[i] would read past the end of the
        // list.
        if (i >= players.size()) continue;
        const Vorn_Server::RankingPlayerInfo& p = players[i];
        // Names come from other players: shown as plain text, never as markup.
        if (engine::ui::Text* name = row.name.Get()) name->SetText(fmt::format("{}.  {}", p.rank, p.username));
        if (LocalizedText* level = row.level.Get()) level->SetParameterValue(GlobalInfo::ParamLevel, std::to_string(p.levelMax));
    }
    if (LocalizedText* state = TextState.Get()) {
        // Set on every call, so a loading term left by UpdateUI is replaced before the text is
        // shown or hidden.
        state->SetTerm("RankingEmpty_Name");
        state->gameObject()->SetActive(players.empty());
    }
}

// ---- template --------------------------------------------------------------------------------

BottomPanel* BuildBottomPanel(GameObject* homeRoot) {
    // Everything home shows besides its background belongs to the Home page.
    std::vector<GameObject*> mainContent;
    // Collected before the pages and the bar are added to homeRoot, or they would be moved into
    // the Home page as well. The separate list is also needed because moving children changes
    // homeRoot's child list.
    for (size_t i = 0; i < homeRoot->ChildCount(); ++i)
        if (GameObject* child = homeRoot->Child(i); child && child->Name() != "Background") mainContent.push_back(child);

    GameObject* pages = kit::FillNode(homeRoot, "Pages");
    // The bar spans the screen's width, whatever the phone's shape; each tab takes a fifth.
    GameObject* barObject = kit::Node(homeRoot, "BottomPanel", {0.5f, 0}, {0, 0}, {1080, kBarHeight});
    RectOf(barObject)->SetAnchors({0, 0}, {1, 0});
    RectOf(barObject)->SetSizeDelta({0, kBarHeight});
    auto* bar = barObject->AddComponent<BottomPanel>();
    bar->valueMoveMenu.duration = 0.3f;
    bar->valueMoveMenu.ease = engine::Ease::OutCubic;
    bar->valueScaleButton.Vec3End = {1.1f, 1.1f, 1};
    bar->valueScaleButton.duration = 0.15f;

    TabSubscriptionMenu* vip = nullptr;
    PageFrame vipFrame = BuildPage(pages, vip, "TabSubscriptionMenu", "TabVip_Name", "crown");
    vip->TextState.Reset(BodyTerm(vipFrame.online, "TabVipOffer_Name", {0, 190}, {800, 300}));
    engine::ui::Button* buy = kit::AddButton(vipFrame.online, "BuyWeekButton", kit::ButtonColour::Green,
                                             "SubScription Week_Name", {0.5f, 0.5f}, {0, -120}, {560, 170}, 56);
    vip->BuyWeekButton.Reset(buy);
    vip->PriceWeekText.Reset(BodyTerm(vipFrame.online, "TabVipPrice_Name", {0, -270}, {700, 90}, 46));

    TeamMenu* team = nullptr;
    PageFrame teamFrame = BuildPage(pages, team, "TeamMenu", "TabTeam_Name", "team_flag_1");
    // The term is only a starting value; TeamMenu::UpdateUI replaces it with the one that fits the
    // player.
    team->TextTeam.Reset(BodyTerm(teamFrame.online, "TeamNone_Name", {0, 60}, {800, 360}, 56));

    // The Home page ends at the bar: the map, its buttons and side columns stand above it. Its top
    // edge is its pivot, so the bar's set-up (anchored position 0) keeps it there.
    MainAreaMenu* main = kit::FillNode(pages, "MainAreaMenu")->AddComponent<MainAreaMenu>();
    engine::ui::RectTransform* mainRect = RectOf(main->gameObject());
    mainRect->SetPivot({0.5f, 1});
    mainRect->SetAnchors({0, 0}, {1, 1});
    // With the anchors stretched over the parent, the height is the parent's minus 210: a parent
    // 1920 high gives a page 1710 high, and the top pivot leaves the free strip at the bottom.
    mainRect->SetSizeDelta({0, -kBarHeight});
    mainRect->SetAnchoredPosition({0, 0});
    for (GameObject* child : mainContent) child->SetParent(main->gameObject(), false);
    // The map's view is shorter by the bar: the threshold above it, past which a page is
    // recycled to below, stays as far from the laid-out pool as it was on a full-height view.
    // The root may be the home screen's content holder rather than the screen's own object.
    MainMenu* home = nullptr;
    // Starts at homeRoot itself and climbs until a MainMenu is found or the parents run out. The
    // shift below adds to the current position, so building the bar twice would raise the
    // threshold by 420 instead of 210.
    for (GameObject* g = homeRoot; g && !home; g = g->Parent()) home = g->GetComponent<MainMenu>();
    if (home)
        if (engine::ui::RectTransform* top = home->Top.Get())
            top->SetAnchoredPosition(top->AnchoredPosition() + Vec2{0, kBarHeight});

    InBoxMenu* inbox = nullptr;
    PageFrame inboxFrame = BuildPage(pages, inbox, "InBoxMenu", "TabInbox_Name", "gift");
    // This node and ContentNotJoinTeam fill the same area and are alternatives. The join part
    // starts hidden, so the template begins in the locked state.
    GameObject* join = kit::FillNode(inboxFrame.online, "ContentJoinTeam");
    BodyTerm(join, "InboxJoinTeam_Name", {0, 160}, {800, 300});
    inbox->ButtonJoin.Reset(kit::AddButton(join, "ButtonJoin", kit::ButtonColour::Green, "JoinTeam_Name",
                                           {0.5f, 0.5f}, {0, -100}, {480, 160}, 56));
    inbox->ButtonRequest.Reset(kit::AddButton(join, "ButtonRequest", kit::ButtonColour::Blue, "AskHelp_Name",
                                              {0.5f, 0.5f}, {0, -290}, {480, 160}, 56));
    join->SetActive(false);
    GameObject* notJoin = kit::FillNode(inboxFrame.online, "ContentNotJoinTeam");
    LocalizedText* locked = BodyTerm(notJoin, "InboxLocked_Name", {0, 60}, {800, 360}, 56);
    // The level comes from a constant, so it is set once here; UpdateTeamContent only switches the
    // two parts.
    locked->SetParameterValue(GlobalInfo::ParamLevel, TeamUnlockLevel());
    inbox->ContentJoinTeam.Reset(join);
    inbox->ContentNotJoinTeam.Reset(notJoin);

    RankingMenu* ranking = nullptr;
    PageFrame rankingFrame = BuildPage(pages, ranking, "RankingMenu", "TabRanking_Name", "trophy");
    GameObject* rows = kit::FillNode(rankingFrame.online, "Rows");
    for (size_t i = 0; i < RankingMenu::kRows; ++i) {
        // Rows are 96 apart and 86 high, which leaves a gap of 10: row 0 is at y -30, row 1 at
        // -126, row 2 at -222.
        GameObject* row = kit::Node(rows, "Row", {0.5f, 1}, {0, -30 - 96.0f * static_cast<float>(i)}, {820, 86});
        kit::AddImage(row, "Back", "panel_inset", {0.5f, 0.5f}, {0, 0}, {820, 86}, engine::ui::ImageType::Sliced);
        // Built without a term because ShowRows writes the rank and name directly. The level text
        // beside it keeps its term and receives only a parameter.
        engine::ui::Text* name = kit::AddBodyText(row, "", {0, 0.5f}, {30, 0}, {480, 80}, 46);
        name->SetAlignment(engine::ui::Alignment::MiddleLeft);
        engine::ui::Text* level = kit::AddBodyText(row, "Level_Name", {1, 0.5f}, {-30, 0}, {280, 80}, 42);
        level->SetAlignment(engine::ui::Alignment::MiddleRight);
        // Hidden rows make RowsShown return 0, which is what lets the first refresh show the
        // loading text.
        row->SetActive(false);
        ranking->Rows.push_back({engine::Handle<GameObject>(row), engine::Handle<engine::ui::Text>(name),
                                 engine::Handle<LocalizedText>(level->gameObject()->GetComponent<LocalizedText>())});
    }
    LocalizedText* state = BodyTerm(rankingFrame.online, "RankingEmpty_Name", {0, 60}, {800, 300}, 54);
    state->gameObject()->SetActive(false);
    ranking->TextState.Reset(state);
    ranking->ContentRows.Reset(rows);

    // Must follow eTabMenu: VIP 0, Team 1, Home 2, Inbox 3, Ranking 4. The loop below pairs entry
    // k with button k.
    const std::array<TabMenuBase*, BottomPanel::kTabs> areas{vip, team, main, inbox, ranking};

    // The bar: a strip of five tabs, each an icon over its name, with a dot for news.
    engine::ui::Image* back = kit::AddImage(barObject, "Back", "", {0.5f, 0.5f}, {0, 0}, {1080, kBarHeight});
    back->SetColor(engine::Color::Hex(0x2B3A78));
    RectOf(back->gameObject())->Stretch();
    for (int i = 0; i < BottomPanel::kTabs; ++i) {
        const size_t k = static_cast<size_t>(i);
        const TabLook& look = kTabLooks[k];
        engine::ui::Image* bg = kit::AddImage(barObject, look.name, "tab", {0, 0.5f}, {0, 0}, {kTabWidth, kBarHeight},
                                              engine::ui::ImageType::Sliced);
        engine::ui::RectTransform* tabRect = RectOf(bg->gameObject());
        tabRect->SetPivot({0.5f, 0.5f});
        // Tab i covers the part of the bar from i/5 to (i + 1)/5: the Home tab, i = 2, runs from
        // 0.4 to 0.6, which is 432 to 648 on a bar 1080 wide. The offsets then inset it by 4 at
        // each side and 8 at top and bottom.
        const float from = static_cast<float>(i) / BottomPanel::kTabs;
        tabRect->SetAnchors({from, 0}, {from + 1.0f / BottomPanel::kTabs, 1});
        tabRect->SetOffsetMin({4, 8});
        tabRect->SetOffsetMax({-4, -8});
        // The background takes the touches for the tab, since it is also the button's target
        // graphic.
        bg->SetRaycastTarget(true);
        auto* button = bg->gameObject()->AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(bg);
        button->SetPressScale(0.94f);
        engine::ui::Image* icon =
            kit::AddImage(bg->gameObject(), "Icon", look.icon, {0.5f, 0.5f}, {0, 22}, {110, 110});
        icon->SetPreserveAspect(true);
        GameObject* label = kit::Node(bg->gameObject(), "Name", {0.5f, 0}, {0, 8}, {kTabWidth - 16, 56});
        RectOf(label)->SetAnchors({0, 0}, {1, 0});
        // Replaces the fixed width given above: the label now stretches with its tab and stays 12
        // narrower than it.
        RectOf(label)->SetSizeDelta({-12, 56});
        kit::AddLabel(label, look.term, "", 36, engine::Color::White(), engine::Color::Hex(0xEAF0FF), kit::kNavy, 4);
        engine::ui::Image* dot = kit::AddImage(bg->gameObject(), "Notify", "circle", {1, 1}, {-14, -12}, {44, 44});
        dot->SetColor(engine::Color::Hex(0xF0304A));
        dot->gameObject()->SetActive(false);
        bar->ButtonTab[k].Reset(button);
        bar->ImageIcon[k].Reset(icon);
        // Both states use the same sprite, so the icon looks the same whether or not its tab is
        // chosen; the bar's two SpriteTabBG entries are what differ.
        bar->SpriteIconOn[k] = look.icon;
        bar->SpriteIconOff[k] = look.icon;
        bar->Notify[k].Reset(dot->gameObject());
        bar->AreaMenu[k].Reset(areas[k]);
    }
    return bar;
}

}  // namespace game
