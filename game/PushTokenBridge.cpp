/*
 * Picks a push kit at Start, connects its callbacks, and then drives it once per frame.
 */
#include "game/PushTokenBridge.h"

#include "services/tracking/AnalyticsSinks.h"

#include <fmt/format.h>

namespace game {

void PushTokenBridge::Start() {
    kit_ = KitFactory ? KitFactory() : nullptr;
    // Also covers a factory that returns null.
    if (!kit_) kit_ = std::make_unique<kits::LocalPushMessaging>();
    // Both callbacks are set before RequestToken, so a token delivered during that call still has
    // a receiver.
    kit_->SetTokenReceived([](const std::string& token) { FirebaseMessaging::OnTokenReceived(token); });
    kit_->SetMessageReceived([](const kits::PushMessage& message) {
        FirebaseMessaging::OnMessageReceived(message.body.empty() ? message.title : message.body);
    });
    kit_->RequestToken();
}

void PushTokenBridge::Update() {
    if (kit_) kit_->Update();
}

}  // namespace game
