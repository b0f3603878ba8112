#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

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

// What keeps a listener alive: an owner that is a scene object ends its subscriptions
// when it dies, whether or not its OnDestroy removed them. Free functions and plain
// owners are always alive.
struct ListenerLife {
    std::weak_ptr<char> token;
    bool guarded = false;

    template <class C>
    static ListenerLife Of(const C* owner) {
        ListenerLife life;
        if constexpr (std::is_base_of_v<Object, C>) {
            if (owner) {
                life.token = static_cast<const Object*>(owner)->LifeToken();
                life.guarded = true;
            }
        }
        return life;
    }
    bool Alive() const { return !guarded || !token.expired(); }
};

// Multicast callback. Invocation works on a snapshot: listeners added or removed by a
// handler take effect from the next invocation, except that a connection ended
// mid-invocation is not reached later in it. The snapshot is shared, copy-on-write, so
// invoking allocates nothing.
//
// Connect returns the subscription's Connection: keep it (a component hands it to
// Own) and the listener lasts as long as it does. Add keeps a listener until Remove or
// its owner's death.
template <class... Args>
class Event {
  public:
    // Inline room holds an object and a member pointer, or a few captured references.
    using Handler = InlineFunction<void(Args...)>;

    Event() = default;
    // A named event is a class-level notification: the listener census counts it.
    explicit Event(const char* name) : name_(name) {
        // Such an event gains listeners all through a level; its book has room from the
        // start, so a screen that first wakes mid-race connects without allocating.
        book_ = std::make_shared<ConnectionBook>();
        book_->Reserve(kNamedRoom);
        ListenerCensus::Enrol(name, this,
                              [](const void* e) { return static_cast<const Event*>(e)->Count(); });
    }
    // Copies share the listeners and their connections; the name stays with the original.
    Event(const Event& other) : listeners_(other.listeners_), book_(other.book_) {}
    Event(Event&& other) noexcept
        : listeners_(std::move(other.listeners_)), book_(std::move(other.book_)) {}
    Event& operator=(const Event& other) {
        listeners_ = other.listeners_;
        book_ = other.book_;
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        listeners_ = std::move(other.listeners_);
        book_ = std::move(other.book_);
        return *this;
    }
    ~Event() {
        if (name_)
            ListenerCensus::Leave(this);
    }

    template <class C>
    [[nodiscard]] Connection Connect(C* owner, void (C::*method)(Args...)) {
        return Connect(ListenerLife::Of(owner),
                       [owner, method](Args... a) { (owner->*method)(a...); });
    }
    [[nodiscard]] Connection Connect(void (*function)(Args...)) {
        return Connect(ListenerLife{}, [function](Args... a) { function(a...); });
    }
    // A handler of any shape; pass the owner's life (ListenerLife::Of(this)) when it
    // reaches into a scene object, so that it is never called once the object died.
    [[nodiscard]] Connection Connect(ListenerLife life, Handler handler) {
        if (!book_)
            book_ = std::make_shared<ConnectionBook>();
        const ConnectionBook::Key key = book_->Open();
        Insert({ListenerId{}, std::move(handler), std::move(life), key});
        return Connection(book_, key);
    }

    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Add(
            ListenerId::Of(owner, method), [owner, method](Args... a) { (owner->*method)(a...); },
            ListenerLife::Of(owner));
    }
    void Add(void (*function)(Args...)) {
        Add(ListenerId::Of(nullptr, function), [function](Args... a) { function(a...); });
    }
    // A keyed handler; pass the owner's life (ListenerLife::Of(this)) when the handler
    // reaches into a scene object.
    void Add(ListenerId id, Handler handler, ListenerLife life = {}) {
        Insert({id, std::move(handler), std::move(life), {}});
    }

    template <class C>
    bool Remove(C* owner, void (C::*method)(Args...)) {
        return Remove(ListenerId::Of(owner, method));
    }
    bool Remove(void (*function)(Args...)) { return Remove(ListenerId::Of(nullptr, function)); }
    // Removes the last registration with this identity, as multicast delegates do.
    // Connected listeners are ended by their connections only.
    bool Remove(const ListenerId& id) {
        if (!listeners_)
            return false;
        for (auto i = listeners_->size(); i-- > 0;) {
            const Entry& e = (*listeners_)[i];
            if (!e.Connected() && e.id == id && e.life.Alive()) {
                if (List* list = Unshared()) {
                    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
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
        std::erase_if(*next,
                      [owner](const Entry& e) { return !e.Connected() && e.id.owner == owner; });
        listeners_ = std::move(next);
    }
    // Drops every listener; their connections end with it.
    void Clear() {
        listeners_.reset();
        book_.reset();
    }
    // Makes room for n listeners now, so that adding them later (say, from an Awake that
    // runs mid-race) allocates nothing.
    void Reserve(std::size_t n) {
        if (!book_)
            book_ = std::make_shared<ConnectionBook>();
        book_->Reserve(n);
        if (List* list = Unshared()) {
            list->reserve(n);
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(std::max(n, listeners_ ? listeners_->size() : 0));
        if (listeners_)
            next->assign(listeners_->begin(), listeners_->end());
        listeners_ = std::move(next);
    }

    bool Contains(const ListenerId& id) const {
        return listeners_ &&
               std::any_of(listeners_->begin(), listeners_->end(), [&](const Entry& e) {
                   return !e.Connected() && e.id == id && e.life.Alive();
               });
    }
    // Live listeners only.
    std::size_t Count() const {
        if (!listeners_)
            return 0;
        const ConnectionBook* book = book_.get();
        return static_cast<std::size_t>(
            std::count_if(listeners_->begin(), listeners_->end(),
                          [book](const Entry& e) { return e.Live(book); }));
    }
    const char* Name() const { return name_; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot)
            return;
        // Held too: a handler may free the event itself.
        std::shared_ptr<const ConnectionBook> book = book_;
        for (const Entry& e : *snapshot)
            if (e.Live(book.get()))
                e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        ListenerId id;
        Handler handler;
        ListenerLife life;
        ConnectionBook::Key key;  // kNone for listeners that Add made

        bool Connected() const { return key.index != ConnectionBook::Key::kNone; }
        bool Live(const ConnectionBook* book) const {
            return life.Alive() && (!Connected() || (book && book->IsOpen(key)));
        }
    };
    using List = std::vector<Entry>;
    static constexpr std::size_t kFirstRoom = 4;
    static constexpr std::size_t kNamedRoom = 32;

    void Insert(Entry entry) {
        const ConnectionBook* book = book_.get();
        // A list no call is walking is changed in place, without copying its handlers.
        if (List* list = Unshared()) {
            std::erase_if(*list, [book](const Entry& e) { return !e.Live(book); });
            list->push_back(std::move(entry));
            return;
        }
        auto next = std::make_shared<List>();
        if (!listeners_) {
            next->reserve(kFirstRoom);
        } else {
            next->reserve(std::max<std::size_t>(listeners_->size() + 1, kFirstRoom));
            // Listeners whose owner died or whose connection ended are dropped here
            // rather than kept for ever.
            for (const Entry& e : *listeners_)
                if (e.Live(book))
                    next->push_back(e);
        }
        next->push_back(std::move(entry));
        listeners_ = std::move(next);
    }
    // The list, when this event alone holds it: no Invoke is walking a snapshot of it.
    List* Unshared() {
        return listeners_ && listeners_.use_count() == 1 ? const_cast<List*>(listeners_.get())
                                                         : nullptr;
    }
    std::shared_ptr<const List> listeners_;
    std::shared_ptr<ConnectionBook> book_;
    const char* name_ = nullptr;
};

}  // namespace engine
