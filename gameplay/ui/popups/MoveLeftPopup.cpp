/*
 * Runs a timed notice that needs no input. Init plays the sound, grows the ribbon and starts
 * CloseLater, which shrinks the ribbon and closes the popup. The builder in RegisterMoveLeftPopup
 * makes the hidden menu and sets the Ribbon pointer that both of them check.
 */
#include "gameplay/ui/popups/MoveLeftPopup.h"

#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void MoveLeftPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::play_10move);
    if (Ribbon) {
        // A scale tween left from an earlier opening would fight the new one over the same ribbon.
        engine::Tweens::Kill(Ribbon);
        Ribbon->transform().SetLocalScale(0.2f);
        engine::Tweens::Scale(Ribbon, 1.0f, 0.25f).SetUpdate(true);
    }
    // Ends a CloseLater still waiting from an earlier opening, which would close this one too
    // soon.
    StopAllCoroutines();
    StartCoroutine(CloseLater());
}

engine::Task MoveLeftPopup::CloseLater() {
    // 1.6 - 0.3 leaves 1.3 seconds of waiting before the 0.3-second shrink, so kShowSeconds has to
    // stay above 0.3.
    co_await engine::WaitRealSeconds(kShowSeconds - 0.3f);
    if (Ribbon) engine::Tweens::Scale(Ribbon, 0.0f, 0.3f).SetUpdate(true);
    co_await engine::WaitRealSeconds(0.3f);
    // Something else may have closed the notice during the waits.
    if (IsOpen()) Pop();
}

void RegisterMoveLeftPopup() {
    RegisterMenu(GlobalInfo::UIMoveLeftPopup, [](engine::Scene& scene, engine::GameObject* parent) {
        auto* popup = CreateMenuRoot<MoveLeftPopup>(scene, parent, "MoveLeftPopup", eUILayer::Popup);
        engine::GameObject* root = popup->gameObject();
        engine::ui::Image* ribbon = kit::AddImage(root, "Ribbon", "panel_header", {0.5f, 0.55f}, {0, 0}, {860, 200},
                                                  engine::ui::ImageType::Sliced);
        ribbon->SetRaycastTarget(false);
        popup->Ribbon = ribbon->gameObject();
        kit::AddLabel(popup->Ribbon, "MoveLeft10_Name", "", 78, engine::Color::White(), engine::Color::Hex(0xFFE7A8),
                      kit::kNavy, 6);
        for (engine::ui::Text* t : popup->Ribbon->GetComponentsInChildren<engine::ui::Text>()) t->SetRaycastTarget(false);
        root->SetActive(false);
        return root;
    });
}

}  // namespace game
