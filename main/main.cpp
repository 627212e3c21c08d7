// The game's entry point: options, settings, then the frame loop.

#include "game/GameBoot.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <cstdio>

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "zepporine: %s\n%s", error.c_str(), engine::AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.seed) engine::Random::SetSeed(*options.seed);
    engine::App app(options);
    if (!game::Boot(app)) return app.ExitCode() != 0 ? app.ExitCode() : 1;
    return app.Run();
}
