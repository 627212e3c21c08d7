/*
 * Stateless maths, child and sizing helpers. The angle functions share one atan2 convention,
 * measured from p towards q. The sizing overloads for images first work out the sprite's height
 * over width and then go through the rectangle versions. Null objects are ignored by the scene and
 * interface helpers.
 */
#include "framework/helpers/GameHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

float GameHelper::GetAngleInRadian(engine::Vec2 p, engine::Vec2 q) { return std::atan2(q.y - p.y, q.x - p.x); }

float GameHelper::GetAngleInDegree(engine::Vec2 p, engine::Vec2 q) { return GetAngleInRadian(p, q) * kRadToDeg; }

float GameHelper::GetAngleInDegree(engine::Vec2 d) { return std::atan2(d.y, d.x) * kRadToDeg; }

engine::Vec2 GameHelper::Rotate(engine::Vec2 d, float angle) {
    // The angle is negated to turn clockwise: (1, 0) turned by 90 gives cosine 0 and sine -1,
    // hence (0, -1).
    const float r = -angle / kRadToDeg;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

float GameHelper::GetRandom1(float min, float max, engine::RandomStream& random) {
    // Takes two draws from the stream, size first and then sign: with 2 and 5, draws of 0.5 and
    // 0.3 give -3.5.
    const float value = min + (max - min) * random.Value();
    return random.Value() < 0.5f ? -value : value;
}

std::vector<engine::GameObject*> GameHelper::GetAllChilds(const engine::GameObject* parent) {
    std::vector<engine::GameObject*> children;
    if (!parent) return children;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) children.push_back(parent->Child(i));
    return children;
}

void GameHelper::DeleteAllChilds(engine::GameObject* parent) {
    if (!parent) return;
    // Walks a copied list, so destroying a child cannot shift the indices of those still to come.
    for (engine::GameObject* child : GetAllChilds(parent)) parent->GetScene().DestroyImmediate(child);
}

void GameHelper::OrderByY(engine::GameObject* object) {
    if (!object) return;
    object->transform().SetZ(object->transform().Position().y * 0.01f);
}

void GameHelper::SetSizeByWidth(engine::ui::RectTransform* rect, float width, float aspect) {
    if (rect) rect->SetSizeDelta({width, width * aspect});
}

void GameHelper::SetSizeByHeight(engine::ui::RectTransform* rect, float height, float aspect) {
    // A zero aspect would divide by zero, so the size is then left alone.
    if (rect && aspect != 0) rect->SetSizeDelta({height / aspect, height});
}

namespace {
// Sprite height over width, or nothing for a missing or empty sprite.
bool SpriteAspect(const engine::ui::Image* image, float& aspect) {
    // The width is the divisor, so zero is refused here: a sprite 200 wide and 100 high gives 0.5.
    if (!image || !image->GetSprite() || image->GetSprite()->rect.w <= 0) return false;
    aspect = image->GetSprite()->rect.h / image->GetSprite()->rect.w;
    return aspect > 0;
}
}  // namespace

void GameHelper::SetSizeByWidth(engine::ui::Image* image, float width) {
    float r = 0;
    if (SpriteAspect(image, r)) SetSizeByWidth(image->GetComponent<engine::ui::RectTransform>(), width, r);
}

void GameHelper::SetSizeByHeight(engine::ui::Image* image, float height) {
    float r = 0;
    if (SpriteAspect(image, r)) SetSizeByHeight(image->GetComponent<engine::ui::RectTransform>(), height, r);
}

void GameHelper::SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic) graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
}

}  // namespace game
