// The eight save-data owners of the game, registered and loaded as start-up does, and the file
// they make together.

#include "tests/state/GameDataTestSupport.h"

#include "game/GameDataOwners.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/SaveGameManager.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/io/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using game::SaveGameManager;

// Plays whole runs of the game, from building the managers to loading and saving, and checks the
// single file that the eight owners share. A GameRun builds the scene, overwrites part of the
// tuning with small fixed values, registers the owners and then loads. The tests change progress
// through the owners, save, call Restart on the environment and start another GameRun on the same
// file to see what came back. The fixed clock and tuning make the written text predictable down to
// the byte, apart from an avatar and a guest name that are read from the run.
const std::string kMain = SaveGameManager::MANDATORY_SAVE_NAME;

// One run of the game: a scene with the tuning and the eight owners, registered and loaded.
struct GameRun {
    // The order is fixed: managers first, then the tuning, then the load. Loading sizes parts of
    // the progress by the tuning, such as boosters, daily rewards and avatars, so a tuning set
    // afterwards would come too late for the records.
    explicit GameRun(bool load = true) : app(gametest::Headless()) {
        auto& scene = app.GetScene();
        {
            engine::Scene::Batch batch(scene);  // as a scene loads: every manager awakes first
            AddManagers(scene);
        }
        // The tuning as the tests need it, over whatever the configuration assets said.
        config->BoosterConfig.Boosters.resize(2);  // Bomb and Rainbow only
        // Three daily bonuses give the three false entries of CheckReward in the fresh record.
        config->dailyBonusConfigNew.Data.resize(3);
        // Avatars 0 and 1 are open and avatar 2 is locked. The fresh record repeats this, and the
        // subscription test relies on number 2 being locked by default.
        config->avatarConfig.Data = {{0, false, {}}, {1, false, {}}, {2, true, {}}};
        // The chest steps become the ends of the first chests in the fresh record: levels 1 to 5
        // and stars 0 to 30.
        config->chestRewardConfig.LevelChestStep = 5;
        config->chestRewardConfig.StarChestStep = 30;
        game::FrameworkGlobalConfig::Current().IAPConfig.Data.resize(1);
        // This one package name turns up as the single IapUnlockInfo entry of the fresh record.
        game::FrameworkGlobalConfig::Current().IAPConfig.Data[0].PackageName = "Starter Bundle";
        if (load) Start();
    }
    void AddManagers(engine::Scene& scene) {
        config = scene.CreateObject("GameConfig")->AddComponent<game::GameConfig>();
        scene.CreateObject("GameData")->AddComponent<game::GameData>();
        scene.CreateObject("Ads")->AddComponent<game::AdsManager>();
        scene.CreateObject("SubScription")->AddComponent<game::SubScriptionManager>();
        scene.CreateObject("PiggyBank")->AddComponent<game::PiggyBankManager>();
        scene.CreateObject("RemoteConfig")->AddComponent<game::GameRemoteConfig>();
        scene.CreateObject("EvaluateUser")->AddComponent<game::EvaluateUserManager>();
        scene.CreateObject("Online")->AddComponent<game::OnlineManager>();
        scene.CreateObject("Authen")->AddComponent<game::AuthenManager>();
    }
    void Start() {
        // Registration has to come before the load, which hands each stored text to the owner
        // registered under its key. The returned count is kept for the test of the order.
        registered = game::RegisterSaveOwners();
        SaveGameManager::I().Load(true, true, true);
    }
    game::GameData& data() { return *game::GameData::I(); }

    engine::App app;
    // Points at the component owned by the app's scene, so it is valid no longer than the app
    // above.
    game::GameConfig* config = nullptr;
    int registered = 0;
};

// Puts the separator between the pieces and not after the last one: "-1" three times with a comma
// gives "-1,-1,-1". Zero times gives an empty text.
std::string Repeat(const std::string& piece, int times, const char* separator) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        if (i) out += separator;
        out += piece;
    }
    return out;
}

class StartupSaveTest : public ::testing::Test {
protected:
    // The environment outlives each GameRun of a test, since those are locals of the test body.
    // That is how a second run finds the file of the first.
    testsupport::SaveTestEnvironment env;
};

// The order matters beyond registration: the file lists its keys in the same order, and the byte
// comparison in the next test depends on it.
TEST_F(StartupSaveTest, TheEightOwnersRegisterInTheirFixedOrder) {
    GameRun run;
    EXPECT_EQ(run.registered, 8);
    EXPECT_EQ(SaveGameManager::I().MandatoryKeys(),
              (std::vector<std::string>{"GameDataSave", "ads", "subscription_data", "piggy_bank_data", "remote_config",
                                        "evaluate_user_data", "OnlineDataSave", "AuthenDataSave"}));
}

TEST_F(StartupSaveTest, TheFirstRunWritesExactlyTheEightFreshRecordsInOrder) {
    // Nothing in this test calls Save. The file that is checked comes from start-up alone.
    GameRun run;
    // The evaluation's save at the end of its load step was held until every owner was loaded.
    ASSERT_TRUE(fs::exists(env.File(kMain)));
    const int avatar = run.data().Data.CurrentAvatarID;  // drawn at load: 0 to 14 without a subscription
    ASSERT_GE(avatar, 0);
    ASSERT_LT(avatar, 15);
    // The online snapshot is built at load, so the guest name is made then too.
    const std::string name = run.data().Data.UserName;
    ASSERT_FALSE(name.empty());
    const auto& chest = run.data().Data.LevelChest;
    // The chest may be absent, hence the fallback to 0. The same number appears again in attInt of
    // the online snapshot, which is built from the progress.
    const std::string levelChest = std::to_string(chest ? chest->Current : 0);

    // The quotes carry backslashes because each record is itself JSON text stored as a string
    // inside the outer JSON.
    const std::string level =
        R"({\"IsUnlocked\":false,\"Stars\":0,\"Score\":0,\"IsRewarded\":false,\"IsRewardPiggyBank\":false,)"
        R"(\"IsFirstPlay\":true,\"IsPopupRateShowed\":false,\"MoveBuyLost\":0})";
    // Differs from the other levels in IsUnlocked alone: a new player can enter the first level
    // and no other.
    const std::string firstLevel =
        R"({\"IsUnlocked\":true,\"Stars\":0,\"Score\":0,\"IsRewarded\":false,\"IsRewardPiggyBank\":false,)"
        R"(\"IsFirstPlay\":true,\"IsPopupRateShowed\":false,\"MoveBuyLost\":0})";
    const std::string identity =
        R"({\"id\":\"\",\"usertype\":\"\",\"nonce\":\"\",\"token\":\"\",\"status\":\"\",\"updatedAt\":\"\",)"
        R"(\"updatedBy\":\"\",\"createdAt\":\"\"})";
    // Shared by Star, MoveLeft and PlayTime, which all start as twenty entries of -1.
    const std::string minusOnes = Repeat("-1", 20, ",");

    // The dates follow from the clock at 2024-03-15 10:00. That is day 31 + 29 + 15 = 75 of a leap
    // year, which gives CurrentDay 75 and, behind the year, DayPlayInYear 2024075. The last
    // weekend pack lies ten days back and the casino time one year. The level list is one open
    // level plus 9999 closed ones, 10000 in all. A new field, a changed default or a different
    // field order in any of the records has to be repeated here.
    const std::string expected =
        R"({"_keys":["GameDataSave","ads","subscription_data","piggy_bank_data","remote_config",)"
        R"("evaluate_user_data","OnlineDataSave","AuthenDataSave"],"_values":[)"
        // GameDataSave
        R"("{\"currentSaveVersion\":1,\"Boosters\":[{\"Type\":1,\"Amount\":0},{\"Type\":2,\"Amount\":0}],)"
        R"(\"Levels\":[)" + firstLevel + "," + Repeat(level, 9999, ",") + R"(],)"
        R"(\"IapUnlockInfo\":[{\"Key\":\"Starter Bundle\",\"IsUnlocked\":false,\"AdsCount\":0}],)"
        R"(\"Coin\":0,\"IsShowFreeAdsPopup\":true,\"Exp\":0,\"LastLevelPlayed\":0,\"MaxLevelPlayed\":0,)"
        R"(\"NextValueTrackMaxLevelPlayed\":99,\"StreakWin\":0,\"StreakLose\":0,\"DayPlayed\":0,)"
        R"(\"DayPlayInYear\":2024075,\"DailyBonusIndex\":0,\"IsDailyBonusReady\":false,)"
        R"(\"DailyBonusTime\":\"2024-03-15\",\"IsFirstDaily\":true,\"CheckReward\":[false,false,false],)"
        R"(\"NumCoinAds\":0,\"CoinAdsTime\":\"2024-03-15\",\"IsFirstPlay\":true,)"
        R"(\"IsTrackEndTutorialLevel3\":false,\"IsRated\":false,\"IsLevel2Played\":false,)"
        R"(\"IsLevel6Played\":false,\"IsLevel18Played\":false,\"NextCasinoTime\":\"2023-03-15 10:00:00\",)"
        R"(\"IsPolicyAccepted\":0,\"LastWeekendPackTime\":\"2024-03-05 10:00:00\",)"
        R"(\"IsWeekendPackReady\":false,\"IsStarterPackBought\":false,\"IsFirstUseBombBooster\":false,)"
        R"(\"IsFirstUseLaserBooster\":false,\"PurchaseData\":{\"_keys\":[],\"_values\":[]},)"
        R"(\"LastTimePurchase\":\"\",\"CurrentAvatarID\":)" + std::to_string(avatar) + R"(,)"
        R"(\"StatusAvatars\":[{\"ID\":0,\"IsLocked\":false},{\"ID\":1,\"IsLocked\":false},)"
        R"({\"ID\":2,\"IsLocked\":true}],\"UserName\":\")" + name + R"(\",\"AttChecked\":false,)"
        R"(\"StatusShowTutorialAtt\":true,\"DurationToReturnAttCheck\":-1,)"
        R"(\"ListNameBunble\":[\"Starter Bundle\",\"Pop Bundle\",\"Greate Bundle\",\"Superior Bundle\",)"
        R"(\"Legendary Bundle\"],\"StatusSpecialLevel\":[],)"
        R"(\"LevelChest\":{\"Current\":1,\"Start\":1,\"End\":5},)"
        R"(\"StarChest\":{\"Current\":0,\"Start\":0,\"End\":30},\"PendingIapCoins\":0,)"
        R"(\"IapGrantedOrders\":[]}",)"
        // ads
        R"("{\"RemoveAds\":false,\"RewardAdsViewed\":0,\"UseInterstitialForReward\":false,)"
        R"(\"TotalOfferwallCreditRewarded\":{\"_keys\":[\"Credits\"],\"_values\":[0]},)"
        R"(\"AdsDownloadTimeout\":-1}",)"
        // subscription_data
        R"("{\"CurrentDay\":75,\"CounterDay\":-1,\"MultipDailyReward\":1,\"OnNewDay\":true,)"
        R"(\"StatusEventSubScription\":false,\"IsViewSubScription\":true,\"IsSignUpBonus\":true,)"
        R"(\"currentInfo\":{\"PackageName\":\"\",\"PackageIdentifier\":{\"win32\":\"\",\"android\":\"\",)"
        R"(\"ios\":\"\"},\"Icon\":\"\",\"CustomIcon\":[],\"Type\":0,\"Title\":\"\",\"Description\":\"\",)"
        R"(\"Price\":0,\"Currency\":\"\",\"Rewards\":[],\"DisplayPrice\":\"\"},\"ExpireDate\":-1,)"
        R"(\"IdNewSub\":0,\"SubSaveInfos\":[]}",)"
        // piggy_bank_data
        R"("{\"AccumulateRewards\":0,\"TotalDayPiggyEvent\":0,\"CounterShowPiggyBankPopup\":0,)"
        R"(\"CounterShowPiggyBankPopupReward\":0,\"ActiveDayPiggyBank\":-1,)"
        R"(\"IsStatusShowPiggyBankPopup\":true,\"piggyBankState\":-1}",)"
        // remote_config
        R"("{\"_StrPiggyBank\":\"StatusPiggyBank;On;AB_PiggyBank;B\",\"UseVibration\":true,)"
        R"(\"VibrationTypes\":\"light;light;failure\",\"LevelShowSub\":7,\"UseNewLevel\":false,)"
        R"(\"SkipLevel\":\"21;0;0\",\"RemoveBall\":\"0;3;0;3\",\"ShowPopupMain\":\"\",\"PackSortShop\":\"\",)"
        R"(\"HideShop\":\"\",\"OfferAds\":\"\",\"X2Reward\":\"24;2;24;2;2\",\"UseDailyOffer\":true,)"
        R"(\"DailyOfferTime\":4,\"OfferPrice\":1,\"OfferTimeFrequency\":\"2;7;8\",\"RewardBonus\":\"5;2\",)"
        R"(\"AdsInterControl\":\"\",\"AdsInterOrder\":\"\",\"NewBoosterUI\":false,)"
        R"(\"QuestTimeOpen\":\"day;7;1;time;48;break;0\",\"ChallengeTimeOpen\":\"day;5;6;time;48;break;0\",)"
        R"(\"OutOfMove\":\"\"}",)"
        // evaluate_user_data
        R"("{\"Star\":[)" + minusOnes + R"(],\"MoveLeft\":[)" + minusOnes + R"(],\"PlayTime\":[)" + minusOnes +
        R"(],\"IsEvaluate\":false,\"TotalEvalScore\":0,\"SkillState\":-1,\"TotalIAPValue\":0,)"
        R"(\"NextValueToTrackIAP\":1,\"TotalAdsRewardView\":0,\"NextValueToTrackAdsReward\":50,)"
        R"(\"IsFirstMultiplyReward\":false,\"NextFirstMultiplyTime\":\"\",\"IsSecondMultiplyReward\":false,)"
        R"(\"NextSecondMultiplyTime\":\"\",\"NumWatchAdsMultiply\":0,\"IsApplyMultiplyForever\":false,)"
        R"(\"StartTimeShowDailyOfferAds\":\"\",\"NextTimeShowDailyOfferAds\":\"\",\"TimeCheckNotBuyIAP\":\"\",)"
        R"(\"ProgressAdsDailyOffer\":0,\"NumGetDailyOfferAds\":0}",)"
        // OnlineDataSave (no country look-up is set: the country of the system language)
        R"("{\"ProfileGame\":{\"userid\":\"\",\"username\":\")" + name + R"(\",\"avatarId\":)" +
        std::to_string(avatar) + R"(,\"avatarUrl\":\"\",)"
        R"(\"countryCode\":\"us\",\"totalStar\":0,\"levelMax\":0,\"totalBestScore\":0,\"levels\":[],)"
        R"(\"bestScores\":[],\"resInt\":[0,0,0,0,0],\"attInt\":[)" + levelChest + R"(,0]},\"ProfileHash\":\"\",)"
        R"(\"EventRanking\":{\"status\":\"\",\"enable\":false,\"eventName\":\"\",\"eventStartTime\":0,)"
        R"(\"eventEndTime\":0,\"eventLockTime\":0},\"IsShowNotifyRanking\":true,\"GiftRankings\":[],)"
        R"(\"DeleteGiftIds\":[],\"TeamID\":\"\",\"TeamName\":\"\",\"IsAdminTeam\":false,\"CurrentLeague\":0,)"
        R"(\"BlockList\":[]}",)"
        // AuthenDataSave
        R"("{\"Type\":0,\"HasProfileGuest\":false,\"ProfileGuest\":)" + identity + R"(,\"ProfileFB\":)" +
        identity + R"(}"]})";

    const std::string plain = env.ReadPlain(kMain);
    // Must stay a fatal check ahead of the comparison: std::mismatch is given no end for the
    // expected text, so with a shorter one it would read past its end.
    ASSERT_EQ(plain.size(), expected.size());
    // Compared inside EXPECT_TRUE so that a failure prints the position of the first difference
    // and not two texts of more than a megabyte each.
    EXPECT_TRUE(plain == expected) << "first difference at byte "
                                   << std::mismatch(plain.begin(), plain.end(), expected.begin()).first - plain.begin();
    // Stored bytes are exactly the plain bytes XOR the device identifier, repeated.
    const std::string stored = testsupport::ReadFileBytes(env.File(kMain));
    // XOR keeps the length, so the stored file has as many bytes as the plain text. The check also
    // keeps the index in the loop below within both.
    ASSERT_EQ(stored.size(), expected.size());
    const std::string& key = env.DeviceId();
    std::size_t mismatches = 0;
    // The key starts again whenever it is used up: with a key of n bytes, byte n of the file is
    // combined with key byte 0. Differences are counted and reported once, since a check per byte
    // could fail over a million times.
    for (std::size_t i = 0; i < stored.size(); ++i)
        mismatches += static_cast<char>(expected[i] ^ key[i % key.size()]) != stored[i];
    EXPECT_EQ(mismatches, 0u);
    // Every owner was written, so nothing is marked any more.
    for (const auto& k : SaveGameManager::I().MandatoryKeys())
        EXPECT_FALSE(SaveGameManager::I().GetMandatory(k)->DataChanged()) << k;
}

// The changes touch three owners, the progress, the adverts and the subscription, so the test
// shows that one save call carries them all.
TEST_F(StartupSaveTest, ASecondRunReadsBackWhatTheFirstWrote) {
    {
        // The braces end the first run's app before the environment is restarted, so the values
        // read below can't come from its objects.
        GameRun first;
        auto& d = first.data();
        d.CoinEarn(250, game::GameData::CoinReason::Daily);
        d.UnlockNextLevel(0);
        d.UpdateLevelStar(0, 3);
        d.SetUserName("Ann");
        game::AdsManager::I()->PurchaseRemoveAds();
        game::SubScriptionManager::I()->ViewedSubScription();
        ASSERT_TRUE(SaveGameManager::I().Save(true, true, true));
        // Start-up has already written the main file once. This later save therefore has an
        // earlier file to keep, under the name with the underscore in front.
        ASSERT_TRUE(fs::exists(env.File("_" + kMain)));
    }
    env.Restart();
    GameRun second;
    auto& d = second.data();
    EXPECT_EQ(d.Coin(), 250);
    // Unlocking the level after index 0 moves the highest level to 1.
    EXPECT_EQ(d.MaxLevelPlayed(), 1);
    EXPECT_EQ(d.Data.Levels[0].Stars, 3);
    EXPECT_EQ(d.UserName(), "Ann");
    EXPECT_EQ(d.DayPlayed(), 0);  // the same day
    EXPECT_TRUE(game::AdsManager::I()->IsAdsRemoved());
    EXPECT_FALSE(game::SubScriptionManager::I()->GetViewSubScription());
}

// The auto-save copies the progress and writes it on the save system's writer: the file is the
// one a save on the game's thread makes, and a change made after the hand-over is the next save's.
TEST_F(StartupSaveTest, TheAutoSaveWritesTheProgressAsItStoodAtHandOverInTheSameBytes) {
    GameRun run;
    auto& d = run.data();
    auto& save = SaveGameManager::I();
    // Stars run 1, 2, 3, 1 and so on, so level 3 is left with one star. The late change further
    // down raises it to three and is thus a real difference.
    for (int i = 0; i < 40; ++i) {
        d.UnlockNextLevel(i);
        d.UpdateLevelStar(i, 1 + i % 3);
        d.UpdateLevelScore(i, 1000 + i);
    }
    d.CoinEarn(250, game::GameData::CoinReason::Daily);
    ASSERT_TRUE(save.Save(true, true, true));
    // The file of the ordinary save is the yardstick for the background one.
    const std::string synchronous = env.ReadPlain(kMain);
    // One coin in and one out leaves the balance at 250 but marks the progress as changed. The
    // background save then has something to write, and its text must still equal the yardstick.
    d.CoinEarn(1, game::GameData::CoinReason::Daily);
    d.CoinSpend(1, "test");
    ASSERT_TRUE(save.SaveInBackground(true, true, true));
    // The mark is cleared at the hand-over already, before Flush has waited for the file.
    EXPECT_FALSE(d.DataChanged());
    // Made while the write may still be under way. If the writer looked at the live progress and
    // not at its copy, the seven coins or the new stars could show up in the file.
    d.CoinEarn(7, game::GameData::CoinReason::Daily);
    d.UpdateLevelStar(3, 3);
    // Waits for the writer, without which the file could be read before it is finished.
    save.Flush();
    EXPECT_EQ(env.ReadPlain(kMain), synchronous);
    // Finishing the earlier write must not clear the mark of the later change, or the next save
    // would pass it over and the seven coins would be lost.
    EXPECT_TRUE(d.DataChanged());
    ASSERT_TRUE(save.SaveInBackground(true, true, true));
    save.Flush();
    env.Restart();
    GameRun second;
    // The first 250 coins plus the late 7, brought to the file by the second background save.
    EXPECT_EQ(second.data().Coin(), 257);
}

TEST_F(StartupSaveTest, AccountIdentitiesSurviveTheEvaluationSavingWhileTheFileLoads) {
    // The evaluation comes before the two online owners in the load order. If its save ran at
    // once, the file would be rewritten while those owners had no records yet, and the team name
    // and guest token would be gone. The empty texts for the first two keys make them start with
    // fresh records.
    const std::string stored =
        R"({"_keys":["GameDataSave","evaluate_user_data","OnlineDataSave","AuthenDataSave"],"_values":["","",)"
        R"("{\"TeamName\":\"Rockets\"}",)"
        R"("{\"Type\":0,\"HasProfileGuest\":true,\"ProfileGuest\":{\"id\":\"guest-1\",\"token\":\"tok\",)"
        R"(\"nonce\":\"n1\"}}"]})";
    env.WritePlain(kMain, stored);
    GameRun run;
    ASSERT_TRUE(game::AuthenManager::I()->Record());
    EXPECT_EQ(game::AuthenManager::I()->Record()->ProfileGuest.token, "tok");
    EXPECT_EQ(game::OnlineManager::I()->TeamName(), "Rockets");
    // The evaluation's immediate save ran after the load, with the identities in it.
    const std::string plain = env.ReadPlain(kMain);
    // Looks for the escaped form, because the record is a string inside the outer JSON. The checks
    // above cover the records in memory, and these cover the file written afterwards.
    EXPECT_NE(plain.find(R"(\"token\":\"tok\")"), std::string::npos);
    EXPECT_NE(plain.find(R"(\"TeamName\":\"Rockets\")"), std::string::npos);
}

TEST_F(StartupSaveTest, AfterDeletingAllDataTheOwnersAreBackAndProgressIsSavedAgain) {
    GameRun run;
    run.data().CoinEarn(500, game::GameData::CoinReason::Iap);
    game::AdsManager::I()->PurchaseRemoveAds();
    SaveGameManager::I().Save(true, true, true);

    // The data-deletion flow.
    engine::PreferenceStore::Main().DeleteAll();
    // Removes the saved data but leaves the registrations usable: the eight keys are still there
    // below, and the advert owner is back to a fresh record.
    SaveGameManager::I().DeleteAll(true);
    // An empty text replaces the 500 coins in memory by a fresh record. The save that follows then
    // writes the new start and not the old balance.
    run.data().SetData("");
    SaveGameManager::I().Save(true, true, true);

    EXPECT_EQ(SaveGameManager::I().MandatoryKeys().size(), 8u);
    EXPECT_EQ(run.data().Coin(), 0);
    EXPECT_FALSE(game::AdsManager::I()->IsAdsRemoved());  // every owner starts afresh
    run.data().CoinEarn(30, game::GameData::CoinReason::Daily);
    ASSERT_TRUE(SaveGameManager::I().Save(true, true, true));

    env.Restart();
    GameRun next;
    // Exactly the 30 earned after the deletion: 530 would mean that the old balance had come back.
    EXPECT_EQ(next.data().Coin(), 30);
    EXPECT_FALSE(game::AdsManager::I()->IsAdsRemoved());
}

TEST_F(StartupSaveTest, APlayerPastLevelTwentyOneIsGradedLowAtLoad) {
    {
        GameRun first;
        // Unlocks 25 levels in a row without recording any stars, moves or play times for the
        // evaluation.
        for (int i = 0; i < 25; ++i) first.data().UnlockNextLevel(i);
        SaveGameManager::I().Save(true, true, true);
    }
    env.Restart();
    GameRun second;
    ASSERT_TRUE(game::EvaluateUserManager::I()->Record());
    // The test itself never asks for a grading, so the result must come from the second run's
    // load, which finds the progress already past the limit.
    EXPECT_TRUE(game::EvaluateUserManager::I()->Record()->IsEvaluate);
    EXPECT_EQ(game::EvaluateUserManager::I()->GetSkillUserState(), game::eSkillUserState::Low);
}

TEST_F(StartupSaveTest, SubscriptionStateDecidesTheAvatarLocksAfterLoad) {
    {
        GameRun first;
        // The subscription is set before the avatar is chosen. Number 20 lies outside the 0 to 14
        // that a player without a subscription can be given at load.
        game::SubScriptionManager::I()->SetStatusHaveSubScription(true);
        first.data().SetCurrentAvatarID(20);
        SaveGameManager::I().Save(true, true, true);
    }
    env.Restart();
    GameRun second;
    EXPECT_EQ(second.data().Data.CurrentAvatarID, 20);  // a subscriber keeps the epic avatar
    // The tuning locks avatar 2, so finding it open shows that the loaded subscription was applied
    // to the locks and not just the default list.
    EXPECT_FALSE(second.data().GetStatusAvatar(2)->IsLocked);
}

}  // namespace
