/*
 * Runs a full-screen layer that takes touches, either until other code closes it or, when opened
 * with parameters, until a tap starts a delayed close. Awake records the live instance that Show
 * and Hide look up, and Init picks the form by whether a parameter array came. A tap goes through
 * DelayPop to the CRDelayPop coroutine. The flag delaying_ is shared by that path and Pop, so
 * whichever ends the wait first runs the after-action and the other finds nothing to run.
 */
#include "framework/screens/BlockRaycastMenu.h"

#include "state/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/PopupKit.h"

namespace game {

using engine::GameObject;

void BlockRaycastMenu::Show() {
    BlockRaycastMenu* live = I();
    if (live && live->gameObject()->ActiveInHierarchy()) return;
    CanvasManager::Push(std::string(GlobalInfo::UIBlockRaycastMenu));
}

void BlockRaycastMenu::Hide() {
    BlockRaycastMenu* live = I();
    if (live && live->gameObject()->ActiveInHierarchy()) live->Pop();
}

void BlockRaycastMenu::Awake() {
    instance_.Reset(this);
    if (auto* b = button.Get()) b->OnClick().Add([this] { DelayPop(); }, this);
}

void BlockRaycastMenu::OnDestroy() {
    if (auto* b = button.Get()) b->OnClick().RemoveOwner(this);
    // Only the registered instance clears the handle; if a newer one has already run Awake, its
    // registration stays.
    if (instance_.Get() == this) instance_.Reset();
}

namespace {

GameObject* LiftedObject(const UIParams& params) {
    if (const auto* g = UIParam<GameObject*>(params, 0)) return *g;
    if (const auto* r = UIParam<engine::ui::RectTransform*>(params, 0)) return *r ? (*r)->gameObject() : nullptr;
    // A null pointer of either known type has returned above, and a plain nullptr is excluded
    // here, so neither logs a warning.
    if (UIParamCount(params) > 0 && (*params)[0].has_value() && !UIParam<std::nullptr_t>(params, 0))
        engine::Log::Warning("touch blocker: the object to lift is of an unknown kind; nothing is lifted");
    return nullptr;
}

}  // namespace

void BlockRaycastMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // A wait left from the opening before must not wake later and close this one.
    delayTask_.Stop();
    delaying_ = false;
    auto* b = button.Get();
    if (!initParams) {
        // With the button off, a tap is swallowed but cannot start the delayed close.
        if (b) b->SetInteractable(false);
        delayTime = 0;
        callbackBeforeDelay = nullptr;
        callbackAfterDelay = nullptr;
        return;
    }
    if (b) b->SetInteractable(true);
    double delay = UIParamNumber(initParams, 1).value_or(0.0);
    // A missing, negative or NaN delay becomes 0, while 1.5 stays 1.5.
    delayTime = delay > 0 ? static_cast<float>(delay) : 0.0f;
    callbackBeforeDelay = UIParamAction(initParams, 2);
    callbackAfterDelay = UIParamAction(initParams, 3);
    if (GameObject* lifted = LiftedObject(initParams)) {
        if (GameObject* container = Container.Get()) lifted->SetParent(container, true);
    }
}

void BlockRaycastMenu::DelayPop() {
    if (delaying_) return;
    delaying_ = true;
    if (auto* b = button.Get()) b->SetInteractable(false);
    delayTask_ = StartCoroutine(CRDelayPop());
}

engine::Task BlockRaycastMenu::CRDelayPop() {
    // Calls a copy, so an action that makes Init reassign the field does not destroy the function
    // while it runs.
    if (auto before = callbackBeforeDelay) before();
    co_await engine::WaitSeconds(delayTime);
    RunAfterAction();
    BaseUIMenu::Pop();
}

void BlockRaycastMenu::RunAfterAction() {
    if (!delaying_) return;
    // Cleared before the call, so an after-action that itself calls Pop does not run a second
    // time.
    delaying_ = false;
    if (auto after = callbackAfterDelay) after();
}

void BlockRaycastMenu::Pop() {
    // Closed before its delay ran out: the caller still gets its after-action.
    if (delaying_) {
        // Stopped first, so the coroutine cannot wake afterwards and pop again.
        delayTask_.Stop();
        RunAfterAction();
    }
    BaseUIMenu::Pop();
}

GameObject* BuildBlockRaycastMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<BlockRaycastMenu>(scene, parent, "BlockRaycastMenu", eUILayer::AlwaysOnTop);
    GameObject* root = menu->gameObject();
    // Invisible, but it takes every touch that reaches it.
    auto* surface = root->AddComponent<engine::ui::Image>();
    surface->SetColor(engine::Color::Clear());
    auto* b = root->AddComponent<engine::ui::Button>();
    b->SetTransition(engine::ui::Selectable::Transition::None);
    b->SetInteractable(false);
    GameObject* container = kit::FillNode(root, "Container");

    menu->button.Reset(b);
    menu->Container.Reset(container);
    root->SetActive(false);
    return root;
}

}  // namespace game
