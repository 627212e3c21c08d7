#include "gameplay/flow/LevelFlow.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/effects/EffectComponents.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "meta/piggybank/PiggyBankManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game {

namespace {

GameData* Progress() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }

LevelUnlock* LevelRecord(GameData& data, int levelIndex) {
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= data.Data.Levels.size()) return nullptr;
    return &data.Data.Levels[static_cast<std::size_t>(levelIndex)];
}

// A launcher slot may still name the ball just shot (on the board, falling or back in the pool);
// only a ball that really waits in the launcher may be thrown or replaced.
bool IsWaitingInLauncher(const Ball* ball) {
    return ball && ball->gameObject() && ball->gameObject()->ActiveInHierarchy() && !ball->isMoving &&
           !ball->IsOnBoard() && ball->State == BallState::None;
}

}  // namespace

void CanvasPopups::Push(std::string_view id) {
    if (!CanvasManager::Push(std::string(id))) engine::Log::Warning("level flow: popup {} did not open", id);
}

bool CanvasPopups::PushWith(std::string_view id, std::vector<std::any> params) {
    if (CanvasManager::Push(std::string(id), UIParams{std::move(params)})) return true;
    engine::Log::Warning("level flow: popup {} did not open", id);
    return false;
}

LevelFlow::~LevelFlow() {
    Stop();
    SetDisplay(nullptr);
}

void LevelFlow::SetDisplay(IFlowDisplay* display) {
    if (display_ == display) return;
    IFlowDisplay* old = display_;
    display_ = display;
    if (old) old->OnFlowDetached(*this);
}

IFlowDisplay& LevelFlow::Display() {
    static IFlowDisplay none;
    return display_ ? *display_ : none;
}

void LevelFlow::Stop() {
    finish_.Stop();
    skip_.Stop();
    gameover_.Stop();
}

// ---- rules ------------------------------------------------------------------------------------

int LevelFlow::StarsFor(int score, const std::vector<int>& thresholds) {
    int stars = 0;
    for (std::size_t i = 0; i < thresholds.size() && i < 3; ++i)
        if (score >= thresholds[i] && thresholds[i] > 0) stars = int(i) + 1;
    return stars;
}

int LevelFlow::SkipCredit(int moveLeft, int countSequenceDestroy) {
    return (std::max(0, moveLeft) + std::max(0, countSequenceDestroy)) * kBonusPoints;
}

int LevelFlow::RowsLeft(const LevelManager& board) {
    const auto& balls = board.Board().Balls();
    if (balls.empty()) return 0;
    float high = -9999999.0f, low = 9999999.0f;
    for (const Ball* b : balls) {
        float y = b->transform().Position().y;
        high = std::max(high, y);
        low = std::min(low, y);
    }
    float cell = board.cellHeight > 0 ? board.cellHeight : 1.0f;
    return int(std::lround(std::fabs(high - low) / cell)) + 1;
}

// ---- start of play ---------------------------------------------------------------------------

void LevelFlow::OnPlayStarting(LevelManager& board) {
    Stop();
    board_ = &board;
    canAddMoveLeft_ = {true, true};
    indexCanAddMoveLeft_ = 0;
    skipBanner_ = false;
    result_ = Result::None;
    recordedScore_ = 0;
    numStars_ = 0;
    record_ = LevelFlowRecord{};
    record_.moveLeft = board.MoveLeft;
    Display().HideReadyBanner();
    InGameTutorial::OnPlayStarting(board);
    if (LevelManager::PlayingMode != PlayingMode::Normal) return;
    if (GameData* data = Progress()) {
        if (LevelUnlock* level = LevelRecord(*data, board.LevelIndex); level && level->IsFirstPlay) {
            level->IsFirstPlay = false;
            data->Save();
        }
    }
}

void LevelFlow::OnPlayStarted(LevelManager& board) {
    board_ = &board;
    InGameTutorial::CheckTutorial(board);
}

// ---- win ------------------------------------------------------------------------------------

void LevelFlow::OnLevelComplete(LevelManager& board) {
    board_ = &board;
    if (result_ != Result::None || finish_.IsRunning() || skip_.IsRunning()) return;
    board.IsPlaying = false;
    if (LevelManager::PlayingMode == PlayingMode::SubScription) {
        // The showcase moves on by itself; a showcase level has no bonus run and no result screen.
        EndOfWonLevel(board);
        return;
    }
    finish_ = board.StartCoroutine(SequenceComplete(&board));
}

void LevelFlow::ThrowLauncherBall(LevelManager& board, bool first) {
    Ball*& slot = first ? board.Ball1 : board.Ball2;
    Ball* ball = slot;
    slot = nullptr;
    if (!IsWaitingInLauncher(ball)) return;
    ball->AddRigidOnSequence();
    engine::Tweens::Scale(ball->gameObject(), 1.0f, 0.3f);
}

engine::Task LevelFlow::SequenceComplete(LevelManager* board) {
    Display().ResetBoosters();
    Display().ShowPreComplete();
    if (board->LevelView() >= kSkipBannerFromLevel) {
        skipBanner_ = true;
        Display().ShowSkipBanner(true);
    }
    board->PlaySound(int(SoundSlot::play_clear));

    // What is still on the board falls and scores on the way out.
    for (Ball* b : std::vector<Ball*>(board->Board().Balls())) {
        board->RemoveFromBoard(b);
        b->SetDropWhenLoseConnect(true);
    }

    board->IsPlaying = false;
    if (board->Line) board->Line->HideLine();
    board->ShowFirework(true);
    const double cadence = LevelManager::IsVideoMode ? kBonusCadenceVideo : kBonusCadence;
    ThrowLauncherBall(*board, true);
    ThrowLauncherBall(*board, false);
    co_await engine::WaitSeconds(cadence);

    const int ballsPerMove = board->isActiveIngameUI ? 1 : 2;
    while (board->MoveLeft > 0) {
        board->MoveLeft -= 1;
        board->Hud().SetMoves(board->MoveLeft);
        for (int k = 0; k < ballsPerMove; ++k) {
            board->CountSequenceDestroy += 1;
            Ball* bonus = board->GetNewBall(true);
            if (bonus) {
                bonus->PlaceAt(board->LauncherPoint());
                bonus->AddRigidOnSequence();
            } else {
                // No ball to throw: the move still pays.
                board->CountSequenceDestroy -= 1;
                LevelManager::AddScore(kBonusPoints);
            }
        }
        board->Remote().UseVibration(2);
        co_await engine::WaitSeconds(cadence);
    }

    // The result reads the score, so every bonus pop and every drop score must be in first; the
    // stars those points earned finish their flight to the star bar before the result covers it.
    co_await engine::WaitUntil([board] {
        return board->CountSequenceDestroy <= 0 && board->FallingBallCount() == 0 &&
               StarCollectEffect::NumOfStarMoving() <= 0;
    });
    skipBanner_ = false;
    Display().ShowSkipBanner(false);
    co_await engine::WaitSeconds(kResultDelay);
    board->ShowFirework(false);
    EndOfWonLevel(*board);
}

bool LevelFlow::OnSkipFinish() {
    if (!board_ || !finish_.IsRunning() || skip_.IsRunning()) return false;
    skipBanner_ = false;
    Display().ShowSkipBanner(false);
    skip_ = board_->StartCoroutine(SkipFinish(board_));
    return true;
}

engine::Task LevelFlow::SkipFinish(LevelManager* board) {
    finish_.Stop();
    const int credit = SkipCredit(board->MoveLeft, board->CountSequenceDestroy);
    board->CountSequenceDestroy = 0;
    board->ShowFirework(false);
    LevelManager::SetScore(LevelManager::Score() + credit);
    // Balls still falling from the board score when they land; the result waits for them.
    co_await engine::WaitUntil([board] { return board->FallingBallCount() == 0; });
    EndOfWonLevel(*board);
    co_await engine::NextFrame{};
}

void LevelFlow::EndOfWonLevel(LevelManager& board) {
    result_ = Result::Won;
    recordedScore_ = LevelManager::Score();
    numStars_ = StarsFor(recordedScore_, board.StarScore);
    record_.star = numStars_;
    record_.bubbleLeft = int(board.Board().Balls().size());
    record_.moveLeft = board.MoveLeft;
    if (OnResult) OnResult(result_, record_);
    GameData* data = Progress();
    if (data) data->UpdateStreakWinLose(board.LevelIndex, true);
    engine::Log::Info("level flow: level {} won with {} points, {} stars", board.LevelView(), recordedScore_, numStars_);

    // The level-complete popup stores stars, score and unlocks (it must see the unlock as new).
    switch (LevelManager::PlayingMode) {
        case PlayingMode::Normal: {
            IBoardPopups* popups = &board.Popups();
            auto complete = [popups] { popups->PushWith(kCompletePopup, {}); };
            PiggyBankManager* piggy = PiggyBankManager::I();
            if (data && piggy && piggy->GetPiggyBankState() == PiggyBankState::Enable &&
                board.LevelView() >= piggy->piggyBankConfig.OnlevelEnablePiggyBank &&
                !data->IsLevelPiggyBankRewarded(board.LevelIndex)) {
                data->SetLevelPiggyBankRewarded(board.LevelIndex);
                // Without the deposit popup the result must still show.
                if (popups->PushWith(kPiggyBankRewardPopup, {std::function<void()>(complete)})) break;
            }
            complete();
            break;
        }
        case PlayingMode::SpecialLevel:
            if (data) {
                data->TurnOnSpecialLevel(GlobalInfo::IndexStatusSpecialLevel);
                data->Save();
            }
            board.Popups().PushWith(kCompletePopup, {});
            break;
        case PlayingMode::Challenge:
            board.Popups().Push(kChallengePopup);
            break;
        case PlayingMode::SubScription:
            break;
    }
}

// ---- out of moves -------------------------------------------------------------------------------

void LevelFlow::OnOutOfMoves(LevelManager& board) {
    board_ = &board;
    if (result_ != Result::None || gameover_.IsRunning()) return;
    gameover_ = board.StartCoroutine(SequenceGameover(&board));
}

engine::Task LevelFlow::SequenceGameover(LevelManager* board) {
    co_await engine::WaitWhile([board] { return board->CountSequenceDestroy > 0; });
    // Paused on the last move: the offer waits for the resume instead of being lost.
    if (!board->IsPlaying)
        co_await engine::WaitUntil([this, board] { return board->IsPlaying || result_ != Result::None; });
    if (result_ != Result::None) co_return;
    board->IsPlaying = false;
    const int index = indexCanAddMoveLeft_;
    if (index >= int(canAddMoveLeft_.size()) || !canAddMoveLeft_[std::size_t(index)]) {
        ShowGameover();
        co_return;
    }
    canAddMoveLeft_[std::size_t(index)] = false;
    indexCanAddMoveLeft_ += 1;
    IBoardPopups* popups = &board->Popups();
    auto offer = [popups, number = indexCanAddMoveLeft_] { popups->PushWith(kOutOfBubblesPopup, {number}); };
    // A player short of coins is offered free coins first; the offer follows when that closes
    // (or at once when it cannot open).
    GameData* data = Progress();
    if (data && data->Data.NumCoinAds <= kFreeCoinAdsLimit && data->Coin() < kContinueCoins &&
        popups->PushWith(kFreeCoinPopup, {std::function<void()>(offer)}))
        co_return;
    offer();
}

void LevelFlow::OnContinue(bool isWatchAds, int amount) {
    if (!board_ || result_ != Result::None) return;
    if (amount < 0) {
        engine::Log::Warning("level flow: a continue of {} moves ignored", amount);
        amount = 0;
    }
    LevelManager& board = *board_;
    board.MoveLeft += amount;
    board.Hud().SetMoves(board.MoveLeft);
    board.IsPlaying = true;
    // The launcher may still name the last ball shot; it must not be taken back from the board.
    if (!IsWaitingInLauncher(board.Ball1)) board.Ball1 = nullptr;
    if (!IsWaitingInLauncher(board.Ball2)) board.Ball2 = nullptr;
    board.SpawnStartBalls();
    if (isWatchAds) {
        record_.moveBuyAds += amount;
        record_.moveBuyAdsNum += 1;
    } else {
        record_.moveBuyCoin += amount;
        record_.moveBuyCoinNum += 1;
    }
    record_.moveLeft = board.MoveLeft;
}

void LevelFlow::Add3Move() {
    if (!board_ || result_ != Result::None) return;
    LevelManager& board = *board_;
    board.MoveLeft += 3;
    board.Hud().SetMoves(board.MoveLeft);
    if (!board.Ball2) {
        if (Ball* next = board.GetNewBall(false)) {
            next->PlaceAt(board.NextBallPoint());
            next->transform().SetLocalScale(0.0f);
            engine::Tweens::Scale(next->gameObject(), 0.8f, 0.2f);
            board.Ball2 = next;
        }
    }
    record_.moveBuyAds += 3;
    record_.moveBuyAdsNum += 1;
    record_.moveLeft = board.MoveLeft;
}

void LevelFlow::CollectRecordWhenLose(LevelManager& board) {
    record_.bubbleLeft = int(board.Board().Balls().size());
    record_.rowLeft = RowsLeft(board);
    numStars_ = StarsFor(LevelManager::Score(), board.StarScore);
    record_.star = numStars_;
    if (LevelManager::PlayingMode != PlayingMode::Normal) return;
    if (record_.moveBuyCoin <= 0 && record_.moveBuyAds <= 0) return;
    if (GameData* data = Progress()) {
        if (LevelUnlock* level = LevelRecord(*data, board.LevelIndex)) {
            level->MoveBuyLost = std::int16_t(level->MoveBuyLost + 1);
            data->Save();
        }
    }
}

void LevelFlow::EndGameSession() {
    if (StopGame) {
        StopGame();
    } else if (GameManager* manager = GameManager::I()) {
        manager->StopGame();
    }
}

void LevelFlow::ShowGameover() {
    if (!board_ || result_ != Result::None) return;
    LevelManager& board = *board_;
    board.IsPlaying = false;
    Display().ResetBoosters();
    CollectRecordWhenLose(board);
    result_ = Result::Lost;
    recordedScore_ = LevelManager::Score();
    if (OnResult) OnResult(result_, record_);
    if (GameData* data = Progress()) data->UpdateStreakWinLose(board.LevelIndex, false);
    engine::Log::Info("level flow: level {} lost with {} points", board.LevelView(), recordedScore_);

    switch (LevelManager::PlayingMode) {
        case PlayingMode::SpecialLevel:
            if (GameData* data = Progress()) {
                data->TurnOnSpecialLevel(GlobalInfo::IndexStatusSpecialLevel);
                data->Save();
            }
            board.Popups().PushWith(kGameoverPopup, {});
            break;
        case PlayingMode::SubScription:
            EndGameSession();
            break;
        case PlayingMode::Challenge: {
            IBoardPopups& popups = board.Popups();
            EndGameSession();
            popups.Push(kChallengePopup);
            break;
        }
        case PlayingMode::Normal:
            board.Popups().PushWith(kGameoverPopup, {});
            break;
    }
}

void LevelFlow::OnUserQuit() {
    Stop();
    skipBanner_ = false;
    if (!board_ || result_ != Result::None) return;
    CollectRecordWhenLose(*board_);
    result_ = Result::Quit;
    recordedScore_ = LevelManager::Score();
    if (OnResult) OnResult(result_, record_);
}

}  // namespace game
