/*
 * Draws a canvas as a renderer overlay: the callback holds a handle instead of the canvas itself,
 * so it draws nothing once the handle no longer resolves.
 */
#include "engine/ui/detail/Overlay.h"

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine::ui::detail {

bool AddCanvasOverlay(Canvas& canvas, uint64_t& id) {
    Handle<Canvas> handle(&canvas);
    id = static_cast<uint64_t>(Renderer::I().AddOverlay(canvas.SortOrder(), [handle](DrawList& list) {
        if (Canvas* c = handle.Get()) c->Draw(list);
    }));
    return true;
}

void RemoveCanvasOverlay(uint64_t id) { Renderer::I().RemoveOverlay(static_cast<Renderer::OverlayId>(id)); }

}  // namespace engine::ui::detail
