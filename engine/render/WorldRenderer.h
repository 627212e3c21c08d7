#pragma once
// What the world pass draws: components that put geometry into the frame through the main
// camera, ordered by sorting layer, then order in layer, then creation. Only those whose object
// is active and that are enabled are drawn.

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;

// The ordered sorting-layer names, back to front. The default is {"Default"}; the game registers
// its own list (for instance "Background", "Default", "Board", "Ball", "Effect", "UI").
class SortingLayers {
public:
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    // Position of a layer in the list. An unknown name is reported once and sorts as "Default"
    // (or as the first layer when the list has no "Default").
    static int IndexOf(std::string_view name);
    static void Reset() { Set({"Default"}); }
};

class WorldRenderer : public Component {
public:
    WorldRenderer();
    ~WorldRenderer() override;

    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Adds this renderer's geometry in render-target pixels.
    virtual void Draw(DrawList& out, const Camera& camera) = 0;

    uint64_t CreationIndex() const { return creation_; }

    // Every live renderer that is active and enabled, in drawing order.
    static std::vector<WorldRenderer*> Visible();

private:
    uint64_t creation_;
    size_t slot_;
};

}  // namespace engine
