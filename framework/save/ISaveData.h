#pragma once
// The contract of every manager that keeps persistent state. The owner keeps its record in
// memory for the whole run; its mutators change the record and set DataChanged; only the save
// system writes the file, and it clears the mark once the record is safely on disk.

#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The compact JSON of the record to write; nullopt while the owner has no record yet (it is
    // then written as "").
    virtual std::optional<std::string> GetData() = 0;
    // The load step: the JSON text of the owner's record, or "" when nothing was stored (build
    // the defaults). May migrate.
    virtual void SetData(const std::string& data) = 0;
    // Runs after every registered owner received SetData.
    virtual void OnAllDataLoaded() = 0;
    // Registers the owner under its fixed key (SaveGameManager::RegisterMandatoryData).
    virtual void RegisterSaveData() = 0;
    virtual bool DataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;
};

// GetData for an owner whose record may be absent.
template <typename Record>
std::optional<std::string> RecordJson(const std::optional<Record>& record) {
    if (!record) return std::nullopt;
    return engine::ToJson(*record);
}

}  // namespace game
