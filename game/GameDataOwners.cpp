/*
 * Asks eight manager singletons in turn to register their save data and counts those that were
 * there, so one missing manager costs only its own entry and the rest still register.
 */
#include "game/GameDataOwners.h"

#include "state/GameData.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Log.h"

namespace game {

namespace {
// Takes the owner as a possibly null pointer; the key is used only to name the missing entry in
// the log.
int Register(ISaveData* owner, const char* key) {
    if (!owner) {
        engine::Log::Error("save data '{}' has no owner in the scene; it will not be saved", key);
        return 0;
    }
    owner->RegisterSaveData();
    return 1;
}
}  // namespace

// Each call adds 1 or 0, so with only AdsManager absent the result is 7 and the log names its key.
int RegisterSaveOwners() {
    int n = 0;
    n += Register(GameData::I(), GameData::kSaveKey);
    n += Register(AdsManager::I(), AdsManager::kSaveKey);
    n += Register(SubScriptionManager::I(), SubScriptionManager::kSaveKey);
    n += Register(PiggyBankManager::I(), PiggyBankManager::kSaveKey);
    n += Register(GameRemoteConfig::I(), GameRemoteConfig::kSaveKey);
    n += Register(EvaluateUserManager::I(), EvaluateUserManager::kSaveKey);
    n += Register(OnlineManager::I(), OnlineManager::kSaveKey);
    n += Register(AuthenManager::I(), AuthenManager::kSaveKey);
    return n;
}

}  // namespace game
