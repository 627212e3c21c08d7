#pragma once
// A headless app with one interface canvas (540 x 960 pixels: the 1080 x 1920 reference canvas at
// half scale) for the widget tests, with frame stepping and finger presses in canvas units.

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace widgettest {

using engine::GameObject;
using engine::Vec2;

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::AppOptions o;
        o.headless = true;
        app_ = std::make_unique<engine::App>(o);
        engine::Time::SetTimeScale(1);
        canvasObject_ = engine::ui::CreateUIObject(app_->GetScene(), "Canvas");
        canvas_ = canvasObject_->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        engine::Tweens::KillAll();
        app_.reset();
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
    }

    // A rectangle under `parent` (the canvas when null), placed by one anchor point.
    GameObject* Box(const std::string& name, Vec2 pos = {}, Vec2 size = {100, 100}, GameObject* parent = nullptr,
                    Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* g = engine::ui::CreateUIObject(app_->GetScene(), name, parent ? parent : canvasObject_);
        engine::ui::RectOf(g)->Place(anchor, pos, size);
        return g;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_->Step(1.0 / 60.0);
    }
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    static Vec2 PixelOf(GameObject* g) { return engine::ui::RectOf(g)->PixelRect().Center(); }
    void Down(GameObject* g) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Down, PixelOf(g));
        Step();
    }
    void Up(GameObject* g) {
        engine::Input::InjectPointer(0, engine::PointerPhase::Up, PixelOf(g));
        Step();
    }

    std::unique_ptr<engine::App> app_;
    GameObject* canvasObject_ = nullptr;
    engine::ui::Canvas* canvas_ = nullptr;
};

}  // namespace widgettest
