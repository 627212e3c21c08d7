#pragma once
// Phone vibration, as the game asks for it. There is no vibration motor on a desktop, so the
// named effects are recorded (tests read the history) while haptics are on.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Haptics {
public:
    static constexpr size_t kHistoryLimit = 256;  // oldest entries go first

    // A named effect ("light", "medium", "success"...); ignored while switched off.
    static void Play(std::string type);
    // The plain buzz, recorded as "vibrate".
    static void Vibrate();

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static const std::vector<std::string>& History();
    static void ClearHistory();
};

}  // namespace engine
