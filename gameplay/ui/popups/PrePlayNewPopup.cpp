/*
 * Shows the level-start popup, lets the player pick two boosters and hands the picks to play. Init
 * settles which level is shown, stores it in the static LevelIndex and then redraws the booster
 * items, which read that value together with the saved progress and stock. Taps change an item's
 * own choice and leave the stock alone; Play closes the popup, copies the choices into
 * LevelManager's static flags, takes paid boosters from stock and then runs the opener's action or
 * starts the level. The builders at the end create the object tree and fill in the handles the
 * methods use.
 */
#include "gameplay/ui/popups/PrePlayNewPopup.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "framework/widgets/UIButtonScaleOnTouch.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/popups/PrePlayPopup.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;

namespace {

// Returns a copy, so a caller holds its own entry; an empty optional means the catalogue has none
// for this type.
std::optional<BoosterConfigItem> LookUpBooster(BoosterType type) {
    if (const BoosterConfigItem* item = GameConfig::Values().BoosterConfig.GetBoosterConfigItem(type)) return *item;
    return std::nullopt;
}

}  // namespace

// ---- BoosterPrePlayItem ---------------------------------------------------------------------

void BoosterPrePlayItem::Awake() {
    // Type, ImgIcon and ButtonSelect must be set before this runs: the lookup goes by Type, and a
    // handle that is still empty is skipped without a message.
    if (!config) config = LookUpBooster(Type);
    if (config) {
        if (auto* icon = ImgIcon.Get()) icon->SetSprite(engine::Art::Sprite(config->Icon));
    }
    // The click handler holds a handle instead of a raw this, so a click that comes after the item
    // is gone finds null and does nothing.
    engine::Handle<BoosterPrePlayItem> self(this);
    if (auto* button = ButtonSelect.Get()) button->OnClick().Add([self] {
        if (auto* item = self.Get()) item->SelectBooster();
    });
}

// Safe to call repeatedly: it works everything out again from the saved data, and isSelect_ is the
// one input carried over from the previous call. PrePlayNewPopup::LevelIndex must already hold the
// level being shown.
void BoosterPrePlayItem::UpdateUI() {
    if (!config) {
        // No catalogue entry for this booster: nothing to offer.
        gameObject()->SetActive(false);
        return;
    }
    GameData* data = GameData::I();
    const int newest = data ? data->MaxLevelPlayed() : 0;
    const int unlockLevel = config->LevelUnlock;
    // newest is a 0-based level index and LevelUnlock a 1-based level number, hence the + 1. With
    // LevelUnlock 8, the item is locked at newest 6 (7 >= 8 fails) and open at newest 7. Without
    // game data newest is 0, so just boosters unlocking at level 1 or below are open.
    isUnlock = newest + 1 >= unlockLevel;
    const BoosterDataSave* stock = data ? data->GetBoosterDataSave(Type) : nullptr;
    amount = stock ? stock->Amount : 0;

    // Both tests are needed. With LevelUnlock 8 and newest 7, opening level index 7 forces the
    // choice, while going back to index 3 takes the branch below and depends on stock.
    if (unlockLevel == newest + 1 && PrePlayNewPopup::LevelIndex == newest) {
        // The newest level is where this booster unlocks: it comes with the level.
        canClick = false;
        isSelect_ = true;
    } else {
        canClick = true;
        // Drops a choice the stock no longer covers, including one forced on an earlier opening.
        // With stock left, that earlier choice stays on.
        isSelect_ = isSelect_ && amount > 0;
    }

    const bool chosen = isUnlock && isSelect_;
    // Follows isUnlock and not canClick, so a forced item keeps an interactable button;
    // SelectBooster is what ignores its taps.
    if (auto* button = ButtonSelect.Get()) button->SetInteractable(isUnlock);
    if (auto* board = ImgBoard.Get()) board->SetSprite(engine::Art::Sprite(SpriteBoardOnOff[chosen ? 1 : 0]));
    if (auto* icon = ImgIcon.Get()) icon->SetColor(isUnlock ? Color::White() : Color{0.55f, 0.55f, 0.6f, 0.8f});

    if (GroupUnlock) GroupUnlock->SetActive(isUnlock);
    if (GroupLock) GroupLock->SetActive(!isUnlock);
    if (!isUnlock) {
        if (auto* level = TextLevel.Get()) level->SetParameterValue("LevelView", std::to_string(unlockLevel));
        // The badges below need no update here, as they sit inside GroupUnlock, which has just
        // been hidden.
        return;
    }
    if (auto* number = TextNumber.Get()) number->SetText(std::to_string(amount));
    // Exactly one of the three marks shows: the tick when chosen, otherwise the number from a
    // stock of 1 up, otherwise the plus. A forced item with stock 0 shows the tick.
    if (ObjNumber) ObjNumber->SetActive(!chosen && amount > 0);
    if (ObjPlus) ObjPlus->SetActive(!chosen && amount < 1);
    if (ObjCheck) ObjCheck->SetActive(chosen);
}

void BoosterPrePlayItem::SelectBooster() {
    if (!isUnlock || !canClick) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    if (amount > 0) {
        isSelect_ = !isSelect_;
        // Reads the stock again as well as redrawing, so a choice made on an outdated amount is
        // undone here.
        UpdateUI();
        Punch();
        return;
    }
    engine::Handle<BoosterPrePlayItem> self(this);
    // Handed to the sale popup to redraw this item. With no stock the choice was already cleared,
    // so a redraw after a purchase shows the number badge and a further tap is needed to choose.
    std::function<void()> refresh = [self] {
        if (auto* item = self.Get()) item->UpdateUI();
    };
    const std::string id(GlobalInfo::UISellBoosterPopup);
    if (!CanvasManager::Push(id, UIParamList{Type, false, refresh}))
        engine::Log::Error("pre-play: the booster sale popup could not be opened");
}

void BoosterPrePlayItem::Punch() {
    // The picture bounces; the board itself already grows while pressed.
    if (!ImgIcon.Get()) return;
    GameObject* target = ImgIcon.Get()->gameObject();
    // A quick second tap can arrive during the 0.22 s bounce. Stopping the running one and
    // resetting the scale makes the new bounce start from 1 and not from a half-grown picture.
    engine::Tweens::Kill(target);
    target->transform().SetLocalScale({1, 1});
    auto seq = engine::Sequence::Create();
    seq.Append(engine::Tween::Scale(target, 1.18f, 0.08f).SetEase(engine::Ease::OutQuad));
    seq.Append(engine::Tween::Scale(target, 1.0f, 0.14f).SetEase(engine::Ease::OutBack));
    seq.SetTarget(target).SetUpdate(true);
}

// ---- PrePlayNewPopup ------------------------------------------------------------------------

void PrePlayNewPopup::Awake() {
    if (!boosterRainbowConfig) boosterRainbowConfig = LookUpBooster(BoosterType::Rainbow);
    if (!boosterThunderConfig) boosterThunderConfig = LookUpBooster(BoosterType::Thunder);
    preplay::BindPlayAndQuit(this);
}

void PrePlayNewPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
    // The requested level is the fallback; the action and challenge flag are cleared as well, so
    // an opening without parameters doesn't inherit those of the one before.
    LevelIndex = GameManager::RequestedLevelIndex;
    callback_ = nullptr;
    challenge_ = false;
    if (initParams) {
        if (initParams->size() != 3)
            engine::Log::Warning("pre-play: expected 3 parameters (level, action, challenge), got {}",
                                 initParams->size());
        // The range is checked on the double before the cast, as converting an out-of-range value
        // to int is undefined. 11.0 gives index 11, shown as level 12; -1 or MaxLevel keeps the
        // requested level and logs a warning.
        if (std::optional<double> index = UIParamNumber(initParams, 0); index && *index >= 0 &&
                                                                       *index < GameConfig::MaxLevel) {
            LevelIndex = static_cast<int>(*index);
        } else if (UIParamCount(initParams) > 0) {
            engine::Log::Warning("pre-play: unusable level index; showing level {}", LevelIndex + 1);
        }
        callback_ = UIParamAction(initParams, 1);
        if (const bool* challenge = UIParam<bool>(initParams, 2)) challenge_ = *challenge;
    }

    // Set on every opening, in both directions, because an earlier opening with an action may have
    // left the button hidden.
    if (auto* quit = ButtonQuit.Get()) quit->gameObject()->SetActive(!callback_);
    if (auto* name = TextLevelName.Get()) {
        name->gameObject()->SetActive(!challenge_);
        name->SetParameterValue("LevelView", std::to_string(LevelIndex + 1));
    }
    if (TextChallenge) TextChallenge->SetActive(challenge_);
    preplay::SetMoves(TextLevelContent.Get(), paramLevelContent, LevelIndex);
    UpdateStars(challenge_);
    // Has to come after LevelIndex is settled: UpdateUI compares it with the newest level to
    // decide whether a booster is forced.
    for (auto& item : Boosters)
        if (auto* b = item.Get()) b->UpdateUI();
}

void PrePlayNewPopup::UpdateStars(bool isChallenge) {
    const GameConfigValues& config = GameConfig::Values();
    // A challenge shows zero earned stars, whatever the player has earned on this level.
    ShowPrePlayStars(Star, isChallenge ? 0 : PrePlayEarnedStars(LevelIndex), config.BigStarOnNew, config.BigStarOffNew);
}

void PrePlayNewPopup::HandleSafeChoice() {
    auto* quit = ButtonQuit.Get();
    // Click comes first so the button's own handler does the closing; when there is no button or
    // it refuses the click, Quit is called directly.
    if (!quit || !quit->Click()) Quit();
}

void PrePlayNewPopup::Play() {
    if (!IsOpen()) return;  // a second tap in the frame it closed
    // Closing comes before the action runs: the action may open this popup again, and a later Pop
    // would close that new opening.
    Pop();
    auto chosen = [this](size_t i) {
        const BoosterPrePlayItem* item = Boosters[i].Get();
        return item && item->isUnlock && item->IsSelect();
    };
    // Both flags are written on every Play, false included, so a pick from an earlier level can't
    // carry over.
    LevelManager::UseRainbowPrePlay = chosen(0);
    LevelManager::UseThunderPrePlay = chosen(1);
    // A booster comes free with the level where it unlocks; otherwise the choice is paid from
    // stock.
    GameData* data = GameData::I();
    const std::pair<bool, const std::optional<BoosterConfigItem>*> picks[2] = {
        {LevelManager::UseRainbowPrePlay, &boosterRainbowConfig}, {LevelManager::UseThunderPrePlay, &boosterThunderConfig}};
    for (const auto& [picked, config] : picks) {
        if (!picked || !*config) continue;
        // Compares a 1-based unlock level with the 0-based index: LevelUnlock 8 is free at
        // LevelIndex 7. The player's progress plays no part in this test.
        if ((*config)->LevelUnlock == LevelIndex + 1) continue;
        if (data) data->AddBooster((*config)->Type, -1);
    }
    if (callback_) {
        // The opener starts the level; taken first, as it may open this popup again.
        std::function<void()> action = std::move(callback_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly for
        // HasCallback. This must precede the call, since a reopening inside the action sets a new
        // callback_ that a later reset would wipe.
        callback_ = nullptr;
        action();
        return;
    }
    StartNormalLevel(LevelIndex);
}

// Leaves stock, LevelManager's flags and the items' choices untouched, and does not run the
// opener's action.
void PrePlayNewPopup::Quit() {
    if (!IsOpen()) return;
    Pop();
    SoundExt::PlaySound(SoundSlot::popup_out);
}

// ---- template -------------------------------------------------------------------------------

namespace {

BoosterPrePlayItem* BuildItem(GameObject* parent, std::string name, BoosterType type, Vec2 pos) {
    GameObject* root = kit::Node(parent, std::move(name), {0.5f, 1}, pos, {280, 280});
    auto* item = root->AddComponent<BoosterPrePlayItem>();
    item->Type = type;

    Image* board = kit::AddImage(root, "Board", item->SpriteBoardOnOff[0], {0.5f, 0.5f}, {0, 0}, {270, 270},
                                 engine::ui::ImageType::Sliced);
    // The board takes the taps, and the picture, badges and lock are its children, so they scale
    // with it while pressed.
    board->SetRaycastTarget(true);
    auto* button = board->gameObject()->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(board);
    board->gameObject()->AddComponent<UIButtonScaleOnTouch>();
    item->ImgBoard.Reset(board);
    item->ButtonSelect.Reset(button);
    GameObject* face = board->gameObject();

    // Created without a sprite; the item's Awake fills it from the catalogue entry.
    Image* icon = kit::AddImage(face, "Icon", "", {0.5f, 0.5f}, {0, 8}, {190, 190});
    icon->SetPreserveAspect(true);
    item->ImgIcon.Reset(icon);

    // Unlocked: the stock badge or the plus badge at the top right, the tick at the bottom right.
    GameObject* unlock = kit::FillNode(face, "GroupUnlock");
    item->GroupUnlock = unlock;
    Image* badge = kit::AddImage(unlock, "Number", "badge", {1, 1}, {22, 22}, {96, 96});
    item->ObjNumber = badge->gameObject();
    item->TextNumber.Reset(kit::AddLabel(item->ObjNumber, "", "0", 48, Color::White(), Color::Hex(0xFFE6EC),
                                         kit::kRibbonInk, 5));
    Image* plus = kit::AddImage(unlock, "Plus", "circle", {1, 1}, {22, 22}, {96, 96});
    plus->SetColor(Color::Hex(0x3DB84A));
    kit::AddImage(plus->gameObject(), "Icon", "icon_plus", {0.5f, 0.5f}, {0, 0}, {60, 60});
    item->ObjPlus = plus->gameObject();
    Image* check = kit::AddImage(unlock, "Check", "circle", {1, 0}, {22, -22}, {100, 100});
    check->SetColor(Color::Hex(0x3DB84A));
    kit::AddImage(check->gameObject(), "Icon", "icon_check", {0.5f, 0.5f}, {0, 0}, {66, 66});
    item->ObjCheck = check->gameObject();

    // Locked: a padlock over the picture and the level it opens at.
    GameObject* lock = kit::FillNode(face, "GroupLock");
    item->GroupLock = lock;
    Image* padlock = kit::AddImage(lock, "Lock", "icon_lock", {0.5f, 0.5f}, {0, 24}, {120, 120});
    padlock->SetPreserveAspect(true);
    Image* plate = kit::AddImage(lock, "LevelPlate", "panel_dark", {0.5f, 0}, {0, -26}, {240, 76},
                                 engine::ui::ImageType::Sliced);
    OutlinedText* level =
        kit::AddLabel(plate->gameObject(), "Level_Name", "", 40, Color::White(), Color::Hex(0xE8F0FF), kit::kNavy, 4);
    // UpdateUI fills the level number in through this LocalizedText, so the handle goes to that
    // component and not to the label itself.
    item->TextLevel.Reset(level->gameObject()->GetComponent<LocalizedText>());
    lock->SetActive(false);
    return item;
}

}  // namespace

GameObject* BuildPrePlayNewPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<PrePlayNewPopup>(scene, parent, "PrePlayNewPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {940, 1320}, "Level_Name");
    GameObject* panel = frame.panel;
    popup->TextLevelName.Reset(frame.title->gameObject()->GetComponent<LocalizedText>());
    // Placed beside the title under the same parent, not inside it: Init hides the title in a
    // challenge, and a child would vanish with it.
    OutlinedText* challenge = kit::AddLabel(frame.title->gameObject()->Parent(), "Challenge_Name", "", 70,
                                            Color::White(), Color::Hex(0xFFE6EC), kit::kRibbonInk, 6);
    challenge->gameObject()->SetName("TextChallenge");
    challenge->gameObject()->SetActive(false);
    popup->TextChallenge = challenge->gameObject();

    popup->Star = preplay::BuildStars(panel, {0, -150});
    popup->TextLevelContent.Reset(preplay::BuildMovesPlate(panel, {0, -445}, popup->paramLevelContent));

    GameObject* caption = kit::Node(panel, "BoostersCaption", {0.5f, 1}, {0, -615}, {760, 70});
    kit::AddLabel(caption, "PrePlayBoosters_Name", "", 50, Color::Hex(0xFFF3C4), Color::Hex(0xFFC94A), kit::kRibbonInk,
                  5);
    // The order is fixed: Play reads item 0 as the Rainbow and item 1 as the Thunder. Offsets of
    // -175 and 175 put the 280-wide items 350 apart, leaving a gap of 70.
    popup->Boosters[0].Reset(BuildItem(panel, "BoosterRainbow", BoosterType::Rainbow, {-175, -705}));
    popup->Boosters[1].Reset(BuildItem(panel, "BoosterThunder", BoosterType::Thunder, {175, -705}));

    popup->ButtonPlay.Reset(
        kit::AddButton(panel, "ButtonPlay", kit::ButtonColour::Green, "Play_Name", {0.5f, 0}, {0, 80}, {520, 170}, 76));
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace game
