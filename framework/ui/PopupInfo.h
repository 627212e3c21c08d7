#pragma once
// One popup waiting in the deferred popup queue (GameManager::Push): handed unchanged to
// CanvasManager::Push when its turn comes.

#include "framework/ui/BaseUIMenu.h"

#include <string>

namespace game {

struct PopupInfo {
    std::string identifier;
    UIParams initParams;
};

}  // namespace game
