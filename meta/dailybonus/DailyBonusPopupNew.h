#pragma once
// "Popup/DailyBonusPopupNew": the daily bonus calendar. The days are laid out in rows of cards
// (six to a row, five once a big card of several rewards is in it), with a strip of the days'
// special rewards below them. Claim pays today's rewards and today's special reward; the recover
// buttons pay yesterday's (not the first day's) once today is claimed, by a rewarded advert or,
// for subscribers, for free; otherwise the popup counts down to the calendar's next day.
//
// Every reward is multiplied by the subscription's daily multiplier and granted when the first
// coin of the coin effect lands. A claim button is disabled from its tap until its grant is made,
// and a grant checks the day's claimed flag, so a day pays once however often it is tapped.
//
// The calendar moves on at a load of the save on a new local date (GameData::SetData); the
// come-back countdown therefore counts to the next local midnight.
//
// Built once when first opened and kept for re-use; parameters are ignored.

#include "framework/ui/BaseUIMenu.h"
#include "framework/utility/DateTime.h"
#include "meta/dailybonus/DailyBonusCalendar.h"
#include "state/GameConfigTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

class LocalizedText;
class OutlinedText;

// One picture per reward kind (0 to 6); the kind's picture shows, the others hide.
class RewardIcon : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Image>> IconReward;
    void SetData(RewardType type);
    void UpdateUI(bool claimed);
};

// A card's rewards: an icon and an "x<amount>" text per reward.
class AreaRewardInfo : public engine::Component {
public:
    std::vector<engine::Handle<RewardIcon>> AreaIcon;
    std::vector<engine::Handle<OutlinedText>> AmountText;
    void SetData(const std::vector<RewardItemNew>& rewards);
    void UpdateUI(bool claimed);
};

// One day's card, in the rows or on the special strip.
class DailyBonusRewardItem : public engine::Component {
public:
    engine::Handle<LocalizedText> DayText;
    engine::Handle<engine::ui::Image> OutLineSelect, ItemBG, AmountBG;
    engine::Handle<AreaRewardInfo> AreaInfo;
    engine::Handle<engine::GameObject> AreaEffect, CheckDone;
    std::vector<engine::Handle<engine::ui::Image>> GlowCircle;

    void SetData(const DailyBonusConfigNewItem& day, bool isSpecial);
    void UpdateUI();

    const DailyBonusConfigNewItem& GetConfig() const { return mConfig; }
    bool Special() const { return special; }
    void SetSpecial(bool value) { special = value; }
    // How the card looks now, for tests.
    bool IsCurrent() const { return current_; }
    bool IsDone() const { return done_; }

private:
    DailyBonusConfigNewItem mConfig;
    bool special = false;
    bool big_ = false;
    bool current_ = false;
    bool done_ = false;
    std::string spriteItemBG;
    engine::Color colorAmountBG{1, 1, 1, 1};
};

// A row of cards.
class DailyBonusRowItem : public engine::Component {
public:
    const std::vector<engine::Handle<DailyBonusRewardItem>>& ListItemRow() const { return mListItemRow; }
    void SetData(const std::vector<DailyBonusConfigNewItem>& days);

private:
    std::vector<engine::Handle<DailyBonusRewardItem>> mListItemRow;
};

class DailyBonusPopupNew : public BaseUIMenu {
public:
    static constexpr float kCardWidth = 138;
    static constexpr float kCardHeight = 190;
    static constexpr float kCardGap = 12;
    static constexpr float kRowHeight = 210;
    static constexpr float kBarSpeed = 500;  // canvas units a second
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHelpFadeSeconds = 0.25f;
    static constexpr const char* kAdvertItem = "RecoverButton";

    // ---- template parts (set by the factory) ----------------------------------------------------
    engine::Handle<engine::ui::Button> BackButton, HelpButton, ClaimButton, RecoverAdsButton, RecoverSubscriptionButton;
    engine::Handle<LocalizedText> DurationText, CurrentDayText, DurationADayText;
    engine::Handle<engine::ui::ScrollRect> ScrollItems;
    engine::Handle<engine::GameObject> RowParent, StripParent;
    engine::Handle<engine::ui::RectTransform> ProgressDay;
    engine::Handle<OutlinedText> ProgressDayText;
    engine::Handle<engine::ui::CanvasGroup> HelpInfo;
    engine::Handle<engine::GameObject> AreaCombackTomorrow;
    float maxSizeX = 0;

    void Awake() override;
    void OnDestroy() override;
    void Init(const UIParams& initParams) override;
    void Update() override;
    void HandleSafeChoice() override { Back(); }

    void Claim();
    void RecoverAds();
    void RecoverSubscription();
    void Help();
    void Back();
    void UpdateUI();

    // ---- state, for tests -------------------------------------------------------------------
    const std::vector<engine::Handle<DailyBonusRewardItem>>& Cards() const { return mListItemRow; }
    const std::vector<engine::Handle<DailyBonusRewardItem>>& StripCards() const { return AreaRewardSpecial; }
    int RowCount() const { return static_cast<int>(mListAreaRow.size()); }
    const DailyBonusView& View() const { return view_; }
    bool StatusComback() const { return statusComback; }
    bool Busy() const { return busy_; }
    DateTime CreatedAt() const { return DurarationEvent; }

private:
    void Build();
    void SetBusy(bool busy);
    // Flies the coins from card `index` and grants that day when the first one lands.
    void GrantWithCoins(int index, bool recover, bool byAdvert);
    void RefreshCountdown();

    std::vector<engine::Handle<DailyBonusRowItem>> mListAreaRow;
    std::vector<engine::Handle<DailyBonusRewardItem>> mListItemRow;
    std::vector<engine::Handle<DailyBonusRewardItem>> AreaRewardSpecial;
    DateTime DurarationEvent;
    DailyBonusView view_;
    bool built_ = false;
    bool statusComback = false;
    bool busy_ = false;
    long long shownSeconds_ = -1;
};

// Pays calendar day `index` (zero-based) once: its rewards and its special-strip reward, both
// multiplied; marks it claimed. A claim of today also clears the ready flag and stamps today's
// local date; a recovery leaves both. False (nothing paid) for a day already claimed or out of
// range.
bool GrantDailyBonusDay(int index, bool recover, bool byAdvert);

engine::GameObject* BuildDailyBonusPopupNew(engine::Scene& scene, engine::GameObject* parent);
void RegisterDailyBonusPopup();

}  // namespace game
