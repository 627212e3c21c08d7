#pragma once
// The registry of save-data owners and the save file.
//
// Owners register under fixed keys, in a fixed order (the order of loading and of the entries in
// the file). Load gives every owner its record and then tells them all that loading is over.
// Save rewrites the whole file whenever at least one owner marked its record changed.
//
// The file, in the data folder, is the compact JSON {"_keys":[...],"_values":[...]} of a
// dictionary from owner key to that owner's record JSON (each value a JSON string), UTF-8 with no
// byte-order mark, every byte XOR-ed with the UTF-8 device identifier (Utility::GetUDID),
// repeated. A rotating save keeps the previous file as "_" + the file name.
//
// What the save system guarantees beyond that:
//   - every write goes to a temporary file that is renamed into place, so a crash mid-write leaves
//     the old file whole;
//   - an owner's changed mark is cleared only once its record is on disk, so a failed write is
//     retried by the next save;
//   - a copy is damaged when it cannot be read, or when an owner's record in it does not read
//     cleanly (not JSON, a field of the wrong type, a key no field has; see JsonReadProblems), or
//     an owner's record is missing while the file holds a key nobody owns. A damaged main file
//     falls back to the backup, which is used when it reads cleanly; when neither does, the
//     damaged copy that still read is used (its bad fields as defaults), the main one first;
//   - a damaged copy is never rotated over the backup nor replaced: it is kept beside it as
//     "<name>.unreadable", "<name>.unreadable.2", ... (moved there when it is not used, copied
//     when it is), so no unreadable copy is ever lost;
//   - when neither copy decodes with the stored device identifier, the identifier the machine
//     gives is tried, and adopted when it reads;
//   - a save asked for while Load runs waits until every owner is loaded, so owners that have not
//     received their records are never written as empty;
//   - an owner that is gone, or registered too late to be loaded, keeps its stored record;
//   - after DeleteAll the owners are registered again and start from fresh records, so progress
//     made after a deletion is saved;
//   - DeleteAll only ever deletes inside the game's own data folder.
//
// SaveInBackground is the same save with the rest done by a writer thread: each owner hands over
// a snapshot of its record (ISaveData::SnapshotData), and the writer turns the snapshots into
// text, builds and scrambles the file and does the disk work (rotation, write, sync), so the
// 5-second auto-save costs a frame only the copies.
// Its result is collected on the main thread by the next call into the save system: a failed
// write marks its owners changed again, so the next save retries it. Every other operation
// first waits for background writes to finish, so files are always written in the order asked.
// All calls are main-thread only.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

#include "engine/core/Object.h"
#include "engine/io/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveGameManager {
public:
    static SaveGameManager& I() { return Singleton<SaveGameManager>::I(); }
    static SaveGameManager& instance() { return I(); }

    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";
    static constexpr const char* kBackupPrefix = "_";
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // The file's content: owner key -> record JSON, in registration order.
    using LoadGameDictionary = engine::SerializableDict<std::string, std::string>;

    // Registering a key again replaces the earlier owner and keeps its position.
    void RegisterMandatoryData(const std::string& name, ISaveData* data);
    void RegisterOptionalData(const std::string& name, ISaveData* data);

    // Gives every owner of the selected sets its record (SetData), then, with notification, runs
    // OnAllDataLoaded on each in registration order (mandatory set first).
    void Load(bool mandatory, bool optional, bool notification);
    // Writes each selected set that has a changed owner. True when a file was written.
    bool Save(bool mandatory, bool optional, bool hasBackup);
    // The same, with the file written by the writer thread. True when a write was handed over.
    bool SaveInBackground(bool mandatory, bool optional, bool hasBackup);
    // Waits for background writes and takes in their results.
    void Flush();
    bool HasBackgroundWrites() const;
    // Deletes the save files (other_data false) or everything in the data folder (true), then
    // registers the same owners again and loads them from nothing.
    void DeleteAll(bool other_data);
    // Deletes the file and its backup. False, after logging why, when one stays.
    bool DeleteSave(const std::string& fileName);

    // The file steps of Save and Load. SaveToFile scrambles the plain bytes and writes them
    // (rotating the backup when asked); LoadFromFile reads the file, or its backup when the file
    // is missing, and unscrambles it.
    bool SaveToFile(const std::string& fileName, std::string data, bool hasBackup);
    bool LoadFromFile(const std::string& fileName, std::string& data, bool hasBackup);

    // XOR with the key's bytes, repeated; its own inverse. The one-argument form uses the device
    // identifier and returns false (data untouched) when there is none.
    static void SimpleEncrypt(std::string& data, std::string_view key);
    static bool SimpleEncrypt(std::string& data);

    bool IsLoading() const { return loadingDepth_ > 0; }
    bool HasPendingSave() const { return pending_.has_value(); }
    std::vector<std::string> MandatoryKeys() const;
    std::vector<std::string> OptionalKeys() const;
    ISaveData* GetMandatory(std::string_view key) const;

    // Drops every registration and what is known about the files (a new main scene, tests).
    void Reset();

    SaveGameManager(const SaveGameManager&) = delete;
    SaveGameManager& operator=(const SaveGameManager&) = delete;
    ~SaveGameManager();

private:
    friend class Singleton<SaveGameManager>;
    SaveGameManager();

    enum class FileState { NotRead, Missing, Good, Unreadable };
    struct Writer;

    struct Entry {
        std::string key;
        ISaveData* owner = nullptr;
        std::weak_ptr<engine::Object> life;  // for owners that are scene objects
        bool tracksLife = false;
        bool loaded = false;  // received SetData from this registry
        bool Alive() const;
    };

    struct SaveSet {
        const char* fileName;
        std::vector<Entry> entries;
        FileState state = FileState::NotRead;
        LoadGameDictionary stored;  // the record texts last read from or written to the file
    };

    // What a save of one set hands to the disk.
    struct PreparedWrite {
        SaveSet* set = nullptr;
        std::string fileName;
        std::string bytes;  // scrambled
        std::string key;
        bool hasBackup = false;
        FileState state = FileState::NotRead;
        LoadGameDictionary dict;  // the plain records written
        // Records still to be written into dict, by key (a background save's writer does it).
        std::vector<std::pair<std::string, ISaveData::RecordWriter>> snapshots;
        std::vector<Entry> owners;  // whose changed marks the write settles
    };

    void Register(SaveSet& set, const std::string& name, ISaveData* data);
    void LoadSet(SaveSet& set);
    // Builds the set's file when an owner changed; nullopt when there is nothing to write. Without
    // buildBytes only the owners' snapshots are taken (and the key stored): the writer thread
    // writes the records and builds the file from them.
    std::optional<PreparedWrite> PrepareSet(SaveSet& set, bool hasBackup, bool buildBytes = true);
    // Scrambles the plain bytes and makes sure the key is stored; false when it cannot be.
    bool PrepareBytes(PreparedWrite& write, std::string plain);
    // The key the file is scrambled with, stored before any file that needs it; false when it cannot be.
    bool StoreKey(PreparedWrite& write);
    // Settles the write: a success stores the records as written and, for a write made on this
    // thread, clears the owners' changed marks (a background write cleared them at hand-over, and
    // a mark set since then is a change the file does not hold yet); a failure marks them again.
    void Finish(PreparedWrite& write, bool ok, bool settleMarks);
    void CollectBackgroundResults();
    // The disk steps; touch nothing but the files, so the writer thread can run them.
    static bool WriteFile(const std::string& folder, const std::string& fileName, const std::string& bytes,
                          bool hasBackup, FileState state, const std::string& key);
    static std::optional<LoadGameDictionary> ReadDictionary(const std::string& path, const std::string& key,
                                                            bool& fileExists, bool* clean = nullptr);
    // Gives every owner of the set its record from dict; false when any record was damaged.
    bool GiveRecords(SaveSet& set, const LoadGameDictionary& dict);
    // The first free "<path>.unreadable[.N]".
    static std::string KeptName(const std::string& path);
    // Keeps a damaged copy: moved aside when it is not used, copied when it is. False on failure.
    static bool KeepDamaged(const std::string& path, bool used);
    SaveSet* SetForFile(std::string_view fileName);

    SaveSet mMandatory{MANDATORY_SAVE_NAME, {}, FileState::NotRead, {}};
    SaveSet mOptional{OPTIONAL_SAVE_NAME, {}, FileState::NotRead, {}};
    int loadingDepth_ = 0;
    struct PendingSave {
        bool mandatory = false;
        bool optional = false;
        bool hasBackup = false;
    };
    std::optional<PendingSave> pending_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace game
