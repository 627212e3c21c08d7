/*
 * Assembles screen objects from small builders that hang children under a given object, set up
 * their components and return the part a caller goes on with. Node and FillNode create the
 * rectangles; images, labels, buttons and the popup frame are built on them. AddIdleBob instead
 * adds motion to an object that already exists. No state is kept here between calls, and the
 * parent must be a live object because the scene is taken from it.
 */
#include "framework/widgets/PopupKit.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "framework/widgets/EntryEffects.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/UIButtonScaleOnTouch.h"

#include <tuple>

namespace game::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

GameObject* Node(GameObject* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = CreateUIObject(parent->GetScene(), std::move(name), parent);
    RectOf(g)->Place(anchor, pos, size);
    return g;
}

GameObject* FillNode(GameObject* parent, std::string name, Vec2 offsetMin, Vec2 offsetMax) {
    GameObject* g = CreateUIObject(parent->GetScene(), std::move(name), parent);
    RectOf(g)->Stretch(offsetMin, offsetMax);
    return g;
}

// Touches are off by default so that decoration does not block what lies behind it. A caller whose
// image must be pressed turns them on afterwards, as both button builders do.
Image* AddImage(GameObject* parent, std::string name, std::string_view sprite, Vec2 anchor, Vec2 pos, Vec2 size,
                ImageType type) {
    GameObject* g = Node(parent, std::move(name), anchor, pos, size);
    auto* image = g->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(engine::Art::Sprite(sprite));
    image->SetType(type);
    image->SetRaycastTarget(false);
    return image;
}

OutlinedText* AddLabel(GameObject* parent, std::string_view term, std::string_view text, float fontSize, Color top,
                       Color bottom, Color outline, float outlineWidth) {
    GameObject* g = FillNode(parent, "Label");
    auto* label = g->AddComponent<OutlinedText>();
    label->SetFontSize(fontSize);
    label->SetFill(top, bottom);
    label->SetOutline(outline, outlineWidth);
    // The shadow drops further as the outline thickens, so it still shows below it: a width of 5
    // gives -6.5 units, a width of 6 gives -7.4. It takes the outline's colour at 45% alpha.
    label->SetShadow(outline.WithAlpha(0.45f), {0, -outlineWidth * 0.9f - 2});
    label->SetText(text);
    if (!term.empty()) g->AddComponent<LocalizedText>()->SetTerm(term);
    return label;
}

Text* AddBodyText(GameObject* parent, std::string_view term, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
    GameObject* g = Node(parent, "Message", anchor, pos, size);
    auto* text = g->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetBestFit(true);
    // The text may shrink to 60% of the asked size and no further: 40 gives a range of 24 to 40.
    text->SetBestFitRange(fontSize * 0.6f, fontSize);
    text->SetAlignment(Alignment::MiddleCenter);
    text->SetColor(kInk);
    text->SetLineSpacing(1.1f);
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    if (!term.empty()) g->AddComponent<LocalizedText>()->SetTerm(term);
    return text;
}

namespace {

// The sprite name points at a string literal, so a copy of this record stays valid for the whole
// run.
struct ButtonLook {
    const char* sprite;
    Color outline;
};

ButtonLook LookOf(ButtonColour colour) {
    switch (colour) {
        case ButtonColour::Green: return {"button_green", Color::Hex(0x1A6B22)};
        case ButtonColour::Blue: return {"button_blue", Color::Hex(0x143F8C)};
        case ButtonColour::Orange: return {"button_orange", Color::Hex(0x8E4305)};
        case ButtonColour::Red: return {"button_red", Color::Hex(0x7E1626)};
        case ButtonColour::Grey: return {"button_grey", Color::Hex(0x4C5364)};
    }
    // Reached only by a value outside the enum, such as one cast from an integer; it gets the
    // green look.
    return {"button_green", Color::Hex(0x1A6B22)};
}

}  // namespace

// Image, Button and touch scaling share one object, and the label is its child, so the label grows
// with the button.
Button* AddButton(GameObject* parent, std::string name, ButtonColour colour, std::string_view term, Vec2 anchor, Vec2 pos,
                  Vec2 size, float fontSize) {
    ButtonLook look = LookOf(colour);
    Image* image = AddImage(parent, std::move(name), look.sprite, anchor, pos, size, ImageType::Sliced);
    // AddImage has just switched this off; without it the button's own graphic would take no
    // touches.
    image->SetRaycastTarget(true);
    GameObject* g = image->gameObject();
    auto* button = g->AddComponent<Button>();
    button->SetTargetGraphic(image);
    // Its Awake looks up the Button on this object to tell whether a press counts, so the Button
    // is added first.
    g->AddComponent<UIButtonScaleOnTouch>();
    // The art's buttons have a darker lip at the bottom; the label sits on the face above it.
    OutlinedText* label = AddLabel(g, term, "", fontSize, Color::White(), Color::Hex(0xF2F6FF), look.outline, 5);
    // Replaces the full stretch set by AddLabel. On a 300 x 120 button the label gets 252 x 84
    // units, and its centre sits 8 units above the button's.
    RectOf(label->gameObject())->Stretch({24, 26}, {-24, -10});
    return button;
}

Button* AddCloseButton(GameObject* parent, Vec2 anchor, Vec2 pos, float size) {
    Image* image = AddImage(parent, "ButtonClose", "button_close", anchor, pos, {size, size});
    image->SetRaycastTarget(true);
    // The rectangle is square; art of another shape is fitted into it instead of being distorted.
    image->SetPreserveAspect(true);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    image->gameObject()->AddComponent<UIButtonScaleOnTouch>();
    return button;
}

// The title term goes straight to AddLabel, so with an empty one the title gets no LocalizedText
// and stays blank until the caller sets text through the returned frame.
PopupFrame BuildPopupFrame(GameObject* root, Vec2 size, std::string_view titleTerm) {
    PopupFrame f;
    root->AddComponent<CanvasGroup>();
    f.fade = root->AddComponent<EffectFadePopup>();
    f.fade->startValue = 0;
    f.fade->value.fEnd = 1;
    // Shorter than the panel's 0.32 s pop, so with both started together the popup is fully opaque
    // before the panel settles.
    f.fade->value.duration = 0.18f;
    f.fade->value.ease = engine::Ease::OutQuad;

    GameObject* backdrop = FillNode(root, "Backdrop");
    auto* dim = backdrop->AddComponent<Image>();
    dim->SetColor(kDim);  // takes touches: nothing behind a popup reacts
    f.backdrop = backdrop;

    GameObject* panel = Node(root, "Panel", {0.5f, 0.5f}, {0, -20}, size);
    f.pop = panel->AddComponent<EffectScalePopup>();
    f.pop->startValue = {0.7f, 0.7f};
    f.pop->value.Vec3End = {1, 1, 1};
    f.pop->value.duration = 0.32f;
    // OutBack overshoots its end value, so the panel swells slightly past full size before it
    // comes to rest at 1.
    f.pop->value.ease = engine::Ease::OutBack;
    f.panel = panel;

    // A soft shadow: the panel's own shape, dark and dropped, twice for a blurred edge.
    for (auto [name, grow, drop, alpha] : {std::tuple{"ShadowOuter", 10.0f, -30.0f, 0.14f},
                                           std::tuple{"Shadow", 2.0f, -20.0f, 0.22f}}) {
        // The offsets move both edges by the drop and push them apart by the growth. ShadowOuter
        // gets {-10, -40} and {10, -20}: 10 units wider on each side, reaching 40 below the panel
        // while its top edge stays 20 under the panel's top.
        GameObject* s = FillNode(panel, name, {-grow, drop - grow}, {grow, drop + grow});
        auto* img = s->AddComponent<Image>();
        img->SetSprite(engine::Art::Sprite("panel"));
        img->SetType(ImageType::Sliced);
        img->SetPixelsPerUnitMultiplier(0.8f);
        img->SetColor({0.08f, 0.04f, 0.18f, alpha});
        img->SetRaycastTarget(false);
    }
    // The panel object carries no image itself. The body is a child made after the shadows, so
    // that they can lie behind it while all of them scale with the panel.
    GameObject* body = FillNode(panel, "Body");
    auto* bodyImage = body->AddComponent<Image>();
    bodyImage->SetSprite(engine::Art::Sprite("panel"));
    bodyImage->SetType(ImageType::Sliced);
    bodyImage->SetPixelsPerUnitMultiplier(0.8f);  // rounder corners on a large panel

    // Anchor and pivot are the panel's top centre, so the ribbon rises 62 units above the top edge
    // and its other 114 overlap the panel. A panel 900 wide gets a ribbon of 756.
    Image* ribbon = AddImage(panel, "Ribbon", "panel_header", {0.5f, 1}, {0, 62}, {size.x * 0.84f, 176},
                             ImageType::Sliced);
    ribbon->SetPixelsPerUnitMultiplier(0.8f);
    // The ribbon's band is its upper two thirds; the tails hang below it.
    GameObject* titleArea = FillNode(ribbon->gameObject(), "TitleArea", {116, 58}, {-116, -14});
    f.title = AddLabel(titleArea, titleTerm, "", 70, Color::White(), Color::Hex(0xFFE6EC), kRibbonInk, 6);
    f.title->gameObject()->SetName("Title");
    return f;
}

// The resting position is read once, here, so place the object before calling this. A later move
// is undone when the state next starts.
engine::ui::Animator* AddIdleBob(GameObject* object, Vec2 offset, float seconds, float delay) {
    auto* animator = object->AddComponent<engine::ui::Animator>();
    animator->SetUnscaledTime(true);
    RectTransform* rect = RectOf(object);
    const Vec2 rest = rect->AnchoredPosition();
    // The state's function outlives this call and may run when the rectangle is gone, so it holds
    // a handle and returns an empty sequence if nothing is left to move.
    engine::Handle<RectTransform> handle(rect);
    animator->AddState("Idle", [handle, rest, offset, seconds, delay](GameObject*) {
        auto seq = engine::Sequence::Create();
        RectTransform* r = handle.Get();
        if (!r) return seq;
        // A bob cut off midway leaves the object displaced; starting from rest keeps that from
        // showing in the next run.
        r->SetAnchoredPosition(rest);
        seq.Append(AnchorPosTo(r, rest + offset, seconds * 0.5f).SetEase(engine::Ease::InOutSine));
        // Ending where the first half began lets the endless loop repeat without a jump. With
        // seconds = 2 each half takes 1 s.
        seq.Append(AnchorPosTo(r, rest, seconds * 0.5f).SetEase(engine::Ease::InOutSine));
        seq.SetLoops(-1);
        if (delay > 0) seq.SetDelay(delay);
        return seq;
    });
    animator->SetDefaultState("Idle");
    return animator;
}

}  // namespace game::kit
