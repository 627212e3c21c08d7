#pragma once
// A screen that shows over another without taking its keys (toasts, notices): the back, Return
// and other keys go on to the open screen just behind it.

#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"

namespace game {

class PassThroughMenu : public BaseUIMenu {
public:
    void HandleSafeChoice() override {
        if (BaseUIMenu* m = ScreenBehind()) m->HandleSafeChoice();
    }
    void HandleNextChoice() override {
        if (BaseUIMenu* m = ScreenBehind()) m->HandleNextChoice();
    }
    void HandleOtherKeys() override {
        if (BaseUIMenu* m = ScreenBehind()) m->HandleOtherKeys();
    }

protected:
    // The open screen listed just before this one, or null.
    BaseUIMenu* ScreenBehind() const {
        BaseUIMenu* behind = nullptr;
        for (BaseUIMenu* m : CanvasManager::GetAllOpenedUI()) {
            if (m == this) return behind;
            behind = m;
        }
        return nullptr;
    }
};

}  // namespace game
