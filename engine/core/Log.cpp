/*
 * Passes each log line to an optional listener, then to one output: the installed sink, or stderr
 * when there is none. Threshold, sink and listener are process-wide and guarded by one mutex.
 * LogCapture installs itself as the sink and restores the previous one when it dies.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
Log::Sink& CurrentListener() {
    static Log::Sink listener;
    return listener;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

// The mutex is not recursive and stays held while the listener and sink run, so neither may call
// back into Log. Lines below the threshold reach neither of them.
void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    if (static_cast<int>(level) < static_cast<int>(MinLevel())) return;
    if (CurrentListener()) CurrentListener()(level, message);
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetListener(Sink listener) {
    std::lock_guard lock(LogMutex());
    CurrentListener() = std::move(listener);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinLevel() = level;
}

LogCapture::LogCapture() {
    // The lambda holds this, so the object must stay where it is. Nested captures must end in
    // reverse order for each to restore the one before it.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
