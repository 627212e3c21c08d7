#pragma once
// A headless app with a 540 x 960 render target (a 1080 x 1920 canvas at scale 0.5), and input
// helpers that speak canvas units (origin lower-left, y up).

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
    }
    void TearDown() override {
        app.reset();
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    Canvas* NewCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
        GameObject* g = CreateUIObject(name);
        auto* c = g->AddComponent<Canvas>();
        c->SetSortOrder(sortOrder);
        return c;
    }

    // A rectangle placed by one anchor point (anchor = pivot), optionally with an image.
    static GameObject* Box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                           bool image = true) {
        GameObject* g = CreateUIObject(name, parent);
        g->GetComponent<RectTransform>()->Place(anchor, pos, size);
        if (image) g->AddComponent<Image>();
        return g;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Step(1.0 / 60.0);
    }

    // Canvas units to render-target pixels at the fixture's scale.
    static Vec2 Px(Vec2 c) {
        float s = Screen::Height() / 1920.0f;
        return {c.x * s, Screen::Height() - c.y * s};
    }
    void Down(Vec2 c, int id = 0) {
        Input::InjectPointer(id, PointerPhase::Down, Px(c));
        Step();
    }
    void Move(Vec2 c, int id = 0) {
        Input::InjectPointer(id, PointerPhase::Move, Px(c));
        Step();
    }
    void Up(Vec2 c, int id = 0) {
        Input::InjectPointer(id, PointerPhase::Up, Px(c));
        Step();
    }
    void Tap(Vec2 c, int id = 0) {
        Down(c, id);
        Up(c, id);
    }
    // Down, `frames` evenly spaced moves, up at the end point.
    void Drag(Vec2 from, Vec2 to, int frames, int id = 0) {
        Down(from, id);
        for (int i = 1; i <= frames; ++i) Move(Vec2::Lerp(from, to, float(i) / float(frames)), id);
        Up(to, id);
    }

    std::unique_ptr<App> app;
};

// Records every pointer event it receives as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { log_->push_back(name_ + ":down"); }
    void OnPointerUp(PointerEventData&) override { log_->push_back(name_ + ":up"); }
    void OnPointerClick(PointerEventData&) override { log_->push_back(name_ + ":click"); }
    void OnPointerEnter(PointerEventData&) override { log_->push_back(name_ + ":enter"); }
    void OnPointerExit(PointerEventData&) override { log_->push_back(name_ + ":exit"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float eps = 0.01f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.w, want.w, eps);
    EXPECT_NEAR(got.h, want.h, eps);
}

}  // namespace uitest
