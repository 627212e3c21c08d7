/*
 * Sweeps the launcher's angles, asks the board's own aim line where each one would land, and
 * scores the landing cell by a flood fill over balls of the launcher's colour. ChooseAim keeps the
 * best score with its direction, and TapPointFor turns a direction into a tap on the reference
 * canvas. Without a launcher ball or a line the choice comes back with found false.
 */
#include "tests/support/AutoAim.h"

#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

// Same-colour matchable balls connected to a cell (the cell itself counts as one: the shot).
int GroupAt(const game::LevelManager& board, game::RowCol cell, int colour) {
    const game::BoardMap& map = board.Board();
    const game::HexGrid& grid = map.Grid();
    // Rejected neighbours go in here too, so a cell is looked at once and the fill must end.
    std::set<std::pair<int, int>> seen{{cell.Row, cell.Col}};
    std::vector<game::RowCol> open{cell};
    int count = 1;
    while (!open.empty()) {
        game::RowCol at = open.back();
        open.pop_back();
        for (int k = 0; k < 6; ++k) {
            game::RowCol n = game::HexGrid::Neighbour(at, k);
            if (!grid.IsValid(n) || !seen.insert({n.Row, n.Col}).second) continue;
            game::Ball* b = map.At(n);
            if (!b || !b->Config.IsMatchedBall || b->Config.C != colour) continue;
            ++count;
            open.push_back(n);
        }
    }
    return count;
}

}  // namespace

AimChoice ChooseAim(game::LevelManager& board, bool worst) {
    AimChoice best;
    if (!board.Ball1 || !board.Line) return best;
    const int colour = board.Ball1->Config.C;
    board.SyncColliders();
    for (float deg = 12.0f; deg <= 168.0f; deg += 0.5f) {
        float rad = deg * 3.14159265f / 180.0f;
        engine::Vec2 dir{std::cos(rad), std::sin(rad)};
        if (!board.Line->UpdateLine(board.LauncherPoint(), dir) || !board.Line->HasLanding) continue;
        int group = GroupAt(board, board.Line->LandingCell, colour);
        // With groups of 1 and 4, worst compares -1 with -4, so the same test picks the 1; the
        // sign is turned back after the sweep.
        if (worst) group = -group;
        // Prefer the larger group (the smaller when worst), then the straighter shot.
        if (!best.found || group > best.group ||
            (group == best.group && std::abs(deg - 90.0f) < std::abs(std::atan2(best.direction.y, best.direction.x) *
                                                                      180.0f / 3.14159265f - 90.0f))) {
            best = {true, dir, board.Line->LandingCell, group};
        }
    }
    if (worst) best.group = -best.group;
    board.Line->HideLine();
    return best;
}

engine::Vec2 TapPointFor(game::LevelManager& board, engine::Vec2 direction) {
    engine::Vec2 world = board.LauncherPoint() + direction.Normalized() * 3.5f;
    engine::Camera* camera = engine::Camera::Main();
    // With no camera or no screen size there is nothing to scale by, so the canvas centre is
    // returned.
    if (!camera || engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return {540, 960};
    engine::Vec2 px = camera->WorldToScreen(world);
    // On a screen 540 wide, x 270 becomes 540 on the canvas.
    return {px.x * 1080.0f / float(engine::Screen::Width()), px.y * 1920.0f / float(engine::Screen::Height())};
}

}  // namespace testsupport
