#include "online/OnlineManager.h"

#include "framework/save/SaveGameManager.h"

namespace game {

std::optional<std::string> OnlineManager::GetData() { return RecordJson(mData); }

void OnlineManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void OnlineManager::SetData(const std::string& data) {
    OnlineDataSave record;
    if (!data.empty()) engine::FromJson(data, record);
    mData = std::move(record);
    dataChanged_ = true;
}

}  // namespace game
