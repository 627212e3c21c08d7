#pragma once
// What one level in play needs beside the board: the level flow, the popups it opens, the
// heads-up display's wiring and the level's analytics record. Made by GameManager::StartGame and
// dropped by StopGame.

#include "gameplay/board/BoardServices.h"
#include "gameplay/flow/LevelFlow.h"
#include "services/tracking/GameTracking.h"

#include "engine/core/Object.h"

#include <memory>

namespace game {

class InGameMenu;
class LevelManager;

// Fills the level's tracking record from the board and sends the level start and end events.
class LevelTrackingBridge : public IBoardTracking {
public:
    void LevelStart(int stage, PlayingMode mode) override;
    void LevelLoaded(int moveLeft, int totalBalls) override;
    void MoveUsed(int moveLeft) override;
    void PlayTime(float seconds) override;
    void BoosterUsed(BoosterType type, int ballsLeft) override;
    void BoosterCharged(BoosterType type, int ballsLeft) override;
    void LauncherReady(const std::string& firstKindName) override;
    void LevelEnded(LevelFlow::Result result, const LevelFlowRecord& record);

    const GameTracking::LevelTrackingInfo& Info() const { return info_; }
    // The play time of the level being played or last played (advert pacing reads it after the
    // level's session is gone).
    static inline float LastPlayTime = 0;

private:
    GameTracking::LevelTrackingInfo info_;
    bool started_ = false;
    bool firstPlay_ = false;
};

// The board's remote values and the player's progress, from remote configuration and GameData.
class GameBoardRemote : public IBoardRemote {
public:
    int MoveLeftPlus(int levelIndex) const override;
    bool UseNewLevel() const override;
    int MaxLevelPlayed() const override;
    void UseVibration(int kind) override;
};

// The board's banner: shown at every level load unless adverts are off, removed or replaced by
// a subscription.
class LevelAdsBridge : public IBoardAds {
public:
    void ShowBanner(bool show) override;
};

class LevelSession {
public:
    LevelSession(LevelManager& board, InGameMenu* menu);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    LevelFlow& Flow() { return flow_; }
    const LevelTrackingBridge& Tracking() const { return tracking_; }
    // Leaving the level before it ended (home from the level screen).
    void Quit();

private:
    engine::Handle<LevelManager> board_;
    engine::Handle<InGameMenu> menu_;
    LevelFlow flow_;
    CanvasPopups popups_;
    LevelTrackingBridge tracking_;
    LevelAdsBridge ads_;
    // Read by advert answers that may arrive after the session ended.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void OnThreeMovesTapped();
    GameBoardRemote remote_;
};

}  // namespace game
