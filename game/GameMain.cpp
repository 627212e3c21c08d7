/*
 * Turns a command line into a running game: parse the options, seed the random numbers, build the
 * app, boot it and run it, with an early exit code at each step that ends the run.
 */
#include "game/GameMain.h"

#include "game/GameBoot.h"

#include "engine/Engine.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"

#include <cstdio>
#include <string>

namespace game {

int RunMain(int argc, const char* const* argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "zepporine: %s\n%s", error.c_str(), engine::AppOptions::Usage().c_str());
        return engine::kOptionErrorExitCode;
    }
    if (options.help) {
        std::fputs(engine::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.seed) engine::Random::SetSeed(*options.seed);
    engine::App app(options);
    // A failed boot that left the exit code at 0 still returns 1, so it can't pass for success.
    if (!Boot(app)) return app.ExitCode() != 0 ? app.ExitCode() : 1;
    return app.Run();
}

}  // namespace game
