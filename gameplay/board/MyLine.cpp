/*
 * Traces the flight a shot would take through the physics world and shows it with a fixed set of
 * dots and one marker. UpdateLine parks the dots, rebuilds the path by repeated circle casts and
 * lays dots along each segment. It then passes the last contact to a landing routine, and those
 * routines report a free cell through SetLanding. Build has to run first, because it creates the
 * dots and supplies the board used for collider syncing and cell lookups. Dots not in use sit at
 * kParked, which is also how LateUpdate tells which ones to leave alone.
 */
#include "gameplay/board/MyLine.h"

#include "state/GameConfig.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int kDotOrder = 20;
constexpr int kMarkerOrder = 19;
const engine::Color kDotGrey{0.75f, 0.75f, 0.75f, 1.0f};

// Null when the hit has no collider component or its object carries no Ball. UpdateLine then falls
// back to the nearest free cell, unless a laser is armed.
Ball* BallOf(const engine::RaycastHit& hit) {
    engine::Collider2D* c = engine::Collider2D::FromHit(hit);
    return c ? c->gameObject()->GetComponent<Ball>() : nullptr;
}

}  // namespace

void MyLine::Build(LevelManager* board) {
    board_ = board;
    engine::Scene& scene = gameObject()->GetScene();
    DefaultSprite = engine::Art::Sprite("aim_dot");
    engine::SpritePtr dot = DefaultSprite;
    for (int i = 0; i < Settings.MaxDot; ++i) {
        engine::GameObject* d = scene.CreateObject("Dot", gameObject());
        d->transform().SetLocalScale(kDotScale);
        auto* outer = d->AddComponent<engine::SpriteRenderer>();
        outer->sprite = dot;
        outer->sortingOrder = kDotOrder;
        engine::GameObject* innerObject = scene.CreateObject("Inner", d);
        // The inner dot is a child, so its scale is relative: 1.6 * 0.55 = 0.88 at rest. The pulse
        // LateUpdate puts on the outer dot carries it along.
        innerObject->transform().SetLocalScale(0.55f);
        auto* inner = innerObject->AddComponent<engine::SpriteRenderer>();
        inner->sprite = dot;
        inner->sortingOrder = kDotOrder + 1;
        inner->color = kDotGrey;
        // The three lists grow together, so one index names the same dot in each.
        dots_.push_back(d);
        dotRenders_.push_back(outer);
        dotRenders02_.push_back(inner);
    }
    marker_ = scene.CreateObject("TempBall", gameObject());
    markerRender_ = marker_->AddComponent<engine::SpriteRenderer>();
    markerRender_->sprite = engine::Art::Sprite("landing_mark");
    markerRender_->sortingOrder = kMarkerOrder;
    markerRender_->color = engine::Color{1, 1, 1, 0.85f};
    ParkDots();
    ParkMarker();
}

float MyLine::GetAngleZero(engine::Vec2 t, engine::Vec2 target) {
    return std::atan2(target.y - t.y, target.x - t.x) * engine::kRad2Deg;
}

engine::SpritePtr MyLine::DotSprite() const { return dotRenders_.empty() ? nullptr : dotRenders_.front()->sprite; }

engine::Color MyLine::DotColor() const { return dotRenders_.empty() ? engine::Color{} : dotRenders_.front()->color; }
engine::Color MyLine::DotInnerColor() const {
    return dotRenders02_.empty() ? engine::Color{} : dotRenders02_.front()->color;
}

engine::Vec2 MyLine::DotPosition(int i) const {
    return i >= 0 && size_t(i) < dots_.size() ? dots_[size_t(i)]->transform().Position() : kParked;
}

void MyLine::LateUpdate() {
    // The phase advances by one full turn every kPulseSeconds.
    const double phase = engine::Time::TimeSinceStart() / kPulseSeconds * 2.0 * 3.14159265358979;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        engine::GameObject* d = dots_[i];
        if (d->transform().Position() == kParked) continue;
        // Even dots run half a turn ahead of odd ones. When an even dot peaks at 1.6 * 1.14 =
        // 1.824, its odd neighbours are at 1.6 * 0.86 = 1.376.
        const double wave = std::sin(phase + (i % 2 == 0 ? 3.14159265358979 : 0.0));
        d->transform().SetLocalScale(kDotScale * (1.0f + kPulseAmount * float(wave)));
    }
}

void MyLine::ParkDots() {
    for (auto* d : dots_) d->transform().SetPosition(kParked);
    // PlaceDots continues from index_, so without this reset a new path would start at the dot
    // where the old one ended.
    index_ = 0;
}

void MyLine::ParkMarker() {
    if (marker_) marker_->transform().SetPosition(kParked);
}

// Path, HasLanding and the landing cell keep their values here; only the drawing is taken away.
void MyLine::HideLine() {
    if (!IsShowLine) return;
    ParkDots();
    ParkMarker();
    IsShowLine = false;
}

void MyLine::SetColor(engine::Color main, engine::Color second) {
    for (auto* r : dotRenders_) r->color = main;
    for (auto* r : dotRenders02_) r->color = second;
}

void MyLine::ChangeDotSprite(const engine::SpritePtr& sprite, engine::Color main, engine::Color second) {
    for (auto* r : dotRenders_) {
        r->sprite = sprite;
        r->color = main;
    }
    for (auto* r : dotRenders02_) r->color = second;
}

// Puts a dot every DotSpacing along the segment and one exactly at its end: a length of 1.5 with
// spacing 0.7 gives dots at 0.7, 1.4 and 1.5. The start gets none, since the previous segment
// already ended there. index_ runs on from segment to segment, so MaxDot limits the whole path and
// a long one simply stops being drawn. The spacing must be positive, or the remaining dots all
// pile up on the start.
void MyLine::PlaceDots(engine::Vec2 from, engine::Vec2 to) {
    float length = engine::Vec2::Distance(from, to);
    if (length <= 0) return;
    engine::Vec2 u = (to - from) / length;
    float h = 0;
    while (size_t(index_) < dots_.size()) {
        h = std::min(h + Settings.DotSpacing, length);
        dots_[size_t(index_)]->transform().SetPosition(from + u * h);
        ++index_;
        if (h >= length) break;
    }
}

// True means the path was computed, not that the shot settles: a cast that meets nothing also
// returns true. Callers need HasLanding before they use LandingCell or LandingPoint.
bool MyLine::UpdateLine(engine::Vec2 s, engine::Vec2 v) {
    v = v.Normalized();
    HasLanding = false;
    // After normalising, 0.1 is about 5.7 degrees above the horizontal.
    if (v.y <= 0.1f) {
        HideLine();
        return false;
    }
    ParkDots();
    Path.assign(1, s);
    BoundHits.assign(1, false);
    PathBounces.assign(1, false);
    IsHitTop = false;
    if (!board_) return false;
    // The casts read colliders, which otherwise follow their objects only once per frame, so balls
    // moved this frame would be met at their old places.
    board_->SyncColliders();
    engine::PhysicsWorld& world = engine::Physics2D::World();
    std::vector<engine::ColliderId> switchedOff;
    // Grazed balls are disabled in the shared physics world, so they must be enabled again before
    // this method ends. It also happens at each bounce, because a ball grazed on one segment may
    // squarely block the next.
    auto switchOn = [&] {
        for (auto id : switchedOff) world.SetEnabled(id, true);
        switchedOff.clear();
    };

    engine::Vec2 from = s, dir = v;
    int segment = 0;
    // A laser's beam goes straight: one segment, no bounce.
    const bool laser = board_->BoosterBall && board_->BoosterBall->BoosterType == game::BoosterType::Laser;
    const int maxGoc = laser ? 1 : Settings.MaxGoc;
    // Each pass either ends the path, starts a new segment (at most MaxGoc) or switches a grazed
    // ball off; the guard only stops a damaged board from looping.
    for (int guard = 0; guard < 4096; ++guard) {
        engine::RaycastHit hit = world.CircleCast(from, Settings.Radius, dir, Settings.CastLength, Settings.MaskCheck);
        if (!hit) break;  // nothing to stop the shot: no landing point
        // Mirrors the direction travelled about the surface normal: heading (0.6, 0.8) into a wall
        // with normal (-1, 0) leaves as (-0.6, 0.8).
        engine::Vec2 r = engine::Vec2::Reflect((hit.centroid - from).Normalized(), hit.normal).Normalized();
        // The centre of the shot at contact, one radius off the surface: touching that wall at x =
        // 3 with radius 0.3 gives x = 2.7.
        engine::Vec2 q = hit.point + hit.normal * Settings.Radius;
        enum class Kind { Ball, Top, Wall } kind;
        Ball* ball = nullptr;
        if (world.CompareTag(hit.collider, GameConfig::TagBall)) {
            // Recorded before the graze test, while a top contact records nothing, so BoundHits
            // can differ in length from Path. PathBounces is the list to index alongside Path.
            BoundHits.push_back(false);
            engine::RaycastHit narrow =
                world.CircleCast(from, Settings.Radius2, dir, Settings.CastLength, Settings.MaskCheck);
            // The narrow cast must reach this same ball first. If it misses or meets something
            // else, the ball is disabled and the segment is cast again from the same start,
            // without using up a bounce.
            if (!narrow || narrow.collider != hit.collider) {
                // Only grazed: look again without it.
                world.SetEnabled(hit.collider, false);
                switchedOff.push_back(hit.collider);
                continue;
            }
            kind = Kind::Ball;
            ball = BallOf(hit);
        } else if (world.CompareTag(hit.collider, "Top")) {
            IsHitTop = true;
            kind = Kind::Top;
        } else {
            BoundHits.push_back(true);
            kind = Kind::Wall;
        }
        Path.push_back(q);
        PathBounces.push_back(kind == Kind::Wall);
        PlaceDots(from, q);
        IsShowLine = true;
        // A limit of 20 segments allows 19 bounces, and the laser's limit of 1 allows none.
        if (kind == Kind::Wall && segment + 1 < maxGoc) {
            switchOn();
            from = q;
            dir = r;
            ++segment;
            continue;
        }
        if (kind == Kind::Top) {
            LandAtTop(q);
        } else if (kind == Kind::Ball && ball) {
            LandAtBall(ball, q);
        } else if (laser) {
            // The beam ends at the wall; nothing settles anywhere.
        } else {
            engine::Log::Warning("aim: the path ended on a wall with no bounce left; settling nearby");
            LandNearest(q);
        }
        break;
    }
    // Reached by every way out of the loop, including the guard running out, so no ball stays
    // disabled.
    switchOn();
    if (marker_) marker_->transform().SetPosition(HasLanding ? LandingPoint : kParked);
    return true;
}

// The one place that sets HasLanding to true, so the cell and its world point are always updated
// together with it.
void MyLine::SetLanding(RowCol cell) {
    LandingCell = cell;
    LandingPoint = board_->CellWorldPosition(cell);
    HasLanding = true;
}

bool MyLine::LandAtBall(Ball* hit, engine::Vec2 q) {
    if (!hit->IsOnBoard()) return LandNearest(q);
    const BoardMap& map = board_->Board();
    RowCol at = hit->Cell();
    engine::Vec2 centre = board_->CellWorldPosition(at);
    // Example: a touch at 350 degrees becomes 380 and wraps to 20, which is sector 0; one at 100
    // becomes 130, which is sector 2. The 30 degree shift centres sector 0 on the right-hand
    // neighbour, covering -30 to 30.
    float a = std::atan2(q.y - centre.y, q.x - centre.x) * engine::kRad2Deg;
    if (a < 0) a += 360.0f;
    Angle = a + 30.0f;
    if (Angle > 360.0f) Angle -= 360.0f;
    int first = 5;
    for (int i = 0; i < HexGrid::kDirections; ++i)
        if (Angle <= 60.0f * float(i + 1)) {
            first = i;
            break;
        }
    for (int j = 0; j < HexGrid::kDirections; ++j) {
        int k = (first + j) % HexGrid::kDirections;
        // The sector number doubles as the neighbour direction, so HexGrid must number its
        // directions counter-clockwise from the right.
        RowCol candidate = HexGrid::Neighbour(at, k);
        if (map.IsTaken(candidate)) continue;
        GocIndex = k;
        SetLanding(candidate);
        return true;
    }
    return LandNearest(q);
}

float MyLine::SnapTopX(float localX, const HexGrid& grid) {
    // With half-unit centres 1.3 becomes 1.5 and -1.3 becomes -1.5. With whole units 2.5 becomes 2
    // and 3.5 becomes 4.
    float x = grid.IsOdd() ? std::trunc(localX) + (localX > 0 ? 0.5f : -0.5f) : std::rint(localX);
    // An end cell of an even-width top row must not snap past the row's last centre.
    return std::clamp(x, grid.RowMinX(0), grid.RowMaxX(0));
}

bool MyLine::LandAtTop(engine::Vec2 q) {
    const HexGrid& grid = board_->Board().Grid();
    engine::Vec2 local = board_->Content->transform().InverseTransformPoint(q);
    float x = SnapTopX(local.x, grid);
    RowCol cell = grid.NearestCell({x, local.y});
    engine::Vec2 centre = grid.LocalPosition(cell);
    // This only logs, and the landing goes on with the nearest cell. Since x is already snapped, a
    // difference in height can trigger it too.
    if (engine::Vec2::Distance(centre, {x, local.y}) > 1e-3f)
        engine::Log::Warning("aim: top landing ({:.4f}, {:.4f}) is off the grid", x, local.y);
    if (board_->Board().IsTaken(cell)) return LandNearest(q);
    GocIndex = 0;
    SetLanding(cell);
    return true;
}

bool MyLine::LandNearest(engine::Vec2 q) {
    const BoardMap& map = board_->Board();
    const HexGrid& grid = map.Grid();
    engine::Vec2 local = board_->Content->transform().InverseTransformPoint(q);
    RowCol best;
    float bestD = 1e30f;
    // Scans past RowsInUse() so that cells just beyond the used rows can be chosen as well.
    int rows = map.RowsInUse() + 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid.CellsInRow(r); ++c) {
            if (map.IsTaken({r, c})) continue;
            float d = (grid.LocalPosition({r, c}) - local).SqrLength();
            // The strict comparison gives a tie to the lower row index, then to the lower column.
            if (d < bestD) {
                bestD = d;
                best = {r, c};
            }
        }
    // Every scanned cell was taken. HasLanding stays false and UpdateLine parks the marker.
    if (best.IsNone()) return false;
    SetLanding(best);
    return true;
}

}  // namespace game
