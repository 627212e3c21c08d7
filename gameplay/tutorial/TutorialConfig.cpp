/*
 * Holds the built-in tables of tutorial steps and new-item cards, with the lookups, loaders and
 * checks that belong to them. The loaders give LoadTable an asset path and the function that
 * builds the matching default table. NewItemNames is the list the card check runs against, and its
 * spellings are also the keys used by the level lookup, the default cards and the popup. A new
 * card name therefore has to be added in the same spelling wherever it is used.
 */
#include "gameplay/tutorial/TutorialConfig.h"

#include "state/config/LoadTable.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Returns false in every case, so a check can report and leave in one statement. The reason is
// dropped when the caller passes null.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Fills one step; the steps built here all use the arrow.
TutorialConfigItem Step(std::string name, std::string description, TutorialState state, std::string button, int y) {
    TutorialConfigItem item;
    item.Name = std::move(name);
    item.Description = std::move(description);
    item.State = state;
    item.UseArrow = true;
    item.ButtonName = std::move(button);
    item.AnchorPositionY = y;
    return item;
}

// Fills one card at font size 52. Leaving out icon2 gives a card with a single picture.
NewItemConfig Card(std::string name, std::string title, std::string content, std::string icon1, std::string icon2 = {}) {
    NewItemConfig card;
    card.Name = std::move(name);
    card.Title = std::move(title);
    card.Content = std::move(content);
    card.ContentFontSize = 52;
    card.Icon1 = std::move(icon1);
    card.Icon2 = std::move(icon2);
    return card;
}

}  // namespace

// The result points into Tutorials, so it is valid only while this table lives and its vector is
// unchanged. With duplicates the earlier entry wins.
const TutorialConfigItem* TutorialConfig::Find(TutorialState state) const {
    auto it = std::find_if(Tutorials.begin(), Tutorials.end(), [state](const auto& t) { return t.State == state; });
    return it == Tutorials.end() ? nullptr : &*it;
}

// The match is exact, including case and spaces: "Morph Ball" is found, "MorphBall" is not. The
// pointer lives no longer than the entry in Items.
const NewItemConfig* NewItemCatalogue::Find(std::string_view name) const {
    auto it = std::find_if(Items.begin(), Items.end(), [name](const auto& i) { return i.Name == name; });
    return it == Items.end() ? nullptr : &*it;
}

const std::vector<std::string_view>& NewItemNames() {
    // Built on the first call and shared afterwards. The views refer to string literals, so they
    // stay valid when copied out.
    static const std::vector<std::string_view> names{
        "MetalBubble", "Frozen",     "BlackHold", "Morph Ball", "Ghost Ball", "Cloud Ball", "Wood Ball",
        "BlackHold2",  "Minus Move", "Add Move",  "Duo Colour", "Paint Ball", "Rainbow",    "Lightning"};
    return names;
}

// Matches exact level numbers, not ranges: 11 gives "MetalBubble", while 12 gives an empty view.
// "Rainbow" and "Lightning" are in NewItemNames but belong to no level here.
std::string_view NewItemNameForLevel(int levelNumber) {
    switch (levelNumber) {
        case 11: return "MetalBubble";
        case 31: return "Frozen";
        case 71: return "BlackHold";
        case 131: return "Morph Ball";
        case 221: return "Ghost Ball";
        case 281: return "Cloud Ball";
        case 341: return "Wood Ball";
        case 401: return "BlackHold2";
        case 521: return "Minus Move";
        case 571: return "Add Move";
        case 611: return "Duo Colour";
        case 641: return "Paint Ball";
        default: return {};
    }
}

bool Validate(const TutorialConfig& config, std::string* why) {
    for (const TutorialConfigItem& item : config.Tutorials) {
        // A table read from data can hold a number outside the enum, so the state is range-checked
        // as an int before it is relied on.
        const int state = static_cast<int>(item.State);
        if (state < 0 || state >= kTutorialStateCount)
            return Fail(why, fmt::format("step '{}' has the unknown state {}", item.Name, state));
        if (item.Name.empty()) return Fail(why, fmt::format("the step of state {} has no name", state));
    }
    // The first loop checks the entries that exist, this one finds those that are absent: a table
    // without SwapBall fails with "no step for state 4". Duplicate states pass, and Find then uses
    // the first.
    for (int s = 0; s < kTutorialStateCount; ++s)
        if (!config.Find(static_cast<TutorialState>(s))) return Fail(why, fmt::format("no step for state {}", s));
    return true;
}

// Walks the required names rather than the entries, so additional cards are allowed and go
// unchecked.
bool Validate(const NewItemCatalogue& catalogue, std::string* why) {
    for (std::string_view name : NewItemNames()) {
        const NewItemConfig* card = catalogue.Find(name);
        if (!card) return Fail(why, fmt::format("no card for '{}'", name));
        if (card->Title.empty()) return Fail(why, fmt::format("the card '{}' has no title", name));
        // Written as a negated comparison so that a NaN size is rejected along with zero and
        // negative ones.
        if (!(card->ContentFontSize > 0)) return Fail(why, fmt::format("the card '{}' has no usable font size", name));
    }
    return true;
}

TutorialConfig DefaultTutorialConfig() {
    TutorialConfig c;
    // One named step for each of the five states, so this table meets the rules of Validate.
    c.Tutorials = {
        Step("Bomb", "The Bomb button is charging", TutorialState::BoosterBomb, "BoosterBomb", 60),
        Step("Rainbow", "The Rainbow button at its unlock level", TutorialState::BoosterRainbow, "BoosterRainbow", 60),
        Step("Thunder", "The Thunder button at its unlock level", TutorialState::BoosterThunder, "BoosterThunder", 60),
        Step("Laser", "The Laser button is charging", TutorialState::BoosterLaser, "BoosterLaser", 60),
        Step("SwapBall", "Swapping the launcher balls", TutorialState::SwapBall, "", 0),
    };
    return c;
}

NewItemCatalogue DefaultNewItemCatalogue() {
    NewItemCatalogue c;
    // The popup compares these two titles with its own constants to choose a term, so they must
    // stay equal to kNewItemTitle and kCheckItTitle.
    const std::string kNew = "New Item!";
    const std::string kCheck = "Check It!";
    // The last argument, where given, is the picture laid over the first: "Duo Colour" puts the
    // right half of a blue ball over a red one.
    c.Items = {
        Card("MetalBubble", kNew, "Metal bubbles never pop", "ball_metal"),
        Card("Frozen", kNew, "Frozen bubbles break beside a landing", "ball_frozen"),
        Card("BlackHold", kNew, "Black holes swallow shots", "ball_black_hole", "overlay_black_hole"),
        Card("Morph Ball", kNew, "Morph bubbles copy a popped neighbour", "ball_morph"),
        Card("Ghost Ball", kNew, "Ghost bubbles come and go", "ball_blue", "overlay_ghost"),
        Card("Cloud Ball", kNew, "Clouds hold bubbles up", "ball_cloud"),
        Card("Wood Ball", kNew, "Wood takes several hits", "ball_wood_3"),
        Card("BlackHold2", kNew, "Ghost black holes", "ball_black_hole", "overlay_ghost"),
        Card("Minus Move", kNew, "-2 moves", "ball_red", "overlay_move_minus2"),
        Card("Add Move", kNew, "+2 moves", "ball_green", "overlay_move_plus2"),
        Card("Duo Colour", kNew, "Two-colour bubbles", "ball_red", "half_ball_blue_right"),
        Card("Paint Ball", kNew, "Paint bubbles repaint their neighbours", "ball_paint"),
        Card("Rainbow", kCheck, "The Rainbow booster", "ball_rainbow"),
        Card("Lightning", kCheck, "The Thunder booster", "ball_thunder"),
    };
    return c;
}

TutorialConfig LoadTutorialConfig() { return LoadTable(kTutorialConfigPath, &DefaultTutorialConfig); }

NewItemCatalogue LoadNewItemCatalogue() { return LoadTable(kNewItemConfigPath, &DefaultNewItemCatalogue); }

}  // namespace game
