// Plays a whole session through the real game with the headless harness — level 1 with its hint,
// the level-complete popup, level 2 with a bomb earned on its meter, pause, running out of moves,
// game over, home, the pre-play popup and the level again — and writes the `--script` file that replays it with
// `zepporine --headless --seed 20240315 --set ads_fill_rate=0 --data-dir <empty folder> --script FILE`, so the pictures
// under docs/ can be made again by anyone.
//
//   zep_session SCRIPT.txt PICTURE_FOLDER
//
// Exits non-zero when the session did not go as planned (a screen never came).

#include "tests/support/AutoAim.h"
#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "game/LevelSession.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/effects/EffectComponents.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/CompletePopup.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "meta/home/LevelItem.h"
#include "meta/home/MainMenu.h"
#include "framework/utility/Utility.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

namespace {

using game::LevelManager;

class Recorder {
public:
    Recorder(testsupport::GameHarness& game, std::string folder) : game_(game), folder_(std::move(folder)) {}

    void Comment(const std::string& text) { lines_ += "# " + text + "\n"; }
    void Step(int frames) {
        game_.Step(frames);
        pending_ += frames;
    }
    void Seconds(double s) { Step(int(std::lround(s * 60))); }
    bool Until(const std::function<bool()>& condition, double maxSeconds, double margin = 0.3) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (condition()) {
                Seconds(margin);
                return true;
            }
            Step(1);
        }
        return false;
    }
    void Tap(engine::Vec2 at) {
        Flush();
        char buf[64];
        std::snprintf(buf, sizeof buf, "tap %.0f %.0f\n", at.x, at.y);
        lines_ += buf;
        game_.Tap({std::round(at.x), std::round(at.y)});
    }
    bool TapNamed(const std::string& screen, const std::string& name) {
        auto at = game_.ReferenceCentreOf(screen, name);
        if (!at) {
            std::cerr << "session: no " << name << " on " << screen << "\n";
            return false;
        }
        Tap(*at);
        return true;
    }
    void Shot(const std::string& name) {
        Flush();
        lines_ += "screenshot " + folder_ + "/" + name + "\n";
        game_.Screenshot("/tmp/zep-session-" + name);
    }
    bool Write(const std::string& path) {
        Flush();
        lines_ += "quit\n";
        std::ofstream out(path);
        out << lines_;
        return bool(out);
    }

private:
    void Flush() {
        if (pending_ <= 0) return;
        char buf[64];
        // A hair over the frames counted, so a rounding of the runner's clock cannot come early.
        std::snprintf(buf, sizeof buf, "wait %.3f\n", pending_ / 60.0 + 0.001);
        lines_ += buf;
        pending_ = 0;
    }

    testsupport::GameHarness& game_;
    std::string folder_;
    std::string lines_ =
        "# Made by zep_session; replay with:\n"
        "#   zepporine --headless --seed 20240315 --set ads_fill_rate=0 --data-dir <empty folder> --script docs/session/session-script.txt\n";
    int pending_ = 0;
};

game::LevelSession* Session() { return game::GameManager::CurrentLevelSession(); }
bool Ended() {
    game::LevelSession* s = Session();
    return !s || s->Flow().IsFinishing() || s->Flow().LastResult() != game::LevelFlow::Result::None;
}
bool Ready() { return LevelManager::I() && LevelManager::I()->InputReady(); }

// Shoots until the level ends (or the popup named `until` opens); a picture after `shotAfter` shots.
bool PlayLevel(Recorder& rec, testsupport::GameHarness& game, bool worst, const std::string& until,
               int shotAfter = -1, const std::string& shotName = "", const std::function<bool()>& stop = {},
               const std::function<bool()>& watch = {}) {
    for (int shots = 0; shots < 80; ++shots) {
        if (!rec.Until([&] { return (watch && watch()) || Ready() || Ended() || (!until.empty() && game.Screen(until)); },
                       20, 0.4))
            return false;
        if (!Ready() && !Ended() && (until.empty() || !game.Screen(until)) &&
            !rec.Until([&] { return Ready() || Ended() || (!until.empty() && game.Screen(until)); }, 20, 0.4))
            return false;
        if (Ended() || (!until.empty() && game.Screen(until))) return true;
        if (stop && stop()) return true;
        if (shots == shotAfter) rec.Shot(shotName);
        testsupport::AimChoice aim = testsupport::ChooseAim(*LevelManager::I(), worst);
        if (!aim.found) return false;
        rec.Tap(testsupport::TapPointFor(*LevelManager::I(), aim.direction));
    }
    return false;
}

bool Fail(const char* what) {
    std::cerr << "session: " << what << "\n";
    return false;
}

bool Run(Recorder& rec, testsupport::GameHarness& game) {
    rec.Comment("Level 1 opens straight from the loading screen on a fresh install, with its hint.");
    if (!rec.Until([] { return Session() && Ready(); }, 30, 0.6)) return Fail("level 1 never became playable");
    rec.Shot("01-level1-hint.png");
    rec.Comment("Level 1, played with taps on the board.");
    if (!PlayLevel(rec, game, false, "", 1, "02-level1-play.png")) return Fail("level 1 did not end");
    if (!rec.Until([&] { return game.Screen("Popup/CompletePopup") != nullptr; }, 40, 3.0))
        return Fail("no level-complete popup");
    rec.Shot("03-level-complete.png");

    rec.Comment("Next: level 2.");
    // The first win may offer the completion gift first; take it without an advert.
    if (!rec.TapNamed("Popup/CompletePopup", "ButtonNext") && !rec.TapNamed("Popup/CompletePopup", "ButtonNext2") &&
        !rec.TapNamed("Popup/CompletePopup", "ClaimRewardButton"))
        return Fail("no next button");
    for (int i = 0; i < 3 && !rec.Until([] { return Session() && LevelManager::I()->LevelIndex == 1 && Ready(); }, 8,
                                        0.6);
         ++i) {
        if (game.Screen("Popup/CompleteGiftPopup")) {
            rec.Shot("04-completion-gift.png");  // (not on level 1: the gift bar fills later)
            rec.TapNamed("Popup/CompleteGiftPopup", "ButtonClaim");
        } else if (game.Screen("Popup/CompletePopup")) {
            rec.TapNamed("Popup/CompletePopup", "ButtonNext") || rec.TapNamed("Popup/CompletePopup", "ButtonNext2");
        } else if (game.Screen("Popup/PrePlayPopup")) {
            rec.TapNamed("Popup/PrePlayPopup", "ButtonPlay");
        }
    }
    if (!(Session() && LevelManager::I()->LevelIndex == 1)) return Fail("level 2 did not start");
    rec.Shot("04-level2.png");


    rec.Comment("Good shots until the bomb's meter is full, then the bomb, armed and fired.");
    auto hud = [] { return game::CanvasManager::GetMenuAs<game::InGameMenu>("InGameMenu"); };
    auto bombFree = [&] { return hud() && hud()->IsBoosterFree(0); };
    // The first drop of the level earns a compliment.
    bool complimented = false;
    auto compliment = [&] {
        if (complimented || !game.App().GetScene().FindActive<game::ComplimentText>()) return false;
        complimented = true;
        rec.Seconds(0.6);
        rec.Shot("05-level2-compliment.png");
        return false;
    };
    if (!PlayLevel(rec, game, false, "", -1, "", bombFree, compliment)) return Fail("level 2 did not go on");
    if (bombFree() && !Ended()) {
        rec.Shot("06-bomb-charged.png");
        if (game::InGameTutorial::IsShown()) {
            rec.Tap({540, 1250});  // the lesson ends with a tap
            rec.Until(Ready, 10, 0.4);
        }
        rec.TapNamed("InGameMenu", "BoosterBomb");
        rec.Seconds(0.5);
        rec.Shot("07-bomb-armed.png");
        testsupport::AimChoice aim = testsupport::ChooseAim(*LevelManager::I());
        if (aim.found) rec.Tap(testsupport::TapPointFor(*LevelManager::I(), aim.direction));
        // The picture a moment after it lands, while the blast pops.
        rec.Until([] { return LevelManager::I()->BoardState == game::BoardState::BoardClear; }, 3, 0.12);
        rec.Shot("08-bomb-blast.png");
    }

    rec.Comment("Pause, then resume.");
    if (!Ended()) {
        rec.Until([] { return Ready() || Ended(); }, 15, 0.4);
        rec.Tap({124, 143});
        if (!rec.Until([&] { return game.Screen("Popup/PausePopup") != nullptr; }, 5, 1.0)) return Fail("no pause popup");
        rec.Shot("09-pause.png");
        rec.TapNamed("Popup/PausePopup", "ButtonResume");
    }

    rec.Comment("Poor shots until the moves run out (a level won on the way leads to the next one).");
    for (int level = 0; level < 4; ++level) {
        if (!PlayLevel(rec, game, true, "Popup/OutOfBubblesPopup")) return Fail("a level neither ended nor ran out");
        if (rec.Until([&] { return game.Screen("Popup/OutOfBubblesPopup") || game.Screen("Popup/CompletePopup"); }, 40,
                      1.5) &&
            game.Screen("Popup/OutOfBubblesPopup"))
            break;
        if (!rec.TapNamed("Popup/CompletePopup", "ButtonNext")) return Fail("no way on from a won level");
        rec.Until([] { return Session() && Ready(); }, 20, 0.6);
    }
    if (!game.Screen("Popup/OutOfBubblesPopup")) return Fail("no out-of-moves popup");
    rec.Shot("10-out-of-moves.png");
    rec.TapNamed("Popup/OutOfBubblesPopup", "ButtonQuit");
    if (!rec.Until([&] { return game.Screen("Popup/GameoverPopup") != nullptr; }, 20, 1.5))
        return Fail("no game-over popup");
    rec.Shot("11-game-over.png");

    rec.Comment("Home, then the pre-play popup and level 2 again.");
    rec.TapNamed("Popup/GameoverPopup", "ButtonQuit");
    if (!rec.Until([&] { return game.Screen("MainMenu") != nullptr; }, 10, 1.0)) return Fail("no home screen");
    rec.Shot("12-home.png");
    rec.TapNamed("MainMenu", "ButtonQuickPlay");
    const char* preplay = game.Screen("Popup/PrePlayNewPopup") ? "Popup/PrePlayNewPopup" : "Popup/PrePlayPopup";
    if (!rec.Until([&] { return game.Screen("Popup/PrePlayPopup") || game.Screen("Popup/PrePlayNewPopup"); }, 5, 1.0))
        return Fail("no pre-play popup");
    preplay = game.Screen("Popup/PrePlayNewPopup") ? "Popup/PrePlayNewPopup" : "Popup/PrePlayPopup";
    rec.Shot("13-pre-play.png");
    rec.TapNamed(preplay, "ButtonPlay");
    if (!rec.Until([] { return Session() && Ready(); }, 15, 0.5)) return Fail("level 2 did not start again");
    rec.Shot("14-level-again.png");
    return true;
}

// A later level with special balls, reached by a player who has every booster: each booster is
// armed from its button and fired, and the level is played to its end. Pictures only (the
// progress it needs is set up in the harness, so it is no replayable script).
bool RunSpecials(testsupport::GameHarness& game, const std::string& folder, int levelIndex) {
    game.StepSeconds(6);
    game::GameData* data = game::GameData::I();
    if (!data) return Fail("no player data");
    for (int i = 0; i <= levelIndex && size_t(i) < data->Data.Levels.size(); ++i)
        data->Data.Levels[size_t(i)].IsUnlocked = true;
    data->SetMaxLevelPlayed(levelIndex);
    for (auto type : {game::BoosterType::Bomb, game::BoosterType::Rainbow, game::BoosterType::Thunder,
                      game::BoosterType::Laser})
        data->AddBooster(type, 2);
    game::CanvasManager::PopAllLayer(game::eUILayer::Popup);
    game::StartNormalLevel(levelIndex);
    Recorder rec(game, folder);
    auto shot = [&](const std::string& name) { game.Screenshot(folder + "/" + name); };
    auto settle = [&] { rec.Until([] { return Ready() || Ended(); }, 20, 0.4); };
    auto dismiss = [&] {
        // A new-item card or a lesson may open with the level.
        for (int i = 0; i < 3; ++i) {
            if (game.Screen("Popup/NewItemPopup")) {
                shot("specials-00-new-item.png");
                game.TapNamed("Popup/NewItemPopup", "ButtonPlay") || game.TapNamed("Popup/NewItemPopup", "ButtonQuit");
                rec.Seconds(0.8);
            }
            if (game::InGameTutorial::IsShown()) game::InGameTutorial::I()->HideTutorial();
        }
    };
    if (!rec.Until([] { return Session() && Ready(); }, 20, 0.8)) return Fail("the level did not start");
    dismiss();
    settle();
    shot("specials-01-start.png");
    const char* boosters[] = {"BoosterRainbow", "BoosterThunder", "BoosterLaser", "BoosterBomb"};
    int n = 2;
    for (const char* booster : boosters) {
        settle();
        if (Ended()) break;
        // Two plain shots between boosters, so the board changes.
        for (int i = 0; i < 2 && !Ended(); ++i) {
            testsupport::AimChoice aim = testsupport::ChooseAim(*LevelManager::I());
            if (aim.found) rec.Tap(testsupport::TapPointFor(*LevelManager::I(), aim.direction));
            settle();
        }
        if (Ended() || !game.TapNamed("InGameMenu", booster)) continue;
        rec.Seconds(0.4);
        testsupport::AimChoice aim = testsupport::ChooseAim(*LevelManager::I());
        if (!aim.found) continue;
        // Show the armed booster with its aim line, then fire.
        LevelManager::I()->Line->UpdateLine(LevelManager::I()->LauncherPoint(), aim.direction);
        game.Step(1);
        shot(fmt::format("specials-{:02}-{}-armed.png", n++, booster + 7));
        rec.Tap(testsupport::TapPointFor(*LevelManager::I(), aim.direction));
        rec.Until([] { return LevelManager::I()->BoardState == game::BoardState::BoardClear; }, 3, 0.15);
        shot(fmt::format("specials-{:02}-{}-fired.png", n++, booster + 7));
    }
    if (!PlayLevel(rec, game, false, "")) return Fail("the level did not end");
    rec.Until([&] { return game.Screen("Popup/CompletePopup") || game.Screen("Popup/OutOfBubblesPopup"); }, 40, 2.5);
    shot(fmt::format("specials-{:02}-end.png", n));
    return true;
}


// The home screen: a fresh install wins level 1 and comes home with level 2 marked, a tap on a
// locked level and on the coin counter's plus (all replayable by the script), then pictures of
// progress the harness sets up: the map at level 1, at level 500, and coins flying home.
game::MainMenu* Home(testsupport::GameHarness& game) {
    return dynamic_cast<game::MainMenu*>(game.Screen("MainMenu"));
}

// The reference-canvas point (y down) of a level's button, when its page is in the pool.
std::optional<engine::Vec2> LevelButton(testsupport::GameHarness& game, int index) {
    game::MainMenu* home = Home(game);
    if (!home) return std::nullopt;
    for (auto& h : home->PageControllers)
        for (int i = 0; i < game::PageController::kItemsPerPage; ++i)
            if (game::LevelItem* item = h->ItemAt(i); item && item->LevelIndex == index) {
                const engine::Vec2 at = item->gameObject()->transform().Position();
                return engine::Vec2{std::round(at.x), std::round(1920 - at.y)};
            }
    return std::nullopt;
}

bool RunHome(Recorder& rec, testsupport::GameHarness& game, const std::string& folder) {
    rec.Comment("A fresh install plays level 1 with taps and wins it.");
    if (!rec.Until([] { return Session() && Ready(); }, 30, 0.6)) return Fail("level 1 never became playable");
    if (!PlayLevel(rec, game, false, "")) return Fail("level 1 did not end");
    auto complete = [&] { return dynamic_cast<game::CompletePopup*>(game.Screen("Popup/CompletePopup")); };
    if (!rec.Until([&] { return complete() && complete()->ButtonsShown(); }, 40, 0.5))
        return Fail("no level-complete buttons");
    rec.Comment("Home: the map with level 2 marked.");
    rec.TapNamed("Popup/CompletePopup", "ButtonQuit");
    if (!rec.Until([&] { return Home(game) != nullptr; }, 10, 1.0)) return Fail("no home screen");
    rec.Shot("home-01-level2-marked.png");
    rec.Comment("A locked level: the notice.");
    std::optional<engine::Vec2> locked = LevelButton(game, 4);
    if (!locked) return Fail("no button for level 5");
    rec.Tap(*locked);
    if (!rec.Until([&] { return game.Screen("Popup/UnlockPreviousLevelPopup") != nullptr; }, 3, 0.8))
        return Fail("no locked-level notice");
    rec.Shot("home-02-locked-level.png");
    rec.TapNamed("Popup/UnlockPreviousLevelPopup", "ButtonOk");
    rec.Seconds(0.6);
    rec.Comment("The coin counter's plus: the shop is still to come.");
    rec.TapNamed("MainMenu", "ButtonPlus");
    rec.Seconds(0.5);
    rec.Shot("home-03-shop-notice.png");
    rec.Seconds(3);
    if (!rec.Write(folder + "/home-script.txt")) return Fail("the script could not be written");

    // Progress set up by the harness from here on: no script.
    game::GameData* data = game::GameData::I();
    auto show = [&](int highest, int last) {
        auto& levels = data->Data.Levels;
        for (size_t i = 0; i < levels.size(); ++i) {
            levels[i].IsUnlocked = int(i) <= highest;
            levels[i].Stars = int(i) < highest ? 1 + int(i * 7 % 3) : 0;
            levels[i].IsRewarded = int(i) < highest;
        }
        data->SetLastLevelPlayed(last);
        game::CanvasManager::Pop("MainMenu");
        game::CanvasManager::Push("MainMenu", game::UIParams{game::UIParamList{1}});
        game.StepSeconds(1.0);
    };
    show(0, 0);
    game.Screenshot(folder + "/home-00-level1.png");
    show(499, 499);
    game.Screenshot(folder + "/home-04-level500.png");
    game::CanvasManager::Push("Popup/CoinFlyPopup",
                              game::UIParams{game::UIParamList{engine::Vec2{540, 700}, std::function<void()>([data] {
                                                                   data->CoinEarn(250, "session");
                                                               })}});
    game.StepSeconds(0.45);
    game.Screenshot(folder + "/home-05-coin-fly.png");
    game.StepSeconds(0.3);
    game.Screenshot(folder + "/home-06-coins-counting.png");
    // Back from level 30 with the wheel cooling down: the side columns hold the shop, the starter
    // pack, the daily offer's countdown and the account on the left, the wheel's countdown and
    // remove-ads on the right.
    data->SetNextCasinoTime(game::Utility::GetCurrentTime().AddHours(5));
    show(29, 29);
    game.Screenshot(folder + "/home-07-side-buttons.png");
    return true;
}

// A level with random-colour chains played for its looks: the chains in their colours, the aim
// line's breathing dots, a shot's trail in flight, the bursts of a clear and the fireworks of the
// bonus run.
bool RunEffects(testsupport::GameHarness& game, const std::string& folder, int levelIndex) {
    game.StepSeconds(6);
    game::GameData* data = game::GameData::I();
    if (!data) return Fail("no player data");
    for (int i = 0; i <= levelIndex && size_t(i) < data->Data.Levels.size(); ++i)
        data->Data.Levels[size_t(i)].IsUnlocked = true;
    data->SetMaxLevelPlayed(levelIndex);
    game::CanvasManager::PopAllLayer(game::eUILayer::Popup);
    game::StartNormalLevel(levelIndex);
    Recorder rec(game, folder);
    auto shot = [&](const std::string& name) { game.Screenshot(folder + "/" + name); };
    if (!rec.Until([] { return Session() && Ready(); }, 20, 0.8)) return Fail("the level did not start");
    for (int i = 0; i < 3; ++i) {
        if (game.Screen("Popup/NewItemPopup"))
            game.TapNamed("Popup/NewItemPopup", "ButtonPlay") || game.TapNamed("Popup/NewItemPopup", "ButtonQuit");
        rec.Seconds(0.8);
        if (game::InGameTutorial::IsShown()) game::InGameTutorial::I()->HideTutorial();
    }
    rec.Until([] { return Ready(); }, 20, 0.4);
    testsupport::AimChoice aim = testsupport::ChooseAim(*LevelManager::I());
    if (!aim.found) return Fail("no aim");
    LevelManager::I()->Line->UpdateLine(LevelManager::I()->LauncherPoint(), aim.direction);
    game.Step(1);
    shot("effects-01-chains-and-aim.png");
    rec.Tap(testsupport::TapPointFor(*LevelManager::I(), aim.direction));
    game.Step(5);
    shot("effects-02-trail.png");
    rec.Until([] { return LevelManager::I()->BoardState != game::BoardState::BallMoving; }, 3, 0.0);
    game.Step(6);
    shot("effects-03-clear.png");
    bool fireworks = false;
    PlayLevel(rec, game, false, "", -1, "", {}, [&] {
        if (!fireworks && LevelManager::I()->Firework && LevelManager::I()->Firework->ActiveSelf()) {
            fireworks = true;
            game.StepSeconds(1.0);
            shot("effects-04-bonus-fireworks.png");
        }
        return false;
    });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--home") {
        testsupport::GameHarness game;
        if (!game.Boot()) return 1;
        Recorder rec(game, argv[2]);
        return RunHome(rec, game, argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--effects") {
        testsupport::GameHarness game;
        if (!game.Boot()) return 1;
        return RunEffects(game, argv[2], std::atoi(argv[3])) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--specials") {
        testsupport::GameHarness game;
        if (!game.Boot()) return 1;
        return RunSpecials(game, argv[2], std::atoi(argv[3])) ? 0 : 1;
    }
    if (argc != 3) {
        std::cerr << "usage: zep_session SCRIPT.txt PICTURE_FOLDER\n"
                     "       zep_session --specials PICTURE_FOLDER LEVEL_INDEX\n"
                     "       zep_session --effects PICTURE_FOLDER LEVEL_INDEX\n"
                     "       zep_session --home PICTURE_FOLDER\n";
        return 2;
    }
    testsupport::GameHarness game;
    if (!game.Boot()) return 1;
    Recorder rec(game, argv[2]);
    bool ok = Run(rec, game);
    if (!rec.Write(argv[1])) return 1;
    return ok ? 0 : 1;
}
