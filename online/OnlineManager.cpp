#include "online/OnlineManager.h"

#include "framework/save/SaveGameManager.h"
#include "online/UWRManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>

namespace game {

std::optional<std::string> OnlineManager::GetData() { return RecordJson(mData); }

void OnlineManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void OnlineManager::SetData(const std::string& data) {
    OnlineDataSave record;
    if (!data.empty()) engine::FromJson(data, record);
    mData = std::move(record);
    dataChanged_ = true;
}

std::string OnlineManager::GetBubbleURL(std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return Vorn_Server::FormatUrl(engine::Settings::I().GetString(kGameUrlSetting), pathTemplate, args);
}

void OnlineManager::GetProfile(std::function<void()> callback) {
    if (!mData) return;
    UWRManager::I()->GetJsonData(
        GetBubbleURL(GET_PROFILE_API),
        [this, callback = std::move(callback)](const std::string& text) {
            Vorn_Server::ProfileData reply;
            if (!Vorn_Server::ReadReply(text, reply, GET_PROFILE_API)) return;
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(GET_PROFILE_API);
                return;
            }
            const std::string& id = reply.userData.userid;
            const bool usable = !id.empty() && id.size() <= 128 &&
                                std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
            if (!usable) {
                engine::Log::Warning("online: the profile reply holds no usable user id");
                return;
            }
            mData->ProfileGame.userid = id;
            mData->ProfileHash.clear();
            dataChanged_ = true;
            SaveGameManager::I().Save(true, false, false);
            if (callback) callback();
        },
        {}, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::PostProfile(std::function<void()> callback) {
    if (!mData) return;
    const std::string body = engine::ToJson(mData->ProfileGame.ToProfileBody());
    UWRManager::I()->PostJsonData(
        GetBubbleURL(POST_PROFILE_API), body,
        [callback = std::move(callback)](const std::string& text) {
            Vorn_Server::ServerResponseData reply;
            if (!Vorn_Server::ReadReply(text, reply, POST_PROFILE_API)) return;
            if (reply.IsSuccess() || reply.IsServerNotReady()) {
                if (callback) callback();
                return;
            }
            reply.ShowErrorMessage(POST_PROFILE_API);
        },
        {}, true, RetryCount, TimeoutSeconds);
}

}  // namespace game
