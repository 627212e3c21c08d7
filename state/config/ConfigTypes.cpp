/*
 * Looks things up in the tuning tables, draws chest rewards and decides whether a table is fit for
 * use. LoadTable hands a parsed asset to the matching Validate overload; on false it logs the
 * reason and takes the built-in table. A check stops at its first fault. Several checks call the
 * lookups themselves, such as the row lengths, the rank band and the icon key, so a change to one
 * of those also changes which assets pass.
 */
#include "state/config/ConfigTypes.h"

#include "state/GlobalInfo.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace game {

namespace {

// Always returns false, so a check can record its reason and leave in one statement. A null why is
// allowed and drops the text.
bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// A range test, so it depends on the four real boosters standing together in the enum. None and
// Random are not among them.
bool IsBoosterKind(BoosterType type) { return type >= BoosterType::Bomb && type <= BoosterType::Laser; }

// None passes here, because the older week-long table may hold it; callers that need a real reward
// test for None themselves.
bool IsRewardKind(RewardType type) { return type >= RewardType::None && type < RewardType::Length; }

// Ids that must each appear once, from 0 to count - 1.
template <typename Item>
bool CheckIds(const std::vector<Item>& items, int count, const char* what, std::string* why) {
    std::set<int> seen;
    for (const Item& item : items) {
        if (!seen.insert(item.ID).second) return Fail(why, fmt::format("{} id {} appears twice", what, item.ID));
    }
    // Asks in rising order, so the reason names the lowest gap: ids 0, 1, 3 with a count of 4
    // report 2.
    for (int id = 0; id < count; ++id)
        if (!seen.count(id)) return Fail(why, fmt::format("{} id {} is missing", what, id));
    return true;
}

}  // namespace

// There is no default case, so a number outside the enum drops to the empty name at the end.
std::string_view BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::None: return "None";
        case BoosterType::Bomb: return "Bomb";
        case BoosterType::Rainbow: return "Rainbow";
        case BoosterType::Thunder: return "Thunder";
        case BoosterType::Laser: return "Laser";
        case BoosterType::Random: return "Random";
    }
    return "";
}

bool IsCoinReward(RewardType type) {
    return type == RewardType::Gold_01 || type == RewardType::Gold_02 || type == RewardType::Gold_03;
}

// The two enums name some boosters differently: FullColor grants Rainbow and Remove grants
// Thunder.
BoosterType BoosterForReward(RewardType type) {
    switch (type) {
        case RewardType::Bomb: return BoosterType::Bomb;
        case RewardType::FullColor: return BoosterType::Rainbow;
        case RewardType::Remove: return BoosterType::Thunder;
        case RewardType::Laser: return BoosterType::Laser;
        default: return BoosterType::None;
    }
}

bool HasSpecialReward(const DailyBonusConfigNewItem& day) {
    // The presence test must come first, because reading Amount through an empty optional is
    // undefined.
    return day.rewardSpecial.has_value() && day.rewardSpecial->Amount >= 1;
}

bool IsBigCard(const DailyBonusConfigNewItem& day) { return day.rewardItems.size() > 1; }

// The pointer leads into Data, so it holds only until that vector is changed or destroyed.
const FlagTeamConfigItem* FlagTeamConfig::GetConfig(int id) const {
    for (const FlagTeamConfigItem& item : Data)
        if (item.ID == id) return &item;
    return nullptr;
}

// Where bands overlap the earlier one wins: with 1..3 ahead of 1..10, rank 2 gets the first and
// rank 5 the second. Rank 0 is let through, but Validate does not require a band for it.
const RankingRewardUIInfo* RankingRewardConfig::GetUIRewardsInfo(int rank) const {
    if (rank < 0 || rank > kMaxRank) return nullptr;
    for (const RankingRewardUIInfo& band : UIData)
        if (band.RankFrom <= rank && rank <= band.RankTo) return &band;
    return nullptr;
}

const RankingRewardTypeInfo* RankingRewardConfig::GetRewardTypeInfo(int rewardType) const {
    if (rewardType < 0 || rewardType >= static_cast<int>(SpriteRewards.size())) return nullptr;
    return &SpriteRewards[static_cast<size_t>(rewardType)];
}

std::vector<ChestRewardInfo> GetChestRewards(const ChestRewardConfig& config, engine::RandomStream& random) {
    // Sorting the ends keeps the draw usable for a table that has not been through Validate, which
    // refuses a reversed range.
    const int from = std::min(config.CoinFrom, config.CoinTo);
    const int to = std::max(config.CoinFrom, config.CoinTo);
    // Range leaves out its upper end, so 10 and 20 become Range(10, 21). The coins are drawn
    // before the booster; swapping the two would change the chests a given stream state produces.
    ChestRewardInfo coins{eChestRewardType::Coin, random.Range(from, to + 1)};
    // One less than the number of booster kinds (six with None and Random), so that the draw
    // lands on 1..5 and both ends give the bomb.
    const int r = random.Range(1, 6);
    eChestRewardType kind = eChestRewardType::Bomb;
    if (r == 2) kind = eChestRewardType::Rainbow;
    else if (r == 3) kind = eChestRewardType::Thunder;
    else if (r == 4) kind = eChestRewardType::Laser;
    return {coins, ChestRewardInfo{kind, config.AmountBooster}};
}

std::vector<ChestRewardInfo> GetChestRewards(const ChestRewardConfig& config) {
    return GetChestRewards(config, engine::Random::Stream("chest"));
}

int CasinoConfig::TotalWeight() const {
    int total = 0;
    // Must clamp just as IndexForRoll does, or a draw below this total could run past the last
    // segment.
    for (const CasinoConfigItem& item : Items) total += std::max(0, item.RandomValue);
    return total;
}

// Takes each weight off r until one is larger than what is left. With weights 10, 0, 5 the total
// is 15: r = 12 fails against 10 and becomes 2, fails against 0, then lands on index 2 because 5 >
// 2. A weight of 0 is never picked.
int CasinoConfig::IndexForRoll(int r) const {
    if (r < 0 || r >= TotalWeight()) return -1;
    for (size_t i = 0; i < Items.size(); ++i) {
        const int weight = std::max(0, Items[i].RandomValue);
        if (weight > r) return static_cast<int>(i);
        r -= weight;
    }
    return -1;
}

// The ball kind decides first, and the four booster kinds ignore the colour. Kind 0 with colour 2
// gives bbl_blue; kind 0 with colour -1 gives the empty key.
std::string QuestTargetIconKey(const CollectBlock& block) {
    switch (block.blockNumber) {
        case 5: return "lightning";
        case 7: return "fire";
        case 8: return "rainbow";
        case 12: return "beam";
        default: break;
    }
    static constexpr const char* kColours[] = {"bbl_red", "bbl_green", "bbl_blue", "bbl_orange", "bbl_pink", "bbl_sky"};
    if (block.color < 0 || block.color >= static_cast<int>(std::size(kColours))) return "";
    return kColours[block.color];
}

// Deals the days out in order and closes a row when it reaches its current size. Seven days with a
// big card on day 3 give rows of 5 and 2; with it on day 7 they give 6 and 1. An empty calendar
// also gives an empty list.
std::vector<int> DailyBonusRowLengths(const DailyBonusConfigNew& config) {
    std::vector<int> rows;
    int size = GlobalInfo::MaxLengthRowDailyBonus;
    int count = 0;
    for (const DailyBonusConfigNewItem& day : config.Data) {
        ++count;
        if (IsBigCard(day)) {
            // A big sixth card would set the size to 5 with the count already at 6, and the
            // equality test below would then never close the row.
            if (count > GlobalInfo::MinLengthRowDailyBonus) return {};
            size = GlobalInfo::MinLengthRowDailyBonus;
        }
        if (count == size) {
            rows.push_back(count);
            count = 0;
            size = GlobalInfo::MaxLengthRowDailyBonus;
        }
    }
    if (count > 0) rows.push_back(count);
    return rows;
}

// ---- checks ------------------------------------------------------------------------------------

bool Validate(const BoosterConfig& config, std::string* why) {
    // Position matters as well as content: entry 0 must be the bomb and entry 3 the laser. The
    // size is compared first because the loop indexes this array by table position.
    static constexpr BoosterType kOrder[] = {BoosterType::Bomb, BoosterType::Rainbow, BoosterType::Thunder,
                                             BoosterType::Laser};
    if (config.Boosters.size() != std::size(kOrder))
        return Fail(why, fmt::format("{} boosters instead of 4", config.Boosters.size()));
    for (size_t i = 0; i < config.Boosters.size(); ++i) {
        const BoosterConfigItem& item = config.Boosters[i];
        if (item.Type != kOrder[i])
            return Fail(why, fmt::format("entry {} is type {} instead of {}", i, static_cast<int>(item.Type),
                                         BoosterTypeName(kOrder[i])));
        if (item.Name.empty()) return Fail(why, fmt::format("entry {} has no name", i));
        if (item.LevelUnlock < 1) return Fail(why, fmt::format("{} unlocks at level {}", item.Name, item.LevelUnlock));
        if (item.Cost < 0) return Fail(why, fmt::format("{} costs {}", item.Name, item.Cost));
        if (item.SellAmount < 1) return Fail(why, fmt::format("{} sells {} at a time", item.Name, item.SellAmount));
        if (item.CollectValue < 1)
            return Fail(why, fmt::format("{} needs {} charge units", item.Name, item.CollectValue));
    }
    return true;
}

bool Validate(const DailyBonusConfigNew& config, std::string* why) {
    if (config.Data.empty()) return Fail(why, "the calendar has no day");
    for (size_t i = 0; i < config.Data.size(); ++i) {
        const DailyBonusConfigNewItem& day = config.Data[i];
        if (day.id != static_cast<int>(i) + 1)
            return Fail(why, fmt::format("day {} has id {}", i + 1, day.id));
        if (day.rewardItems.empty()) return Fail(why, fmt::format("day {} has no reward", day.id));
        for (const RewardItemNew& reward : day.rewardItems) {
            if (!IsRewardKind(reward.rewardType) || reward.rewardType == RewardType::None || reward.Amount < 1)
                return Fail(why, fmt::format("day {} has a reward of kind {} amount {}", day.id,
                                             static_cast<int>(reward.rewardType), reward.Amount));
        }
        // Only a special reward that counts is checked; one present with an amount of 0 is treated
        // as absent, whatever its kind.
        if (HasSpecialReward(day) && (!IsRewardKind(day.rewardSpecial->rewardType) ||
                                      day.rewardSpecial->rewardType == RewardType::None))
            return Fail(why, fmt::format("day {} has a special reward of kind {}", day.id,
                                         static_cast<int>(day.rewardSpecial->rewardType)));
    }
    // Data is known to hold days here, so an empty result can only mean the big card case.
    if (DailyBonusRowLengths(config).empty()) return Fail(why, "a big card falls sixth in a row");
    return true;
}

// Looser than the calendar check: a day may have no rewards, and a reward may be None or have
// amount 0.
bool Validate(const DailyBonusConfig& config, std::string* why) {
    if (config.Days.empty()) return Fail(why, "no day");
    for (size_t i = 0; i < config.Days.size(); ++i) {
        if (config.Days[i].Day != static_cast<int>(i) + 1)
            return Fail(why, fmt::format("entry {} is day {}", i, config.Days[i].Day));
        for (const RewardItemNew& reward : config.Days[i].Rewards)
            if (!IsRewardKind(reward.rewardType) || reward.Amount < 0)
                return Fail(why, fmt::format("day {} has a reward of kind {}", i + 1,
                                             static_cast<int>(reward.rewardType)));
    }
    return true;
}

bool Validate(const SpecialLevelConfig& config, std::string* why) {
    // Trigger k stands for special level k, so a third trigger with two levels would have no
    // entry. Levels without a trigger are accepted.
    if (config.ShowSpecial.size() > config.Data.size())
        return Fail(why, fmt::format("{} trigger levels for {} special levels", config.ShowSpecial.size(),
                                     config.Data.size()));
    for (const SpecialLevelConfigItem& item : config.Data)
        if (item.MoveValue < 1) return Fail(why, fmt::format("special level {} has {} moves", item.Level, item.MoveValue));
    return true;
}

bool Validate(const AvatarConfig& config, std::string* why) {
    if (!CheckIds(config.Data, GlobalInfo::DefaultMaxAvatarIDEpic, "avatar", why)) return false;
    for (const AvatarConfigItem& item : config.Data) {
        // The table's flag must agree with the id on both sides of this border: plain below
        // DefaultMaxAvatarID, epic from it upwards.
        const bool epicRange = item.ID >= GlobalInfo::DefaultMaxAvatarID;
        if (item.isEpic != epicRange)
            return Fail(why, fmt::format("avatar {} is {}epic", item.ID, item.isEpic ? "" : "not "));
    }
    return true;
}

bool Validate(const FlagTeamConfig& config, std::string* why) {
    return CheckIds(config.Data, GlobalInfo::DefaultMaxFlagTeamID, "team flag", why);
}

bool Validate(const RankingRewardConfig& config, std::string* why) {
    if (config.SpriteRewards.size() != static_cast<size_t>(RankingRewardConfig::kRewardKinds))
        return Fail(why, fmt::format("{} reward pictures instead of {}", config.SpriteRewards.size(),
                                     RankingRewardConfig::kRewardKinds));
    if (config.UIData.empty()) return Fail(why, "no rank band");
    for (const RankingRewardUIInfo& band : config.UIData)
        if (band.RankFrom > band.RankTo || band.Scale <= 0)
            return Fail(why, fmt::format("rank band {}..{} is malformed", band.RankFrom, band.RankTo));
    // Uses the real lookup, so gaps are found and overlaps accepted. Bands 1..3 and 5..100 fail at
    // rank 4.
    for (int rank = 1; rank <= RankingRewardConfig::kMaxRank; ++rank)
        if (!config.GetUIRewardsInfo(rank)) return Fail(why, fmt::format("no band covers rank {}", rank));
    return true;
}

bool Validate(const ChestRewardConfig& config, std::string* why) {
    // A step of 0 would make the next-window search loop for ever.
    if (config.LevelChestStep < 1 || config.StarChestStep < 1)
        return Fail(why, fmt::format("chest steps {} and {}", config.LevelChestStep, config.StarChestStep));
    // Equal ends pass and give a fixed coin amount.
    if (config.CoinFrom < 0 || config.CoinFrom > config.CoinTo)
        return Fail(why, fmt::format("coin range {}..{}", config.CoinFrom, config.CoinTo));
    if (config.AmountBooster < 0) return Fail(why, fmt::format("{} boosters per chest", config.AmountBooster));
    return true;
}

bool Validate(const CasinoConfig& config, std::string* why) {
    if (config.Items.empty()) return Fail(why, "the wheel has no segment");
    for (const CasinoConfigItem& item : config.Items) {
        if (item.RandomValue < 0) return Fail(why, fmt::format("segment {} has weight {}", item.Name, item.RandomValue));
        if (item.RewardValue < 1) return Fail(why, fmt::format("segment {} pays {}", item.Name, item.RewardValue));
        if (item.Type == CasinoConfigItemType::Booster) {
            // Random is refused along with None. A coin segment's BoosterType is not looked at.
            if (!IsBoosterKind(item.BoosterType))
                return Fail(why, fmt::format("segment {} pays booster {}", item.Name, static_cast<int>(item.BoosterType)));
        } else if (item.Type != CasinoConfigItemType::Coin) {
            return Fail(why, fmt::format("segment {} has prize kind {}", item.Name, static_cast<int>(item.Type)));
        }
    }
    // Single segments may have weight 0, but with a total of 0 IndexForRoll would answer -1 for
    // every roll.
    if (config.TotalWeight() < 1) return Fail(why, "every segment has weight 0");
    return true;
}

bool Validate(const ShopConfig& config, std::string* why) {
    if (config.Items.empty()) return Fail(why, "no shop card");
    std::set<std::string> names;
    for (const ShopConfigExt& card : config.Items) {
        if (card.Name.empty()) return Fail(why, "a shop card has no pack name");
        if (!names.insert(card.Name).second) return Fail(why, fmt::format("pack {} appears twice", card.Name));
    }
    return true;
}

bool Validate(const WeekendQuestConfig& config, std::string* why) {
    if (config.Items.empty()) return Fail(why, "no event");
    // Filled before the events are read, because both their targets and their stage rewards are
    // looked up in it.
    std::set<std::string> keys;
    for (const QuestIconConfig& icon : config.IconConfigs) {
        if (icon.Key.empty()) return Fail(why, "an icon has no key");
        if (!keys.insert(icon.Key).second) return Fail(why, fmt::format("icon key {} appears twice", icon.Key));
    }
    for (const WeekendQuest& quest : config.Items) {
        if (quest.name.empty()) return Fail(why, "an event has no name");
        if (quest.collectBlocks.empty()) return Fail(why, fmt::format("event {} has no target", quest.name));
        for (const CollectBlock& block : quest.collectBlocks) {
            // Every target needs a picture, not just the first, so a plain ball of any colour (-1)
            // is refused for its empty key.
            const std::string key = QuestTargetIconKey(block);
            if (key.empty() || !keys.count(key))
                return Fail(why, fmt::format("event {} targets kind {} colour {} with no picture", quest.name,
                                             block.blockNumber, block.color));
        }
        if (quest.quests.size() != 3)
            return Fail(why, fmt::format("event {} has {} stages instead of 3", quest.name, quest.quests.size()));
        for (size_t s = 0; s < quest.quests.size(); ++s) {
            const WeekendQuestConfigItem& stage = quest.quests[s];
            if (stage.index != static_cast<int>(s) || stage.quantity < 1)
                return Fail(why, fmt::format("event {} stage {} is malformed", quest.name, s));
            if (stage.rewardItems.size() < 2)
                return Fail(why, fmt::format("event {} stage {} has fewer than 2 rewards", quest.name, s));
            for (const RewardItem& reward : stage.rewardItems) {
                // Reward ids share the key set with the targets, so a stage that pays coins needs
                // an icon entry for them too.
                if (reward.count < 1 || !keys.count(reward.id))
                    return Fail(why, fmt::format("event {} stage {} pays {} of '{}'", quest.name, s, reward.count,
                                                 reward.id));
            }
        }
    }
    return true;
}

}  // namespace game
