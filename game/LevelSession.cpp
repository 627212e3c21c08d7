#include "game/LevelSession.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/PausePopup.h"

namespace game {

void LevelTrackingBridge::LevelStart(int stage, PlayingMode mode) {
    info_ = {};
    info_.stage = stage;
    LastPlayTime = 0;
    info_.mode = mode;
    if (GameData* data = GameData::I()) info_.coin_before = data->Coin();
    started_ = false;
}

void LevelTrackingBridge::LevelLoaded(int moveLeft, int totalBalls) {
    info_.move_left = moveLeft;
    info_.totalBalls = totalBalls;
    info_.bubble_left = totalBalls;
    if (started_) return;
    started_ = true;
    GameTracking::TrackingPlay(info_);
}

void LevelTrackingBridge::MoveUsed(int moveLeft) {
    ++info_.move_used;
    info_.move_left = moveLeft;
}

void LevelTrackingBridge::PlayTime(float seconds) {
    info_.play_time += seconds;
    LastPlayTime = info_.play_time;
}

void LevelTrackingBridge::BoosterUsed(BoosterType type, int ballsLeft) {
    info_.UseBooster(type);
    info_.bubble_left = ballsLeft;
    GameTracking::TrackingPlayBooster(info_.stage, type, info_);
}

void LevelTrackingBridge::LevelEnded(LevelFlow::Result result, const LevelFlowRecord& record) {
    info_.star = record.star;
    info_.bubble_left = record.bubbleLeft;
    info_.row_left = record.rowLeft;
    info_.move_left = record.moveLeft;
    info_.move_buy_ads = record.moveBuyAds;
    info_.move_buy_ads_num = record.moveBuyAdsNum;
    info_.move_buy_coin = record.moveBuyCoin;
    info_.move_buy_coin_num = record.moveBuyCoinNum;
    const char* text = result == LevelFlow::Result::Won ? "win" : result == LevelFlow::Result::Lost ? "lose" : "exit";
    GameTracking::TrackingEnd(text, info_);
}

LevelSession::LevelSession(LevelManager& board, InGameMenu* menu) : board_(&board), menu_(menu) {
    flow_.OnResult = [this](LevelFlow::Result result, const LevelFlowRecord& record) {
        tracking_.LevelEnded(result, record);
    };
    BoardServices services;
    services.popups = &popups_;
    services.tracking = &tracking_;
    services.flow = &flow_;
    if (menu) {
        services = InGameMenu::Wire(*menu, flow_, services);
        menu->OnPauseTapped.Add([] { PausePopup::OpenFromPauseButton(); }, this);
        InGameEffects* effects = InGameEffects::Attach(board);
        effects->SetBombButton(menu->Boosters[0].root);
        effects->ChargeBooster = [m = engine::Handle<InGameMenu>(menu)](int index, int units) {
            if (InGameMenu* hud = m.Get()) hud->AddBoosterCharge(index, units);
        };
        menu->SetEffects(effects);
    }
    board.SetServices(services);
}

LevelSession::~LevelSession() {
    if (LevelManager* board = board_.Get()) board->SetServices({});
    if (InGameMenu* menu = menu_.Get()) {
        menu->OnPauseTapped.RemoveOwner(this);
        flow_.SetDisplay(nullptr);
    }
}

void LevelSession::Quit() { flow_.OnUserQuit(); }

}  // namespace game
