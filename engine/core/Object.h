#pragma once
// Base of everything the scene owns, and the weak handles the rest of the game keeps.
//
// The scene holds the only owning references. Anything else keeps a Handle, which reads as empty
// as soon as the object is destroyed; the game's singletons rely on that as their liveness test.

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Counts changes to what the hierarchy holds: objects made, destroyed, moved or reordered,
// switched on or off; components added, destroyed, enabled or disabled; interface parts joining
// or leaving their rectangle. A walk of the hierarchy kept from an earlier frame still holds
// while this count stays where it was when the walk was made.
inline std::atomic<std::uint64_t> structureChanges{0};
inline void NoteStructureChange() { structureChanges.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t StructureChanges() { return structureChanges.load(std::memory_order_relaxed); }
}  // namespace detail

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return destroyed_; }

protected:
    friend class Scene;
    friend class GameObject;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        if (!object || object->IsDestroyed()) {
            ptr_.reset();
            return;
        }
        ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(object)->shared_from_this());
    }

    T* Get() const {
        auto locked = ptr_.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
