#pragma once
// The level around the shot loop: the start of play, the win sequence (every move left becomes
// a bonus ball worth 500), its skip, the out-of-moves offers, game over, quit, and what a level's
// end writes into the player's progress and which result screen it opens, by playing mode.
//
// The flow owns no scene object. Its sequences run as tasks of the board, so tearing the level
// down (LevelManager::ClearLevel) stops them; the flow itself stops them when it goes first.

#include "engine/core/Task.h"
#include "gameplay/board/BoardServices.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelManager;

// The banners the flow raises on the in-level display.
class IFlowDisplay {
public:
    virtual ~IFlowDisplay() = default;
    virtual void HideReadyBanner() {}
    virtual void ShowPreComplete() {}
    virtual void ShowSkipBanner(bool /*show*/) {}
    // Every booster button back to rest (no armed booster, no notification).
    virtual void ResetBoosters() {}
    // The flow no longer uses this display (it was given another, or it is going away).
    virtual void OnFlowDetached(class LevelFlow& /*flow*/) {}
};

// The popups through the canvas manager.
class CanvasPopups : public IBoardPopups {
public:
    void Push(std::string_view id) override;
    bool PushWith(std::string_view id, std::vector<std::any> params) override;
};

// The per-level record the flow keeps for the analytics layer.
struct LevelFlowRecord {
    int star = 0;
    int bubbleLeft = 0;
    int rowLeft = 0;
    int moveLeft = 0;
    int moveBuyAds = 0;
    int moveBuyAdsNum = 0;
    int moveBuyCoin = 0;
    int moveBuyCoinNum = 0;
};

class LevelFlow : public ILevelFlow {
public:
    static constexpr int kBonusPoints = 500;
    static constexpr float kBonusCadence = 0.15f;
    static constexpr float kBonusCadenceVideo = 0.06f;
    static constexpr float kResultDelay = 0.8f;
    static constexpr int kSkipBannerFromLevel = 7;  // the level number shown, not the index
    static constexpr std::string_view kCompletePopup = "Popup/CompletePopup";
    static constexpr std::string_view kOutOfBubblesPopup = "Popup/OutOfBubblesPopup";
    static constexpr std::string_view kGameoverPopup = "Popup/GameoverPopup";
    static constexpr std::string_view kChallengePopup = "Popup/ChallengePopup";
    static constexpr std::string_view kPiggyBankRewardPopup = "Popup/PiggyBankRewardPopup";
    static constexpr std::string_view kFreeCoinPopup = "Popup/FreeCoinPopup";
    // The free-coin step before a continue offer: fewer coins than a continue costs, and no more
    // than this many coin adverts watched.
    static constexpr int kContinueCoins = 150;
    static constexpr int kFreeCoinAdsLimit = 4;

    enum class Result { None, Won, Lost, Quit };

    LevelFlow() = default;
    ~LevelFlow() override;
    LevelFlow(const LevelFlow&) = delete;
    LevelFlow& operator=(const LevelFlow&) = delete;

    // ---- wiring -------------------------------------------------------------------------------
    // The display must tell the flow (SetDisplay(nullptr)) before it goes away.
    void SetDisplay(IFlowDisplay* display);
    // Ends the game session (the showcase's and the challenge's losses leave the level at once).
    // Defaults to GameManager::StopGame when a game manager exists.
    std::function<void()> StopGame;
    // Told once per level when it ends, with the record the level-end event reports.
    std::function<void(Result, const LevelFlowRecord&)> OnResult;

    // ---- ILevelFlow ---------------------------------------------------------------------------
    void OnPlayStarting(LevelManager& board) override;
    void OnPlayStarted(LevelManager& board) override;
    void OnOutOfMoves(LevelManager& board) override;
    void OnLevelComplete(LevelManager& board) override;

    // ---- the display's and the popups' calls ---------------------------------------------------
    // The tap-to-skip button: credits the rest of the bonus run at once. False when no win
    // sequence is running.
    bool OnSkipFinish();
    // The out-of-moves popup's continue: amount more moves, paid with an advert or with coins.
    void OnContinue(bool isWatchAds, int amount);
    // The out-of-moves popup's quit, and the lose sequence's end when no offer is left.
    void ShowGameover();
    // The rewarded three-moves offer succeeded.
    void Add3Move();
    // The player leaves from the pause menu: nothing of the level keeps running.
    void OnUserQuit();

    // ---- state --------------------------------------------------------------------------------
    bool IsFinishing() const { return finish_.IsRunning(); }
    bool IsSkipBannerShown() const { return skipBanner_; }
    // Offers made in this level; the open offer's number (1 or 2) for the out-of-moves popup.
    int OfferNumber() const { return indexCanAddMoveLeft_; }
    Result LastResult() const { return result_; }
    // The score the result screen shows, read once every drop and bonus ball has settled.
    int RecordedScore() const { return recordedScore_; }
    int NumStars() const { return numStars_; }
    const LevelFlowRecord& Record() const { return record_; }

    // ---- rules --------------------------------------------------------------------------------
    // Stars for a score against the three thresholds.
    static int StarsFor(int score, const std::vector<int>& thresholds);
    // A skip pays every move left and every bonus ball still in the air; the launcher balls
    // thrown first drive the in-air count below zero and must never take points away.
    static int SkipCredit(int moveLeft, int countSequenceDestroy);
    // Rows the remaining balls span (1 for a single row, 0 for an empty board).
    static int RowsLeft(const LevelManager& board);

private:
    engine::Task SequenceComplete(LevelManager* board);
    engine::Task SkipFinish(LevelManager* board);
    engine::Task SequenceGameover(LevelManager* board);
    engine::Task WaitSettled(LevelManager* board);
    void EndOfWonLevel(LevelManager& board);
    void CollectRecordWhenLose(LevelManager& board);
    void ThrowLauncherBall(LevelManager& board, bool first);
    void Stop();
    void EndGameSession();
    IFlowDisplay& Display();

    IFlowDisplay* display_ = nullptr;
    LevelManager* board_ = nullptr;
    engine::TaskHandle finish_;
    engine::TaskHandle skip_;
    engine::TaskHandle gameover_;
    std::array<bool, 2> canAddMoveLeft_{true, true};
    int indexCanAddMoveLeft_ = 0;
    bool skipBanner_ = false;
    bool firstPlay_ = true;  // the player's first play of the level being played
    Result result_ = Result::None;
    int recordedScore_ = 0;
    int numStars_ = 0;
    LevelFlowRecord record_;
};

}  // namespace game
