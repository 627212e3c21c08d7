#pragma once
// General helpers without state: vector angles and rotation, list shuffling, child and size
// operations for scene and interface objects, alpha.

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Graphic;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class GameHelper {
public:
    static constexpr float kRadToDeg = 57.29578f;

    // atan2(q.y - p.y, q.x - p.x).
    static float GetAngleInRadian(engine::Vec2 p, engine::Vec2 q);
    static float GetAngleInDegree(engine::Vec2 p, engine::Vec2 q);
    // atan2(d.y, d.x) in degrees.
    static float GetAngleInDegree(engine::Vec2 d);
    // d turned by angle degrees clockwise in the x-y plane as seen on screen (about the axis
    // pointing away from the viewer).
    static engine::Vec2 Rotate(engine::Vec2 d, float angle);

    // In place: for each i from the first to the second-to-last, swap with a random j in [i, n-1].
    template <typename T>
    static void Shuffle(std::vector<T>& list, engine::RandomStream& random = engine::Random::Stream("shuffle")) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = random.Range(i, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
    // A uniform value in [min, max) with a random sign.
    static float GetRandom1(float min, float max, engine::RandomStream& random = engine::Random::Stream("shuffle"));

    static std::vector<engine::GameObject*> GetAllChilds(const engine::GameObject* parent);
    // Destroys every child at once, not at the end of the frame.
    static void DeleteAllChilds(engine::GameObject* parent);
    // Depth follows height, so lower objects draw in front.
    static void OrderByY(engine::GameObject* object);

    // size = (width, width x aspect) / (height / aspect, height).
    static void SetSizeByWidth(engine::ui::RectTransform* rect, float width, float aspect);
    static void SetSizeByHeight(engine::ui::RectTransform* rect, float height, float aspect);
    // The same with the aspect of the image's sprite; nothing when it has none.
    static void SetSizeByWidth(engine::ui::Image* image, float width);
    static void SetSizeByHeight(engine::ui::Image* image, float height);
    // Keeps the colour, replaces its alpha (images and texts alike).
    static void SetAlpha(engine::ui::Graphic* graphic, float alpha);
};

}  // namespace game
