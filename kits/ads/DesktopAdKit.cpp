/*
 * Plays built-in house adverts inside the current scene and reports them to the listener like a
 * real network. Load and CreateBanner draw a random fill result and post the answer; Show uses up
 * the unit's readiness and records the advert in showing_; Close clears it. Listener calls go
 * through Post, so they arrive in a later Update and not inside the command. The UI objects follow
 * the state: Refresh creates them when needed and sets their visibility from showing_ and
 * bannerShown_, so code that changes either one calls Refresh afterwards.
 */
#include "kits/ads/DesktopAdKit.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/ui/UI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kits {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Both anchors are the same point, so the size delta is the object's actual size and does not
// depend on the parent's.
GameObject* Node(GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectOf(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

// Without a sprite, or when the art lacks it, the object stays a plain rectangle in the given
// colour, so the advert still works with missing art.
ui::Image* Paint(GameObject* object, engine::Color colour, const char* sprite = nullptr) {
    auto* image = object->AddComponent<ui::Image>();
    if (sprite && engine::Art::HasSprite(sprite)) {
        image->SetSprite(engine::Art::Sprite(sprite));
        image->SetType(ui::ImageType::Sliced);
    }
    image->SetColor(colour);
    return image;
}

ui::Text* Label(GameObject* parent, const char* name, Vec2 position, Vec2 size, float fontSize, const std::string& text) {
    GameObject* object = Node(parent, name, {0.5f, 0.5f}, position, size);
    auto* label = object->AddComponent<ui::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(ui::Alignment::MiddleCenter);
    label->SetColor(engine::Color::White());
    label->SetRichText(false);
    // Labels let touches through, so a tap on a text reaches the button underneath it.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

double Setting(const char* key, double fallback) { return engine::Settings::I().GetDouble(key, fallback); }

}  // namespace

DesktopAdKit::DesktopAdKit(Settings settings) : settings_(settings) { Clamp(settings_); }

// The house adverts belong to the scene, which destroys them with itself.
DesktopAdKit::~DesktopAdKit() = default;

// Corrects the settings in place. Non-finite values are replaced first, since std::clamp would let
// NaN through: a fill rate of 1.7 becomes 1.0 and one of -0.2 becomes 0.0, while NaN or infinity
// gives the fallback 1.0.
const DesktopAdKit::Settings& DesktopAdKit::Clamp(Settings& s) {
    auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    s.fillRate = std::clamp(finite(s.fillRate, 1.0), 0.0, 1.0);
    s.displayFailRate = std::clamp(finite(s.displayFailRate, 0.0), 0.0, 1.0);
    s.loadSeconds = std::clamp(finite(s.loadSeconds, 2.0), 0.0, 600.0);
    s.rewardSeconds = std::clamp(finite(s.rewardSeconds, 5.0), 0.0, 600.0);
    s.closeSeconds = std::clamp(finite(s.closeSeconds, 1.5), 0.0, 600.0);
    return s;
}

// Each field's own default serves as the fallback, so a key that is not set leaves that default in
// place.
DesktopAdKit::Settings DesktopAdKit::SettingsFromEngine() {
    Settings s;
    s.fillRate = Setting("ads_fill_rate", s.fillRate);
    s.loadSeconds = Setting("ads_load_seconds", s.loadSeconds);
    s.rewardSeconds = Setting("ads_reward_seconds", s.rewardSeconds);
    s.closeSeconds = Setting("ads_close_seconds", s.closeSeconds);
    s.displayFailRate = Setting("ads_display_fail_rate", s.displayFailRate);
    Clamp(s);
    return s;
}

void DesktopAdKit::Start() {
    engine::Log::Info("ads: house adverts, fill {:.0f}%, loads take {:.1f} s", settings_.fillRate * 100, settings_.loadSeconds);
    Post(0.1, [](const AdKitListener& l) {
        if (l.started) l.started();
    });
}

void DesktopAdKit::Fill(AdFormat format, const std::string& unit) {
    const bool filled = engine::Random::Stream("ads_fill").Value() < settings_.fillRate;
    Post(settings_.loadSeconds, [this, format, unit, filled](const AdKitListener& l) {
        // Set before the listener is told, so a `loaded` handler may ask IsReady or call Show at
        // once.
        ready_[unit] = filled;
        if (filled) {
            if (l.loaded) l.loaded(format, unit);
        } else if (l.loadFailed) {
            l.loadFailed(format, unit, AdKitError{"NO_FILL", "no house advert to show"});
        }
    });
}

void DesktopAdKit::Load(AdFormat format, const std::string& unit) { Fill(format, unit); }

void DesktopAdKit::CreateBanner(const std::string& unit, AdViewPosition position) {
    bannerUnit_ = unit;
    bannerPosition_ = position;
    // The position is fixed when the banner is built, so the old object is removed and the next
    // Refresh with bannerShown_ set builds one at the new place. bannerShown_ itself is kept. The
    // kit holds one banner at a time, and ShowBanner and HideBanner ignore other units.
    if (GameObject* banner = banner_.Get()) engine::Scene::Current()->Destroy(banner);
    banner_.Reset();
    Fill(AdFormat::Banner, unit);
}

void DesktopAdKit::ShowBanner(const std::string& unit) {
    if (unit != bannerUnit_) return;
    bannerShown_ = true;
    Refresh();
}

void DesktopAdKit::HideBanner(const std::string& unit) {
    if (unit != bannerUnit_) return;
    bannerShown_ = false;
    Refresh();
}

// Readiness is stored by unit id alone; the format plays no part. A unit that was never loaded is
// not ready.
bool DesktopAdKit::IsReady(AdFormat, const std::string& unit) const {
    auto it = ready_.find(unit);
    return it != ready_.end() && it->second;
}

void DesktopAdKit::Show(AdFormat format, const std::string& unit) {
    const bool ready = IsReady(format, unit);
    // One load pays for one attempt: the readiness is spent even if the show fails below, so the
    // unit must be loaded again.
    ready_[unit] = false;
    // The random draw comes last and is skipped when the unit is not ready or another advert is
    // already up.
    const bool fails = !ready || showing_ || engine::Random::Stream("ads_fill").Value() < settings_.displayFailRate;
    if (fails) {
        // NOT_READY means nothing was loaded. DISPLAY_FAILED covers both the random failure and a
        // ready unit refused because another advert is on screen.
        Post(0, [format, unit, ready](const AdKitListener& l) {
            if (l.displayFailed)
                l.displayFailed(format, unit, AdKitError{ready ? "DISPLAY_FAILED" : "NOT_READY", "the house advert could not be shown"},
                                AdKitInfo{"house", 0});
        });
        return;
    }
    // showing_ is set before the UI calls because Refresh reads it. shownAt uses the kit's clock,
    // which moves only in Update.
    showing_ = OnScreen{format, unit, Now()};
    BuildAdvert();
    Refresh();
    // Both calls sit in one event, so `displayed` comes directly before `revenuePaid`.
    Post(0, [format, unit](const AdKitListener& l) {
        if (l.displayed) l.displayed(format, unit);
        if (l.revenuePaid) l.revenuePaid(format, unit, AdKitInfo{"house", 0.0});
    });
}

std::optional<AdFormat> DesktopAdKit::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->format;
}

// A rewarded advert can be closed at any time, at the price of the reward if it is too early. The
// others wait: with closeSeconds at 1.5, an advert shown at 10.0 can be closed from 11.5.
bool DesktopAdKit::CloseVisible() const {
    if (!showing_) return false;
    if (showing_->format == AdFormat::Rewarded) return true;
    return Now() - showing_->shownAt >= settings_.closeSeconds;
}

double DesktopAdKit::RewardSecondsLeft() const {
    if (!showing_ || showing_->format != AdFormat::Rewarded || showing_->rewarded) return 0;
    // Shown at 10 with rewardSeconds at 5, the advert has 3 seconds left at time 12. The max keeps
    // a late frame from giving a negative number.
    return std::max(0.0, showing_->shownAt + settings_.rewardSeconds - Now());
}

void DesktopAdKit::Close() {
    // The wait is enforced here as well as through the button's visibility, so a direct call
    // cannot close an advert early.
    if (!showing_ || !CloseVisible()) return;
    // Format and unit are copied because the reset destroys them while the posted event still
    // needs them. A reward already posted has an earlier place in the queue, so it reaches the
    // listener before `hidden`.
    const AdFormat format = showing_->format;
    const std::string unit = showing_->unit;
    showing_.reset();
    Refresh();
    Post(0, [format, unit](const AdKitListener& l) {
        if (l.hidden) l.hidden(format, unit);
    });
}

void DesktopAdKit::OnUpdate() {
    if (showing_ && showing_->format == AdFormat::Rewarded && !showing_->rewarded &&
        Now() >= showing_->shownAt + settings_.rewardSeconds) {
        // The flag makes the reward a single event, although this runs on every Update. Being
        // posted after the due events were handled, it is delivered in the next Update.
        showing_->rewarded = true;
        Post(0, [unit = showing_->unit](const AdKitListener& l) {
            if (l.rewardReceived) l.rewardReceived(unit);
        });
    }
    // Refreshing on each Update keeps the countdown and the close button in step with the clock,
    // and retries the building if there was no scene before.
    Refresh();
}

void DesktopAdKit::BuildAdvert() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    // The canvas is shared with the banner; whichever is needed first creates it.
    if (!root_) {
        GameObject* root = ui::CreateUIObject(*scene, "HouseAdverts");
        root->AddComponent<ui::Canvas>()->SetSortOrder(kSortOrder);
        root_.Reset(root);
    }
    // The advert is built once and then switched on and off, so the handlers below read showing_
    // at tap time and not the advert it was first built for.
    if (advert_) return;
    GameObject* advert = ui::CreateUIObject("HouseAdvert", root_.Get());
    ui::RectOf(advert)->Stretch();
    // Full screen and opaque to touches: nothing underneath takes them while it is up.
    Paint(advert, engine::Color::Hex(0x1b1140));
    advert->AddComponent<ui::Button>()->OnClick().Add([this] {
        if (!showing_) return;
        Post(0, [format = showing_->format, unit = showing_->unit](const AdKitListener& l) {
            if (l.clicked) l.clicked(format, unit);
        });
    });
    GameObject* panel = Node(advert, "Panel", {0.5f, 0.5f}, {0, 60}, {900, 1100});
    Paint(panel, engine::Color::Hex(0x3a2a8c), "panel_dark");
    // The panel ignores touches, so a tap on it falls through to the full-screen button and counts
    // as a click on the advert.
    panel->GetComponent<ui::Image>()->SetRaycastTarget(false);
    Label(panel, "Tag", {0, 480}, {800, 70}, 40, "ADVERTISEMENT");
    title_.Reset(Label(panel, "Title", {0, 300}, {820, 200}, 96, "Zepporine"));
    Label(panel, "Line", {0, 120}, {820, 120}, 52, "Pop bubbles. Beat levels.");
    const char* balls[] = {"ball_red", "ball_green", "ball_blue"};
    for (int i = 0; i < 3; ++i) {
        if (!engine::Art::HasSprite(balls[i])) continue;
        // The balls sit at x = -220, 0 and 220. A missing sprite leaves its place empty without
        // moving the others.
        GameObject* ball = Node(panel, "Ball", {0.5f, 0.5f}, {float(i - 1) * 220.0f, -120}, {200, 200});
        auto* image = ball->AddComponent<ui::Image>();
        image->SetSprite(engine::Art::Sprite(balls[i]));
        image->SetRaycastTarget(false);
    }
    countdown_.Reset(Label(panel, "Countdown", {0, -380}, {820, 100}, 56, ""));

    GameObject* close = Node(advert, "Close", {1, 1}, {-90, -110}, {120, 120});
    Paint(close, engine::Color::Hex(0xe0e0e0), "button_red");
    close->AddComponent<ui::Button>()->OnClick().Add([this] { Close(); });
    Label(close, "X", {0, 4}, {100, 100}, 64, "X");
    close_.Reset(close);
    advert_.Reset(advert);
}

void DesktopAdKit::BuildBanner() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    if (!root_) {
        GameObject* root = ui::CreateUIObject(*scene, "HouseAdverts");
        root->AddComponent<ui::Canvas>()->SetSortOrder(kSortOrder);
        root_.Reset(root);
    }
    if (banner_) return;
    // Bottom centre is the starting value, which is why its case below just breaks. The offsets
    // are half the 728 by 90 strip, 364 and 45, and move its centre inwards so that the whole
    // strip stays on screen: at the top left, {364, -45} puts its corner exactly in the screen's
    // corner.
    Vec2 anchor{0.5f, 0.0f};
    Vec2 pivotOffset{0, 45};
    switch (bannerPosition_) {
        case AdViewPosition::TopCenter: anchor = {0.5f, 1}, pivotOffset = {0, -45}; break;
        case AdViewPosition::TopLeft: anchor = {0, 1}, pivotOffset = {364, -45}; break;
        case AdViewPosition::TopRight: anchor = {1, 1}, pivotOffset = {-364, -45}; break;
        case AdViewPosition::BottomLeft: anchor = {0, 0}, pivotOffset = {364, 45}; break;
        case AdViewPosition::BottomRight: anchor = {1, 0}, pivotOffset = {-364, 45}; break;
        case AdViewPosition::Centered: anchor = {0.5f, 0.5f}, pivotOffset = {0, 0}; break;
        case AdViewPosition::CenterLeft: anchor = {0, 0.5f}, pivotOffset = {364, 0}; break;
        case AdViewPosition::CenterRight: anchor = {1, 0.5f}, pivotOffset = {-364, 0}; break;
        case AdViewPosition::BottomCenter: break;
    }
    // A leaderboard-sized strip at the edge, so the board's own buttons stay reachable.
    GameObject* banner = Node(root_.Get(), "HouseBanner", anchor, pivotOffset, {728, 90});
    Paint(banner, engine::Color::Hex(0x3a2a8c));
    banner->AddComponent<ui::Button>()->OnClick().Add([this] {
        // The unit is read at tap time, so the click names the banner the kit currently holds.
        Post(0, [unit = bannerUnit_](const AdKitListener& l) {
            if (l.clicked) l.clicked(AdFormat::Banner, unit);
        });
    });
    Label(banner, "Text", {0, 0}, {700, 80}, 36, "Zepporine - new levels every week");
    banner_.Reset(banner);
}

// Brings the UI in line with the state and can be called at any time: the build functions return
// early when their object exists, and missing objects are skipped.
void DesktopAdKit::Refresh() {
    if (showing_) BuildAdvert();
    if (bannerShown_) BuildBanner();
    if (GameObject* advert = advert_.Get()) {
        advert->SetActive(showing_.has_value());
        if (GameObject* close = close_.Get()) close->SetActive(CloseVisible());
        if (ui::Text* countdown = countdown_.Get()) {
            if (showing_ && showing_->format == AdFormat::Rewarded)
                countdown->SetText(showing_->rewarded ? std::string("Reward earned! Close to collect")
                                                      : fmt::format("Reward in {}", int(std::ceil(RewardSecondsLeft()))));
            else
                countdown->SetText("");
        }
    }
    // The banner gives way to a full-screen advert and returns when that closes, because
    // bannerShown_ is left untouched.
    if (GameObject* banner = banner_.Get()) banner->SetActive(bannerShown_ && !showing_);
}

// The advert and the banner are both children of the root, so removing it takes them along.
void DesktopAdKit::Destroy() {
    // The scene destroys its objects itself when it goes; only a live one is removed here.
    if (GameObject* root = root_.Get())
        if (engine::Scene* scene = engine::Scene::Current()) scene->Destroy(root);
}

}  // namespace kits
