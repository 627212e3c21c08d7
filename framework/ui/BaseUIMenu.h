#pragma once
// The base components of the game's interface.
//
//   BaseUIComp   base of every interface component of the game (cards, rows, buttons, effects)
//   BaseUIMenu   root component of every screen and popup template; the contract the screen
//                manager (CanvasManager) relies on
//
// A screen is opened by identifier through CanvasManager::Push, which calls Init every time it
// opens, after the screen became visible (so its own OnEnable work, such as entry effects, has
// already run). Closing hides the instance and keeps it for the next opening, so an Init override
// must fully reset its screen.
//
// Parameters are positional and loosely typed, as the callers hand them over:
//   CanvasManager::Push("Popup/Loading", UIParams{std::function<void()>(onDone)});
// UIParams is std::optional: "no parameters" (std::nullopt) and "an empty array" are different
// things, and screens that record results only when they get an array rely on it.

#include "engine/core/Component.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Layers of the interface, drawn in this order (AlwaysOnTop last). The value is also the index
// of the layer's open list and of its container under "UI".
enum class eUILayer : int32_t { Background = 0, Menu = 1, Popup = 2, AlwaysOnTop = 3 };
inline constexpr int kUILayerCount = 4;
std::string_view UILayerName(eUILayer layer);

using UIParamList = std::vector<std::any>;
using UIParams = std::optional<UIParamList>;

// Reading a positional parameter: the value at `index` when it is there and holds exactly T,
// else null. For actions, pass the std::function type the caller used.
template <typename T>
const T* UIParam(const UIParams& params, std::size_t index) {
    if (!params || index >= params->size()) return nullptr;
    return std::any_cast<T>(&(*params)[index]);
}
// The value, or `fallback` when it is missing or of another type.
template <typename T>
T UIParamOr(const UIParams& params, std::size_t index, T fallback) {
    const T* v = UIParam<T>(params, index);
    return v ? *v : fallback;
}
// Numbers arrive as whichever arithmetic type the caller wrote (1, 1.0f, 1.0, int64_t...).
std::optional<double> UIParamNumber(const UIParams& params, std::size_t index);
// A parameterless action, given as std::function<void()> (null when absent or empty).
std::function<void()> UIParamAction(const UIParams& params, std::size_t index);
inline std::size_t UIParamCount(const UIParams& params) { return params ? params->size() : 0; }

class BaseUIComp : public engine::Component {};

class BaseUIMenu : public BaseUIComp {
public:
    // Set by the template's factory.
    eUILayer UILayer() const { return _UILayer; }
    void SetUILayer(eUILayer layer) { _UILayer = layer; }
    bool IsUnique() const { return _Unique; }
    void SetUnique(bool v) { _Unique = v; }
    // A closed instance with this flag may be destroyed by CanvasManager::DestroyAllUICanDestroy.
    bool CanDestroy() const { return _canDestroy; }
    void SetCanDestroy(bool v) { _canDestroy = v; }
    // On a Menu-layer screen: its time in front is reported when it closes.
    bool TrackMenu() const { return _trackMenu; }
    void SetTrackMenu(bool v) { _trackMenu = v; }

    // The identifier the manager opened it under.
    std::string UIIdentifier;
    // Unscaled seconds this screen has been the front Menu-layer screen since it last opened.
    float MenuActiveTime = 0;

    void UpdateActiveTime(float delta) { MenuActiveTime += delta; }
    void ResetActiveTime() { MenuActiveTime = 0; }

    // Called on every opening, after the screen became visible and went onto its layer. The
    // base does nothing; overrides call it first.
    virtual void Init(const UIParams& initParams);
    // Closes this screen (hidden and kept for re-use). Overrides add their closing work and
    // call the base.
    virtual void Pop();
    // The back key reached this screen while it was in front. The base ignores it.
    virtual void HandleSafeChoice() {}
    // The Return key reached this screen.
    virtual void HandleNextChoice() {}
    // Any other key reached this screen.
    virtual void HandleOtherKeys() {}

    // True while the screen is open (on its layer's open list).
    bool IsOpen() const;

private:
    eUILayer _UILayer = eUILayer::Menu;
    bool _Unique = true;
    bool _canDestroy = false;
    bool _trackMenu = false;
};

}  // namespace game
