/*
 * Records requested effects in one process-wide list while switched on; Vibrate goes through Play,
 * so the same switch and limit apply to it.
 */
#include "engine/audio/Haptics.h"

namespace engine {
namespace {

struct HapticsState {
    bool enabled = true;
    std::vector<std::string> history;
};

HapticsState& S() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::Play(std::string type) {
    auto& s = S();
    if (!s.enabled) return;
    // Room is made before adding, so with 256 entries stored the next call still leaves 256.
    if (s.history.size() >= kHistoryLimit) s.history.erase(s.history.begin());
    s.history.push_back(std::move(type));
}

void Haptics::Vibrate() { Play("vibrate"); }
void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::IsEnabled() { return S().enabled; }
const std::vector<std::string>& Haptics::History() { return S().history; }
void Haptics::ClearHistory() { S().history.clear(); }

}  // namespace engine
