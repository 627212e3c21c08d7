#include "meta/home/HomeScreens.h"

#include "state/GlobalInfo.h"
#include "framework/screens/ComingSoonPopup.h"
#include "framework/ui/MenuTemplate.h"
#include "meta/home/CoinFlyPopup.h"
#include "meta/home/MainMenu.h"

namespace game {

void RegisterHomeScreens() {
    RegisterMenu(GlobalInfo::UIMenuMain, BuildMainMenu);
    RegisterMenu(GlobalInfo::UICoinFlyPopup, BuildCoinFlyPopup);
    RegisterMenu(GlobalInfo::UIUnlockPreviousLevelPopup, [](engine::Scene& scene, engine::GameObject* parent) {
        return BuildNoticePopup(scene, parent, "UnlockPreviousLevelPopup", "LevelLockedTitle_Name",
                                "LevelLockedContent_Name", "icon_lock");
    });
    RegisterMenu(GlobalInfo::UILevelUnavailablePopup, [](engine::Scene& scene, engine::GameObject* parent) {
        return BuildNoticePopup(scene, parent, "LevelUnavailablePopup", "LevelUnavailableTitle_Name",
                                "LevelUnavailableContent_Name", "ball_question");
    });
}

}  // namespace game
