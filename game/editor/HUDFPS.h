#pragma once
// The tester's frame-rate readout: a small window (startRect, in screen pixels from the top
// left) showing "<fps> FPS", refreshed every `frequency` seconds, green at 30 or more, red above
// 10, yellow at 10 or less. It lives as a component of the main camera and can be dragged.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace game {

class HUDFPS : public engine::Component {
public:
    engine::Rect startRect{10, 10, 75, 50};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;
    float accum = 0;
    int frames = 0;
    engine::Color color = engine::Color::White();
    std::string sFPS;

    // The colour of a reading.
    static engine::Color ColourFor(float fps);
    // "59.8" with `decimals` (clamped to 0..10) and a point whatever the locale.
    static std::string FormatFps(float fps, int decimals);

    engine::GameObject* Window() const { return window_.Get(); }
    std::string ShownText() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();

    engine::Handle<engine::GameObject> window_;
    engine::Handle<engine::ui::Text> text_;
    double timer_ = 0;
};

}  // namespace game
