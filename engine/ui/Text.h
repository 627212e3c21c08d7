#pragma once
// A block of text in the rectangle: size, wrapping, alignment, colour, line spacing, an optional
// rich-text subset, and best fit (the largest size between a minimum and a maximum at which the
// whole text fits the rectangle).
//
// Sizes are canvas units; the glyphs are drawn at the matching pixel size, so text stays crisp at
// any window size. Text is drawn upright: a rotation of the object moves the block, not the glyphs.

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 1 ? size : 1; }

    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool v) { bestFit_ = v; }
    float BestFitMin() const { return minSize_; }
    float BestFitMax() const { return maxSize_; }
    void SetBestFitRange(float minSize, float maxSize);
    // The size drawn: the font size, or the best fit's choice for the current rectangle.
    float UsedFontSize();

    // Off: lines break only at line breaks and may run past the rectangle.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    // Colour, size, bold and italic tags (see TextRenderer); off shows tags as typed.
    bool RichText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v > 0 ? v : 1; }

    // The text's laid-out size in canvas units at the used size (wrapped at the rectangle's width).
    Vec2 TextExtent();
    // Where a caret after the last character goes, in local space (lower-left corner, size).
    Rect CaretRect();

    void Populate(const GraphicDrawContext& context) override;

    // Layout: the unwrapped width, and the height wrapped at the current width, at FontSize.
    void CalculateLayoutInputs(int axis) override;
    float PreferredSize(int axis) const override { return preferred_[axis]; }

private:
    struct Cache;
    float PixelsPerUnit() const;
    float FitSize(Vec2 rectSize, float ppu);
    Vec2 Measure(float size, float ppu, float wrapWidth, int slot);

    std::string text_;
    float fontSize_ = 40;
    bool bestFit_ = false;
    float minSize_ = 10, maxSize_ = 40;
    bool wrap_ = true;
    Alignment alignment_ = Alignment::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1;
    float preferred_[2] = {0, 0};

    // Best fit is searched again only when something it depends on changes.
    struct FitCache {
        std::string text;
        int language = -1;
        Vec2 rectSize{-1, -1};
        float ppu = -1, minSize = 0, maxSize = 0, lineSpacing = 0;
        bool wrap = false, richText = false;
        float result = 0;
    } fit_;
    // Measurements and the laid-out block, kept while nothing they depend on changes.
    std::unique_ptr<Cache> cache_;
    float lastPixelsPerUnit_ = 0;
};

}  // namespace engine::ui
