#pragma once
// Stand-in for the in-game log console kit: it keeps the recent log lines and can be shown
// or hidden; the game draws it when visible.

#include <deque>
#include <string>

namespace kits {

class LogConsole {
public:
    static LogConsole& I();

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool IsVisible() const { return visible_; }

    void Append(std::string line);
    const std::deque<std::string>& Lines() const { return lines_; }

    static constexpr size_t kMaxLines = 200;

private:
    bool visible_ = false;
    std::deque<std::string> lines_;
};

}  // namespace kits
