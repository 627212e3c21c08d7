// A whole level played headless from a fixed seed and a fixed list of shots, compared with a
// recorded trace. Set ZEP_UPDATE_GOLDEN=1 to record the trace again after an intended change.

#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace game;
using namespace game::test;

namespace {

const std::string kFixture = std::string(ZEP_SOURCE_DIR) + "/tests/gameplay/board/data/WholeLevel.json";
const std::string kGolden = std::string(ZEP_SOURCE_DIR) + "/tests/gameplay/board/golden/WholeLevel.json";
constexpr uint64_t kSeed = 20240611;
// Launcher angles in degrees, one per shot: most bounce off a wall into a group of the launcher
// ball's colour; a few go straight in; the last shots are left over if the level ends first.
const float kAngles[] = {134.5f, 24.5f, 23.5f, 30, 24, 32, 20, 20, 30.5f, 21.5f, 23.5f, 21, 23.5f, 46, 26.5f,
                         89.5f, 100.5f, 53, 40.5f, 57.5f, 21.5f, 20.5f, 23.5f, 90, 60};

nlohmann::ordered_json Play(uint64_t seed) {
    BoardHarness h({seed});
    EXPECT_TRUE(h.LoadFixture(kFixture));
    for (float a : kAngles) {
        if (!h.Board().IsPlaying) break;
        engine::Vec2 dir{std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)};
        h.Shoot(h.Board().LauncherPoint() + dir * 3.0f);
    }
    nlohmann::ordered_json out;
    out["seed"] = seed;
    out["shots"] = BoardHarness::TraceToJson(h.Trace());
    const char* outcome = h.flow.outcome == RecordingFlow::Outcome::Won          ? "won"
                          : h.flow.outcome == RecordingFlow::Outcome::OutOfMoves ? "out of moves"
                                                                                 : "playing";
    out["outcome"] = outcome;
    out["score"] = LevelManager::Score();
    out["moveLeft"] = h.Board().MoveLeft;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::istringstream board(h.Snapshot());
    for (std::string line; std::getline(board, line);) rows.push_back(line);
    out["board"] = rows;
    return out;
}

// One shot per line, so a change shows as a readable diff.
std::string Dump(const nlohmann::ordered_json& j) {
    std::string out = "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += "  \"" + it.key() + "\": ";
        if (it->is_array() && !it->empty()) {
            out += "[\n";
            for (size_t k = 0; k < it->size(); ++k) out += "    " + (*it)[k].dump() + (k + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

TEST(WholeLevelTest, ScriptedPlayMatchesTheRecordedTrace) {
    nlohmann::ordered_json played = Play(kSeed);
    const char* update = std::getenv("ZEP_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(kGolden) << Dump(played);
        GTEST_SKIP() << "recorded " << kGolden;
    }
    std::ifstream in(kGolden);
    ASSERT_TRUE(in) << "no recorded trace at " << kGolden << " (run with ZEP_UPDATE_GOLDEN=1)";
    nlohmann::ordered_json golden = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_FALSE(golden.is_discarded()) << kGolden << " is not JSON";
    const auto& a = played["shots"];
    const auto& b = golden["shots"];
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].dump(), b[i].dump()) << "shot " << i << " differs";
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(Dump(played), Dump(golden));
}

TEST(WholeLevelTest, SameSeedReplaysIdenticallyAndTheTraceIsNotTrivial) {
    nlohmann::ordered_json first = Play(kSeed);
    nlohmann::ordered_json again = Play(kSeed);
    EXPECT_EQ(first.dump(), again.dump());
    int cleared = 0, dropped = 0;
    for (const auto& s : first["shots"]) {
        cleared += int(s["cleared"].size());
        dropped += int(s["dropped"].size());
    }
    EXPECT_GT(cleared, 50);
    EXPECT_GT(dropped, 2);
    EXPECT_EQ(first["outcome"], "won");
}

}  // namespace
