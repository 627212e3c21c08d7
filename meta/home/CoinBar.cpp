/*
 * Keeps a coin label in step with the balance in GameData. OnEnable listens for coin changes and
 * writes the balance straight away, while OnCoinChanged starts a tween whose steps write the label
 * through Show. No count is stored apart from the label: ShownValue parses its text, which is how
 * a new count picks up where the last one stopped. OnDisable and OnDestroy undo the subscriptions
 * and the tween. BuildCoinBar makes the objects and fills in the handles these methods use.
 */
#include "meta/home/CoinBar.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/screens/MessageMenu.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <cmath>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

int Balance() { return GameData::IsInstanceValid() ? GameData::I()->Coin() : 0; }

// Opens a screen, or says it is coming when the game has none yet.
void PushOrNotice(std::string_view id) {
    if (engine::Templates::Has(MenuPath(id)))
        CanvasManager::Push(std::string(id));
    else
        MessageMenu::Show(eMessageText::ComingSoon);
}

}  // namespace

void CoinBar::OpenShop() {
    SoundExt::PlaySound(SoundSlot::common_button);
    if (!GameManager::MaybeChina()) {
        PushOrNotice(GlobalInfo::UIShopPopup);
        return;
    }
    // The advert count is read when the check calls back, not at the tap. With 4 watched, 4 <= 4
    // still opens the free-coin offer; with 5 the shop opens.
    GameManager::CheckNetwork([] {
        const int watched = GameData::IsInstanceValid() ? GameData::I()->Data.NumCoinAds : 0;
        PushOrNotice(watched <= kMaxFreeCoinAds ? GlobalInfo::UIFreeCoinPopup : GlobalInfo::UIShopPopup);
    });
}

void CoinBar::Start() {
    if (engine::ui::Button* plus = ButtonPlus.Get()) {
        plus->gameObject()->SetActive(UsePlus);
        if (UsePlus) plus->OnClick().Add([] { OpenShop(); }, this);
    }
    Show(Balance());
}

// Changes made while the bar was inactive were not heard, so the number jumps to the balance here
// instead of counting.
void CoinBar::OnEnable() {
    GameData::OnCoinChanged.Add([this] { OnCoinChanged(); }, this);
    t.Kill();
    Show(Balance());
}

void CoinBar::OnDisable() {
    GameData::OnCoinChanged.RemoveOwner(this);
    t.Kill();
}

void CoinBar::OnDestroy() {
    GameData::OnCoinChanged.RemoveOwner(this);
    // This handler was added by Start, not OnEnable, so it stays through a disable and goes only
    // here.
    if (engine::ui::Button* plus = ButtonPlus.Get()) plus->OnClick().RemoveOwner(this);
    t.Kill();
}

// Reads the number back from the label. A missing label, or text that is empty, not a number or
// too large for an int, gives 0.
int CoinBar::ShownValue() const {
    const OutlinedText* text = TextValue.Get();
    if (!text) return 0;
    const std::string& s = text->GetText();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0;
}

void CoinBar::Show(int value) {
    if (OutlinedText* text = TextValue.Get()) text->SetText(std::to_string(value));
}

void CoinBar::OnCoinChanged() {
    // The old count must stop before a new one starts, or both would write the label. If 100 to
    // 200 is halfway when the balance becomes 300, the new count runs from 150 to 300.
    t.Kill();
    const float from = static_cast<float>(ShownValue());
    const float to = static_cast<float>(Balance());
    engine::Handle<CoinBar> self(this);
    t = engine::Tweens::Value(from, to, kCountSeconds, [self](float v) {
        // Truncation shows whole coins already reached: on the way from 100 to 103, a value of
        // 102.9 shows 102.
        if (CoinBar* bar = self.Get()) bar->Show(static_cast<int>(std::trunc(v)));
    });
    t.SetEase(engine::Ease::Linear).SetTarget(this);
}

CoinBar* BuildCoinBar(GameObject* parent, Vec2 anchor, Vec2 pos, bool plus, GameObject** coin) {
    GameObject* root = kit::Node(parent, "CoinBar", anchor, pos, {380, 110});
    kit::AddImage(root, "Back", "bar_bg", {0.5f, 0.5f}, {0, 0}, {380, 96}, engine::ui::ImageType::Sliced);
    auto* icon = kit::AddImage(root, "Coin", "coin", {0, 0.5f}, {-14, 0}, {120, 120});
    icon->SetPreserveAspect(true);
    if (coin) *coin = icon->gameObject();
    // The number sits in the same place with or without the plus, so that the coin effect's own
    // counter lies exactly over the screen's.
    GameObject* valueArea = kit::Node(root, "Value", {0.5f, 0.5f}, {-6, 2}, {210, 84});
    OutlinedText* value = kit::AddLabel(valueArea, "", "0", 54, engine::Color::White(), engine::Color::Hex(0xF2F6FF),
                                        kit::kNavy, 5);
    auto* bar = root->AddComponent<CoinBar>();
    // The plus button is built either way; Start reads this flag and hides the button when it is
    // false.
    bar->UsePlus = plus;
    bar->TextValue.Reset(value);
    auto* plusImage = kit::AddImage(root, "ButtonPlus", "button_green", {1, 0.5f}, {16, 2}, {96, 96});
    plusImage->SetRaycastTarget(true);
    kit::AddImage(plusImage->gameObject(), "Plus", "icon_plus", {0.5f, 0.5f}, {0, 4}, {56, 56})->SetPreserveAspect(true);
    auto* button = plusImage->gameObject()->AddComponent<engine::ui::Button>();
    button->SetPressScale(0.92f);
    bar->ButtonPlus.Reset(button);
    return bar;
}

}  // namespace game
