#pragma once
// Shared by the fuzz targets: quiet logging (hostile inputs make a warning per run) and the bytes
// as a string view.

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zep::fuzz {

// Drops every log line, once per process. The lines are still formatted, so hostile text passed
// to the log is exercised too.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return size == 0 ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace zep::fuzz
