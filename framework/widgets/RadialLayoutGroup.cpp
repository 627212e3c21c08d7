/*
 * Turns angles and two radii into a position for each active child. The setters, OnEnable and the
 * canvas's layout call all end in CalculateRadial, which works everything out afresh from the
 * fields. The radii are inputs when useCustomRadius is set and results otherwise.
 */
#include "framework/widgets/RadialLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

using engine::ui::RectTransform;

// On an inactive group a setter only stores its value, since CalculateRadial returns early;
// OnEnable then applies it.
void RadialLayoutGroup::SetAlignmentMode(RadialLayoutAligmentMode v) { Assign(alignmentMode, v); }
void RadialLayoutGroup::SetIsClockwise(bool v) { Assign(isClockwise, v); }
void RadialLayoutGroup::SetUseCustomRadius(bool v) { Assign(useCustomRadius, v); }
void RadialLayoutGroup::SetRadiusX(float v) { Assign(radiusX, v); }
void RadialLayoutGroup::SetRadiusY(float v) { Assign(radiusY, v); }
void RadialLayoutGroup::SetMinAngle(float v) { Assign(minAngle, v); }
void RadialLayoutGroup::SetMaxAngle(float v) { Assign(maxAngle, v); }
void RadialLayoutGroup::SetStartAngle(float v) { Assign(startAngle, v); }
void RadialLayoutGroup::SetDistanceAngle(float v) { Assign(distanceAngle, v); }

void RadialLayoutGroup::OnEnable() { CalculateRadial(); }

void RadialLayoutGroup::CalculateLayoutInputs(int /*axis*/) { CalculateRadial(); }

void RadialLayoutGroup::SetLayout(int /*axis*/) {}

void RadialLayoutGroup::CalculateRadial() {
    if (!gameObject() || !gameObject()->ActiveInHierarchy()) return;
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;

    if (RectTransform* self = Self()) {
        if (useCustomRadius) {
            self->SetSizeWithCurrentAnchors({2 * radiusX, 2 * radiusY});
        } else {
            engine::Vec2 size = self->Size();
            // Without useCustomRadius the group's size decides, so a radius given through a setter
            // is overwritten here.
            radiusX = size.x * 0.5f;
            radiusY = size.y * 0.5f;
        }
    }

    const int n = static_cast<int>(children.size());
    float angle = startAngle;
    float step = 0;
    // A lone child keeps step 0, which also avoids dividing by n - 1 = 0 below.
    if (n > 1) {
        if (alignmentMode == RadialLayoutAligmentMode::Manually) {
            // Three children over 0 to 180 with startAngle 90 give a step of 90: they sit at 90,
            // 180 and 270, or clockwise at 90, 0 and -90.
            step = (maxAngle - minAngle) / static_cast<float>(n - 1);
            if (isClockwise) step = -step;
        } else {
            // Half the whole spread, so that the middle of the row falls on startAngle. Three
            // children 30 apart round 90 sit at 60, 90 and 120, or clockwise at 120, 90 and 60.
            float half = distanceAngle * static_cast<float>(n - 1) / 2.0f;
            angle = isClockwise ? startAngle + half : startAngle - half;
            step = isClockwise ? -distanceAngle : distanceAngle;
        }
    }

    for (RectTransform* child : children) {
        if (!child->gameObject()->ActiveSelf()) continue;
        child->SetPivot({0.5f, 0.5f});
        child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // Degrees to radians, as std::cos and std::sin expect.
        float a = angle * 0.017453292f;
        child->SetLocalPosition({std::cos(a) * radiusX, std::sin(a) * radiusY});
        angle += step;
    }
}

}  // namespace game
