#pragma once
// "Popup/CompletePopup": the result screen of a won level (normal play and special levels).
//
// Pushed without parameters it only gets ready (start-up makes it ahead of time). Pushed with a
// parameter array (an empty one is enough) it records the level just won in the player's
// progress — stars, best score, the next level, booster gifts, the experience bar, chest
// progress, tutorial milestones — then runs the stars and the bar and shows its buttons: Next,
// Replay, Home, the 25-coin advert, and the completion gift when the experience bar is full.
// A replay of a level already won records only higher stars or a higher score.
//
// The level comes from the board (LevelManager::I()); the score and the stars from the level
// flow of the level in play when it has just won, else from the board's score and star marks.
//
// Every way out (Next, Replay, Home, the special-level claim) acts once per showing, and every
// coin grant happens once: a double tap never starts two levels, and a rewarded advert that
// never answers (none ready) gives its button back at once.

#include "framework/ui/BaseUIMenu.h"
#include "services/tracking/GameTracking.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class LocalizedText;
class OutlinedText;

// Registers "Popup/CompletePopup" and the completion gift "Popup/CompleteRewardNewPopup"
// (replacing any stand-in registered before).
void RegisterCompletePopups();

class CompletePopup : public BaseUIMenu {
public:
    // Parts of the game this screen hands results to that may not be in place; each is
    // skipped (with a log line where the player would miss something) while empty.
    struct Links {
        // Banks the weekend-quest items collected in the level and resets the level's count.
        std::function<void()> bankQuestCount;
        // The home screen redraws its level map the next time it opens.
        std::function<void()> levelMapChanged;
        // The subscription offer waits on the home screen: Next and Replay lead home.
        std::function<bool()> forceBackHome;
        // Posts the level's stored stars to the game server; onPosted runs once it succeeded.
        std::function<void(int stars, std::function<void()> onPosted)> postScore;
        // Backs the progress up on the game server (after a successful score post).
        std::function<void()> postProfileBackup;
        // The one-time tracking-consent notice, shown over this popup.
        std::function<void(engine::ui::RectTransform* over)> attCheck;
    };
    static Links& GetLinks();

    static constexpr int kWatchAdsCoins = 25;
    static constexpr int kGiftCoins = 5;
    static constexpr int kLastLevelIndex = 9998;
    static constexpr std::string_view kAdsLocation = "CompletePopup";
    static constexpr float kStarsDelay = 0.3f;
    static constexpr float kStarStep = 0.4f;
    static constexpr float kBarSeconds = 0.3f;

    // ---- rules --------------------------------------------------------------------------------
    // The experience bar after the first completion of a level (0-based index): quarters over
    // the first four levels, then eighths, full on level numbers 4, 12, 20, ...
    static float ExpAfterLevel(int levelIndex);
    // One level's share of the bar at that index.
    static float ExpStep(int levelIndex);
    // The tutorial step reported when the furthest and the last level played are both m.
    static std::optional<GameTracking::eTutorialStep> TutorialStepFor(int m);
    // The won level's index whose first completion gives 2 of a booster unlocking at the
    // 1-based level `levelUnlock`: Rainbow and Thunder arrive one level early with the new
    // booster choice before play.
    static bool GivesBoosterGift(int boosterType, int levelUnlock, int wonLevelIndex, bool newBoosterUI);
    // "12,345".
    static std::string FormatScore(int score);

    // ---- template parts (set by the factory) ----------------------------------------------------
    engine::Handle<engine::ui::Image> ImgProgressBar;
    engine::Handle<engine::ui::Button> ButtonQuit, ButtonReplay, ButtonNext, ButtonNext2, ButtonWatchAds,
        ClaimRewardButton;
    engine::Handle<LocalizedText> TextLevelName;
    engine::Handle<engine::GameObject> TextSpecialLevelName;
    engine::Handle<OutlinedText> TextScore;
    std::array<engine::Handle<engine::ui::Animator>, 3> Stars;
    engine::Handle<engine::GameObject> ObjNewHighScore, Progress, Group1, Group2, Group3, Box;

    bool isNewUnlock = false;
    // A rewarded advert was watched from this popup or its gift: no interstitial on the way out.
    bool noFullAds = false;

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;

    void UpdateUI();
    engine::Task RunStar();
    void ShowButtons();
    void DelayShowGift();
    // The buttons.
    void Next();
    void Replay();
    void Quit();
    void OnButtonWatchAdsClicked();
    void ClaimReward();

    // ---- state, for tests -------------------------------------------------------------------
    int LevelIndex() const { return levelIndex_; }
    int ShownScore() const { return score_; }
    int ShownStars() const { return stars_; }
    bool ButtonsShown() const { return buttonsShown_; }
    // Next, Replay, Home or the claim was taken in this showing.
    bool IsLeaving() const { return leaving_; }
    bool IsWaitingForAdvert() const { return advertPending_; }

private:
    // The level's ways out once they are decided; not guarded.
    void RunNext();
    void RunQuit();
    // The between-level chain, or the continuation at once when the chain's last popup (the
    // one that carries the continuation) cannot open.
    void RunChain(std::string_view type, std::function<void()> continuation);
    // The between-level chain, after the interstitial of that place when one is due.
    void RunChainAfterAdvert(bool showAdvert, std::string_view type, std::function<void()> continuation);
    // Stops the level and starts the one at index (afterStart runs once it has started).
    static void StartLevelAgain(int index, const std::function<void()>& afterStart = {});
    void CloseSelf();
    // CoinFlyPopup from the advert button, running onFirstCoin once (at once without it).
    void FlyCoins(std::function<void()> onFirstCoin);
    bool TakeLeave();

    int levelIndex_ = 0;
    int score_ = 0;
    int stars_ = 0;
    bool special_ = false;
    bool buttonsShown_ = false;
    bool leaving_ = false;
    bool advertPending_ = false;
    int serial_ = 0;
    engine::TaskHandle starRun_;
};

}  // namespace game
