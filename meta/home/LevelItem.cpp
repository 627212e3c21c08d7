/*
 * Draws level buttons from the saved level records and renumbers them when a map page is reused.
 * PageController::InitPage gives its buttons their indices, then calls UpdatePage, which sets
 * stars, lock state and gift badge in that order, because later steps switch off what earlier ones
 * switched on. The pictures come from one shared LevelItemLooks, loaded on first use. A tap goes
 * to whichever MainMenu exists at that moment.
 */
#include "meta/home/LevelItem.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "framework/widgets/OutlinedText.h"
#include "meta/home/MainMenu.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace game {

namespace {

LevelItemLooks LoadLooks() {
    const GameConfigValues& config = GameConfig::Values();
    LevelItemLooks looks;
    looks.starOn = engine::Art::Sprite(config.LevelItemStarOn);
    looks.starOff = engine::Art::Sprite(config.LevelItemStarOff);
    looks.bgLock = engine::Art::Sprite(config.LevelItemBgLock);
    for (const std::string& name : config.LevelItemBgUnlocked) looks.bgUnlocked.push_back(engine::Art::Sprite(name));
    // A configuration with too few backgrounds repeats its last one rather than leaving a button blank.
    if (looks.bgUnlocked.empty()) looks.bgUnlocked.push_back(engine::Art::Sprite("map_node"));
    while (looks.bgUnlocked.size() < 6) looks.bgUnlocked.push_back(looks.bgUnlocked.back());
    return looks;
}

// Loads on the first call and hands out a changeable reference, so Reload can overwrite the set in
// place. Buttons already drawn are not touched by that; they pick up new sprites when next
// updated.
LevelItemLooks& Looks() {
    static LevelItemLooks looks = LoadLooks();
    return looks;
}

}  // namespace

const LevelItemLooks& LevelItemLooks::Get() { return Looks(); }
void LevelItemLooks::Reload() { Looks() = LoadLooks(); }

// Null when there is no game data or the index lies outside the saved list. The pointer leads into
// that vector, so it must not be kept across a change to the list.
const LevelUnlock* LevelItem::Record() const {
    if (!GameData::IsInstanceValid() || LevelIndex < 0) return nullptr;
    const auto& levels = GameData::I()->Data.Levels;
    return static_cast<size_t>(LevelIndex) < levels.size() ? &levels[static_cast<size_t>(LevelIndex)] : nullptr;
}

void LevelItem::SetLevelIndex(int index) {
    LevelIndex = index;
    if (OutlinedText* text = TextLevelName.Get()) text->SetText(std::to_string(index + 1));
}

// An amount of 2 gives on, on, off. All three images are also enabled, so on a locked level
// SetLockState has to come after this.
void LevelItem::SetStar(int amount) {
    const LevelItemLooks& looks = LevelItemLooks::Get();
    for (int i = 0; i < 3; ++i)
        if (engine::ui::Image* star = Stars[static_cast<size_t>(i)].Get()) {
            star->SetSprite(i < amount ? looks.starOn : looks.starOff);
            star->SetEnabled(true);
        }
}

void LevelItem::HideAllStars() {
    for (auto& h : Stars)
        if (engine::ui::Image* star = h.Get()) star->SetEnabled(false);
}

void LevelItem::SetLockState() {
    if (engine::ui::Image* bg = ImgBackground.Get()) bg->SetSprite(LevelItemLooks::Get().bgLock);
    IsUnlocked = false;
    HideAllStars();
}

void LevelItem::SetUnlockedState() {
    // Index 45 picks 45 / 20 = 2, and index 130 wraps to 10 / 20 = 0. UpdatePage has already ruled
    // out a negative index.
    const auto& backgrounds = LevelItemLooks::Get().bgUnlocked;
    if (engine::ui::Image* bg = ImgBackground.Get())
        bg->SetSprite(backgrounds[static_cast<size_t>(BackgroundIndex(LevelIndex)) % backgrounds.size()]);
    IsUnlocked = true;
    for (auto& h : Stars)
        if (engine::ui::Image* star = h.Get()) star->SetEnabled(true);
}

// Comes after the lock state, since SetUnlockedState enables the stars that a visible gift has to
// hide. IsUnlocked plays no part, so a locked gift level shows its badge too.
void LevelItem::UpdateGift() {
    const LevelUnlock* record = Record();
    const bool show = IsGiftLevel(LevelIndex) && record && !record->IsRewarded;
    if (engine::GameObject* gift = Gift.Get()) gift->SetActive(show);
    if (show) HideAllStars();
}

void LevelItem::HideGift() {
    if (engine::GameObject* gift = Gift.Get()) gift->SetActive(false);
}

void LevelItem::Start() {
    // A repeated Start would otherwise add a second listener and report one tap twice.
    if (listening_) return;
    if (auto* button = GetComponent<engine::ui::Button>()) {
        listening_ = true;
        button->OnClick().Add(
            [this] {
                if (MainMenu* menu = MainMenu::I()) menu->OnLevelItemClick(this);
            },
            this);
    }
}

void LevelItem::OnDestroy() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->OnClick().RemoveOwner(this);
}

void PageController::InitPage(int pageIndex) {
    PageIndex = pageIndex;
    MainMenu* menu = MainMenu::I();
    const int lastPlayed = GameData::IsInstanceValid() ? GameData::I()->LastLevelPlayed() : 0;
    for (int i = 0; i < kItemsPerPage; ++i) {
        LevelItem* item = ItemAt(i);
        if (!item) continue;
        item->SetLevelIndex(pageIndex * kItemsPerPage + i);
        if (!menu) continue;
        // The world position is copied, so the page must already stand in its place when InitPage
        // runs.
        if (item->LevelIndex == MainMenu::MaxLevelPlayed)
            if (engine::ui::RectTransform* indicator = menu->Indicator.Get())
                indicator->gameObject()->transform().SetPosition(item->transform().Position());
        if (item->LevelIndex == lastPlayed) menu->levelItem.Reset(engine::ui::RectOf(item->gameObject()));
    }
    UpdatePage();
}

void PageController::UpdatePage() {
    const std::vector<LevelUnlock>* levels = GameData::IsInstanceValid() ? &GameData::I()->Data.Levels : nullptr;
    for (int i = 0; i < kItemsPerPage; ++i) {
        LevelItem* item = ItemAt(i);
        if (!item) continue;
        const int index = item->LevelIndex;
        // A button past the end of the saved records is drawn locked, with no stars and no gift.
        if (levels && index >= 0 && static_cast<size_t>(index) < levels->size()) {
            const LevelUnlock& record = (*levels)[static_cast<size_t>(index)];
            item->SetStar(record.Stars);
            if (record.IsUnlocked)
                item->SetUnlockedState();
            else
                item->SetLockState();
            item->UpdateGift();
        } else {
            item->SetLockState();
            item->HideAllStars();
            item->HideGift();
        }
    }
}

}  // namespace game
