#pragma once
// A simple player for scripted sessions and end-to-end tests: it sweeps the aim over the board,
// reads where the aim line would land, and picks the shot that joins the largest group of the
// launcher ball's colour. It shoots the way a person does, with a tap on the board.

#include "engine/core/Math.h"
#include "gameplay/board/HexGrid.h"

namespace game {
class LevelManager;
}

namespace testsupport {

struct AimChoice {
    bool found = false;
    engine::Vec2 direction;
    game::RowCol cell;
    int group = 0;  // same-colour balls the landing joins, the shot included
};

// worst: the shot that joins the smallest group instead (to run a level out of moves).
AimChoice ChooseAim(game::LevelManager& board, bool worst = false);

// The point of the 1080 x 1920 reference canvas (y down) that a tap must hit to fire along the
// direction: a few units up the aim from the launcher, clear of the display's buttons.
engine::Vec2 TapPointFor(game::LevelManager& board, engine::Vec2 direction);

}  // namespace testsupport
