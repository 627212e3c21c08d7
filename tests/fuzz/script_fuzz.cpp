// A --script file from any bytes, as the game reads it: loaded from a file (the size limit and
// the byte-order mark included), every line checked, and a script that loads played on a
// headless app for a bounded number of frames, its input reaching the engine and its
// screenshots reaching the handler. Never a crash, a hang or undefined behaviour; a script that
// fails to load runs nothing.

#include "engine/input/ScriptRunner.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

struct Player {
    fs::path file;
    engine::App app{Headless()};

    Player() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        file = base / ("zep-fuzz-script-" + std::to_string(::getpid()) + ".txt");
        engine::Screen::SetSize(540, 960);
        engine::Input::Install();
    }
    ~Player() {
        std::error_code ec;
        fs::remove(file, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    static Player player;
    std::ofstream(player.file, std::ios::binary | std::ios::trunc) << zep::fuzz::Text(data, size);

    engine::ScriptRunner runner;
    const bool loaded = runner.LoadFile(player.file.string());
    Require(loaded != runner.Failed());
    if (!loaded) {
        Require(runner.Commands().empty());
        return 0;
    }
    // What loaded is what the lines say: numbers finite, waits and drags not negative, every
    // command on a line of the text.
    const auto lines = static_cast<int>(std::count(data, data + size, uint8_t('\n'))) + 1;
    for (const auto& command : runner.Commands()) {
        Require(command.line >= 1 && command.line <= lines);
        Require(std::isfinite(command.seconds) && command.seconds >= 0);
        Require(!std::isnan(command.from.x) && !std::isnan(command.from.y) && !std::isnan(command.to.x) &&
                !std::isnan(command.to.y));
        if (command.kind == engine::ScriptCommand::Kind::Screenshot) Require(!command.path.empty());
    }

    int shots = 0;
    runner.SetScreenshotHandler([&](const std::string& path) {
        Require(!path.empty());
        return ++shots % 2 == 0;
    });
    runner.Start();
    for (int frame = 0; frame < 40 && !runner.IsFinished(); ++frame) player.app.Step(0.1);
    runner.Stop();
    return 0;
}
