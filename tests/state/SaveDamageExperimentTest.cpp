// A damaged disk tried on a small real save of the player's progress: every truncation point of
// the file and every single-byte change of the progress record inside it either brings back the
// last good progress (from the backup) or is read exactly as it stands, and the backup survives.

#include "tests/state/GameDataTestSupport.h"

#include "state/GameDataConstants.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"

#include "engine/io/JsonRecord.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

namespace {

namespace fs = std::filesystem;
using game::SaveGameManager;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

const std::string kMain = SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kBackup = std::string(SaveGameManager::kBackupPrefix) + SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kKept = kMain + SaveGameManager::kUnreadableSuffix;

// Thousands of starts each sync the data folder once: on a busy disk that takes minutes, in
// memory a moment. The folder is made under /dev/shm when there is one.
class InMemoryTempFolder {
public:
    InMemoryTempFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
    }
    ~InMemoryTempFolder() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> old_;
};

class SaveDamageExperiment : private InMemoryTempFolder, public gametest::GameDataFixture {
protected:
    void SetUp() override {
        // A player a few levels in, as an earlier run wrote it (a short level list is padded at load).
        game::GameDataSave record;
        record.currentSaveVersion = game::GameData::SAVE_GAME_VERSION;
        record.Levels.resize(4);
        record.Levels[0] = {true, 3, 1520, true, false, false, false, 0};
        record.Levels[1] = {true, 2, 980, true, false, false, true, 1};
        record.Levels[2] = {true, 0, 0, false, false, true, false, 0};
        record.Coin = 1234;
        record.Exp = 2.5f;
        record.Boosters = {{game::BoosterType::Bomb, 2}, {game::BoosterType::Laser, 1}};
        record.StreakWin = 2;
        record.DayPlayed = 3;
        record.DayPlayInYear = game::GameData::PlayDayStamp(game::Utility::GetCurrentDate());
        record.DailyBonusIndex = 1;
        record.DailyBonusTime = "2024-03-15";
        record.CoinAdsTime = "2024-03-15";
        record.UserName = "Player";
        record.IsFirstPlay = false;
        const std::string recordText = engine::ToJson(record);
        SaveGameManager::LoadGameDictionary dict;
        dict.Set(game::GameData::kSaveKey, recordText);
        plain_ = engine::ToJson(dict);
        recordStart_ = plain_.find(R"({\"currentSaveVersion)");
        recordEnd_ = plain_.rfind("\"]}");
        ASSERT_NE(recordStart_, std::string::npos);
        env.WritePlain(kMain, plain_);
        env.WritePlain(kBackup, plain_);
        good_ = ReadFileBytes(env.File(kMain));
        baseline_ = LoadAgain();
        ASSERT_EQ(data->Data.Coin, 1234);
        ASSERT_FALSE(fs::exists(env.File(kKept)));
    }

    // A new run of the game on what is on disk; the progress it ends with.
    std::string LoadAgain() {
        env.Restart();
        data->RegisterSaveData();
        SaveGameManager::I().Load(true, false, true);
        // The padded level list past the saved levels is all defaults; leaving it out keeps
        // thousands of comparisons quick.
        game::GameDataSave progress = data->Data;
        if (progress.Levels.size() != game::GameDataConstants::kLevelCount) return "a level list of the wrong size";
        progress.Levels.resize(8);
        return engine::ToJson(progress);
    }

    // One damaged start: the progress is the last good one or exactly what the damaged file says;
    // the backup is untouched, and a damaged file is kept, never rotated over the backup.
    void Check(const std::string& damagedPlain, bool saveAfter, int& restored, int& accepted) {
        env.WritePlain(kMain, damagedPlain);
        WriteFileBytes(env.File(kBackup), good_);
        fs::remove(env.File(kKept));
        const std::string damagedBytes = ReadFileBytes(env.File(kMain));
        const std::string progress = LoadAgain();
        ASSERT_EQ(ReadFileBytes(env.File(kBackup)), good_);
        if (fs::exists(env.File(kKept))) {
            ++restored;
            ASSERT_EQ(progress, baseline_);
            ASSERT_EQ(ReadFileBytes(env.File(kKept)), damagedBytes);
            if (saveAfter) {
                data->SetCoin(data->Data.Coin + 1);
                ASSERT_TRUE(SaveGameManager::I().Save(true, false, true));
                ASSERT_EQ(ReadFileBytes(env.File(kBackup)), good_);
                ASSERT_EQ(ReadFileBytes(env.File(kKept)), damagedBytes);
            }
        } else {
            ++accepted;
            // Accepted only when the record reads as it stands: every field taken, none dropped.
            SaveGameManager::LoadGameDictionary dict;
            ASSERT_TRUE(engine::FromJson(damagedPlain, dict));
            const std::string* text = dict.TryGet(game::GameData::kSaveKey);
            ASSERT_NE(text, nullptr);
            engine::JsonReadProblems problems;
            game::GameDataSave record;
            ASSERT_TRUE(engine::FromJson(*text, record));
            ASSERT_EQ(problems.Count(), 0);
            ASSERT_EQ(engine::ToJsonValue(record), *engine::ParseJsonText(*text));
        }
    }

    std::string plain_, good_, baseline_;
    std::size_t recordStart_ = 0, recordEnd_ = 0;
};

TEST_F(SaveDamageExperiment, EveryTruncationPointRestoresTheLastGoodProgress) {
    engine::LogCapture quiet;
    int restored = 0, accepted = 0;
    for (std::size_t cut = 0; cut < plain_.size(); ++cut) {
        SCOPED_TRACE(cut);
        Check(plain_.substr(0, cut), cut % 64 == 0, restored, accepted);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(accepted, 0);
}

TEST_F(SaveDamageExperiment, EverySingleByteChangeOfTheProgressRecordIsCaughtOrReadAsItStands) {
    engine::LogCapture quiet;
    std::mt19937 random(15);
    int restored = 0, accepted = 0;
    for (std::size_t at = recordStart_; at < recordEnd_; ++at) {
        // A low bit (a digit to a digit, a letter to its neighbour), a case bit, and any byte.
        const auto original = static_cast<unsigned char>(plain_[at]);
        unsigned char random_byte = static_cast<unsigned char>(random() & 0xFF);
        if (random_byte == original) random_byte ^= 0x80;
        for (unsigned char changed : {static_cast<unsigned char>(original ^ 0x01),
                                      static_cast<unsigned char>(original ^ 0x20), random_byte}) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " '" << plain_[at] << "' -> " << int(changed));
            std::string damaged = plain_;
            damaged[at] = static_cast<char>(changed);
            Check(damaged, at % 32 == 0, restored, accepted);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(restored, 0);
    EXPECT_GT(accepted, 0);  // digits changed into digits cannot be told from real progress
    RecordProperty("restored", restored);
    RecordProperty("accepted", accepted);
}

}  // namespace
