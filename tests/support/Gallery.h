#pragma once
// A test-only screen that shows every interface widget and every sprite the art provides, for
// looking at the canvas as a whole: buttons of each colour, toggles, a recycling list, a
// carousel, an input field with Japanese text, filled bars and dials, the grey material, rich
// and best-fit text, and a grid of all of engine::Art's sprites by name.

#include "engine/core/App.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace testsupport {

// Builds the gallery's canvas in the scene and returns its object.
engine::GameObject* BuildGallery(engine::Scene& scene);

// Boots an app showing the gallery: a window, or the offscreen renderer with options.headless.
// Plays options.script (screenshots saved by the renderer) and writes options.screenshot at the
// end. The render target is width x height pixels. Returns the app's exit code (2 when the
// script cannot be loaded, 1 when a window cannot be opened).
int RunGallery(const engine::AppOptions& options, int width = 540, int height = 960);

}  // namespace testsupport
