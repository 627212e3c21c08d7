// The two-state toggle button and the press-to-grow effect.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/ButtonToggle.h"
#include "framework/widgets/UIButtonScaleOnTouch.h"

#include "engine/art/Art.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace widgettest {
namespace {

using game::ButtonToggle;
using game::UIButtonScaleOnTouch;

// Toggle tests build a button with one combination of look flags, call SetState and check which of
// text, off icon and sprite changed. Scale tests press a button through the shared fixture, let a
// set time pass and compare its scale with the expected curve. Both rely on WidgetFixture for
// boxes, pointer presses and time steps.
class ButtonWidgetsTest : public WidgetFixture {
protected:
    struct Toggle {
        ButtonToggle* toggle;
        engine::ui::Text* text;
        GameObject* offIcon;
        engine::ui::Image* image;
    };
    // The holder stays inactive while references and flags are filled in, so the toggle wakes only
    // at the final SetActive(true), with its setup complete. The label starts as "-", a text
    // SetState does not write, which marks it as untouched.
    Toggle MakeToggle(bool textState, bool textAndColor, bool offIcon, bool colorIcon) {
        GameObject* holder = Box("Holder");
        holder->SetActive(false);
        GameObject* g = Box("Toggle", {}, {200, 100}, holder);
        auto* image = g->AddComponent<engine::ui::Image>();
        GameObject* label = Box("Label", {}, {200, 100}, g);
        auto* text = label->AddComponent<engine::ui::Text>();
        text->SetText("-");
        GameObject* icon = Box("OffIcon", {}, {50, 50}, g);
        auto* toggle = g->AddComponent<ButtonToggle>();
        toggle->textState.Reset(text);
        toggle->OffIcon.Reset(icon);
        toggle->spriteOn = engine::Art::Sprite("icon_sound_on");
        toggle->spriteOff = engine::Art::Sprite("icon_sound_off");
        toggle->IsUseTextState = textState;
        toggle->IsUseTextAndColor = textAndColor;
        toggle->IsUseOffIcon = offIcon;
        toggle->IsColorIcon = colorIcon;
        holder->SetActive(true);
        return {toggle, text, icon, image};
    }
};

// The first look that is switched on decides what SetState changes.
TEST_F(ButtonWidgetsTest, SetStateShowsTheStateTheWayTheToggleIsSetUp) {
    struct Row {
        const char* name;
        bool textState, textAndColor, offIcon, colorIcon;
        bool isOn;
        const char* text;   // "-" when untouched
        bool iconShown;     // the off icon's state afterwards (it starts shown)
        const char* sprite;  // "" when untouched
    };
    // Rows with two flags fix the precedence: text state, then off icon, then text and colour. In
    // "off icon beats text and colour" the state is on, so the icon is hidden and the text stays
    // "-"; had the text look won, it would read "ON".
    const Row rows[] = {
        {"sprites on", false, false, false, false, true, "-", true, "icon_sound_on"},
        {"sprites off", false, false, false, false, false, "-", true, "icon_sound_off"},
        {"text on", true, false, false, false, true, "ON", true, ""},
        {"text off", true, false, false, false, false, "OFF", true, ""},
        {"text beats off icon", true, false, true, false, false, "OFF", true, ""},
        {"off icon when off", false, false, true, false, false, "-", true, ""},
        {"off icon when on", false, false, true, false, true, "-", false, ""},
        {"off icon beats text and colour", false, true, true, false, true, "-", false, ""},
        {"text and colour", false, true, false, false, false, "OFF", true, ""},
        {"colour icon: the screen's job", false, false, false, true, false, "-", true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Toggle t = MakeToggle(r.textState, r.textAndColor, r.offIcon, r.colorIcon);
        t.toggle->SetState(r.isOn);
        EXPECT_EQ(t.text->GetText(), r.text);
        EXPECT_EQ(t.offIcon->ActiveSelf(), r.iconShown);
        if (*r.sprite)
            EXPECT_EQ(t.image->GetSprite()->name, r.sprite);
        else
            EXPECT_EQ(t.image->GetSprite(), nullptr);
    }
}

TEST_F(ButtonWidgetsTest, ATapOnTheToggleRaisesOnClick) {
    Toggle t = MakeToggle(false, false, false, false);
    ASSERT_NE(t.toggle->GetButton(), nullptr);  // added when the object had none
    int clicks = 0;
    t.toggle->OnClick.Add([&] { ++clicks; });
    GameObject* g = t.toggle->gameObject();
    Down(g);
    Up(g);
    EXPECT_EQ(clicks, 1);
}

class ScaleOnTouchTest : public WidgetFixture {
protected:
    // The scale is set before the effect is added, so the component meets the object at the size
    // it must later return to.
    GameObject* MakeButton(Vec2 scale = {1, 1}) {
        GameObject* g = Box("Button", {}, {300, 150});
        g->transform().SetLocalScale(scale);
        g->AddComponent<engine::ui::Image>();
        g->AddComponent<engine::ui::Button>();
        g->AddComponent<UIButtonScaleOnTouch>();
        return g;
    }
    static float ScaleX(GameObject* g) { return g->transform().LocalScale().x; }
};

TEST_F(ScaleOnTouchTest, GrowsWhilePressedAndShrinksBackOnUnscaledTime) {
    // With scaled time stopped, growth can come only from unscaled time.
    engine::Time::SetTimeScale(0);
    GameObject* g = MakeButton({2, 2});
    Down(g);
    Seconds(0.03);  // 3 frames in all: 0.05 s of the 0.08 s
    // The growth is a fixed 0.3 added to the resting scale, not a factor: 0.05 / 0.08 = 0.625 of
    // the way gives 2 + 0.1875 = 2.1875, and the end value is 2.3, not 2.6.
    EXPECT_NEAR(ScaleX(g), 2.0f + 0.3f * 0.625f, 0.01f);
    // Runs well past the 0.08 s, so the exact 2.3 also shows that growth stops at its target.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(ScaleX(g), 2.3f);
    EXPECT_FLOAT_EQ(g->transform().LocalScale().y, 2.3f);
    Up(g);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(ScaleX(g), 2.0f);
}

// Checks two separate blocks: the button's own flag, and a CanvasGroup while the button itself
// stays interactable. The 0.2 s wait is longer than a full growth, so a started one would be plain
// to see.
TEST_F(ScaleOnTouchTest, AButtonThatCannotBePressedDoesNotGrow) {
    GameObject* off = MakeButton();
    off->GetComponent<engine::ui::Button>()->SetInteractable(false);
    Down(off);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(ScaleX(off), 1.0f);
    Up(off);

    GameObject* grouped = MakeButton();
    grouped->AddComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
    Down(grouped);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(ScaleX(grouped), 1.0f);
}

TEST_F(ScaleOnTouchTest, HiddenWhilePressedItComesBackAtRest) {
    GameObject* g = MakeButton();
    Down(g);
    Seconds(0.05);
    ASSERT_GT(ScaleX(g), 1.0f);
    // Hiding interrupts the press halfway, and the input reset then drops the held pointer without
    // an Up reaching the button. The scale must be 1 as soon as the object is shown again, and the
    // later wait checks that no leftover growth resumes.
    g->SetActive(false);
    engine::Input::Reset();
    g->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(g), 1.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(ScaleX(g), 1.0f);
}

}  // namespace
}  // namespace widgettest
