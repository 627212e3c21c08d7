#pragma once
// The clock of the timed features (lucky spin, quests, challenges, subscriptions, consent
// timer). Its time is the device clock in UTC, so it is always trusted. It is placed in the main
// scene; its readings are static so they also work before the scene exists.

#include "framework/singleton/Singleton.h"
#include "framework/utility/Utility.h"

namespace game {

class TimeServer : public ManualSingletonMono<TimeServer> {
public:
    static DateTime CurrentDateTime() { return Utility::GetCurrentTime(); }
    static bool IsServerTime() { return true; }
};

}  // namespace game
