// The board: the armed booster's preview while the player aims. It runs the very searches the
// resolution runs (gameplay/boosters/BoosterSearch), so the marked balls are the balls that pop.

#include "state/GameConfig.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/boosters/BoosterSearch.h"

#include <string>

namespace game {
namespace {

// Under the balls (order 0) and far above the background, so a ring shows only on free cells.
constexpr int kEmptyMarkOrder = -1;
constexpr float kEmptyMarkSize = 0.9f;
const engine::Color kEmptyMarkTint{1.0f, 0.95f, 0.7f, 0.35f};

const std::string& EmptyMarkPool() {
    static const std::string name(LevelManager::EmptyNotification);
    auto& pm = engine::PoolManager::I();
    if (!pm.HasPool(name))
        pm.CreatePool(name, [](engine::Scene& scene, engine::GameObject* parent) {
            engine::GameObject* mark = scene.CreateObject("EmptyNotification", parent);
            auto* render = mark->AddComponent<engine::SpriteRenderer>();
            render->sprite = engine::Art::Sprite("landing_mark");
            render->size = engine::Vec2{kEmptyMarkSize, kEmptyMarkSize};
            render->color = kEmptyMarkTint;
            render->sortingOrder = kEmptyMarkOrder;
            return mark;
        });
    return name;
}

}  // namespace

// The bomb clears every ball whose collider meets a circle of radius 2 around the landing
// point: ball centres up to 2.5 units away. On the hex grid those are the cells up to two steps
// from the landing cell (1, sqrt 3 and 2 units away; the third ring starts at sqrt 7, about
// 2.65). The landing cell itself is the booster's own and carries the landing marker.
std::vector<RowCol> LevelManager::DefaultBombReach(bool oddRow) {
    if (oddRow)
        // Odd rows sit half a cell to the right: the rows next to them reach one column further right.
        return {{0, -2}, {0, -1}, {0, 1},  {0, 2},  {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {1, -1},
                {1, 0},  {1, 1},  {1, 2},  {-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0},  {2, 1}};
    return {{0, -2}, {0, -1}, {0, 1},  {0, 2},  {-1, -2}, {-1, -1}, {-1, 0}, {-1, 1}, {1, -2},
            {1, -1}, {1, 0},  {1, 1},  {-2, -1}, {-2, 0}, {-2, 1},  {2, -1}, {2, 0},  {2, 1}};
}

void LevelManager::UpdateBoosterPreview(engine::Vec2 d, bool cellChanged) {
    Ball* armed = BoosterBall ? BoosterBall : Ball1;
    game::BoosterType type = armed ? armed->BoosterType : game::BoosterType::None;
    if (type == game::BoosterType::None || !Line || !Line->IsShowLine) {
        ClearBoosterPreview();
        return;
    }
    // The bomb, the thunder and the rainbow depend only on the landing cell; the laser follows
    // the aim itself, so it is searched again on every update.
    if (!cellChanged && type == previewBooster_ && type != game::BoosterType::Laser) return;
    ClearBoosterPreview();
    previewBooster_ = type;
    SyncColliders();

    const RowCol cell{CurRow, CurCol};
    const bool landing = Line->HasLanding && map_.Grid().IsValid(cell);
    const engine::Vec2 at = Line->LandingPoint;  // where the marker stands
    std::vector<Ball*> found;
    switch (type) {
        case game::BoosterType::Bomb: {
            if (!landing) break;
            found = BoosterSearch::Bomb(at);
            const std::vector<RowCol>& reach = (CurRow & 1) ? ListRowColForBombs : ListRowColForBombs2;
            for (RowCol off : reach) MarkEmptyCell({CurRow + off.Row, CurCol + off.Col});
            break;
        }
        case game::BoosterType::Laser:
            found = BoosterSearch::Laser(LauncherPoint(), d, GameConfig::Values().LaserLength, TopPositionY);
            break;
        case game::BoosterType::Thunder: {
            if (!landing) break;
            found = BoosterSearch::Thunder(at);
            int cells = map_.Grid().CellsInRow(CurRow);
            for (int c = CurCol; c < cells; ++c) MarkEmptyCell({CurRow, c});
            for (int c = CurCol - 1; c >= 0; --c) MarkEmptyCell({CurRow, c});
            break;
        }
        case game::BoosterType::Rainbow:
            if (landing) found = BoosterSearch::Rainbow(map_, at);
            break;
        default: break;
    }
    ListBallsOnNotification = std::move(found);
    for (Ball* b : ListBallsOnNotification) b->ShowNotification(true);
}

void LevelManager::MarkEmptyCell(RowCol cell) {
    // Offsets near an edge point off the board: those cells are never marked.
    if (!map_.Grid().IsValid(cell)) return;
    engine::GameObject* mark = engine::PoolManager::I().Spawn(EmptyMarkPool(), CellWorldPosition(cell), Content);
    if (!mark) return;
    EmptyNotificationCells.push_back(cell);
}

void LevelManager::ClearBoosterPreview() {
    for (Ball* b : ListBallsOnNotification)
        if (b) b->HideNotification();
    ListBallsOnNotification.clear();
    if (!EmptyNotificationCells.empty()) {
        auto& pm = engine::PoolManager::I();
        std::string pool(EmptyNotification);
        if (pm.HasPool(pool)) pm.DespawnAll(pool);
    }
    EmptyNotificationCells.clear();
    previewBooster_ = game::BoosterType::None;
}

}  // namespace game
