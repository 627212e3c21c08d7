// Includes point down the layers of the game. From the top: main/, the composition (game/), the
// features (meta/, monetisation/, online/, gameplay/, which may use one another), services/, the
// player's state (state/), framework/, kits/ and engine/. A feature or service that must reach a
// manager above it does so through that manager's static accessor; those few includes are listed
// here, each on its own, so a new one is a decision and not an accident.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& Ranks() {
    static const std::map<std::string, int> ranks{
        {"main", 7},     {"game", 6},         {"meta", 5},   {"monetisation", 5},
        {"online", 5},   {"gameplay", 5},     {"services", 4}, {"state", 3},
        {"framework", 2}, {"kits", 1},        {"engine", 0},
    };
    return ranks;
}

// (including file, included header): the managers' accessors and identifier tables that a lower
// layer reaches up to.
const std::set<std::pair<std::string, std::string>>& AllowedUpward() {
    static const std::set<std::pair<std::string, std::string>> allowed{
        // Screen identifiers and the build switches live with the player's state.
        {"framework/screens/BlockRaycastMenu.cpp", "state/GlobalInfo.h"},
        {"framework/screens/CommonScreens.cpp", "state/GlobalInfo.h"},
        {"framework/screens/MessageMenu.cpp", "state/GlobalInfo.h"},
        {"framework/screens/LoadingMenu.cpp", "state/GameManager.h"},
        // Player grading reads the advert and subscription state.
        {"services/evaluate/EvaluateUserManager.cpp", "monetisation/ads/AdsManager.h"},
        {"services/evaluate/EvaluateUserManager.cpp", "monetisation/subscriptions/SubScriptionManager.h"},
        {"services/remoteconfig/FirebaseRemoteConfig.cpp", "monetisation/ads/AdsManager.h"},
        // The player's record and the game manager ask these managers through their accessors.
        {"state/GameData.cpp", "monetisation/subscriptions/SubScriptionManager.h"},
        {"state/GameData.cpp", "services/evaluate/EvaluateUserManager.h"},
        {"state/GameManager.cpp", "monetisation/ads/AdsManager.h"},
        {"state/GameManager.cpp", "monetisation/subscriptions/SubScriptionManager.h"},
        {"state/GameManager.cpp", "services/tracking/GameTracking.h"},
    };
    return allowed;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Whether an include from `file` reaches a layer above it without being listed.
bool PointsUp(const std::string& file, const std::string& include) {
    const auto& ranks = Ranks();
    auto from = ranks.find(TopFolder(file));
    auto to = ranks.find(TopFolder(include));
    if (from == ranks.end() || to == ranks.end()) return false;
    if (to->second <= from->second) return false;
    return !AllowedUpward().count({file, include});
}

std::vector<std::string> IncludesOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
    std::vector<std::string> out;
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), include); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

TEST(Layering, TheRuleSeesAnIncludeThatPointsUp) {
    EXPECT_TRUE(PointsUp("gameplay/board/Ball.cpp", "game/GameBoot.h"));
    EXPECT_TRUE(PointsUp("framework/ui/BaseUIMenu.cpp", "state/GameData.h"));
    EXPECT_TRUE(PointsUp("engine/core/App.cpp", "kits/push/PushMessaging.h"));
    EXPECT_FALSE(PointsUp("meta/home/MainMenu.cpp", "online/OnlineManager.h"));  // features are peers
    EXPECT_FALSE(PointsUp("game/GameBoot.cpp", "gameplay/board/LevelManager.h"));
    EXPECT_FALSE(PointsUp("state/GameData.cpp", "services/evaluate/EvaluateUserManager.h"));  // listed
}

TEST(Layering, EveryIncludeOfTheGamePointsDown) {
    const fs::path root = ZEP_SOURCE_DIR;
    std::vector<std::string> broken;
    std::set<std::pair<std::string, std::string>> used;
    int files = 0;
    for (const auto& [folder, rank] : Ranks()) {
        (void)rank;
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            for (const std::string& include : IncludesOf(entry.path())) {
                if (AllowedUpward().count({file, include})) used.insert({file, include});
                if (PointsUp(file, include)) broken.push_back(file + " includes " + include);
            }
        }
    }
    EXPECT_GT(files, 100);
    for (const std::string& line : broken) ADD_FAILURE() << line;
    // A listed exception that is no longer needed goes from the list.
    for (const auto& pair : AllowedUpward())
        if (!used.count(pair)) ADD_FAILURE() << "listed but unused: " << pair.first << " -> " << pair.second;
}

}  // namespace
