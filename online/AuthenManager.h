#pragma once
// The player's identities on the authentication server and their sign-in.
//
// Every installation gets a guest identity on its first start; the player may link a
// social-network account as a second identity. Each identity is saved ("AuthenDataSave") with
// its long-lived login token and current nonce; at every start each one signs in with
// md5hex(token + nonce) and the server answers with a session token, which is kept in memory
// only (GameAccessToken). Sign-in never gives up: a failed round waits 10 s of game time and
// goes again; a stopped request (the transport's Cancelled) counts as a failed round.
//
// The server contract: a refused signature is statusCode 401 inside an HTTP 200 reply; an
// HTTP 401 is read the same way, so a server that says it with the HTTP status cannot lock the
// player out with a stale nonce.
//
// Nothing secret is ever logged: no token, nonce, signature or session token.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "online/ServerRecords.h"
#include "online/UWRManager.h"

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kits {
class SocialLogin;
}

namespace game {

class AuthenManager : public ManualSingletonMono<AuthenManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "AuthenDataSave";
    // The setting that holds the authentication server's base URL ("" leaves sign-in off).
    static constexpr const char* kAuthUrlSetting = "auth_server_url";

    static constexpr const char* POST_CREATE_GUEST_API = "/user-guest/create";
    static constexpr const char* GET_NONCE_GUEST_API = "/user-guest/nonce?username={0}";
    static constexpr const char* POST_AUTHEN_GUEST_API = "/user-guest/authenticate";
    static constexpr const char* POST_CREATE_FB_API = "/user-fb/create";
    static constexpr const char* GET_NONCE_FB_API = "/user-fb/nonce?username={0}";
    static constexpr const char* POST_AUTHEN_FB_API = "/user-fb/authenticate";
    static constexpr double AUTHEN_WAIT_TIME = 10.0;
    // Identity values longer than this, or holding anything but printable ASCII, are refused.
    static constexpr std::size_t kMaxIdentityValueBytes = 512;

    struct AuthenDataSave {
        Vorn_Server::eUserAuthenType Type = Vorn_Server::eUserAuthenType::Guest;
        bool HasProfileGuest = false;
        Vorn_Server::ProfileAuthenUserInfo ProfileGuest;
        Vorn_Server::ProfileAuthenUserInfo ProfileFB;
    };

    // Session tokens of this run by identity kind; never saved.
    static inline std::array<std::string, 2> GameAccessToken;

    static inline engine::Event<bool> EventOnFBLoginStatus;
    static inline engine::Event<bool> EventOnSyncStatus;
    static inline engine::Event<> EventOnFBLogout;

    // The social-network login kit; the boot chooses it (tests put a scripted one in first).
    static inline std::function<std::unique_ptr<kits::SocialLogin>()> MakeSocialKit;
    // Per-attempt time-out and immediate retries of every sign-in request.
    static inline int TimeoutSeconds = 5;
    static inline int RetryCount = 2;

    AuthenManager();
    ~AuthenManager() override;

    // Forgets what a new process would not know (the session tokens).
    static void ResetStatics();

    static bool IsAuthened(Vorn_Server::eUserAuthenType type) {
        return !GameAccessToken[static_cast<std::size_t>(type)].empty();
    }
    // The guest session token when signed in, else "": the authorization header of game calls.
    static std::string GuestSessionToken() { return GameAccessToken[0]; }
    bool IsUserGuest() const { return !mData || mData->Type == Vorn_Server::eUserAuthenType::Guest; }
    bool IsUserFacebook() const { return mData && mData->Type == Vorn_Server::eUserAuthenType::Facebook; }
    const std::optional<AuthenDataSave>& Record() const { return mData; }

    // The authentication server's base URL (the setting) followed by the path with its
    // arguments percent-encoded.
    static std::string GetAuthenURL(std::string_view pathTemplate, std::initializer_list<std::string_view> args = {});
    // Whether sign-in runs: the setting names an https server, or an http one on this machine.
    static bool IsServerConfigured();

    // --- save data ---
    std::optional<std::string> GetData() override;
    // Builds the record (a new one for ""), sets up the social-login kit and starts signing in.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // --- operations ---
    void LoginFB();
    void LogoutFB(bool createNewGuest);
    void SyncData(bool chooseCloudData);
    void GetNonce(Vorn_Server::eUserAuthenType type, std::function<void()> callback);

    kits::SocialLogin* SocialKit() const { return kit_.get(); }
    // Whether a sign-in routine of that kind is running (the create counts as the guest's).
    bool IsSigningIn(Vorn_Server::eUserAuthenType type) const;

    void Update() override;
    void OnDestroy() override;

private:
    using UserInfo = Vorn_Server::ProfileAuthenUserInfo;

    engine::Task CRCreateGuest();
    engine::Task CRPostCreateGuest();
    engine::Task CRAuthenGuest();
    engine::Task CRAuthenFB();
    engine::Task CRPostAuthen(Vorn_Server::eUserAuthenType type);
    engine::Task CRCreateFB();

    void InitFB();
    void FBInitCallback();
    void FBAuthCallback();
    void OnGameShown(bool shown);
    UserInfo& Profile(Vorn_Server::eUserAuthenType type);
    void RebuildAuthenBody(Vorn_Server::eUserAuthenType type);
    // The reply of a create or authenticate, when it is a success with usable identity values.
    static std::optional<Vorn_Server::ProfileAuthenData> ReadIdentityReply(const std::string& text, std::string_view what);
    void SaveNow();

    std::optional<AuthenDataSave> mData;
    bool dataChanged_ = false;
    std::unique_ptr<kits::SocialLogin> kit_;
    std::array<std::string, 2> authenBody_;
    engine::TaskHandle guestLoop_;
    engine::TaskHandle fbLoop_;
    engine::TaskHandle fbCreate_;
};

ZEP_RECORD(AuthenManager::AuthenDataSave, Type, HasProfileGuest, ProfileGuest, ProfileFB)

}  // namespace game
