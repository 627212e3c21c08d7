/*
 * Registers the in-level tutorial overlay and the new-item card as screen templates.
 */
#include "gameplay/tutorial/TutorialScreens.h"

#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/tutorial/NewItemPopup.h"

namespace game {

void RegisterTutorialScreens() {
    InGameTutorial::Register();
    NewItemPopup::Register();
}

}  // namespace game
