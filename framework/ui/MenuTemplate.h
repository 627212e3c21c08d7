#pragma once
// Writing screen templates. A screen's factory builds its tree in code and returns the root,
// which carries the screen's BaseUIMenu:
//
//   RegisterMenu("Popup/NoNetworkPopup", [](engine::Scene& scene, engine::GameObject* parent) {
//       auto* popup = CreateMenuRoot<NoNetworkPopup>(scene, parent, "NoNetworkPopup", eUILayer::Popup);
//       ... children under popup->gameObject() ...
//       return popup->gameObject();
//   });
//
// The manager instantiates the template hidden from the scene first, reads the root's layer, and
// only then moves it under that layer's container: the root's components wake there, with the
// interface canvas above them, and none of them runs before the layer is known. A factory may
// leave the root inactive (root->SetActive(false)) to wake it only when it is first opened.

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"

#include <string>
#include <string_view>

namespace game {

// The resource root of every screen identifier.
inline constexpr std::string_view kUIRoot = "UI/";

// "MainMenu" -> "UI/MainMenu".
inline std::string MenuPath(std::string_view identifier) { return std::string(kUIRoot) + std::string(identifier); }

// Registers (or replaces) the template of a screen identifier.
inline void RegisterMenu(std::string_view identifier, engine::Templates::Factory factory) {
    engine::Templates::Register(MenuPath(identifier), std::move(factory));
}
// Registers it only when nothing is registered yet, so a placeholder never replaces the real one.
inline bool RegisterMenuIfMissing(std::string_view identifier, engine::Templates::Factory factory) {
    if (engine::Templates::Has(MenuPath(identifier))) return false;
    RegisterMenu(identifier, std::move(factory));
    return true;
}

// A full-screen rectangle object named `name` under parent, carrying a new T on `layer`.
template <typename T>
T* CreateMenuRoot(engine::Scene& scene, engine::GameObject* parent, std::string name, eUILayer layer) {
    static_assert(std::is_base_of_v<BaseUIMenu, T>, "screen roots carry a BaseUIMenu");
    engine::GameObject* root = engine::ui::CreateUIObject(scene, std::move(name), parent);
    engine::ui::RectOf(root)->Stretch();
    T* menu = root->AddComponent<T>();
    menu->SetUILayer(layer);
    return menu;
}

}  // namespace game
