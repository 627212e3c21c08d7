#include "online/AuthenManager.h"

#include "framework/save/SaveGameManager.h"

namespace game {

std::optional<std::string> AuthenManager::GetData() { return RecordJson(mData); }

void AuthenManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void AuthenManager::SetData(const std::string& data) {
    AuthenDataSave record;
    if (!data.empty()) engine::FromJson(data, record);
    mData = std::move(record);
    dataChanged_ = true;
}

}  // namespace game
