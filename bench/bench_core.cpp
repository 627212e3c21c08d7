// One engine frame of a busy scene: 2,000 live components and 500 suspended tasks.

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <benchmark/benchmark.h>

namespace {

// Fills a headless app's scene with components that turn a little on each update and coroutines
// that stay asleep, then times App::Step alone. The scene is built once, outside the timed loop.
class Spinner : public engine::Component {
public:
    void Update() override { transform().SetLocalRotation(transform().LocalRotation() + 1.0f); }
};

class Waiter : public engine::Component {
public:
    void Start() override { StartCoroutine(Wait()); }
    engine::Task Wait() {
        // Each wait spans 60,000 steps of 1/60 s; looping makes a task that wakes wait again
        // instead of ending.
        for (;;) co_await engine::WaitSeconds(1000.0);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::AppOptions options;
    options.headless = true;
    engine::App app(options);
    auto& scene = app.GetScene();
    for (int i = 0; i < 2000; ++i) {
        auto* go = scene.CreateObject("spinner");
        go->AddComponent<Spinner>();
    }
    for (int i = 0; i < 500; ++i) scene.CreateObject("waiter")->AddComponent<Waiter>();
    // Untimed, so first-frame work stays out of the measurement.
    app.Step(1.0 / 60);
    for (auto _ : state) app.Step(1.0 / 60);
    state.counters["tasks"] = double(scene.Tasks().Count());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
