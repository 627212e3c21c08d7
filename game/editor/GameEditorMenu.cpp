/*
 * Runs the testers' menu: a template builder lays out fields and buttons, Awake connects them to
 * actions, and the actions change the game's shared singletons directly. The tuning fields make a
 * round trip, filled from GameConfig in Init and parsed back into it on Apply. Actions on saved
 * data go through LoadedData and do nothing until the data is loaded, while board actions look up
 * the current LevelManager. The menu keeps only handles to its widgets, and OnDestroy must undo
 * what Awake subscribed.
 */
#include "game/editor/GameEditorMenu.h"

#include "game/editor/HUDFPS.h"
#include "game/editor/LogConsoleView.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "meta/home/MainMenu.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace game {

using engine::GameObject;
using engine::Vec2;

// ---- numbers ------------------------------------------------------------------------------------

std::string GameEditorMenu::FormatInvariant(float value) {
    // The shortest form of a float needs at most 15 characters, so 32 are ample. to_chars writes
    // no terminator, which is why the string is built from the range up to end: 0.1f gives "0.1".
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<float> GameEditorMenu::ParseInvariant(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so one is dropped here and " +1.5 " still reads
    // as 1.5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1,5" stops at the comma and is refused instead of becoming
    // 1. from_chars also reads "inf" and "nan", so the finite check keeps those out of the physics
    // values.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// ---- actions ------------------------------------------------------------------------------------

namespace {

// Ties an input field to the config value it edits, using pointers to members so that the table
// itself needs no menu or config object. The name is used only in the warning log.
struct TuningField {
    engine::Handle<engine::ui::InputField> GameEditorMenu::*field;
    float GameConfigValues::*value;
    const char* name;
};
// Init, ApplyGameConfig and Update all walk this table. A new row therefore gets filling, parsing
// and protection from the W shortcut together, but its field still has to be created in
// BuildGameEditorMenu.
constexpr TuningField kTuning[] = {
    {&GameEditorMenu::SpeedMoveOnShotInputField, &GameConfigValues::BallMoveSpeed, "BallMoveSpeed"},
    {&GameEditorMenu::ClearOnMatchSpeedInputField, &GameConfigValues::ClearOnMatchSpeed, "ClearOnMatchSpeed"},
    {&GameEditorMenu::DropGravityInputField, &GameConfigValues::DropGravity, "DropGravity"},
    {&GameEditorMenu::PushOnHitInputField, &GameConfigValues::PushOnHit, "PushOnHit"},
    {&GameEditorMenu::DragSpeedInputField, &GameConfigValues::DragSpeed, "DragSpeed"},
};

// Returns null both when there is no GameData and when it has not finished loading, so callers
// need a single check before touching Data.
GameData* LoadedData() {
    GameData* data = GameData::I();
    return data && data->IsLoaded() ? data : nullptr;
}

// The home screen may not exist while a level is open; the changed data then stays as it is and
// nothing is redrawn.
void RefreshHome() {
    if (MainMenu* home = MainMenu::I()) {
        home->UpdateMap();
        home->UpdateLevel();
    }
}

}  // namespace

// Rewrites every tuning field from the live config, so text that was typed but not applied is
// replaced. The values are set without notifying, as this is not an edit by the tester.
void GameEditorMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    GameConfig* config = GameConfig::I();
    if (!config) return;
    for (const auto& t : kTuning)
        if (auto* field = (this->*t.field).Get()) field->SetTextWithoutNotify(FormatInvariant(config->*t.value));
}

void GameEditorMenu::ApplyGameConfig() {
    GameConfig* config = GameConfig::I();
    if (!config) return;
    // Fields are applied one by one, not as a unit: if "abc" stands in one of them, that value is
    // kept and logged while the others still take effect. Blank text counts as not a number.
    for (const auto& t : kTuning) {
        auto* field = (this->*t.field).Get();
        if (!field) continue;
        if (std::optional<float> value = ParseInvariant(field->GetText()))
            config->*t.value = *value;
        else
            engine::Log::Warning("tester menu: {} is not a number ('{}'); kept {}", t.name, field->GetText(),
                                 FormatInvariant(config->*t.value));
    }
}

void GameEditorMenu::JumpToLevel(const std::string& text) {
    int n = 0;
    std::string_view s(text);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Parses an int with the same whole-text rule as ParseInvariant, so "12a" is refused. A number
    // too large for int comes back as an error in ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    GameData* data = LoadedData();
    // The order matters: data is checked before it is dereferenced, and n < 1 is ruled out before
    // the cast, which would turn a negative number into a huge one. With 300 levels, 1 to 300
    // pass.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !data || n < 1 ||
        static_cast<size_t>(n) > data->Data.Levels.size()) {
        // An empty field is ignored silently, since editing can end without anything having been
        // typed.
        if (!s.empty()) engine::Log::Warning("tester menu: no level '{}'", text);
        return;
    }
    // The menu closes only after the number has passed every check, so a mistake leaves it open.
    // Testers type numbers from one and the click handler takes an index: "12" opens index 11.
    Pop();
    MainMenu::OnLevelItemClick(n - 1);
}

void GameEditorMenu::AddCoins() {
    GameData* data = LoadedData();
    if (!data) return;
    SoundExt::PlaySound(SoundSlot::common_getcoin);
    data->CoinEarn(kCheatCoins, "cheat");
    RefreshHome();
}

void GameEditorMenu::UnlockAllLevels() {
    GameData* data = LoadedData();
    if (!data) return;
    // Limits the loop to the levels that exist: 300 levels unlock all 300, while 12000 would
    // unlock the first 10000. The explicit size_t is needed because the two arguments differ in
    // type.
    const size_t n = std::min<size_t>(kUnlockAllCount, data->Data.Levels.size());
    for (size_t i = 0; i < n; ++i) {
        data->Data.Levels[i].IsUnlocked = true;
        data->Data.Levels[i].IsRewarded = true;
    }
    // The loop writes plain fields, which tell nobody about the change, so the data is marked as
    // changed by hand.
    data->SetDataChanged(true);
    RefreshHome();
}

void GameEditorMenu::EnableDailyBonus() {
    GameData* data = LoadedData();
    if (!data) return;
    // Stores yesterday's local date in the short form, as though the bonus had last been taken the
    // day before.
    data->Data.DailyBonusTime = Utility::ToShortDate(Utility::GetCurrentLocalTime().AddDays(-1));
    data->SetDataChanged(true);
}

void GameEditorMenu::UnlockNextLevel() {
    GameData* data = LoadedData();
    if (!data) return;
    const int last = data->LastLevelPlayed();
    // The sign is tested before the cast to size_t, and an index outside the list skips only this
    // reward mark; the calls below still run.
    if (last >= 0 && static_cast<size_t>(last) < data->Data.Levels.size())
        data->Data.Levels[static_cast<size_t>(last)].IsRewarded = true;
    data->UnlockNextLevel(last);
    // Moves the last played index on by one, so repeated presses walk through the levels: 4
    // becomes 5. At 9999 it stays at 9999.
    data->SetLastLevelPlayed(std::min(last + 1, kLastLevelPlayedCap));
    data->SetDataChanged(true);
    RefreshHome();
}

void GameEditorMenu::SetWin() {
    // Acts only on a board that is both shown and in play, so pressing the button from the home
    // screen or after the level has ended does nothing.
    if (LevelManager* board = LevelManager::I(); board && board->gameObject()->ActiveInHierarchy() && board->IsPlaying)
        board->CheatComplete();
}

void GameEditorMenu::SetMoves() {
    LevelManager* board = LevelManager::I();
    if (!board) return;
    board->MoveLeft = kCheatMoves;
    // The board's count and the number on the level screen are separate, so both are set. The
    // screen may be absent, and then only the board changes.
    if (auto* hud = CanvasManager::GetMenuAs<InGameMenu>(std::string(GlobalInfo::UIMenuInGame))) hud->SetMoves(kCheatMoves);
}

void GameEditorMenu::SetComplete() {
    LevelManager* board = LevelManager::I();
    if (!board || !board->IsPlaying) return;
    // Loops over a copy of the list, so it stays valid even if the board's own list changes while
    // the flags are cleared. This only unmarks the balls; whatever follows from that is left to
    // the board.
    for (Ball* ball : std::vector<Ball*>(board->Board().RootBalls()))
        if (ball) ball->IsRoot = false;
}

void GameEditorMenu::AddQuest(int amount) {
    // The weekend quest is not part of this build: there is no quest definition to count into.
    engine::Log::Warning("tester menu: no weekend quest is running, {} not added", amount);
}

HUDFPS* GameEditorMenu::FindFps() {
    engine::Camera* camera = engine::Camera::Main();
    // The camera is searched first, but a miss still falls through to the game manager. A readout
    // added before the camera existed is thus found later, and ToggleFps removes it instead of
    // adding a second one.
    if (HUDFPS* fps = camera ? camera->gameObject()->GetComponent<HUDFPS>() : nullptr) return fps;
    GameManager* gm = GameManager::I();
    return gm ? gm->gameObject()->GetComponent<HUDFPS>() : nullptr;
}

void GameEditorMenu::ToggleFps() {
    if (HUDFPS* fps = FindFps()) {
        // Destroys only the component, not the camera or game manager carrying it;
        // HUDFPS::OnDestroy then takes its window away.
        fps->gameObject()->GetScene().Destroy(fps);
        return;
    }
    // The main camera comes with the first level; until then the game manager carries it.
    engine::Camera* camera = engine::Camera::Main();
    GameManager* gm = GameManager::I();
    if (engine::GameObject* host = camera ? camera->gameObject() : gm ? gm->gameObject() : nullptr)
        host->AddComponent<HUDFPS>();
}

void GameEditorMenu::ToggleVideoMode() {
    LevelManager::IsVideoMode = !LevelManager::IsVideoMode;
    // The flag is flipped before the event fires, so listeners that read IsVideoMode see the new
    // state.
    LevelManager::OnVideoModeOnOff.Invoke();
}

void GameEditorMenu::ToggleLogConsole() {
    GameManager* gm = GameManager::I();
    GameObject* console = gm ? gm->InGameDebugConsole() : nullptr;
    if (!console) return;
    console->SetActive(!console->ActiveSelf());
    // Over everything, the tester menu included.
    if (console->ActiveSelf()) console->SetAsLastSibling();
}

// ---- wiring -------------------------------------------------------------------------------------

void GameEditorMenu::Wire(engine::ui::Button* button, void (*action)()) {
    // Registers with this menu as owner, although the action itself needs no object, so that
    // OnDestroy can remove it with RemoveOwner. A missing button is skipped.
    if (button) button->OnClick().Add([action] { action(); }, this);
}

// Subscribes only through handles that are filled at this moment, so the template must have set
// them before Awake runs. Actions that need the menu capture this; the static ones go through
// Wire, whose plain function pointer also accepts lambdas without captures.
void GameEditorMenu::Awake() {
    const auto apply = [this] { ApplyGameConfig(); };
    if (auto* b = ButtonApplyGameConfig.Get()) b->OnClick().Add(apply, this);
    if (auto* b = ButtonApplyAndUploadGameConfig.Get()) b->OnClick().Add(apply, this);
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { Pop(); }, this);
    if (auto* f = InputLevel.Get()) f->OnEndEdit().Add([this](const std::string& text) { JumpToLevel(text); }, this);
    Wire(ButtonRemoveAllBall.Get(), &SetComplete);
    Wire(ButtonAdd1000Coins.Get(), &AddCoins);
    Wire(ButtonUnlockAllLevel.Get(), &UnlockAllLevels);
    Wire(ButtonEnableDailyBonus.Get(), &EnableDailyBonus);
    Wire(ButtonUnlockNextLevel.Get(), &UnlockNextLevel);
    Wire(ButtonSetWin.Get(), &SetWin);
    Wire(Button1MoveLeft.Get(), &SetMoves);
    Wire(ButtonResetQuest.Get(), &GameManager::ResetQuestData);
    Wire(ButtonAdd10Quest.Get(), [] { AddQuest(1); });
    Wire(ButtonAdd20Quest.Get(), [] { AddQuest(5); });
    Wire(ButtonAdd50Quest.Get(), [] { AddQuest(50); });
    Wire(ShowHideFPS.Get(), &ToggleFps);
    Wire(OnOffVideoMode.Get(), &ToggleVideoMode);
    Wire(OnOffLockViewer.Get(), &ToggleLogConsole);
    Wire(ButtonResetData.Get(), &GameManager::ResetData);
    Wire(ButtonResetChallenge.Get(), &GameManager::ResetChallengeData);
    Wire(ButtonSetCoin0.Get(), [] {
        GameManager::SetCoin0();
        RefreshHome();
    });
}

void GameEditorMenu::OnDestroy() {
    // This list has to match the buttons connected in Awake. Several callbacks capture this, so
    // one left behind on a surviving button would call into a destroyed menu. Widgets that went
    // first give null and are skipped.
    for (auto* b : {ButtonApplyGameConfig.Get(), ButtonApplyAndUploadGameConfig.Get(), ButtonQuit.Get(),
                    ButtonRemoveAllBall.Get(), ButtonAdd1000Coins.Get(), ButtonUnlockAllLevel.Get(),
                    ButtonEnableDailyBonus.Get(), ButtonUnlockNextLevel.Get(), ButtonSetWin.Get(), Button1MoveLeft.Get(),
                    ButtonResetQuest.Get(), ButtonAdd10Quest.Get(), ButtonAdd20Quest.Get(), ButtonAdd50Quest.Get(),
                    ShowHideFPS.Get(), OnOffVideoMode.Get(), OnOffLockViewer.Get(), ButtonResetData.Get(),
                    ButtonResetChallenge.Get(), ButtonSetCoin0.Get()})
        if (b) b->OnClick().RemoveOwner(this);
    if (auto* f = InputLevel.Get()) f->OnEndEdit().RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void GameEditorMenu::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::W)) return;
    // Typing a "w" into a field is not the shortcut.
    for (const auto& t : kTuning)
        if (auto* f = (this->*t.field).Get(); f && f->IsFocused()) return;
    // The level field is not part of kTuning, so it needs its own focus check.
    if (auto* f = InputLevel.Get(); f && f->IsFocused()) return;
    SetComplete();
}

// ---- template -----------------------------------------------------------------------------------

namespace {

const engine::Color kSlate{0.12f, 0.14f, 0.22f, 0.96f};
const engine::Color kLabel{0.86f, 0.9f, 1.0f, 1};

engine::ui::Text* AddPlainText(GameObject* parent, std::string_view text, float size, engine::Color colour,
                               engine::ui::Alignment align) {
    GameObject* g = engine::ui::CreateUIObject("Text", parent);
    engine::ui::RectOf(g)->Stretch();
    auto* t = g->AddComponent<engine::ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(colour);
    t->SetAlignment(align);
    // Rich text is off so that angle brackets, including any typed into a field, appear as written
    // and are not read as tags.
    t->SetRichText(false);
    t->SetRaycastTarget(false);
    return t;
}

// The default width of 470 suits the two columns at -245 and 245: their centres lie 490 apart,
// which leaves a gap of 20.
engine::ui::Button* AddTesterButton(GameObject* panel, std::string name, std::string_view label, Vec2 pos,
                                    kit::ButtonColour colour = kit::ButtonColour::Blue, Vec2 size = {470, 96}) {
    engine::ui::Button* button = kit::AddButton(panel, std::move(name), colour, "", {0.5f, 1}, pos, size, 38);
    if (auto* text = button->gameObject()->GetComponentInChildren<OutlinedText>(true)) text->SetText(label);
    return button;
}

engine::ui::InputField* AddField(GameObject* panel, std::string name, std::string_view label, float y) {
    GameObject* row = kit::Node(panel, name + "Row", {0.5f, 1}, {0, y}, {960, 78});
    GameObject* caption = kit::Node(row, "Label", {0, 0.5f}, {20, 0}, {500, 78});
    AddPlainText(caption, label, 36, kLabel, engine::ui::Alignment::MiddleLeft);
    // The name may be moved only here, after the row above has built its own name from it.
    auto* back = kit::AddImage(row, std::move(name), "", {1, 0.5f}, {-20, 0}, {380, 70});
    back->SetColor({0.95f, 0.96f, 1, 1});
    // The box takes the touches for the InputField on the same object; the text lying over it has
    // raycasts switched off.
    back->SetRaycastTarget(true);
    auto* field = back->gameObject()->AddComponent<engine::ui::InputField>();
    engine::ui::Text* value = AddPlainText(back->gameObject(), "", 36, {0.1f, 0.1f, 0.2f, 1}, engine::ui::Alignment::MiddleLeft);
    engine::ui::RectOf(value->gameObject())->Stretch({16, 0}, {-16, 0});
    field->SetTextComponent(value);
    // Sixteen characters hold any value FormatInvariant can write, the longest being sign, nine
    // digits, point and a four-character exponent.
    field->SetCharacterLimit(16);
    return field;
}

}  // namespace

// Creates the whole tree in code and stores each widget in its handle on the menu, which is the
// link Awake, Init and OnDestroy rely on.
GameObject* BuildGameEditorMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<GameEditorMenu>(scene, parent, "GameEditorMenu", eUILayer::Popup);
    GameObject* root = menu->gameObject();
    auto* dim = kit::AddImage(root, "Backdrop", "", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    dim->SetColor(kit::kDim);
    // Catches touches beside the panel so that they do not reach the screen below.
    dim->SetRaycastTarget(true);
    auto* panelImage = kit::AddImage(root, "Panel", "", {0.5f, 0.5f}, {0, 0}, {1040, 1860});
    panelImage->SetColor(kSlate);
    GameObject* panel = panelImage->gameObject();
    GameObject* title = kit::Node(panel, "Title", {0.5f, 1}, {0, -20}, {900, 90});
    AddPlainText(title, "Tester menu", 56, engine::Color::White(), engine::ui::Alignment::MiddleCenter);

    // y is a running cursor that moves down from the panel's top. Each "y -= 86" inside a call
    // steps first and then passes the result, so the five fields sit at -130, -216, -302, -388 and
    // -474.
    float y = -130;
    menu->SpeedMoveOnShotInputField.Reset(AddField(panel, "SpeedMoveOnShotInputField", "Shot speed", y));
    menu->ClearOnMatchSpeedInputField.Reset(AddField(panel, "ClearOnMatchSpeedInputField", "Clear speed", y -= 86));
    menu->DropGravityInputField.Reset(AddField(panel, "DropGravityInputField", "Drop gravity", y -= 86));
    menu->PushOnHitInputField.Reset(AddField(panel, "PushOnHitInputField", "Push on hit", y -= 86));
    menu->DragSpeedInputField.Reset(AddField(panel, "DragSpeedInputField", "Aim speed", y -= 86));
    y -= 96;
    menu->ButtonApplyGameConfig.Reset(AddTesterButton(panel, "ButtonApplyGameConfig", "Apply", {-245, y},
                                                      kit::ButtonColour::Green));
    menu->ButtonApplyAndUploadGameConfig.Reset(AddTesterButton(panel, "ButtonApplyAndUploadGameConfig",
                                                               "Apply and keep", {245, y}, kit::ButtonColour::Green));
    menu->InputLevel.Reset(AddField(panel, "InputLevel", "Go to level", y -= 116));

    // Describes one grid button; its place in the array decides its place on the panel, and the
    // member pointer says which handle receives it.
    struct Entry {
        engine::Handle<engine::ui::Button> GameEditorMenu::*field;
        const char* name;
        const char* label;
        kit::ButtonColour colour;
    };
    const Entry entries[] = {
        {&GameEditorMenu::ButtonAdd1000Coins, "ButtonAdd1000Coins", "+1000 coins", kit::ButtonColour::Orange},
        {&GameEditorMenu::ButtonSetCoin0, "ButtonSetCoin0", "Coins to 0", kit::ButtonColour::Orange},
        {&GameEditorMenu::ButtonUnlockAllLevel, "ButtonUnlockAllLevel", "Unlock all levels", kit::ButtonColour::Blue},
        {&GameEditorMenu::ButtonUnlockNextLevel, "ButtonUnlockNextLevel", "Unlock next level", kit::ButtonColour::Blue},
        {&GameEditorMenu::ButtonEnableDailyBonus, "ButtonEnableDailyBonus", "Daily bonus again", kit::ButtonColour::Blue},
        {&GameEditorMenu::ButtonSetWin, "ButtonSetWin", "Win the level", kit::ButtonColour::Green},
        {&GameEditorMenu::Button1MoveLeft, "Button1MoveLeft", "2 moves left", kit::ButtonColour::Green},
        {&GameEditorMenu::ButtonRemoveAllBall, "ButtonRemoveAllBall", "Drop top balls (W)", kit::ButtonColour::Green},
        {&GameEditorMenu::ButtonResetQuest, "ButtonResetQuest", "Reset quest", kit::ButtonColour::Red},
        {&GameEditorMenu::ButtonResetChallenge, "ButtonResetChallenge", "Reset challenge", kit::ButtonColour::Red},
        {&GameEditorMenu::ButtonAdd10Quest, "ButtonAdd10Quest", "Quest +1", kit::ButtonColour::Blue},
        {&GameEditorMenu::ButtonAdd20Quest, "ButtonAdd20Quest", "Quest +5", kit::ButtonColour::Blue},
        {&GameEditorMenu::ButtonAdd50Quest, "ButtonAdd50Quest", "Quest +50", kit::ButtonColour::Blue},
        {&GameEditorMenu::ShowHideFPS, "ShowHideFPS", "FPS on / off", kit::ButtonColour::Grey},
        {&GameEditorMenu::OnOffVideoMode, "OnOffVideoMode", "Video mode", kit::ButtonColour::Grey},
        {&GameEditorMenu::OnOffLockViewer, "OnOffLockViewer", "Log console", kit::ButtonColour::Grey},
        {&GameEditorMenu::ButtonResetData, "ButtonResetData", "Reset all data", kit::ButtonColour::Red},
        {&GameEditorMenu::ButtonQuit, "ButtonQuit", "Close", kit::ButtonColour::Grey},
    };
    y -= 110;
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Fills the grid left to right in two columns: index 5 goes right, in row 5 / 2 = 2. With
        // y at -796 that row is at -1008. The 18 entries make nine rows, the last at -1644, so a
        // longer list needs the panel's height checked.
        const float x = i % 2 == 0 ? -245.f : 245.f;
        const float rowY = y - static_cast<float>(i / 2) * 106.f;
        (menu->*e.field).Reset(AddTesterButton(panel, e.name, e.label, {x, rowY}, e.colour));
    }
    // Hidden once complete, so building the template shows nothing by itself.
    root->SetActive(false);
    return root;
}

void RegisterGameEditorMenu() {
    RegisterMenu(GameEditorMenu::kIdentifier, BuildGameEditorMenu);
    RegisterLogConsole();
}

}  // namespace game
