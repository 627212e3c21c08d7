/*
 * Binds the identifiers of the shared screens to the functions that build their templates, and
 * lists the same identifiers for other code. The two lists are written out separately, so a screen
 * added to one has to be added to the other.
 */
#include "framework/screens/CommonScreens.h"

#include "state/GlobalInfo.h"
#include "framework/screens/BlockRaycastMenu.h"
#include "framework/screens/ComingSoonPopup.h"
#include "framework/screens/LoadingMenu.h"
#include "framework/screens/MessageMenu.h"
#include "framework/screens/NoNetworkPopup.h"
#include "framework/ui/MenuTemplate.h"

namespace game {

const std::vector<std::string_view>& CommonScreenIdentifiers() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string_view> ids{GlobalInfo::UILoading, GlobalInfo::UINoNetworkPopup,
                                                   GlobalInfo::UIComingSoonPopup, GlobalInfo::UIBlockRaycastMenu,
                                                   GlobalInfo::UIMessageMenu};
    return ids;
}

void RegisterCommonScreens() {
    RegisterMenu(GlobalInfo::UILoading, BuildLoadingMenu);
    RegisterMenu(GlobalInfo::UINoNetworkPopup, BuildNoNetworkPopup);
    RegisterMenu(GlobalInfo::UIComingSoonPopup, BuildComingSoonPopup);
    RegisterMenu(GlobalInfo::UIBlockRaycastMenu, BuildBlockRaycastMenu);
    RegisterMenu(GlobalInfo::UIMessageMenu, BuildMessageMenu);
}

}  // namespace game
