#pragma once
// The templates of the in-level tutorial overlay ("InGameTutorial") and of the new-item card
// ("Popup/NewItemPopup"). Start-up calls it with the other screen templates.

namespace game {

void RegisterTutorialScreens();

}  // namespace game
