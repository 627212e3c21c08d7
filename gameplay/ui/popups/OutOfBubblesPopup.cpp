/*
 * Offers a level that has run out of moves a continue for coins, a continue for an advert, or its
 * end. Init settles the offer number and the moves it gives, and those moves are both shown on the
 * advert button and granted later. Coins act at once in OnPlayOn, while an advert answers through
 * OnAdsResult, possibly much later, so a ticket ties each answer to its request. Both ways of
 * continuing check that the level still has no result before they hand moves to the level flow.
 */
#include "gameplay/ui/popups/OutOfBubblesPopup.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "monetisation/ads/GameAds.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

// The template and Init both use this pair. SetCaptionParameter compares the term with the one on
// the caption, so a different term in either place would drop the translation for the English
// text.
constexpr std::string_view kAdsTerm = "OutOfMovesAds_Name";
constexpr std::string_view kAdsEnglish = "+{[ValueNum]} moves";

// The moves of an offer. A remote value of no moves or fewer would sell an advert for nothing
// (or take moves away): the built-in number of that offer applies instead.
int MovesForOffer(int offer) {
    // Offer 1 or lower takes the default at index 0 and any higher offer the one at index 1, so
    // offer 3 gets the same default as offer 2.
    const int fallback = GameRemoteConfig::OutOfMoveDefault[offer <= 1 ? 0 : 1];
    GameRemoteConfig* remote = GameRemoteConfig::I();
    const int moves = remote ? remote->GetOutOfMoveNumAds(offer) : fallback;
    if (moves > 0) return moves;
    engine::Log::Warning("out of moves: the remote offer {} gives {} moves; using {}", offer, moves, fallback);
    return fallback;
}

// An advert request will show an advert and answer; otherwise the advert layer answers at once
// (offline) or never (none ready, another one up).
bool AdvertWillAnswerLater() {
    // False leaves the buttons usable. Locking them for an answer that does not come would trap
    // the player, since the back key does nothing here.
    if (!Utility::HasInternet()) return false;
    if (!GameAds::IsRewardAvailable({}, {}, false)) return false;
    return !GameAds::IsFullscreenAdShowing();
}

}  // namespace

void OutOfBubblesPopup::Awake() {
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* b = ButtonPlayOn.Get()) b->OnClick().Add([this] { OnPlayOn(); }, this);
    if (auto* b = ButtonAds.Get()) b->OnClick().Add([this] { OnAds(); }, this);
}

void OutOfBubblesPopup::OnDestroy() {
    for (auto* b : {ButtonQuit.Get(), ButtonPlayOn.Get(), ButtonAds.Get()})
        if (b) b->OnClick().RemoveOwner(this);
}

void OutOfBubblesPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_outofmoves);
    // A new offer: an answer still on its way belongs to the last one.
    ++ticket_;
    // The raised ticket makes a late answer return before it unlocks anything, so a lock left by
    // that request has to be cleared here.
    SetButtonsLocked(false);

    int offer = 0;
    // The opening parameter comes first, then the flow's open offer, then 1. Opened with 0 while
    // the flow says 2, the popup uses offer 2.
    if (auto n = UIParamNumber(initParams, 0)) offer = int(*n);
    if (offer <= 0)
        if (LevelFlow* flow = levelpopups::CurrentFlow()) offer = flow->OfferNumber();
    if (offer <= 0) offer = 1;
    offer_ = offer;
    // Kept in the field because OnAdsResult grants this number: the player gets what the button
    // promised even if the remote value changes meanwhile.
    amountMoveAds = MovesForOffer(offer);
    levelpopups::SetCaptionParameter(TextAds.Get(), kAdsTerm, kAdsEnglish, GlobalInfo::ParamNum,
                                     std::to_string(amountMoveAds));
    if (auto* price = TextPrice.Get()) price->SetText(std::to_string(kContinueCoinPrice));
}

void OutOfBubblesPopup::SetButtonsLocked(bool locked) {
    // The flag goes with the greyed buttons because the handlers are public and check it
    // themselves, so a direct call is refused too.
    waitingAdvert_ = locked;
    for (auto* b : {ButtonQuit.Get(), ButtonPlayOn.Get(), ButtonAds.Get()})
        if (b) b->SetInteractable(!locked);
}

void OutOfBubblesPopup::OnQuit() {
    // Giving up while an advert plays would end the very level its reward is meant to continue.
    if (!IsOpen() || waitingAdvert_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    Pop();
    SoundExt::PlaySound(SoundSlot::popup_out);
    if (LevelFlow* flow = levelpopups::CurrentFlow()) flow->ShowGameover();
}

void OutOfBubblesPopup::OnPlayOn() {
    if (!IsOpen() || waitingAdvert_) return;
    GameData* data = GameData::I();
    // Missing game data counts as too few coins. With 149 coins a shop or free-coin popup opens;
    // with exactly 150 the purchase goes on.
    if (!data || data->Coin() < kContinueCoinPrice) {
        // Coins first; this offer stays open behind.
        const bool freeCoin = data && data->Data.NumCoinAds <= kMaxCoinAdsForFreeCoin && GameManager::IsChina;
        // A NumCoinAds of 4 or less together with IsChina opens the free-coin popup. A count of 5,
        // or no game data, opens the shop.
        CanvasManager::Push(std::string(freeCoin ? GlobalInfo::UIFreeCoinPopup : GlobalInfo::UIShopPopup));
        return;
    }
    // Coins are taken only for a level that still waits for its continue.
    if (!levelpopups::LevelInPlay()) {
        engine::Log::Warning("out of moves: no level waits for a continue; nothing bought");
        Pop();
        return;
    }
    SoundExt::PlaySound(SoundSlot::common_button);
    data->CoinSpend(kContinueCoinPrice, GameData::CoinReason::Continue);
    // LevelInPlay was true above, which means the flow is not null here. False marks a continue
    // that was not earned by an advert.
    levelpopups::CurrentFlow()->OnContinue(false, kContinueMoves);
    data->AddBooster(BoosterType::Laser, 1);
    Pop();
}

void OutOfBubblesPopup::OnAds() {
    if (!IsOpen() || waitingAdvert_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    // Raised before the request so that an answer arriving inside ShowReward already matches. If
    // ticket_ goes from 4 to 5, the request carries 5; its answer moves ticket_ to 6, and a
    // repeated answer with 5 is ignored.
    const std::uint64_t ticket = ++ticket_;
    // The lock has to come before ShowReward: if the answer came during that call, locking
    // afterwards would undo its unlock for good.
    if (AdvertWillAnswerLater()) SetButtonsLocked(true);
    // The answer may come after the popup is destroyed; the handle then yields null and the answer
    // is dropped.
    engine::Handle<OutOfBubblesPopup> self(this);
    GameAds::ShowReward(
        [self, ticket](bool rewarded) {
            if (auto* p = self.Get()) p->OnAdsResult(ticket, rewarded);
        },
        kAdsLocation, kAdsItemKind, true);
}

void OutOfBubblesPopup::OnAdsResult(std::uint64_t ticket, bool rewarded) {
    if (ticket != ticket_) return;
    ++ticket_;
    // Unlocked before the reward is looked at, so an advert without a reward leaves the popup open
    // with its choices usable.
    SetButtonsLocked(false);
    if (!rewarded || !IsOpen()) return;
    // The level may have got a result, or its flow may be gone, while the advert played. Past this
    // check the flow is not null.
    if (!levelpopups::LevelInPlay()) return;
    levelpopups::CurrentFlow()->OnContinue(true, amountMoveAds);
    // Only the continue for an advert hides ThreeMovesButton; the one for coins leaves it as it
    // is.
    if (auto* menu = CanvasManager::GetMenuAs<InGameMenu>(std::string(GlobalInfo::UIMenuInGame)))
        if (menu->ThreeMovesButton) menu->ThreeMovesButton->SetActive(false);
    Pop();
}

// ---- template -----------------------------------------------------------------------------------

GameObject* BuildOutOfBubblesPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<OutOfBubblesPopup>(scene, parent, "OutOfBubblesPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1180}, "");
    levelpopups::SetTitle(frame.title, "OutOfMoves_Name", "Out of Moves");
    GameObject* panel = frame.panel;

    // The launcher, empty: a ball-less ring with a soft glow.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 1}, {0, -130}, {260, 260});
    kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {380, 380})->SetColor({1, 0.9f, 0.6f, 0.8f});
    kit::AddImage(icon, "Ring", "booster_ring", {0.5f, 0.5f}, {0, 0}, {220, 220})->SetPreserveAspect(true);
    kit::AddImage(icon, "Plus", "icon_plus", {0.5f, 0.5f}, {0, 0}, {110, 110})->SetPreserveAspect(true);
    kit::AddIdleBob(icon, {0, 12}, 2.2f);

    GameObject* body = kit::Node(panel, "Question", {0.5f, 1}, {0, -410}, {760, 90});
    levelpopups::Caption(body, "OutOfMovesContent_Name", "Keep playing?", 56);

    // Continue for coins: five moves and a Laser.
    const bool playOnTerm = engine::Localization::Has("PlayOn_Name");
    engine::ui::Button* playOn = kit::AddButton(panel, "ButtonPlayOn", kit::ButtonColour::Green,
                                                playOnTerm ? "PlayOn_Name" : "", {0.5f, 1}, {0, -530}, {640, 170}, 56);
    // Without a translation the label is built from the constant and reads "+5 moves". The stretch
    // keeps it clear of the price on the right and the Laser below.
    if (auto* label = playOn->gameObject()->GetComponentInChildren<OutlinedText>(true)) {
        if (!playOnTerm) label->SetText(fmt::format("+{} moves", OutOfBubblesPopup::kContinueMoves));
        engine::ui::RectOf(label->gameObject())->Stretch({30, 70}, {-210, -10});
    }
    GameObject* price = kit::Node(playOn->gameObject(), "Price", {1, 0.5f}, {-30, 4}, {200, 90});
    kit::AddImage(price, "Coin", "coin", {0, 0.5f}, {0, 0}, {76, 76})->SetPreserveAspect(true);
    GameObject* priceText = kit::Node(price, "Value", {1, 0.5f}, {0, 0}, {120, 90});
    // The text here is a first filling: Init writes kContinueCoinPrice over it at each opening, so
    // a new price is set in the constant.
    popup->TextPrice.Reset(levelpopups::Caption(priceText, "", "150", 52));
    // The Laser that comes with it.
    GameObject* laser = kit::Node(playOn->gameObject(), "Laser", {0, 0}, {150, 18}, {150, 56});
    kit::AddImage(laser, "Icon", "icon_laser", {0, 0.5f}, {0, 0}, {52, 52})->SetPreserveAspect(true);
    GameObject* laserText = kit::Node(laser, "Text", {1, 0.5f}, {0, 0}, {90, 56});
    levelpopups::Caption(laserText, "", "+1", 38);
    popup->ButtonPlayOn.Reset(playOn);

    // Continue for an advert.
    GameObject* ads = kit::Node(panel, "AdsContent", {0.5f, 1}, {0, -730}, {640, 170});
    engine::ui::Button* adsButton =
        kit::AddButton(ads, "ButtonAds", kit::ButtonColour::Blue, "", {0.5f, 0.5f}, {0, 0}, {640, 170}, 56);
    // The button's own label is hidden because TextAds, placed beside the video icon, carries the
    // wording and the number of moves.
    if (auto* label = adsButton->gameObject()->GetComponentInChildren<OutlinedText>(true))
        label->gameObject()->SetActive(false);
    kit::AddImage(adsButton->gameObject(), "Video", "icon_video", {0, 0.5f}, {40, 8}, {110, 110})->SetPreserveAspect(true);
    GameObject* adsText = kit::FillNode(adsButton->gameObject(), "Text", {170, 26}, {-30, -10});
    popup->TextAds.Reset(levelpopups::Caption(adsText, kAdsTerm, kAdsEnglish, 56));
    popup->ButtonAds.Reset(adsButton);
    popup->AdsContent.Reset(ads);

    // As with the play-on button, a missing term means an empty one for the button and English
    // text set by hand.
    const bool giveUpTerm = engine::Localization::Has("GiveUp_Name");
    engine::ui::Button* quit = kit::AddButton(panel, "ButtonQuit", kit::ButtonColour::Red,
                                              giveUpTerm ? "GiveUp_Name" : "", {0.5f, 0}, {0, 70}, {420, 140}, 52);
    if (!giveUpTerm)
        if (auto* label = quit->gameObject()->GetComponentInChildren<OutlinedText>(true)) label->SetText("Give Up");
    popup->ButtonQuit.Reset(quit);
    root->SetActive(false);
    return root;
}

}  // namespace game
