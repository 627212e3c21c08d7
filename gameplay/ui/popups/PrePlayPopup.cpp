/*
 * Opens a level from the map: a popup is built hidden, filled when it opens, and its Play button
 * hands the level over to the game. The level index travels through
 * GameManager::RequestedLevelIndex: Init reads it into levelIndex_, the move count and stars are
 * looked up from that copy, and Play passes the copy to StartNormalLevel, which writes it back
 * before starting the game. The move count, star and start helpers are free functions, so another
 * popup can use them without a PrePlayPopup object. Indices are 0-based throughout; the player
 * sees index + 1.
 */
#include "gameplay/ui/popups/PrePlayPopup.h"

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
#include "gameplay/board/LevelManager.h"
#include "gameplay/level/LevelConfig.h"
#include "gameplay/ui/popups/PrePlayNewPopup.h"
#include "gameplay/ui/popups/SellBoosterPopup.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <string>

namespace game {

using engine::GameObject;

void RegisterPrePlayPopups() {
    RegisterMenu(GlobalInfo::UIPrePlayPopup, BuildPrePlayPopup);
    RegisterMenu(GlobalInfo::UIPrePlayNewPopup, BuildPrePlayNewPopup);
    RegisterMenu(GlobalInfo::UISellBoosterPopup, BuildSellBoosterPopup);
}

// ---- shared by both level-start popups ------------------------------------------------------

std::optional<int> PrePlayMoveCount(int levelIndex) {
    // MaxLevel is an exclusive limit: the last valid index is MaxLevel - 1. The mapping calls
    // below take the 1-based number, so the check has to come before them.
    if (levelIndex < 0 || levelIndex >= GameConfig::MaxLevel) {
        engine::Log::Warning("pre-play: level index {} is out of range", levelIndex);
        return std::nullopt;
    }
    const int view = levelIndex + 1;
    const int number = GameConfig::GetLevelMappingIndex(view);
    // The count must be the one the level then starts with, so it is read from the folder the
    // board loads the level from: the new level set when the remote switch asks for it and the
    // level is there, else the standard one.
    GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
    std::string path = LevelAssetPath(kLevelsFolder, number);
    // The standard path is the starting choice and is replaced only when all three conditions
    // hold. A missing file in the new folder therefore falls back quietly instead of failing the
    // load.
    if (remote && remote->UseNewLevel() && LevelExists(LevelAssetPath(kLevelsNewFolder, number)))
        path = LevelAssetPath(kLevelsNewFolder, number);
    std::optional<LevelConfig> level = LoadLevel(path);
    if (!level) {
        engine::Log::Warning("pre-play: no level data at {} for level {}", path, view);
        return std::nullopt;
    }
    // The sum is kept in long long so that a large product or bonus is cut to INT_MAX at the end
    // instead of overflowing. For example, 20 moves with a modifier of 1 and a remote value of 3
    // give 23; with a remote value of -25 the sum is -5, which is shown as 1.
    long long moves = static_cast<long long>(level->MoveLeft) * GameConfig::GetLevelMappingModifier(view);
    if (remote) moves += remote->GetMoveLeftPlus(levelIndex);
    // A long win streak under a large remote reduction can take the budget to zero or below; a
    // level always starts with at least one move.
    if (moves < 1) {
        engine::Log::Warning("pre-play: level {} would start with {} moves; showing 1", view, moves);
        moves = 1;
    }
    return static_cast<int>(std::min<long long>(moves, INT_MAX));
}

int PrePlayEarnedStars(int levelIndex) {
    const GameData* data = GameData::I();
    // The save may hold fewer levels than the game has, so an index past its end means nothing
    // earned yet. The negative test comes before the cast to size_t.
    if (!data || levelIndex < 0 || static_cast<size_t>(levelIndex) >= data->Data.Levels.size()) return 0;
    return std::clamp(data->Data.Levels[static_cast<size_t>(levelIndex)].Stars, 0, 3);
}

// Lights stars from index 0 upwards: with earned = 2, the first two get onSprite and the third
// offSprite. Both sprites are set on every call, so a popup that is opened again for another level
// keeps no stars from the last one. Empty handles are skipped.
void ShowPrePlayStars(const std::array<engine::Handle<engine::ui::Image>, 3>& stars, int earned,
                      const std::string& onSprite, const std::string& offSprite) {
    for (int i = 0; i < 3; ++i) {
        engine::ui::Image* star = stars[static_cast<size_t>(i)].Get();
        if (!star) continue;
        star->SetSprite(engine::Art::Sprite(i < earned ? onSprite : offSprite));
    }
}

void StartNormalLevel(int levelIndex) {
    // The index and the mode are shared static state and are written before StartGame, so they are
    // already in place when it runs.
    GameManager::RequestedLevelIndex = levelIndex;
    LevelManager::PlayingMode = PlayingMode::Normal;
    if (GameManager* gm = GameManager::I()) {
        gm->StartGame();
    } else {
        engine::Log::Error("pre-play: no game manager to start level {}", levelIndex + 1);
    }
    if (BaseUIMenu* home = CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UIMenuMain))) home->Pop();
}

namespace preplay {

// The returned array runs from left to right, the order in which ShowPrePlayStars lights it. The
// empty star sprite given here is a placeholder until that call.
std::array<engine::Handle<engine::ui::Image>, 3> BuildStars(GameObject* panel, engine::Vec2 pos) {
    GameObject* group = kit::Node(panel, "Stars", {0.5f, 1}, pos, {700, 260});
    std::array<engine::Handle<engine::ui::Image>, 3> stars;
    // Left and right sit lower and smaller, the middle one crowns the row.
    const engine::Vec2 at[3] = {{-215, -40}, {0, 10}, {215, -40}};
    const float size[3] = {190, 240, 190};
    for (int i = 0; i < 3; ++i) {
        auto* star = kit::AddImage(group, "Star" + std::to_string(i + 1), "star_empty", {0.5f, 0.5f}, at[i],
                                   {size[i], size[i]});
        star->SetPreserveAspect(true);
        stars[static_cast<size_t>(i)].Reset(star);
    }
    return stars;
}

LocalizedText* BuildMovesPlate(GameObject* panel, engine::Vec2 pos, const std::string& param) {
    auto* plate = kit::AddImage(panel, "Moves", "panel_inset", {0.5f, 1}, pos, {620, 140},
                                engine::ui::ImageType::Sliced);
    GameObject* g = plate->gameObject();
    auto* icon = kit::AddImage(g, "Icon", "ball_blue", {0, 0.5f}, {34, 0}, {96, 96});
    icon->SetPreserveAspect(true);
    GameObject* area = kit::FillNode(g, "Text", {140, 10}, {-30, -10});
    OutlinedText* label =
        kit::AddLabel(area, "PrePlayMoves_Name", "", 64, engine::Color::White(), engine::Color::Hex(0xE8F0FF), kit::kNavy, 6);
    // The label is created with a term and the LocalizedText is then taken from the same object;
    // without that component the next line would dereference null. The "0" fills the parameter
    // until SetMoves writes the real count.
    auto* text = label->gameObject()->GetComponent<LocalizedText>();
    text->SetParameterValue(param, "0");
    return text;
}

// Sets the active state on each call, so a line hidden for one unreadable level comes back when
// the popup next opens on a readable one. The old number stays in the text while it is hidden.
void SetMoves(LocalizedText* text, const std::string& param, int levelIndex) {
    if (!text) return;
    std::optional<int> moves = PrePlayMoveCount(levelIndex);
    text->gameObject()->SetActive(moves.has_value());
    if (moves) text->SetParameterValue(param, std::to_string(*moves));
}

}  // namespace preplay

// ---- PrePlayPopup ---------------------------------------------------------------------------

void PrePlayPopup::Awake() {
    // The binding reads ButtonPlay and ButtonQuit once, so the builder must have assigned them
    // before Awake runs; an empty handle gets no click handler.
    preplay::BindPlayAndQuit(this);
}

// Runs on each opening and refreshes everything that depends on the level. Index 11, for example,
// is shown as level 12. Keeping the index in levelIndex_ means Play starts the level that was
// shown, even if RequestedLevelIndex changes while the popup is up.
void PrePlayPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
    levelIndex_ = GameManager::RequestedLevelIndex;
    if (auto* name = TextLevelName.Get()) name->SetParameterValue("LevelView", std::to_string(levelIndex_ + 1));
    preplay::SetMoves(TextLevelContent.Get(), paramLevelContent, levelIndex_);
    UpdateStars();
}

void PrePlayPopup::UpdateStars() {
    const GameConfigValues& config = GameConfig::Values();
    ShowPrePlayStars(Star, PrePlayEarnedStars(levelIndex_), config.LevelItemStarOn, config.LevelItemStarBg);
}

void PrePlayPopup::Play() {
    if (!IsOpen()) return;  // a second tap in the frame it closed
    Pop();
    StartNormalLevel(levelIndex_);
}

// Reached from the close button and from HandleSafeChoice. The open check keeps a repeated request
// from popping again or replaying the sound.
void PrePlayPopup::Quit() {
    if (!IsOpen()) return;
    Pop();
    SoundExt::PlaySound(SoundSlot::popup_out);
}

GameObject* BuildPrePlayPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<PrePlayPopup>(scene, parent, "PrePlayPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1000}, "Level_Name");
    GameObject* panel = frame.panel;
    popup->TextLevelName.Reset(frame.title->gameObject()->GetComponent<LocalizedText>());

    popup->Star = preplay::BuildStars(panel, {0, -150});
    // The plate gets the same parameter name that Init later passes to SetMoves; if the two
    // differed, the number would not reach the text.
    popup->TextLevelContent.Reset(preplay::BuildMovesPlate(panel, {0, -470}, popup->paramLevelContent));

    popup->ButtonPlay.Reset(
        kit::AddButton(panel, "ButtonPlay", kit::ButtonColour::Green, "Play_Name", {0.5f, 0}, {0, 80}, {520, 170}, 76));
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace game
