#pragma once
// Joins the push-messaging kit to the game: asks for the installation's token once the main scene
// runs and hands the token and every message to FirebaseMessaging on the main thread.

#include "kits/push/PushMessaging.h"

#include "engine/core/Component.h"

#include <functional>
#include <memory>

namespace game {

class PushTokenBridge : public engine::Component {
public:
    // The kit the game runs on: the local one that keeps its token in the data folder. Tests set
    // a scripted kit here before the boot.
    static inline std::function<std::unique_ptr<kits::PushMessaging>()> KitFactory;

    void Start() override;
    void Update() override;
    kits::PushMessaging* Kit() const { return kit_.get(); }

private:
    std::unique_ptr<kits::PushMessaging> kit_;
};

}  // namespace game
