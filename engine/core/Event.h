#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identity of a listener: the owning object plus the handler. Two registrations of the
// same member function on the same object are equal, as are two of one free function.
struct ListenerId {
    const void* owner = nullptr;
    std::array<unsigned char, 16> handler{};

    bool operator==(const ListenerId&) const = default;

    template <class F>
    static ListenerId Of(const void* owner, F handler) {
        static_assert(sizeof(F) <= 16, "handler identity too large");
        ListenerId id;
        id.owner = owner;
        std::memcpy(id.handler.data(), &handler, sizeof(F));
        return id;
    }
    // For lambdas: the caller names the handler with a key of its own.
    static ListenerId Keyed(const void* owner, std::uintptr_t key) { return Of(owner, key); }
};

// Multicast callback. Invocation works on a snapshot: listeners added or removed by a
// handler take effect from the next invocation. The snapshot is shared, copy-on-write,
// so invoking allocates nothing.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Add(ListenerId::Of(owner, method), [owner, method](Args... a) { (owner->*method)(a...); });
    }
    void Add(void (*function)(Args...)) {
        Add(ListenerId::Of(nullptr, function), [function](Args... a) { function(a...); });
    }
    void Add(ListenerId id, Handler handler) {
        auto next = std::make_shared<List>(listeners_ ? *listeners_ : List{});
        next->push_back({id, std::move(handler)});
        listeners_ = std::move(next);
    }

    template <class C>
    bool Remove(C* owner, void (C::*method)(Args...)) {
        return Remove(ListenerId::Of(owner, method));
    }
    bool Remove(void (*function)(Args...)) { return Remove(ListenerId::Of(nullptr, function)); }
    // Removes the last registration with this identity, as multicast delegates do.
    bool Remove(const ListenerId& id) {
        if (!listeners_)
            return false;
        for (auto i = listeners_->size(); i-- > 0;) {
            if ((*listeners_)[i].id == id) {
                auto next = std::make_shared<List>(*listeners_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(next);
                return true;
            }
        }
        return false;
    }
    void RemoveOwner(const void* owner) {
        if (!listeners_)
            return;
        auto next = std::make_shared<List>(*listeners_);
        std::erase_if(*next, [owner](const Entry& e) { return e.id.owner == owner; });
        listeners_ = std::move(next);
    }
    void Clear() { listeners_.reset(); }

    bool Contains(const ListenerId& id) const {
        return listeners_ && std::any_of(listeners_->begin(), listeners_->end(),
                                         [&](const Entry& e) { return e.id == id; });
    }
    std::size_t Count() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot)
            return;
        for (const Entry& e : *snapshot)
            e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        ListenerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> listeners_;
};

}  // namespace engine
