#pragma once
// Adapts the interface canvas to the screen's shape when it wakes, and again whenever the render
// target changes size (a resized window): the canvas's width-or-height match is interpolated between the rows of a table of aspect ratios (width / height, or height /
// width with IsInvert), so that a tall phone and a tablet both show the whole layout. The rows go
// in ascending Aspect order; an aspect outside the table, or a table of fewer than two rows,
// leaves the canvas as it is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/io/JsonRecord.h"

#include <vector>

namespace engine::ui {
class Canvas;
}

namespace game {

struct ResolutionInfor {
    float Aspect = 0;
    float CamSize = 0;
    float PerspectiveSize = 60;
    float Scaler = 0;  // the canvas's width-or-height match at this aspect
};
ZEP_RECORD(ResolutionInfor, Aspect, CamSize, PerspectiveSize, Scaler)

class CanvasFollowDevice : public engine::Component {
public:
    float Aspect = 0;
    bool GizmosUpdate = false;
    bool IsInvert = false;
    float CurCamSize = 0;
    std::vector<ResolutionInfor> Resolutions;
    engine::Handle<engine::ui::Canvas> _canvasScaler;

    // The game's rows for a portrait canvas: screens narrower than the reference follow the
    // width (nothing is cut at the sides), wider ones the height (nothing cut at the top).
    static std::vector<ResolutionInfor> DefaultResolutions();

    // Takes the own canvas, then fits.
    void Awake() override;
    // Refits when the render target's size changed since the last fit.
    void Update() override;
    // Reads the aspect (main camera, else the render target) and sets the canvas's match.
    void Fit();

private:
    int fittedWidth_ = -1;
    int fittedHeight_ = -1;
};

}  // namespace game
