// The level-start popups in the real game: the booster items' states and the stock they take,
// what Play starts, the moves and stars they show, and the challenge variant. Pictures of the
// three popups are written into the folder ZEPPORINE_PREPLAY_SHOTS names, when set.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/CanvasManager.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/level/LevelConfig.h"
#include "gameplay/ui/popups/PrePlayNewPopup.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "gameplay/ui/popups/SellBoosterPopup.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace game;
using testsupport::GameHarness;

namespace {

// Boots the real game, brings it to the home screen and opens the level-start popups through
// CanvasManager, so the checks run against live menus and the live save. A test first sets
// progress, stock or remote values, then opens a popup, acts on it, and reads back the item flags,
// the static choices in LevelManager, the saved stock and the count of level starts. Popup objects
// are reused after they close, so a booster choice survives from one opening to the next. Some
// tests rely on that and others clear it first.
const std::string kPrePlay(GlobalInfo::UIPrePlayPopup);
const std::string kPrePlayNew(GlobalInfo::UIPrePlayNewPopup);
const std::string kSell(GlobalInfo::UISellBoosterPopup);

// The shipped catalogue unlocks the Rainbow at level 12 and the Thunder at level 19.
constexpr int kRainbowUnlock = 12;
// Unlock levels count from one while level indices count from zero, so the Thunder's level 19 is
// index 18 and the Rainbow's level 12 is index 11. That is why the cases write the unlock level as
// the constant minus one.
constexpr int kThunderUnlock = 19;

// googletest builds a new fixture, and with it a new harness, for each test. Only static game
// state can leak between tests, and TearDown resets the part these tests change directly or
// through Play.
class PrePlayPopupTest : public ::testing::Test {
protected:
    // The order matters: the popups are registered after boot and before anything is pushed, and
    // the game must have reached the in-level display before it can leave for home. A failed
    // assertion here makes googletest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(game_.Boot());
        RegisterPrePlayPopups();
        // The very first run goes straight into level 1; the tests start from the home screen.
        ASSERT_TRUE(game_.StepUntil([&] { return game_.Screen(std::string(GlobalInfo::UIMenuInGame)) != nullptr; }, 12));
        GameManager::LeaveLevelForHome();
        game_.StepSeconds(0.5);
        ASSERT_NE(game_.Screen(std::string(GlobalInfo::UIMenuMain)), nullptr);
        data_ = GameData::I();
        ASSERT_NE(data_, nullptr);
        const auto& boosters = GameConfig::Values().BoosterConfig;
        // The case tables below are computed from the two constants. If the catalogue moves an
        // unlock level, the run stops here with a clear cause instead of failing in scattered
        // expectations.
        ASSERT_EQ(boosters.GetBoosterConfigItem(BoosterType::Rainbow)->LevelUnlock, kRainbowUnlock);
        ASSERT_EQ(boosters.GetBoosterConfigItem(BoosterType::Thunder)->LevelUnlock, kThunderUnlock);
    }
    // These are static members that outlive the fixture. Without the reset, a booster chosen by
    // one test's Play or a leftover challenge mode would be seen by the next test in the same
    // process.
    void TearDown() override {
        LevelManager::UseRainbowPrePlay = false;
        LevelManager::UseThunderPrePlay = false;
        LevelManager::PlayingMode = PlayingMode::Normal;
        PrePlayNewPopup::LevelIndex = 0;
    }

    // The newest level reached, with every level up to it unlocked.
    void Reach(int maxLevelPlayed) {
        // The level is inclusive, so Reach(8) unlocks indices 0 to 8. Levels are only ever
        // unlocked here: a later call with a smaller number leaves the higher ones open. The size
        // check keeps the loop inside the saved list.
        data_->SetMaxLevelPlayed(maxLevelPlayed);
        for (int i = 0; i <= maxLevelPlayed && size_t(i) < data_->Data.Levels.size(); ++i)
            data_->Data.Levels[size_t(i)].IsUnlocked = true;
    }
    int Stock(BoosterType type) { return data_->GetBoosterDataSave(type)->Amount; }

    // No parameters means an opening from the map. Otherwise the array holds the level index, the
    // action that Play runs instead of starting a level, and the challenge flag, in that order.
    // One frame is stepped before the popup is handed back.
    PrePlayNewPopup* OpenNew(UIParams params = std::nullopt) {
        auto* popup = CanvasManager::PushAs<PrePlayNewPopup>(kPrePlayNew, std::move(params));
        game_.Step();
        return popup;
    }
    // Index 0 is the Rainbow and index 1 the Thunder. The pointer belongs to the popup.
    static BoosterPrePlayItem* Item(PrePlayNewPopup* popup, int i) { return popup->Boosters[size_t(i)].Get(); }
    static bool Shown(const engine::GameObject* g) { return g && g->ActiveSelf(); }
    // A missing text or parameter gives an empty string, so a comparison fails with a readable
    // message instead of crashing on a null pointer.
    static std::string Param(const engine::Handle<LocalizedText>& text, const char* name) {
        const std::string* v = text.Get() ? text.Get()->ParameterValue(name) : nullptr;
        return v ? *v : "";
    }

    GameHarness game_;
    GameData* data_ = nullptr;
};

// ---- the booster items --------------------------------------------------------------------

TEST_F(PrePlayPopupTest, BoosterItemStatesFollowProgressStockAndTheShownLevel) {
    // One row is a starting state and the flags expected right after opening. unlocked and
    // canClick are separate because a forced item is unlocked yet ignores taps.
    struct Case {
        const char* name;
        int maxLevelPlayed;  // 0-based newest level
        int levelIndex;      // the level the popup shows
        int stock;
        bool chosenBefore;
        // expected
        bool unlocked, canClick, chosen, number, plus, check;
    };
    // With the unlock at level 12, index 9 is level 10 and stays locked, although canClick is
    // still true there. Index 11 is level 12 itself, so the Rainbow is chosen for the player even
    // with a stock of 0. Showing index 3 while 11 is the newest brings back the normal rules, and
    // a stock of 0 gives the plus sign.
    const Case cases[] = {
        {"locked: unlocks later", kRainbowUnlock - 3, kRainbowUnlock - 3, 2, false, false, true, false, false, false, false},
        {"forced: newest level is the unlock level", kRainbowUnlock - 1, kRainbowUnlock - 1, 0, false, true, false, true,
         false, false, true},
        {"unlock level reached, an older level shown", kRainbowUnlock - 1, 3, 0, false, true, true, false, false, true,
         false},
        {"stock, not chosen", 30, 30, 3, false, true, true, false, true, false, false},
        {"stock, choice kept from last time", 30, 30, 3, true, true, true, true, false, false, true},
        {"choice dropped once the stock is gone", 30, 30, 0, true, true, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reach(c.maxLevelPlayed);
        data_->SetBoosterAmount(BoosterType::Rainbow, c.stock);
        // The choice left on the item by its last opening (the first case makes the popup).
        if (auto* previous = CanvasManager::GetMenuAs<PrePlayNewPopup>(kPrePlayNew))
            Item(previous, 0)->SetSelect(c.chosenBefore);
        else
            ASSERT_FALSE(c.chosenBefore);
        PrePlayNewPopup* popup = OpenNew(UIParamList{c.levelIndex, std::function<void()>{}, false});
        ASSERT_NE(popup, nullptr);
        BoosterPrePlayItem* rainbow = Item(popup, 0);
        ASSERT_NE(rainbow, nullptr);
        EXPECT_EQ(rainbow->isUnlock, c.unlocked);
        EXPECT_EQ(rainbow->canClick, c.canClick);
        // The selection flag counts only together with the unlock, so a flag left on a locked item
        // is not taken as a choice.
        EXPECT_EQ(rainbow->IsSelect() && rainbow->isUnlock, c.chosen);
        EXPECT_EQ(rainbow->amount, c.stock);
        // The button follows the unlock and not canClick: a forced item keeps an interactable
        // button, and the tap is turned away inside SelectBooster.
        EXPECT_EQ(rainbow->ButtonSelect.Get()->Interactable(), c.unlocked);
        EXPECT_EQ(Shown(rainbow->GroupLock), !c.unlocked);
        EXPECT_EQ(Shown(rainbow->GroupUnlock), c.unlocked);
        if (c.unlocked) {
            EXPECT_EQ(Shown(rainbow->ObjNumber), c.number);
            EXPECT_EQ(Shown(rainbow->ObjPlus), c.plus);
            EXPECT_EQ(Shown(rainbow->ObjCheck), c.check);
            // The number text is compared even where the plus or the check is displayed instead,
            // so it must be refreshed on opening whatever the state. With no stock it reads "0".
            EXPECT_EQ(rainbow->TextNumber.Get()->GetText(), std::to_string(c.stock));
        } else {
            EXPECT_EQ(Param(rainbow->TextLevel, "LevelView"), std::to_string(kRainbowUnlock));
        }
        // Entry 1 of the sprite pair is the chosen board and entry 0 the plain one. A locked item
        // uses entry 0.
        EXPECT_EQ(rainbow->ImgBoard.Get()->GetSprite(),
                  engine::Art::Sprite(rainbow->SpriteBoardOnOff[c.chosen ? 1 : 0]));
        popup->Quit();
        game_.Step();
    }
}

TEST_F(PrePlayPopupTest, TapsOnLockedAndForcedItemsChangeNothing) {
    Reach(kRainbowUnlock - 1);  // Rainbow forced on the newest level, Thunder still locked
    // An unlocked item without stock would open the sale when tapped. Setting the Thunder's stock
    // to 0 therefore makes the lock the only thing that keeps the sale shut.
    data_->SetBoosterAmount(BoosterType::Thunder, 0);
    PrePlayNewPopup* popup = OpenNew(UIParamList{kRainbowUnlock - 1, std::function<void()>{}, false});
    ASSERT_NE(popup, nullptr);
    // Calling SelectBooster directly goes round the button's interactable state, so the method's
    // own guards are what is tested.
    Item(popup, 0)->SelectBooster();
    Item(popup, 1)->SelectBooster();
    EXPECT_TRUE(Item(popup, 0)->IsSelect());
    EXPECT_FALSE(Item(popup, 1)->IsSelect());
    EXPECT_EQ(game_.Screen(kSell), nullptr) << "neither tap may open the sale";
}

TEST_F(PrePlayPopupTest, PlayTakesOneFromStockForEachChosenBoosterExceptAtItsUnlockLevel) {
    struct Case {
        const char* name;
        int maxLevelPlayed, levelIndex;
        int rainbowStock, thunderStock;
        bool chooseRainbow, chooseThunder;
        // expected after Play
        bool useRainbow, useThunder;
        int rainbowAfter, thunderAfter;
    };
    // In the fourth row the Rainbow is used without a tap and its stock stays 0, while the Thunder
    // is still locked at level 12. The last row shows index 18, the Thunder's unlock level, with
    // progress already at 30: the Thunder is used and stays at 2, but the Rainbow is paid for and
    // goes from 3 to 2.
    const Case cases[] = {
        {"both chosen", 30, 30, 3, 2, true, true, true, true, 2, 1},
        {"one chosen", 30, 30, 3, 2, false, true, false, true, 3, 1},
        {"none chosen", 30, 30, 3, 2, false, false, false, false, 3, 2},
        {"forced at the unlock level is free", kRainbowUnlock - 1, kRainbowUnlock - 1, 0, 0, false, false, true, false,
         0, 0},
        {"the unlock level replayed with a choice is free too", 30, kThunderUnlock - 1, 3, 2, true, true, true, true, 2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reach(c.maxLevelPlayed);
        data_->SetBoosterAmount(BoosterType::Rainbow, c.rainbowStock);
        data_->SetBoosterAmount(BoosterType::Thunder, c.thunderStock);
        int continued = 0;
        PrePlayNewPopup* popup =
            OpenNew(UIParamList{c.levelIndex, std::function<void()>([&continued] { ++continued; }), false});
        ASSERT_NE(popup, nullptr);
        BoosterPrePlayItem* rainbow = Item(popup, 0);
        BoosterPrePlayItem* thunder = Item(popup, 1);
        // The reused popup may still hold the previous row's choices, so both items are cleared
        // and redrawn before the row's own taps. The forced Rainbow must end up used in spite of
        // this clearing.
        rainbow->SetSelect(false);
        thunder->SetSelect(false);
        rainbow->UpdateUI();
        thunder->UpdateUI();
        if (c.chooseRainbow) rainbow->SelectBooster();
        if (c.chooseThunder) thunder->SelectBooster();
        // The counter runs on over the life of the game, so only the difference from this reading
        // means anything.
        const int starts = GameManager::StartGameCount();
        popup->Play();
        EXPECT_EQ(LevelManager::UseRainbowPrePlay, c.useRainbow);
        EXPECT_EQ(LevelManager::UseThunderPrePlay, c.useThunder);
        EXPECT_EQ(Stock(BoosterType::Rainbow), c.rainbowAfter);
        EXPECT_EQ(Stock(BoosterType::Thunder), c.thunderAfter);
        EXPECT_EQ(continued, 1) << "the opener's action runs instead of a level start";
        EXPECT_EQ(GameManager::StartGameCount(), starts);
        EXPECT_EQ(game_.Screen(kPrePlayNew), nullptr);
        popup->Play();  // a second Play after closing is ignored
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(Stock(BoosterType::Rainbow), c.rainbowAfter);
        game_.Step();
    }
}

TEST_F(PrePlayPopupTest, AnEmptyItemOpensTheSaleAndShowsTheNewStockUnchosenAfterBuying) {
    Reach(30);
    data_->SetBoosterAmount(BoosterType::Thunder, 0);
    const BoosterConfigItem& thunder = *GameConfig::Values().BoosterConfig.GetBoosterConfigItem(BoosterType::Thunder);
    // Exactly the price is enough for one purchase, which keeps the sale away from its path for
    // too few coins.
    data_->SetCoin(thunder.Cost);
    PrePlayNewPopup* popup = OpenNew();
    ASSERT_NE(popup, nullptr);
    BoosterPrePlayItem* item = Item(popup, 1);
    ASSERT_TRUE(Shown(item->ObjPlus));
    item->SelectBooster();
    auto* sale = dynamic_cast<SellBoosterPopup*>(game_.Screen(kSell));
    ASSERT_NE(sale, nullptr);
    EXPECT_FALSE(sale->isInGameMenu);
    ASSERT_TRUE(sale->config);
    EXPECT_EQ(sale->config->Type, BoosterType::Thunder);
    sale->ButtonBuy.Get()->Click();
    EXPECT_EQ(game_.Screen(kSell), nullptr);
    EXPECT_NE(game_.Screen(kPrePlayNew), nullptr) << "buying from the level start only refreshes the item";
    // The stock began at 0, so the new amount equals one sale pack. The item is read through the
    // pointer taken before the purchase, which shows that the open popup was refreshed in place.
    EXPECT_EQ(item->amount, thunder.SellAmount);
    EXPECT_FALSE(item->IsSelect());
    EXPECT_TRUE(Shown(item->ObjNumber));
    EXPECT_FALSE(Shown(item->ObjPlus));
    EXPECT_EQ(item->TextNumber.Get()->GetText(), std::to_string(thunder.SellAmount));
    // Now it has stock, a tap chooses it.
    item->SelectBooster();
    EXPECT_TRUE(item->IsSelect());
    EXPECT_TRUE(Shown(item->ObjCheck));
}

TEST_F(PrePlayPopupTest, AChoiceCarriesOverToTheNextOpeningWhileStockLasts) {
    Reach(30);
    data_->SetBoosterAmount(BoosterType::Rainbow, 1);
    PrePlayNewPopup* popup = OpenNew();
    // With a stock of 1 this tap only marks the item. Nothing is taken until Play, which is why
    // quitting below costs nothing and the choice can still be honoured at the next opening.
    Item(popup, 0)->SelectBooster();
    ASSERT_TRUE(Item(popup, 0)->IsSelect());
    popup->Quit();
    game_.Step();
    popup = OpenNew();
    EXPECT_TRUE(Item(popup, 0)->IsSelect());
    popup->Play();  // takes the last one
    EXPECT_EQ(Stock(BoosterType::Rainbow), 0);
    // This popup was opened without an action, so Play started a real level. The game has to go
    // back home before the popup can be opened from there again.
    GameManager::LeaveLevelForHome();
    game_.StepSeconds(0.3);
    popup = OpenNew();
    EXPECT_FALSE(Item(popup, 0)->IsSelect());
    EXPECT_TRUE(Shown(Item(popup, 0)->ObjPlus));
}

// ---- Play, Quit, the back key ---------------------------------------------------------------

TEST_F(PrePlayPopupTest, PlayStartsTheRequestedLevelInNormalModeAndLeavesHome) {
    // Both popups must behave alike here; only the menu id and the height of the Play button
    // differ.
    for (const bool newUi : {false, true}) {
        SCOPED_TRACE(newUi ? "PrePlayNewPopup" : "PrePlayPopup");
        Reach(8);
        GameManager::RequestedLevelIndex = 6;
        // The mode is deliberately set to the wrong value, so the check below proves that Play
        // switches it to Normal and did not merely find it so.
        LevelManager::PlayingMode = PlayingMode::Challenge;
        const int starts = GameManager::StartGameCount();
        ASSERT_NE(CanvasManager::Push(newUi ? kPrePlayNew : kPrePlay), nullptr);
        game_.StepSeconds(0.6);  // the panel has popped in
        // Play is the green button at the bottom of the panel.
        game_.Tap({540, newUi ? 1475.0f : 1315.0f});
        game_.Step(2);
        EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
        EXPECT_EQ(LevelManager::PlayingMode, PlayingMode::Normal);
        ASSERT_NE(LevelManager::I(), nullptr);
        EXPECT_EQ(LevelManager::I()->LevelIndex, 6);
        EXPECT_NE(game_.Screen(std::string(GlobalInfo::UIMenuInGame)), nullptr);
        EXPECT_EQ(game_.Screen(std::string(GlobalInfo::UIMenuMain)), nullptr);
        EXPECT_EQ(game_.Screen(newUi ? kPrePlayNew : kPrePlay), nullptr);
        GameManager::LeaveLevelForHome();
        game_.StepSeconds(0.3);
    }
}

TEST_F(PrePlayPopupTest, CloseAndBackKeyLeaveWithoutStartingOrContinuing) {
    const int starts = GameManager::StartGameCount();
    // No frame passes between this test's own setup and the push; the step that follows lets the
    // popup settle before the key press.
    auto* plain = CanvasManager::PushAs<PrePlayPopup>(kPrePlay);
    ASSERT_NE(plain, nullptr);
    game_.Step();
    game_.PressKey(engine::Key::Escape);
    game_.StepSeconds(0.3);  // past the key repeat delay
    EXPECT_EQ(game_.Screen(kPrePlay), nullptr);

    // From the between-level chain: no close button, yet the back key still closes it, and the
    // chain's action does not run.
    int continued = 0;
    PrePlayNewPopup* popup = OpenNew(UIParamList{4, std::function<void()>([&continued] { ++continued; }), false});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ButtonQuit.Get()->gameObject()->ActiveSelf());
    game_.PressKey(engine::Key::Escape);
    game_.StepSeconds(0.3);
    EXPECT_EQ(game_.Screen(kPrePlayNew), nullptr);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(GameManager::StartGameCount(), starts);

    // Opened from the map it has its close button again.
    popup = OpenNew();
    // The opening before this one hid the button on the same reused popup, so opening has to set
    // its visibility both ways.
    EXPECT_TRUE(popup->ButtonQuit.Get()->gameObject()->ActiveSelf());
    popup->ButtonQuit.Get()->Click();
    EXPECT_EQ(game_.Screen(kPrePlayNew), nullptr);
    EXPECT_EQ(GameManager::StartGameCount(), starts);
}

// ---- what the popups show -------------------------------------------------------------------

TEST_F(PrePlayPopupTest, ShowsTheLevelItsStarsAndTheChallengeVariant) {
    Reach(10);
    data_->Data.Levels[4].Stars = 2;
    data_->Data.Levels[5].Stars = 9;  // a damaged record shows at most three
    const GameConfigValues& look = GameConfig::Values();
    // Counts the stars whose sprite is the lit one, adding 1 for a match and 0 otherwise. The two
    // popups use different lit sprites, so the caller passes the name.
    auto lit = [](const std::array<engine::Handle<engine::ui::Image>, 3>& stars, const std::string& on) {
        int n = 0;
        for (const auto& s : stars) n += s.Get()->GetSprite() == engine::Art::Sprite(on);
        return n;
    };

    GameManager::RequestedLevelIndex = 4;
    auto* plain = CanvasManager::PushAs<PrePlayPopup>(kPrePlay, UIParamList{99});  // an array is ignored
    ASSERT_NE(plain, nullptr);
    // The label counts from one: requested index 4 reads as level 5. The 99 in the array would
    // have given 100.
    EXPECT_EQ(Param(plain->TextLevelName, "LevelView"), "5");
    EXPECT_EQ(lit(plain->Star, look.LevelItemStarOn), 2);
    plain->Quit();

    PrePlayNewPopup* popup = OpenNew(UIParamList{5, std::function<void()>{}, false});
    EXPECT_EQ(PrePlayNewPopup::LevelIndex, 5);
    EXPECT_EQ(Param(popup->TextLevelName, "LevelView"), "6");
    EXPECT_EQ(lit(popup->Star, look.BigStarOnNew), 3);
    EXPECT_FALSE(Shown(popup->TextChallenge));
    popup->Quit();
    game_.Step();

    popup = OpenNew(UIParamList{4, std::function<void()>([] {}), true});
    EXPECT_TRUE(popup->IsChallenge());
    EXPECT_TRUE(Shown(popup->TextChallenge));
    EXPECT_FALSE(popup->TextLevelName.Get()->gameObject()->ActiveSelf());
    // Index 4 was given two stars above, so a count of zero shows that the challenge ignores the
    // record.
    EXPECT_EQ(lit(popup->Star, look.BigStarOnNew), 0) << "a challenge shows three empty stars";
    popup->Quit();
    game_.Step();

    // Without parameters it is about the level the map asked for, and a broken array falls back
    // to that too.
    GameManager::RequestedLevelIndex = 7;
    engine::LogCapture log;
    popup = OpenNew(UIParamList{std::string("seven")});
    EXPECT_EQ(PrePlayNewPopup::LevelIndex, 7);
    // The previous opening carried an action. A broken array must clear it, or Play would run the
    // old action instead of starting a level.
    EXPECT_FALSE(popup->HasCallback());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pre-play"));
}

TEST_F(PrePlayPopupTest, MovesComeFromTheLevelDataThePlayWillLoadWithTheStreakBonusAndAtLeastOne) {
    Reach(8);
    // The mapping takes a level number counted from one, hence the plus one, and returns the
    // number used in the file name. The moves are read from the standard folder.
    auto movesOf = [](int levelIndex) {
        return game::LoadLevel(LevelAssetPath(kLevelsFolder, GameConfig::GetLevelMappingIndex(levelIndex + 1)))->MoveLeft;
    };
    // Opens the plain popup for one level and returns the moves as text. The text is read before
    // Quit, and the extra frame lets the close finish before the next call opens the popup again.
    auto shown = [&](int levelIndex) {
        GameManager::RequestedLevelIndex = levelIndex;
        auto* popup = CanvasManager::PushAs<PrePlayPopup>(kPrePlay);
        std::string moves = Param(popup->TextLevelContent, "MoveView");
        popup->Quit();
        game_.Step();
        return moves;
    };
    EXPECT_EQ(shown(3), std::to_string(movesOf(3)));

    // The remote streak rule changes the newest level only.
    GameRemoteConfig* remote = GameRemoteConfig::I();
    GameRemoteConfig::SaveGameData record = *remote->Record();
    // This copy is taken before any change, because it is the base for the second rule below and
    // the record put back at the end.
    const GameRemoteConfig::SaveGameData original = record;
    record.RemoveBall = "2;1";  // two moves fewer per win in a row
    remote->SetData(engine::ToJson(record));
    remote->OnAllDataLoaded();
    data_->Data.StreakWin = 3;
    // Three wins at two moves each take 6 from the newest level, index 8. Index 7 keeps its full
    // count because it is no longer the newest.
    EXPECT_EQ(shown(8), std::to_string(movesOf(8) - 6));
    EXPECT_EQ(shown(7), std::to_string(movesOf(7)));
    data_->Data.StreakWin = 1000;  // far more than the level has
    // A streak of 1000 would take 2000 moves, so the result is held at the lowest allowed count,
    // 1.
    EXPECT_EQ(shown(8), "1");

    // With the new level set switched on, the count comes from the level the board will load.
    data_->Data.StreakWin = 0;
    testsupport::TempDir dir;
    const std::filesystem::path realRoot = engine::Resources::Root();
    // The temporary root links to the entries of the real one, so other assets still load while
    // the new level folder is added beside them.
    for (const auto& entry : std::filesystem::directory_iterator(realRoot))
        std::filesystem::create_directory_symlink(entry.path(), dir.Path() / entry.path().filename());
    const int number = GameConfig::GetLevelMappingIndex(3 + 1);
    LevelConfig replacement = *game::LoadLevel(LevelAssetPath(kLevelsFolder, number));
    // The added 17 makes the two files differ, so the popup's number tells which one was read.
    replacement.MoveLeft = movesOf(3) + 17;
    std::filesystem::create_directory(dir.Path() / std::string(kLevelsNewFolder));
    testsupport::WriteFileBytes(dir.Path() / std::string(kLevelsNewFolder) / ("Level" + std::to_string(number) + ".json"),
                                engine::ToJson(replacement));
    engine::Resources::SetRoot(dir.Path());
    // Starting again from the original record drops the streak rule, leaving the level set as the
    // only change.
    record = original;
    record.UseNewLevel = true;
    remote->SetData(engine::ToJson(record));
    remote->OnAllDataLoaded();
    EXPECT_EQ(shown(3), std::to_string(replacement.MoveLeft));
    EXPECT_EQ(shown(4), std::to_string(movesOf(4))) << "a level missing from the new set comes from the standard one";
    // The resource root is shared state and the temporary folder belongs to this scope, so the
    // real root goes back before the scope ends. The checks above are EXPECTs, so a mismatch does
    // not skip this.
    engine::Resources::SetRoot(realRoot);
    remote->SetData(engine::ToJson(original));
    remote->OnAllDataLoaded();
}

TEST_F(PrePlayPopupTest, PicturesOfThePopups) {
    testsupport::TempDir tmp;
    const char* env = std::getenv("ZEPPORINE_PREPLAY_SHOTS");
    // An empty variable counts as unset, and the pictures then go to the temporary folder.
    const std::filesystem::path dir = env && *env ? std::filesystem::path(env) : tmp.Path();
    Reach(kRainbowUnlock + 3);
    data_->Data.Levels[size_t(kRainbowUnlock + 3)].Stars = 2;
    data_->SetBoosterAmount(BoosterType::Rainbow, 2);
    data_->SetBoosterAmount(BoosterType::Thunder, 0);
    // The ASSERT macros need a function returning void and leave only this lambda, so a failed
    // picture does not end the test by itself.
    auto shoot = [&](const std::string& id, UIParams params, const char* file) {
        GameManager::RequestedLevelIndex = kRainbowUnlock + 3;
        ASSERT_NE(CanvasManager::Push(id, std::move(params)), nullptr);
        game_.StepSeconds(0.8);
        const std::string path = (dir / file).string();
        ASSERT_TRUE(game_.Screenshot(path));
        // A small lower bound on the size catches an empty or cut-off file; the picture's content
        // is not compared.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    };
    shoot(kPrePlay, std::nullopt, "preplay.png");
    CanvasManager::Pop(kPrePlay);
    shoot(kPrePlayNew, std::nullopt, "preplay-new.png");
    // The new popup is still open from the last picture. The Rainbow has a stock of 2 at index 15,
    // past its unlock level, so the tap chooses it, and the sale is then pictured above this
    // popup.
    auto* popup = CanvasManager::GetMenuAs<PrePlayNewPopup>(kPrePlayNew);
    Item(popup, 0)->SelectBooster();
    game_.StepSeconds(0.4);
    ASSERT_TRUE(game_.Screenshot((dir / "preplay-new-chosen.png").string()));
    shoot(kSell, UIParamList{BoosterType::Thunder, false, std::function<void()>{}}, "sell-booster.png");
}

}  // namespace
