/*
 * Gives a tab page its rectangle and owning screen, and switches its offline and online content by
 * the connection read at the UpdateUI call.
 */
#include "framework/ui/TabMenuBase.h"

#include "framework/utility/Utility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TabMenuBase::SetData(BaseUIMenu* menu) {
    Rect = engine::ui::RectOf(gameObject());
    mParentMenu.Reset(menu);
}

void TabMenuBase::UpdateUI() {
    const bool online = Utility::HasInternet();
    if (ContentNoNetwork) ContentNoNetwork->SetActive(!online);
    for (engine::GameObject* g : ContentNetwork)
        if (g) g->SetActive(online);
}

}  // namespace game
