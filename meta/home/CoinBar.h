#pragma once
// The coin counter that screens place wherever the player's coins show.
//
// It shows GameData's balance as a plain whole number. While it is active it follows the
// balance: each change counts from the number shown to the new balance over half a second
// (a change in mid-count carries on from the number then shown); when it becomes active it shows
// the balance at once. Its plus button (UsePlus) opens the shop, or, in the restricted region,
// the free-coin offer while the player has watched at most four coin adverts today (after a
// network check). A screen that does not exist yet is replaced by the "coming soon" notice.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
}

namespace game {

class OutlinedText;

class CoinBar : public BaseUIComp {
public:
    static constexpr float kCountSeconds = 0.5f;
    static constexpr int kMaxFreeCoinAds = 4;

    bool UsePlus = true;
    engine::Handle<OutlinedText> TextValue;
    engine::Handle<engine::ui::Button> ButtonPlus;

    // The handler of GameData::OnCoinChanged.
    void OnCoinChanged();
    // The number shown now.
    int ShownValue() const;
    bool IsCounting() const { return t.IsActive(); }

    // What the plus button opens.
    static void OpenShop();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(int value);
    engine::Tweener t;
};

// The counter's look: a dark pill with the coin picture on its left and, when plus is set, the
// plus button on its right. Returns the widget; `coin` receives the coin picture's object (the
// place flying coins aim at).
CoinBar* BuildCoinBar(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos, bool plus,
                      engine::GameObject** coin = nullptr);

}  // namespace game
