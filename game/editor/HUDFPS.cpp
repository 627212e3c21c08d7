/*
 * Shows a small frame-rate window on the topmost UI layer. Awake builds the window, Update gathers
 * per-frame rates and refreshes text and colour once per interval, and OnDestroy removes the
 * window. The window lives under the UI layer and not under the object carrying the component, so
 * its lifetime has to be tied to the component by hand.
 */
#include "game/editor/HUDFPS.h"

#include "framework/ui/CanvasManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Drags its window around the screen.
class DragWindow : public engine::Component, public engine::ui::IDragHandler {
public:
    void OnDrag(engine::ui::PointerEventData& e) override {
        // A scale that is not yet positive counts as 1, which avoids dividing by zero.
        const float scale = CanvasManager::ScreenScale() > 0 ? CanvasManager::ScreenScale() : 1.f;
        auto* rect = engine::ui::RectOf(gameObject());
        const engine::Vec2 at = rect->AnchoredPosition();
        // Pointer movement is in screen pixels with y growing downwards, anchored positions in
        // canvas units with y growing upwards. At scale 2 a drag of (20, 10) moves the window by
        // (10, -5).
        rect->SetAnchoredPosition({at.x + e.delta.x / scale, at.y - e.delta.y / scale});
    }
};

}  // namespace

engine::Color HUDFPS::ColourFor(float fps) {
    if (fps >= 30) return engine::Color{0, 1, 0, 1};
    if (fps > 10) return engine::Color{1, 0, 0, 1};
    return engine::Color{1, 0.92f, 0.016f, 1};
}

std::string HUDFPS::FormatFps(float fps, int decimals) {
    // The inner braces take the precision from the second argument, so 59.94 with one decimal
    // gives "59.9". The clamp matters because fmt rejects a negative precision.
    return fmt::format("{:.{}f}", static_cast<double>(fps), std::clamp(decimals, 0, 10));
}

std::string HUDFPS::ShownText() const { return sFPS + " FPS"; }

void HUDFPS::Awake() {
    engine::GameObject* layer = CanvasManager::LayerContainer(eUILayer::AlwaysOnTop);
    // Without the layer both handles stay empty; Update still counts, and Show and OnDestroy find
    // nothing to act on.
    if (!layer) return;
    const float scale = CanvasManager::ScreenScale() > 0 ? CanvasManager::ScreenScale() : 1.f;
    engine::GameObject* window = engine::ui::CreateUIObject(gameObject()->GetScene(), "HUDFPS", layer);
    engine::ui::RectOf(window)->Place({0, 1}, {startRect.x / scale, -startRect.y / scale},
                                      {startRect.w / scale, startRect.h / scale});
    auto* back = window->AddComponent<engine::ui::Image>();
    back->SetColor({0.08f, 0.08f, 0.12f, 0.78f});
    back->SetRaycastTarget(allowDrag);
    if (allowDrag) window->AddComponent<DragWindow>();
    engine::GameObject* label = engine::ui::CreateUIObject(gameObject()->GetScene(), "Text", window);
    engine::ui::RectOf(label)->Stretch({4, 2}, {-4, -2});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(18 / scale);
    text->SetBestFit(true);
    text->SetBestFitRange(8, 18 / scale);
    text->SetAlignment(engine::ui::Alignment::MiddleCenter);
    text->SetRaycastTarget(false);
    window_.Reset(window);
    text_.Reset(text);
    sFPS = "--";
    Show();
}

void HUDFPS::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // A zero-length frame is left out, as it would divide by zero.
    if (dt > 0) {
        accum += engine::Time::TimeScale() / dt;
        ++frames;
    }
    timer_ += dt;
    if (timer_ < frequency) return;
    timer_ = 0;
    // Averages the single-frame rates: at time scale 1, frames of 0.02 and 0.04 seconds add 50 and
    // 25 and show 37.5.
    const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.f;
    sFPS = FormatFps(fps, nbDecimal);
    color = ColourFor(fps);
    accum = 0;
    frames = 0;
    Show();
}

void HUDFPS::Show() {
    if (auto* text = text_.Get()) {
        text->SetText(ShownText());
        text->SetColor(updateColor ? color : engine::Color::White());
    }
}

void HUDFPS::OnDestroy() {
    if (engine::GameObject* window = window_.Get()) window->GetScene().Destroy(window);
}

}  // namespace game
