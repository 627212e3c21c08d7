/*
 * Builds the chooser for special levels and runs it from centring an item to starting its level.
 * The carousel reports a centred index, the handler set up in Awake turns it into a child object,
 * and SelectionChange moves touch and size from the old item to the new one. A press then goes to
 * PlaySpecialLevel, which writes the static play settings before it starts the game. ItemLevel and
 * the children of the carousel's content must stay in the same order, because an index into one is
 * used for the other.
 */
#include "meta/tabs/SpecialLevelMenu.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/level/LevelConfig.h"
#include "monetisation/subscriptions/SubScriptionPlayAwake.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapCarousel.h"

#include <string>

namespace game {

using engine::GameObject;
using engine::ui::RectOf;

namespace {

// A null button gives null, so callers can pass an empty slot and need only one test.
engine::ui::Graphic* Face(engine::ui::Button* button) { return button ? button->TargetGraphic() : nullptr; }

}  // namespace

void SpecialLevelMenu::Awake() {
    soundController = SoundController::IsInstanceValid() ? SoundController::I() : nullptr;
    for (size_t i = 0; i < ItemLevel.size(); ++i) {
        engine::ui::Button* button = ItemLevel[i].Get();
        if (!button) continue;
        // Only the item in the middle takes touches.
        if (engine::ui::Graphic* face = Face(button)) face->SetRaycastTarget(false);
        // The index is captured by value, so each button keeps its own number after the loop moves
        // on.
        const int index = static_cast<int>(i);
        button->OnClick().Add([this, index] { PlaySpecialLevel(index); }, this);
    }
    if (engine::ui::SnapCarousel* carousel = MagScrollRect.Get())
        carousel->OnItemCentered().Add(
            [this](int index) {
                engine::ui::SnapCarousel* c = MagScrollRect.Get();
                engine::ui::RectTransform* content = c ? c->Content() : nullptr;
                GameObject* g = nullptr;
                // An index outside the children, or a carousel without content, leaves g null.
                // SelectionChange then shrinks the previous item and leaves none selected.
                if (content && index >= 0 && static_cast<size_t>(index) < content->gameObject()->ChildCount())
                    g = content->gameObject()->Child(static_cast<size_t>(index));
                SelectionChange(g);
            },
            this);
}

void SpecialLevelMenu::Start() {
    BaseUIMenu::Start();
    // The first opening starts on the first special level; later ones keep the last one.
    if (!currentScaleObj)
        if (engine::ui::SnapCarousel* carousel = MagScrollRect.Get()) carousel->SnapTo(0, false);
}

// The handlers capture a raw this, so they are removed by owner before the menu goes; a later
// click or centring would otherwise call into a destroyed object.
void SpecialLevelMenu::OnDestroy() {
    for (auto& h : ItemLevel)
        if (engine::ui::Button* b = h.Get()) b->OnClick().RemoveOwner(this);
    if (engine::ui::SnapCarousel* carousel = MagScrollRect.Get()) carousel->OnItemCentered().RemoveOwner(this);
}

void SpecialLevelMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    UpdateUI();
}

// The items are fixed by the template, so nothing is redrawn here; Init calls this to play the
// opening sound.
void SpecialLevelMenu::UpdateUI() { SoundExt::PlaySound(SoundSlot::popup_in); }

void SpecialLevelMenu::ScaleItem(GameObject* obj, float scale) {
    // Ends a tween still running on this item, so that shrinking and growing never write its scale
    // at the same time. It finds the tween through the SetTarget call below.
    engine::Tweens::Kill(obj);
    // The tween reads and writes through a handle because the item may be destroyed while it runs;
    // the getter then answers a scale of 1 and the setter does nothing.
    engine::Handle<GameObject> h(obj);
    // A copy, so the change to TimeToPlay does not alter the shared valueScale.
    ValueTween settings = valueScale;
    // A chooser that loops its pulse plays it for as long as the item stays in the middle.
    if (!settings.isLoop) settings.TimeToPlay = 1;
    settings
        .To([h] { return h ? h->transform().LocalScale() : engine::Vec2{1, 1}; },
            [h](engine::Vec2 s) {
                if (GameObject* g = h.Get()) g->transform().SetLocalScale(s);
            },
            engine::Vec2{scale, scale})
        .SetTarget(obj);
}

// The old item is handled before the new one. If the same item is centred twice, its touch goes
// off and on again and the growing tween replaces the shrinking one, so it still ends up selected.
void SpecialLevelMenu::SelectionChange(GameObject* obj) {
    if (GameObject* previous = currentScaleObj.Get()) {
        const int at = previous->SiblingIndex();
        if (at >= 0 && static_cast<size_t>(at) < ItemLevel.size())
            if (engine::ui::Graphic* face = Face(ItemLevel[static_cast<size_t>(at)].Get())) face->SetRaycastTarget(false);
        ScaleItem(previous, valueScale.Vec2End.x);
    }
    currentScaleObj.Reset(obj);
    if (!obj) return;
    const int at = obj->SiblingIndex();
    if (at >= 0 && static_cast<size_t>(at) < ItemLevel.size())
        if (engine::ui::Graphic* face = Face(ItemLevel[static_cast<size_t>(at)].Get())) face->SetRaycastTarget(true);
    ScaleItem(obj, valueScale.Vec2End.y);
}

void SpecialLevelMenu::PlaySpecialLevel(int index) {
    SoundExt::PlaySound(SoundSlot::common_button);
    // Level files count from 1 while the buttons count from 0: the first button, index 0, loads
    // number 1.
    const std::string asset = LevelAssetPath(kLevelsSubscriptionFolder, index + 1);
    const std::optional<LevelConfig> level = LoadLevel(asset);
    if (!level) {
        // A missing special level keeps the player on the chooser rather than on an empty board.
        engine::Log::Error("special levels: '{}' could not be loaded", asset);
        return;
    }
    // Nothing static is changed until the level has loaded, so a failed load leaves the previous
    // mode and level in place. All four values are written before StartGame is called.
    LevelManager::PlayingMode = PlayingMode::SpecialLevel;
    GlobalInfo::NumColBall = static_cast<float>(level->NumColl);
    SubScriptionPlayAwake::LevelIndex = index;
    // The board loads the special level of the same number.
    GameManager::RequestedLevelIndex = index;
    if (GameManager* manager = GameManager::I()) manager->StartGame();
    Pop();
}

// ---- template --------------------------------------------------------------------------------

GameObject* BuildSpecialLevelMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<SpecialLevelMenu>(scene, parent, "SpecialLevelMenu", eUILayer::Popup);
    GameObject* root = menu->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {1000, 900}, "SpecialLevel_Name");
    GameObject* view = kit::Node(frame.panel, "Carousel", {0.5f, 0.5f}, {0, -40}, {900, 520});
    auto* catcher = view->AddComponent<engine::ui::Image>();
    catcher->SetColor({1, 1, 1, 0});
    view->AddComponent<engine::ui::RectMask>();
    auto* carousel = view->AddComponent<engine::ui::SnapCarousel>();
    carousel->SetVertical(false);
    GameObject* content = kit::Node(view, "Content", {0, 0.5f}, {0, 0}, {0, 520});
    RectOf(content)->SetAnchors({0, 0}, {0, 1});
    RectOf(content)->SetPivot({0, 0.5f});
    constexpr float kItem = 380, kGap = 40;
    // Padding of half a view either side lets the first and the last item reach the middle.
    const float pad = (900 - kItem) * 0.5f;
    // Items are 420 apart (380 wide plus a gap of 40), so with a pad of 260 they are placed at x
    // 260, 680, 1100 and so on.
    for (int i = 0; i < kSubscriptionLevelCount; ++i) {
        const float x = pad + static_cast<float>(i) * (kItem + kGap);
        // The carousel scales its items itself, so they carry no press effect of their own.
        engine::ui::Image* face = kit::AddImage(content, "ItemLevel", "button_orange", {0, 0.5f}, {x, 0}, {kItem, 440},
                                                engine::ui::ImageType::Sliced);
        auto* item = face->gameObject()->AddComponent<engine::ui::Button>();
        item->SetTargetGraphic(face);
        GameObject* label = kit::Node(item->gameObject(), "Number", {0.5f, 0.5f}, {0, 0}, {300, 200});
        kit::AddLabel(label, "", std::to_string(i + 1), 150, engine::Color::White(), engine::Color::Hex(0xFFF4DA),
                      kit::kNavy, 8);
        // Matches valueScale.Vec2End.x below, so an item that has never been centred looks like
        // one that has left the middle.
        item->gameObject()->transform().SetLocalScale({0.8f, 0.8f});
        menu->ItemLevel.emplace_back(item);
    }
    // The last item has no gap after it, hence the minus kGap. One item gives 520 + 420 - 40 =
    // 900, exactly the view's width; three give 1740.
    RectOf(content)->SetSizeDelta({2 * pad + kSubscriptionLevelCount * (kItem + kGap) - kGap, 0});
    carousel->SetContent(RectOf(content));
    menu->MagScrollRect.Reset(carousel);
    // The two components are separate uniform scales, not one target vector: SelectionChange picks
    // x or y and ScaleItem applies it to both axes.
    menu->valueScale.Vec2End = {0.8f, 1.0f};
    menu->valueScale.duration = 0.2f;
    menu->valueScale.ease = engine::Ease::OutBack;
    engine::ui::Button* close = kit::AddCloseButton(frame.panel, {1, 1}, {-10, -10});
    engine::Handle<SpecialLevelMenu> self(menu);
    close->OnClick().Add([self] {
        SoundExt::PlaySound(SoundSlot::popup_out);
        if (SpecialLevelMenu* m = self.Get()) m->Pop();
    });
    root->SetActive(false);
    return root;
}

void RegisterTabScreens() { RegisterMenu(GlobalInfo::UISpecialLevelMenu, BuildSpecialLevelMenu); }

}  // namespace game
