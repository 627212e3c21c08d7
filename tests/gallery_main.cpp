// The widget gallery as a program of its own, for looking at the interface in a window or
// photographing it offscreen with the same scripts the game takes:
//   zep_gallery [--headless] [--script FILE] [--screenshot FILE.png] [--frames N] [--set size=WxH]

#include "tests/support/Gallery.h"

#include "engine/core/App.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "zep_gallery: %s\n%s", error.c_str(), engine::AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    int width = 540, height = 960;
    for (auto& [key, value] : options.settings)
        if (key == "size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "zep_gallery: --set size=WxH, e.g. size=1080x1920\n");
            return 2;
        }
    return testsupport::RunGallery(options, width, height);
}
