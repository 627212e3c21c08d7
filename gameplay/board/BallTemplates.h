#pragma once
// Ball templates by the name the ball catalogue gives (BallConfigItem::Template): which Ball class
// a kind uses and the overlay it shows. Each template has its own pool, "Ball/<name>".
//
// The plain ball and the kinds that are a plain ball with an overlay are registered here; the
// special kinds register their own classes. A template name nobody registered plays as the plain
// ball (logged once per name).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Ball;

struct BallTemplate {
    // Adds the ball component (Ball or a class derived from it) to a new ball object.
    std::function<Ball*(engine::GameObject* root)> addBall;
    std::string overlaySprite;  // engine::Art name; empty for none
    // The overlay is the question mark: shown only while the ball is a question ball.
    bool questionOverlay = false;
    // The overlay is the chain: shown only while the ball still has it.
    bool chainOverlay = false;
};

class BallTemplates {
public:
    static void Register(const std::string& name, BallTemplate templ);
    // The template registered under name, or the plain one.
    static const BallTemplate& Find(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // The pool of a template (created on first use).
    static std::string PoolName(std::string_view name);
    // Every pool made so far.
    static std::vector<std::string> PoolNames();
};

}  // namespace game
