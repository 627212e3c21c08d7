/*
 * Keeps two sets of owners' JSON records, mandatory and optional, each in one scrambled file with
 * a backup beside it. Loading reads a file into a dictionary, hands each owner its text and
 * remembers the dictionary for owners that later fail or go away. Saving writes a set when a live
 * owner in it is marked changed: records are gathered on the calling thread, and the file is
 * written there or on a single writer thread. That thread's results take effect only when they are
 * collected, so steps that need settled state flush first.
 */
#include "framework/save/SaveGameManager.h"

#include "framework/utility/Utility.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace game {

namespace fs = std::filesystem;

namespace {

// Runs an owner's step so that a failing owner cannot stop the others or escape the save system.
template <typename F>
bool Guarded(const std::string& key, const char* step, F&& f) {
    // Callers take false as the cue to fall back: loading then builds defaults, and saving writes
    // the record stored last instead of the owner's new one.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("save data '{}': {} failed: {}", key, step, e.what());
    } catch (...) {
        engine::Log::Error("save data '{}': {} failed", key, step);
    }
    return false;
}

// The data folder is ours when it is an absolute path below at least two folders and not the
// home folder itself; anything else is refused rather than emptied.
bool IsOwnDataFolder(const fs::path& root) {
    if (root.empty() || !root.is_absolute()) return false;
    // Normalised first so that dots cannot add depth: /data/app/.. becomes /data/, which counts as
    // 1 and is refused, while /data/app/ counts as 2. The empty part left by a trailing slash is
    // not counted.
    const fs::path normal = root.lexically_normal();
    int depth = 0;
    for (const auto& part : normal.relative_path())
        if (!part.empty()) ++depth;
    if (depth < 2) return false;
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        std::error_code ec;
        if (fs::equivalent(normal, fs::path(home), ec)) return false;
    }
    return true;
}

}  // namespace

// An owner that is an engine object is alive while its weak pointer locks and it is not marked
// destroyed. Any other owner is a bare pointer with nothing to check, so it must outlive its
// entry.
bool SaveGameManager::Entry::Alive() const {
    if (!owner) return false;
    if (!tracksLife) return true;
    auto locked = life.lock();
    return locked && !locked->IsDestroyed();
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) { Register(mMandatory, name, data); }

void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) { Register(mOptional, name, data); }

void SaveGameManager::Register(SaveSet& set, const std::string& name, ISaveData* data) {
    if (!data) {
        engine::Log::Error("save data '{}': cannot register nothing", name);
        return;
    }
    Entry entry;
    entry.key = name;
    entry.owner = data;
    // The interface says nothing about lifetime, so the cast finds out whether the owner is an
    // engine object whose life can be followed.
    if (auto* object = dynamic_cast<engine::Object*>(data)) {
        entry.life = object->weak_from_this();
        entry.tracksLife = true;
    }
    // Registering a key again replaces the entry in its place, so the set's order stays the same
    // and a key appears once. The new entry does not inherit the loaded flag: until the next load,
    // a save keeps the stored record for it.
    for (auto& existing : set.entries) {
        if (existing.key == name) {
            existing = std::move(entry);
            return;
        }
    }
    set.entries.push_back(std::move(entry));
}

std::vector<std::string> SaveGameManager::MandatoryKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : mMandatory.entries) keys.push_back(e.key);
    return keys;
}

std::vector<std::string> SaveGameManager::OptionalKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : mOptional.entries) keys.push_back(e.key);
    return keys;
}

// Null for an unknown key and also for a registered owner that is no longer alive.
ISaveData* SaveGameManager::GetMandatory(std::string_view key) const {
    for (const auto& e : mMandatory.entries)
        if (e.key == key && e.Alive()) return e.owner;
    return nullptr;
}

void SaveGameManager::Reset() {
    // Must come first: queued writes still have results to apply to these sets, and clearing
    // before they are in would mix old outcomes into the fresh state.
    Flush();
    for (SaveSet* set : {&mMandatory, &mOptional}) {
        set->entries.clear();
        // NotRead blocks saving until the next load, so an emptied set cannot overwrite the file
        // on disk. The file itself is not touched here.
        set->state = FileState::NotRead;
        set->stored.Clear();
    }
    loadingDepth_ = 0;
    pending_.reset();
}

SaveGameManager::SaveSet* SaveGameManager::SetForFile(std::string_view fileName) {
    if (fileName == mMandatory.fileName) return &mMandatory;
    if (fileName == mOptional.fileName) return &mOptional;
    return nullptr;
}

// --- scrambling -------------------------------------------------------------------------------

void SaveGameManager::SimpleEncrypt(std::string& data, std::string_view key) {
    // Exclusive-or with the repeated key is its own inverse, so the same call scrambles and
    // restores. An empty key leaves the data as it is.
    const std::size_t k = key.size();
    if (k == 0) return;
    const std::size_t n = data.size();
    char* p = data.data();
    std::size_t i = 0;
    // Whole key lengths first: the inner loop has a fixed trip count the compiler can widen.
    for (; i + k <= n; i += k)
        for (std::size_t j = 0; j < k; ++j) p[i + j] = static_cast<char>(p[i + j] ^ key[j]);
    // The rest, shorter than the key, starts again at the key's first byte. With 8 bytes and a key
    // of 3, the loop above covers 0 to 5 and this one does 6 and 7 with key bytes 0 and 1.
    for (std::size_t j = 0; i < n; ++i, ++j) p[i] = static_cast<char>(p[i] ^ key[j]);
}

bool SaveGameManager::SimpleEncrypt(std::string& data) {
    // Uses the current device identifier as the key; without one the data is left unchanged and
    // the caller must not go on.
    const std::string key = Utility::GetUDID();
    if (key.empty()) {
        engine::Log::Error("the save file cannot be scrambled: no device identifier");
        return false;
    }
    SimpleEncrypt(data, key);
    return true;
}

// --- the writer thread ------------------------------------------------------------------------

struct SaveGameManager::Writer {
    // One file to write. Names, state and key are copied in so that the thread need not read the
    // manager; the two pointers lead into the waiting entry with the same id, which must stay in
    // place until the job's result is collected.
    struct Job {
        std::uint64_t id;
        std::string folder;
        std::string fileName;
        std::string bytes;
        bool hasBackup;
        FileState state;
        std::string key;
        // Set when the bytes are still to be built from these records, once the snapshots are
        // written into them: the texts and the scrambling are done here, off the game's thread.
        LoadGameDictionary* records = nullptr;
        std::vector<std::pair<std::string, ISaveData::RecordWriter>>* snapshots = nullptr;
    };

    // Guards jobs, results, busy and stop, which both threads use. The waiting map and the next id
    // belong to the main thread alone and are used without it.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::vector<std::pair<std::uint64_t, bool>> results;  // job id, written
    bool busy = false;
    bool stop = false;
    std::thread thread;

    // Waiting on the main thread for each job's outcome.
    std::map<std::uint64_t, PreparedWrite> waiting;
    std::uint64_t nextId = 1;

    void Start() {
        // The thread starts with the first background save and is then reused for all later ones,
        // so jobs are written one at a time in the order they were queued.
        if (thread.joinable()) return;
        thread = std::thread([this] { Run(); });
    }
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (jobs.empty()) break;  // stopping with nothing left
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Set before the lock is released: the job has already left the queue, and without
            // this mark WaitIdle would see an empty queue and return in the middle of the write.
            busy = true;
            lock.unlock();
            bool ok = false;
            try {
                if (job.records) {
                    if (job.snapshots) {
                        for (auto& [key, snapshot] : *job.snapshots) {
                            std::optional<std::string> text = snapshot();
                            // An owner without a record is stored as an empty text, the same as in
                            // a direct save.
                            job.records->Set(key, text ? std::move(*text) : std::string());
                        }
                        job.snapshots->clear();  // the copies are not needed any more
                    }
                    job.bytes = engine::ToJson(*job.records);
                    // Empty bytes mean the JSON could not be produced. They are left empty so that
                    // the check below refuses the job instead of replacing the file with nothing.
                    if (!job.bytes.empty()) SimpleEncrypt(job.bytes, job.key);
                }
                if (job.bytes.empty())
                    engine::Log::Error("the save file {} could not be built; changes stay marked for the next save",
                                       job.fileName);
                else
                    ok = WriteFile(job.folder, job.fileName, job.bytes, job.hasBackup, job.state, job.key);
            } catch (const std::exception& e) {
                engine::Log::Error("the save file {} could not be built ({}); changes stay marked for the next save",
                                   job.fileName, e.what());
                ok = false;
            } catch (...) {
                ok = false;
            }
            lock.lock();
            busy = false;
            // The result is added under the same lock that clears busy, so whoever wakes in
            // WaitIdle is sure to find it.
            results.emplace_back(job.id, ok);
            idle.notify_all();
        }
    }
    void WaitIdle() {
        std::unique_lock lock(mutex);
        // Needs both conditions: an empty queue alone may still have its last job in progress.
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    // Joining here, before any member is destroyed, matters because queued jobs still point into
    // the waiting map. Run leaves its loop only when the queue is empty, even after stop is set.
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();  // queued writes are finished first
    }
};

SaveGameManager::SaveGameManager() : writer_(std::make_unique<Writer>()) {}

SaveGameManager::~SaveGameManager() = default;

// Stays true after the bytes are on disk until the result has been collected.
bool SaveGameManager::HasBackgroundWrites() const { return !writer_->waiting.empty(); }

void SaveGameManager::CollectBackgroundResults() {
    std::vector<std::pair<std::uint64_t, bool>> results;
    {
        // The results are taken out under the lock and applied after it is released: Finish calls
        // into owners, and the writer should not be held up by that.
        std::lock_guard lock(writer_->mutex);
        results.swap(writer_->results);
    }
    for (const auto& [id, ok] : results) {
        auto it = writer_->waiting.find(id);
        if (it == writer_->waiting.end()) continue;
        // The marks were settled at hand-over; any set since belong to changes this write lacks.
        Finish(it->second, ok, /*settleMarks=*/false);
        // The entry can go now: the writer reports a job only after its last use of the records
        // inside it.
        writer_->waiting.erase(it);
    }
}

void SaveGameManager::Flush() {
    // With nothing waiting there is no result to collect either, so the lock is not even taken.
    // Otherwise this blocks until each queued file has been written or has failed.
    if (writer_->waiting.empty()) return;
    writer_->WaitIdle();
    CollectBackgroundResults();
}

// --- loading ----------------------------------------------------------------------------------

std::optional<SaveGameManager::LoadGameDictionary> SaveGameManager::ReadDictionary(const std::string& path,
                                                                                   const std::string& key,
                                                                                   bool& fileExists, bool* clean) {
    // Three outcomes come back: no file (fileExists false), a damaged file (true, but no
    // dictionary), and a dictionary. A dictionary that was read with problems is still returned,
    // with clean false, so that the caller can use it as a last resort.
    fileExists = false;
    if (clean) *clean = false;
    auto bytes = engine::DataFolder::ReadFile(path);
    if (!bytes) {
        fileExists = engine::DataFolder::Exists(path);  // present but unreadable counts as damaged
        return std::nullopt;
    }
    fileExists = true;
    // Without a key the content cannot be restored, so an existing file then counts as unreadable
    // rather than missing.
    if (key.empty()) return std::nullopt;
    SimpleEncrypt(*bytes, key);
    // Created before the parse and asked after it; nothing passes it to the parser, so it has to
    // exist while the parser runs.
    engine::JsonReadProblems problems;
    LoadGameDictionary dict;
    if (!engine::FromJson(*bytes, dict)) return std::nullopt;
    if (clean) *clean = !problems.Any();
    return dict;
}

// Finds the first free name: the plain suffix, then the suffix with .2, .3 and so on, so an
// earlier kept copy is not overwritten.
std::string SaveGameManager::KeptName(const std::string& path) {
    std::string name = path + kUnreadableSuffix;
    for (int n = 2; engine::DataFolder::Exists(name); ++n) name = path + kUnreadableSuffix + "." + std::to_string(n);
    return name;
}

// A damaged file whose records are in use is copied and stays in place; one that is not used is
// moved away, so that a later save cannot rotate it over a better backup.
bool SaveGameManager::KeepDamaged(const std::string& path, bool used) {
    const std::string keep = KeptName(path);
    bool ok = false;
    if (used) {
        auto bytes = engine::DataFolder::ReadFile(path);
        ok = bytes && engine::DataFolder::AtomicWrite(keep, *bytes);
    } else {
        ok = engine::DataFolder::Move(path, keep);
    }
    if (ok)
        engine::Log::Warning("kept the damaged save file as {}", keep);
    else
        engine::Log::Error("the damaged save file {} could not be kept aside", path);
    return ok;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::string& data, bool /*hasBackup*/) {
    Flush();
    try {
        const std::string folder = Utility::GetSavePath();
        auto bytes = engine::DataFolder::ReadFile(folder + fileName);
        // The backup is tried only when the main file cannot be read at all. The content is not
        // parsed here, and data is assigned only on success.
        if (!bytes) bytes = engine::DataFolder::ReadFile(folder + kBackupPrefix + fileName);
        if (!bytes) return false;
        if (!SimpleEncrypt(*bytes)) return false;
        data = std::move(*bytes);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("cannot load {}: {}", fileName, e.what());
        return false;
    }
}

// Hands each live owner its text and returns whether everything arrived undamaged. It may run
// several times in one load, with another copy each time, so SetData has to replace whatever the
// call before it built.
bool SaveGameManager::GiveRecords(SaveSet& set, const LoadGameDictionary& dict) {
    bool clean = true;
    // A record missing beside a key nobody owns is most likely that record under a damaged name.
    bool strangerKey = false;
    for (const auto& [key, text] : dict) {
        bool owned = false;
        for (const auto& entry : set.entries) owned |= entry.key == key;
        strangerKey |= !owned;
    }
    // By index: an owner may register another while it loads.
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        Entry& entry = set.entries[i];
        const std::string* text = dict.TryGet(entry.key);
        const std::string data = text ? *text : std::string();
        // A missing record alone is normal, for instance for an owner that is new since the last
        // save. If the file holds an unknown key as well, the pair suggests a garbled name, and
        // the copy counts as damaged.
        if (!text && strangerKey) clean = false;
        entry.loaded = true;
        if (!entry.Alive()) continue;
        // Owner and key are copied out because SetData may register another owner, which can grow
        // the list and leave the entry reference dangling.
        ISaveData* owner = entry.owner;
        const std::string key = entry.key;
        engine::JsonReadProblems problems;
        if (!Guarded(key, "loading", [&] { owner->SetData(data); })) {
            clean = false;
            // An empty text asks the owner for its defaults, so a record that made it throw does
            // not leave it half loaded.
            Guarded(key, "building defaults", [&] { owner->SetData(""); });
        }
        if (problems.Any()) {
            clean = false;
            engine::Log::Error("save data '{}': the stored record is damaged", key);
        }
    }
    return clean;
}

void SaveGameManager::LoadSet(SaveSet& set) {
    const std::string folder = Utility::GetSavePath();
    const std::string mainPath = folder + set.fileName;
    const std::string backupPath = folder + kBackupPrefix + set.fileName;
    const bool anyFile = engine::DataFolder::Exists(mainPath) || engine::DataFolder::Exists(backupPath);
    // The identifier is asked for only when there is a file to read with it.
    std::string key = anyFile ? Utility::GetUDID() : std::string();

    bool mainExists = false, backupExists = false, mainClean = false, backupClean = false, backupRead = false;
    std::optional<LoadGameDictionary> mainDict = ReadDictionary(mainPath, key, mainExists, &mainClean);
    std::optional<LoadGameDictionary> backupDict;
    // Reads the backup at most once, and only on demand: here when the main file gives no
    // dictionary, or further down when the main copy turns out not to be clean.
    const auto readBackup = [&] {
        if (backupRead) return;
        backupRead = true;
        backupDict = ReadDictionary(backupPath, key, backupExists, &backupClean);
    };
    if (!mainDict) readBackup();

    // The stored identifier may have been lost or replaced: the machine's own may still read.
    if (!mainDict && !backupDict && (mainExists || backupExists)) {
        const std::string machineKey = engine::Device::DeviceId();
        if (!machineKey.empty() && machineKey != key) {
            // The results for the second key go into separate variables, so the first findings
            // stay as they are unless at least one copy really reads with it.
            bool m = false, b = false, mc = false, bc = false;
            auto mainOther = ReadDictionary(mainPath, machineKey, m, &mc);
            auto backupOther = ReadDictionary(backupPath, machineKey, b, &bc);
            if (mainOther || backupOther) {
                engine::Log::Warning("the save file {} reads with the device's own identifier; using that from now on",
                                     set.fileName);
                // From here on the adopted identifier is also the one saves are scrambled with, so
                // the next write matches the key that reads these files.
                Utility::AdoptUDID(machineKey);
                key = machineKey;
                mainDict = std::move(mainOther);
                backupDict = std::move(backupOther);
                mainClean = mc;
                backupClean = bc;
            }
        }
    }

    // Try the main copy, then the backup; a copy that reads only in part is the last resort.
    enum class Used { None, Main, Backup };
    Used used = Used::None;
    bool mainGood = false, backupGood = false;
    if (mainDict) {
        // GiveRecords comes first on purpose: with the operands swapped, an unclean file would
        // skip the call and the owners would receive nothing from it.
        mainGood = GiveRecords(set, *mainDict) && mainClean;
        used = Used::Main;
    }
    if (!mainGood) {
        if (mainExists)
            engine::Log::Error("the save file {} cannot be read cleanly; trying its backup", set.fileName);
        readBackup();
        if (backupDict) {
            backupGood = GiveRecords(set, *backupDict) && backupClean;
            used = Used::Backup;
            if (backupGood)
                engine::Log::Warning("loaded the backup of the save file {}", set.fileName);
            else if (mainDict) {
                // The owners were just given the backup's records, so the main copy has to be
                // handed out again to replace them.
                GiveRecords(set, *mainDict);  // the newer of two damaged copies
                used = Used::Main;
            }
        } else if (backupExists) {
            engine::Log::Error("the backup of the save file {} cannot be read either", set.fileName);
        }
        if (used == Used::None) {
            if (anyFile) engine::Log::Error("starting the save file {} from defaults", set.fileName);
            // An empty dictionary gives each owner an empty text, which tells it to build its
            // defaults, and marks the entries as loaded.
            GiveRecords(set, LoadGameDictionary{});
        } else if (!backupGood) {
            engine::Log::Error("the save file {} has no clean copy; using what still reads", set.fileName);
        }
    }
    // Remembers the copy the owners really received. PrepareSet later takes a record from here
    // when its owner is gone, fails or registered too late.
    set.stored = used == Used::Main ? std::move(*mainDict) : used == Used::Backup ? std::move(*backupDict)
                                                                                   : LoadGameDictionary{};

    // Every damaged copy is kept; one that is not used is moved out of the way of the rotation.
    set.state = mainExists ? FileState::Good : FileState::Missing;
    if (mainExists && !mainGood) {
        // If the main file is in use it stays and counts as good for the next rotation. If it is
        // not, moving it away leaves the place empty (Missing), and a failed move leaves it there
        // as Unreadable, so that WriteFile sets it aside instead of making it the backup.
        const bool inUse = used == Used::Main;
        if (KeepDamaged(mainPath, inUse))
            set.state = inUse ? FileState::Good : FileState::Missing;
        else
            set.state = inUse ? FileState::Good : FileState::Unreadable;
    }
    if (backupRead && backupExists && !backupGood) KeepDamaged(backupPath, used == Used::Backup);
}

// Loads the chosen sets, then notifies the owners, then carries out any save asked for meanwhile.
// The depth counter turns away a load started from within an owner's callback and makes Save hold
// its request.
void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    if (loadingDepth_ > 0) {
        engine::Log::Error("the save file is already being loaded; ignoring a nested load");
        return;
    }
    // Background writes must land first, or the files read below could be older than the records
    // already handed over.
    Flush();
    ++loadingDepth_;
    if (mandatory) LoadSet(mMandatory);
    if (optional) LoadSet(mOptional);
    if (notification) {
        // Starts only after both sets are loaded, so an owner may use another owner's record in
        // OnAllDataLoaded, even one from the other set.
        for (SaveSet* set : {mandatory ? &mMandatory : nullptr, optional ? &mOptional : nullptr}) {
            if (!set) continue;
            for (std::size_t i = 0; i < set->entries.size(); ++i) {
                Entry& entry = set->entries[i];
                if (!entry.Alive()) continue;
                ISaveData* owner = entry.owner;
                Guarded(entry.key, "finishing the load", [&] { owner->OnAllDataLoaded(); });
            }
        }
    }
    --loadingDepth_;
    if (pending_) {
        // The request is copied and cleared before saving, and the depth is already back to 0;
        // otherwise Save would only hold the request again.
        const PendingSave p = *pending_;
        pending_.reset();
        Save(p.mandatory, p.optional, p.hasBackup);
    }
}

// --- saving -----------------------------------------------------------------------------------

bool SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    if (loadingDepth_ > 0) {
        // Owners after the one asking may not have their records yet: write once all have.
        PendingSave p = pending_.value_or(PendingSave{});
        p.mandatory |= mandatory;
        p.optional |= optional;
        p.hasBackup |= hasBackup;
        pending_ = p;
        return false;
    }
    // Earlier background results can set marks again or change a set's state, and PrepareSet reads
    // both, so they are settled before anything is gathered.
    Flush();
    bool result = false;
    for (SaveSet* set : {mandatory ? &mMandatory : nullptr, optional ? &mOptional : nullptr}) {
        if (!set) continue;
        auto write = PrepareSet(*set, hasBackup);
        if (!write) continue;
        const bool ok =
            WriteFile(Utility::GetSavePath(), write->fileName, write->bytes, write->hasBackup, write->state, write->key);
        Finish(*write, ok, /*settleMarks=*/true);
        // True when at least one set was written. False covers a failed write, nothing changed and
        // a request held during loading.
        result |= ok;
    }
    return result;
}

bool SaveGameManager::SaveInBackground(bool mandatory, bool optional, bool hasBackup) {
    if (loadingDepth_ > 0) return Save(mandatory, optional, hasBackup);  // held until the load ends
    // Only collects what is finished and does not wait. Earlier jobs may still be queued; they are
    // written before the ones added here.
    CollectBackgroundResults();
    bool handed = false;
    for (SaveSet* set : {mandatory ? &mMandatory : nullptr, optional ? &mOptional : nullptr}) {
        if (!set) continue;
        // Gathers copies of the records instead of bytes; the JSON text and the scrambling are
        // left to the writer. The result true means handed over, not written.
        auto write = PrepareSet(*set, hasBackup, /*buildBytes=*/false);
        if (!write) continue;
        // Settled for now; a failed write marks them again when its result comes in.
        for (auto& owner : write->owners)
            if (owner.Alive()) owner.owner->SetDataChanged(false);
        const std::uint64_t id = writer_->nextId++;
        // The records stay where Finish will take them from; only the writer touches them (filling
        // in the snapshots' texts) until it has reported this job.
        PreparedWrite& held = writer_->waiting.emplace(id, std::move(*write)).first->second;
        // The job points into the map entry, not into the local write, which has been moved from.
        // Map nodes keep their address when others are added or erased, so the pointers hold for
        // several jobs at once.
        Writer::Job job{id, Utility::GetSavePath(), held.fileName, {}, held.hasBackup, held.state, held.key,
                        &held.dict, &held.snapshots};
        {
            // The thread may be started under this lock: its first step is to take the same lock,
            // so it waits and then finds the job already queued.
            std::lock_guard lock(writer_->mutex);
            writer_->jobs.push_back(std::move(job));
            writer_->Start();
        }
        writer_->wake.notify_one();
        // The next save is prepared as if this one landed; a failure says otherwise in Finish.
        set->state = FileState::Good;
        handed = true;
    }
    return handed;
}

// Collects what one set's file will contain, or nothing when no live owner has changes, the set
// was never loaded, or the key or text cannot be had. One changed owner is enough to write the
// whole set, since the file is always replaced as a unit.
std::optional<SaveGameManager::PreparedWrite> SaveGameManager::PrepareSet(SaveSet& set, bool hasBackup,
                                                                          bool buildBytes) {
    bool anyChanged = false;
    for (const auto& entry : set.entries) {
        if (!entry.Alive()) continue;
        bool changed = false;
        ISaveData* owner = entry.owner;
        Guarded(entry.key, "reading the changed mark", [&] { changed = owner->DataChanged(); });
        if (changed) {
            anyChanged = true;
            break;
        }
    }
    if (!anyChanged) return std::nullopt;
    if (set.state == FileState::NotRead) {
        engine::Log::Warning("not saving {}: it was never loaded, and writing now would replace the stored progress",
                             set.fileName);
        return std::nullopt;
    }

    PreparedWrite write;
    // The set is remembered so that Finish can update its state and stored records once the
    // outcome is known.
    write.set = &set;
    write.fileName = set.fileName;
    write.hasBackup = hasBackup;
    write.state = set.state;
    write.dict.Reserve(set.entries.size());
    for (const auto& entry : set.entries) {
        const std::string* stored = set.stored.TryGet(entry.key);
        std::string text;
        if (!entry.Alive()) {
            // Gone owners keep their last record rather than being erased.
            if (stored) text = *stored;
        } else if (!entry.loaded && stored) {
            // Registered after the load: its record was never handed to it, so keep the stored one.
            engine::Log::Warning("save data '{}' registered after loading; keeping its stored record", entry.key);
            text = *stored;
            write.owners.push_back(entry);
        } else if (!buildBytes) {
            ISaveData* owner = entry.owner;
            ISaveData::RecordWriter snapshot;
            // Only owners whose record was really taken join the list that gets its marks cleared.
            // One that throws keeps its mark, and its stored record is written in the meantime.
            if (Guarded(entry.key, "writing", [&] { snapshot = owner->SnapshotData(); }) && snapshot) {
                write.snapshots.emplace_back(entry.key, std::move(snapshot));
                write.owners.push_back(entry);
            } else if (stored) {
                text = *stored;
            }
        } else {
            ISaveData* owner = entry.owner;
            std::optional<std::string> data;
            if (Guarded(entry.key, "writing", [&] { data = owner->GetData(); })) {
                // No record leaves the text empty, which the next load hands back as the request
                // for defaults.
                if (data) text = std::move(*data);
                write.owners.push_back(entry);
            } else if (stored) {
                text = *stored;
            }
        }
        // For owners with a snapshot this is an empty placeholder; the writer puts the real text
        // under the same key later. All other texts are final here.
        write.dict.Set(entry.key, std::move(text));
    }

    if (!buildBytes) {
        // The key is settled here on the calling thread, so the writer works with the copy in its
        // job and touches neither the identifier nor the preferences.
        if (!StoreKey(write)) return std::nullopt;
        return write;
    }
    std::string plain = engine::ToJson(write.dict);
    if (plain.empty() || !PrepareBytes(write, std::move(plain))) {
        engine::Log::Error("the save file {} could not be built; changes stay marked for the next save", set.fileName);
        return std::nullopt;
    }
    return write;
}

// Stores the key first and scrambles afterwards, so a write without a stored key never gets as far
// as having bytes.
bool SaveGameManager::PrepareBytes(PreparedWrite& write, std::string plain) {
    if (!StoreKey(write)) return false;
    SimpleEncrypt(plain, write.key);
    write.bytes = std::move(plain);
    return true;
}

bool SaveGameManager::StoreKey(PreparedWrite& write) {
    write.key = Utility::GetUDID();
    if (write.key.empty()) {
        engine::Log::Error("not saving {}: no device identifier to scramble it with", write.fileName);
        return false;
    }
    // The file is unreadable without its key, so the key must be stored before the file is.
    auto& prefs = engine::PreferenceStore::Main();
    // Two things are checked: that the preferences hold this key, and that their file exists. A
    // value held only in memory would be gone after a restart, and the save file could not be
    // read.
    const bool stored = prefs.GetString(Utility::kDeviceIdPreference, "") == write.key;
    if (!stored || !engine::DataFolder::Exists(prefs.FilePath())) {
        prefs.DeleteKey(Utility::kDeviceIdPreference);  // so that the store is written even if it held the key
        prefs.SetString(Utility::kDeviceIdPreference, write.key);
        if (!prefs.Save()) {
            engine::Log::Error("not saving {}: the device identifier could not be stored", write.fileName);
            return false;
        }
    }
    return true;
}

// Applies the outcome of a write to the owners and the set. Direct saves clear the marks here;
// background saves cleared theirs at hand-over, and clearing again would lose changes made while
// the file was being written.
void SaveGameManager::Finish(PreparedWrite& write, bool ok, bool settleMarks) {
    if (ok) {
        if (settleMarks)
            for (auto& owner : write.owners)
                if (owner.Alive()) owner.owner->SetDataChanged(false);
        // Only when the set was not reset or reloaded meanwhile.
        if (write.set && write.set->state != FileState::NotRead) {
            write.set->stored = std::move(write.dict);
            write.set->state = FileState::Good;
        }
    } else {
        // On failure the marks are set in both cases, so the next save tries these records again.
        for (auto& owner : write.owners)
            if (owner.Alive()) owner.owner->SetDataChanged(true);
        // What is on disk now is unknown: the next write looks at the file before rotating it.
        if (write.set && write.set->state != FileState::NotRead) write.set->state = FileState::Missing;
    }
}

// Writes the caller's own plain text as the whole file, past the registered owners: no record is
// asked for and no changed mark is touched.
bool SaveGameManager::SaveToFile(const std::string& fileName, std::string data, bool hasBackup) {
    Flush();
    PreparedWrite write;
    write.set = SetForFile(fileName);
    write.fileName = fileName;
    write.hasBackup = hasBackup;
    // A file belonging to neither set has no remembered state. NotRead makes WriteFile test
    // whatever is already there before it rotates it.
    write.state = write.set ? write.set->state : FileState::NotRead;
    if (!PrepareBytes(write, std::move(data))) return false;
    const bool ok = WriteFile(Utility::GetSavePath(), fileName, write.bytes, hasBackup, write.state, write.key);
    if (ok && write.set && write.set->state != FileState::NotRead) write.set->state = FileState::Good;
    return ok;
}

// Runs on the main thread and on the writer thread, so it takes all it needs as arguments and
// reports only through its result. Order matters: the old file is first set aside or made the
// backup, then the new one is written.
bool SaveGameManager::WriteFile(const std::string& folder, const std::string& fileName, const std::string& bytes,
                                bool hasBackup, FileState state, const std::string& key) {
    try {
        const std::string mainPath = folder + fileName;
        const std::string backupPath = folder + kBackupPrefix + fileName;
        if (engine::DataFolder::Exists(mainPath)) {
            if (state == FileState::NotRead || state == FileState::Missing) {
                // Written by someone else since we looked: only rotate it when it reads.
                bool exists = false;
                // This changes only the local copy of the state; the set's own state is updated
                // later by Finish.
                state = ReadDictionary(mainPath, key, exists) ? FileState::Good : FileState::Unreadable;
            }
            if (state == FileState::Unreadable) {
                // An unreadable file must not become the backup, as it would replace a copy that
                // may still read.
                const std::string keep = KeptName(mainPath);
                if (engine::DataFolder::Move(mainPath, keep))
                    engine::Log::Warning("kept the unreadable save file as {}", keep);
            } else if (hasBackup) {
                if (!engine::DataFolder::Move(mainPath, backupPath))
                    engine::Log::Warning("the backup of {} could not be rotated; keeping the older one", fileName);
            }
        }
        // Also reached when a move failed, so the new progress is still written. If this write
        // fails after a rotation, the old content is in the backup, and LoadSet turns to that when
        // the main file is missing.
        return engine::DataFolder::AtomicWrite(mainPath, bytes);
    } catch (const std::exception& e) {
        engine::Log::Error("cannot save {}: {}", fileName, e.what());
        return false;
    }
}

// --- deleting ---------------------------------------------------------------------------------

bool SaveGameManager::DeleteSave(const std::string& fileName) {
    // A queued write finished after the deletion would bring the file back.
    Flush();
    const std::string folder = Utility::GetSavePath();
    const bool main = engine::DataFolder::DeleteFile(folder + fileName);
    const bool backup = engine::DataFolder::DeleteFile(folder + kBackupPrefix + fileName);
    bool kept = true;
    for (const std::string& path : {folder + fileName, folder + kBackupPrefix + fileName}) {
        // Removes the kept damaged copies too, under the names KeptName gives them. Results are
        // combined without stopping, so one failure does not prevent the remaining deletions.
        kept &= engine::DataFolder::DeleteFile(path + kUnreadableSuffix);
        for (int n = 2; engine::DataFolder::Exists(path + kUnreadableSuffix + "." + std::to_string(n)); ++n)
            kept &= engine::DataFolder::DeleteFile(path + kUnreadableSuffix + "." + std::to_string(n));
    }
    if (!(main && backup && kept)) {
        engine::Log::Error("the save file {} could not be deleted completely", fileName);
        return false;
    }
    return true;
}

// Deletes either the whole content of the data folder or only the two save files, then registers
// the live owners again and loads, so that each gets a fresh start without the game restarting.
void SaveGameManager::DeleteAll(bool other_data) {
    Flush();
    if (other_data) {
        const fs::path root = engine::DataFolder::Path();
        if (!IsOwnDataFolder(root)) {
            engine::Log::Error("refusing to empty {}: it is not the game's own data folder", root.string());
        } else {
            std::error_code ec;
            std::vector<fs::path> paths;
            // The entries are listed completely before the first one is deleted, because removing
            // files during a directory walk leaves it unspecified whether the walk still sees
            // them. Errors end the loop through ec instead of an exception.
            for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) paths.push_back(it->path());
            if (ec) engine::Log::Error("cannot list {}: {}", root.string(), ec.message());
            for (const auto& path : paths) {
                std::error_code sec;
                // Looks at the link itself: a link to a folder is thus not taken for a folder, and
                // only the link is removed.
                const auto status = fs::symlink_status(path, sec);
                if (status.type() == fs::file_type::directory)
                    engine::DataFolder::DeleteFolder(path);
                else
                    engine::DataFolder::DeleteFile(path);  // files and links (never what a link points to)
            }
        }
    } else {
        DeleteSave(MANDATORY_SAVE_NAME);
        DeleteSave(OPTIONAL_SAVE_NAME);
    }

    // The same owners, in the same order, start again from fresh records.
    struct Previous {
        std::string key;
        ISaveData* owner;
        bool mandatory;
    };
    // Copied out before Reset, which clears the entries. Owners no longer alive are left behind
    // here.
    std::vector<Previous> previous;
    for (const auto& e : mMandatory.entries)
        if (e.Alive()) previous.push_back({e.key, e.owner, true});
    for (const auto& e : mOptional.entries)
        if (e.Alive()) previous.push_back({e.key, e.owner, false});
    Reset();
    for (const auto& p : previous) {
        // Lets the owner register itself the way it normally does. If it throws, or does not come
        // back under its old key, the check below adds it by hand, so no live owner drops out of
        // its set.
        Guarded(p.key, "registering again", [&] { p.owner->RegisterSaveData(); });
        SaveSet& set = p.mandatory ? mMandatory : mOptional;
        bool found = false;
        for (const auto& e : set.entries) found |= e.key == p.key;
        if (!found) Register(set, p.key, p.owner);
    }
    // Reset left both sets as NotRead, so without this load later saves would be refused.
    Load(true, true, true);
}

}  // namespace game
