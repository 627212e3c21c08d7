#pragma once
// The home screen's bottom tab bar: five tabs (VIP, Team, Home, InBox, Ranking), each with a page
// one screen width beside the next. Choosing a tab slides every page by the distance between the
// old and the new tab, so the chosen page fills the screen. Pages between the two tabs stay shown
// while they slide across; the others are hidden at once, and the ones that slid out are hidden
// when their slide ends.
//
// Other screens switch tabs by raising BottomPanel::EventOnChangeTabMenu; the bar listens only
// while it is active, so a switch asked for while home is hidden is dropped. The current tab is
// process-wide: home chooses Home once at its first set-up and keeps the last tab after that.

#include "framework/ui/BaseUIMenu.h"
#include "framework/widgets/ValueTween.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class TabMenuBase;

class BottomPanel : public BaseUIComp {
public:
    enum class eTabMenu : int { None = -1, Subscription = 0, Team = 1, Main = 2, InBox = 3, Ranking = 4, Length = 5 };
    static constexpr int kTabs = static_cast<int>(eTabMenu::Length);

    // Raised to switch tabs from anywhere; the active bar answers with ChooseTabMenu.
    static inline engine::Event<eTabMenu> EventOnChangeTabMenu;
    // The chosen tab (None before the first choice of the run).
    static inline eTabMenu mTabMenu = eTabMenu::None;
    static void ResetStatics() { mTabMenu = eTabMenu::None; }

    // ---- template parts, one entry per tab in tab order ----------------------------------------
    std::array<engine::Handle<engine::ui::Button>, kTabs> ButtonTab;
    std::array<engine::Handle<engine::ui::Image>, kTabs> ImageIcon;
    std::array<std::string, kTabs> SpriteIconOn, SpriteIconOff;
    std::array<engine::Handle<engine::GameObject>, kTabs> Notify;
    std::array<engine::Handle<TabMenuBase>, kTabs> AreaMenu;
    // [0] an unselected tab's background, [1] the selected one's.
    std::array<std::string, 2> SpriteTabBG{"tab", "tab_selected"};
    ValueTween valueScaleButton;
    // The page slide.
    ValueTween valueMoveMenu;

    // Once, at home's first set-up: the tab buttons, the pages side by side around Home, the
    // ranking dot, then Home chosen.
    void SetData(BaseUIMenu* parent);
    void ChooseTabMenu(eTabMenu tab);
    void UpdateUI();
    // Slides every page by the old tab minus the new one and shows or hides each.
    void UpdateMenu();
    void AddListenerButtons();
    int GetMinMax_X() const { return static_cast<int>(mBackupTabMenu) - static_cast<int>(mTabMenu); }

    int IndexMenu() const { return mIndexMenu; }
    eTabMenu BackupTabMenu() const { return mBackupTabMenu; }
    // Each page's left and right anchor, in screen widths.
    const std::vector<int>& ListMinX() const { return mListMinX; }
    const std::vector<int>& ListMaxX() const { return mListMaxX; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int mIndexMenu = 0;
    eTabMenu mBackupTabMenu = eTabMenu::None;
    engine::Handle<BaseUIMenu> mParentMenu;
    std::vector<int> mListMinX, mListMaxX;
    int LengthValueMenu = 0;
    bool listening_ = false;
};

}  // namespace game
