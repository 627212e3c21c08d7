// The toast: its localised text and parameters, one instance that restarts, its rise and fade on
// unscaled time, and that it gets in nobody's way.

#include "tests/framework/screens/ScreenFixture.h"

#include "framework/screens/MessageMenu.h"
#include "framework/widgets/LocalizedText.h"

#include "engine/ui/Text.h"

namespace screentest {
namespace {

class MessageMenuTest : public ScreenFixture {
protected:
    static MessageMenu* Toast() { return Open<MessageMenu>(GlobalInfo::UIMessageMenu); }
    static int OpenToasts() {
        int n = 0;
        for (BaseUIMenu* m : CanvasManager::GetAllOpenedUI())
            if (m->UIIdentifier == GlobalInfo::UIMessageMenu) ++n;
        return n;
    }
    static float Rise(MessageMenu* m) { return m->Rect->AnchoredPosition().y - m->originAnchor.y; }
    static std::string Shown(MessageMenu* m) { return m->TextMessage->GetText(); }
};

TEST_F(MessageMenuTest, EveryMessageHasItsTermInBothLanguages) {
    for (int i = 0; i <= 11; ++i) {
        auto type = static_cast<eMessageText>(i);
        std::string term = MessageTerm(type);
        ASSERT_FALSE(term.empty()) << i;
        EXPECT_EQ(term, "Message" + std::string(MessageTextName(type)) + "_Name");
        for (auto language : {engine::Language::English, engine::Language::Japanese}) {
            engine::Localization::SetLanguage(language);
            EXPECT_TRUE(engine::Localization::Has(term)) << term;
        }
    }
    engine::Localization::SetLanguage(engine::Language::English);
    EXPECT_EQ(MessageTerm(eMessageText::ErrorAPI), "MessageErrorAPI_Name");
    EXPECT_TRUE(MessageTerm(static_cast<eMessageText>(12)).empty());
}

TEST_F(MessageMenuTest, ParametersFillValueMessageInOrder) {
    MessageMenu::Show(eMessageText::ReachLevel, {"90", "ignored"});
    MessageMenu* toast = Toast();
    ASSERT_NE(toast, nullptr);
    LocalizedText* loc = toast->TextLocalize.Get();
    EXPECT_EQ(loc->Term(), "MessageReachLevel_Name");
    ASSERT_NE(loc->ParameterValue("ValueMessage1"), nullptr);
    EXPECT_EQ(*loc->ParameterValue("ValueMessage1"), "90");
    EXPECT_EQ(*loc->ParameterValue("ValueMessage2"), "ignored");
    EXPECT_NE(Shown(toast).find("90"), std::string::npos);

    // Without values no parameter is set.
    MessageMenu::Show(eMessageText::FullMember);
    EXPECT_EQ(loc->ParameterCount(), 0u);
    EXPECT_EQ(Shown(toast), engine::Localization::Get("MessageFullMember_Name"));
}

// Values come from the server and players: markup in them is shown as typed, never obeyed.
TEST_F(MessageMenuTest, ValuesAreShownAsTyped) {
    MessageMenu::Show(eMessageText::RequiredLeague, {"<color=#FF0000>GOLD</color>"});
    MessageMenu* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->TextMessage->RichText());
    EXPECT_NE(Shown(toast).find("<color=#FF0000>GOLD</color>"), std::string::npos);
}

TEST_F(MessageMenuTest, RisesFadesAndClosesOnUnscaledTime) {
    engine::Time::SetTimeScale(0);  // the game is paused
    MessageMenu::Show(eMessageText::ErrorAPI);
    MessageMenu* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(Rise(toast), 0);
    Seconds(0.5);
    EXPECT_GT(Rise(toast), 60);
    EXPECT_LT(Rise(toast), 140);
    Seconds(0.6);  // 1.1 s
    EXPECT_NEAR(Rise(toast), MessageMenu::kRise, 0.01f);
    Seconds(0.8);  // 1.9 s
    EXPECT_FLOAT_EQ(toast->TextMessage->Alpha(), 1);
    Seconds(0.35);  // 2.25 s: half faded
    EXPECT_NEAR(toast->TextMessage->Alpha(), 0.5f, 0.08f);
    EXPECT_NEAR(toast->Background->Alpha(), 0.5f * 0.94f, 0.08f);
    EXPECT_TRUE(IsOpen(GlobalInfo::UIMessageMenu));
    Seconds(0.35);  // 2.6 s
    EXPECT_FALSE(IsOpen(GlobalInfo::UIMessageMenu));
}

TEST_F(MessageMenuTest, ASecondToastReplacesTheFirstAndStartsOver) {
    MessageMenu::Show(eMessageText::Connected);
    MessageMenu* toast = Toast();
    ASSERT_NE(toast, nullptr);
    Seconds(2.2);  // risen and fading
    ASSERT_LT(toast->TextMessage->Alpha(), 1);

    MessageMenu::Show(eMessageText::Disconnected);
    EXPECT_EQ(OpenToasts(), 1);
    EXPECT_EQ(Toast(), toast);
    EXPECT_EQ(Shown(toast), engine::Localization::Get("MessageDisconnected_Name"));
    EXPECT_FLOAT_EQ(Rise(toast), 0);
    EXPECT_FLOAT_EQ(toast->TextMessage->Alpha(), 1);
    Seconds(1.5);  // the first toast would have closed by now
    EXPECT_TRUE(IsOpen(GlobalInfo::UIMessageMenu));
    Seconds(1.2);
    EXPECT_FALSE(IsOpen(GlobalInfo::UIMessageMenu));

    // Later toasts re-use the same instance.
    MessageMenu::Show(eMessageText::ComingSoon);
    EXPECT_EQ(Toast(), toast);
}

TEST_F(MessageMenuTest, OpenedDirectlyWithParameters) {
    CanvasManager::Push(std::string(GlobalInfo::UIMessageMenu),
                        UIParams{UIParamList{eMessageText::RequiredLevel, std::vector<std::string>{"150"}}});
    MessageMenu* toast = Toast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->TextLocalize->Term(), "MessageRequiredLevel_Name");
    EXPECT_NE(Shown(toast).find("150"), std::string::npos);
}

TEST_F(MessageMenuTest, BadMessagesFallBackSafely) {
    // Opened with nothing to say: it closes again.
    CanvasManager::Push(std::string(GlobalInfo::UIMessageMenu), UIParams{UIParamList{}});
    EXPECT_FALSE(IsOpen(GlobalInfo::UIMessageMenu));
    // A message number from nowhere shows the general error.
    MessageMenu::Show(static_cast<eMessageText>(42));
    ASSERT_NE(Toast(), nullptr);
    EXPECT_EQ(Toast()->TextLocalize->Term(), "MessageErrorAPI_Name");
}

// A toast over a popup: taps reach the popup and the back key closes the popup, not the toast.
TEST_F(MessageMenuTest, GetsInNobodysWay) {
    auto* popup = CanvasManager::PushAs<ProbeScreen>(kProbePopup);
    MessageMenu::Show(eMessageText::ErrorAPI);
    Step();
    Tap(engine::ui::RectOf(Toast()->Rect->gameObject())->CanvasRect().Center());
    EXPECT_EQ(popup->taps, 1);
    Key(engine::Key::Escape);
    EXPECT_EQ(popup->backKeys, 1);
    EXPECT_TRUE(IsOpen(GlobalInfo::UIMessageMenu));
}

TEST_F(MessageMenuTest, LooksLikeTheGame) {
    StartRenderer();
    CanvasManager::Push(kProbeHome);
    MessageMenu::Show(eMessageText::ReachLevel, {"90"});
    Seconds(0.6);
    auto shot = Photograph("screen-message-toast");
    const Picture picture = Load(shot);
    ASSERT_GT(picture.w, 0);
    GameObject* toast = CanvasManager::GetMenu(std::string(GlobalInfo::UIMessageMenu))->gameObject();
    // The dark plate near its left end, and white letters inside the text's box.
    const engine::Rect plate = PixelRectOf(toast->Find("Rect"));
    const Rgb8 dark = picture.At({plate.x + plate.w * 0.03f, plate.y + plate.h * 0.5f});
    EXPECT_GT(dark.b, dark.g) << "plate " << dark.r << "," << dark.g << "," << dark.b;
    EXPECT_LT(dark.r + dark.g + dark.b, 450);
    const engine::Rect text = PixelRectOf(toast->Find("Rect/TextMessage"));
    int white = 0;
    for (int y = int(text.y); y < int(text.y + text.h); ++y)
        for (int x = int(text.x); x < int(text.x + text.w); ++x) {
            const Rgb8 c = picture.At({float(x), float(y)});
            if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
        }
    EXPECT_GT(white, 80) << "the message's letters";
}

}  // namespace
}  // namespace screentest
