// The parts of GameManager that join the board to the screens: starting and stopping a level and
// the links the level popups call. They live with the composition because they are the one place
// that knows both the board and the home screen.
#include "state/GameManager.h"

#include "game/LevelSession.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/ui/InGameMenu.h"
#include "meta/home/MainMenu.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/assets/Templates.h"
#include "engine/core/Log.h"

#include <memory>

namespace game {

void GameManager::LinkPopupChain() {
    GlobalInfo::Links& links = GlobalInfo::GetLinks();
    links.closeCurrentScreen = [] {
        if (BaseUIMenu* front = CanvasManager::GetCurrentMenu(eUILayer::Popup)) front->Pop();
    };
    links.queuePopup = [](std::string_view id, GlobalInfo::PopupParams params, bool isFirst) {
        GameManager::Push(std::string(id), std::move(params), isFirst);
    };
    links.pushPopup = [](std::string_view id, GlobalInfo::PopupParams params) {
        CanvasManager::Push(std::string(id), std::move(params));
    };
    links.levelView = [] { return LevelManager::I() ? LevelManager::I()->LevelView() : RequestedLevelIndex + 1; };
    links.levelIndex = [] { return LevelManager::I() ? LevelManager::I()->LevelIndex : RequestedLevelIndex; };
    links.newBoosterUI = [] { return GameRemoteConfig::I() && GameRemoteConfig::I()->NewBoosterUI(); };
}

namespace {
// The level in play, and the one that just ended: StopGame can be called from inside the level
// flow, so the ended session lives on until the next level starts.
std::unique_ptr<LevelSession> sSession;
std::unique_ptr<LevelSession> sEndedSession;
}  // namespace

LevelSession* GameManager::CurrentLevelSession() { return sSession.get(); }

void GameManager::LeaveLevelForHome() {
    if (GameManager* gm = GameManager::I()) gm->StopGame();
    CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), UIParams{UIParamList{1}});
}

void GameManager::StartGame() {
    sEndedSession.reset();
    // The subscription-offer level, for a player without one: its end leads home to the offer
    // (only once the game has the offer to show).
    SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
    if (remote && !(sub && sub->IsHaveSubScription()) && remote->LevelShowSub() == RequestedLevelIndex + 1 &&
        engine::Templates::Has(MenuPath(GlobalInfo::UISubScriptionPopup)))
        MainMenu::ForceBackToMainAndShowSub = true;
    CanvasManager::PopAllLayer(eUILayer::Menu);
    auto* menu = dynamic_cast<InGameMenu*>(CanvasManager::Push(std::string(GlobalInfo::UIMenuInGame)));
    if (engine::Templates::Has(MenuPath(GlobalInfo::UIMenuInGameTutorial)))
        CanvasManager::Push(std::string(GlobalInfo::UIMenuInGameTutorial));
    if (LevelManager* board = LevelManager::I()) {
        // A level started over another (replay, next) ends the old session first: its teardown
        // unhooks the board and must not unhook the new one.
        if (sSession) {
            if (sSession->Flow().LastResult() == LevelFlow::Result::None) sSession->Quit();
            sSession.reset();
        }
        board->LevelIndex = RequestedLevelIndex;
        board->gameObject()->SetActive(true);
        sSession = std::make_unique<LevelSession>(*board, menu);
        if (!board->LoadLevel()) {
            engine::Log::Error("level {} could not be loaded", RequestedLevelIndex + 1);
            // The player is told and taken home instead of waiting on an empty board. A frame
            // later, so that whoever started the level (the pre-play popup closing the home
            // screen, a replay closing its popup) has finished first.
            StartCoroutine(ReturnHomeAfterFailedLoad(sStartGameCount + 1));
        }
    }
    ++sStartGameCount;
}

engine::Task GameManager::ReturnHomeAfterFailedLoad(int startCount) {
    co_await engine::NextFrame{};
    // Another level started meanwhile: that one is what the player now sees.
    if (sStartGameCount != startCount) co_return;
    LeaveLevelForHome();
    CanvasManager::Push(std::string(GlobalInfo::UILevelUnavailablePopup));
}

void GameManager::StopGame() {
    if (sSession) {
        if (sSession->Flow().LastResult() == LevelFlow::Result::None) sSession->Quit();
        sEndedSession = std::move(sSession);
    }
    if (LevelManager* board = LevelManager::I()) {
        board->ClearLevel();
        // Effects still in flight must not play on over the home screen.
        if (auto* effects = board->gameObject()->GetComponent<InGameEffects>()) effects->Clear();
        board->gameObject()->SetActive(false);
    }
    CanvasManager::Pop(std::string(GlobalInfo::UIMenuInGame));
    CanvasManager::Pop(std::string(GlobalInfo::UIMenuInGameTutorial));
    ++sStopGameCount;
}

LevelFlow* GameManager::CurrentLevelFlow() { return sSession ? &sSession->Flow() : nullptr; }

void GameManager::QuitCurrentLevel() {
    if (sSession) sSession->Quit();
}

void GameManager::DropLevelSessions() {
    sSession.reset();
    sEndedSession.reset();
}

}  // namespace game
