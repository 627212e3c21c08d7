#include "kits/push/PushMessaging.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"

#include <random>
#include <string_view>

namespace kits {

void PushMessaging::RequestToken() {
    requested_ = true;
    requestFrame_ = engine::Time::FrameCount();
    framesLeft_ = DelayFrames();
}

void PushMessaging::Update() {
    if (!messages_.empty()) {
        auto messages = std::move(messages_);
        messages_.clear();
        for (const auto& message : messages)
            if (onMessage_) onMessage_(message);
    }
    if (!requested_ || engine::Time::FrameCount() <= requestFrame_) return;
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    requested_ = false;
    std::optional<std::string> token = ProduceToken();
    if (!token || token->empty()) {
        engine::Log::Warning("push: no registration token is available");
        return;
    }
    token_ = std::move(token);
    if (onToken_) onToken_(*token_);
}

namespace {

bool IsTokenText(std::string_view text) {
    if (text.size() != 2 * LocalPushMessaging::kTokenBytes) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string token;
    token.reserve(2 * LocalPushMessaging::kTokenBytes);
    for (std::size_t i = 0; i < LocalPushMessaging::kTokenBytes; ++i) {
        const unsigned byte = device() & 0xffu;
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 0xfu]);
    }
    return token;
}

}  // namespace

std::optional<std::string> LocalPushMessaging::ProduceToken() {
    if (cached_) return cached_;
    if (auto stored = engine::DataFolder::ReadFile(kTokenFile)) {
        std::string_view text = *stored;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
        if (IsTokenText(text)) return cached_ = std::string(text);
        engine::Log::Warning("push: the stored registration token is damaged; a new one replaces it");
    }
    std::string token = NewToken();
    if (!engine::DataFolder::AtomicWrite(kTokenFile, token))
        engine::Log::Warning("push: the new registration token could not be stored; it lasts this run only");
    return cached_ = std::move(token);
}

}  // namespace kits
