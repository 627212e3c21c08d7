/*
 * Builds the shared recipe list on first request by letting six group functions append to it in
 * turn, and also supplies the ball colour names and the fallback drawing.
 */
#include "engine/art/SpriteCatalogue.h"

namespace engine::art {

const std::vector<std::string>& BallColourNames() {
    static const std::vector<std::string> names{"red", "green", "blue", "orange", "pink", "sky", "yellow"};
    return names;
}

const std::vector<SpriteRecipe>& SpriteCatalogue() {
    // The initialiser runs once, on the first call, even if several threads arrive together;
    // reordering the calls inside changes the order callers see.
    static const std::vector<SpriteRecipe> catalogue = [] {
        std::vector<SpriteRecipe> out;
        detail::AddBallSprites(out);
        detail::AddRewardSprites(out);
        detail::AddIconSprites(out);
        detail::AddAvatarSprites(out);
        detail::AddTeamSprites(out);
        detail::AddInterfaceSprites(out);
        return out;
    }();
    return catalogue;
}

void DrawPlaceholder(Canvas& cv) {
    // Loud on purpose: a magenta and black checker with a white cross.
    float w = float(cv.Width()), h = float(cv.Height());
    int cells = 4;
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // An even x + y gives magenta: cell (1, 2) sums to 3 and is dark.
            Color c = (x + y) % 2 == 0 ? Rgb(0xFF00FF) : Rgb(0x200020);
            cv.Fill(RoundRect({x * w / cells, y * h / cells, w / cells, h / cells}, 0), c, 0.25f);
        }
    }
    cv.Fill(Union(Segment({w * 0.2f, h * 0.2f}, {w * 0.8f, h * 0.8f}, w * 0.08f),
                  Segment({w * 0.8f, h * 0.2f}, {w * 0.2f, h * 0.8f}, w * 0.08f)),
            Color::White());
}

}  // namespace engine::art
