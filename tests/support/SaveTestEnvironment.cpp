/*
 * Points the process-wide data folder, device, clock and configuration at values held by one
 * object, and clears them when it dies. Because that state is shared by the whole process, two
 * such objects alive at once would overwrite each other's settings.
 */
#include "tests/support/SaveTestEnvironment.h"

#include "state/GameDataHooks.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/SaveGameManager.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/utility/Utility.h"

#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"

namespace testsupport {

namespace {
void ForgetRunState() {
    game::SaveGameManager::I().Reset();
    game::Utility::ResetCaches();
    game::MainThreadDispatcher::Clear();
    engine::Device::ResetCache();
}
}  // namespace

SaveTestEnvironment::SaveTestEnvironment(std::string deviceId, std::int64_t utcMs, std::int32_t utcOffsetSeconds)
    : deviceId_(std::move(deviceId)), clock_(utcMs, utcOffsetSeconds) {
    engine::DataFolder::SetOverride(dir_.Path());
    engine::DeviceOverrides overrides;
    overrides.deviceId = deviceId_;
    overrides.reachability = engine::NetworkReachability::NotReachable;
    engine::Device::SetOverrides(overrides);
    // The global clock is now a pointer into this object, so the destructor has to withdraw it
    // before clock_ is gone.
    engine::WallClock::SetCurrent(&clock_);
    game::GameDataHooks::Clear();
    game::FrameworkGlobalConfig::Current() = {};
    // Comes after the overrides, so whatever was cached under earlier settings is dropped and
    // looked up again under these.
    ForgetRunState();
}

SaveTestEnvironment::~SaveTestEnvironment() {
    ForgetRunState();
    game::GameDataHooks::Clear();
    game::FrameworkGlobalConfig::Current() = {};
    engine::WallClock::SetCurrent(nullptr);
    engine::Device::ClearOverrides();
    engine::DataFolder::SetOverride({});
}

std::string SaveTestEnvironment::ReadPlain(const std::string& name) const {
    std::string bytes = ReadFileBytes(File(name));
    // The same call scrambles and unscrambles, so it also serves WritePlain; both need the same
    // device identifier.
    game::SaveGameManager::SimpleEncrypt(bytes, deviceId_);
    return bytes;
}

void SaveTestEnvironment::WritePlain(const std::string& name, const std::string& plain) const {
    std::string bytes = plain;
    game::SaveGameManager::SimpleEncrypt(bytes, deviceId_);
    WriteFileBytes(File(name), bytes);
}

// The clock and the device overrides stay as they are, so the new run sees the same device and
// time.
void SaveTestEnvironment::Restart() {
    ForgetRunState();
    // The same folder again: the preference store reopens from its file.
    engine::DataFolder::SetOverride(dir_.Path());
}

}  // namespace testsupport
