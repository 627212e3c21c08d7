#pragma once
// Whether the system offers a tracking-permission prompt. Asked by the consent flow before it
// shows its explanation; a desktop has none (the tracking-permission kit says so).

namespace game {

class iOSATTConfig {
public:
    // Marks that it was asked and returns the answer of the tracking-permission kit.
    static bool IsOSReady();
    static bool isChecked() { return sChecked; }

private:
    static inline bool sChecked = false;
};

}  // namespace game
