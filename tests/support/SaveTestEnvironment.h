#pragma once
// What a test of the save system and the player's progress needs: a private data folder, a
// fixed device identifier, a manual wall clock, and fresh save-system state. A "restart" forgets
// everything a new run of the game would not know.

#include "tests/support/TempDir.h"

#include "engine/core/Clock.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

class SaveTestEnvironment {
public:
    static constexpr std::int64_t kDefaultUtcMs = 1710496800000;  // Friday 2024-03-15 10:00:00 UTC
    static constexpr const char* kDefaultDeviceId = "0123456789abcdef0123456789abcdef";

    explicit SaveTestEnvironment(std::string deviceId = kDefaultDeviceId, std::int64_t utcMs = kDefaultUtcMs,
                                 std::int32_t utcOffsetSeconds = 0);
    ~SaveTestEnvironment();
    SaveTestEnvironment(const SaveTestEnvironment&) = delete;
    SaveTestEnvironment& operator=(const SaveTestEnvironment&) = delete;

    const std::filesystem::path& Folder() const { return dir_.Path(); }
    std::filesystem::path File(const std::string& name) const { return dir_.Path() / name; }
    engine::ManualWallClock& Clock() { return clock_; }
    const std::string& DeviceId() const { return deviceId_; }

    // The file's bytes unscrambled with the device identifier; "" when missing.
    std::string ReadPlain(const std::string& name) const;
    // Scrambles plain bytes and writes them as the file.
    void WritePlain(const std::string& name, const std::string& plain) const;

    // As a new run of the game: the save registry, the cached identifier and folder, and the
    // preference store's memory are forgotten (what is on disk stays).
    void Restart();

private:
    TempDir dir_;
    std::string deviceId_;
    engine::ManualWallClock clock_;
};

}  // namespace testsupport
