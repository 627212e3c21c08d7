/*
 * Turns loosely typed opening parameters into numbers and actions, names the interface layers, and
 * ties a screen to the screen manager. A screen keeps no open flag of its own: closing it and
 * testing whether it is open both go through CanvasManager's lists.
 */
#include "framework/ui/BaseUIMenu.h"

#include "framework/ui/CanvasManager.h"

#include <cstdint>

namespace game {

std::string_view UILayerName(eUILayer layer) {
    switch (layer) {
        case eUILayer::Background: return "Background";
        case eUILayer::Menu: return "Menu";
        case eUILayer::Popup: return "Popup";
        case eUILayer::AlwaysOnTop: return "AlwaysOnTop";
    }
    return "Unknown";
}

std::optional<double> UIParamNumber(const UIParams& params, std::size_t index) {
    if (!params || index >= params->size()) return std::nullopt;
    const std::any& v = (*params)[index];
    // any_cast matches the exact type, so each arithmetic type needs its own test. int64_t and
    // long long are both listed because int64_t is plain long on some platforms, where a stored
    // 5LL would miss the int64_t test.
    if (auto* p = std::any_cast<int>(&v)) return *p;
    if (auto* p = std::any_cast<float>(&v)) return *p;
    if (auto* p = std::any_cast<double>(&v)) return *p;
    if (auto* p = std::any_cast<int64_t>(&v)) return static_cast<double>(*p);
    if (auto* p = std::any_cast<uint64_t>(&v)) return static_cast<double>(*p);
    if (auto* p = std::any_cast<unsigned>(&v)) return *p;
    if (auto* p = std::any_cast<long long>(&v)) return static_cast<double>(*p);
    if (auto* p = std::any_cast<short>(&v)) return *p;
    if (auto* p = std::any_cast<bool>(&v)) return *p ? 1.0 : 0.0;
    return std::nullopt;
}

std::function<void()> UIParamAction(const UIParams& params, std::size_t index) {
    if (const auto* fn = UIParam<std::function<void()>>(params, index)) return *fn;
    return {};
}

void BaseUIMenu::Init(const UIParams&) {}

void BaseUIMenu::Pop() { CanvasManager::PopSelf(this, false); }

bool BaseUIMenu::IsOpen() const {
    for (BaseUIMenu* m : CanvasManager::GetAllOpenedUI())
        if (m == this) return true;
    return false;
}

}  // namespace game
