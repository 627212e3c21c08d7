#pragma once
// A headless game interface for the shared screens: a private data folder, the shipped resources,
// a canvas with the screen manager brought up the way start-up does it, the shared screens
// registered, and two probe screens (a home-like full screen over the menu sky, and a clear popup)
// that count taps on their surface.
// Frames advance by 1/60 s; taps and keys go through the engine's input, so they reach the screens
// the way a finger does.

#include "framework/screens/CommonScreens.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"

#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/sound/SoundController.h"

#include "tests/support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

using namespace game;
using engine::GameObject;
using engine::Vec2;

inline constexpr const char* kProbeHome = "Test/ProbeHome";
inline constexpr const char* kProbePopup = "Test/ProbePopup";

// A screen whose whole surface is a button counting taps, and which records its back keys.
class ProbeScreen : public BaseUIMenu {
public:
    void HandleSafeChoice() override { ++backKeys; }
    engine::ui::Button* surface = nullptr;
    int taps = 0;
    int backKeys = 0;
};

inline GameObject* BuildProbe(engine::Scene& scene, GameObject* parent, const char* name, eUILayer layer,
                              const char* sprite, engine::Color colour) {
    auto* menu = CreateMenuRoot<ProbeScreen>(scene, parent, name, layer);
    GameObject* root = menu->gameObject();
    auto* image = root->AddComponent<engine::ui::Image>();
    if (*sprite) image->SetSprite(engine::Art::Sprite(sprite));
    image->SetColor(colour);
    menu->surface = root->AddComponent<engine::ui::Button>();
    menu->surface->OnClick().Add([menu] { ++menu->taps; });
    return root;
}

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::DataFolder::SetOverride(data_.Path());
        engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources");
        engine::Localization::SetLanguage(engine::Language::English);
        engine::Localization::Reload();
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data_.Str();
        app_ = std::make_unique<engine::App>(o);
        engine::Time::SetTimeScale(1);

        RegisterCommonScreens();
        RegisterMenu(kProbeHome, [](engine::Scene& s, GameObject* p) {
            return BuildProbe(s, p, "ProbeHome", eUILayer::Menu, "background_menu", engine::Color::White());
        });
        RegisterMenu(kProbePopup, [](engine::Scene& s, GameObject* p) {
            return BuildProbe(s, p, "ProbePopup", eUILayer::Popup, "", engine::Color::Clear());
        });

        GameObject* canvas = engine::ui::CreateUIObject(app_->GetScene(), "Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<CanvasManager>();
        // As start-up does: the loading screen opens once with no parameters and closes at once.
        CanvasManager::Init(std::string(GlobalInfo::UIDefaultPath), std::string(GlobalInfo::UILoading));
        CanvasManager::Pop(std::string(GlobalInfo::UILoading));
        Step(1);
    }

    void TearDown() override {
        engine::Tweens::KillAll();
        app_.reset();
        MainThreadDispatcher::Clear();
        // Leave the template registry as other tests expect to find it.
        for (std::string_view id : CommonScreenIdentifiers()) engine::Templates::Unregister(MenuPath(id));
        engine::Templates::Unregister(MenuPath(kProbeHome));
        engine::Templates::Unregister(MenuPath(kProbePopup));
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        engine::Resources::SetRoot({});
        engine::DataFolder::SetOverride({});
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_->Step(1.0 / 60.0);
    }
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    // Reference-canvas units (1080 x 1920, y up) to render-target pixels.
    static Vec2 Px(Vec2 c) {
        float s = static_cast<float>(engine::Screen::Height()) / 1920.0f;
        return {c.x * s, static_cast<float>(engine::Screen::Height()) - c.y * s};
    }
    void TapPixel(Vec2 pixel) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Down, pixel);
        Step();
        engine::Input::InjectPointer(0, engine::PointerPhase::Up, pixel);
        Step();
    }
    void Tap(Vec2 canvasPoint) { TapPixel(Px(canvasPoint)); }
    void TapObject(GameObject* object) {
        ASSERT_NE(object, nullptr);
        TapPixel(engine::ui::RectOf(object)->PixelRect().Center());
    }
    void Key(engine::Key key) {
        // The manager routes one key per 0.15 s: let the last one's time pass first.
        Seconds(0.2);
        engine::Input::InjectKey(key, true);
        Step();
        engine::Input::InjectKey(key, false);
    }

    template <typename T>
    static T* Open(std::string_view id) {
        return dynamic_cast<T*>(CanvasManager::IsSpecificUIShown(std::string(id)));
    }
    static bool IsOpen(std::string_view id) { return CanvasManager::IsSpecificUIShown(std::string(id)) != nullptr; }

    // The clips the sound effects are playing now.
    static std::vector<std::string> PlayingSounds() {
        std::vector<std::string> out;
        if (!SoundController::IsInstanceValid()) return out;
        for (auto* source : SoundController::I()->gameObject()->GetComponentsInChildren<engine::AudioSource>())
            if (source->gameObject()->Name().empty() && source->IsPlaying() && source->Clip())
                out.push_back(source->Clip()->name);
        return out;
    }
    static bool Playing(const std::vector<std::string>& sounds, const std::string& name) {
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }

    // Photographs the interface offscreen. The picture is written to the test's temp folder, and
    // also to $ZEP_SCREENS_PNG_DIR when that is set (then at the full reference size, for the docs).
    void StartRenderer() {
        bool keep = std::getenv("ZEP_SCREENS_PNG_DIR") != nullptr;
        engine::Renderer::I().Init(engine::RenderMode::Offscreen, keep ? 1080 : 540, keep ? 1920 : 960);
    }
    std::filesystem::path Photograph(const std::string& name) {
        std::filesystem::path path = shots_ / (name + ".png");
        EXPECT_TRUE(engine::Renderer::I().SaveScreenshot(path.string()));
        if (const char* keep = std::getenv("ZEP_SCREENS_PNG_DIR")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return path;
    }
    struct Rgb8 {
        int r = 0, g = 0, b = 0;
        int Distance(const Rgb8& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    };
    // The pixels of a photograph (RGB), row by row from the top.
    struct Picture {
        int w = 0, h = 0;
        std::vector<Rgb8> pixels;
        Rgb8 At(Vec2 p) const {
            const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
            return pixels[static_cast<std::size_t>(y * w + x)];
        }
        // Pixels inside the rectangle that differ from the colour by more than the tolerance.
        int CountUnlike(const engine::Rect& r, Rgb8 colour, int tolerance) const {
            int n = 0;
            for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y)
                for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x)
                    if (pixels[static_cast<std::size_t>(y * w + x)].Distance(colour) > tolerance) ++n;
            return n;
        }
    };
    static Picture Load(const std::filesystem::path& png) {
        Picture out;
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return out;
        out.w = s->w;
        out.h = s->h;
        out.pixels.resize(static_cast<std::size_t>(s->w * s->h));
        auto* bytes = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = bytes + y * s->pitch + x * 4;
                out.pixels[static_cast<std::size_t>(y * s->w + x)] = {p[0], p[1], p[2]};
            }
        SDL_FreeSurface(s);
        return out;
    }
    // The cream of the popup panels: light and warm.
    static bool IsPanelCream(Rgb8 c) { return c.r > 200 && c.g > 160 && c.b > 110 && c.r >= c.b + 20; }
    static engine::Rect PixelRectOf(GameObject* object) { return engine::ui::RectOf(object)->PixelRect(); }
    // A popup as drawn: the cream panel at the centre-left of its body (clear of its text), the
    // scene behind it dimmed, and the title's ink inside the title's box.
    void ExpectPopupDrawn(const std::filesystem::path& before, const std::filesystem::path& after, GameObject* popupRoot) {
        ASSERT_NE(popupRoot, nullptr);
        GameObject* body = popupRoot->Find("Panel/Body");
        ASSERT_NE(body, nullptr);
        const Picture a = Load(before), b = Load(after);
        ASSERT_GT(b.w, 0);
        const engine::Rect panel = PixelRectOf(body);
        const Rgb8 cream = b.At({panel.x + panel.w * 0.08f, panel.y + panel.h * 0.55f});
        EXPECT_TRUE(IsPanelCream(cream)) << "panel pixel " << cream.r << "," << cream.g << "," << cream.b;
        // A corner of the screen, far from the panel: the dim backdrop darkens what was there.
        const Vec2 corner{4, 4};
        const Rgb8 was = a.At(corner), dimmed = b.At(corner);
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (was.r + was.g + was.b) * 6 / 10 + 30)
            << "corner " << was.r << "," << was.g << "," << was.b << " -> " << dimmed.r << "," << dimmed.g << "," << dimmed.b;
        if (GameObject* title = popupRoot->Find("Panel/Ribbon/TitleArea/Title")) {
            const engine::Rect box = PixelRectOf(title);
            const Rgb8 ribbon = b.At({box.x + 2, box.y + 2});
            EXPECT_GT(b.CountUnlike(box, ribbon, 120), 30) << "no ink in the title's box";
        }
    }

    // How many distinct colours (to 4 bits a channel) a picture has: a screen of real art has
    // hundreds, an empty or broken frame a handful.
    static int ColourCount(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded) return 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return 0;
        std::vector<bool> seen(1 << 12, false);
        int count = 0;
        auto* bytes = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; y += 2)
            for (int x = 0; x < s->w; x += 2) {
                const uint8_t* p = bytes + y * s->pitch + x * 4;
                int key = ((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[2] >> 4);
                if (!seen[key]) {
                    seen[key] = true;
                    ++count;
                }
            }
        SDL_FreeSurface(s);
        return count;
    }

    testsupport::TempDir data_;
    testsupport::TempDir shots_;
    std::unique_ptr<engine::App> app_;
};

}  // namespace screentest
