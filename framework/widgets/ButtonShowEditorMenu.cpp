/*
 * Test mode lives in the preference store, so the static getter and setter work without any button
 * in the scene. At wake the component either destroys its object or hooks the click under itself
 * as owner, and OnDestroy removes the hook by that same owner.
 */
#include "framework/widgets/ButtonShowEditorMenu.h"

#include "framework/ui/CanvasManager.h"
#include "framework/widgets/PopupKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// A missing key reads as 0, so test mode starts off; a stored value other than 1 also counts as
// off.
bool ButtonShowEditorMenu::IsTestMode() { return engine::PreferenceStore::Main().GetInt(kTestModeKey, 0) == 1; }

void ButtonShowEditorMenu::SetIsTestMode(bool on) { engine::PreferenceStore::Main().SetInt(kTestModeKey, on ? 1 : 0); }

void ButtonShowEditorMenu::Awake() {
    if (!IsTestMode()) {
        gameObject()->GetScene().Destroy(gameObject());
        return;
    }
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->OnClick().Add([] { CanvasManager::Push(kMenuIdentifier); }, this);
}

void ButtonShowEditorMenu::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>()) button->OnClick().RemoveOwner(this);
}

engine::GameObject* AddEditorMenuButton(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos) {
    auto* plate = kit::AddImage(parent, "ButtonShowEditorMenu", "button_grey", anchor, pos, {110, 110},
                                engine::ui::ImageType::Sliced);
    plate->SetRaycastTarget(true);
    kit::AddImage(plate->gameObject(), "Icon", "icon_settings", {0.5f, 0.5f}, {0, 4}, {70, 70})->SetPreserveAspect(true);
    engine::GameObject* g = plate->gameObject();
    // The Button goes on first because ButtonShowEditorMenu looks it up in Awake and hooks nothing
    // when it finds none.
    g->AddComponent<engine::ui::Button>();
    g->AddComponent<ButtonShowEditorMenu>();
    return g;
}

}  // namespace game
