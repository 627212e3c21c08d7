#pragma once
// What one level in play needs beside the board: the level flow, the popups it opens, the
// heads-up display's wiring and the level's analytics record. Made by GameManager::StartGame and
// dropped by StopGame.

#include "gameplay/board/BoardServices.h"
#include "gameplay/flow/LevelFlow.h"
#include "services/tracking/GameTracking.h"

#include "engine/core/Object.h"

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
    void LevelEnded(LevelFlow::Result result, const LevelFlowRecord& record);

    const GameTracking::LevelTrackingInfo& Info() const { return info_; }
    // The play time of the level being played or last played (advert pacing reads it after the
    // level's session is gone).
    static inline float LastPlayTime = 0;

private:
    GameTracking::LevelTrackingInfo info_;
    bool started_ = false;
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
};

}  // namespace game
