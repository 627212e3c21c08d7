#pragma once
// The system's tracking-permission prompt, as the consent flow asks it: whether the system has
// one, asking, the answer, and whether the prompt is still up. A desktop has no such prompt, so
// the game's kit (DesktopTrackingPermission) reports it unavailable and the consent popups that
// lead to it never open. Tests install a ScriptedTrackingPermission (SetCurrent) that offers the
// prompt and answers as told. Main thread only.

namespace kits {

class TrackingPermission {
public:
    // The answers of State().
    static constexpr int kRefused = -1;
    static constexpr int kUndecided = 0;
    static constexpr int kAllowed = 1;

    virtual ~TrackingPermission() = default;
    virtual bool IsAvailable() const = 0;
    // Shows the prompt after `delaySeconds`, when there is one.
    virtual void Request(float delaySeconds) = 0;
    virtual int State() const = 0;
    // The prompt is up (or about to be): the answer is not in yet.
    virtual bool CanRequest() const = 0;

    // The installed kit, else the desktop kit.
    static TrackingPermission& Current();
    static void SetCurrent(TrackingPermission* kit);
};

class DesktopTrackingPermission final : public TrackingPermission {
public:
    bool IsAvailable() const override { return false; }
    void Request(float) override {}
    int State() const override { return kUndecided; }
    bool CanRequest() const override { return false; }
};

class ScriptedTrackingPermission final : public TrackingPermission {
public:
    bool IsAvailable() const override { return available; }
    // The answer comes at once; the prompt stays "up" until the test clears promptUp.
    void Request(float) override {
        ++requests;
        state = answer;
        promptUp = holdPrompt;
    }
    int State() const override { return state; }
    bool CanRequest() const override { return promptUp; }

    bool available = true;
    int answer = kRefused;
    bool holdPrompt = false;  // the prompt stays up after a request until promptUp is cleared
    bool promptUp = false;
    int state = kUndecided;
    int requests = 0;
};

}  // namespace kits
