// Tab pages: the parent screen they are given and the offline and online content they switch.

#include "framework/ui/TabMenuBase.h"

#include "engine/core/App.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// Switches the reported network state through device overrides and checks that a tab page, once
// given its parent screen, shows either its offline object or its online ones at each UpdateUI.
TEST(TabMenuBaseTest, UpdateShowsOnlyTheContentForTheCurrentConnection) {
    engine::AppOptions o;
    o.headless = true;
    engine::App app(o);
    engine::GameObject* screen = engine::ui::CreateUIObject(app.GetScene(), "Screen");
    auto* menu = screen->AddComponent<game::BaseUIMenu>();
    engine::GameObject* pageObject = engine::ui::CreateUIObject(app.GetScene(), "Page", screen);
    auto* page = pageObject->AddComponent<game::TabMenuBase>();
    page->ContentNoNetwork = engine::ui::CreateUIObject(app.GetScene(), "Offline", pageObject);
    // The null entry is deliberate input: UpdateUI has to get past an empty slot in the list.
    page->ContentNetwork = {engine::ui::CreateUIObject(app.GetScene(), "List", pageObject),
                            engine::ui::CreateUIObject(app.GetScene(), "Header", pageObject), nullptr};
    page->SetData(menu);
    EXPECT_EQ(page->ParentMenu(), menu);
    EXPECT_EQ(page->Rect, pageObject->GetComponent<engine::ui::RectTransform>());

    // Going offline, online and offline again checks the switch in both directions, not just from
    // the initial state.
    for (bool online : {false, true, false}) {
        engine::DeviceOverrides d;
        d.reachability = online ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(d);
        page->UpdateUI();
        EXPECT_EQ(page->ContentNoNetwork->ActiveSelf(), !online);
        EXPECT_EQ(page->ContentNetwork[0]->ActiveSelf(), online);
        EXPECT_EQ(page->ContentNetwork[1]->ActiveSelf(), online);
    }
    // Overrides are set on Device itself, not on this app, so they would otherwise carry over into
    // later tests.
    engine::Device::ClearOverrides();
}

}  // namespace
