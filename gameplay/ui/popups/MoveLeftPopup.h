#pragma once
// "Popup/MoveLeftPopup": the ten-moves notice. A ribbon grows in over the board, stays a moment
// and closes by itself. It takes no touches and passes keys to the screen behind it, so the
// player can keep aiming while it shows.

#include "framework/ui/PassThroughMenu.h"

#include "engine/core/Task.h"

namespace game {

class MoveLeftPopup : public PassThroughMenu {
public:
    // Unscaled seconds from opening to closing (the notice's whole animation).
    static constexpr float kShowSeconds = 1.6f;

    void Init(const UIParams& initParams) override;
    engine::GameObject* Ribbon = nullptr;

private:
    engine::Task CloseLater();
};

void RegisterMoveLeftPopup();

}  // namespace game
