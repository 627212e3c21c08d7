/*
 * Builds and runs a notice popup with a picture, a text and two buttons that both end in OnClose.
 * Init stores the optional action of this opening, and OnClose plays the click sound, runs the
 * action and then pops. BuildNoticePopup makes the whole layout and fills in the button handles
 * that Awake later hooks up; BuildComingSoonPopup is the same notice with fixed terms and picture.
 */
#include "framework/screens/ComingSoonPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/PopupKit.h"

namespace game {

using engine::GameObject;

void ComingSoonPopup::Awake() {
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().Add([this] { OnClose(); }, this);
    if (auto* ok = ButtonOk.Get()) ok->OnClick().Add([this] { OnClose(); }, this);
}

void ComingSoonPopup::OnDestroy() {
    // The listeners capture a raw this, so they have to be gone before the popup is.
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().RemoveOwner(this);
    if (auto* ok = ButtonOk.Get()) ok->OnClick().RemoveOwner(this);
}

void ComingSoonPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
    action = initParams ? UIParamAction(initParams, 0) : nullptr;
}

void ComingSoonPopup::HandleSafeChoice() {
    // Clicks the button instead of calling OnClose, so the click listeners run just as for a tap.
    if (auto* quit = ButtonQuit.Get())
        quit->Click();
    else if (auto* ok = ButtonOk.Get())
        ok->Click();
}

void ComingSoonPopup::OnClose() {
    SoundExt::PlaySound(SoundSlot::common_button);
    // Runs a copy, because the action may open this popup again and Init would then replace the
    // stored function during the call.
    if (auto run = action) run();
    Pop();
}

GameObject* BuildComingSoonPopup(engine::Scene& scene, GameObject* parent) {
    return BuildNoticePopup(scene, parent, "ComingSoonPopup", "ComingSoonTitle_Name", "ComingSoonContent_Name", "gift");
}

GameObject* BuildNoticePopup(engine::Scene& scene, GameObject* parent, std::string name, std::string_view titleTerm,
                             std::string_view contentTerm, std::string_view picture) {
    // The root carries a ComingSoonPopup whatever its name, so each notice built here takes the
    // same optional action.
    auto* popup = CreateMenuRoot<ComingSoonPopup>(scene, parent, std::move(name), eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 940}, titleTerm);
    GameObject* panel = frame.panel;

    // The picture in a warm, breathing glow, with sparkles round it.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 170}, {300, 300});
    auto* halo = kit::AddImage(icon, "Halo", "glow", {0.5f, 0.5f}, {0, 0}, {480, 480});
    halo->SetColor({1, 0.84f, 0.38f, 1});
    auto* breathe = halo->gameObject()->AddComponent<engine::ui::Animator>();
    breathe->SetUnscaledTime(true);
    // One breath lasts 2.2 s, 1.1 s up to 1.12 and 1.1 s back to 1, so it ends at the scale where
    // the next loop starts.
    breathe->AddState("Breathe", [](GameObject* g) {
        auto seq = engine::Sequence::Create();
        g->transform().SetLocalScale({1, 1});
        seq.Append(engine::Tweens::Scale(g, 1.12f, 1.1f).SetEase(engine::Ease::InOutSine));
        seq.Append(engine::Tweens::Scale(g, 1.0f, 1.1f).SetEase(engine::Ease::InOutSine));
        seq.SetLoops(-1);
        return seq;
    });
    breathe->SetDefaultState("Breathe");
    auto* gift = kit::AddImage(icon, "Picture", picture, {0.5f, 0.5f}, {0, 0}, {260, 260});
    gift->SetPreserveAspect(true);
    kit::AddIdleBob(gift->gameObject(), {0, 16}, 2.2f);
    const engine::Vec2 sparkles[] = {{-170, 90}, {160, 120}, {140, -110}};
    for (int i = 0; i < 3; ++i) {
        // The sizes come out as 70, 58 and 46, and the bob below gets 1.6, 1.9 and 2.2 with delays
        // 0, 0.25 and 0.5, which keeps the sparkles out of step.
        auto* s = kit::AddImage(icon, "Sparkle", "sparkle", {0.5f, 0.5f}, sparkles[i], {70.0f - 12 * i, 70.0f - 12 * i});
        s->SetColor({1, 0.76f, 0.22f, 1});
        kit::AddIdleBob(s->gameObject(), {0, 10}, 1.6f + 0.3f * i, 0.25f * i);
    }

    kit::AddBodyText(panel, contentTerm, {0.5f, 0.5f}, {0, -100}, {740, 190}, 50);

    popup->ButtonOk.Reset(
        kit::AddButton(panel, "ButtonOk", kit::ButtonColour::Green, "Ok_Name", {0.5f, 0}, {0, 70}, {440, 150}));
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace game
