/*
 * Keeps the layer names and the list of live renderers in function-local statics shared by the
 * whole program. A renderer enters the list in its constructor and leaves it in its destructor.
 * Visible filters that list, asks SortingLayers for layer positions and sorts the result.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
    // std::less<> lets find take a string_view without building a string first.
    std::set<std::string, std::less<>> reported;
};
LayerTable& Layers() {
    static LayerTable table;
    return table;
}

std::vector<WorldRenderer*>& Registry() {
    static std::vector<WorldRenderer*> all;
    return all;
}
uint64_t nextCreation = 1;
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    auto& t = Layers();
    if (names.empty()) names.push_back("Default");
    t.names = std::move(names);
    // Names missing from the new list are reported afresh.
    t.reported.clear();
}

const std::vector<std::string>& SortingLayers::Names() { return Layers().names; }

int SortingLayers::IndexOf(std::string_view name) {
    auto& t = Layers();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return int(i);
    if (t.reported.find(name) == t.reported.end()) {
        t.reported.emplace(name);
        Log::Warning("unknown sorting layer '{}', drawn as Default", name);
    }
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == "Default") return int(i);
    return 0;
}

WorldRenderer::WorldRenderer() : creation_(nextCreation++) {
    auto& r = Registry();
    slot_ = r.size();
    r.push_back(this);
}

WorldRenderer::~WorldRenderer() {
    auto& r = Registry();
    // Swap with the last one; the drawing order comes from the sort keys, not from this list.
    if (slot_ < r.size() && r[slot_] == this) {
        // Destroying slot 1 of 4 moves the renderer from slot 3 into slot 1 and corrects its
        // slot_, so removal takes constant time. The last one is assigned to itself and popped.
        r[slot_] = r.back();
        r[slot_]->slot_ = slot_;
        r.pop_back();
    }
}

// The pointers are borrowed: a list already returned does not notice when a renderer in it is
// destroyed.
std::vector<WorldRenderer*> WorldRenderer::Visible() {
    struct Keyed {
        int layer;
        int order;
        uint64_t creation;
        WorldRenderer* renderer;
    };
    std::vector<Keyed> keyed;
    // The layer position is looked up once per renderer here, not in each comparison.
    for (WorldRenderer* w : Registry())
        if (w->IsActiveAndEnabled()) keyed.push_back({SortingLayers::IndexOf(w->sortingLayer), w->sortingOrder, w->creation_, w});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Creation numbers are unique, so no ties remain and std::sort, which is not stable, still
        // gives a repeatable order.
        return a.creation < b.creation;
    });
    std::vector<WorldRenderer*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.renderer);
    return out;
}

}  // namespace engine
