// The booster buttons of the in-level display over the real game: arming from stock and from a
// free use, Cancel, the row hidden while a booster is armed, the stock badge following the
// player's stock, the sale popup for an empty button and nothing for a locked one.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/ui/Button.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/ui/InGameMenu.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace game;
using testsupport::GameHarness;

namespace {

// Stands in for the sale popup when the game has none registered: keeps what it was opened with.
class RecordingSellPopup : public BaseUIMenu {
public:
    static inline int opened = 0;
    static inline BoosterConfigItem* item = nullptr;
    static inline bool fromLevel = false;
    static inline std::function<void()> onBuySucceed;
    void Init(const UIParams& params) override {
        BaseUIMenu::Init(params);
        ++opened;
        if (!params || params->size() != 3) return;
        item = std::any_cast<BoosterConfigItem*>((*params)[0]);
        fromLevel = std::any_cast<bool>((*params)[1]);
        onBuySucceed = std::any_cast<std::function<void()>>((*params)[2]);
    }
};

constexpr int kBomb = 0;
constexpr int kRainbow = 1;

class BoosterButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InGameMenu::Register();
        fakePopup_ = RegisterMenuIfMissing(InGameMenu::kSellBoosterPopup, [](engine::Scene& scene, engine::GameObject* parent) {
            return CreateMenuRoot<RecordingSellPopup>(scene, parent, "SellBoosterPopup", eUILayer::Popup)->gameObject();
        });
        RecordingSellPopup::opened = 0;
        RecordingSellPopup::item = nullptr;
        RecordingSellPopup::onBuySucceed = nullptr;
        ASSERT_TRUE(game_.Boot());
        ASSERT_TRUE(game_.StepUntil([&] { return Menu() != nullptr; }, 12));
        board_ = LevelManager::I();
        ASSERT_NE(board_, nullptr);
        ASSERT_TRUE(game_.StepUntil([&] { return board_->InputReady(); }, 20)) << "level 1 never took input";
        // Level 1 may open with its tutorial (when another test registered it): out of the way.
        if (InGameTutorial::IsShown()) InGameTutorial::I()->HideTutorial();
        game_.StepSeconds(0.2);
        ASSERT_FALSE(InGameTutorial::IsShown());
        data_ = GameData::I();
        ASSERT_NE(data_, nullptr);
        // The bomb belongs to level 2 on: open it as if level 2 were reached.
        int unlock = GameConfig::Values().BoosterConfig.Boosters[kBomb].LevelUnlock;
        ASSERT_GE(unlock, 2);
        data_->Data.Levels[size_t(unlock - 1)].IsUnlocked = true;
        data_->SetBoosterAmount(BoosterType::Bomb, 2);
    }
    void TearDown() override {
        // The level session outlives the harness's game otherwise, and the next boot's first level
        // would end it against a board that is gone.
        if (GameManager* gm = GameManager::I()) gm->StopGame();
        if (fakePopup_) engine::Templates::Unregister(MenuPath(InGameMenu::kSellBoosterPopup));
        RecordingSellPopup::onBuySucceed = nullptr;
    }
    InGameMenu* Menu() const {
        return dynamic_cast<InGameMenu*>(game_.Screen(std::string(GlobalInfo::UIMenuInGame)));
    }
    std::string Badge(int i) const { return Menu()->Boosters[size_t(i)].stock->GetText(); }
    // Fires the armed booster straight up through the board's shot and waits for the board.
    void FireUp() {
        ASSERT_TRUE(board_->ShotBall({0, 1}));
        ASSERT_TRUE(game_.StepUntil([&] { return board_->InputReady(); }, 10));
    }

    GameHarness game_;
    LevelManager* board_ = nullptr;
    GameData* data_ = nullptr;
    bool fakePopup_ = false;
};

TEST_F(BoosterButtonsTest, ArmingHidesTheRowCancelBringsItBackAndPaysNothing) {
    InGameMenu* m = Menu();
    ASSERT_TRUE(m->IsBoosterUnlocked(kBomb));
    EXPECT_EQ(Badge(kBomb), "2");
    ASSERT_TRUE(m->IsBoosterRowShown());
    int moves = board_->MoveLeft;

    m->TapBooster(kBomb);
    ASSERT_NE(board_->BoosterBall, nullptr) << "state " << int(board_->BoardState) << " canPlay " << board_->CanPlay
                                            << " playing " << board_->IsPlaying << " canArm " << m->CanArmBooster(kBomb)
                                            << " level " << board_->LevelView();
    EXPECT_EQ(board_->BoosterBall->BoosterType, BoosterType::Bomb);
    EXPECT_FALSE(m->IsBoosterRowShown());
    EXPECT_TRUE(m->IsCancelShown());
    EXPECT_EQ(m->CurrentBooster(), kBomb);

    m->ButtonCancel->OnClick().Invoke();
    EXPECT_EQ(board_->BoosterBall, nullptr);
    EXPECT_TRUE(m->IsBoosterRowShown());
    EXPECT_FALSE(m->IsCancelShown());
    EXPECT_EQ(data_->GetBoosterDataSave(BoosterType::Bomb)->Amount, 2);

    // Armed again and fired: one leaves the stock, the badge follows, the row comes back.
    m->TapBooster(kBomb);
    ASSERT_NE(board_->BoosterBall, nullptr);
    FireUp();
    EXPECT_EQ(data_->GetBoosterDataSave(BoosterType::Bomb)->Amount, 1);
    EXPECT_EQ(Badge(kBomb), "1");
    EXPECT_TRUE(m->IsBoosterRowShown());
    EXPECT_FALSE(m->IsCancelShown());
    EXPECT_EQ(board_->MoveLeft, moves);
}

TEST_F(BoosterButtonsTest, AFullMeterGivesOneFreeUseThatCannotBeCancelled) {
    InGameMenu* m = Menu();
    m->AddBoosterCharge(kBomb, m->MeterMax(kBomb));
    ASSERT_TRUE(m->IsBoosterFree(kBomb));
    m->TapBooster(kBomb);
    ASSERT_NE(board_->BoosterBall, nullptr);
    EXPECT_FALSE(m->IsBoosterRowShown());
    EXPECT_FALSE(m->IsCancelShown());
    FireUp();
    EXPECT_EQ(data_->GetBoosterDataSave(BoosterType::Bomb)->Amount, 2);
    EXPECT_FALSE(m->IsBoosterFree(kBomb));
    EXPECT_EQ(m->BoosterCharge(kBomb), 0);
    EXPECT_EQ(Badge(kBomb), "2");
}

TEST_F(BoosterButtonsTest, AnEmptyButtonOpensTheSaleAndALockedOneDoesNothing) {
    InGameMenu* m = Menu();
    data_->SetBoosterAmount(BoosterType::Bomb, 0);
    EXPECT_EQ(Badge(kBomb), "+");
    EXPECT_FALSE(m->CanArmBooster(kBomb));
    m->TapBooster(kBomb);
    EXPECT_EQ(board_->BoosterBall, nullptr);
    EXPECT_TRUE(m->IsBoosterRowShown());
    ASSERT_NE(game_.Screen(std::string(InGameMenu::kSellBoosterPopup)), nullptr);
    if (fakePopup_) {
        EXPECT_EQ(RecordingSellPopup::opened, 1);
        ASSERT_NE(RecordingSellPopup::item, nullptr);
        EXPECT_EQ(RecordingSellPopup::item->Type, BoosterType::Bomb);
        EXPECT_TRUE(RecordingSellPopup::fromLevel);
        ASSERT_TRUE(RecordingSellPopup::onBuySucceed);
        // A purchase elsewhere: the badge follows the stock, and the popup's action redraws too.
        data_->Data.Boosters[kBomb].Amount = 3;
        RecordingSellPopup::onBuySucceed();
        EXPECT_EQ(Badge(kBomb), "3");
        EXPECT_TRUE(m->CanArmBooster(kBomb));
    }
    CanvasManager::Pop(std::string(InGameMenu::kSellBoosterPopup));

    // The rainbow belongs to a later level: padlock, no sale, no booster.
    ASSERT_FALSE(m->IsBoosterUnlocked(kRainbow));
    int opened = RecordingSellPopup::opened;
    data_->SetBoosterAmount(BoosterType::Rainbow, 5);
    EXPECT_FALSE(m->CanArmBooster(kRainbow));
    m->TapBooster(kRainbow);
    EXPECT_EQ(board_->BoosterBall, nullptr);
    EXPECT_EQ(RecordingSellPopup::opened, opened);
}

TEST_F(BoosterButtonsTest, TapsWhileTheBoardIsBusyAreIgnored) {
    InGameMenu* m = Menu();
    board_->BoardState = BoardState::BallMoving;
    m->TapBooster(kBomb);
    EXPECT_EQ(board_->BoosterBall, nullptr);
    EXPECT_TRUE(m->IsBoosterRowShown());
    board_->BoardState = BoardState::None;
}

}  // namespace
