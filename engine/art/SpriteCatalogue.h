#pragma once
// Every sprite the game draws at start-up: its name, size, sprite settings and how to paint it.

#include "engine/art/Painter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::art {

struct SpriteRecipe {
    std::string name;
    int width = 0, height = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice borders (left, bottom, right, top) in pixels.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Large or tiled pictures keep a texture of their own instead of sharing an atlas page.
    bool ownTexture = false;
    std::function<void(Canvas&)> draw;
};

// Built once; the order is the order of Art::Names().
const std::vector<SpriteRecipe>& SpriteCatalogue();

// The six named ball colours in colour-id order, then the seventh id's colour.
const std::vector<std::string>& BallColourNames();

// The drawing used for unknown names.
void DrawPlaceholder(Canvas& canvas);

// The catalogue is assembled from groups kept in separate files.
namespace detail {

// A recipe with its size and drawing; the rest keeps the defaults.
inline SpriteRecipe Recipe(std::string name, int w, int h, std::function<void(Canvas&)> draw) {
    SpriteRecipe s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.draw = std::move(draw);
    return s;
}

void AddBallSprites(std::vector<SpriteRecipe>& out);
void AddRewardSprites(std::vector<SpriteRecipe>& out);
void AddIconSprites(std::vector<SpriteRecipe>& out);
void AddAvatarSprites(std::vector<SpriteRecipe>& out);
void AddTeamSprites(std::vector<SpriteRecipe>& out);
void AddInterfaceSprites(std::vector<SpriteRecipe>& out);
}  // namespace detail

}  // namespace engine::art
