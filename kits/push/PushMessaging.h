#pragma once
// Push messaging as the game uses it: a registration token for this installation, announced
// through the token-received callback, and messages announced through the message-received
// callback. A desktop has no push service, so the shipped form makes a random token once, keeps
// it in the data folder and hands it over again on every later run; no message ever arrives.
//
// Announcements never happen inside the call that asked for them: the owner calls Update() once
// a frame, and a token asked for during frame N arrives in the first Update of frame N + 1 or
// later. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kits {

struct PushMessage {
    std::string from;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    PushMessaging() = default;
    virtual ~PushMessaging() = default;
    PushMessaging(const PushMessaging&) = delete;
    PushMessaging& operator=(const PushMessaging&) = delete;

    void SetTokenReceived(TokenHandler handler) { onToken_ = std::move(handler); }
    void SetMessageReceived(MessageHandler handler) { onMessage_ = std::move(handler); }

    // Asks for the token; it is announced a frame later (again for every request).
    void RequestToken();
    // The token once it was announced.
    const std::optional<std::string>& Token() const { return token_; }

    void Update();

protected:
    // The token, or nullopt when there is none to give.
    virtual std::optional<std::string> ProduceToken() = 0;
    // Extra frames the announcement waits beyond the next one.
    virtual int DelayFrames() const { return 0; }
    // Queues a message for the next Update.
    void QueueMessage(PushMessage message) { messages_.push_back(std::move(message)); }

private:
    std::optional<std::string> token_;
    TokenHandler onToken_;
    MessageHandler onMessage_;
    bool requested_ = false;
    std::int64_t requestFrame_ = 0;
    int framesLeft_ = 0;
    std::vector<PushMessage> messages_;
};

// The shipped form: the token lives in the file kTokenFile of the data folder.
class LocalPushMessaging final : public PushMessaging {
public:
    static constexpr const char* kTokenFile = "push_token";
    static constexpr std::size_t kTokenBytes = 32;

protected:
    std::optional<std::string> ProduceToken() override;

private:
    std::optional<std::string> cached_;  // the same token for the whole run, even when unstorable
};

// The form tests drive: the token (or none), the delay, and messages.
class ScriptedPushMessaging final : public PushMessaging {
public:
    void SetToken(std::optional<std::string> token) { scripted_ = std::move(token); }
    void SetDelayFrames(int frames) { delay_ = frames < 0 ? 0 : frames; }
    // Announced at the next Update.
    void Deliver(PushMessage message) { QueueMessage(std::move(message)); }

protected:
    std::optional<std::string> ProduceToken() override { return scripted_; }
    int DelayFrames() const override { return delay_; }

private:
    std::optional<std::string> scripted_ = std::string("scripted-push-token");
    int delay_ = 0;
};

}  // namespace kits
