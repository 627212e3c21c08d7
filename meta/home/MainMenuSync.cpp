// The home screen's part in the cloud backup of a linked account. While home shows it answers the
// online manager's conflict event: when the cloud holds the device's progress it uploads the
// device quietly, otherwise it queues the sync popup, where only the player can let the cloud
// replace what this device holds. Each show also looks, once the screen is quiet, for a post the
// server refused for a data-hash mismatch (it downloads the backup afresh) and for a conflict
// found while home was hidden, such as the download right after the start-up sign-in.
#include "meta/home/MainMenu.h"

#include "framework/ui/CanvasManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/Log.h"

#include <string>

namespace game {

void MainMenu::CheckSyncData() {
    OnlineManager* online = OnlineManager::IsInstanceValid() ? OnlineManager::I() : nullptr;
    AuthenManager* authen = AuthenManager::IsInstanceValid() ? AuthenManager::I() : nullptr;
    if (!online || !authen || !online->CloudData()) return;
    // Equal levels and resources are not enough when the cloud has more stars or a better score
    // somewhere: uploading over it would lose them without the player knowing.
    if (online->IsDataCloudSameAsDevice() && !online->CloudHoldsBetterLevels()) {
        authen->SyncData(false);
        return;
    }
    const std::string popup(GlobalInfo::UISyncDataPopup);
    if (CanvasManager::IsSpecificUIShown(popup)) return;
    for (const auto& queued : GameManager::ListPopup())
        if (queued.identifier == popup) return;
    GameManager::Push(popup);
}

engine::Task MainMenu::CRCheckConflictDataServer() {
    for (int i = 0; i < 9; ++i) co_await engine::EndOfFrame();
    co_await engine::WaitUntil([] { return !CanvasManager::IsPopupShown(); });
    OnlineManager* online = OnlineManager::IsInstanceValid() ? OnlineManager::I() : nullptr;
    if (!online) co_return;
    if (IsConflictDataServer) {
        IsConflictDataServer = false;
        online->GetProfileBackup();
    } else if (online->HasCloudConflict()) {
        CheckSyncData();
    }
}

}  // namespace game
