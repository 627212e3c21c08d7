/*
 * Joins one level's flow, popups, analytics, banner and remote values to the board for as long as
 * the session lives. The constructor hands the board pointers to the session's own members and
 * hooks the in-game menu; the destructor takes both back. While the level runs, the board reports
 * to the tracking bridge, which gathers one record, and the flow's result completes that record
 * before the end event is sent.
 */
#include "game/LevelSession.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

namespace game {

// Clears the record of the previous level, so it must run before the other tracking calls of a
// level.
void LevelTrackingBridge::LevelStart(int stage, PlayingMode mode) {
    info_ = {};
    info_.stage = stage;
    LastPlayTime = 0;
    info_.mode = mode;
    if (GameData* data = GameData::I()) info_.coin_before = data->Coin();
    started_ = false;
    firstPlay_ = false;
    // In normal play the level's saved progress says whether this is a retry.
    const GameData* data = GameData::I();
    const LevelUnlock* level = nullptr;
    // Stages count from 1 and the saved list from 0. With two saved levels, stage 2 reads entry 1,
    // while stage 3 finds no entry and is not treated as a first play.
    if (mode == PlayingMode::Normal && data && stage >= 1 && std::size_t(stage) <= data->Data.Levels.size())
        level = &data->Data.Levels[std::size_t(stage - 1)];
    if (level) {
        info_.is_retry = !level->IsFirstPlay;
        info_.retry_after_movebuy = level->MoveBuyLost;
        firstPlay_ = level->IsFirstPlay;
    }
}

void LevelTrackingBridge::LevelLoaded(int moveLeft, int totalBalls) {
    info_.move_left = moveLeft;
    info_.totalBalls = totalBalls;
    info_.bubble_left = totalBalls;
    // A second load within the same level refreshes the counts above but sends no second start
    // event; LevelStart re-arms it.
    if (started_) return;
    started_ = true;
    GameTracking::TrackingPlay(info_);
}

void LevelTrackingBridge::MoveUsed(int moveLeft) {
    ++info_.move_used;
    info_.move_left = moveLeft;
}

// Takes the time since the last call, not a total: 0.5 and then 0.25 give 0.75.
void LevelTrackingBridge::PlayTime(float seconds) {
    info_.play_time += seconds;
    LastPlayTime = info_.play_time;
}

void LevelTrackingBridge::BoosterUsed(BoosterType type, int ballsLeft) {
    info_.UseBooster(type);
    info_.bubble_left = ballsLeft;
    GameTracking::TrackingPlayBooster(info_.stage, type, info_);
}

// Unlike BoosterUsed, this does not enter a use of the booster in the record.
void LevelTrackingBridge::BoosterCharged(BoosterType type, int ballsLeft) {
    info_.bubble_left = ballsLeft;
    GameTracking::TrackingChargeBooster(info_.stage, type, info_);
}

// Clearing the flag means the level-up event goes out at most once per LevelStart, however often
// the launcher becomes ready.
void LevelTrackingBridge::LauncherReady(const std::string& firstKindName) {
    if (firstPlay_) GameTracking::TrackLevelUp(info_.stage, firstKindName);
    firstPlay_ = false;
}

// The flow's final figures are copied in first, because both the end event and the player's
// grading read the whole record.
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
    // Every win and every loss grades the player; leaving a level is neither.
    if (GameManager::UseEvalUser && result != LevelFlow::Result::Quit && EvaluateUserManager::IsInstanceValid())
        EvaluateUserManager::I()->SetSkillUser(info_, result == LevelFlow::Result::Won);
}

namespace {
// Null when there is no remote configuration; the callers then fall back to 0 extra moves, the old
// level choice and no vibration.
GameRemoteConfig* Remote() { return GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr; }
}  // namespace

int GameBoardRemote::MoveLeftPlus(int levelIndex) const {
    GameRemoteConfig* remote = Remote();
    return remote ? remote->GetMoveLeftPlus(levelIndex) : 0;
}

bool GameBoardRemote::UseNewLevel() const {
    GameRemoteConfig* remote = Remote();
    return remote && remote->UseNewLevel();
}

int GameBoardRemote::MaxLevelPlayed() const { return GameData::I() ? GameData::I()->MaxLevelPlayed() : 0; }

void GameBoardRemote::UseVibration(int kind) {
    if (GameRemoteConfig* remote = Remote()) remote->UseVibration(kind);
}

void LevelAdsBridge::ShowBanner(bool show) {
    AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    if (!ads) return;
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    // A missing GlobalInfo or SubScriptionManager does not count as a reason to hide the banner.
    // Either reason alone outweighs the request, so ShowBanner(true) with adverts removed hides
    // it.
    const bool off = (info && !info->IsStatusBanerAndAdsInter) || (sub && sub->GetRemoveAds());
    if (!show || off)
        ads->HideBanner();
    else
        ads->ShowBanner();
}

// Without a menu the board still gets its services, but no buttons, booster charging or effects
// are hooked up here.
LevelSession::LevelSession(LevelManager& board, InGameMenu* menu) : board_(&board), menu_(menu) {
    flow_.OnResult = [this](LevelFlow::Result result, const LevelFlowRecord& record) {
        tracking_.LevelEnded(result, record);
    };
    BoardServices services;
    services.popups = &popups_;
    services.tracking = &tracking_;
    services.flow = &flow_;
    services.ads = &ads_;
    services.remote = &remote_;
    if (menu) {
        // Wire returns the set to use from here on, so it needs the pointers filled in above and
        // must come before SetServices.
        services = InGameMenu::Wire(*menu, flow_, services);
        // The session is passed as the owner of both handlers, which is how the destructor finds
        // them again.
        menu->OnPauseTapped.Add([] { PausePopup::OpenFromPauseButton(); }, this);
        menu->OnThreeMovesTapped.Add([this] { OnThreeMovesTapped(); }, this);
        InGameEffects* effects = InGameEffects::Attach(board);
        effects->SetBombButton(menu->Boosters[0].root);
        // The effects keep this callback, so it holds a handle and checks it at each call instead
        // of trusting that the menu still exists.
        effects->ChargeBooster = [m = engine::Handle<InGameMenu>(menu)](int index, int units) {
            if (InGameMenu* hud = m.Get()) hud->AddBoosterCharge(index, units);
        };
        menu->SetEffects(effects);
    }
    board.SetServices(services);
}

// The board and the menu may already be gone, so both are reached through handles. The board must
// drop its services here because they point at members about to be destroyed. No quit is reported;
// a caller that wants one calls Quit first.
LevelSession::~LevelSession() {
    if (LevelManager* board = board_.Get()) board->SetServices({});
    if (InGameMenu* menu = menu_.Get()) {
        menu->OnPauseTapped.RemoveOwner(this);
        menu->OnThreeMovesTapped.RemoveOwner(this);
        flow_.SetDisplay(nullptr);
    }
}

void LevelSession::Quit() { flow_.OnUserQuit(); }

// Three more moves for a rewarded advert; a refused or skipped advert changes nothing.
void LevelSession::OnThreeMovesTapped() {
    // The callback holds only a weak reference, so it does not keep the session alive.
    std::weak_ptr<bool> alive = alive_;
    GameAds::ShowReward(
        [this, alive](bool rewarded) {
            // This check must come before any use of a member: once the session is destroyed
            // alive_ has expired and "this" is no longer valid.
            if (!rewarded || alive.expired()) return;
            flow_.Add3Move();
            if (InGameMenu* menu = menu_.Get()) menu->HideThreeMovesButton();
        },
        "add_3_move", "move_left", true);
}

}  // namespace game
