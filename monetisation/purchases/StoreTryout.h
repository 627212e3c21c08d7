#pragma once
// A tester's way to the store before the shop exists: with the setting "store_try_pack" naming a
// pack (for example --set store_try_pack="Coin Pack 1"), the game asks to buy it once the loading
// screen is gone, and credits the pack's coins when the purchase succeeds. Without the setting it
// does nothing.

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace game {

class StoreTryout : public engine::Component {
public:
    static constexpr const char* kSetting = "store_try_pack";

    void Start() override;

private:
    engine::Task Run(std::string pack);
};

}  // namespace game
