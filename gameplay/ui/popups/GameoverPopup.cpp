/*
 * Shows the result of a lost level and leads on to a retry or the main menu. Init first decides
 * whether the push is a real showing or mere preparation, then sets the title, the stars and the
 * tutorial tracking from the board, the level flow and the saved progress. Both buttons lock the
 * pair, may pass through an interstitial, and end in RetryNow or QuitNow, which close the popup
 * and unlock it for the next showing. Since those steps can finish late, their callbacks hold a
 * handle to the popup and check it before use.
 */
#include "gameplay/ui/popups/GameoverPopup.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "monetisation/ads/GameAds.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/tracking/GameTracking.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace game {

using engine::GameObject;
using engine::Vec2;
using Step = GameTracking::eTutorialStep;

namespace {

// The builder and Init both use this pair, so the caption and its parameter stay matched. Level
// index 6 fills the placeholder with 7, giving "Level 7" in the English text.
constexpr std::string_view kTitleTerm = "Level_Name";
constexpr std::string_view kTitleEnglish = "Level {[LevelView]}";

// Tutorial milestones reported when a level is lost: both the furthest and the last level played
// equal to the key.
constexpr std::pair<int, Step> kTutorialSteps[] = {
    {0, Step::NextLevel2}, {1, Step::NextLevel3},  {2, Step::NextLevel4},   {3, Step::NextLevel5},
    {5, Step::NextLevel7}, {11, Step::NextLevel13}, {18, Step::NextLevel20},
};

// Indexed by star from left to right; Init clamps the star count to 3, which keeps LightStars
// inside the array.
constexpr SoundSlot kStarSounds[3] = {SoundSlot::clear_star1, SoundSlot::clear_star2, SoundSlot::clear_star3};

}  // namespace

// The listeners carry this as owner so that OnDestroy can remove them before the captured pointer
// goes stale.
void GameoverPopup::Awake() {
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* b = ButtonRetry.Get()) b->OnClick().Add([this] { OnRetry(); }, this);
}

void GameoverPopup::OnDestroy() {
    if (auto* b = ButtonQuit.Get()) b->OnClick().RemoveOwner(this);
    if (auto* b = ButtonRetry.Get()) b->OnClick().RemoveOwner(this);
}

// Repeated in Init, so the panel stays hidden whichever of the two runs first.
void GameoverPopup::OnEnable() {
    if (auto* panel = RemoveAdsPanel.Get()) panel->SetActive(false);
}

void GameoverPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    if (auto* panel = RemoveAdsPanel.Get()) panel->SetActive(false);
    SetButtonsLocked(false);
    LevelFlow* flow = levelpopups::CurrentFlow();
    const bool levelLost = flow && flow->LastResult() == LevelFlow::Result::Lost;
    // Without parameters and without a lost level the popup only gets ready: no sound, no stars,
    // no tracking. Either one is enough for a real showing, and an empty parameter list counts as
    // given.
    if (!initParams && !levelLost) return;

    SoundExt::PlaySound(SoundSlot::play_fail);
    LevelManager* board = LevelManager::I();
    // Without a board the level last requested stands in. The index counts from 0, while the shown
    // number counts from 1.
    const int levelIndex = board ? board->LevelIndex : GameManager::RequestedLevelIndex;
    levelView_ = levelIndex + 1;
    const bool special = LevelManager::PlayingMode == PlayingMode::SpecialLevel;
    if (auto* name = TextSpecialLevelName.Get()) name->SetActive(special);
    if (auto* title = TextTitle.Get()) {
        title->gameObject()->SetActive(!special);
        levelpopups::SetCaptionParameter(title, kTitleTerm, kTitleEnglish, GlobalInfo::ParamLevel,
                                         std::to_string(levelView_));
    }

    // A star run left from an earlier showing would go on lighting stars and changing starsShown_
    // over the new result.
    stars_.Stop();
    // A special level lights the stars of this attempt one by one, taken from the flow, or none
    // without a flow. A normal level shows at once the stars already saved for it.
    if (special) {
        for (auto& animator : StarAnimators)
            if (auto* a = animator.Get()) a->Play("Star Off");
        starsShown_ = 0;
        const int earned = std::clamp(flow ? flow->NumStars() : 0, 0, 3);
        stars_ = StartCoroutine(LightStars(earned));
        // Set back only after the mode was read into special, which the title and this branch rely
        // on. Code that runs later sees normal play.
        LevelManager::PlayingMode = PlayingMode::Normal;
    } else {
        int saved = 0;
        GameData* data = GameData::I();
        // An index outside the saved list, or missing data, shows no stars.
        if (data && levelIndex >= 0 && std::size_t(levelIndex) < data->Data.Levels.size())
            saved = data->Data.Levels[std::size_t(levelIndex)].Stars;
        ShowSavedStars(std::clamp(saved, 0, 3));
    }
    TrackTutorial();
}

// Draws a fixed state without animation. With 2 stars the first two get the lit sprite and the
// third the background one.
void GameoverPopup::ShowSavedStars(int stars) {
    const GameConfigValues& config = GameConfig::Values();
    for (int i = 0; i < 3; ++i) {
        // Stopped first, since a running "Star On" would keep changing the scale that is reset
        // below.
        if (auto* animator = StarAnimators[std::size_t(i)].Get()) animator->Stop();
        if (auto* star = Stars[std::size_t(i)].Get()) {
            star->SetSprite(engine::Art::Sprite(i < stars ? config.LevelItemStarOn : config.LevelItemStarBg));
            star->gameObject()->transform().SetLocalScale(1.0f);
        }
    }
    starsShown_ = stars;
}

// The wait comes before each star, so 2 stars light after one and two intervals, and 0 ends at
// once. Real seconds are used to match the animators' unscaled time. starsShown_ grows with each
// star, so it tells how far the run has come.
engine::Task GameoverPopup::LightStars(int stars) {
    for (int i = 0; i < stars; ++i) {
        co_await engine::WaitRealSeconds(kStarInterval);
        if (auto* animator = StarAnimators[std::size_t(i)].Get()) animator->Play("Star On");
        SoundExt::PlaySound(kStarSounds[i]);
        starsShown_ = i + 1;
    }
}

void GameoverPopup::TrackTutorial() {
    GameData* data = GameData::I();
    if (!data) return;
    GameDataSave& save = data->Data;
    // Index 2 is the third level. The flag is stored before the report, so losing that level again
    // does not report the tutorial's end twice.
    if (save.MaxLevelPlayed == 2 && save.LastLevelPlayed == 2 && !save.IsTrackEndTutorialLevel3) {
        save.IsTrackEndTutorialLevel3 = true;
        data->Save();
        GameTracking::TrackingCompleteTutorial();
    }
    // Losing an older level again is no milestone: the steps count only when the last level played
    // is also the furthest.
    if (save.MaxLevelPlayed != save.LastLevelPlayed) return;
    // At most one step is sent. With both values at 5 it is NextLevel7; with both at 4 no entry
    // matches and nothing is sent.
    for (auto [level, step] : kTutorialSteps) {
        if (save.MaxLevelPlayed != level) continue;
        GameTracking::TrackingTutorialStep(step);
        return;
    }
}

// Keeps the two guards together: busy_ stops the handlers, and the interactable state stops the
// buttons themselves.
void GameoverPopup::SetButtonsLocked(bool locked) {
    busy_ = locked;
    for (auto* b : {ButtonQuit.Get(), ButtonRetry.Get()})
        if (b) b->SetInteractable(!locked);
}

// A second tap, or one on a popup already closing, ends at the first test. From there the lock
// holds until the callback in RetryNow releases it.
void GameoverPopup::OnRetry() {
    if (!IsOpen() || busy_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    SetButtonsLocked(true);
    GameRemoteConfig* remote = GameRemoteConfig::I();
    const int adsFrom = remote ? remote->GetAdsInterStart() : GameRemoteConfig::AdsInterStartDefault;
    LevelManager* board = LevelManager::I();
    const int view = board ? board->LevelView() : GameManager::RequestedLevelIndex + 1;
    // Both sides count levels from 1. If adverts start at 5, level 4 restarts at once and level 5
    // goes through the interstitial.
    if (view < adsFrom) {
        RetryNow();
        return;
    }
    // The popup may be gone when the advert ends; the handle then gives null and nothing happens.
    // The advert's result is ignored, so the retry goes ahead whether or not one was shown.
    engine::Handle<GameoverPopup> self(this);
    GameAds::ShowInterAds(
        [self](bool) {
            if (auto* p = self.Get()) p->RetryNow();
        },
        "lose_replay");
}

void GameoverPopup::RetryNow() {
    engine::Handle<GameoverPopup> self(this);
    // The restart belongs to the level and runs even if the popup has been destroyed meanwhile;
    // only closing and unlocking depend on the handle.
    levelpopups::RunLevelChain("lose_replay", [self] {
        levelpopups::RestartLevel();
        if (auto* p = self.Get()) {
            p->Pop();
            p->SetButtonsLocked(false);
        }
        // Set once the level has restarted and the popup is closed, so play does not begin
        // underneath it.
        if (LevelManager* board = LevelManager::I()) board->IsPlaying = true;
        SoundExt::PlaySound(SoundSlot::popup_out);
    });
}

void GameoverPopup::OnQuit() {
    if (!IsOpen() || busy_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    SetButtonsLocked(true);
    GameRemoteConfig* remote = GameRemoteConfig::I();
    // Without a remote configuration there is no advert here, whereas OnRetry falls back to a
    // default starting level.
    if (remote && remote->IsShowAdsBackToMain()) {
        engine::Handle<GameoverPopup> self(this);
        GameAds::ShowInterAds(
            [self](bool) {
                if (auto* p = self.Get()) p->QuitNow();
            },
            "lose_quit");
        return;
    }
    QuitNow();
}

// The order matters: the level is stopped and this popup closed before the main menu is pushed, so
// the menu does not open over a live level or a result still showing. Unlocking leaves the popup
// usable when it is shown again.
void GameoverPopup::QuitNow() {
    if (GameManager* manager = GameManager::I()) manager->StopGame();
    Pop();
    SetButtonsLocked(false);
    CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), UIParams{UIParamList{1}});
    SoundExt::PlaySound(SoundSlot::popup_out);
}

// ---- template -----------------------------------------------------------------------------------

namespace {

// Gives a star its two states. They hold the image by handle and look up the sprite when the state
// is played, not when the popup is built. Unscaled time lets the stars move while game time is
// stopped.
engine::ui::Animator* AddStarStates(engine::ui::Image* star) {
    auto* animator = star->gameObject()->AddComponent<engine::ui::Animator>();
    animator->SetUnscaledTime(true);
    engine::Handle<engine::ui::Image> handle(star);
    animator->AddState("Star Off", [handle](GameObject* g) {
        if (auto* s = handle.Get()) s->SetSprite(engine::Art::Sprite(GameConfig::Values().LevelItemStarBg));
        auto seq = engine::Sequence::Create();
        g->transform().SetLocalScale(1.0f);
        // There is nothing to tween in this state, so a very short interval gives the sequence a
        // length.
        seq.AppendInterval(0.01f);
        return seq;
    });
    animator->AddState("Star On", [handle](GameObject* g) {
        if (auto* s = handle.Get()) s->SetSprite(engine::Art::Sprite(GameConfig::Values().LevelItemStarOn));
        auto seq = engine::Sequence::Create();
        // The star starts at 1.6 times its size and shrinks to 1.0 in 0.3 seconds; OutBack carries
        // it slightly below 1.0 before it settles.
        g->transform().SetLocalScale(1.6f);
        seq.Append(engine::Tweens::Scale(g, 1.0f, 0.3f).SetEase(engine::Ease::OutBack));
        return seq;
    });
    return animator;
}

// When the localization lacks the term, the button is made with an empty one and the English text
// is written into its label, so a missing translation never shows as a blank button or a raw key.
engine::ui::Button* LabelledButton(GameObject* panel, std::string name, kit::ButtonColour colour, std::string_view term,
                                   std::string_view english, Vec2 anchor, Vec2 pos, Vec2 size) {
    const bool localised = engine::Localization::Has(term);
    engine::ui::Button* button = kit::AddButton(panel, std::move(name), colour, localised ? term : "", anchor, pos, size);
    if (!localised)
        if (auto* label = button->gameObject()->GetComponentInChildren<OutlinedText>(true)) label->SetText(english);
    return button;
}

}  // namespace

GameObject* BuildGameoverPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<GameoverPopup>(scene, parent, "GameoverPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1100}, "");
    GameObject* panel = frame.panel;

    // The ribbon carries the level's title, or the special level's name.
    GameObject* titleArea = frame.title->gameObject()->Parent();
    // The frame's own title is hidden, and two captions fill its area instead. Init shows one of
    // them, depending on whether the level is special.
    frame.title->gameObject()->SetActive(false);
    GameObject* levelTitle = kit::FillNode(titleArea, "TextTitle");
    popup->TextTitle.Reset(levelpopups::Caption(levelTitle, kTitleTerm, kTitleEnglish, 70));
    GameObject* specialTitle = kit::FillNode(titleArea, "TextSpecialLevelName");
    levelpopups::Caption(specialTitle, "SpecialLevel_Name", "Special Level", 70);
    specialTitle->SetActive(false);
    popup->TextSpecialLevelName.Reset(specialTitle);

    GameObject* stars = kit::Node(panel, "Stars", {0.5f, 1}, {0, -120}, {640, 220});
    const Vec2 starPos[3] = {{-200, -30}, {0, 10}, {200, -30}};
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger, 200 against 170, and stands 40 units higher than its
        // neighbours.
        const float size = i == 1 ? 200.0f : 170.0f;
        auto* star = kit::AddImage(stars, "Star" + std::to_string(i + 1), GameConfig::Values().LevelItemStarBg,
                                   {0.5f, 0.5f}, starPos[i], {size, size});
        star->SetPreserveAspect(true);
        // Both handles lead to the same star object: ShowSavedStars sets the image directly, while
        // LightStars plays the animator.
        popup->Stars[std::size_t(i)].Reset(star);
        popup->StarAnimators[std::size_t(i)].Reset(AddStarStates(star));
    }

    // A sad burst ball under the stars.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 100}, {220, 220});
    kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {330, 330})->SetColor({0.75f, 0.8f, 1, 0.7f});
    kit::AddImage(icon, "Ball", "ball_blue", {0.5f, 0.5f}, {0, 0}, {170, 170})->SetPreserveAspect(true);
    kit::AddIdleBob(icon, {0, 10}, 2.6f);

    GameObject* message = kit::Node(panel, "Message", {0.5f, 0.5f}, {0, -70}, {760, 90});
    levelpopups::Caption(message, "LevelFailed_Name", "Level failed", 58);

    // Both buttons are anchored to the bottom edge, so Retry at 230 stands above Home at 60.
    popup->ButtonRetry.Reset(LabelledButton(panel, "ButtonRetry", kit::ButtonColour::Green, "Retry_Name", "Retry",
                                            {0.5f, 0}, {0, 230}, {560, 160}));
    popup->ButtonQuit.Reset(LabelledButton(panel, "ButtonQuit", kit::ButtonColour::Orange, "Home_Name", "Home",
                                           {0.5f, 0}, {0, 60}, {420, 140}));

    // The remove-adverts offer's place; hidden whenever the popup shows.
    GameObject* removeAds = kit::Node(panel, "RemoveAdsPanel", {0.5f, 0}, {0, -170}, {700, 140});
    removeAds->SetActive(false);
    popup->RemoveAdsPanel.Reset(removeAds);
    // Handed back inactive, so building the popup ahead of time shows nothing.
    root->SetActive(false);
    return root;
}

}  // namespace game
