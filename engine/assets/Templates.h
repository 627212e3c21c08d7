#pragma once
// Templates: code that builds an object tree, registered by resource path ("UI/MainMenu",
// "UI/Popup/ShopPopup") and instantiated by that path — the game's screens, popups and other
// prefab-like objects.
//
// A factory builds its tree under the parent it is given (in the scene it is given) and returns
// the root. Instantiate runs it inside a Scene::Batch: no Awake runs until the whole tree
// exists, then they all run (in creation order), so every Awake can find any object of the tree.
//
// Inactive templates: a factory may build its tree inactive, by calling root->SetActive(false)
// before it returns. Its components then get no Awake (and no OnEnable) at the end of the batch;
// both run when the object is first activated — the way a popup is made ready once and shown
// later. The factory itself never sees an Awake.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class Templates {
public:
    using Factory = std::function<GameObject*(Scene& scene, GameObject* parent)>;

    // Registers, or replaces, the factory for a path.
    static void Register(std::string path, Factory factory);
    static bool Unregister(std::string_view path);
    static bool Has(std::string_view path);
    // Every registered path, sorted.
    static std::vector<std::string> Paths();

    // The new tree's root, under parent (a root of the current scene when null); nullptr with
    // an error logged for an unknown path or a factory that builds nothing.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    static GameObject* Instantiate(std::string_view path, Scene& scene, GameObject* parent = nullptr);
};

}  // namespace engine
