#pragma once
// The screen and popup manager.
//
// Every screen and popup is a template registered by resource path (engine::Templates), opened by
// its identifier below the resource root given to Init ("UI/"): "MainMenu" is the template
// "UI/MainMenu", "Popup/ShopPopup" is "UI/Popup/ShopPopup". The manager instantiates a template
// the first time its identifier is pushed, under the container of the layer the template's
// BaseUIMenu names, hands it its parameters, and on closing hides the instance and keeps it for
// the next push of that identifier. An instance is always in one of three places: hidden on its
// identifier's cache stack, shown on its layer's open list (last = in front), or destroyed.
//
// The object carrying the manager also carries the interface Canvas. When the manager wakes it
// builds, under its object:
//   "UI"   full-screen container holding the layer containers "Background", "Menu", "Popup",
//          "AlwaysOnTop" (drawn in that order)
//   "Ads"  full-screen container beside it, drawn in front, kept for a banner strip
//
// Every frame the front Menu-layer screen gains unscaled active time, and one key press per
// 0.15 s of unscaled time reaches the screen in front of everything: the back key (Escape, or
// Backspace outside text fields) its HandleSafeChoice, Return its HandleNextChoice, any other key
// its HandleOtherKeys. Nothing is routed while the window has no focus or while the "please wait"
// overlay (ShowSystemLoadingPopup) is up.
//
// All operations are static, main-thread only, and safe to call with no manager in the scene:
// queries then answer none, and pushes log an error and return null.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/singleton/Singleton.h"
#include "framework/ui/BaseUIMenu.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace game {

class CanvasManager : public SingletonMono<CanvasManager> {
public:
    static constexpr std::string_view ShortName() { return "CanvasManager"; }
    // Seconds of unscaled time between two routed key presses.
    static constexpr float kKeyRepeatDelay = 0.15f;

    // Raised after a screen opened and after one closed.
    static engine::Event<BaseUIMenu*> EventOnMenuPushed;
    static engine::Event<BaseUIMenu*> EventOnMenuPopped;

    // Who hears the front time of a closing Menu-layer screen whose TrackMenu is set (the
    // analytics hub installs itself here): identifier and unscaled seconds.
    using MenuTimeReporter = std::function<void(const std::string& identifier, float seconds)>;
    static void SetMenuTimeReporter(MenuTimeReporter reporter);

    // Sets the resource root, then pushes the default identifier with no parameters.
    static BaseUIMenu* Init(const std::string& dataPath, const std::string& defaultMenuIdentifier);
    static const std::string& DefaultDataPath();

    // Opens a screen: re-uses its most recently closed instance, or instantiates its template
    // first. A Menu-layer screen first closes every open popup (through each popup's own Pop).
    // Returns the opened instance; null, with an error logged, when the identifier has no
    // template or the template's root carries no BaseUIMenu.
    static BaseUIMenu* Push(const std::string& identifier, UIParams initParams = std::nullopt);
    template <typename T>
    static T* PushAs(const std::string& identifier, UIParams initParams = std::nullopt) {
        return dynamic_cast<T*>(Push(identifier, std::move(initParams)));
    }
    // The two halves of Push. TryCacheUI makes sure a closed instance exists and returns the one
    // it created (null when one was already waiting, or on failure); PushNoneCache opens the
    // most recently closed instance (null when there is none).
    static BaseUIMenu* TryCacheUI(const std::string& identifier);
    // Screens the game knows are still to come: opening one that has no template yet fails
    // quietly (an info line, not an error), and the caller shows its notice instead.
    static void AddStillToCome(std::string_view identifier);
    static bool IsStillToCome(const std::string& identifier);
    static BaseUIMenu* PushNoneCache(const std::string& identifier, UIParams initParams = std::nullopt);

    // Closes one open screen, hidden into the cache or destroyed. False when it is not open
    // (true, doing nothing, when its layer has no open screen at all).
    static bool PopSelf(BaseUIMenu* menu, bool destroy = false);
    // Closes the earliest-opened open instance of the identifier (layers from Background up)
    // directly: the screen's own Pop override does not run. False when none is open.
    static bool Pop(const std::string& identifier);
    // Closes every open screen of a layer, front first, each through its own Pop.
    static void PopAllLayer(eUILayer layer);
    // Closes the front screen of a layer through its own Pop.
    static void PopTop(eUILayer layer);

    // True when the Popup layer has an open screen.
    static bool IsPopupShown();
    // The front screen of the highest non-empty layer at or below topLayer.
    static BaseUIMenu* GetCurrentMenu(eUILayer topLayer = eUILayer::AlwaysOnTop);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);
    // The earliest-opened open screen with that identifier (layers from Background up).
    static BaseUIMenu* IsSpecificUIShown(const std::string& identifier);
    // The open screen with that identifier, else the closed one the next push would re-use.
    // Never creates one, whatever autoCreated says.
    static BaseUIMenu* GetMenu(const std::string& identifier, bool autoCreated = false);
    template <typename T>
    static T* GetMenuAs(const std::string& identifier) {
        return dynamic_cast<T*>(GetMenu(identifier));
    }
    static int GetUIStackCount(eUILayer layer);
    // Every open screen, Background first, each layer in opening order.
    static std::vector<BaseUIMenu*> GetAllOpenedUI();
    // Closed instances waiting under an identifier.
    static int GetCachedCount(const std::string& identifier);

    // Adopts an instance the manager did not create as a closed one (its object's name becomes
    // its identifier when it has none) and hides it.
    static void AddUIToCache(BaseUIMenu* menu);
    // Destroys the closed instances whose CanDestroy is set.
    static void DestroyAllUICanDestroy();

    // The "please wait" overlay: shown over everything, and while it is up no key reaches any
    // screen. The game stores its own overlay with SetSystemLoadingPopup; when there is none a
    // plain one is built on first use.
    static void ShowSystemLoadingPopup(bool show);
    static bool IsSystemLoadingScreenShowing();
    static void SetSystemLoadingPopup(engine::GameObject* overlay);
    static engine::GameObject* SystemLoadingPopup();

    // Local position 0, scale 1, anchors (0,0)-(1,1), offsets 0.
    static void SetFullScreenRect(engine::ui::RectTransform* target);

    // The canvas, the "UI" container and the banner container of the live manager (null
    // without one).
    static engine::ui::Canvas* UICanvas();
    static engine::ui::RectTransform* UIRectTrans();
    static engine::ui::RectTransform* AdsRectTrans();
    static engine::GameObject* LayerContainer(eUILayer layer);
    // Canvas pixel height / canvas scale factor / 1080, computed when the manager wakes.
    static float ScreenScale();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float mLastKeyTime = -1;
};

// The fallback "please wait" overlay: a dimmed full screen with "Loading." and up to two more
// dots, one added each second.
class SystemLoadingPopup : public BaseUIMenu {
public:
    void Awake() override;
    void Update() override;
    engine::ui::Text* WaitText() const { return mWaitText.Get(); }

private:
    engine::Handle<engine::ui::Text> mWaitText;
};

// The template of the game's "please wait" overlay, which start-up instantiates under the
// canvas and hands to SetSystemLoadingPopup. RegisterSystemLoadingTemplate registers it unless
// something else already did.
inline constexpr std::string_view kAdsLoadingTemplate = "UI/AdsLoading";
void RegisterSystemLoadingTemplate();

}  // namespace game
