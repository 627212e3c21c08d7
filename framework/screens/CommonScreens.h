#pragma once
// The screens every part of the game shares, registered as templates under their identifiers:
//   "Popup/Loading"           LoadingMenu
//   "Popup/NoNetworkPopup"    NoNetworkPopup
//   "Popup/ComingSoonPopup"   ComingSoonPopup
//   "BlockRaycastMenu"        BlockRaycastMenu
//   "MessageMenu"             MessageMenu
// (each as "UI/" + identifier). Registering replaces any stand-in of the same identifier; call it
// once at start-up, before the screen manager opens its first screen.

#include <string_view>
#include <vector>

namespace game {

void RegisterCommonScreens();

// The identifiers RegisterCommonScreens provides.
const std::vector<std::string_view>& CommonScreenIdentifiers();

}  // namespace game
