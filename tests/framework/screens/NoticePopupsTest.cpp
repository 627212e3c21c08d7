// The two notice popups: no connection and coming soon. Their buttons and the back key, their
// sounds, the action of the coming-soon popup, and that nothing behind them reacts to touches.

#include "tests/framework/screens/ScreenFixture.h"

#include "framework/screens/ComingSoonPopup.h"
#include "framework/screens/NoNetworkPopup.h"

namespace screentest {
namespace {

class NoticePopupsTest : public ScreenFixture {
protected:
    NoNetworkPopup* PushNoNetwork() {
        auto* p = CanvasManager::PushAs<NoNetworkPopup>(std::string(GlobalInfo::UINoNetworkPopup));
        Seconds(0.5);  // past its entry effect
        return p;
    }
    ComingSoonPopup* PushComingSoon(UIParams params = std::nullopt) {
        auto* p = CanvasManager::PushAs<ComingSoonPopup>(std::string(GlobalInfo::UIComingSoonPopup), std::move(params));
        Seconds(0.5);
        return p;
    }
};

TEST_F(NoticePopupsTest, NoNetworkOpensWithItsSoundOnThePopupLayer) {
    auto* popup = CanvasManager::PushAs<NoNetworkPopup>(std::string(GlobalInfo::UINoNetworkPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Playing(PlayingSounds(), "popup_in"));
    EXPECT_EQ(popup->UILayer(), eUILayer::Popup);
    ASSERT_TRUE(popup->ButtonQuit);
    ASSERT_TRUE(popup->ButtonOk);
}

// The close button, the OK button and the back key all close it with the button sound.
TEST_F(NoticePopupsTest, NoNetworkClosesEveryWay) {
    struct Way {
        const char* name;
        std::function<void(NoNetworkPopup*)> close;
    };
    const Way ways[] = {
        {"close button", [this](NoNetworkPopup* p) { TapObject(p->ButtonQuit->gameObject()); }},
        {"OK button", [this](NoNetworkPopup* p) { TapObject(p->ButtonOk->gameObject()); }},
        {"back key", [this](NoNetworkPopup*) { Key(engine::Key::Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        NoNetworkPopup* popup = PushNoNetwork();
        ASSERT_NE(popup, nullptr);
        Seconds(1);  // the opening sound is over
        way.close(popup);
        EXPECT_FALSE(IsOpen(GlobalInfo::UINoNetworkPopup));
        EXPECT_TRUE(Playing(PlayingSounds(), "common_button"));
        Seconds(1);
    }
    // Closed every time, made once.
    EXPECT_EQ(CanvasManager::GetCachedCount(std::string(GlobalInfo::UINoNetworkPopup)), 1);
}

TEST_F(NoticePopupsTest, TouchesNeverReachTheScreenBehindAPopup) {
    auto* home = CanvasManager::PushAs<ProbeScreen>(kProbeHome);
    PushNoNetwork();
    Tap({100, 200});   // the dimmed backdrop
    Tap({540, 1100});  // the panel itself
    EXPECT_EQ(home->taps, 0);
    EXPECT_TRUE(IsOpen(GlobalInfo::UINoNetworkPopup));
    Key(engine::Key::Escape);
    Tap({100, 200});
    EXPECT_EQ(home->taps, 1);
}

TEST_F(NoticePopupsTest, ComingSoonRunsTheActionOfItsOwnOpeningOnly) {
    int runs = 0;
    ComingSoonPopup* popup = PushComingSoon(UIParams{UIParamList{std::function<void()>([&] { ++runs; })}});
    ASSERT_NE(popup, nullptr);
    TapObject(popup->ButtonOk->gameObject());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UIComingSoonPopup));
    EXPECT_TRUE(Playing(PlayingSounds(), "common_button"));

    // Opened again without an action: closing it runs nothing.
    popup = PushComingSoon();
    ASSERT_NE(popup, nullptr);
    TapObject(popup->ButtonQuit->gameObject());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UIComingSoonPopup));

    // An empty parameter array is an opening without an action too.
    PushComingSoon(UIParams{UIParamList{}});
    Key(engine::Key::Escape);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UIComingSoonPopup));
}

TEST_F(NoticePopupsTest, ComingSoonBackKeyUsesTheOkButtonWhenThereIsNoCloseButton) {
    int runs = 0;
    ComingSoonPopup* popup = PushComingSoon(UIParams{UIParamList{std::function<void()>([&] { ++runs; })}});
    ASSERT_NE(popup, nullptr);
    popup->ButtonQuit->gameObject()->SetActive(false);
    popup->ButtonQuit.Reset();
    Key(engine::Key::Escape);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UIComingSoonPopup));
}

TEST_F(NoticePopupsTest, PopupsLookLikeTheGame) {
    StartRenderer();
    CanvasManager::Push(kProbeHome);
    Step(2);
    auto home = Photograph("screen-probe-home");
    PushNoNetwork();
    Seconds(0.5);
    auto noNetwork = Photograph("screen-no-network");
    ExpectPopupDrawn(home, noNetwork, CanvasManager::GetMenu(std::string(GlobalInfo::UINoNetworkPopup))->gameObject());
    Key(engine::Key::Escape);

    PushComingSoon();
    Seconds(0.5);
    auto comingSoon = Photograph("screen-coming-soon");
    ExpectPopupDrawn(home, comingSoon, CanvasManager::GetMenu(std::string(GlobalInfo::UIComingSoonPopup))->gameObject());
}

}  // namespace
}  // namespace screentest
