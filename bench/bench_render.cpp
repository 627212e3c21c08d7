// The raw render backend on a busy frame: 300 tinted 64 x 64 sprites and 60 lines of text drawn
// offscreen into the 540 x 960 portrait target. The whole frame should stay well under a quarter
// of a 60 fps frame (4.17 ms).

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A shaded ball with a soft edge, like the game's bubbles.
SpritePtr BallSprite(int size = 64) {
    auto tex = std::make_shared<Texture>(size, size);
    float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r, d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            float light = std::clamp(1.0f - (dx + dy + r) / (3 * r), 0.3f, 1.0f);
            tex->At(x, y) = Pixel{uint8_t(255 * light), uint8_t(255 * light), uint8_t(255 * light), uint8_t(255 * a)};
        }
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, float(size), float(size)};
    s->pixelsPerUnit = 100;
    return s;
}

std::vector<std::string> TextLines() {
    static const char* words[] = {"Level", "Score", "Coins", "Play", "Shop", "Daily", "Bonus", "Stars", "ステージ", "コイン"};
    auto& rng = Random::Stream("bench-text");
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        std::string line;
        while (line.size() < 18) line += std::string(words[rng.Range(0, 10)]) + " ";
        line += std::to_string(i);
        lines.push_back(line);
    }
    return lines;
}

void AddText(DrawList& dl, const std::vector<std::string>& lines) {
    TextStyle style;
    style.fontSize = 18;
    style.color = Color(1, 0.95f, 0.8f);
    for (size_t i = 0; i < lines.size(); ++i)
        TextRenderer::I().Draw(dl, lines[i], style, Rect{float(10 + (i % 2) * 270), float(8 + (i / 2) * 31), 260, 30});
}

// The whole frame as the game draws it: sprite components through the camera, then an overlay
// laying out and drawing the text, rasterised into the offscreen target. range(1) says what
// changes between frames: 0 everything (the whole target is drawn each frame), 1 nothing (a still
// screen: the draw list is built and compared, nothing is rasterised), 2 one ball moving.
void BM_RenderFrame(benchmark::State& state) {
    AppOptions options;
    options.headless = true;
    App app(options);
    Renderer::I().Init(RenderMode::Offscreen, 540, 960);
    auto* cam = app.GetScene().CreateObject("camera")->AddComponent<Camera>();
    cam->orthographicSize = 4.8f;  // 100 pixels per unit: the 64-pixel sprites draw at their size
    cam->backgroundColor = Color(0.1f, 0.15f, 0.3f);
    auto sprite = BallSprite();
    auto& rng = Random::Stream("bench-sprites");
    for (int i = 0; i < 300; ++i) {
        auto* go = app.GetScene().CreateObject("ball");
        go->transform().SetPosition({rng.Range(-2.4f, 2.4f), rng.Range(-4.5f, 4.5f)});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = Color(rng.Range(0.3f, 1.0f), rng.Range(0.3f, 1.0f), rng.Range(0.3f, 1.0f), i % 5 ? 1.0f : 0.7f);
        sr->sortingOrder = i % 3;
    }
    auto lines = TextLines();
    Renderer::I().AddOverlay(0, [&](DrawList& dl) { AddText(dl, lines); });
    Renderer::I().RenderFrame();  // glyphs rasterised and textures prepared once
    SoftwareRasterizer::SetThreadCount(int(state.range(0)));
    const int64_t change = state.range(1);
    GameObject* mover = app.GetScene().CreateObject("mover");
    mover->AddComponent<SpriteRenderer>()->sprite = sprite;
    int frame = 0;
    for (auto _ : state) {
        if (change == 0) Renderer::I().Rasterizer().Invalidate();
        if (change == 2) mover->transform().SetPosition({-2.0f + 0.01f * float(frame++ % 400), 0.5f});
        Renderer::I().RenderFrame();
        benchmark::DoNotOptimize(Renderer::I().ReadPixel(270, 480));
    }
    Renderer::I().Shutdown();
    SoftwareRasterizer::SetThreadCount(0);
}
// Drawn on one thread, and on up to four.
BENCHMARK(BM_RenderFrame)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->ArgNames({"threads", "change"})
    ->Unit(benchmark::kMillisecond);

// The parts on their own: rasterising prepared lists of sprites, of text, and laying out the text.
// On one thread. scale 0: drawn at their size; 1: at 70 to 90 pixels (filtered copies made once,
// then reused); 2: the same, filtered every frame (as when sizes keep changing).
void BM_RasterizeSprites(benchmark::State& state) {
    auto sprite = BallSprite();
    const int64_t mode = state.range(0);
    DrawList dl;
    auto& rng = Random::Stream("bench-sprites");
    for (int i = 0; i < 300; ++i) {
        float size = mode == 0 ? 64.0f : 70.0f + float(i % 21);
        dl.AddRect(sprite->texture.get(), {rng.Range(0.0f, 540 - size), rng.Range(0.0f, 960 - size), size, size}, {0, 0, 1, 1},
                   Color(rng.Range(0.3f, 1.0f), rng.Range(0.3f, 1.0f), rng.Range(0.3f, 1.0f), i % 5 ? 1.0f : 0.7f));
    }
    Texture target(540, 960);
    RasterTarget rt{target.Pixels().data(), 540, 960, 540};
    SoftwareRasterizer raster;
    SoftwareRasterizer::SetThreadCount(1);
    for (auto _ : state) {
        if (mode == 2) raster.ClearCache();
        SoftwareRasterizer::Clear(rt, Color::Black());
        raster.Draw(rt, dl);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    SoftwareRasterizer::SetThreadCount(0);
}
BENCHMARK(BM_RasterizeSprites)->Arg(0)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

void BM_RasterizeText(benchmark::State& state) {
    DrawList dl;
    AddText(dl, TextLines());
    Texture target(540, 960);
    RasterTarget rt{target.Pixels().data(), 540, 960, 540};
    SoftwareRasterizer raster;
    SoftwareRasterizer::SetThreadCount(1);
    for (auto _ : state) {
        SoftwareRasterizer::Clear(rt, Color::Black());
        raster.Draw(rt, dl);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    SoftwareRasterizer::SetThreadCount(0);
}
BENCHMARK(BM_RasterizeText)->Unit(benchmark::kMillisecond);

void BM_LayoutText(benchmark::State& state) {
    auto lines = TextLines();
    DrawList dl;
    AddText(dl, lines);
    for (auto _ : state) {
        dl.Clear();
        AddText(dl, lines);
        benchmark::DoNotOptimize(dl.Vertices().data());
    }
}
BENCHMARK(BM_LayoutText)->Unit(benchmark::kMillisecond);

}  // namespace
