#pragma once
// The home screen's templates: "MainMenu", the coin effect "Popup/CoinFlyPopup" and the notice
// for a locked level "Popup/UnlockPreviousLevelPopup".

namespace game {

void RegisterHomeScreens();

}  // namespace game
