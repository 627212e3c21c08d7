#include "online/AuthenManager.h"

#include "framework/save/SaveGameManager.h"
#include "online/OnlineManager.h"

#include "kits/social/SocialLogin.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game {

using Vorn_Server::eUserAuthenType;

namespace {

std::size_t Index(eUserAuthenType type) { return static_cast<std::size_t>(type); }

const char* KindName(eUserAuthenType type) { return type == eUserAuthenType::Guest ? "guest" : "social-network"; }

// Values that go into headers, bodies and URL queries: short printable ASCII.
bool UsableValue(const std::string& value, bool mayBeEmpty) {
    if (value.empty()) return mayBeEmpty;
    if (value.size() > AuthenManager::kMaxIdentityValueBytes) return false;
    return std::all_of(value.begin(), value.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Waits for a request to end whichever way: success, failure or stopped.
auto Ended(const UWRCallPtr& call) {
    return engine::WaitUntil([call] { return !call || call->IsEnded(); });
}

}  // namespace

AuthenManager::AuthenManager() = default;
AuthenManager::~AuthenManager() = default;

void AuthenManager::ResetStatics() { GameAccessToken = {}; }

std::optional<std::string> AuthenManager::GetData() { return RecordJson(mData); }

void AuthenManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

std::string AuthenManager::GetAuthenURL(std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return Vorn_Server::FormatUrl(engine::Settings::I().GetString(kAuthUrlSetting), pathTemplate, args);
}

bool AuthenManager::IsServerConfigured() {
    const std::string base = engine::Settings::I().GetString(kAuthUrlSetting);
    return !base.empty() && UWRManager::IsAllowedUrl(base);
}

void AuthenManager::SetData(const std::string& data) {
    AuthenDataSave record;
    if (!data.empty()) engine::FromJson(data, record);
    mData = std::move(record);
    InitFB();
    dataChanged_ = true;

    const std::string base = engine::Settings::I().GetString(kAuthUrlSetting);
    if (base.empty()) {
        engine::Log::Info("sign-in: off (the setting {} is empty)", kAuthUrlSetting);
        return;
    }
    if (!UWRManager::IsAllowedUrl(base)) {
        engine::Log::Error("sign-in: off (the setting {} must be an https URL, or http to this machine)", kAuthUrlSetting);
        return;
    }
    if (mData->HasProfileGuest) {
        guestLoop_ = StartCoroutine(CRAuthenGuest());
        if (mData->Type == eUserAuthenType::Facebook) fbLoop_ = StartCoroutine(CRAuthenFB());
    } else {
        guestLoop_ = StartCoroutine(CRCreateGuest());
    }
}

void AuthenManager::Update() {
    if (kit_) kit_->Update();
}

void AuthenManager::OnDestroy() {
    kit_.reset();
    ManualSingletonMono<AuthenManager>::OnDestroy();
}

bool AuthenManager::IsSigningIn(eUserAuthenType type) const {
    return type == eUserAuthenType::Guest ? guestLoop_.IsRunning() : (fbLoop_.IsRunning() || fbCreate_.IsRunning());
}

AuthenManager::UserInfo& AuthenManager::Profile(eUserAuthenType type) {
    return type == eUserAuthenType::Guest ? mData->ProfileGuest : mData->ProfileFB;
}

void AuthenManager::SaveNow() {
    dataChanged_ = true;
    SaveGameManager::I().Save(true, false, false);
}

std::optional<Vorn_Server::ProfileAuthenData> AuthenManager::ReadIdentityReply(const std::string& text, std::string_view what) {
    Vorn_Server::ProfileAuthenData reply;
    if (!Vorn_Server::ReadReply(text, reply, what)) return std::nullopt;
    if (!reply.IsSuccess()) {
        reply.ShowErrorMessage(what);
        return reply;  // the caller looks at the status
    }
    const auto& user = reply.data.user;
    if (!UsableValue(user.id, false) || !UsableValue(user.token, false) || !UsableValue(user.nonce, true) ||
        !UsableValue(reply.data.accessToken, false)) {
        engine::Log::Warning("sign-in: the reply to {} holds no usable identity", what);
        return std::nullopt;
    }
    return reply;
}

// --- guest ----------------------------------------------------------------------------------------

engine::Task AuthenManager::CRCreateGuest() {
    co_await CRPostCreateGuest();
    engine::Log::Info("sign-in: guest identity created");
    if (OnlineManager* online = OnlineManager::I()) {
        online->GetProfile();
        online->PostProfile();
    }
}

engine::Task AuthenManager::CRPostCreateGuest() {
    while (true) {
        auto done = std::make_shared<bool>(false);
        // One attempt per round: a create that reached the server but lost its reply must not be
        // sent again at once, or the server makes a second identity; the next round comes in 10 s.
        auto call = UWRManager::I()->PostData(
            GetAuthenURL(POST_CREATE_GUEST_API),
            [this, done](const std::string& text) {
                auto reply = ReadIdentityReply(text, POST_CREATE_GUEST_API);
                if (!reply || !reply->IsSuccess()) return;
                mData->Type = eUserAuthenType::Guest;
                mData->HasProfileGuest = true;
                mData->ProfileGuest = reply->data.user;
                GameAccessToken[Index(eUserAuthenType::Guest)] = reply->data.accessToken;
                SaveNow();
                *done = true;
            },
            {}, false, 0, TimeoutSeconds);
        co_await Ended(call);
        if (*done) co_return;
        co_await engine::WaitSeconds(AUTHEN_WAIT_TIME);
    }
}

engine::Task AuthenManager::CRAuthenGuest() {
    co_await CRPostAuthen(eUserAuthenType::Guest);
    engine::Log::Info("sign-in: guest signed in");
    if (OnlineManager* online = OnlineManager::I()) {
        if (online->IsUserIdEmpty()) online->GetProfile();
        online->PostProfile();
        online->UpdateGiftData();
    }
}

engine::Task AuthenManager::CRAuthenFB() {
    co_await CRPostAuthen(eUserAuthenType::Facebook);
    engine::Log::Info("sign-in: social-network identity signed in");
    if (OnlineManager* online = OnlineManager::I()) online->GetProfileBackup();
}

void AuthenManager::RebuildAuthenBody(eUserAuthenType type) {
    authenBody_[Index(type)] = engine::ToJson(Profile(type).GetAuthenBody());
}

engine::Task AuthenManager::CRPostAuthen(eUserAuthenType type) {
    const char* path = type == eUserAuthenType::Guest ? POST_AUTHEN_GUEST_API : POST_AUTHEN_FB_API;
    RebuildAuthenBody(type);
    while (true) {
        // 0 failed, 1 signed in, 2 signature refused.
        auto result = std::make_shared<int>(0);
        auto call = UWRManager::I()->PostJsonData(
            GetAuthenURL(path), authenBody_[Index(type)],
            [this, type, path, result](const std::string& text) {
                auto reply = ReadIdentityReply(text, path);
                if (!reply) return;
                if (reply->IsUnauthorized()) {
                    *result = 2;
                    return;
                }
                if (!reply->IsSuccess()) return;
                // The next sign-in signs with the new nonce; the login token stays as created.
                Profile(type).nonce = reply->data.user.nonce;
                GameAccessToken[Index(type)] = reply->data.accessToken;
                SaveNow();
                *result = 1;
            },
            {}, false, RetryCount, TimeoutSeconds);
        co_await Ended(call);
        if (*result == 1) co_return;
        if (*result == 2 || call->LastHttpStatus() == 401) {
            GetNonce(type, [this, type] { RebuildAuthenBody(type); });
        }
        co_await engine::WaitSeconds(AUTHEN_WAIT_TIME);
    }
}

void AuthenManager::GetNonce(eUserAuthenType type, std::function<void()> callback) {
    if (!mData) return;
    const char* path = type == eUserAuthenType::Guest ? GET_NONCE_GUEST_API : GET_NONCE_FB_API;
    UWRManager::I()->GetJsonData(
        GetAuthenURL(path, {Profile(type).id}),
        [this, type, path, callback = std::move(callback)](const std::string& text) {
            Vorn_Server::NonceData reply;
            if (!Vorn_Server::ReadReply(text, reply, path)) return;
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(path);
                return;
            }
            if (!UsableValue(reply.nonce, true)) {
                engine::Log::Warning("sign-in: the {} nonce reply holds no usable nonce", KindName(type));
                return;
            }
            Profile(type).nonce = reply.nonce;
            if (callback) callback();
            dataChanged_ = true;
        },
        {}, false, RetryCount, TimeoutSeconds);
}

// --- social network -------------------------------------------------------------------------------

void AuthenManager::InitFB() {
    if (!kit_ && MakeSocialKit) kit_ = MakeSocialKit();
    if (!kit_) {
        engine::Log::Error("social login: no login kit was set up");
        return;
    }
    if (kit_->IsInitialized()) {
        kit_->ActivateApp();
        return;
    }
    kit_->Init([this] { FBInitCallback(); }, [this](bool shown) { OnGameShown(shown); });
}

void AuthenManager::FBInitCallback() {
    if (kit_ && kit_->IsInitialized())
        kit_->ActivateApp();
    else
        engine::Log::Error("social login: the login kit failed to initialise");
}

void AuthenManager::OnGameShown(bool shown) { engine::Time::SetTimeScale(shown ? 1.0f : 0.0f); }

void AuthenManager::LoginFB() {
    if (!kit_ || !kit_->IsInitialized()) {
        engine::Log::Warning("social login: the login kit is not ready");
        EventOnFBLoginStatus.Invoke(false);
        return;
    }
    kit_->LogInWithReadPermissions({"public_profile"}, [this] { FBAuthCallback(); });
}

void AuthenManager::FBAuthCallback() {
    if (!kit_ || !kit_->IsLoggedIn()) {
        engine::Log::Info("User cancelled login");
        EventOnFBLoginStatus.Invoke(false);
        return;
    }
    if (auto token = kit_->CurrentAccessToken()) {
        engine::Log::Info("social login: user {} logged in, token expires at {}", token->userId,
                          token->expirationUnixSeconds);
        for (const auto& permission : token->permissions) engine::Log::Info("social login: permission {}", permission);
    }
    fbCreate_ = StartCoroutine(CRCreateFB());
    dataChanged_ = true;
}

engine::Task AuthenManager::CRCreateFB() {
    const auto token = kit_ ? kit_->CurrentAccessToken() : std::nullopt;
    auto linked = std::make_shared<bool>(false);
    if (token && IsServerConfigured()) {
        const std::string body = engine::ToJson(Vorn_Server::AccessTokenData{token->tokenString});
        auto call = UWRManager::I()->PostJsonData(
            GetAuthenURL(POST_CREATE_FB_API), body,
            [this, linked](const std::string& text) {
                auto reply = ReadIdentityReply(text, POST_CREATE_FB_API);
                if (!reply || !reply->IsSuccess()) return;
                mData->Type = eUserAuthenType::Facebook;
                mData->ProfileFB = reply->data.user;
                GameAccessToken[Index(eUserAuthenType::Facebook)] = reply->data.accessToken;
                *linked = true;
                EventOnFBLoginStatus.Invoke(true);
                SaveNow();
            },
            {}, false, RetryCount, TimeoutSeconds);
        co_await Ended(call);
    }
    if (!*linked) {
        // Back to the guest account; the login popup hears of it, so it can say so.
        engine::Log::Warning("social login: the account could not be linked");
        LogoutFB(false);
        EventOnFBLoginStatus.Invoke(false);
    }
    if (OnlineManager* online = OnlineManager::I()) online->GetProfileBackup();
}

void AuthenManager::LogoutFB(bool createNewGuest) {
    if (!mData) return;
    if (kit_) kit_->LogOut();
    const std::string fbNonceUrl = GetAuthenURL(GET_NONCE_FB_API, {mData->ProfileFB.id});
    mData->Type = eUserAuthenType::Guest;
    mData->ProfileFB.Clear();
    EventOnFBLogout.Invoke();
    // Nothing more of the unlinked identity: its loop and whatever it has in flight stop.
    if (fbLoop_.IsRunning()) StopCoroutine(fbLoop_);
    fbLoop_ = {};
    if (UWRManager::IsInstanceValid()) {
        UWRManager::I()->TryStopUWR(GetAuthenURL(POST_AUTHEN_FB_API), "POST");
        UWRManager::I()->TryStopUWR(fbNonceUrl, "GET");
    }
    SaveNow();
    if (createNewGuest) {
        mData->HasProfileGuest = false;
        if (guestLoop_.IsRunning()) StopCoroutine(guestLoop_);
        if (IsServerConfigured()) guestLoop_ = StartCoroutine(CRCreateGuest());
    }
}

void AuthenManager::SyncData(bool chooseCloudData) {
    OnlineManager* online = OnlineManager::I();
    // The listeners hear whether the server really holds the chosen side.
    auto complete = [this](bool synced) {
        EventOnSyncStatus.Invoke(synced);
        SaveNow();
    };
    if (!online) return;
    if (chooseCloudData) {
        // A refused cloud snapshot leaves the device as it was; nothing to restore then.
        if (!online->OverrideCloudToGameData()) {
            EventOnSyncStatus.Invoke(false);
            return;
        }
        online->PostResolveRestore(complete);
    } else {
        online->PostProfileBackup(complete);
    }
}

}  // namespace game
