#pragma once
// The in-game log console's store: the recent log lines, and whether the console is shown (the
// game draws it while visible). Lines may arrive from any thread that logs.
//
// A console can be read over a tester's shoulder, so a line never shows what looks like a secret:
// the value after "token", "key", "secret", "password", "authorization" or "bearer" ("=", ":" or a
// space) is masked, and so is a URL's query.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

class LogConsole {
public:
    static LogConsole& I();

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool IsVisible() const { return visible_; }

    void Append(std::string line);
    // The lines kept, oldest first.
    std::vector<std::string> Lines() const;
    // Counts every line ever appended, so a view can tell when to redraw.
    std::uint64_t Appended() const;
    void Clear();

    static std::string Masked(std::string_view line);

    static constexpr size_t kMaxLines = 200;
    static constexpr size_t kMaxLineBytes = 300;

private:
    bool visible_ = false;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::uint64_t appended_ = 0;
};

}  // namespace kits
