// The application flow end to end, on the real game booted headless: the first run and the runs
// after it, the save file the eight owners make together, the auto-save and the interruption
// saves, the deferred popup queue and the return after a long absence.

#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "game/LevelSession.h"
#include "framework/save/SaveGameManager.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "gameplay/board/LevelManager.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/gate/StartGate.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/io/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using game::CanvasManager;
using game::GameManager;
using game::GlobalInfo;
using game::SaveGameManager;
using testsupport::GameHarness;

const std::string kSaveName = SaveGameManager::MANDATORY_SAVE_NAME;
// The order matters: ExpectedFile pairs these names with the owners by index, and the start-up
// test compares them with the order of registration. A new owner has to be added at the same place
// in both lists.
const std::vector<std::string> kOwnerKeys{"GameDataSave",   "ads",           "subscription_data", "piggy_bank_data",
                                          "remote_config",  "evaluate_user_data", "OnlineDataSave", "AuthenDataSave"};

std::string Id(std::string_view id) { return std::string(id); }

// The eight owners' records as the file must hold them, in order.
std::string ExpectedFile() {
    // Must stay in step with kOwnerKeys, entry for entry, or a record would be written under
    // another owner's name.
    std::vector<game::ISaveData*> owners{game::GameData::I(),        game::AdsManager::I(),
                                         game::SubScriptionManager::I(), game::PiggyBankManager::I(),
                                         game::GameRemoteConfig::I(), game::EvaluateUserManager::I(),
                                         game::OnlineManager::I(),    game::AuthenManager::I()};
    // The ordered kind of JSON keeps members in the order they were added, which matters because
    // the result is compared with the file as text.
    nlohmann::ordered_json keys = nlohmann::ordered_json::array(), values = nlohmann::ordered_json::array();
    for (size_t i = 0; i < owners.size(); ++i) {
        keys.push_back(kOwnerKeys[i]);
        // An owner that is absent or has nothing to save still takes a slot, as an empty string,
        // so that key i and value i keep belonging together.
        values.push_back(owners[i] ? owners[i]->GetData().value_or("") : "");
    }
    nlohmann::ordered_json file;
    file["_keys"] = keys;
    file["_values"] = values;
    return file.dump();
}

// One owner's record from the file on disk (null when absent).
nlohmann::json RecordOnDisk(GameHarness& game, const std::string& key) {
    // Saves may still be on their way to disk in the background. Without this wait the file read
    // next could be an older one.
    SaveGameManager::I().Flush();
    // Parsing without exceptions turns a damaged or empty file into a discarded value, which is
    // reported as null like a missing record.
    auto file = nlohmann::json::parse(game.ReadSave(), nullptr, false);
    if (file.is_discarded() || !file.contains("_keys")) return nullptr;
    // The two arrays run in parallel, and each value is itself JSON stored as a string, hence the
    // second parse.
    for (size_t i = 0; i < file["_keys"].size(); ++i)
        if (file["_keys"][i] == key) return nlohmann::json::parse(file["_values"][i].get<std::string>(), nullptr, false);
    return nullptr;
}

// Gives -1 when the record or its Coin member is missing, so that a lost save cannot be mistaken
// for a balance of 0.
int CoinOnDisk(GameHarness& game) {
    auto record = RecordOnDisk(game, "GameDataSave");
    return record.is_object() ? record.value("Coin", -1) : -1;
}

// A key with no registered owner is passed over and counts as unchanged.
bool NothingChanged() {
    for (const auto& key : kOwnerKeys)
        if (auto* owner = SaveGameManager::I().GetMandatory(key); owner && owner->DataChanged()) return false;
    return true;
}

// The game running until the first screen after the loading screen is up.
struct FlowTest : ::testing::Test {
    void BootToFirstScreen(GameHarness& g) {
        ASSERT_TRUE(g.Boot());
        // Either screen may come first: the level on a first run, the home screen on a later one.
        // The helper accepts both and leaves it to the test to say which it expected.
        ASSERT_TRUE(g.StepUntil(
            [&] { return g.Screen(Id(GlobalInfo::UIMenuMain)) || g.Screen(Id(GlobalInfo::UIMenuInGame)); }, 10));
        // And until the loading screen has gone.
        ASSERT_TRUE(g.StepUntil([&] { return !g.Screen(Id(GlobalInfo::UILoading)); }, 10));
    }
    // The test framework builds a new fixture for each test, so each one starts with its own
    // harness.
    GameHarness game;
};

TEST_F(FlowTest, StartUpMakesTheLoadingScreenTheLevelEndPopupsAndTheOverlayAheadOfTime) {
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(engine::App::Current()->TargetFrameRate(), 60);
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UILoading)));
    // These popups already exist but are inactive, so they are looked up through GetMenu and their
    // own active flag is checked.
    for (auto id : {GlobalInfo::UICompletePopup, GlobalInfo::UIGameoverPopup}) {
        game::BaseUIMenu* popup = CanvasManager::GetMenu(Id(id));
        ASSERT_NE(popup, nullptr) << id;
        EXPECT_FALSE(popup->gameObject()->ActiveSelf()) << id;
        EXPECT_EQ(popup->UILayer(), game::eUILayer::Popup) << id;
    }
    ASSERT_NE(CanvasManager::SystemLoadingPopup(), nullptr);
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    EXPECT_EQ(CanvasManager::SystemLoadingPopup()->Parent(), CanvasManager::UICanvas()->gameObject());
    EXPECT_TRUE(GameManager::I()->Inited());
    EXPECT_EQ(SaveGameManager::I().MandatoryKeys(), kOwnerKeys);
}

TEST_F(FlowTest, TheVeryFirstRunStartsLevelOneAndLaterRunsOpenTheHomeScreen) {
    BootToFirstScreen(game);
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuMain)));
    EXPECT_EQ(GameManager::StartGameCount(), 1);
    EXPECT_EQ(GameManager::RequestedLevelIndex, 0);
    // Two flags share this name. The static one describes the current run and stays true
    // throughout it; the saved one is already cleared, which is what sends the next run to the
    // home screen.
    EXPECT_TRUE(GameManager::IsFirstPlay);
    EXPECT_FALSE(game::GameData::I()->Data.IsFirstPlay);
    // The showcase counts as seen from the first run on.
    EXPECT_FALSE(game::SubScriptionManager::I()->GetViewSubScription());

    ASSERT_TRUE(game.Restart());
    BootToFirstScreen(game);
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UIMenuMain)));
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    // The counter starts again with the restarted game: 0 means this run went home without
    // starting a level.
    EXPECT_EQ(GameManager::StartGameCount(), 0);
    EXPECT_FALSE(GameManager::IsFirstPlay);
}

TEST_F(FlowTest, TheHomeScreenOpensAQuarterSecondAfterTheLoadingScreenFinishes) {
    ASSERT_TRUE(game.Boot());
    // Changing the flag after boot still works because the choice between level and home is made
    // later, when loading ends.
    game::GameData::I()->Data.IsFirstPlay = false;  // a later run
    auto* sound = game::SoundController::I();
    // The start of the menu music marks the end of loading, and the delay is measured from there:
    // no home screen after 0.2 s, the home screen after 0.3 s, so 0.25 s lies between.
    ASSERT_TRUE(game.StepUntil([&] { return sound->currentBackgroundSource() != nullptr; }, 10));
    EXPECT_EQ(sound->CurrentBackgroundMusic().ClipName, sound->Slot(game::SoundSlot::menu).ClipName);
    game.StepSeconds(0.2);
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuMain)));
    game.StepSeconds(0.1);
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UIMenuMain)));
}

TEST_F(FlowTest, TheSaveFileIsExactlyTheScrambledRecordsOfTheEightOwnersInOrder) {
    BootToFirstScreen(game);
    game.StepSeconds(5.5);  // past the first auto-save, which writes the first run's changes
    SaveGameManager::I().Flush();
    // With no change pending, the owners' records in memory are the ones last written, so the text
    // built from them now can be compared with the file.
    ASSERT_TRUE(NothingChanged());
    const std::string plain = game.ReadSave();
    EXPECT_EQ(plain, ExpectedFile());
    // Every byte scrambled with the device identifier, nothing more.
    std::string raw;
    {
        std::ifstream in(game.DataFolder() / kSaveName, std::ios::binary);
        raw.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Scrambling works byte for byte and adds no header, so the lengths must agree.
    ASSERT_EQ(raw.size(), plain.size());
    std::string scrambled = plain;
    // Scrambles the copy in place with the device identifier as key. The last check below makes
    // sure this really changed something; otherwise a scramble that does nothing would pass.
    SaveGameManager::SimpleEncrypt(scrambled, game.Env().DeviceId());
    EXPECT_EQ(raw, scrambled);
    EXPECT_NE(raw, plain);
}

TEST_F(FlowTest, TheSecondRunReadsBackWhatTheFirstWrote) {
    BootToFirstScreen(game);
    // Neither change is saved by hand. Both have to survive through the save that quitting makes.
    game::GameData::I()->CoinEarn(321, "cheat");
    game::GameData::I()->SetLastLevelPlayed(7);
    ASSERT_TRUE(game.Restart());  // quitting saves
    EXPECT_EQ(game::GameData::I()->Coin(), 321);
    EXPECT_EQ(game::GameData::I()->LastLevelPlayed(), 7);
    EXPECT_FALSE(game::GameData::I()->Data.IsFirstPlay);
    ASSERT_TRUE(game::AdsManager::I()->Record().has_value());
}

TEST_F(FlowTest, TheAutoSaveWritesEveryFiveSecondsOnlyWhenSomethingChanged) {
    ASSERT_TRUE(game.Boot());  // the auto-save's clock starts now
    game.StepSeconds(0.1);
    SaveGameManager::I().Flush();
    const auto path = game.DataFolder() / kSaveName;
    game::GameData::I()->CoinEarn(50, "cheat");
    // The clock stands at 0.1 s, so this reaches 4.8 s, just short of the five-second tick; the
    // next 0.3 s goes past it to 5.1 s. The balance read in between is 0, not -1, so an earlier
    // file is there and simply lacks the new coins.
    game.StepSeconds(4.7);
    EXPECT_EQ(CoinOnDisk(game), 0);
    game.StepSeconds(0.3);
    EXPECT_EQ(CoinOnDisk(game), 50);

    // With nothing changed the next tick touches no file.
    ASSERT_TRUE(NothingChanged());
    const auto stamp = fs::last_write_time(path);
    const std::string before = game.ReadSave();
    game.StepSeconds(5.0);
    // Waits for a write that may have been started, so an unchanged time stamp means no write at
    // all and not merely a slow one.
    SaveGameManager::I().Flush();
    EXPECT_EQ(fs::last_write_time(path), stamp);
    EXPECT_EQ(game.ReadSave(), before);

    // The day check runs before each save: a new UTC day is counted and written.
    const int days = game::GameData::I()->DayPlayed();
    // A full day forward gives the same time on the next date, so the date changes whatever hour
    // the test starts at.
    game.Clock().AdvanceMs(24LL * 3600 * 1000);
    game.StepSeconds(5.0);
    EXPECT_EQ(game::GameData::I()->DayPlayed(), days + 1);
    // The fallback of -99 cannot be taken for a real count when the member is missing.
    EXPECT_EQ(RecordOnDisk(game, "GameDataSave").value("DayPlayed", -99), days + 1);
}

TEST_F(FlowTest, PauseAndFocusLossSaveOncePerInterruptionWithoutTouchingTheBackup) {
    BootToFirstScreen(game);
    game.StepSeconds(5.5);
    SaveGameManager::I().Flush();
    const auto backup = game.DataFolder() / (std::string(SaveGameManager::kBackupPrefix) + kSaveName);
    auto readBackup = [&] {
        std::ifstream in(backup, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The backup's bytes are kept from before the interruption, since an interruption save may
    // replace the main file only.
    const std::string backupBefore = readBackup();

    game::GameData::I()->CoinEarn(10, "cheat");
    // Not a save-file value: it shows that pausing writes the preferences as well.
    engine::PreferenceStore::Main().SetInt("FlowTestKey", 5);
    game.Pause(true);  // written at once
    EXPECT_EQ(CoinOnDisk(game), 10);
    EXPECT_EQ(readBackup(), backupBefore);
    // Opens a second store on the same file, so the key is looked for on disk and not in the
    // running game's memory.
    EXPECT_TRUE(engine::PreferenceStore(game.DataFolder() / engine::PreferenceStore::kFileName).HasKey("FlowTestKey"));

    game::GameData::I()->CoinEarn(5, "cheat");
    game.Focus(false);  // the same interruption: no second save
    // Memory holds 15 more coins than before the pause by now, yet the file still has 10, because
    // the pause already used this interruption's one save.
    EXPECT_EQ(CoinOnDisk(game), 10);
    // Focus returns, the pause ends and a frame runs, and only then does the next focus loss count
    // as a new interruption with a save of its own.
    game.Focus(true);
    game.Pause(false);
    game.Step();
    game.Focus(false);  // a new interruption
    EXPECT_EQ(CoinOnDisk(game), 15);
}

TEST_F(FlowTest, QuittingSavesEvenAfterAFocusLossSave) {
    BootToFirstScreen(game);
    // Uses up the interruption's save before the coins are earned, which leaves quitting as the
    // one thing that can write them.
    game.Focus(false);
    game::GameData::I()->CoinEarn(77, "cheat");  // the game keeps running without focus
    game.Shutdown();
    EXPECT_EQ(CoinOnDisk(game), 77);
}

// 50 coins go out with an auto-save; 25 more are earned while that write may still be in flight;
// the player then pauses or closes the game. The 25 must reach the file either way, whatever the
// writer thread's speed: its result is collected only by the next save.
TEST_F(FlowTest, CoinsEarnedWhileAnAutoSaveIsInFlightReachTheFileOnPauseAndOnQuit) {
    BootToFirstScreen(game);
    game.StepSeconds(5.5);
    SaveGameManager::I().Flush();
    const int start = game::GameData::I()->Coin();
    // An auto-save hands 50 coins over; 25 more come before its result is collected.
    auto earnDuringAutoSave = [&] {
        game::GameData::I()->CoinEarn(50, "cheat");
        // Waits up to 6 s, longer than the five-second period, so an auto-save tick falls inside
        // the wait. It stops as soon as a write is in the background, and that is when the further
        // coins are added.
        ASSERT_TRUE(game.StepUntil([] { return SaveGameManager::I().HasBackgroundWrites(); }, 6));
        game::GameData::I()->CoinEarn(25, "cheat");
        // Long enough for the write to finish but well short of the next tick, so the 25 coins are
        // still unsaved when the helper returns.
        game.StepSeconds(1.5);
    };
    earnDuringAutoSave();
    game.Pause(true);
    EXPECT_EQ(CoinOnDisk(game), start + 75);
    game.Pause(false);
    game.Step();

    // The second round ends in a quit instead of a pause. Two rounds of 50 + 25 make the 150
    // expected on disk and again after the restart.
    earnDuringAutoSave();
    game.Shutdown();
    EXPECT_EQ(CoinOnDisk(game), start + 150);
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(game::GameData::I()->Coin(), start + 150);
}

// A popup that counts its openings, for the queue.
class QueueProbe : public game::BaseUIMenu {
public:
    // Static because the probes are made by the menu factories, out of the test's reach. It
    // outlives a single test, so each SetUp has to clear it.
    static inline std::vector<std::string> opened;
    void Init(const game::UIParams& p) override {
        BaseUIMenu::Init(p);
        // Notes the identifier, followed by the number of parameters if a list was given:
        // "Popup/QB:2" for two, plain "Popup/QA" for none.
        opened.push_back(UIIdentifier + (p ? ":" + std::to_string(p->size()) : ""));
    }
};

struct QueueTest : FlowTest {
    void SetUp() override {
        QueueProbe::opened.clear();
        // The factory captures the bare pointer, which stays valid because it points to a string
        // literal.
        for (const char* id : {"Popup/QA", "Popup/QB", "Popup/QC"})
            game::RegisterMenu(id, [id](engine::Scene& s, engine::GameObject* parent) {
                return game::CreateMenuRoot<QueueProbe>(s, parent, id, game::eUILayer::Popup)->gameObject();
            });
        BootToFirstScreen(game);
    }
    // The template registry is shared by the whole program, so the probes are taken out again and
    // cannot turn up in a later test.
    void TearDown() override {
        for (const char* id : {"Popup/QA", "Popup/QB", "Popup/QC"}) engine::Templates::Unregister(game::MenuPath(id));
    }
};

TEST_F(QueueTest, OneQueuedPopupAtATimeWithTheHeadEntryFirst) {
    GameManager::Push("Popup/QA");
    GameManager::Push("Popup/QB", game::UIParams{game::UIParamList{1, 2}});
    // The last argument puts the entry at the head, so QC opens first although it was pushed last;
    // QA and QB follow in the order they were pushed.
    GameManager::Push("Popup/QC", std::nullopt, true);
    EXPECT_TRUE(QueueProbe::opened.empty());  // nothing opens outside the frame step
    game.Step();
    EXPECT_EQ(QueueProbe::opened, (std::vector<std::string>{"Popup/QC"}));
    game.Step(10);
    EXPECT_EQ(QueueProbe::opened.size(), 1u);  // held while it is open
    EXPECT_EQ(GameManager::CurrentUI(), CanvasManager::IsSpecificUIShown("Popup/QC"));

    // The two closings go different ways, first through the popup's own Pop and then through the
    // manager by name. Either one frees the queue for the next frame.
    CanvasManager::IsSpecificUIShown("Popup/QC")->Pop();
    game.Step();
    EXPECT_EQ(QueueProbe::opened, (std::vector<std::string>{"Popup/QC", "Popup/QA"}));
    CanvasManager::Pop("Popup/QA");
    game.Step();
    EXPECT_EQ(QueueProbe::opened.back(), "Popup/QB:2");
    // An entry leaves the list when its popup opens, not when it closes: QB is still up here and
    // the list is already empty.
    EXPECT_TRUE(GameManager::ListPopup().empty());
}

TEST_F(QueueTest, DirectPushesDoNotHoldTheQueueAndAnUnopenableEntryIsSkipped) {
    CanvasManager::Push("Popup/QA");  // opened directly
    GameManager::Push("Popup/NoSuchPopup");
    GameManager::Push("Popup/QB");
    game.Step();  // the broken entry opens nothing...
    // Still null although QA is on screen, since only popups opened from the queue are tracked
    // here.
    EXPECT_EQ(GameManager::CurrentUI(), nullptr);
    game.Step();  // ...so the next one opens on the following frame
    EXPECT_EQ(QueueProbe::opened, (std::vector<std::string>{"Popup/QA", "Popup/QB"}));

    // QC has to wait because QB is open. Clearing removes it while it waits, so closing QB opens
    // nothing more and the count stays at 2.
    GameManager::Push("Popup/QC");
    GameManager::ClearAllPopup();
    CanvasManager::Pop("Popup/QB");
    game.Step(3);
    EXPECT_EQ(QueueProbe::opened.size(), 2u);
}

TEST_F(FlowTest, StartAndStopGameSwapTheHomeScreenForTheLevelScreen) {
    BootToFirstScreen(game);
    // The first run is already in a level. It is stopped and the home screen pushed by hand, so
    // that StartGame finds a home screen to replace.
    GameManager::I()->StopGame();
    CanvasManager::Push(Id(GlobalInfo::UIMenuMain));
    GameManager::I()->StartGame();
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuMain)));
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    GameManager::I()->StopGame();
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    EXPECT_EQ(GameManager::StopGameCount(), 2);
}

TEST_F(FlowTest, TheLevelScreensPauseButtonOpensThePausePopupWhoseHomeButtonLeadsHome) {
    BootToFirstScreen(game);
    ASSERT_TRUE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    ASSERT_TRUE(game.StepUntil([] { return game::LevelManager::I()->InputReady(); }, 10.0));
    game.Tap({540, 700});  // a first shot (it also ends level 1's hint)
    game.StepSeconds(3);
    game.Tap({124, 143});  // the pause button
    game.Step(2);
    ASSERT_TRUE(game.Screen("Popup/PausePopup"));
    // Opening the popup is what stops the board, so this has to be checked before leaving through
    // the home button.
    EXPECT_FALSE(game::LevelManager::I()->IsPlaying);
    ASSERT_TRUE(game.TapNamed("Popup/PausePopup", "ButtonMenu"));
    game.Step(2);
    EXPECT_TRUE(game.Screen(Id(GlobalInfo::UIMenuMain)));
    EXPECT_FALSE(game.Screen(Id(GlobalInfo::UIMenuInGame)));
    const auto shot = game.DataFolder() / "home.png";
    ASSERT_TRUE(game.Screenshot(shot.string()));
    // Only makes sure that a picture of some substance was written; its content is not compared.
    EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(FlowTest, CheckNetworkDropsTheActionOffline) {
    BootToFirstScreen(game);
    int ran = 0;
    GameManager::CheckNetwork([&] { ++ran; });  // the harness has no network
    EXPECT_EQ(ran, 0);
    // The popup can be expected only if a factory for it is registered. The dropped action is
    // checked above in either case.
    if (engine::Templates::Has(game::MenuPath(GlobalInfo::UINoNetworkPopup))) {
        EXPECT_TRUE(game.Screen(Id(GlobalInfo::UINoNetworkPopup)));
    }
    // Starts from the current overrides and changes reachability alone, so that the harness's
    // other device settings stay as they are.
    engine::DeviceOverrides o = engine::Device::Overrides();
    o.reachability = engine::NetworkReachability::ViaLocalArea;
    engine::Device::SetOverrides(o);
    game.StepSeconds(3.5);  // past the connectivity cache
    GameManager::CheckNetwork([&] { ++ran; });
    // One run, not two: the action dropped while offline is not kept and repeated once the network
    // is back.
    EXPECT_EQ(ran, 1);
}

// The return after a long absence, at a frame length that keeps the 45 s boundary exact.
struct ReturnTest : ::testing::Test {
    ReturnTest() : game(Options()) {}
    static testsupport::GameHarnessOptions Options() {
        testsupport::GameHarnessOptions o;
        // A quarter of a second is exact in binary, so adding frames gives exactly 45.0. Steps of
        // 1/60 s would gather rounding errors and blur the boundary.
        o.frameSeconds = 0.25;
        return o;
    }
    void SetUp() override {
        QueueProbe::opened.clear();
        // Puts the probe in place of the remove-adverts popup, so that its opening and its
        // parameters are recorded.
        game::RegisterMenu(GlobalInfo::UIRemoveAdsPopup, [](engine::Scene& s, engine::GameObject* parent) {
            return game::CreateMenuRoot<QueueProbe>(s, parent, "FreeAds", game::eUILayer::Popup)->gameObject();
        });
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(5);
        // Stands in for a real advert: it counts the request and calls done at once, as if the
        // advert had been closed. It captures this fixture, so TearDown must clear it before the
        // fixture is gone.
        GameManager::ShowInterruptAdvert = [this](std::function<void()> done) {
            ++adverts;
            done();
        };
    }
    void TearDown() override {
        GameManager::ShowInterruptAdvert = nullptr;
        engine::Templates::Unregister(game::MenuPath(GlobalInfo::UIRemoveAdsPopup));
    }
    // Away for `seconds` of real time, then back; the check runs at the end of the next frame.
    void Away(double seconds) {
        game.Pause(true);
        // The frame after the pause adds the last quarter second: Away(45.0) spends 44.75 s paused
        // and 0.25 s in the closing step.
        game.StepSeconds(seconds - 0.25);
        game.Pause(false);
        game.Step();
    }
    GameHarness game;
    int adverts = 0;
};

TEST_F(ReturnTest, AnAbsenceOfMoreThan45SecondsMayShowTheReturnAdvert) {
    // Exactly 45 s is not enough. One frame more, 45.25 s, is the shortest absence above the limit
    // at this frame length.
    Away(45.0);
    EXPECT_EQ(adverts, 0);
    Away(45.25);
    EXPECT_EQ(adverts, 1);
    game.Step();  // the remove-adverts offer was queued after it
    // The recorded name is the popup's identifier, not the "FreeAds" passed to CreateMenuRoot, and
    // the 2 means it was opened with two parameters.
    EXPECT_EQ(QueueProbe::opened, (std::vector<std::string>{"Popup/FreeAdsPopup:2"}));
}

TEST_F(ReturnTest, PauseAdsSkipsOneReturnAndIsCleared) {
    GameManager::PauseAds = true;
    Away(60);
    EXPECT_EQ(adverts, 0);
    // The first return uses the flag up, so a second absence of the same length does show the
    // advert.
    EXPECT_FALSE(GameManager::PauseAds);
    Away(60);
    EXPECT_EQ(adverts, 1);
}

TEST(FlowLanguageTest, AJapaneseSystemPlaysInJapaneseAndAChineseOneIsRestricted) {
    struct Case {
        const char* locale;
        engine::Language language;
        bool restricted;
    };
    // The region decides the restriction, so en_CN is held back although its language is English.
    // German shows the fallback: a system language the game does not take over ends up as English.
    for (const Case& c : {Case{"ja_JP.UTF-8", engine::Language::Japanese, false},
                          Case{"en_US.UTF-8", engine::Language::English, false},
                          Case{"zh_CN.UTF-8", engine::Language::English, true},
                          Case{"en_CN.UTF-8", engine::Language::English, true},
                          Case{"de_DE.UTF-8", engine::Language::English, false}}) {
        testsupport::GameHarnessOptions o;
        // The locale goes into the options before the harness is built, so each case boots a new
        // game that sees it from the start.
        o.locale = c.locale;
        GameHarness game(o);
        // A restricted system never gets past the start gate, so the main scene never loads.
        ASSERT_EQ(game.Boot(), !c.restricted) << c.locale;
        EXPECT_EQ(GameManager::MaybeChina(), c.restricted) << c.locale;
        if (c.restricted) {
            EXPECT_NE(game::APlayerFilter::LastResult(), game::GateResult::Passed) << c.locale;
            continue;
        }
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << c.locale;
        EXPECT_EQ(GameManager::IsChina, c.restricted) << c.locale;
        EXPECT_FALSE(GameManager::IsIpad) << c.locale;  // 540 x 960 is phone-shaped
    }
    // The gate result and the language belong to the whole program and outlast the harnesses made
    // in the loop, so both are reset for the tests that follow.
    game::APlayerFilter::ResetLastResult();
    engine::Localization::SetLanguage(engine::Language::English);
}

}  // namespace

namespace game {
namespace {

TEST(FlowBoardTest, TheFirstRunLaysLevelOneOnTheBoardAndHomeClearsIt) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    // The manager is tested for null first, as the wait may begin before it exists.
    ASSERT_TRUE(game.StepUntil([] { return LevelManager::I() && !LevelManager::I()->Board().Balls().empty(); }, 20.0));
    EXPECT_EQ(LevelManager::I()->LevelIndex, 0);
    EXPECT_TRUE(game.StepUntil([] { return LevelManager::I()->InputReady(); }, 10.0));
    GameManager::I()->StopGame();
    // No frame runs between the stop and this check: StopGame itself empties the board.
    EXPECT_TRUE(LevelManager::I()->Board().Balls().empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(FlowBoardTest, ALevelStartedOverARunningOneKeepsTheNewSessionWired) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return LevelManager::I() && LevelManager::I()->InputReady(); }, 20.0));
    // Indices count from 0, so this asks for the second level.
    GameManager::RequestedLevelIndex = 1;
    GameManager::I()->StartGame();  // a replay or "next" starts without stopping first
    LevelSession* session = GameManager::CurrentLevelSession();
    ASSERT_NE(session, nullptr);
    // The board knows its flow only as an ILevelFlow, so the session's object is converted to that
    // base before the addresses are compared. The check would fail if ending the old session
    // detached the new one.
    EXPECT_EQ(&LevelManager::I()->Flow(), static_cast<ILevelFlow*>(&session->Flow()));
    EXPECT_EQ(LevelManager::I()->LevelIndex, 1);
    // The index is static and would otherwise carry over into later tests.
    GameManager::RequestedLevelIndex = 0;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(FlowBoardTest, ALevelLoadEmptiesAFullExperienceBarOnly) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return LevelManager::I() && LevelManager::I()->InputReady(); }, 20.0));
    // A bar at 1 or above goes to zero and the surplus is not carried over, so 1.25 becomes 0 and
    // not 0.25. A bar that is not yet full keeps its value.
    for (auto [before, after] : {std::pair{1.0f, 0.0f}, std::pair{1.25f, 0.0f}, std::pair{0.75f, 0.75f}}) {
        GameData::I()->SetExp(before);
        // Starting over the running level is enough to load it again, so the three cases can share
        // one boot.
        GameManager::I()->StartGame();
        EXPECT_FLOAT_EQ(GameData::I()->Exp(), after) << before;
    }
}

}  // namespace
}  // namespace game
