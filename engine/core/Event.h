#pragma once
// A multicast event. Listeners may add or remove listeners (themselves included) while the
// event is being raised: removed ones are not called again, added ones wait for the next raise.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Id = uint64_t;
    using Fn = std::function<void(Args...)>;

    // `owner` lets a listener remove everything it added with RemoveOwner(this).
    Id Add(Fn fn, const void* owner = nullptr) {
        Id id = nextId_++;
        listeners_.push_back({id, owner, std::move(fn), false});
        return id;
    }
    void Remove(Id id) {
        for (auto& l : listeners_)
            if (l.id == id) l.removed = true;
        Compact();
    }
    void RemoveOwner(const void* owner) {
        if (!owner) return;
        for (auto& l : listeners_)
            if (l.owner == owner) l.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            Fn fn = listeners_[i].fn;  // the list may grow while fn runs
            fn(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Listener {
        Id id;
        const void* owner;
        Fn fn;
        bool removed;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    Id nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
