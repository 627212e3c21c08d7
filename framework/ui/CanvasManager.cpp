/*
 * Opens, closes and re-uses screens built from templates, and routes keys to the one in front.
 * Push makes sure a closed instance exists through TryCacheUI, then PushNoneCache moves it from
 * its identifier's cache to its layer's open list; PopSelf moves it back or destroys it. The
 * static functions share one state object whose lists hold handles, so a destroyed screen reads as
 * null and is pruned later. The manager's Awake must run before a screen can be built, since it
 * makes the layer containers and the staging holder. Screen code runs in the middle of these
 * moves, so handles are tested again afterwards.
 */
#include "framework/ui/CanvasManager.h"

#include "engine/text/Localization.h"

#include "engine/art/Art.h"
#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <set>
#include <array>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace game {

using engine::GameObject;
using engine::Handle;
using engine::ui::RectTransform;

engine::Event<BaseUIMenu*> CanvasManager::EventOnMenuPushed;
engine::Event<BaseUIMenu*> CanvasManager::EventOnMenuPopped;

namespace {

using MenuList = std::vector<Handle<BaseUIMenu>>;

struct ManagerState {
    std::string dataPath;
    std::unordered_map<std::string, MenuList> cached;  // closed instances, last = re-used first
    std::array<MenuList, kUILayerCount> opened;          // open instances, last = in front
    Handle<GameObject> systemLoading;
    Handle<CanvasManager> owner;
    Handle<engine::ui::Canvas> canvas;
    Handle<RectTransform> uiRect;
    Handle<RectTransform> adsRect;
    std::array<Handle<GameObject>, kUILayerCount> layers;
    Handle<GameObject> staging;  // inactive holder where new instances are built
    float screenScale = 1;
    CanvasManager::MenuTimeReporter reporter;
    std::set<std::string, std::less<>> stillToCome;
};

// Constructed on the first call, so it is ready even for callers that run during static
// initialisation. It outlives each manager: Awake resets what belongs to a scene, while the data
// path, the reporter and the still-to-come names carry over.
ManagerState& S() {
    static ManagerState state;
    return state;
}

// Keeps a cast layer number inside the arrays: 3 stays 3, while 7 or -1 becomes 1, the Menu layer.
int LayerIndex(eUILayer layer) {
    int i = static_cast<int>(layer);
    return (i >= 0 && i < kUILayerCount) ? i : static_cast<int>(eUILayer::Menu);
}

// Handles of destroyed instances drop out of the lists whenever they are looked at.
void Prune(MenuList& list) {
    std::erase_if(list, [](const Handle<BaseUIMenu>& h) { return !h; });
}

// Returns the live list, so opening or closing a screen while walking it can invalidate the
// iterators. Pruning here lets callers use the entries without a null test, as long as no screen
// code runs in between.
MenuList& Opened(eUILayer layer) {
    MenuList& list = S().opened[LayerIndex(layer)];
    Prune(list);
    return list;
}

bool HasManager() { return static_cast<bool>(S().owner); }

}  // namespace

void CanvasManager::SetMenuTimeReporter(MenuTimeReporter reporter) { S().reporter = std::move(reporter); }

const std::string& CanvasManager::DefaultDataPath() { return S().dataPath; }

BaseUIMenu* CanvasManager::Init(const std::string& dataPath, const std::string& defaultMenuIdentifier) {
    // Set before the push because TryCacheUI joins it to the identifier with no separator: "UI/"
    // and "MainMenu" give "UI/MainMenu".
    S().dataPath = dataPath;
    return Push(defaultMenuIdentifier);
}

BaseUIMenu* CanvasManager::Push(const std::string& identifier, UIParams initParams) {
    // The result is ignored because null also means that an instance was already waiting; the
    // count below tells that case from a failure.
    TryCacheUI(identifier);
    // TryCacheUI has said why when it could not make one.
    if (GetCachedCount(identifier) == 0) return nullptr;
    return PushNoneCache(identifier, std::move(initParams));
}

BaseUIMenu* CanvasManager::TryCacheUI(const std::string& identifier) {
    ManagerState& s = S();
    MenuList& stack = s.cached[identifier];
    Prune(stack);
    if (!stack.empty()) return nullptr;
    if (!HasManager() || !s.staging) {
        engine::Log::Error("screen '{}' not opened: there is no screen manager", identifier);
        return nullptr;
    }
    const std::string path = s.dataPath + identifier;
    if (!engine::Templates::Has(path) && s.stillToCome.contains(identifier)) {
        engine::Log::Info("screen '{}' is still to come", identifier);
        return nullptr;
    }
    if (!engine::Templates::Has(path)) {
        engine::Log::Error("screen '{}' not opened: no template '{}'", identifier, path);
        return nullptr;
    }
    GameObject* root = engine::Templates::Instantiate(path, s.staging.Get());
    if (!root) return nullptr;
    auto* menu = root->GetComponent<BaseUIMenu>();
    if (!menu) {
        engine::Log::Error("screen '{}' not opened: the root of '{}' carries no BaseUIMenu", identifier, path);
        root->GetScene().DestroyImmediate(root);
        return nullptr;
    }
    if (LayerIndex(menu->UILayer()) != static_cast<int>(menu->UILayer())) {
        engine::Log::Warning("screen '{}' names an unknown layer {}; it goes on Menu", identifier,
                             static_cast<int>(menu->UILayer()));
        menu->SetUILayer(eUILayer::Menu);
    }
    menu->UIIdentifier = identifier;
    // Moving the root can wake its components, and their code may destroy it. The raw pointer
    // would not show that; the handle does.
    Handle<BaseUIMenu> handle(menu);
    // Its components wake here, under the layer and the canvas, unless the template left it inactive.
    root->SetParent(s.layers[LayerIndex(menu->UILayer())].Get(), false);
    if (!handle) {
        engine::Log::Error("screen '{}' destroyed itself while it was made", identifier);
        return nullptr;
    }
    // Looked up again instead of using stack: waking code can call DestroyAllUICanDestroy, which
    // may erase the entry that stack refers to.
    s.cached[identifier].push_back(handle);
    return menu;
}

BaseUIMenu* CanvasManager::PushNoneCache(const std::string& identifier, UIParams initParams) {
    ManagerState& s = S();
    auto it = s.cached.find(identifier);
    if (it != s.cached.end()) Prune(it->second);
    if (it == s.cached.end() || it->second.empty()) {
        engine::Log::Error("screen '{}' has no closed instance to open", identifier);
        return nullptr;
    }
    // Taken off the cache before any screen code runs, so a nested push of the same identifier,
    // say from a popup's closing work, cannot pick this instance too.
    Handle<BaseUIMenu> handle = it->second.back();
    it->second.pop_back();
    BaseUIMenu* menu = handle.Get();
    const eUILayer layer = menu->UILayer();

    // A full screen closes every popup first.
    if (layer == eUILayer::Menu && !Opened(eUILayer::Popup).empty()) PopAllLayer(eUILayer::Popup);
    if (!handle) return nullptr;

    menu->gameObject()->SetActive(true);
    if (!handle) return nullptr;
    // Listed before Init runs, so IsOpen is already true inside Init and a Pop called from there
    // finds the screen.
    Opened(layer).push_back(handle);
    // A failed Init is logged and the screen stays open with whatever Init had set by then.
    // Exceptions not derived from std::exception pass through to the caller.
    try {
        menu->Init(initParams);
    } catch (const std::exception& e) {
        engine::Log::Error("screen '{}' failed to take its parameters: {}", identifier, e.what());
    }
    if (!handle) return nullptr;
    menu->ResetActiveTime();
    menu->gameObject()->SetAsLastSibling();
    EventOnMenuPushed.Invoke(menu);
    return handle.Get();
}

bool CanvasManager::PopSelf(BaseUIMenu* menu, bool destroy) {
    if (!menu || menu->IsDestroyed()) return false;
    const eUILayer layer = menu->UILayer();
    MenuList& list = Opened(layer);
    // Being on this list is what makes a screen open, so closing it a second time returns false
    // and does not cache it twice.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Handle<BaseUIMenu>& h) { return h.Get() == menu; });
    if (pos == list.end()) return false;

    if (menu->TrackMenu() && layer == eUILayer::Menu && S().reporter) S().reporter(menu->UIIdentifier, menu->MenuActiveTime);
    Handle<BaseUIMenu> handle(menu);
    list.erase(pos);
    GameObject* object = menu->gameObject();
    if (destroy) {
        object->GetScene().Destroy(object);
    } else {
        // Deactivating can run component code that destroys the screen, so the handle decides
        // whether there is still an instance to cache. The list entry is already gone, so that
        // code sees the screen as closed.
        object->SetActive(false);
        if (handle) S().cached[menu->UIIdentifier].push_back(handle);
    }
    if (handle) EventOnMenuPopped.Invoke(menu);
    return true;
}

bool CanvasManager::Pop(const std::string& identifier) {
    for (int l = 0; l < kUILayerCount; ++l) {
        // Returning straight from the loop matters: PopSelf erases from the list being walked, so
        // the iteration must not go on after it.
        for (auto& h : Opened(static_cast<eUILayer>(l)))
            if (h->UIIdentifier == identifier) return PopSelf(h.Get(), false);
    }
    return false;
}

void CanvasManager::PopAllLayer(eUILayer layer) {
    // Each Pop takes its screen off the real list, so walk a copy, front first.
    MenuList copy = Opened(layer);
    // An earlier Pop may destroy a screen further on, whose handle then reads null. One that was
    // merely closed still gets its Pop, and PopSelf answers false for it.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (BaseUIMenu* m = it->Get()) m->Pop();
}

void CanvasManager::PopTop(eUILayer layer) {
    if (BaseUIMenu* m = GetCurrentMenuByLayer(layer)) m->Pop();
}

bool CanvasManager::IsPopupShown() { return !Opened(eUILayer::Popup).empty(); }

BaseUIMenu* CanvasManager::GetCurrentMenu(eUILayer topLayer) {
    // With a popup open over a menu and nothing on AlwaysOnTop, a search from 3 passes the empty
    // list and returns the popup at 2; a search from Menu starts at 1 and ignores the popup.
    for (int l = LayerIndex(topLayer); l >= 0; --l) {
        MenuList& list = Opened(static_cast<eUILayer>(l));
        if (!list.empty()) return list.back().Get();
    }
    return nullptr;
}

BaseUIMenu* CanvasManager::GetCurrentMenuByLayer(eUILayer layer) {
    MenuList& list = Opened(layer);
    return list.empty() ? nullptr : list.back().Get();
}

BaseUIMenu* CanvasManager::IsSpecificUIShown(const std::string& identifier) {
    for (int l = 0; l < kUILayerCount; ++l)
        for (auto& h : Opened(static_cast<eUILayer>(l)))
            if (h->UIIdentifier == identifier) return h.Get();
    return nullptr;
}

BaseUIMenu* CanvasManager::GetMenu(const std::string& identifier, bool /*autoCreated*/) {
    if (BaseUIMenu* open = IsSpecificUIShown(identifier)) return open;
    auto it = S().cached.find(identifier);
    if (it == S().cached.end()) return nullptr;
    Prune(it->second);
    return it->second.empty() ? nullptr : it->second.back().Get();
}

int CanvasManager::GetUIStackCount(eUILayer layer) { return static_cast<int>(Opened(layer).size()); }

// The result is a snapshot of plain pointers. Later changes to the lists do not disturb it, but a
// pointer dangles once its screen is destroyed, so use it at once.
std::vector<BaseUIMenu*> CanvasManager::GetAllOpenedUI() {
    std::vector<BaseUIMenu*> out;
    for (int l = 0; l < kUILayerCount; ++l)
        for (auto& h : Opened(static_cast<eUILayer>(l))) out.push_back(h.Get());
    return out;
}

int CanvasManager::GetCachedCount(const std::string& identifier) {
    auto it = S().cached.find(identifier);
    if (it == S().cached.end()) return 0;
    Prune(it->second);
    return static_cast<int>(it->second.size());
}

void CanvasManager::AddUIToCache(BaseUIMenu* menu) {
    if (!menu || menu->IsDestroyed()) return;
    if (menu->IsOpen()) {
        engine::Log::Warning("screen '{}' is open and cannot be cached", menu->UIIdentifier);
        return;
    }
    if (menu->UIIdentifier.empty()) menu->UIIdentifier = menu->gameObject()->Name();
    MenuList& stack = S().cached[menu->UIIdentifier];
    Prune(stack);
    // A second entry for the same instance would let two pushes hand out one screen, so an
    // instance already waiting is left as it is.
    for (auto& h : stack)
        if (h.Get() == menu) return;
    stack.push_back(Handle<BaseUIMenu>(menu));
    menu->gameObject()->SetActive(false);
}

void CanvasManager::DestroyAllUICanDestroy() {
    ManagerState& s = S();
    for (auto it = s.cached.begin(); it != s.cached.end();) {
        MenuList& stack = it->second;
        Prune(stack);
        const size_t before = stack.size();
        MenuList kept;
        while (!stack.empty()) {
            Handle<BaseUIMenu> h = stack.back();
            stack.pop_back();
            BaseUIMenu* m = h.Get();
            if (m->IsOpen() || !m->CanDestroy())
                kept.push_back(h);
            else
                m->gameObject()->GetScene().Destroy(m->gameObject());
        }
        stack = std::move(kept);
        // erase returns the following iterator, so the loop advances exactly once on either
        // branch.
        if (stack.empty() && before > 0)
            it = s.cached.erase(it);
        else
            ++it;
    }
}

void CanvasManager::ShowSystemLoadingPopup(bool show) {
    ManagerState& s = S();
    // The handle is null when no overlay was set and also when the last one was destroyed. Both
    // cases build a new one, but only to show it; hiding returns first.
    if (!s.systemLoading) {
        if (!show) return;
        if (!s.canvas) {
            engine::Log::Warning("no please-wait overlay: there is no screen manager");
            return;
        }
        GameObject* overlay = engine::ui::CreateUIObject("SystemLoadingPopup", s.canvas->gameObject());
        SetFullScreenRect(engine::ui::RectOf(overlay));
        // The namespace is needed: inside this class the plain name finds the static function
        // SystemLoadingPopup, not the component type.
        overlay->AddComponent<game::SystemLoadingPopup>();
        s.systemLoading.Reset(overlay);
    }
    s.systemLoading->SetActive(show);
    if (show) s.systemLoading->SetAsLastSibling();
}

bool CanvasManager::IsSystemLoadingScreenShowing() {
    GameObject* overlay = S().systemLoading.Get();
    return overlay && overlay->ActiveSelf();
}

void CanvasManager::SetSystemLoadingPopup(GameObject* overlay) { S().systemLoading.Reset(overlay); }

GameObject* CanvasManager::SystemLoadingPopup() { return S().systemLoading.Get(); }

void CanvasManager::SetFullScreenRect(RectTransform* target) {
    if (!target) return;
    target->gameObject()->transform().SetLocalScale({1, 1});
    target->SetAnchors({0, 0}, {1, 1});
    target->SetOffsetMin({0, 0});
    target->SetOffsetMax({0, 0});
}

void CanvasManager::AddStillToCome(std::string_view identifier) { S().stillToCome.emplace(identifier); }

bool CanvasManager::IsStillToCome(const std::string& identifier) {
    return S().stillToCome.contains(identifier) && !engine::Templates::Has(S().dataPath + identifier);
}

engine::ui::Canvas* CanvasManager::UICanvas() { return S().canvas.Get(); }
RectTransform* CanvasManager::UIRectTrans() { return S().uiRect.Get(); }
RectTransform* CanvasManager::AdsRectTrans() { return S().adsRect.Get(); }
GameObject* CanvasManager::LayerContainer(eUILayer layer) { return S().layers[LayerIndex(layer)].Get(); }
float CanvasManager::ScreenScale() { return S().screenScale; }

void CanvasManager::Awake() {
    ManagerState& s = S();
    if (s.owner && s.owner.Get() != this) {
        engine::Log::Warning("a second screen manager woke; the later one takes over");
    }
    // A new manager means a new interface: whatever the lists still hold belongs to a scene
    // that is gone.
    for (auto& list : s.opened) list.clear();
    s.cached.clear();
    s.systemLoading.Reset();
    s.owner.Reset(this);

    auto* canvas = GetComponent<engine::ui::Canvas>();
    if (!canvas) {
        engine::Log::Warning("the screen manager's object has no Canvas; one is added");
        canvas = gameObject()->AddComponent<engine::ui::Canvas>();
    }
    s.canvas.Reset(canvas);
    engine::ui::RectOf(gameObject());

    GameObject* ui = engine::ui::CreateUIObject(scene(), "UI", gameObject());
    SetFullScreenRect(engine::ui::RectOf(ui));
    s.uiRect.Reset(engine::ui::RectOf(ui));
    GameObject* ads = engine::ui::CreateUIObject(scene(), "Ads", gameObject());
    SetFullScreenRect(engine::ui::RectOf(ads));
    s.adsRect.Reset(engine::ui::RectOf(ads));
    // Created in enum order because later siblings draw in front, and because the same index
    // selects the layer's container and its open list.
    for (int l = 0; l < kUILayerCount; ++l) {
        GameObject* layer = engine::ui::CreateUIObject(scene(), std::string(UILayerName(static_cast<eUILayer>(l))), ui);
        SetFullScreenRect(engine::ui::RectOf(layer));
        s.layers[l].Reset(layer);
    }
    GameObject* staging = scene().CreateObject("[ScreenStaging]", gameObject());
    staging->SetActive(false);
    s.staging.Reset(staging);

    const float scale = canvas->ScaleFactor();
    const float pixelHeight = canvas->PixelSize().y;
    // Example: 2160 pixels at scale factor 1.5 are 1440 canvas units, and 1440 / 1080 gives about
    // 1.33. The test avoids dividing by zero and falls back to 1.
    s.screenScale = (scale > 0 && pixelHeight > 0) ? pixelHeight / scale / 1080.0f : 1.0f;
}

void CanvasManager::Update() {
    MenuList& menus = Opened(eUILayer::Menu);
    // Counted before the early returns, so front time also runs while the overlay is up or the
    // window lacks focus. An open popup does not stop it either.
    if (!menus.empty()) menus.back()->UpdateActiveTime(engine::Time::UnscaledDeltaTime());

    if (IsSystemLoadingScreenShowing()) return;
    engine::App* app = engine::App::Current();
    if (app && !app->IsFocused()) return;
    const bool back = engine::Input::BackPressed();
    if (!back && !engine::Input::AnyKeyDown()) return;
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    // mLastKeyTime holds the time after which the next key counts, not the time of the last one. A
    // key at 10.00 stores 10.15, so one at 10.10 is dropped and one at 10.20 passes. Its start
    // value of -1 lets the first key through.
    if (!(mLastKeyTime < now)) return;
    mLastKeyTime = now + kKeyRepeatDelay;

    BaseUIMenu* front = GetCurrentMenu(eUILayer::AlwaysOnTop);
    if (!front) return;
    // Back is tested first, so a frame with both back and Return counts as back, and one frame
    // calls a single handler.
    if (back)
        front->HandleSafeChoice();
    else if (engine::Input::GetKeyDown(engine::Key::Return))
        front->HandleNextChoice();
    else
        front->HandleOtherKeys();
}

void CanvasManager::OnDestroy() {
    ManagerState& s = S();
    // When a later manager has taken over, the older one's destruction must leave the new owner in
    // place.
    if (s.owner.Get() != this && s.owner) return;
    s.owner.Reset();
}

// ---------------------------------------------------------------------------------------------

void SystemLoadingPopup::Awake() {
    SetUILayer(eUILayer::AlwaysOnTop);
    GameObject* bg = engine::ui::CreateUIObject(scene(), "Background", gameObject());
    engine::ui::RectOf(bg)->Stretch();
    auto* image = bg->AddComponent<engine::ui::Image>();
    image->SetColor({0, 0, 0, 0.75f});

    GameObject* textObject = engine::ui::CreateUIObject(scene(), "WaitText", gameObject());
    auto* rect = engine::ui::RectOf(textObject);
    auto* text = textObject->AddComponent<engine::ui::Text>();
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(engine::ui::Alignment::MiddleCenter);
    if (RectTransform* ui = CanvasManager::UIRectTrans()) {
        engine::Vec2 size = ui->Size();
        float w = size.x, h = size.y;
        // Sized from the "UI" container: at 1080 x 1920 the text box is 1920 wide and 54 high.
        // Best fit then adapts the font to it.
        rect->Place({0.5f, 0.5f}, {0, 0}, {std::max(w, h), 0.05f * std::min(w, h)});
        text->SetFontSize(80);
        text->SetBestFit(true);
    } else {
        rect->Place({0.5f, 0.5f}, {0, 0}, {1080, 120});
        text->SetFontSize(60);
        text->SetWrap(false);
    }
    text->SetText("Loading...");
    mWaitText.Reset(text);
}

void SystemLoadingPopup::Update() {
    gameObject()->SetAsLastSibling();
    engine::ui::Text* text = mWaitText.Get();
    if (!text) return;
    // A three-second cycle: 0.5 gives one dot, 1.2 two and 2.5 three. Spaces stand in for absent
    // dots to keep the string length constant, and dots ending the translation are stripped first
    // so they do not add to the count.
    const double t = std::fmod(engine::Time::UnscaledTime(), 3.0);
    // The word in the player's language; the dots count up after it.
    std::string s = engine::Localization::Has("Loading_Name") ? engine::Localization::Get("Loading_Name") : "Loading";
    while (!s.empty() && s.back() == '.') s.pop_back();
    s += '.';
    s += t >= 1 ? '.' : ' ';
    s += t >= 2 ? '.' : ' ';
    text->SetText(s);
}

}  // namespace game

namespace game {

void RegisterSystemLoadingTemplate() {
    // Keeps a template registered earlier under this name, and makes repeated calls harmless.
    if (engine::Templates::Has(kAdsLoadingTemplate)) return;
    engine::Templates::Register(std::string(kAdsLoadingTemplate), [](engine::Scene& scene, GameObject* parent) {
        GameObject* root = engine::ui::CreateUIObject(scene, "AdsLoading", parent);
        CanvasManager::SetFullScreenRect(engine::ui::RectOf(root));
        root->AddComponent<SystemLoadingPopup>();
        return root;
    });
}

}  // namespace game
