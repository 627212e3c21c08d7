#pragma once
// The four ways a manager of the game exists once and is reached through its static accessor I():
//
//   SingletonMono<T>        a scene component found in the scene, or created on first access
//   SingletonUI<T, Base>    the same for interface components (Base is the interface base class)
//   ManualSingletonMono<T>  a scene-placed component that registers itself when it awakes; I()
//                           never searches and never creates
//   Singleton<T>            a plain object made on first use and never replaced
//
// Each T has its own slot. The component slots hold weak handles, so a destroyed manager reads as
// empty and the next access finds or creates a fresh one. All accessors are main-thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace game {

namespace detail {

// "game::GameAds" -> "GameAds"; "game::Foo<int>" -> "Foo". Types may name themselves instead with
// a static ShortName().
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string SingletonShortName() {
    if constexpr (requires { T::ShortName(); })
        return std::string(T::ShortName());
    else
        return ShortTypeName(typeid(T));
}

// The find-or-create accessor shared by SingletonMono and SingletonUI.
template <typename T>
T* FindOrCreate(engine::Handle<T>& slot) {
    if (T* live = slot.Get()) return live;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("{} requested with no scene loaded", SingletonShortName<T>());
        return nullptr;
    }
    if (T* found = scene->FindActive<T>()) {
        slot.Reset(found);
        return found;
    }
    engine::GameObject* object = scene->CreateObject("[@" + SingletonShortName<T>() + "]");
    T* created = object->AddComponent<T>();
    slot.Reset(created);
    return created;
}

}  // namespace detail

template <typename T>
class SingletonMono : public engine::Component {
public:
    static T* I() { return detail::FindOrCreate(slot()); }
    static T* instance() { return I(); }
    // True when the slot holds a live component; never searches and never creates.
    static bool IsInstanceValid() { return static_cast<bool>(slot()); }

private:
    static engine::Handle<T>& slot() {
        static engine::Handle<T> handle;
        return handle;
    }
};

// Base is the interface component base the screen layer provides; engine::Component until then.
template <typename T, typename Base = engine::Component>
class SingletonUI : public Base {
    static_assert(std::is_base_of_v<engine::Component, Base>, "interface singletons are components");

public:
    static T* I() { return detail::FindOrCreate(slot()); }
    static T* instance() { return I(); }
    static bool IsInstanceValid() { return static_cast<bool>(slot()); }

private:
    static engine::Handle<T>& slot() {
        static engine::Handle<T> handle;
        return handle;
    }
};

template <typename T>
class ManualSingletonMono : public engine::Component {
public:
    // The registered component, or null before the scene created one and after it was destroyed.
    static T* I() { return slot().Get(); }
    static T* instance() { return I(); }
    static bool IsInstanceValid() { return static_cast<bool>(slot()); }

    // Subclasses that override these must call the base versions.
    void Awake() override {
        if (slot()) return;  // a later duplicate keeps running but is never registered
        T* self = dynamic_cast<T*>(this);
        if (!self) {
            engine::Log::Error("{} cannot register: the component is not of that type", detail::SingletonShortName<T>());
            return;
        }
        slot().Reset(self);
    }
    void OnDestroy() override {
        if (slot().Get() == dynamic_cast<T*>(this)) slot().Reset();
    }

private:
    static engine::Handle<T>& slot() {
        static engine::Handle<T> handle;
        return handle;
    }
};

template <typename T>
class Singleton {
public:
    static T& I() {
        static T object;
        return object;
    }
    static T& instance() { return I(); }
};

}  // namespace game
