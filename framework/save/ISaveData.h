#pragma once
// The contract of every manager that keeps persistent state. The owner keeps its record in
// memory for the whole run; its mutators change the record and set DataChanged; only the save
// system writes the file, and it clears the mark once the record is safely on disk.

#include "engine/io/JsonRecord.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The compact JSON of the record to write; nullopt while the owner has no record yet (it is
    // then written as "").
    virtual std::optional<std::string> GetData() = 0;
    // What GetData would give now, written later: the background save calls the result on its
    // writer thread, so an owner with a large record overrides this to hand over a copy of the
    // record and leave the text to the writer (the game's thread then pays for the copy only).
    // The result must not touch the owner. The default writes the text now.
    using RecordWriter = std::function<std::optional<std::string>()>;
    virtual RecordWriter SnapshotData() {
        return [text = std::make_shared<const std::optional<std::string>>(GetData())] { return *text; };
    }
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

// SnapshotData for a record held by value: a copy now, its JSON on the writer's thread. A text
// that could not be written (out of memory) is an exception, so the write fails and is retried
// rather than storing an empty record.
template <typename Record>
ISaveData::RecordWriter RecordSnapshot(const Record& record) {
    return [copy = std::make_shared<const Record>(record)]() -> std::optional<std::string> {
        std::string text = engine::ToJson(*copy);
        if (text.empty()) throw std::runtime_error("the record could not be written");
        return text;
    };
}

}  // namespace game
