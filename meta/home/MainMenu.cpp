/*
 * Builds the home screen and runs its endless-looking level map on a small pool of pages.
 * BuildMainMenu creates the widgets and one template page; SetUp adds the rest of the pool, lays
 * it out through UpdateMap and only then connects the listeners. While the player scrolls,
 * OnScrollValueChanged moves pages that have left one side to the other and renumbers them.
 * MaxLevelPlayed and the saved last-played level steer the layout, the indicator and the focus
 * button, while Update handles the side panels and the delayed clamping of the scroll.
 */
#include "meta/home/MainMenu.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "framework/widgets/ButtonShowEditorMenu.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "meta/home/CoinBar.h"
#include "meta/home/LevelItem.h"
#include "meta/home/ScrollRectFaster.h"
#include "meta/quest/QuestHelper.h"
#include "meta/tabs/BottomPanel.h"
#include "meta/tabs/TabPages.h"
#include "monetisation/ads/GameAds.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectOf;
using engine::ui::RectTransform;

namespace {

constexpr float kItemSize = 136;
constexpr float kItemStep = 160;
// Greatest sideways distance of the path from the page's centre line.
constexpr float kItemSwing = 300;
constexpr float kPanelSlide = 300;
constexpr float kPanelSlideSeconds = 0.25f;
constexpr float kPanelInset = 20;

// Button i of a page, relative to the page's bottom centre: up the page along a winding path
// that meets the next page's first button.
Vec2 ItemOffset(int i) {
    // Twelve buttons make one full sine wave: button 0 is at x 0, button 3 at 300, button 6 back
    // at 0 and button 9 at -300. Heights run from 160 for button 0 to 12 x 160 = 1920 for button
    // 11.
    constexpr float kPi = 3.14159265f;
    return {kItemSwing * std::sin(kPi * static_cast<float>(i) / 6.0f), kItemStep * static_cast<float>(i + 1)};
}

// Null while no GameData exists; callers then fall back to level 0, zero stars or a locked level.
GameData* Data() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }

// A path of dots from a to b, ends left out.
void AddDots(GameObject* parent, Vec2 a, Vec2 b, int count) {
    for (int k = 1; k <= count; ++k) {
        // Dividing by count + 1 keeps the dots off both ends: two dots land at 1/3 and 2/3 of the
        // way.
        const float f = static_cast<float>(k) / static_cast<float>(count + 1);
        kit::AddImage(parent, "Dot", "map_path_dot", {0.5f, 0}, a + (b - a) * f, {30, 30});
    }
}

GameObject* PageNode(GameObject* content, std::string name) {
    GameObject* page = engine::ui::CreateUIObject(std::move(name), content);
    RectTransform* rect = RectOf(page);
    // Anchored along the content's bottom edge with a bottom-centre pivot, so the anchored y is
    // the height of the page's lower edge and can be set straight from PageY. The zero width delta
    // makes the page as wide as the content.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, MainMenu::kPageHeight});
    rect->SetAnchoredPosition({0, 0});
    return page;
}

}  // namespace

// ---- template --------------------------------------------------------------------------------

PageController* BuildMapPage(GameObject* content) {
    GameObject* page = PageNode(content, "Page");
    auto* controller = page->AddComponent<PageController>();
    controller->RectPage.Reset(RectOf(page));
    // Eleven gaps between twelve buttons; the gap to the next page belongs to BuildPageLine. Dots
    // are added before the buttons so that the buttons are drawn over them.
    for (int i = 0; i + 1 < PageController::kItemsPerPage; ++i) AddDots(page, ItemOffset(i), ItemOffset(i + 1), 2);
    for (int i = 0; i < PageController::kItemsPerPage; ++i) {
        Image* bg = kit::AddImage(page, "LevelItem", "map_node", {0.5f, 0}, ItemOffset(i), {kItemSize, kItemSize});
        bg->SetRaycastTarget(true);
        // The button's rectangle is centred on its path point.
        RectOf(bg->gameObject())->SetPivot({0.5f, 0.5f});
        GameObject* g = bg->gameObject();
        auto* button = g->AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(bg);
        button->SetPressScale(0.92f);
        auto* item = g->AddComponent<LevelItem>();
        item->ImgBackground.Reset(bg);
        GameObject* label = kit::Node(g, "Name", {0.5f, 0.5f}, {0, 2}, {118, 70});
        item->TextLevelName.Reset(kit::AddLabel(label, "", "1", 50, engine::Color::White(), engine::Color::Hex(0xEAF0FF),
                                                kit::kNavy, 5));
        // The stars form a shallow arc above the button. The gift below uses the middle star's
        // position, which is why a shown gift hides the stars.
        const Vec2 starAt[3] = {{-44, 62}, {0, 78}, {44, 62}};
        for (size_t s = 0; s < 3; ++s)
            item->Stars[s].Reset(kit::AddImage(g, "Star", "star_empty", {0.5f, 0.5f}, starAt[s], {48, 48}));
        Image* gift = kit::AddImage(g, "Gift", "gift", {0.5f, 0.5f}, {0, 78}, {84, 84});
        gift->SetPreserveAspect(true);
        item->Gift.Reset(gift->gameObject());
        // Stays hidden until UpdateGift finds a gift still to be taken.
        gift->gameObject()->SetActive(false);
        controller->Item[static_cast<size_t>(i)].Reset(item);
    }
    return controller;
}

// Dots from this page's last button to the first button of the page above, which is why one page
// height is added to the second point. The line is a separate node, so whatever moves a page must
// move its line to the same position.
GameObject* BuildPageLine(GameObject* content) {
    GameObject* line = PageNode(content, "PageLine");
    const Vec2 last = ItemOffset(PageController::kItemsPerPage - 1);
    const Vec2 next = ItemOffset(0) + Vec2{0, MainMenu::kPageHeight};
    AddDots(line, last, next, 2);
    return line;
}

// Creates the widgets and stores handles to them in the menu, with a single map page as the start
// of the pool. Nothing here listens to the scroll, focus or quick-play controls; SetUp does that
// once the pool exists.
GameObject* BuildMainMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<MainMenu>(scene, parent, "MainMenu", eUILayer::Menu);
    GameObject* menuRoot = menu->gameObject();
    RectOf(kit::AddImage(menuRoot, "Background", "background_menu", {0.5f, 0.5f}, {0, 0}, {1080, 1920})->gameObject())
        ->Stretch();
    // Everything but the background sits in the holder, which gives a banner its strip.
    GameObject* root = kit::FillNode(menuRoot, "Holder");
    menu->Holder.Reset(RectOf(root));

    // The map: a full-screen view whose content is the 834 pages laid end to end.
    GameObject* view = kit::FillNode(root, "Scroll");
    Image* catcher = view->AddComponent<Image>();
    catcher->SetColor({1, 1, 1, 0});
    view->AddComponent<engine::ui::RectMask>();
    auto* scroll = view->AddComponent<MultiTouchScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = engine::ui::CreateUIObject("Content", view);
    RectTransform* contentRect = RectOf(content);
    contentRect->SetAnchors({0, 0}, {1, 0});
    contentRect->SetPivot({0.5f, 0});
    // One page high for now; SetUp stretches it to the height of the whole map.
    contentRect->SetSizeDelta({0, MainMenu::kPageHeight});
    scroll->SetContent(contentRect);
    menu->Scroll.Reset(scroll);

    menu->PageLine.Reset(BuildPageLine(content));
    menu->PageControllerTemplate.Reset(BuildMapPage(content));

    // Anchored to the content's bottom, so its anchored y reads as height above the map's start,
    // the form ScrollToLevelPosition needs. The indicator next to it is anchored to the centre
    // instead, and PlaceIndicator subtracts half the content height to allow for that.
    GameObject* position = kit::Node(content, "LevelPosition", {0.5f, 0}, {0, 0}, {10, 10});
    menu->LevelPosition.Reset(RectOf(position));
    GameObject* indicator = kit::Node(content, "Indicator", {0.5f, 0.5f}, {0, 0}, {kItemSize, kItemSize});
    kit::AddImage(indicator, "Ring", "landing_mark", {0.5f, 0.5f}, {0, 0}, {190, 190})
        ->SetColor(engine::Color::Hex(0xFFE45C));
    GameObject* pointer = kit::Node(indicator, "Pointer", {0.5f, 0.5f}, {0, 150}, {90, 90});
    kit::AddImage(pointer, "Arrow", "arrow", {0.5f, 0.5f}, {0, 0}, {90, 90})->SetPreserveAspect(true);
    kit::AddIdleBob(pointer, {0, 18}, 1.4f);
    menu->Indicator.Reset(RectOf(indicator));

    // Recycling thresholds beyond the screen's edges: clear of the pool as a map update lays it
    // out (the last-played page second, three above it), and close enough that the pool always
    // covers the screen.
    menu->Top.Reset(RectOf(kit::Node(root, "Top", {0.5f, 1}, {0, 2.5f * MainMenu::kPageHeight}, {10, 10})));
    // Both thresholds are children of the holder and not of the content, so they stand still while
    // the pages travel past them.
    menu->Bottom.Reset(RectOf(kit::Node(root, "Bottom", {0.5f, 0}, {0, -3.0f * MainMenu::kPageHeight}, {10, 10})));

    // The side columns of feature and offer buttons.
    GameObject* panels = kit::FillNode(root, "SidePanels");
    GameObject* left = kit::Node(panels, "LeftPanel", {0, 0.5f}, {kPanelInset, 80}, {200, 1000});
    GameObject* right = kit::Node(panels, "RightPanel", {1, 0.5f}, {-kPanelInset, 80}, {200, 1000});
    menu->LeftPanel.Reset(left);
    menu->RightPanel.Reset(right);
    auto* animator = panels->AddComponent<engine::ui::Animator>();
    // The states below hold handles instead of raw pointers, so playing one after a panel is gone
    // ends in an empty sequence.
    engine::Handle<RectTransform> l(RectOf(left)), r(RectOf(right));
    // Moves both panels outward by the given distance from their resting inset. With 300 the left
    // one goes to 20 - 300 = -280 and the right one to -20 + 300 = 280; with 0 both return to
    // rest. The height is kept as it is.
    auto slide = [l, r](float out, float seconds) {
        auto seq = engine::Sequence::Create();
        RectTransform* lr = l.Get();
        RectTransform* rr = r.Get();
        if (!lr || !rr) return seq;
        const Vec2 lTo{kPanelInset - out, lr->AnchoredPosition().y}, rTo{-kPanelInset + out, rr->AnchoredPosition().y};
        // No duration means an immediate jump, and the short interval gives the returned sequence
        // something to run.
        if (seconds <= 0) {
            lr->SetAnchoredPosition(lTo);
            rr->SetAnchoredPosition(rTo);
            seq.AppendInterval(0.01f);
            return seq;
        }
        seq.Append(engine::ui::AnchorPosTo(lr, lTo, seconds).SetEase(engine::Ease::OutQuad));
        seq.Join(engine::ui::AnchorPosTo(rr, rTo, seconds).SetEase(engine::Ease::OutQuad));
        return seq;
    };
    animator->AddState("Normal", [slide](GameObject*) { return slide(0, 0); });
    animator->AddState("Hide", [slide](GameObject*) { return slide(kPanelSlide, kPanelSlideSeconds); });
    animator->AddState("Show", [slide](GameObject*) { return slide(0, kPanelSlideSeconds); });
    menu->Animator.Reset(animator);

    // The top bar: stars on the left, coins on the right.
    GameObject* stars = kit::Node(root, "TotalStars", {0, 1}, {40, -70}, {300, 110});
    kit::AddImage(stars, "Back", "bar_bg", {0.5f, 0.5f}, {0, 0}, {300, 96}, engine::ui::ImageType::Sliced);
    kit::AddImage(stars, "Star", "star_full", {0, 0.5f}, {-14, 2}, {110, 110})->SetPreserveAspect(true);
    GameObject* starValue = kit::Node(stars, "Value", {0.5f, 0.5f}, {30, 2}, {190, 84});
    menu->TextTotalStars.Reset(kit::AddLabel(starValue, "", "0", 54, engine::Color::White(),
                                             engine::Color::Hex(0xF2F6FF), kit::kNavy, 5));
    menu->Coins.Reset(BuildCoinBar(root, {1, 1}, {-70, -70}, true));

    // Back to the current level.
    Image* focus = kit::AddImage(root, "ButtonFocus", "button_blue", {1, 0}, {-40, 330}, {150, 150},
                                 engine::ui::ImageType::Sliced);
    focus->SetRaycastTarget(true);
    auto* focusButton = focus->gameObject()->AddComponent<engine::ui::Button>();
    focusButton->SetTargetGraphic(focus);
    focusButton->SetPressScale(0.92f);
    GameObject* icon = kit::Node(focus->gameObject(), "IconFocus", {0.5f, 0.5f}, {0, 6}, {90, 90});
    // The picture points up at rest; the icon turns it to point down.
    Image* arrow = kit::AddImage(icon, "Arrow", "arrow", {0.5f, 0.5f}, {0, 0}, {90, 90});
    arrow->SetPreserveAspect(true);
    arrow->gameObject()->transform().SetLocalRotation(180);
    menu->ButtonFocus.Reset(focusButton);
    menu->IconFocus.Reset(icon);
    // Update switches it on when the indicator is far enough from the middle of the screen.
    focus->gameObject()->SetActive(false);

    engine::ui::Button* quick = kit::AddButton(root, "ButtonQuickPlay", kit::ButtonColour::Green, "QuickPlay_Name",
                                               {0.5f, 0}, {0, 80}, {560, 170}, 64);
    menu->ButtonQuickPlay.Reset(quick);
    // Kept so that UpdateMap can put the current level number into the translated caption.
    menu->TextQuickPlay.Reset(quick->gameObject()->GetComponentInChildren<LocalizedText>(true));
    // The tester's button, only for a tester (preference "IsTestMode").
    BuildSideButtons(menu, root, left, right);
    AddEditorMenuButton(root, {1, 1}, {-40, -60});
    // Without this setting the handle stays empty, and SetUp leaves the panel alone.
    if (GameManager::UseBubbleServer) menu->bottomPanel.Reset(BuildBottomPanel(root));
    return menuRoot;
}

// ---- lifecycle -------------------------------------------------------------------------------

void MainMenu::Awake() {
    // The newest menu takes over the shared instance. OnDestroy of the older one then leaves it in
    // place, because it clears the instance only when it still points to itself.
    if (sInstance && sInstance.Get() != this) engine::Log::Warning("a second home screen was made; the later one is used");
    sInstance.Reset(this);
    // The weekend quest is read afresh, and its count within a level starts from nothing.
    QuestHelper::Init();
    QuestHelper::ResetCount();
}

void MainMenu::Start() {
    BaseUIMenu::Start();
    // The first showing of home starts the wait before the tracking reminder is offered again.
    StartCoroutine(GameManager::TutorialATTCheckDuration());
}

void MainMenu::OnDestroy() {
    if (sInstance.Get() == this) sInstance.Reset();
    // The listeners added in SetUp capture this menu or are registered under it, so they are
    // removed by owner before the object goes away.
    if (MultiTouchScrollRect* scroll = Scroll.Get()) scroll->OnValueChanged().RemoveOwner(this);
    if (auto* b = ButtonFocus.Get()) b->OnClick().RemoveOwner(this);
    if (auto* b = ButtonQuickPlay.Get()) b->OnClick().RemoveOwner(this);
    focusTween_.Kill();
    RemoveListeners();
    GameAds::OnRemoveAdsChanged().RemoveOwner(this);
}

// Grows the pool to maxPage pages, lays out the map and connects the controls. It adds pages and
// listeners without looking for earlier ones, so it is meant to run once per menu. The two flags
// at the top are set even when the map's parts are missing and the rest is given up.
void MainMenu::SetUp() {
    setUp_ = true;
    IsMenuShowed = true;
    MultiTouchScrollRect* scroll = Scroll.Get();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    PageController* page = PageControllerTemplate.Get();
    GameObject* line = PageLine.Get();
    if (!content || !page || !line) {
        engine::Log::Error("home: the screen has no map to lay out");
        return;
    }
    content->SetSizeDelta({content->SizeDelta().x, static_cast<float>(kContentPages) * PageHeight()});
    content->SetAnchorMax({1, 0});
    PageControllers.clear();
    PageLines.clear();
    // The template itself serves as slot 0, so the loop below starts at 1 and builds maxPage - 1
    // more. A page and its line share the same slot number in the two lists.
    PageControllers.emplace_back(page);
    PageLines.emplace_back(RectOf(line));
    {
        engine::Scene::Batch batch(scene());
        for (int j = 1; j < maxPage; ++j) {
            PageControllers.emplace_back(BuildMapPage(content->gameObject()));
            PageLines.emplace_back(RectOf(BuildPageLine(content->gameObject())));
        }
    }
    // The markers stay drawn over the pages.
    if (RectTransform* indicator = Indicator.Get()) indicator->gameObject()->SetAsLastSibling();
    UpdateMap();
    // Connected after the first layout, so scroll changes made by UpdateMap do not start recycling
    // pages that are still being placed.
    scroll->OnValueChanged().Add([this](Vec2 p) { OnScrollValueChanged(p); }, this);
    if (auto* b = ButtonFocus.Get()) b->OnClick().Add([this] { Focus(); }, this);
    // MaxLevelPlayed is read at the moment of the tap, so the button follows progress made since
    // SetUp.
    if (auto* b = ButtonQuickPlay.Get()) b->OnClick().Add([] { OnLevelItemClick(MaxLevelPlayed); }, this);
    if (BottomPanel* bar = bottomPanel.Get(); bar && GameManager::UseBubbleServer) bar->SetData(this);
}

// Prefers the real height of the template page, since spacing the pool by a different figure would
// leave gaps or overlaps. The constant serves when the template or its rectangle is gone.
float MainMenu::PageHeight() const {
    if (PageController* page = PageControllerTemplate.Get())
        if (RectTransform* rect = page->RectPage.Get()) return rect->Size().y;
    return kPageHeight;
}

// ---- the map ---------------------------------------------------------------------------------

void MainMenu::UpdateMap() {
    MultiTouchScrollRect* scroll = Scroll.Get();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    content->SetAnchoredPosition({0, 0});
    if (GameData* data = Data()) {
        const auto& levels = data->Data.Levels;
        // Searching from the end finds the highest unlocked level even if there are locked ones
        // below it. If none is unlocked, MaxLevelPlayed keeps its former value.
        for (size_t i = levels.size(); i-- > 0;)
            if (levels[i].IsUnlocked) {
                MaxLevelPlayed = static_cast<int>(i);
                break;
            }
    }
    if (LocalizedText* quick = TextQuickPlay.Get())
        quick->SetParameterValue(GlobalInfo::ParamLevel, std::to_string(MaxLevelPlayed + 1));
    // The next steps depend on each other. Laying out the pool lets InitPage compare against the
    // fresh MaxLevelPlayed and record the last-played button in levelItem; the marker then moves
    // to that button, and the scroll position is computed from the marker.
    LayOutPool(true);
    PlaceIndicator();
    MoveLevelPositionToItem();
    ScrollToLevelPosition();
    // Speed left over from an earlier fling would carry the map away from the level just shown.
    scroll->StopMovement();
    UpdateButtonCasinoState();
}

// Puts slot j on page base + j, whatever pages the pool held before. Positions are set in the
// first loop and numbering follows in the last, because InitPage copies button positions to the
// indicator.
void MainMenu::LayOutPool(bool updateLevel) {
    GameData* data = Data();
    // A damaged save must not lay the map out below its first page or past its last.
    const int last = std::clamp(data ? data->LastLevelPlayed() : 0, 0, kLevelCount - 1);
    const int base = BasePage(last);
    for (size_t j = 0; j < PageControllers.size(); ++j) {
        PageController* page = PageControllers[j].Get();
        if (!page || !page->RectPage) continue;
        const Vec2 at{0, PageY(base + static_cast<int>(j))};
        page->RectPage->SetAnchoredPosition(at);
        if (j < PageLines.size())
            if (RectTransform* line = PageLines[j].Get()) line->SetAnchoredPosition(at);
    }
    // Needed for the star total: the pages themselves are refreshed again by InitPage below, once
    // they carry their new numbers.
    if (updateLevel) UpdateLevel();
    for (size_t j = 0; j < PageControllers.size(); ++j)
        if (PageController* page = PageControllers[j].Get()) page->InitPage(base + static_cast<int>(j));
}

void MainMenu::PlaceIndicator() {
    RectTransform* indicator = Indicator.Get();
    RectTransform* content = Scroll ? Scroll->Content() : nullptr;
    if (!indicator || !content) return;
    // Placed from the level's index, so it is right even when its page is not in the pool.
    const int level = std::max(MaxLevelPlayed, 0);
    // Level index 27 is button 27 % 12 = 3 on page 27 / 12 = 2, so its x is 300 and its height is
    // PageY(2) + 640.
    const Vec2 offset = ItemOffset(level % PageController::kItemsPerPage);
    const float fromBottom = PageY(level / PageController::kItemsPerPage) + offset.y;
    indicator->SetAnchoredPosition({offset.x, fromBottom - content->Size().y * 0.5f});
}

// Copies a world position because the button sits inside a page and the marker directly in the
// content, so their anchored positions are not comparable. With no recorded button the marker
// stays where it was.
void MainMenu::MoveLevelPositionToItem() {
    RectTransform* marker = LevelPosition.Get();
    RectTransform* item = levelItem.Get();
    if (!marker || !item) return;
    marker->gameObject()->transform().SetPosition(item->gameObject()->transform().Position());
}

void MainMenu::ScrollToLevelPosition() {
    RectTransform* marker = LevelPosition.Get();
    RectTransform* content = Scroll ? Scroll->Content() : nullptr;
    if (!marker || !content) return;
    const float y = marker->AnchoredPosition().y;
    // A marker 500 above kLevelViewY moves the content to -500, which brings the level to
    // kLevelViewY above the bottom of the view. For lower levels the result is capped at 0, so the
    // map's first page never lifts off the bottom edge.
    content->SetAnchoredPosition({0, std::min(0.0f, kLevelViewY - y)});
}

void MainMenu::UpdateLevel() {
    if (OutlinedText* total = TextTotalStars.Get()) total->SetText(std::to_string(GetTotalStars()));
    for (auto& h : PageControllers)
        if (PageController* page = h.Get()) page->UpdatePage();
}

// Added up afresh from the saved records on each call, so there is no separate total to keep in
// step.
int MainMenu::GetTotalStars() {
    GameData* data = Data();
    if (!data) return 0;
    int total = 0;
    for (const LevelUnlock& record : data->Data.Levels) total += record.Stars;
    return total;
}

void MainMenu::OnLevelItemClick(LevelItem* item) {
    if (item) OnLevelItemClick(item->LevelIndex);
}

// Opens the popup that suits the level: coming soon past the last one, a notice for a locked one,
// otherwise the pre-play popup. The index is saved as last played before these checks, so a
// refused tap changes it as well.
void MainMenu::OnLevelItemClick(int levelIndex) {
    LevelManager::PlayingMode = PlayingMode::Normal;
    GameData* data = Data();
    if (data) data->SetLastLevelPlayed(levelIndex);
    if (levelIndex >= kLevelCount) {
        CanvasManager::Push(std::string(GlobalInfo::UIComingSoonPopup));
        return;
    }
    // Missing data, a negative index and an index without a record all count as locked, and the
    // bounds are tested before the record is read.
    const bool unlocked = data && levelIndex >= 0 && static_cast<size_t>(levelIndex) < data->Data.Levels.size() &&
                          data->Data.Levels[static_cast<size_t>(levelIndex)].IsUnlocked;
    if (!unlocked) {
        CanvasManager::Push(std::string(GlobalInfo::UIUnlockPreviousLevelPopup));
        return;
    }
    // The request is stored in GameManager in either case, as there may be no board yet to receive
    // the index directly.
    GameManager::RequestedLevelIndex = levelIndex;
    if (LevelManager* board = LevelManager::I()) board->LevelIndex = levelIndex;
    GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
    const bool newUi = remote && remote->NewBoosterUI();
    CanvasManager::Push(std::string(newUi ? GlobalInfo::UIPrePlayNewPopup : GlobalInfo::UIPrePlayPopup));
}

// Shifts one slot by a signed number of pages and renumbers it. For example, page 3 moved by 5
// rises five page heights and becomes page 8. The caller has to make sure that the slot, its page
// and the page's rectangle exist.
void MainMenu::MovePage(size_t slot, int pages) {
    PageController* page = PageControllers[slot].Get();
    RectTransform* rect = page->RectPage.Get();
    const Vec2 at = rect->AnchoredPosition() + Vec2{0, PageHeight() * static_cast<float>(pages)};
    // The move comes before InitPage, which may place the indicator on one of this page's buttons.
    rect->SetAnchoredPosition(at);
    page->InitPage(page->PageIndex + pages);
    // Keeps the drawing order in line with page order, higher pages last. A page put last also
    // covers the indicator, so OnScrollValueChanged raises the indicator again afterwards.
    if (pages > 0)
        page->gameObject()->SetAsLastSibling();
    else
        page->gameObject()->SetAsFirstSibling();
    if (slot < PageLines.size())
        if (RectTransform* line = PageLines[slot].Get()) line->SetAnchoredPosition(at);
}

// Recycles pages according to the scroll direction and ignores the position it is given. When the
// content moves down, pages below the Bottom mark jump above the pool; otherwise pages above the
// Top mark jump below it.
void MainMenu::OnScrollValueChanged(Vec2) {
    MultiTouchScrollRect* scroll = Scroll.Get();
    RectTransform* top = Top.Get();
    RectTransform* bottom = Bottom.Get();
    if (!scroll || !top || !bottom) return;
    const float v = scroll->Velocity().y;
    const float topY = top->gameObject()->transform().Position().y;
    const float bottomY = bottom->gameObject()->transform().Position().y;
    // A fling can carry the content further than the whole pool in one frame: a page keeps
    // moving until it is back beside the screen, so the map is never left empty.
    const int maxSteps = kContentPages / std::max(maxPage, 1) + 2;
    bool moved = false;
    for (size_t i = 0; i < PageControllers.size(); ++i) {
        PageController* page = PageControllers[i].Get();
        if (!page || !page->RectPage) continue;
        for (int step = 0; step < maxSteps; ++step) {
            const float y = page->gameObject()->transform().Position().y;
            if (v < 0) {
                if (!(y < bottomY)) break;
                MovePage(i, maxPage);
            } else {
                // A page stays put if the jump would give it a negative number, so near the start
                // of the map the pool remains above page 0.
                if (!(y > topY) || page->PageIndex - maxPage < 0) break;
                MovePage(i, -maxPage);
            }
            moved = true;
        }
    }
    if (moved)
        if (RectTransform* indicator = Indicator.Get()) indicator->gameObject()->SetAsLastSibling();
    // A negative clampIn_ means no countdown is running, so continued scrolling does not restart
    // one. Update does the counting and switches the movement type.
    if (scroll->MovementType() != engine::ui::ScrollRect::Movement::Clamped && clampIn_ < 0) clampIn_ = kClampDelay;
}

// Returns the view to the highest unlocked level. That level is saved as last played first,
// because both UpdateMap and the later settling lay out the pool around the saved level.
void MainMenu::Focus() {
    MultiTouchScrollRect* scroll = Scroll.Get();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    RectTransform* indicator = Indicator.Get();
    if (!content || !indicator) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    if (GameData* data = Data()) data->SetLastLevelPlayed(MaxLevelPlayed);
    const float h = content->Size().y;
    const float y = indicator->AnchoredPosition().y;
    // Turns the indicator's offset from the content's centre into a fraction of its height. With h
    // 1000, y -200 and a kFocusTarget of 100 it gives (500 - 200 - 100) / 1000 = 0.2. Levels near
    // the start would come out negative and are held at 0.
    const float target = std::max(0.0f, (h * 0.5f + y - kFocusTarget) / h);
    const float before = scroll->VerticalNormalizedPosition();
    float start = before;
    // From far away the map is rebuilt at the level and then set back by 0.01 towards the side the
    // player came from, so the tween covers a short stretch instead of the whole distance. Coming
    // from 0.5 to a level at 0.2, it starts near 0.21.
    if (std::fabs(before - target) > 0.01f) {
        UpdateMap();
        const float after = scroll->VerticalNormalizedPosition();
        scroll->SetVerticalNormalizedPosition(std::clamp(after + (before > target ? 0.01f : -0.01f), 0.0f, 1.0f));
        start = scroll->VerticalNormalizedPosition();
    }
    focusTween_.Kill();
    // The tween looks the menu up through a handle on each step, so a step does nothing once the
    // menu is gone.
    engine::Handle<MainMenu> self(this);
    focusTween_ = engine::Tweens::Value(start, target, kFocusTweenSeconds, [self](float p) {
        if (MainMenu* m = self.Get())
            if (MultiTouchScrollRect* s = m->Scroll.Get()) s->SetVerticalNormalizedPosition(p);
    });
    focusTween_.SetTarget(this);
    // A second tap cancels the settling still waiting from the first, which could otherwise stop
    // the new glide halfway.
    focusSettle_.Stop();
    focusSettle_ = StartCoroutine(MapFocusLater());
}

// Waits in real time, then lays the pool out around the focused level again and ends any remaining
// movement. The star total is not refreshed, and the scroll position is left where the tween put
// it.
engine::Task MainMenu::MapFocusLater() {
    co_await engine::WaitRealSeconds(kFocusSettleSeconds);
    LayOutPool(false);
    MoveLevelPositionToItem();
    if (MultiTouchScrollRect* scroll = Scroll.Get()) scroll->StopMovement();
}

void MainMenu::Update() {
    const float dt = engine::Time::DeltaTime();
    if (engine::ui::Button* focus = ButtonFocus.Get())
        if (RectTransform* indicator = Indicator.Get()) {
            // Only the vertical distance between the indicator and the menu's own position decides
            // whether the focus button is shown.
            const float dy = indicator->gameObject()->transform().Position().y - transform().Position().y;
            const bool show = std::fabs(dy) >= kFocusHideDistance;
            if (focus->gameObject()->ActiveSelf() != show) focus->gameObject()->SetActive(show);
            if (show)
                if (GameObject* icon = IconFocus.Get()) icon->transform().SetLocalRotation(dy < 0 ? 180.0f : 0.0f);
        }
    CanCheckScroll = engine::Input::PointerDownCount() > 0;
    if (MultiTouchScrollRect* scroll = Scroll.Get()) {
        const float v = scroll->Velocity().y;
        const float p = scroll->VerticalNormalizedPosition();
        // Movement at either end of the map does not count as fast scrolling, because p must lie
        // strictly between 0 and 1.
        if (std::fabs(v) > kPanelSpeed && p > 0 && p < 1) {
            // Hiding needs a finger on the screen, so a fast scroll without one leaves visible
            // panels in place.
            if (IsMenuShowed && CanCheckScroll) {
                if (engine::ui::Animator* panels = Animator.Get()) panels->Play("Hide");
                IsMenuShowed = false;
            }
            // Refilled on each fast frame and counted down on slower ones, so hidden panels return
            // only after kPanelWait seconds without fast scrolling.
            WaitTime = kPanelWait;
        } else if (!IsMenuShowed && WaitTime <= 0) {
            if (engine::ui::Animator* panels = Animator.Get()) panels->Play("Show");
            IsMenuShowed = true;
        } else if (WaitTime > 0) {
            WaitTime -= dt;
        }
        if (clampIn_ >= 0) {
            clampIn_ -= dt;
            // Reached once per countdown, since the value is now below zero and this block is
            // skipped until OnScrollValueChanged sets it again.
            if (clampIn_ < 0) scroll->SetMovementType(engine::ui::ScrollRect::Movement::Clamped);
        }
    }
    if (IsCasinoReady) UpdateCasinoCountdown();
}

}  // namespace game
