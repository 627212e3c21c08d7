#pragma once
// The aim line: the path a shot will take from the launcher, bouncing off the side walls, to the
// ball or the top that stops it; drawn as a row of dots, with a marker on the free cell where the
// shot will settle.
//
// The path is a chain of circle casts (radius Radius) on the balls, the walls and the top. A ball
// that the wide cast touches but a narrower one (Radius2) passes is only grazed: it is switched
// off and the segment is cast again. A wall reflects the path, up to MaxGoc segments.
//
// Landing. At the top the shot settles in the top row's nearest column. Against a ball it settles
// in the neighbouring cell of the sector its centre touched (0 degrees = right, counter-clockwise);
// a taken cell passes the choice on to the next sector counter-clockwise, all the way round.
// "Taken" is asked of the board's occupancy at the candidate cell itself, so the ball that was hit
// never blocks the cell the shot is coming into.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Texture.h"
#include "gameplay/board/HexGrid.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Ball;
class LevelManager;

struct AimSettings {
    float Radius = 0.3f;   // the path cast
    // The confirming cast at a ball. Narrower than Radius, so that a shot which only clips the
    // edge of a ball slips past it instead of stopping there.
    float Radius2 = 0.25f;
    float CastLength = 60.0f;
    int MaxGoc = 20;           // path segments (one per wall bounce, plus one)
    int MaxDot = 100;
    float DotSpacing = 0.7f;
    engine::LayerMask MaskCheck = 0;  // balls on the board, walls, top
};

class MyLine : public engine::Component {
public:
    static constexpr engine::Vec2 kParked{1000.0f, 1000.0f};
    // The dots breathe: neighbours out of step, so the line seems to flow.
    static constexpr float kDotScale = 1.6f;
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kPulseAmount = 0.14f;
    void LateUpdate() override;

    AimSettings Settings;
    // The ordinary dot; an armed booster shows its own until it is fired or taken back.
    engine::SpritePtr DefaultSprite;

    // ---- the last computed path ----------------------------------------------------------------
    std::vector<engine::Vec2> Path;  // start, then one point per contact
    // One flag per recorded contact: true for a wall bounce; false for the start and for every
    // ball contact (grazes included).
    std::vector<bool> BoundHits;
    // One flag per point of Path: true where the path bounces off a wall.
    std::vector<bool> PathBounces;
    bool IsHitTop = false;
    bool IsShowLine = false;
    int GocIndex = 0;   // sector chosen for the landing cell
    float Angle = 0;    // angle used to choose it
    bool HasLanding = false;
    RowCol LandingCell;
    engine::Vec2 LandingPoint = kParked;  // world centre of the landing cell

    // Builds the dots and the marker under this object.
    void Build(LevelManager* board);

    // Recomputes and redraws the path from s along v. False (line hidden) when v points less than
    // 0.1 upward once normalised. While a laser is armed the path is one straight segment: it
    // stops at the first wall without a bounce and without a landing cell there.
    bool UpdateLine(engine::Vec2 s, engine::Vec2 v);
    void HideLine();
    void ParkMarker();
    void SetColor(engine::Color main, engine::Color second);
    void ChangeDotSprite(const engine::SpritePtr& sprite, engine::Color main, engine::Color second);

    engine::GameObject* Marker() const { return marker_; }
    int ShownDots() const { return index_; }
    // The sprite of the dots (all dots show the same one).
    engine::SpritePtr DotSprite() const;
    // The dots' outer and inner colours.
    engine::Color DotColor() const;
    engine::Color DotInnerColor() const;
    engine::Vec2 DotPosition(int i) const;
    static float GetAngleZero(engine::Vec2 t, engine::Vec2 target);
    // Where a shot that reached the top at local x settles: the top row's column centres (whole
    // units, halves to even; half units when the row is even-width), never past the row's ends.
    static float SnapTopX(float localX, const HexGrid& grid);

private:
    struct Contact;
    void ParkDots();
    void PlaceDots(engine::Vec2 from, engine::Vec2 to);
    // The free cell where a shot that touched `hit` with its centre at q settles.
    bool LandAtBall(Ball* hit, engine::Vec2 q);
    bool LandAtTop(engine::Vec2 q);
    // Last resort: the free cell nearest to a point.
    bool LandNearest(engine::Vec2 q);
    void SetLanding(RowCol cell);

    LevelManager* board_ = nullptr;
    std::vector<engine::GameObject*> dots_;
    std::vector<engine::SpriteRenderer*> dotRenders_, dotRenders02_;
    engine::GameObject* marker_ = nullptr;
    engine::SpriteRenderer* markerRender_ = nullptr;
    int index_ = 0;
};

}  // namespace game
