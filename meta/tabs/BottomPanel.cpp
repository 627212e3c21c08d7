/*
 * Slides a row of tab pages past the screen by moving their horizontal anchors, counted in widths
 * of the parent. SetData lays the row out around the main tab and must run before a tab is chosen,
 * because the slide works from the anchor lists it fills. A button press or EventOnChangeTabMenu
 * leads to ChooseTabMenu, which records the tab and redraws the buttons; UpdateUI then refreshes
 * the page and UpdateMenu shifts the row.
 */
#include "meta/tabs/BottomPanel.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/TabMenuBase.h"
#include "online/OnlineManager.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

namespace {

OnlineManager* Online() { return OnlineManager::IsInstanceValid() ? OnlineManager::I() : nullptr; }

constexpr int kMain = static_cast<int>(BottomPanel::eTabMenu::Main);
constexpr int kRanking = static_cast<int>(BottomPanel::eTabMenu::Ranking);

}  // namespace

void BottomPanel::OnEnable() {
    // Enabling twice without a disable between would add a second handler, and each event would
    // then choose the tab twice.
    if (listening_) return;
    listening_ = true;
    EventOnChangeTabMenu.Add([this](eTabMenu tab) { ChooseTabMenu(tab); }, this);
}

void BottomPanel::OnDisable() {
    EventOnChangeTabMenu.RemoveOwner(this);
    listening_ = false;
}

void BottomPanel::OnDestroy() {
    EventOnChangeTabMenu.RemoveOwner(this);
    listening_ = false;
    // The slides are targeted at the pages' rects, not at this panel, so they are stopped page by
    // page.
    for (auto& page : AreaMenu)
        if (TabMenuBase* p = page.Get())
            if (engine::ui::RectTransform* rect = engine::ui::RectOf(p->gameObject())) engine::Tweens::Kill(rect);
}

void BottomPanel::AddListenerButtons() {
    for (int i = 0; i < kTabs; ++i) {
        engine::ui::Button* button = ButtonTab[static_cast<size_t>(i)].Get();
        if (!button) continue;
        // Removing this panel's handler first lets SetData run again without one press firing
        // twice.
        button->OnClick().RemoveOwner(this);
        button->OnClick().Add(
            [this, i] {
                SoundExt::PlaySound(SoundSlot::common_button);
                ChooseTabMenu(static_cast<eTabMenu>(i));
            },
            this);
    }
}

void BottomPanel::SetData(BaseUIMenu* parent) {
    AddListenerButtons();
    mParentMenu.Reset(parent);
    // The layout below is centred on Main, so the last tab must be Main too; the closing
    // ChooseTabMenu then shifts the row by 0.
    mBackupTabMenu = eTabMenu::Main;
    LengthValueMenu = 3;
    mListMinX.clear();
    mListMaxX.clear();
    for (int i = 0; i < kTabs; ++i) {
        // Main spans 0 to 1 and fills the parent; the tab after it spans 1 to 2, just off the
        // right edge, and the one before it -1 to 0.
        const int left = i - kMain;
        const int right = left + 1;
        // Both lists grow even when the page is missing, so that their index stays the tab index.
        mListMinX.push_back(left);
        mListMaxX.push_back(right);
        TabMenuBase* page = AreaMenu[static_cast<size_t>(i)].Get();
        if (!page) {
            engine::Log::Error("tab bar: tab {} has no page", i);
            continue;
        }
        if (engine::ui::RectTransform* rect = engine::ui::RectOf(page->gameObject())) {
            rect->SetAnchorMin({static_cast<float>(left), rect->AnchorMin().y});
            rect->SetAnchorMax({static_cast<float>(right), rect->AnchorMax().y});
            rect->SetAnchoredPosition({0, 0});
        }
        page->SetData(parent);
    }
    if (engine::GameObject* dot = Notify[kRanking].Get()) {
        const OnlineManager* online = Online();
        dot->SetActive(online && online->IsShowNotifyRanking());
    }
    ChooseTabMenu(eTabMenu::Main);
}

void BottomPanel::ChooseTabMenu(eTabMenu tab) {
    const int index = static_cast<int>(tab);
    // UpdateUI indexes the page and dot arrays with mIndexMenu unchecked, so a bad value has to
    // stop here.
    if (index < 0 || index >= kTabs) {
        engine::Log::Warning("tab bar: no tab {} to choose", index);
        return;
    }
    mTabMenu = tab;
    mIndexMenu = index;
    for (int i = 0; i < kTabs; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool selected = i == index;
        if (engine::ui::Button* button = ButtonTab[k].Get())
            if (auto* bg = dynamic_cast<engine::ui::Image*>(button->TargetGraphic())) {
                bg->SetSprite(engine::Art::Sprite(SpriteTabBG[selected ? 1 : 0]));
                // The chosen tab cannot be pressed again.
                bg->SetRaycastTarget(!selected);
            }
        if (engine::ui::Image* icon = ImageIcon[k].Get())
            icon->SetSprite(engine::Art::Sprite(selected ? SpriteIconOn[k] : SpriteIconOff[k]));
    }
    UpdateUI();
}

void BottomPanel::UpdateUI() {
    if (TabMenuBase* page = AreaMenu[static_cast<size_t>(mIndexMenu)].Get()) page->UpdateUI();
    UpdateMenu();
    if (engine::GameObject* dot = Notify[static_cast<size_t>(mIndexMenu)].Get()) dot->SetActive(false);
    // Clearing the flag as well as the dot keeps the next SetData from lighting the dot again for
    // news already seen.
    if (mIndexMenu == kRanking)
        if (OnlineManager* online = Online()) online->SetIsShowNotifyRanking(false);
}

void BottomPanel::UpdateMenu() {
    const int from = static_cast<int>(mBackupTabMenu);
    const int to = static_cast<int>(mTabMenu);
    // Going from tab 1 to tab 3 gives -2: page 3, at 2 to 3, ends at 0 to 1 and fills the parent,
    // while page 1 ends at -2 to -1. Pages 1 to 3 are shown for the slide and page 0 is hidden at
    // once.
    const int d = from - to;
    const int low = std::min(from, to), high = std::max(from, to);
    for (int i = 0; i < kTabs; ++i) {
        const size_t k = static_cast<size_t>(i);
        TabMenuBase* page = AreaMenu[k].Get();
        if (!page || k >= mListMinX.size() || k >= mListMaxX.size()) continue;
        engine::ui::RectTransform* rect = engine::ui::RectOf(page->gameObject());
        if (!rect) continue;
        // A slide still running would go on writing the same anchors. The new one starts from
        // wherever the page is now, but its goal comes from the lists, so quick tab changes still
        // end on whole widths.
        engine::Tweens::Kill(rect);
        mListMinX[k] = static_cast<int>(std::lround(static_cast<double>(mListMinX[k]) + d));
        mListMaxX[k] = static_cast<int>(std::lround(static_cast<double>(mListMaxX[k]) + d));
        // The tween can outlive the page, so its callbacks hold handles and do nothing once the
        // target is gone.
        engine::Handle<engine::ui::RectTransform> r(rect);
        valueMoveMenu
            .To([r] { return r ? r->AnchorMin().x : 0.0f; },
                [r](float x) {
                    if (engine::ui::RectTransform* t = r.Get()) t->SetAnchorMin({x, t->AnchorMin().y});
                },
                static_cast<float>(mListMinX[k]))
            .SetTarget(rect);
        engine::Handle<TabMenuBase> p(page);
        // The completion callback reads mIndexMenu through this handle when the slide ends, so it
        // goes by the tab chosen at that moment.
        engine::Handle<BottomPanel> self(this);
        valueMoveMenu
            .To([r] { return r ? r->AnchorMax().x : 0.0f; },
                [r](float x) {
                    if (engine::ui::RectTransform* t = r.Get()) t->SetAnchorMax({x, t->AnchorMax().y});
                },
                static_cast<float>(mListMaxX[k]))
            .SetTarget(rect)
            .OnComplete([self, p, i] {
                // A page that slid out of sight goes dark once it is there.
                if (self && p && self->mIndexMenu != i) p->OnHideUI();
            });
        // Every page that crosses the screen on the way stays shown while it slides.
        if (i < low || i > high)
            page->OnHideUI();
        else
            page->OnShowUI();
    }
    // The next shift is measured from here; left unchanged, it would count this move a second
    // time.
    mBackupTabMenu = mTabMenu;
}

}  // namespace game
