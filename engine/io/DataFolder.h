#pragma once
// The persistent data folder and the file operations the game is allowed to do in it.
//
// The folder is the override given at start (--data-dir), else $XDG_DATA_HOME/zepporine (when
// that variable holds an absolute path), else ~/.local/share/zepporine. Folders made here are
// mode 0700, files 0600, whatever the umask.
//
// Every helper takes a path that is either absolute or relative to the data folder, never
// throws, and reports failures with one log line. They may be called from any thread; the
// override is meant to be set once, before anything else touches the folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // The data folder, created (with missing parents) on first use after each change.
    static std::filesystem::path Path();
    // Uses folder (made absolute now) instead of the default; an empty path restores the default.
    static void SetOverride(const std::filesystem::path& folder);
    // The folder used when there is no override. Not created.
    static std::filesystem::path DefaultPath();
    // Changes every time the folder changes, so that holders of per-folder state can notice.
    static std::uint64_t Generation();

    // path itself when absolute, else Path() / path.
    static std::filesystem::path Resolve(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
    // Creates the folder and any missing parents, each with mode 0700. True if it exists after.
    static bool CreateFolder(const std::filesystem::path& path);

    // The whole file; nullopt when it is missing (silently) or unreadable (with a warning).
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);

    // Replaces the file with bytes, all or nothing: the bytes go to a temporary file (0600) in
    // the same folder, which is synced, renamed over the target, and the folder synced. On any
    // failure the error is logged, the temporary file removed and the old file left as it was.
    // Missing parent folders are created.
    static bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes);

    // Renames from to to, replacing to if it exists.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file. True when it is gone afterwards (a missing file is not an error).
    static bool DeleteFile(const std::filesystem::path& path);
    // Removes a folder and everything in it, but only a folder strictly inside the data folder
    // (after resolving "..", and symbolic links): an empty path, "/", the data folder itself or
    // anything outside it is refused with an error. True when it is gone afterwards.
    static bool DeleteFolder(const std::filesystem::path& path);

    // Removes what an AtomicWrite cut short (a crash, a kill) left in the folder (the data
    // folder when empty): the hidden ".<name>.tmp-XXXXXX" files, nothing else, not below it.
    // Run at start, before anything writes. The number removed.
    static int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder = {});

    // Makes the next AtomicWrite (from any thread) fail at the given stage, as a crash or a
    // full disk would, so tests can check what is left behind.
    enum class WriteFault {
        None,
        CreateTemp,    // the temporary file cannot be created
        PartialWrite,  // the write stops after about half of the bytes
        Sync,          // the data cannot be flushed to disk
        Rename,        // everything is written but the rename into place fails
    };
    static void FailNextWriteForTesting(WriteFault fault);
};

}  // namespace engine
