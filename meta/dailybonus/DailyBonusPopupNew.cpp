/*
 * Shows the daily bonus calendar and pays for claimed or recovered days. The template function
 * makes the frame and fills the handles, Build adds a card for each configured day, and UpdateUI
 * redraws everything from GameData and DecideDailyBonusView. Claim and both recover paths meet in
 * GrantWithCoins, which hands the payout to the coin-flight popup as a callback;
 * GrantDailyBonusDay then pays, marks the day and saves. busy_ blocks a second payout between the
 * press and that callback, and tweens and callbacks hold handles because the popup may be
 * destroyed first.
 */
#include "meta/dailybonus/DailyBonusPopupNew.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/tracking/GameTracking.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "state/config/ConfigTypes.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::RectOf;
using engine::ui::RectTransform;

namespace {

const std::string kIdentifier(GlobalInfo::UIDailyBonusPopup);

// The picture of each reward kind, by its value.
constexpr std::array<const char*, 7> kRewardSprites{"coin", "coin_stack", "coin_stack", "icon_bomb",
                                                    "icon_rainbow", "icon_thunder", "icon_laser"};

// Null until a GlobalInfo instance exists; LookColour and LookSprite then return the caller's
// fallback, so cards can be built without it.
const GlobalInfo* Looks() { return GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr; }

engine::Color LookColour(engine::Color GlobalInfo::*field, engine::Color fallback) {
    const GlobalInfo* g = Looks();
    return g ? g->*field : fallback;
}

std::string LookSprite(std::string GlobalInfo::*field, std::string fallback) {
    const GlobalInfo* g = Looks();
    return g ? g->*field : fallback;
}

const DailyBonusConfigNew& Calendar() { return GameConfig::Values().dailyBonusConfigNew; }

int Multiplier() {
    const SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    // At least 1, so a missing manager or a multiplier of 0 still pays the plain reward.
    return sub ? std::max(1, sub->GetMultipDailyReward()) : 1;
}

void SetSprite(Image* image, const std::string& name) {
    if (image) image->SetSprite(engine::Art::Sprite(name));
}

// The English month names the date text shows.
constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// ---- reward icons and areas --------------------------------------------------------------------

void RewardIcon::SetData(RewardType type) {
    const int value = static_cast<int>(type);
    // The reward kind's number is the picture's index. BuildCard fills IconReward in the order of
    // kRewardSprites, so value 3 shows "icon_bomb"; reordering that array would put wrong pictures
    // on rewards.
    for (std::size_t i = 0; i < IconReward.size(); ++i)
        if (Image* image = IconReward[i].Get()) image->gameObject()->SetActive(static_cast<int>(i) == value);
}

void RewardIcon::UpdateUI(bool claimed) {
    for (auto& icon : IconReward)
        if (Image* image = icon.Get()) image->SetGrey(claimed);
}

void AreaRewardInfo::SetData(const std::vector<RewardItemNew>& rewards) {
    // Slots past the end of the list are reset as well. With two slots and one reward, the second
    // gets RewardType::None and an empty amount, so nothing from an earlier call is left.
    for (std::size_t i = 0; i < AreaIcon.size(); ++i)
        if (RewardIcon* icon = AreaIcon[i].Get())
            icon->SetData(i < rewards.size() ? rewards[i].rewardType : RewardType::None);
    for (std::size_t i = 0; i < AmountText.size(); ++i)
        if (OutlinedText* text = AmountText[i].Get())
            text->SetText(i < rewards.size() ? fmt::format("x{}", rewards[i].Amount) : std::string());
}

void AreaRewardInfo::UpdateUI(bool claimed) {
    for (auto& icon : AreaIcon)
        if (RewardIcon* i = icon.Get()) i->UpdateUI(claimed);
}

// ---- day cards ---------------------------------------------------------------------------------

void DailyBonusRewardItem::SetData(const DailyBonusConfigNewItem& day, bool isSpecial) {
    // Reads `special`, so SetSpecial must be called before this; otherwise a strip card would take
    // the ordinary colours and the day's ordinary rewards.
    mConfig = day;
    big_ = isSpecial;
    if (LocalizedText* t = DayText.Get()) t->SetTerm(fmt::format("Day {}_Name", day.id));
    // Starts invisible, so the first UpdateUI fades the outline in from nothing.
    if (Image* outline = OutLineSelect.Get()) outline->SetAlpha(0);
    if (special)
        colorAmountBG = LookColour(&GlobalInfo::Special_Color, engine::Color::White());
    else if (big_)
        colorAmountBG = LookColour(&GlobalInfo::BigSize_Color, engine::Color::White());
    else
        colorAmountBG = LookColour(&GlobalInfo::Normal_Color, engine::Color::White());
    // The colour and the background sprite are kept in members because UpdateUI replaces them
    // while the card is the current day and puts them back afterwards.
    if (Image* plate = AmountBG.Get()) plate->SetColor(colorAmountBG);
    if (!special) {
        spriteItemBG = big_ ? LookSprite(&GlobalInfo::itemBG_Special, "panel_dark")
                            : LookSprite(&GlobalInfo::itemBG_Normal, "panel_inset");
        SetSprite(ItemBG.Get(), spriteItemBG);
    }
    if (AreaRewardInfo* info = AreaInfo.Get()) {
        // A strip card shows only the special reward, and the same day's card in the rows shows
        // only the ordinary ones. GrantDailyBonusDay pays both.
        if (special && day.rewardSpecial)
            info->SetData({*day.rewardSpecial});
        else
            info->SetData(day.rewardItems);
    }
}

void DailyBonusRewardItem::UpdateUI() {
    const GameData* data = GameData::I();
    const int index = data ? data->Data.DailyBonusIndex : 0;
    // Day ids count from 1 and DailyBonusIndex from 0: index 2 is the card with id 3, whose
    // claimed flag is number 2.
    current_ = mConfig.id == index + 1;
    done_ = data && data->GetStatusReward(mConfig.id - 1);
    const bool highlight = current_ && !done_;

    if (Image* outline = OutLineSelect.Get()) {
        // An earlier call may have left an endless pulse on this outline; unless it is stopped, it
        // would go on writing the alpha against the new fade.
        engine::Tweens::Kill(outline);
        engine::Handle<Image> h(outline);
        engine::Handle<DailyBonusRewardItem> self(this);
        engine::Tweens::To(
            outline, [h] { return h.Get() ? h.Get()->Alpha() : 0.0f; },
            [h](float a) {
                if (Image* i = h.Get()) i->SetAlpha(a);
            },
            highlight ? 1.0f : 0.0f, DailyBonusPopupNew::kFadeSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([h, self] {
                DailyBonusRewardItem* card = self.Get();
                Image* i = h.Get();
                // Checked again when the fade ends, as the card may be gone or its state changed.
                // Cards that faded to 0 stop here, and only the unclaimed current day goes on to
                // pulse.
                if (!card || !i || !card->current_ || card->done_) return;
                // Swings between full and half alpha, half a second each way, until the next
                // UpdateUI kills it.
                engine::Tweens::To(
                    i, [h] { return h.Get() ? h.Get()->Alpha() : 0.0f; },
                    [h](float a) {
                        if (Image* img = h.Get()) img->SetAlpha(a);
                    },
                    0.5f, 0.5f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
            });
    }

    // The same choice as in SetData, so reward i here belongs to the icon and glow circle of slot
    // i.
    const std::vector<RewardItemNew>& rewards =
        special && mConfig.rewardSpecial ? std::vector<RewardItemNew>{*mConfig.rewardSpecial} : mConfig.rewardItems;
    for (std::size_t i = 0; i < GlowCircle.size(); ++i) {
        Image* glow = GlowCircle[i].Get();
        if (!glow) continue;
        engine::Tweens::Kill(glow->gameObject());
        // Values above 2 are the booster pictures of kRewardSprites (bomb, rainbow, thunder,
        // laser); the coin pictures, 0 to 2, get no glow.
        const bool booster = current_ && i < rewards.size() && static_cast<int>(rewards[i].rewardType) > 2;
        glow->gameObject()->SetActive(booster);
        // A killed pulse can stop at any scale between 0.75 and 1, so the next one has to start
        // from full size.
        glow->gameObject()->transform().SetLocalScale({1, 1});
        if (booster)
            engine::Tweens::Scale(glow->gameObject(), 0.75f, 0.5f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
    }

    if (GameObject* check = CheckDone.Get()) check->SetActive(done_);
    if (AreaRewardInfo* info = AreaInfo.Get()) info->UpdateUI(done_);
    if (Image* bg = ItemBG.Get()) bg->SetGrey(done_);
    if (Image* plate = AmountBG.Get()) plate->SetGrey(done_);
    // Strip cards keep their own background. An ordinary card wears the selected look while it is
    // the current day and gets back what SetData stored once the calendar moves on.
    if (!special) {
        if (current_) {
            SetSprite(ItemBG.Get(), LookSprite(&GlobalInfo::itemBG_Selected, "panel"));
            if (Image* plate = AmountBG.Get()) plate->SetColor(LookColour(&GlobalInfo::Special_Color, engine::Color::White()));
        } else {
            SetSprite(ItemBG.Get(), spriteItemBG);
            if (Image* plate = AmountBG.Get()) plate->SetColor(colorAmountBG);
        }
    }
    if (GameObject* effect = AreaEffect.Get()) effect->SetActive(highlight);
}

namespace {

// A card: its background, outline, glow, day label, reward icons with their amounts on the plate
// and the done mark. A big card is two cards wide and holds `slots` rewards side by side.
DailyBonusRewardItem* BuildCard(GameObject* parent, const std::string& name, Vec2 pos, float width, int slots) {
    // Makes the nodes and fills the card's handles but puts no day's data in them. Glow, pictures
    // and done mark start hidden; SetData and UpdateUI decide what appears, so a new part needs a
    // handle here and handling there.
    const float h = DailyBonusPopupNew::kCardHeight;
    GameObject* node = kit::Node(parent, name, {0, 0.5f}, pos, {width, h});
    auto* card = node->AddComponent<DailyBonusRewardItem>();

    GameObject* effect = kit::Node(node, "AreaEffect", {0.5f, 0.5f}, {0, 0}, {width + 70, h + 70});
    auto* glow = kit::AddImage(effect, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {width + 70, h + 70});
    glow->SetColor({1, 0.85f, 0.35f, 0.9f});
    effect->SetActive(false);
    card->AreaEffect.Reset(effect);

    auto* outline = kit::AddImage(node, "OutLineSelect", "white", {0.5f, 0.5f}, {0, 0}, {width + 14, h + 14});
    outline->SetColor({1, 0.82f, 0.2f, 0});
    card->OutLineSelect.Reset(outline);
    auto* bg = kit::AddImage(node, "ItemBG", "panel_inset", {0.5f, 0.5f}, {0, 0}, {width, h}, ImageType::Sliced);
    card->ItemBG.Reset(bg);

    GameObject* dayArea = kit::Node(node, "Day", {0.5f, 1}, {0, -6}, {width - 8, 36});
    OutlinedText* day = kit::AddLabel(dayArea, "Day 1_Name", "", 28, engine::Color::White(),
                                      engine::Color::Hex(0xF2F6FF), kit::kNavy, 3);
    // The LocalizedText is kept, not the label itself, because SetData changes the term to the
    // card's own day.
    card->DayText.Reset(day->gameObject()->GetComponent<LocalizedText>());

    auto* plate = kit::AddImage(node, "AmountBG", "white", {0.5f, 0}, {0, 8}, {width - 14, 42});
    card->AmountBG.Reset(plate);

    GameObject* infoNode = kit::Node(node, "AreaInfo", {0.5f, 0.5f}, {0, 4}, {width, h - 60});
    auto* info = infoNode->AddComponent<AreaRewardInfo>();
    card->AreaInfo.Reset(info);
    const float slotWidth = width / static_cast<float>(slots);
    for (int s = 0; s < slots; ++s) {
        // Centre of slot s measured from the card's middle. For a card 300 wide with two slots,
        // slotWidth is 150 and the centres are -75 and 75; a single slot sits at 0.
        const float x = -width * 0.5f + slotWidth * (static_cast<float>(s) + 0.5f);
        auto* circle = kit::AddImage(infoNode, "GlowCircle", "glow", {0.5f, 0.5f}, {x, 6}, {120, 120});
        circle->SetColor({1, 0.95f, 0.6f, 0.9f});
        circle->gameObject()->SetActive(false);
        card->GlowCircle.emplace_back(circle);
        GameObject* iconNode = kit::Node(infoNode, "RewardIcon", {0.5f, 0.5f}, {x, 6}, {88, 88});
        auto* icon = iconNode->AddComponent<RewardIcon>();
        // Every icon holds all the pictures at once, in array order, and RewardIcon::SetData
        // switches on the one that matches.
        for (const char* sprite : kRewardSprites) {
            auto* picture = kit::AddImage(iconNode, sprite, sprite, {0.5f, 0.5f}, {0, 0}, {88, 88});
            picture->SetPreserveAspect(true);
            picture->gameObject()->SetActive(false);
            icon->IconReward.emplace_back(picture);
        }
        info->AreaIcon.emplace_back(icon);
        GameObject* amountArea = kit::Node(node, "Amount", {0, 0}, {slotWidth * static_cast<float>(s) + 4, 10},
                                           {slotWidth - 8, 38});
        info->AmountText.emplace_back(kit::AddLabel(amountArea, "", "x0", 30, engine::Color::White(),
                                                    engine::Color::Hex(0xFFF3B0), kit::kNavy, 3));
    }

    auto* check = kit::AddImage(node, "CheckDone", "icon_check", {0.5f, 0.5f}, {0, 4}, {96, 96});
    check->SetPreserveAspect(true);
    check->gameObject()->SetActive(false);
    card->CheckDone.Reset(check->gameObject());
    return card;
}

float CardWidth(bool big) {
    // Two cards plus the gap between them, so a big card covers exactly two columns and later
    // cards stay in line.
    return big ? DailyBonusPopupNew::kCardWidth * 2 + DailyBonusPopupNew::kCardGap : DailyBonusPopupNew::kCardWidth;
}

}  // namespace

void DailyBonusRowItem::SetData(const std::vector<DailyBonusConfigNewItem>& days) {
    mListItemRow.clear();
    float rowWidth = 0;
    // Each card adds its width and one gap, and the last gap is taken off again to centre the row.
    // If cards were 100 wide with gaps of 10, three would span 320 and start at -160, -50 and 60.
    for (const auto& day : days) rowWidth += CardWidth(IsBigCard(day)) + DailyBonusPopupNew::kCardGap;
    rowWidth -= DailyBonusPopupNew::kCardGap;
    float x = -rowWidth * 0.5f;
    for (const auto& day : days) {
        const bool big = IsBigCard(day);
        const float w = CardWidth(big);
        DailyBonusRewardItem* card = BuildCard(gameObject(), fmt::format("Day{}", day.id), {x, 0}, w,
                                               big ? static_cast<int>(day.rewardItems.size()) : 1);
        // BuildCard anchors a card to its parent's left edge, but x is counted from the row's
        // centre to the card's left side, so anchors, pivot and position are all set again.
        RectOf(card->gameObject())->SetAnchorMin({0.5f, 0.5f});
        RectOf(card->gameObject())->SetAnchorMax({0.5f, 0.5f});
        RectOf(card->gameObject())->SetPivot({0, 0.5f});
        RectOf(card->gameObject())->SetAnchoredPosition({x, 0});
        card->SetData(day, big);
        mListItemRow.emplace_back(card);
        x += w + DailyBonusPopupNew::kCardGap;
    }
}

// ---- the popup ---------------------------------------------------------------------------------

void DailyBonusPopupNew::Awake() {
    BaseUIMenu::Awake();
    // An empty handle is skipped silently, so the buttons must be assigned before Awake runs or
    // their presses do nothing. Passing `this` as owner lets OnDestroy remove the handlers.
    auto wire = [this](engine::Handle<engine::ui::Button>& button, void (DailyBonusPopupNew::*action)()) {
        if (auto* b = button.Get()) b->OnClick().Add([this, action] { (this->*action)(); }, this);
    };
    wire(ClaimButton, &DailyBonusPopupNew::Claim);
    wire(RecoverAdsButton, &DailyBonusPopupNew::RecoverAds);
    wire(RecoverSubscriptionButton, &DailyBonusPopupNew::RecoverSubscription);
    wire(HelpButton, &DailyBonusPopupNew::Help);
    wire(BackButton, &DailyBonusPopupNew::Back);
    Build();
}

void DailyBonusPopupNew::OnDestroy() {
    // The handlers capture a raw `this`, so they have to be removed before the popup goes away.
    for (auto* b : {ClaimButton.Get(), RecoverAdsButton.Get(), RecoverSubscriptionButton.Get(), HelpButton.Get(),
                    BackButton.Get()})
        if (b) b->OnClick().RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void DailyBonusPopupNew::Build() {
    // A second run would add every row and strip card again.
    if (built_) return;
    built_ = true;
    const DailyBonusConfigNew& calendar = Calendar();
    if (RectTransform* bar = ProgressDay.Get()) {
        // The full width has to be read before the bar is set to zero; UpdateUI scales it by the
        // share of days done.
        maxSizeX = bar->SizeDelta().x;
        bar->SetSizeDelta({0, bar->SizeDelta().y});
    }
    DurarationEvent = Utility::GetCurrentLocalTime();

    // Rows of six, five once a big card is in the row.
    GameObject* rows = RowParent.Get();
    std::vector<std::vector<DailyBonusConfigNewItem>> laidOut;
    std::vector<DailyBonusConfigNewItem> current;
    int size = GlobalInfo::MaxLengthRowDailyBonus;
    for (const auto& day : calendar.Data) {
        current.push_back(day);
        // A big card takes two columns, so five cards that include one are as wide as six plain
        // ones. The limit goes back to the maximum for each new row.
        if (IsBigCard(day)) size = GlobalInfo::MinLengthRowDailyBonus;
        if (static_cast<int>(current.size()) >= size) {
            laidOut.push_back(std::move(current));
            // A moved-from vector has an unspecified content; clear makes it surely empty for the
            // next row.
            current.clear();
            size = GlobalInfo::MaxLengthRowDailyBonus;
        }
    }
    // The last row may be shorter than the limit: eight plain days give rows of six and two.
    if (!current.empty()) laidOut.push_back(std::move(current));
    if (rows) {
        RectTransform* content = RectOf(rows);
        // The scroll range follows the content's height, so it is set from the number of rows.
        content->SetSizeDelta({content->SizeDelta().x, kRowHeight * static_cast<float>(laidOut.size())});
        for (std::size_t r = 0; r < laidOut.size(); ++r) {
            GameObject* rowNode = kit::Node(rows, fmt::format("Row{}", r + 1), {0.5f, 1},
                                            {0, -kRowHeight * (static_cast<float>(r) + 0.5f) + kRowHeight * 0.5f},
                                            {920, kRowHeight});
            // With the pivot at the top, the position above comes down to -kRowHeight * r: row 0
            // starts at the content's top and row 1 one row height below.
            RectOf(rowNode)->SetPivot({0.5f, 1});
            auto* row = rowNode->AddComponent<DailyBonusRowItem>();
            row->SetData(laidOut[r]);
            mListAreaRow.emplace_back(row);
            // This flat list keeps the order of calendar.Data, which lets GrantWithCoins use a
            // day's index to find its card.
            for (const auto& card : row->ListItemRow()) mListItemRow.push_back(card);
        }
    }

    // The special strip: one card per day with a special reward, in day order.
    if (GameObject* strip = StripParent.Get()) {
        // Points into the configuration's own list, so the pointers are used only within this
        // block.
        std::vector<const DailyBonusConfigNewItem*> specials;
        for (const auto& day : calendar.Data)
            if (HasSpecialReward(day)) specials.push_back(&day);
        const float width = static_cast<float>(specials.size()) * (kCardWidth + kCardGap) - kCardGap;
        float x = -width * 0.5f;
        for (const DailyBonusConfigNewItem* day : specials) {
            DailyBonusRewardItem* card = BuildCard(strip, fmt::format("Special{}", day->id), {x, 0}, kCardWidth, 1);
            RectOf(card->gameObject())->SetAnchorMin({0.5f, 0.5f});
            RectOf(card->gameObject())->SetAnchorMax({0.5f, 0.5f});
            RectOf(card->gameObject())->SetPivot({0, 0.5f});
            RectOf(card->gameObject())->SetAnchoredPosition({x, 0});
            // Must come before SetData, which picks the reward and the look by this flag.
            card->SetSpecial(true);
            card->SetData(*day, false);
            AreaRewardSpecial.emplace_back(card);
            x += kCardWidth + kCardGap;
        }
    }
}

void DailyBonusPopupNew::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
    // The popup may have been closed while a payout was still running, so the buttons are freed
    // before UpdateUI decides which of them show.
    SetBusy(false);
    UpdateUI();
}

void DailyBonusPopupNew::SetBusy(bool busy) {
    busy_ = busy;
    // Help and Back are left out, so the player can still read the help or leave while a payout is
    // running.
    for (auto* b : {ClaimButton.Get(), RecoverAdsButton.Get(), RecoverSubscriptionButton.Get()})
        if (b) b->SetInteractable(!busy);
}

void DailyBonusPopupNew::UpdateUI() {
    for (auto& card : mListItemRow)
        if (auto* c = card.Get()) c->UpdateUI();
    for (auto& card : AreaRewardSpecial)
        if (auto* c = card.Get()) c->UpdateUI();

    GameData* data = GameData::I();
    const int n = static_cast<int>(Calendar().Data.size());
    // Without GameData this is the view of an unclaimed first day. An empty calendar comes back
    // with dayCount 1, which keeps the bar's division below from dividing by zero.
    view_ = DecideDailyBonusView(data ? data->Data.DailyBonusIndex : 0,
                                 data ? data->Data.CheckReward : std::vector<bool>{}, n);
    if (LocalizedText* t = CurrentDayText.Get()) t->SetTerm(fmt::format("Day {}_Name", view_.today + 1));
    // At most one of claim, the recover pair and the countdown is on, which is why they can share
    // one place on the panel.
    if (auto* b = ClaimButton.Get()) b->gameObject()->SetActive(view_.claimShown);
    if (auto* b = RecoverAdsButton.Get()) b->gameObject()->SetActive(view_.recoverShown);
    if (auto* b = RecoverSubscriptionButton.Get()) b->gameObject()->SetActive(view_.recoverShown);

    // Progress: the bar, its text and the rows' scroll follow the count of claimed days.
    if (RectTransform* bar = ProgressDay.Get()) {
        engine::Tweens::Kill(bar);
        // With a full width of 760, three claimed days of seven give a target of about 326.
        const float target = maxSizeX * static_cast<float>(view_.progressDays) / static_cast<float>(view_.dayCount);
        engine::Handle<RectTransform> h(bar);
        // SetSpeedBased makes kBarSpeed a speed and not a duration, so a longer way takes longer.
        engine::Tweens::To(
            bar, [h] { return h.Get() ? h.Get()->SizeDelta().x : 0.0f; },
            [h](float w) {
                if (RectTransform* r = h.Get()) r->SetSizeDelta({w, r->SizeDelta().y});
            },
            target, kBarSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear);
    }
    if (OutlinedText* t = ProgressDayText.Get()) t->SetText(fmt::format("{}/{}", view_.progressDays, view_.dayCount));
    // Position 1 is the top of the rows and 0 the bottom: 16 claimed days still show the top, 17
    // scroll down.
    if (engine::ui::ScrollRect* scroll = ScrollItems.Get()) {
        engine::Tweens::Kill(scroll);
        engine::Handle<engine::ui::ScrollRect> h(scroll);
        engine::Tweens::To(
            scroll, [h] { return h.Get() ? h.Get()->VerticalNormalizedPosition() : 1.0f; },
            [h](float v) {
                if (auto* s = h.Get()) s->SetVerticalNormalizedPosition(v);
            },
            view_.scrollToTop ? 1.0f : 0.0f, 0.5f)
            .SetEase(engine::Ease::Linear);
    }

    // The date the popup was made, in the language's own form.
    if (LocalizedText* t = DurationText.Get()) {
        // Drops the values of an earlier call, so a month written for another language does not
        // stay behind.
        t->ClearParameters();
        t->SetParameterValue("ValueDay", std::to_string(DurarationEvent.Day()));
        switch (engine::Localization::CurrentLanguage()) {
            case engine::Language::English:
                // Month() counts from 1 and the array from 0, so January (1) reads entry 0.
                t->SetParameterValue("ValueMonth", kMonths[static_cast<std::size_t>(DurarationEvent.Month() - 1)]);
                break;
            case engine::Language::Japanese:
                t->SetParameterValue("ValueMonth", std::to_string(DurarationEvent.Month()));
                break;
        }
    }

    statusComback = view_.comeBack;
    if (GameObject* area = AreaCombackTomorrow.Get()) area->SetActive(statusComback);
    // The countdown never yields a negative number, so -1 matches no value and the call below is
    // sure to write the text.
    shownSeconds_ = -1;
    RefreshCountdown();

    // Cleared by showing the popup, not by claiming, and saved only on the change, so later
    // refreshes do not write the save again.
    if (data && data->Data.IsFirstDaily) {
        data->Data.IsFirstDaily = false;
        data->Save();
    }
    if (engine::ui::CanvasGroup* help = HelpInfo.Get()) {
        // Every refresh closes the help panel, also the one after a payout. Its fade is stopped
        // first, or it would raise the alpha again.
        engine::Tweens::Kill(help);
        help->SetAlpha(0);
        help->gameObject()->SetActive(false);
    }
}

void DailyBonusPopupNew::Update() {
    if (statusComback) RefreshCountdown();
}

void DailyBonusPopupNew::RefreshCountdown() {
    if (!statusComback) return;
    // The calendar's next day starts at the next local midnight.
    const double left = SecondsUntilNextLocalMidnight();
    const auto whole = static_cast<long long>(std::ceil(left));
    // Runs every frame, but the text changes only with the rounded-up second: 10.9 and 10.2 both
    // count as 11, and 9.8 writes again.
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (LocalizedText* t = DurationADayText.Get())
        t->SetParameterValue("CounterTime", Utility::TimeFormat(static_cast<float>(left)));
}

bool GrantDailyBonusDay(int index, bool recover, bool byAdvert) {
    // All checks come before any change, so a false return means nothing was paid, marked or
    // saved. The popup need not exist.
    GameData* data = GameData::I();
    const DailyBonusConfigNew& calendar = Calendar();
    if (!data || index < 0 || static_cast<std::size_t>(index) >= calendar.Data.size()) return false;
    // The last guard against paying twice, whatever the buttons allowed: a callback may come after
    // the day was already paid another way.
    if (data->GetStatusReward(index)) {
        engine::Log::Warning("daily bonus: day {} is already claimed; nothing is paid again", index + 1);
        return false;
    }
    const DailyBonusConfigNewItem& day = calendar.Data[static_cast<std::size_t>(index)];
    const int m = Multiplier();
    SoundExt::PlaySound(SoundSlot::common_getcoin);
    GrantDailyRewards(day.rewardItems, m, *data);
    // A day's special reward is paid on top of its ordinary ones, with the same multiplier. The
    // break keeps it to one even if two entries share an id.
    for (const DailyBonusConfigNewItem& strip : calendar.Data)
        if (HasSpecialReward(strip) && strip.id == day.id) {
            GrantDailyRewards({*strip.rewardSpecial}, m, *data);
            break;
        }
    data->SetStatusReward(index);
    // Recovering yesterday leaves today's ready flag and the stored date alone; only claiming
    // today moves them.
    if (!recover) {
        data->Data.IsDailyBonusReady = false;
        data->Data.DailyBonusTime = Utility::GetLocalShortDate();
    }
    // Saved after both the rewards and the claimed flag are set. A save between the two could
    // leave a record where the coins are in but the day can be claimed again.
    data->Save();
    GameTracking::TrackingDailyReward(index + 1, recover, recover && byAdvert);
    return true;
}

void DailyBonusPopupNew::GrantWithCoins(int index, bool recover, bool byAdvert) {
    // The callback may outlive the popup, so it holds a handle and touches the buttons only if the
    // popup is still there.
    engine::Handle<DailyBonusPopupNew> self(this);
    // The grant stands on its own: it is made even when the popup is gone by then.
    std::function<void()> grant = [self, index, recover, byAdvert] {
        GrantDailyBonusDay(index, recover, byAdvert);
        if (DailyBonusPopupNew* popup = self.Get()) {
            popup->SetBusy(false);
            popup->UpdateUI();
        }
    };
    // The coins start at the day's card, or at the popup's own position when there is no such
    // card.
    Vec2 from = transform().Position();
    if (index >= 0 && static_cast<std::size_t>(index) < mListItemRow.size())
        if (auto* card = mListItemRow[static_cast<std::size_t>(index)].Get()) from = card->transform().Position();
    // If the coin-flight popup cannot be opened, the reward is paid at once; without this the
    // buttons would stay locked and the day unpaid.
    if (!CanvasManager::Push(std::string(GlobalInfo::UICoinFlyPopup), UIParams{UIParamList{from, grant}})) grant();
}

void DailyBonusPopupNew::Claim() {
    if (busy_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    GameData* data = GameData::I();
    // Leaves before SetBusy, as nothing would unlock the buttons again.
    if (!data) return;
    const int n = static_cast<int>(Calendar().Data.size());
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // An empty calendar gives index 0, which GrantDailyBonusDay then turns down.
    const int index = std::clamp(data->Data.DailyBonusIndex, 0, std::max(n - 1, 0));
    SetBusy(true);
    GrantWithCoins(index, false, false);
}

void DailyBonusPopupNew::RecoverAds() {
    if (busy_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    engine::Handle<DailyBonusPopupNew> self(this);
    // The buttons stay live until an advert was watched: the advert layer may never answer (no
    // advert ready, or one already up), and the advert itself covers the screen while it plays.
    GameAds::ShowReward(
        [self](bool watched) {
            DailyBonusPopupNew* popup = self.Get();
            // Tested when the advert answers, not when it was asked for: the popup may be gone, or
            // another payout may have started in the meantime.
            if (!popup || !watched || popup->busy_) return;
            popup->SetBusy(true);
            GameData* data = GameData::I();
            const int n = static_cast<int>(Calendar().Data.size());
            // The day before today: DailyBonusIndex 3 recovers index 2. At 0 the result is held at
            // 0 instead of going to -1.
            const int index = std::clamp((data ? data->Data.DailyBonusIndex : 0) - 1, 0, std::max(n - 1, 0));
            popup->GrantWithCoins(index, true, true);
        },
        kIdentifier, kAdvertItem, true);
}

void DailyBonusPopupNew::RecoverSubscription() {
    if (busy_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    const SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    if (!sub || !sub->IsHaveSubScription()) {
        // The offer; the calendar comes back when it is closed.
        std::function<void()> back = [] { CanvasManager::Push(kIdentifier); };
        // The calendar closes only if the offer really opened, so a failed Push does not leave the
        // player with neither.
        if (CanvasManager::Push(std::string(GlobalInfo::UISubScriptionPopup), UIParams{UIParamList{back}}))
            Pop();
        return;
    }
    GameData* data = GameData::I();
    const int n = static_cast<int>(Calendar().Data.size());
    const int index = std::clamp((data ? data->Data.DailyBonusIndex : 0) - 1, 0, std::max(n - 1, 0));
    // A subscriber recovers without an advert, so byAdvert is false and the tracking call reports
    // it that way.
    SetBusy(true);
    GrantWithCoins(index, true, false);
}

void DailyBonusPopupNew::Help() {
    SoundExt::PlaySound(SoundSlot::common_button);
    engine::ui::CanvasGroup* help = HelpInfo.Get();
    if (!help) return;
    engine::Tweens::Kill(help);
    // A panel part-way through a fade counts as visible, so a press at that moment fades it out
    // from its current alpha.
    const bool visible = help->gameObject()->ActiveSelf() && help->Alpha() > 0;
    // Switched on before the fade and, after a fade-out, switched off again when the tween
    // completes, so an invisible panel does not stay active over the calendar.
    help->gameObject()->SetActive(true);
    engine::Handle<engine::ui::CanvasGroup> h(help);
    engine::Tweens::To(
        help, [h] { return h.Get() ? h.Get()->Alpha() : 0.0f; },
        [h](float a) {
            if (auto* g = h.Get()) g->SetAlpha(a);
        },
        visible ? 0.0f : 1.0f, kHelpFadeSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([h, visible] {
            if (auto* g = h.Get(); g && visible) g->gameObject()->SetActive(false);
        });
}

void DailyBonusPopupNew::Back() {
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

// ---- template ------------------------------------------------------------------------------

GameObject* BuildDailyBonusPopupNew(engine::Scene& scene, GameObject* parent) {
    // Lays out the fixed parts and fills the popup's handles. Day cards are not made here: Build
    // adds them under RowParent and StripParent, so those two must be assigned before it runs.
    auto* popup = CreateMenuRoot<DailyBonusPopupNew>(scene, parent, "DailyBonusPopupNew", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {1000, 1500}, "DailyBonusTitle_Name");
    GameObject* panel = frame.panel;

    popup->BackButton.Reset(kit::AddCloseButton(panel, {1, 1}, {20, 20}));
    popup->HelpButton.Reset(kit::AddButton(panel, "HelpButton", kit::ButtonColour::Blue, "", {0, 1}, {40, -40},
                                           {100, 100}));
    auto* info = kit::AddImage(popup->HelpButton.Get()->gameObject(), "Icon", "icon_info", {0.5f, 0.5f}, {0, 4},
                               {64, 64});
    info->SetPreserveAspect(true);

    GameObject* dateArea = kit::Node(panel, "DurationText", {0.5f, 1}, {0, -120}, {700, 56});
    OutlinedText* date = kit::AddLabel(dateArea, "DailyBonusDate_Name", "", 40, engine::Color::White(),
                                       engine::Color::Hex(0xFFF3B0), kit::kRibbonInk, 4);
    // UpdateUI sets the term or its parameters on the LocalizedText, so that component is what the
    // handle keeps.
    popup->DurationText.Reset(date->gameObject()->GetComponent<LocalizedText>());
    GameObject* dayArea = kit::Node(panel, "CurrentDayText", {0.5f, 1}, {0, -180}, {700, 72});
    OutlinedText* today = kit::AddLabel(dayArea, "Day 1_Name", "", 60, engine::Color::Hex(0xFFF3B0),
                                        engine::Color::Hex(0xFFB92E), kit::kNavy, 6);
    popup->CurrentDayText.Reset(today->gameObject()->GetComponent<LocalizedText>());

    // The progress bar over the calendar's days.
    GameObject* bar = kit::Node(panel, "Progress", {0.5f, 1}, {0, -270}, {760, 56});
    kit::AddImage(bar, "Back", "bar_bg", {0.5f, 0.5f}, {0, 0}, {776, 64}, ImageType::Sliced);
    // This width is the full length of the bar: Build reads it as maxSizeX, so a change here
    // rescales the progress.
    auto* fill = kit::AddImage(bar, "ProgressDay", "white", {0, 0.5f}, {0, 0}, {760, 44});
    fill->SetColor(engine::Color::Hex(0x63D47A));
    popup->ProgressDay.Reset(fill->GetRectTransform());
    popup->ProgressDayText.Reset(kit::AddLabel(bar, "", "0/7", 38, engine::Color::White(),
                                               engine::Color::Hex(0xF2F6FF), kit::kNavy, 4));

    // The rows, in a vertical scroll view.
    auto* view = kit::AddImage(panel, "ScrollItems", "panel_inset", {0.5f, 1}, {0, -350}, {940, 450},
                               ImageType::Sliced);
    // Clips the rows to the view, since the content is usually taller than the view.
    view->gameObject()->AddComponent<engine::ui::RectMask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = kit::Node(view->gameObject(), "Content", {0.5f, 1}, {0, -10}, {920, 420});
    // Hung from its top edge, so the height Build sets for the rows extends downwards.
    RectOf(content)->SetPivot({0.5f, 1});
    scroll->SetContent(RectOf(content));
    popup->ScrollItems.Reset(scroll);
    popup->RowParent.Reset(content);

    // The special strip.
    GameObject* stripTitle = kit::Node(panel, "SpecialTitle", {0.5f, 1}, {0, -820}, {800, 56});
    kit::AddLabel(stripTitle, "DailyBonusSpecial_Name", "", 40, engine::Color::White(), engine::Color::Hex(0xFFE6EC),
                  kit::kRibbonInk, 4);
    popup->StripParent.Reset(kit::Node(panel, "AreaRewardSpecial", {0.5f, 1}, {0, -890}, {940, 210}));
    RectOf(popup->StripParent.Get())->SetPivot({0.5f, 1});

    // The answers: claim today, recover yesterday, or the countdown to the next day.
    popup->ClaimButton.Reset(kit::AddButton(panel, "ClaimButton", kit::ButtonColour::Green, "Claim_Name", {0.5f, 0},
                                            {0, 120}, {520, 160}));
    // The two recover buttons stand side by side where the claim button is: centred at -230 and
    // 230 and 430 wide, they leave a gap of 30.
    popup->RecoverAdsButton.Reset(kit::AddButton(panel, "RecoverAdsButton", kit::ButtonColour::Blue,
                                                 "DailyBonusRecover_Name", {0.5f, 0}, {-230, 120}, {430, 160}, 42));
    auto* video = kit::AddImage(popup->RecoverAdsButton.Get()->gameObject(), "Video", "icon_video", {0, 0.5f},
                                {12, 8}, {68, 68});
    video->SetPreserveAspect(true);
    popup->RecoverSubscriptionButton.Reset(kit::AddButton(panel, "RecoverSubscriptionButton",
                                                          kit::ButtonColour::Orange, "DailyBonusRecoverVip_Name",
                                                          {0.5f, 0}, {230, 120}, {430, 160}, 42));
    GameObject* comeBack = kit::Node(panel, "AreaCombackTomorrow", {0.5f, 0}, {0, 120}, {880, 160});
    kit::AddImage(comeBack, "Back", "panel_header", {0.5f, 0.5f}, {0, 0}, {880, 150}, ImageType::Sliced);
    OutlinedText* countdown = kit::AddLabel(comeBack, "DailyBonusComeBack_Name", "", 44, engine::Color::White(),
                                            engine::Color::Hex(0xF2F6FF), kit::kNavy, 4);
    popup->DurationADayText.Reset(countdown->gameObject()->GetComponent<LocalizedText>());
    popup->AreaCombackTomorrow.Reset(comeBack);
    comeBack->SetActive(false);

    // The help panel over the calendar.
    GameObject* help = kit::Node(panel, "HelpInfo", {0.5f, 0.5f}, {0, 60}, {900, 520});
    kit::AddImage(help, "Back", "panel_dark", {0.5f, 0.5f}, {0, 0}, {900, 520}, ImageType::Sliced);
    auto* helpText = kit::AddBodyText(help, "DailyBonusHelp_Name", {0.5f, 0.5f}, {0, 0}, {820, 460}, 40);
    helpText->SetColor(engine::Color::White());
    // The group's alpha covers the backing and the text together, so Help needs only one fade.
    popup->HelpInfo.Reset(help->AddComponent<engine::ui::CanvasGroup>());
    help->SetActive(false);

    // Left inactive: the finished tree shows nothing until the menu is opened.
    root->SetActive(false);
    return root;
}

// Registers the builder under the name kIdentifier also holds, the one RecoverSubscription pushes
// to bring the calendar back.
void RegisterDailyBonusPopup() { RegisterMenu(GlobalInfo::UIDailyBonusPopup, BuildDailyBonusPopupNew); }

}  // namespace game
