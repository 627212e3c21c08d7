#pragma once
// A page of a tabbed screen (the home screen's bottom tabs). The tab bar hands each page its
// screen once (SetData) and tells it when it becomes the visible page or stops being it.
// UpdateUI shows the page's offline content when there is no connection and its online content
// otherwise.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class TabMenuBase : public BaseUIComp {
public:
    engine::ui::RectTransform* Rect = nullptr;
    BaseUIMenu* ParentMenu() const { return mParentMenu.Get(); }
    // Shown only while offline (may be none), and shown only while online.
    engine::GameObject* ContentNoNetwork = nullptr;
    std::vector<engine::GameObject*> ContentNetwork;

    // Stores the page's own rectangle and the screen that holds it.
    virtual void SetData(BaseUIMenu* menu);
    virtual void OnShowUI() {}
    virtual void OnHideUI() {}
    virtual void UpdateUI();

protected:
    engine::Handle<BaseUIMenu> mParentMenu;
};

}  // namespace game
