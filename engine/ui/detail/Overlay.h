#pragma once
// Where the canvas meets the rest of the engine: the renderer's overlays and the event system.

#include <cstdint>

namespace engine::ui {
class Canvas;
}

namespace engine::ui::detail {

// Registers the canvas's drawing with the renderer at its sort order; false when there is no
// renderer (headless tests draw canvases themselves).
bool AddCanvasOverlay(Canvas& canvas, uint64_t& id);
void RemoveCanvasOverlay(uint64_t id);
// Makes sure the scene has an event system once a canvas exists.
void OnCanvasEnabled(Canvas& canvas);

}  // namespace engine::ui::detail
