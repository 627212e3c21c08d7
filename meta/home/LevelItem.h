#pragma once
// One level button of the home map, and one map page of twelve of them.
//
// A LevelItem shows level LevelIndex + 1: its background (locked, or one of six colours for each
// run of 20 levels, repeating every 120), up to three stars, and a gift badge on the gift levels
// (indices 3, 11, 19, ...: index + 5 a multiple of 8) until their gift is taken. A tap calls
// MainMenu::OnLevelItemClick with the button.
//
// A PageController is one of the map's recycled pages: button i of page p shows level index
// p x 12 + i. Pages are numbered and re-numbered as the map scrolls, never made again.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class OutlinedText;
struct LevelUnlock;

// The button pictures, resolved once from the game's configuration.
struct LevelItemLooks {
    engine::SpritePtr starOn, starOff, bgLock;
    std::vector<engine::SpritePtr> bgUnlocked;  // at least 6
    static const LevelItemLooks& Get();
    // Looks up the sprites again (after the configuration changed).
    static void Reload();
};

class LevelItem : public BaseUIComp {
public:
    static constexpr int kGiftEvery = 8;
    static constexpr int kGiftOffset = 5;
    static constexpr int kLevelsPerBackground = 20;
    static constexpr int kBackgroundCycle = 120;

    engine::Handle<engine::GameObject> Gift;
    int LevelIndex = 0;
    std::array<engine::Handle<engine::ui::Image>, 3> Stars;
    engine::Handle<engine::ui::Image> ImgBackground;
    engine::Handle<OutlinedText> TextLevelName;
    bool IsUnlocked = false;

    static bool IsGiftLevel(int levelIndex) { return levelIndex >= 0 && (levelIndex + kGiftOffset) % kGiftEvery == 0; }
    // Which unlocked background the level shows.
    static int BackgroundIndex(int levelIndex) { return (levelIndex % kBackgroundCycle) / kLevelsPerBackground; }

    void SetStar(int amount);
    void HideAllStars();
    void SetLockState();
    void SetUnlockedState();
    // Shows the badge on a gift level whose gift was not taken (its stars make way for it).
    void UpdateGift();
    void HideGift();
    // The shown number.
    void SetLevelIndex(int index);

    void Start() override;
    void OnDestroy() override;

private:
    const LevelUnlock* Record() const;
    bool listening_ = false;
};

class PageController : public BaseUIComp {
public:
    static constexpr int kItemsPerPage = 12;

    engine::Handle<engine::ui::RectTransform> RectPage;
    std::array<engine::Handle<LevelItem>, kItemsPerPage> Item;
    int PageIndex = 0;

    void InitPage(int pageIndex);
    void UpdatePage();
    LevelItem* ItemAt(int i) const { return Item[static_cast<size_t>(i)].Get(); }
};

}  // namespace game
