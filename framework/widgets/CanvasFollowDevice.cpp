/*
 * Works out an aspect ratio, finds the pair of neighbouring rows around it and sets the canvas
 * match between them. Resolutions starts empty and must be filled by the owner before a fit has
 * any effect.
 */
#include "framework/widgets/CanvasFollowDevice.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace game {

// An aspect of 0.5625 (1080x1920) starts the narrow middle pair and gets match 0; 1920x1080, about
// 1.78, falls in the last pair and gets 1.
std::vector<ResolutionInfor> CanvasFollowDevice::DefaultResolutions() {
    // Any blend between the two would cut the layout on one side or the other, so the switch
    // from width to height happens right at the reference shape (9:16).
    return {
        {0.1f, 0, 60, 0},
        {0.5625f, 0, 60, 0},
        {0.5626f, 0, 60, 1},
        {3.0f, 0, 60, 1},
    };
}

void CanvasFollowDevice::Awake() {
    _canvasScaler.Reset(GetComponent<engine::ui::Canvas>());
    Fit();
}

void CanvasFollowDevice::Update() {
    if (engine::Screen::Width() != fittedWidth_ || engine::Screen::Height() != fittedHeight_) Fit();
}

void CanvasFollowDevice::Fit() {
    // Leaving before the size is stored means a resize missed while disabled still differs at the
    // next Update.
    if (!Enabled()) return;
    fittedWidth_ = engine::Screen::Width();
    fittedHeight_ = engine::Screen::Height();
    float aspect = 0;
    if (engine::Camera* cam = engine::Camera::Main()) {
        aspect = cam->Aspect();
    } else if (engine::Screen::Height() > 0) {
        aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    }
    if (IsInvert && aspect > 0) aspect = 1.0f / aspect;
    Aspect = aspect;

    for (size_t i = 0; i + 1 < Resolutions.size(); ++i) {
        const ResolutionInfor& lo = Resolutions[i];
        const ResolutionInfor& hi = Resolutions[i + 1];
        // The upper bound is exclusive, so two rows with equal Aspect never match and span is
        // never zero.
        if (lo.Aspect <= Aspect && Aspect < hi.Aspect) {
            float span = hi.Aspect - lo.Aspect;
            float match = lo.Scaler + (Aspect - lo.Aspect) / span * (hi.Scaler - lo.Scaler);
            if (auto* canvas = _canvasScaler.Get()) canvas->SetMatchWidthOrHeight(match);
            return;
        }
    }
}

}  // namespace game
