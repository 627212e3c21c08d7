/*
 * Tells the screen system what each home identifier opens. Identifiers without a screen are marked
 * as still to come, the home menu and the coin effect get their own factories, and the two level
 * notices share BuildNoticePopup with different texts and icons.
 */
#include "meta/home/HomeScreens.h"

#include "state/GlobalInfo.h"
#include "framework/screens/ComingSoonPopup.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "meta/home/CoinFlyPopup.h"
#include "meta/home/MainMenu.h"

namespace game {

// The marks affect more than logging: the challenge button asks CanvasManager whether
// ChallengeMenu is still to come before it closes home, so that entry must leave the list when its
// screen is registered.
void RegisterHomeScreens() {
    // The popups the home screen offers that come with later parts of the game: opening one
    // before it exists logs that it is still to come and opens nothing.
    for (std::string_view id :
         {GlobalInfo::UIDailyBonusPopup, GlobalInfo::UISubScriptionPopup, GlobalInfo::UIPiggyBankPopup,
          GlobalInfo::UICasinoPopup, GlobalInfo::UICasinoUnlockPopup, GlobalInfo::UIRemoveAdsPopup,
          GlobalInfo::ChallengeMenu, GlobalInfo::ChallengeAlertPopup, GlobalInfo::UIQuestPopup,
          GlobalInfo::WeekendQuestAlertPopup, GlobalInfo::UISettingPopup, GlobalInfo::UISingleBundlePopup,
          GlobalInfo::UISingleBundleCoinPopup, GlobalInfo::UIDailyOfferAdsPopup})
        CanvasManager::AddStillToCome(id);
    RegisterMenu(GlobalInfo::UIMenuMain, BuildMainMenu);
    RegisterMenu(GlobalInfo::UICoinFlyPopup, BuildCoinFlyPopup);
    // RegisterMenu's factories take only a scene and a parent, so a lambda supplies the notice's
    // name, text terms and icon.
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
