/*
 * Keeps the program's files under one per-user folder and reads, replaces, moves and deletes them
 * there. Path picks the override or the default, creates that folder and caches it under a mutex;
 * SetOverride drops the cache and raises the generation. The file operations pass their paths
 * through Resolve, which puts relative ones under Path. Writing goes through a temporary file and
 * a rename, with CreateFolder making the parent folders first. Failures are mostly reported by
 * return value and log line.
 */
#include "engine/io/DataFolder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The mutex guards override and resolved; generation is atomic, so Generation() needs no lock.
struct FolderState {
    std::mutex mutex;
    fs::path override;
    fs::path resolved;  // cached Path(), empty until first use after a change
    std::atomic<std::uint64_t> generation{1};
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::atomic<int>& NextFault() {
    static std::atomic<int> fault{0};
    return fault;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Empty when neither HOME nor the user database gives an absolute path. A relative HOME is passed
// over, since it would depend on the current directory. The result is a copy, because pw_dir
// points into buf.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Opens and syncs a folder so that a rename inside it survives a power cut.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// write may take fewer bytes than offered: of 10 it may take 6, and the loop then offers the other
// 4. On failure errno is left for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// True when inner lies strictly below outer; both must be absolute and normalised.
bool StrictlyInside(const fs::path& inner, const fs::path& outer) {
    // Compares whole path elements, not characters, so /a/bc is not inside /a/b. /a/b/c is, since
    // c remains after the match; equal paths leave nothing over and give false.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty element a trailing separator leaves
        if (i == inner.end() || *i != *o) return false;
    }
    for (; i != inner.end(); ++i)
        if (!i->empty()) return true;
    return false;
}

}  // namespace

fs::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "zepporine";
    const std::string home = HomeFolder();
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "zepporine";
    // No home at all (a bare service account): keep the data per user in the temp folder rather
    // than ever falling back to a relative or root path.
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec || tmp.empty()) tmp = "/tmp";
    return tmp / ("zepporine-" + std::to_string(getuid()));
}

fs::path DataFolder::Path() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.resolved.empty()) return state.resolved;
    fs::path folder = state.override.empty() ? DefaultPath() : state.override;
    folder = folder.lexically_normal();
    // The path must be absolute here: CreateFolder would send a relative one through Resolve back
    // into Path(), which would lock the same non-recursive mutex again.
    if (!CreateFolder(folder)) Log::Error("the data folder {} cannot be created; saving will fail", folder.string());
    // Cached even after a failure, so later calls do not repeat the error. AtomicWrite calls
    // CreateFolder again and can still succeed once the cause is gone.
    state.resolved = folder;
    return folder;
}

void DataFolder::SetOverride(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::error_code ec;
    state.override = folder.empty() ? fs::path() : fs::absolute(folder, ec).lexically_normal();
    if (ec) {
        Log::Error("data folder {} cannot be used ({}); using the default", folder.string(), ec.message());
        state.override.clear();
    }
    // Done on each call, even for the same folder: the next Path() resolves and creates it anew,
    // and a caller that remembered Generation() can see that the location may have changed.
    state.resolved.clear();
    state.generation.fetch_add(1);
}

std::uint64_t DataFolder::Generation() { return State().generation.load(); }

fs::path DataFolder::Resolve(const fs::path& path) {
    if (path.is_absolute()) return path;
    return Path() / path;
}

bool DataFolder::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(Resolve(path), ec);
}

bool DataFolder::CreateFolder(const fs::path& path) {
    // Normalising first drops detours: for a/../b only b is made, not a.
    const fs::path target = (path.is_absolute() ? path : Resolve(path)).lexically_normal();
    fs::path partial;
    for (const auto& part : target) {
        if (part.empty()) continue;
        partial /= part;
        if (partial == target.root_path()) continue;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            Log::Error("cannot create folder {}: {} is not a folder", target.string(), partial.string());
            return false;
        }
        // EEXIST is accepted because another thread or process may make the folder between stat
        // and mkdir.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("cannot create folder {}: {}", partial.string(), ErrnoText(errno));
            return false;
        }
        ::chmod(partial.c_str(), 0700);  // the umask must not loosen or block our own folders
    }
    return true;
}

// An empty file gives an empty string, a missing or unreadable one gives nullopt; a missing one is
// not logged.
std::optional<std::string> DataFolder::ReadFile(const fs::path& path) {
    const fs::path file = Resolve(path);
    // Not blocking: a FIFO (or a device) in place of a file must not hang the opening; the kind
    // of file is checked right after.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("cannot read {}: {}", file.string(), ErrnoText(errno));
        return std::nullopt;
    }
    std::optional<std::string> result;
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Log::Warning("cannot read {}: not a regular file", file.string());
        } else {
            // Read straight into the string; one byte more than the size, so that the end is
            // seen by the same read when the file did not grow meanwhile.
            std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
            std::size_t length = 0;
            bool failed = false;
            for (;;) {
                // A 100-byte file gets a buffer of 101: one read brings 100 bytes, the next finds
                // the end. Had the file grown to fill all 101, the buffer doubles to 202, because
                // a read of zero bytes returns 0 and would pass for the end.
                if (length == bytes.size()) bytes.resize(bytes.size() * 2);
                const ssize_t n = ::read(fd, bytes.data() + length, bytes.size() - length);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    Log::Warning("cannot read {}: {}", file.string(), ErrnoText(errno));
                    failed = true;
                    break;
                }
                if (n == 0) break;
                length += static_cast<std::size_t>(n);
            }
            bytes.resize(length);
            if (!failed) result = std::move(bytes);
        }
    } catch (const std::exception& e) {
        Log::Error("cannot read {}: {}", file.string(), e.what());
        result.reset();
    }
    ::close(fd);
    return result;
}

// Looks at the folder's direct entries only. A temporary file still being written has the same
// kind of name, so call this while no AtomicWrite is under way there.
int DataFolder::RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    const fs::path root = folder.empty() ? Path() : Resolve(folder);
    // The name AtomicWrite gives: "." + target name + ".tmp-" + six characters of mkstemp.
    const auto isLeftover = [](const std::string& name) {
        // In .save.json.tmp-a1B2c3 the mark is at 10 and the length is 21, which leaves the 11
        // characters wanted. A mark below 2 would mean no target name after the dot.
        const std::size_t mark = name.rfind(".tmp-");
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
        if (name.size() - mark != 5 + 6) return false;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark + 5), name.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    };
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        if (!isLeftover(name) || fs::symlink_status(it->path(), sec).type() != fs::file_type::regular) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::Info("removed {}, left by an interrupted write", name);
        } else {
            Log::Warning("cannot remove {}: {}", it->path().string(), ErrnoText(errno));
        }
    }
    return removed;
}

// The data is complete and synced under another name before the rename, so a reader finds either
// the old contents or the new. If the target is a symbolic link, the link itself is replaced.
bool DataFolder::AtomicWrite(const fs::path& path, std::string_view bytes) {
    const fs::path target = Resolve(path);
    const auto fault = static_cast<WriteFault>(NextFault().exchange(0));
    if (!target.has_filename()) {
        Log::Error("cannot write {}: not a file name", target.string());
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!CreateFolder(folder)) return false;

    // Hidden, beside the target so that the rename never crosses file systems.
    std::string tempName(1, '.');
    tempName += target.filename().string();
    tempName += ".tmp-XXXXXX";
    std::string temp = (folder / tempName).string();
    int fd = -1;
    bool created = false;
    const char* stage = "create a temporary file";
    int err = 0;
    // Shared exit of the steps below. They save errno in err before calling it, because close and
    // unlink can overwrite errno; an err left at 0 is shown as EIO.
    auto fail = [&]() {
        if (fd >= 0) ::close(fd);
        if (created) ::unlink(temp.c_str());
        Log::Error("cannot save {}: could not {} ({}); the previous file is unchanged", target.string(), stage,
                   ErrnoText(err != 0 ? err : EIO));
        return false;
    };

    if (fault == WriteFault::CreateTemp) return fail();
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return fail();
    }
    created = true;
    if (::fchmod(fd, 0600) != 0) {
        err = errno;
        stage = "set the file mode";
        return fail();
    }

    stage = "write the data";
    // Leaves half of the data, say 50 of 101 bytes, in the temporary file and reports a full disk;
    // the target is not touched.
    if (fault == WriteFault::PartialWrite) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        err = ENOSPC;
        return fail();
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        err = errno;
        return fail();
    }

    stage = "flush the data to disk";
    // Must come before the rename: otherwise a power cut could leave the target's name on a file
    // whose data never reached the disk.
    if (fault == WriteFault::Sync || ::fsync(fd) != 0) {
        err = fault == WriteFault::Sync ? EIO : errno;
        return fail();
    }
    const int closing = fd;
    // Cleared before close, so fail() cannot close the number a second time, when it may already
    // belong to a file another thread opened.
    fd = -1;
    if (::close(closing) != 0) {
        err = errno;
        return fail();
    }

    stage = "move the new file into place";
    if (fault == WriteFault::Rename || ::rename(temp.c_str(), target.c_str()) != 0) {
        err = fault == WriteFault::Rename ? EIO : errno;
        return fail();
    }
    // The new file is in place; a folder that cannot be synced only weakens durability.
    if (!SyncFolder(folder)) Log::Warning("saved {} but could not sync its folder", target.string());
    return true;
}

// rename replaces an existing target file and fails across file systems; there is no fallback that
// copies.
bool DataFolder::Move(const fs::path& from, const fs::path& to) {
    const fs::path source = Resolve(from);
    const fs::path target = Resolve(to);
    if (!target.has_filename() || !CreateFolder(target.parent_path())) {
        Log::Error("cannot move {} to {}: bad destination", source.string(), target.string());
        return false;
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        Log::Error("cannot move {} to {}: {}", source.string(), target.string(), ErrnoText(errno));
        return false;
    }
    SyncFolder(target.parent_path());
    if (source.parent_path() != target.parent_path()) SyncFolder(source.parent_path());
    return true;
}

bool DataFolder::DeleteFile(const fs::path& path) {
    if (path.empty()) {
        Log::Error("refusing to delete a file with an empty path");
        return false;
    }
    const fs::path file = Resolve(path);
    // A file that is already gone counts as deleted.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        Log::Error("cannot delete {}: {}", file.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

bool DataFolder::DeleteFolder(const fs::path& path) {
    // An empty path would resolve to the data folder itself.
    if (path.empty()) {
        Log::Error("refusing to delete a folder with an empty path");
        return false;
    }
    std::error_code ec;
    // Both paths are made canonical before they are compared, so links and .. are followed first:
    // with a plain folder saves, saves/../.. becomes the data folder's parent and is refused. The
    // weak form also accepts a target that does not exist.
    const fs::path root = fs::weakly_canonical(Path(), ec);
    if (ec || root.empty() || root == root.root_path()) {
        Log::Error("refusing to delete {}: the data folder {} is not a safe root", path.string(), Path().string());
        return false;
    }
    const fs::path target = fs::weakly_canonical(Resolve(path), ec);
    if (ec || target.empty() || target == target.root_path() || !StrictlyInside(target, root)) {
        Log::Error("refusing to delete {}: it is not inside the data folder {}", path.string(), root.string());
        return false;
    }
    const auto status = fs::symlink_status(target, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::directory) {
        Log::Error("refusing to delete {}: it is not a folder", target.string());
        return false;
    }
    // Part of the contents may already be gone when this fails.
    fs::remove_all(target, ec);
    if (ec) {
        Log::Error("cannot delete folder {}: {}", target.string(), ec.message());
        return false;
    }
    return true;
}

void DataFolder::FailNextWriteForTesting(WriteFault fault) { NextFault().store(static_cast<int>(fault)); }

}  // namespace engine
