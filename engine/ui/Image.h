#pragma once
// A sprite (or a plain colour) drawn in the rectangle: stretched, nine-sliced, or partly filled.

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
class Canvas;
}

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts, one set per method. A radial fill's wedge grows from the middle of
// that edge, round the centre.
enum class HorizontalOrigin { Left, Right };
enum class VerticalOrigin { Bottom, Top };
enum class RadialOrigin { Bottom, Right, Top, Left };

class Image : public Graphic, public ILayoutElement {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }

    FillMethod Method() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int Origin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    void SetFillOrigin(HorizontalOrigin o) { fillOrigin_ = static_cast<int>(o); }
    void SetFillOrigin(VerticalOrigin o) { fillOrigin_ = static_cast<int>(o); }
    void SetFillOrigin(RadialOrigin o) { fillOrigin_ = static_cast<int>(o); }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

    // Keeps the sprite's shape inside the rectangle (Simple and Filled), placed by the pivot.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Divides the nine-slice borders' size: 2 draws them half as large.
    float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { ppuMultiplier_ = v > 0.01f ? v : 0.01f; }

    // The sprite's size in canvas units, and a call that resizes the rectangle to it.
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Populate(const GraphicDrawContext& context) override;

    // Layout: the native size for simple and filled images, the borders for sliced ones.
    float PreferredSize(int axis) const override;

private:
    float SpriteToCanvas(const Canvas* canvas = nullptr) const;

    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
};

}  // namespace engine::ui
