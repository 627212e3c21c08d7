#pragma once
// The eight save-data owners, registered in their fixed order (the order of loading and of the
// entries in the save file). Start-up calls this once, before loading the save.

#include "state/GameManager.h"

namespace game {

// Registers GameData "GameDataSave", AdsManager "ads", SubScriptionManager "subscription_data",
// PiggyBankManager "piggy_bank_data", GameRemoteConfig "remote_config", EvaluateUserManager
// "evaluate_user_data", OnlineManager "OnlineDataSave" and AuthenManager "AuthenDataSave". A
// scene-placed owner that is missing is logged and skipped. Returns the number registered.
// (declared with GameManager, which calls it at start-up)
int RegisterSaveOwners();

}  // namespace game
