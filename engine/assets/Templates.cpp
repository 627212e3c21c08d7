/*
 * Keeps a process-wide table from template path to factory and builds objects from it. Both
 * Instantiate forms end in the one that takes a scene, which looks up the factory, runs it inside
 * a Scene::Batch and puts the result under the requested parent. The table has no lock, so use
 * from several threads needs outside ordering.
 */
#include "engine/assets/Templates.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>

namespace engine {
namespace {

// Built on first use, so Register also works from static initialisers. The transparent std::less<>
// allows lookup by string_view without making a string.
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
    static std::map<std::string, Templates::Factory, std::less<>> registry;
    return registry;
}

}  // namespace

void Templates::Register(std::string path, Factory factory) {
    if (path.empty() || !factory) {
        Log::Error("template not registered: {}", path.empty() ? "empty path" : "no factory for " + path);
        return;
    }
    // Registering a path again replaces its factory.
    Registry()[std::move(path)] = std::move(factory);
}

bool Templates::Unregister(std::string_view path) {
    auto& r = Registry();
    auto it = r.find(path);
    if (it == r.end()) return false;
    r.erase(it);
    return true;
}

bool Templates::Has(std::string_view path) { return Registry().find(path) != Registry().end(); }

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (auto& [path, f] : Registry()) out.push_back(path);
    return out;
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
    // A destroyed parent counts as none, so the object goes to the current scene.
    if (parent && parent->IsDestroyed()) parent = nullptr;
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    if (!scene) {
        Log::Error("template '{}' not made: no scene", path);
        return nullptr;
    }
    return Instantiate(path, *scene, parent);
}

GameObject* Templates::Instantiate(std::string_view path, Scene& scene, GameObject* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("no template registered for '{}'", path);
        return nullptr;
    }
    if (parent && parent->IsDestroyed()) parent = nullptr;
    // Registering the same path again would overwrite the function while it is still executing;
    // the copy prevents that.
    Factory factory = it->second;  // a factory may register templates while it runs
    GameObject* root = nullptr;
    {
        Scene::Batch batch(scene);
        root = factory(scene, parent);
        // Covers factories that ignore their parent argument; a root already in place is not
        // moved.
        if (root && !root->IsDestroyed() && root->Parent() != parent) root->SetParent(parent, false);
    }
    if (!root || root->IsDestroyed()) {
        Log::Error("template '{}' built nothing", path);
        return nullptr;
    }
    return root;
}

}  // namespace engine
