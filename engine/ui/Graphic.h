#pragma once
// Base of everything the canvas draws: a colour, a material, and whether it takes pointer events.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <memory>

namespace engine {
class DrawList;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

// Grey desaturates a graphic (sprites and colours), as switched-off buttons show.
enum class UIMaterial { Default, Grey };

// What a graphic needs to draw itself: its local rectangle, the matrix from its local space to
// render-target pixels, and the alpha of the canvas groups above it.
struct GraphicDrawContext {
    DrawList& list;
    Affine2D toPixel;
    Rect rect;
    float alpha = 1;
    Canvas* canvas = nullptr;
};

class Graphic : public Component {
public:
    engine::Color GetColor() const { return color_; }
    void SetColor(engine::Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // When false, pointer events pass through this graphic to whatever is below.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    UIMaterial Material() const { return material_; }
    void SetMaterial(UIMaterial m) { material_ = m; }
    bool IsGrey() const { return material_ == UIMaterial::Grey; }
    void SetGrey(bool grey) { material_ = grey ? UIMaterial::Grey : UIMaterial::Default; }

    // A second colour multiplied over the colour; buttons and toggles use it for their press and
    // disabled feedback so that the colour the game sets is never overwritten.
    engine::Color Tint() const { return tint_; }
    void SetTint(engine::Color c) { tint_ = c; }

    RectTransform* GetRectTransform() const;

    // The colour to draw with: colour x tint x group alpha, desaturated when grey.
    engine::Color DrawColor(float groupAlpha) const;

    virtual void Populate(const GraphicDrawContext& context) = 0;
    // Whether a point in local space hits this graphic (by default: inside the rectangle).
    virtual bool HitTest(Vec2 localPoint) const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Color color_ = engine::Color::White();
    engine::Color tint_ = engine::Color::White();
    bool raycastTarget_ = true;
    UIMaterial material_ = UIMaterial::Default;
};

// Whether pixels within bounds (render-target pixels) lie wholly outside what the list can show
// now: its current clip, or the screen. Such a graphic may add nothing.
bool OutsideView(const DrawList& list, const Rect& bounds);
// The pixel bounds of a local rectangle under a local-to-pixel matrix.
Rect PixelBoundsOf(const Affine2D& toPixel, const Rect& local);

// Colour helpers shared by the graphics.
engine::Color Desaturate(engine::Color c);
// A cached greyscale copy of a texture (rebuilt when the source changes).
const Texture* GreyTextureOf(const std::shared_ptr<Texture>& source);

}  // namespace engine::ui
