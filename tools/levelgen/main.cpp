// zep_levelgen: makes and checks the level assets.
//
//   zep_levelgen generate [--resources DIR] [--levels A-B,C,...] [--subscription A-B,...] [--quiet]
//       writes Levels/LevelN.json (default 1-1000) and LevelsSubScription/LevelN.json (default
//       1-10) under DIR (default: the game's resources folder); with only one of the two options
//       given, only that set is written
//   zep_levelgen catalogue [--resources DIR]
//       writes config/BallCatalogue.json from the catalogue built into the game
//   zep_levelgen check [--resources DIR]
//       checks the catalogue and every level asset; exit status 1 when anything is wrong
//   zep_levelgen simulate [--resources DIR] --levels LIST [--subscription LIST]
//       plays each asset 20 times with the model player and prints what it took, for tuning a
//       level edited by hand
//
// The same build always writes the same bytes, so the assets can be regenerated and diffed, and
// edited by hand afterwards (check them again).

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelChecker.h"
#include "gameplay/level/LevelGenerator.h"
#include "gameplay/level/LevelSimulator.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Usage() {
    std::fputs(
        "usage: zep_levelgen generate [--resources DIR] [--levels LIST] [--subscription LIST] [--quiet]\n"
        "       zep_levelgen catalogue [--resources DIR]\n"
        "       zep_levelgen check [--resources DIR]\n"
        "       zep_levelgen simulate [--resources DIR] [--levels LIST] [--subscription LIST]\n"
        "LIST is numbers and ranges, e.g. 1-50,120\n",
        stderr);
    return 2;
}

std::optional<int> ToInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseList(std::string_view text, int max) {
    std::vector<int> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t dash = part.find('-');
        const auto a = ToInt(part.substr(0, dash));
        const auto b = dash == std::string_view::npos ? a : ToInt(part.substr(dash + 1));
        if (!a || !b || *a < 1 || *b > max || *a > *b) return std::nullopt;
        for (int n = *a; n <= *b; ++n) out.push_back(n);
    }
    return out;
}

std::vector<int> Range(int a, int b) {
    std::vector<int> out;
    for (int n = a; n <= b; ++n) out.push_back(n);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    std::filesystem::path root;
    std::optional<std::vector<int>> levels, subscription;
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--resources" && hasValue) {
            root = argv[++i];
        } else if (arg == "--levels" && hasValue) {
            levels = ParseList(argv[++i], game::kLevelCount);
            if (!levels) return Usage();
        } else if (arg == "--subscription" && hasValue) {
            subscription = ParseList(argv[++i], game::kSubscriptionLevelCount);
            if (!subscription) return Usage();
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }
    if (!root.empty()) engine::Resources::SetRoot(root);
    root = engine::Resources::Root();
    if (root.empty()) {
        std::fputs("zep_levelgen: no resources folder (use --resources DIR)\n", stderr);
        return 2;
    }

    if (mode == "catalogue") {
        const std::filesystem::path file = root / "config" / "BallCatalogue.json";
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << game::BallCatalogueAssetText(game::MakeDefaultBallConfig());
        if (!out) {
            std::fprintf(stderr, "zep_levelgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
        return 0;
    }

    if (mode == "check") {
        const auto report = game::CheckAllLevelAssets();
        for (const auto& line : report.problems) std::printf("%s\n", line.c_str());
        std::printf("%d level assets checked, %zu problem(s)\n", report.levelsChecked, report.problems.size());
        return report.problems.empty() ? 0 : 1;
    }

    if (mode == "simulate") {
        auto catalogue = game::LoadBallConfig();
        if (!catalogue) return 1;
        for (const auto& [folder, numbers] : {std::pair{game::kLevelsFolder, levels}, std::pair{game::kLevelsSubscriptionFolder, subscription}}) {
            if (!numbers) continue;
            for (int n : *numbers) {
                const std::string path = game::LevelAssetPath(folder, n);
                auto level = game::LoadLevel(path);
                if (!level) continue;
                std::string line;
                int wins = 0;
                for (int run = 0; run < 20; ++run) {
                    game::SimulationOptions o;
                    o.seed = static_cast<std::uint64_t>(run + 1);
                    const auto r = game::SimulateLevel(*level, *catalogue, o);
                    wins += r.won;
                    line += r.won ? fmt::format(" {}/{}", r.movesNeeded, r.score) : std::string(" lost");
                }
                std::printf("%s moves %d stars %d/%d/%d wins %d/20 (moves needed/score):%s\n", path.c_str(), level->MoveLeft,
                            level->NumStar1, level->NumStar2, level->NumStar3, wins, line.c_str());
            }
        }
        return 0;
    }

    if (mode == "generate") {
        // The catalogue the levels are made for: the asset when it loads, else the built-in one.
        game::BallConfig catalogue = game::MakeDefaultBallConfig();
        if (engine::Resources::Exists(game::kBallCataloguePath))
            if (auto loaded = game::LoadBallConfig()) catalogue = std::move(*loaded);
        if (!levels && !subscription) {
            levels = Range(1, game::kLevelCount);
            subscription = Range(1, game::kSubscriptionLevelCount);
        }
        int written = 0;
        std::vector<std::string> problems;
        std::map<int, int> byCode;
        for (const auto& [set, numbers] : {std::pair{game::LevelSet::Main, levels}, std::pair{game::LevelSet::Subscription, subscription}}) {
            if (!numbers) continue;
            auto report = game::WriteGeneratedLevels(root, set, *numbers, catalogue);
            written += report.written;
            for (auto& p : report.problems) problems.push_back(std::move(p));
            if (!quiet)
                for (const auto& line : report.lines) std::printf("%s\n", line.c_str());
            if (set == game::LevelSet::Main)
                for (int code : report.difficultyCodes) ++byCode[code];
        }
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::string codes;
        for (const auto& [code, count] : byCode) codes += fmt::format(" d{}:{}", code, count);
        std::printf("wrote %d level assets under %s;%s\n", written, root.string().c_str(), codes.c_str());
        return problems.empty() ? 0 : 1;
    }
    return Usage();
}
