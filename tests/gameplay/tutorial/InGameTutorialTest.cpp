// The in-level tutorial in the real game: which level teaches what and reports which analytics
// step, the hand that aims for the player, a press that ends the tutorial while the board plays
// on, the level-12 and level-19 endings, and the new-item cards.

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/tutorial/NewItemPopup.h"
#include "gameplay/tutorial/TutorialScreens.h"
#include "gameplay/ui/InGameMenu.h"
#include "services/tracking/GameTracking.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec2;
using testsupport::GameHarness;

// The reference-canvas point (y down) under a board point.
Vec2 RefOf(Vec2 world) {
    Vec2 px = engine::Camera::Main()->WorldToScreen(world);
    return px * (1080.0f / float(engine::Screen::Width()));
}

// A display object's centre in the overlay's space (the canvas centre is the origin).
Vec2 CentreOnCanvas(engine::GameObject* object) {
    engine::Rect r = engine::ui::RectOf(object)->CanvasRect();
    return r.Center() - Vec2{540, 960};
}

engine::GameObject* FindNamed(engine::GameObject* object, const std::string& name) {
    for (std::size_t i = 0; i < object->ChildCount(); ++i) {
        engine::GameObject* child = object->Child(i);
        if (child->Name() == name) return child;
        if (engine::GameObject* deeper = FindNamed(child, name)) return deeper;
    }
    return nullptr;
}

bool PlayStarted() {
    LevelManager* b = LevelManager::I();
    return b && b->CanPlay && b->IsPlaying;
}

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Boot());
        RegisterTutorialScreens();
        // A fresh install goes from the loading screen straight into level 1.
        ASSERT_TRUE(game_.StepUntil(PlayStarted, 20));
        ASSERT_NE(InGameTutorial::I(), nullptr);
    }
    // The level in play is ended while its board still exists: the game keeps the session of
    // the last level class-wide, and the next test's first level would end it after its board
    // is gone.
    void TearDown() override {
        if (GameManager* gm = GameManager::I()) gm->StopGame();
    }

    // Plays level `index` in normal play, the levels before it won already. With a step, the
    // analytics step rule expects that step next.
    void StartLevel(int index, std::optional<GameTracking::eTutorialStep> expectedStep = std::nullopt) {
        if (expectedStep) engine::PreferenceStore::Main().SetInt(GameTracking::TUTORIAL_STEP_PREFS, int(*expectedStep));
        GameData* data = GameData::I();
        for (int i = 0; i <= index && std::size_t(i) < data->Data.Levels.size(); ++i)
            data->Data.Levels[std::size_t(i)].IsUnlocked = true;
        GameManager::I()->StopGame();
        LevelManager::PlayingMode = PlayingMode::Normal;
        GameManager::RequestedLevelIndex = index;
        GameManager::I()->StartGame();
        ASSERT_TRUE(game_.StepUntil(PlayStarted, 20));
        game_.Step();
    }

    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(game_.DataFolder() / "analytics" / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e.value("name", "") == name) out.push_back(e);
        }
        return out;
    }
    std::vector<int> StepsReported() const {
        std::vector<int> steps;
        for (auto& e : Events("TUTORIAL_STEP")) steps.push_back(e["params"]["step"].get<int>());
        return steps;
    }
    NewItemPopup* Card() const {
        return dynamic_cast<NewItemPopup*>(game_.Screen(std::string(GlobalInfo::UINewItemPopup)));
    }
    engine::GameObject* HudObject(const std::string& name) const {
        BaseUIMenu* hud = game_.Screen(std::string(GlobalInfo::UIMenuInGame));
        return hud ? FindNamed(hud->gameObject(), name) : nullptr;
    }
    // Taps a board point and lets the press and the release through.
    void TapBoard(Vec2 world) {
        game_.Tap(RefOf(world));
        game_.Step(2);
    }

    GameHarness game_;
};

TEST_F(TutorialTest, FirstRunTeachesTheTapWithAHandTheAimFollows) {
    InGameTutorial* t = InGameTutorial::I();
    LevelManager* b = LevelManager::I();
    EXPECT_EQ(b->LevelIndex, 0);
    EXPECT_TRUE(InGameTutorial::IsShown());
    EXPECT_TRUE(t->IsHandShown());
    EXPECT_FALSE(t->IsArrowShown());
    EXPECT_FALSE(t->IsSpotlightShown());
    EXPECT_EQ(t->HintTerm(), "TutorialTapDescription_Name");
    EXPECT_EQ(t->HintPosition(), InGameTutorial::kHandHintPosition);
    EXPECT_EQ(Events("TUTORIAL_START").size(), 1u);
    EXPECT_EQ(StepsReported(), std::vector<int>{0});
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameTracking::TUTORIAL_STEP_PREFS), 1);

    // The hand sweeps from -350 to 350 in 3 s and back, and the aim line goes where it points.
    const float x0 = t->HandPosition().x;
    game_.StepSeconds(1.5);
    EXPECT_NEAR(t->HandPosition().x, x0 + 350, 25);
    game_.StepSeconds(1.5);
    EXPECT_NEAR(t->HandPosition().x, InGameTutorial::kTapHandEndX, 25);
    const Vec2 aimed = b->OldMousePosition;
    EXPECT_NEAR(aimed.x, t->HandPosition().x / 100.0f, 0.4f);
    EXPECT_NEAR(aimed.y, t->HandPosition().y / 100.0f, 0.4f);
    EXPECT_TRUE(b->IsMouseDown);
    EXPECT_TRUE(b->Line->HasLanding);
    game_.StepSeconds(1.5);
    EXPECT_NEAR(t->HandPosition().x, 0, 25);  // on its way back
    EXPECT_TRUE(t->IsHandMoving());

    // The pause button answers while the tutorial teaches; the lesson waits behind the popup.
    game_.Tap({124, 143});
    game_.Step(3);
    EXPECT_NE(game_.Screen(std::string(GlobalInfo::UIPausePopup)), nullptr);
    EXPECT_TRUE(InGameTutorial::IsShown());
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIPausePopup), "ButtonResume"));
    ASSERT_TRUE(game_.StepUntil([b] { return b->InputReady(); }, 5));
    EXPECT_EQ(game_.Screen(std::string(GlobalInfo::UIPausePopup)), nullptr);
    EXPECT_TRUE(InGameTutorial::IsShown());

    // A tap anywhere ends the tutorial and fires at once towards the tap.
    int moves = b->MoveLeft;
    std::optional<float> landedX;
    auto id = b->OnBallLanded.Add([&](Ball* ball) {
        if (!landedX) landedX = ball->transform().Position().x;
    });
    TapBoard({3.5f, 2.0f});
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_FALSE(t->IsHandShown());
    EXPECT_FALSE(t->IsHandMoving());
    EXPECT_EQ(b->MoveLeft, moves - 1);
    EXPECT_FALSE(b->IsMouseDown);  // the tap was the shot; no aim runs on from it

    // The board plays on: the ball lands on the side tapped, the next ball comes, and the next
    // tap is an ordinary shot.
    ASSERT_TRUE(game_.StepUntil([b] { return b->InputReady(); }, 10));
    ASSERT_TRUE(landedX.has_value());
    EXPECT_GT(*landedX, 0.0f);
    b->OnBallLanded.Remove(id);
    TapBoard({-2.0f, 3.0f});
    game_.Step(2);
    EXPECT_EQ(b->MoveLeft, moves - 2);
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_EQ(StepsReported(), std::vector<int>{0});
}

struct LevelCase {
    int index;
    bool hand;                                  // a hand tutorial
    std::optional<TutorialState> step;          // a pointing step
    const char* term;                           // "" when nothing shows
    std::optional<GameTracking::eTutorialStep> tracked;
    const char* pointAt;                        // the display object under the spotlight
};

TEST_F(TutorialTest, EachTutorialLevelShowsItsStepAndReportsIt) {
    using S = GameTracking::eTutorialStep;
    const LevelCase cases[] = {
        {3, true, std::nullopt, "TutorialBounceDescription_Name", S::Bounce, nullptr},
        {2, false, TutorialState::SwapBall, "TutorialSwapBallDescription_Name", S::SwapBall, nullptr},
        {11, false, TutorialState::BoosterRainbow, "TutorialRainbowDescription_Name", S::Rainbow, "BoosterRainbow"},
        {18, false, TutorialState::BoosterThunder, "TutorialThunderDescription_Name", S::Lightning, "BoosterThunder"},
        {4, false, std::nullopt, "", std::nullopt, nullptr},
        {5, false, std::nullopt, "", std::nullopt, nullptr},
        {12, false, std::nullopt, "", std::nullopt, nullptr},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.index + 1));
        const std::size_t before = StepsReported().size();
        StartLevel(c.index, c.tracked ? std::optional(*c.tracked) : std::optional(S::NextLevel20));
        InGameTutorial* t = InGameTutorial::I();
        const bool shown = c.hand || c.step.has_value();
        EXPECT_EQ(InGameTutorial::IsShown(), shown);
        if (!shown) {
            EXPECT_EQ(StepsReported().size(), before);
            continue;
        }
        EXPECT_EQ(t->HintTerm(), c.term);
        EXPECT_EQ(t->IsHandShown(), c.hand);
        EXPECT_EQ(t->IsSpotlightShown(), !c.hand);
        EXPECT_EQ(t->IsArrowShown(), !c.hand);
        if (c.step) {
            EXPECT_EQ(t->CurrentStep(), c.step);
        }
        // Reported once, under the step rule: the preference moves past it.
        ASSERT_EQ(StepsReported().size(), before + 1);
        EXPECT_EQ(StepsReported().back(), int(*c.tracked));
        EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameTracking::TUTORIAL_STEP_PREFS), int(*c.tracked) + 1);
        if (c.pointAt) {
            engine::GameObject* target = HudObject(c.pointAt);
            ASSERT_NE(target, nullptr);
            Vec2 at = CentreOnCanvas(target);
            EXPECT_NEAR(t->SpotlightPosition().x, at.x, 2);
            EXPECT_NEAR(t->SpotlightPosition().y, at.y, 2);
        }
        if (c.step == TutorialState::SwapBall) {
            // On the launcher, below the middle of the screen.
            EXPECT_NEAR(t->SpotlightPosition().x, 0, 5);
            EXPECT_LT(t->SpotlightPosition().y, -300);
        }
        if (c.hand) {
            // The bounce: the hand goes down beside the left wall and the aim line bounces.
            bool bounced = false;
            float lowest = 0;
            for (int f = 0; f < 90; ++f) {
                game_.Step();
                lowest = std::min(lowest, t->HandPosition().y);
                EXPECT_FLOAT_EQ(t->HandPosition().x, InGameTutorial::kBounceHandStart.x);
                const auto& b = LevelManager::I()->Line->PathBounces;
                bounced = bounced || std::find(b.begin(), b.end(), true) != b.end();
            }
            EXPECT_NEAR(lowest, InGameTutorial::kBounceHandEndY, 10);
            EXPECT_TRUE(bounced);
        }
    }
}

TEST_F(TutorialTest, TheBombAndLaserLessonsStartFromTheMeterOnlyAtTheirUnlockLevel) {
    struct Case {
        int index;
        int button;     // 0 Bomb ... 3 Laser
        int threshold;  // the charge that starts the lesson
        bool shows;
    };
    const Case cases[] = {{1, 0, 10, true}, {5, 3, 1, true}, {4, 0, 10, false}, {12, 3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index + 1);
        StartLevel(c.index);
        auto* hud = CanvasManager::GetMenuAs<InGameMenu>("InGameMenu");
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->IsBoosterUnlocked(c.button));
        if (c.threshold > 1) hud->AddBoosterCharge(c.button, c.threshold - 1);
        EXPECT_FALSE(InGameTutorial::IsShown());
        hud->AddBoosterCharge(c.button, 1);
        EXPECT_EQ(InGameTutorial::IsShown(), c.shows);
        if (!c.shows) continue;
        // The lesson starts on a meter still filling, and its words say so: a tap now only ends
        // the hint, as a tap on a button that is not charged yet would.
        ASSERT_FALSE(hud->IsBoosterFree(c.button));
        const std::string hint = engine::Localization::Get(InGameTutorial::I()->HintTerm());
        EXPECT_EQ(hint.find("is charged"), std::string::npos) << hint;
        EXPECT_NE(hint.find("When it is full"), std::string::npos) << hint;
        // One lesson per level: a later charge of the same meter does not start it again.
        InGameTutorial::I()->HideTutorial();
        hud->ResetBoosterMeter(c.button);
        hud->AddBoosterCharge(c.button, c.threshold);
        EXPECT_FALSE(InGameTutorial::IsShown());
    }
}

TEST_F(TutorialTest, BoosterStepsPointAtTheirButtonAndReportTheirStep) {
    using S = GameTracking::eTutorialStep;
    struct Case {
        int index;
        void (InGameTutorial::*show)();
        TutorialState state;
        const char* button;
        S tracked;
    };
    const Case cases[] = {
        {1, &InGameTutorial::ShowBombTutorial, TutorialState::BoosterBomb, "BoosterBomb", S::Bomb},
        {5, &InGameTutorial::ShowLaserTutorial, TutorialState::BoosterLaser, "BoosterLaser", S::Laser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartLevel(c.index, c.tracked);
        InGameTutorial* t = InGameTutorial::I();
        ASSERT_FALSE(InGameTutorial::IsShown());
        (t->*c.show)();
        EXPECT_TRUE(InGameTutorial::IsShown());
        EXPECT_EQ(t->CurrentStep(), c.state);
        EXPECT_EQ(t->HintTerm(), std::string("Tutorial") + (c.state == TutorialState::BoosterBomb ? "Bomb" : "Laser") +
                                     "Description_Name");
        Vec2 at = CentreOnCanvas(HudObject(c.button));
        EXPECT_NEAR(t->SpotlightPosition().x, at.x, 2);
        EXPECT_NEAR(t->SpotlightPosition().y, at.y, 2);
        EXPECT_EQ(StepsReported().back(), int(c.tracked));
        // The hint box leaves the launcher's balls and the compliment over them in sight.
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Rect box = t->PopupContent.Get()->PixelRect();
        LevelManager* board = LevelManager::I();
        const Vec2 launcher = board->StartBalls->transform().Position();
        const float top = camera->WorldToScreen({0, launcher.y + 2.0f + 1.0f}).y;  // the compliment's top
        EXPECT_LE(box.YMax(), top) << "the hint box covers the launcher or the compliment above it";
    }
    // A tap on a booster button that is not free only ends the tutorial: nothing is armed or sold.
    InGameTutorial* t = InGameTutorial::I();
    LevelManager* b = LevelManager::I();
    b->_swapTime = 0;
    engine::GameObject* laser = HudObject("BoosterLaser");
    Vec2 centre = CentreOnCanvas(laser) + Vec2{540, 960};
    game_.Tap({centre.x, 1920 - centre.y});
    game_.Step(2);
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_FALSE(t->IsSpotlightShown());
    EXPECT_FALSE(b->IsBoosterArmed());
    EXPECT_FALSE(CanvasManager::IsPopupShown());
}

TEST_F(TutorialTest, SwapTutorialTakesThePressOnTheLauncherAsTheSwap) {
    StartLevel(2);
    LevelManager* b = LevelManager::I();
    ASSERT_TRUE(InGameTutorial::IsShown());
    ASSERT_TRUE(game_.StepUntil([b] { return b->_swapTime <= 0; }, 3));
    Ball* first = b->Ball1;
    Ball* next = b->Ball2;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    int moves = b->MoveLeft;
    TapBoard(b->LauncherPoint());
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_EQ(b->Ball1, next);
    EXPECT_EQ(b->Ball2, first);
    EXPECT_EQ(b->MoveLeft, moves);
    // Play goes on as usual.
    ASSERT_TRUE(game_.StepUntil([b] { return b->InputReady(); }, 3));
    TapBoard({0.5f, 3.0f});
    EXPECT_EQ(b->MoveLeft, moves - 1);
}

TEST_F(TutorialTest, EndingTheLevel12StepArmsTheRainbowAndOpensItsCard) {
    StartLevel(11);
    LevelManager* b = LevelManager::I();
    InGameTutorial* t = InGameTutorial::I();
    ASSERT_TRUE(InGameTutorial::IsShown());
    ASSERT_TRUE(game_.StepUntil([b] { return b->_swapTime <= 0; }, 3));
    int moves = b->MoveLeft;
    TapBoard({1.0f, 2.0f});
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_TRUE(b->IsBoosterArmed());
    EXPECT_EQ(b->MoveLeft, moves);
    NewItemPopup* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ShownItem(), "Rainbow");
    EXPECT_EQ(card->TitleTerm(), "CheckIt_Name");

    card->Play();
    game_.Step(2);
    EXPECT_EQ(Card(), nullptr);

    // Hiding a tutorial that is not shown changes nothing: no lock, no press, no card.
    b->_swapTime = 0;
    t->HideTutorial();
    game_.Step();
    EXPECT_LE(b->_swapTime, 0.0f);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(b->IsBoosterArmed());
}

TEST_F(TutorialTest, EndingTheLevel19StepOpensTheThunderCard) {
    StartLevel(18);
    LevelManager* b = LevelManager::I();
    ASSERT_TRUE(InGameTutorial::IsShown());
    ASSERT_TRUE(game_.StepUntil([b] { return b->_swapTime <= 0; }, 3));
    TapBoard({-1.0f, 2.0f});
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_FALSE(b->IsBoosterArmed());
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->ShownItem(), "Lightning");
}

TEST_F(TutorialTest, LeavingTheLevelEndsTheTutorialQuietly) {
    ASSERT_TRUE(InGameTutorial::IsShown());
    GameManager::LeaveLevelForHome();
    game_.Step(2);
    EXPECT_FALSE(InGameTutorial::IsShown());
    EXPECT_FALSE(InGameTutorial::I()->IsHandMoving());
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(TutorialTest, NewItemCardIntroducesItsKindAtItsLevelOnly) {
    LevelManager* b = LevelManager::I();
    StartLevel(10);  // level 11 brings metal bubbles
    EXPECT_FALSE(InGameTutorial::IsShown());
    NewItemPopup* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 1);
    EXPECT_EQ(card->ShownItem(), "MetalBubble");
    EXPECT_EQ(card->TitleTerm(), "NewItem_Name");
    EXPECT_EQ(card->ContentTerm(), "ContentMetalBubble_Name");

    // A name the table lacks leaves the card as it was; any opening ends an aim in progress.
    card->Play();
    game_.Step(2);
    b->IsMouseDown = true;
    CanvasManager::Push(std::string(GlobalInfo::UINewItemPopup), UIParams{UIParamList{std::string("No Such Ball")}});
    card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ShownItem(), "MetalBubble");
    EXPECT_EQ(card->ContentTerm(), "ContentMetalBubble_Name");
    EXPECT_FALSE(b->IsMouseDown);
    card->HandleSafeChoice();  // the back key closes it
    game_.Step(2);
    EXPECT_EQ(Card(), nullptr);

    // The next level shows no card; level 31 brings the next kind.
    StartLevel(11 + 1);
    EXPECT_EQ(Card(), nullptr);
    StartLevel(30);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->ShownItem(), "Frozen");
    Card()->Play();
    game_.Step(2);

    // Once per player: a retry or a replay of level 11 brings no card again, after a new start
    // of the game as well.
    StartLevel(10);
    EXPECT_EQ(Card(), nullptr);
    ASSERT_TRUE(game_.Restart());
    StartLevel(10);
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(TutorialTest, EveryHintAndCardHasItsTextInBothLanguages) {
    std::vector<std::string> terms{"TutorialTapDescription_Name", "TutorialBounceDescription_Name", "NewItem_Name",
                                   "CheckIt_Name", "NewItemPlay_Name"};
    for (const auto& step : DefaultTutorialConfig().Tutorials) terms.push_back("Tutorial" + step.Name + "Description_Name");
    for (const auto& card : DefaultNewItemCatalogue().Items) terms.push_back("Content" + card.Name + "_Name");
    for (engine::Language language : {engine::Language::English, engine::Language::Japanese}) {
        engine::Localization::SetLanguage(language);
        for (const auto& term : terms) EXPECT_TRUE(engine::Localization::Has(term)) << term;
    }
    engine::Localization::SetLanguage(engine::Language::English);
    for (const auto& card : DefaultNewItemCatalogue().Items)
        for (const std::string& icon : {card.Icon1, card.Icon2})
            if (!icon.empty()) {
                EXPECT_TRUE(engine::Art::HasSprite(icon)) << icon;
            }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Pictures of the hand on level 1, the swap step on level 3 and the Rainbow step on level 12,
// written into the folder ZEPPORINE_TUTORIAL_SHOTS names, when set.
TEST_F(TutorialTest, PicturesOfTheTutorialSteps) {
    const char* env = std::getenv("ZEPPORINE_TUTORIAL_SHOTS");
    testsupport::TempDir dir;
    const std::filesystem::path folder = env && *env ? std::filesystem::path(env) : dir.Path();
    game_.StepSeconds(1.0);
    ASSERT_TRUE(game_.Screenshot((folder / "tutorial-level1.png").string()));
    StartLevel(2);
    game_.Step(3);
    ASSERT_TRUE(game_.Screenshot((folder / "tutorial-level3.png").string()));
    StartLevel(11);
    game_.Step(3);
    ASSERT_TRUE(game_.Screenshot((folder / "tutorial-level12.png").string()));
    StartLevel(10);
    game_.StepSeconds(0.6);
    ASSERT_TRUE(game_.Screenshot((folder / "newitem-level11.png").string()));
    EXPECT_GT(std::filesystem::file_size(folder / "tutorial-level1.png"), 1000u);
}

}  // namespace
}  // namespace game
