#pragma once
// A layout group that places its children on a circle or an ellipse round its centre (the
// booster wheel, reward fans). Angles are degrees, 0 pointing right, counter-clockwise positive.
//
//   Auto      children `distanceAngle` apart, centred on `startAngle`
//   Manually  the first child at `startAngle`, the others spread by (max - min) / (n - 1)
// isClockwise runs the other way round. A single child sits at `startAngle` either way. The
// radii are half the group's size, unless useCustomRadius sizes the group to 2 x radius.
//
// Every child is centred on its point (anchors and pivot at the middle). The layout is worked out
// again when the group is enabled, whenever the canvas runs its layout, and when a property
// changes value.

#include "engine/ui/Layout.h"

#include <cstdint>

namespace game {

class RadialLayoutGroup : public engine::ui::LayoutGroup {
public:
    enum class RadialLayoutAligmentMode : int32_t { Auto = 0, Manually = 1 };

    RadialLayoutAligmentMode AlignmentMode() const { return alignmentMode; }
    void SetAlignmentMode(RadialLayoutAligmentMode v);
    bool IsClockwise() const { return isClockwise; }
    void SetIsClockwise(bool v);
    bool UseCustomRadius() const { return useCustomRadius; }
    void SetUseCustomRadius(bool v);
    float RadiusX() const { return radiusX; }
    void SetRadiusX(float v);
    float RadiusY() const { return radiusY; }
    void SetRadiusY(float v);
    float MinAngle() const { return minAngle; }
    void SetMinAngle(float v);
    float MaxAngle() const { return maxAngle; }
    void SetMaxAngle(float v);
    float StartAngle() const { return startAngle; }
    void SetStartAngle(float v);
    float DistanceAngle() const { return distanceAngle; }
    void SetDistanceAngle(float v);

    // Places the children now.
    void CalculateRadial();

    void OnEnable() override;
    // The canvas asks for the sizes along each axis: the children are placed then.
    void CalculateLayoutInputs(int axis) override;
    // The width and height pass has nothing left to do.
    void SetLayout(int axis) override;

private:
    template <typename T>
    void Assign(T& field, T v) {
        if (field == v) return;
        field = v;
        CalculateRadial();
    }

    RadialLayoutAligmentMode alignmentMode = RadialLayoutAligmentMode::Auto;
    bool isClockwise = false;
    bool useCustomRadius = false;
    float radiusX = 100, radiusY = 100;
    float minAngle = 0, maxAngle = 360;
    float startAngle = 90;
    float distanceAngle = 30;
};

}  // namespace game
