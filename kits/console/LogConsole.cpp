/*
 * Keeps the most recent log lines, masked before they are stored, behind a mutex so that one
 * thread can append while another copies them out.
 */
#include "kits/console/LogConsole.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace kits {

LogConsole& LogConsole::I() {
    static LogConsole console;
    return console;
}

std::string LogConsole::Masked(std::string_view line) {
    static const std::regex secret(R"re(\b(token|key|secret|password|passwd|authorization|bearer)(["']?\s*[=:]\s*|\s+)(["']?)[^\s"',;&]+)re",
                                   std::regex::icase);
    static const std::regex query(R"re((https?://[^\s?#]*)\?[^\s#]*)re", std::regex::icase);
    std::string out(line.substr(0, kMaxLineBytes));
    // Queries go first and collapse whole; then password=abc becomes password=***, keeping the
    // name, the separator and any opening quote.
    out = std::regex_replace(out, query, "$1?***");
    out = std::regex_replace(out, secret, "$1$2$3***");
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    return out;
}

void LogConsole::Append(std::string line) {
    // The regular expressions run before the lock is taken, so masking does not hold up other
    // threads.
    std::string shown = Masked(line);
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(shown));
    // Not reduced by trimming: after 250 appends this is 250 while 200 lines remain.
    ++appended_;
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

std::vector<std::string> LogConsole::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::uint64_t LogConsole::Appended() const {
    std::lock_guard lock(mutex_);
    return appended_;
}

void LogConsole::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace kits
