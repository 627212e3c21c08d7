#pragma once
// The account manager's saved state, "AuthenDataSave": the active account type and the guest
// and social-network identities with their login tokens and nonces. Session tokens are never
// saved. Sign-in builds on this manager.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "online/ServerRecords.h"

#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class AuthenManager : public ManualSingletonMono<AuthenManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "AuthenDataSave";

    struct AuthenDataSave {
        Vorn_Server::eUserAuthenType Type = Vorn_Server::eUserAuthenType::Guest;
        bool HasProfileGuest = false;
        Vorn_Server::ProfileAuthenUserInfo ProfileGuest;
        Vorn_Server::ProfileAuthenUserInfo ProfileFB;
    };

    // --- save data ---
    std::optional<std::string> GetData() override;
    // Builds the record (a new one for "") and always marks it changed.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    bool IsUserGuest() const { return !mData || mData->Type == Vorn_Server::eUserAuthenType::Guest; }
    bool IsUserFacebook() const { return mData && mData->Type == Vorn_Server::eUserAuthenType::Facebook; }
    const std::optional<AuthenDataSave>& Record() const { return mData; }

protected:
    std::optional<AuthenDataSave> mData;
    bool dataChanged_ = false;
};

ZEP_RECORD(AuthenManager::AuthenDataSave, Type, HasProfileGuest, ProfileGuest, ProfileFB)

}  // namespace game
