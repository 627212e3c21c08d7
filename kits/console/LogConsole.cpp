#include "kits/console/LogConsole.h"

namespace kits {

LogConsole& LogConsole::I() {
    static LogConsole console;
    return console;
}

void LogConsole::Append(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) lines_.pop_front();
}

}  // namespace kits
