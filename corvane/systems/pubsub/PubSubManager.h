#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "corvane/systems/pubsub/PayloadKey.h"
#include "engine/core/Event.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace corvane {

class PubSubManagerBehaviour;

// A listener that takes the payload.
template <class T>
using ParameterizedAction = engine::InlineFunction<void(T)>;

// The process-wide synchronous event bus. Listeners of a payload type run in
// registration order inside Publish; payload listeners first, then parameterless ones.
// Every list is walked on a snapshot, so changes made by a listener apply from the next
// walk, and publishing allocates nothing beyond copies of the payload.
class PubSubManager {
  public:
    // Launch initialiser: creates the behaviour that runs the waiting facility.
    static void Initialize();
    // Drops every listener and the behaviour; for app starts and tests.
    static void Reset();
    // Gives every list room for spare more listeners, so that objects which first wake
    // later (a screen shown at the race's end) join without allocating. Run when a scene
    // has loaded.
    static void KeepRoom(std::size_t spare = kSpareRoom);

    // Payload listeners.
    template <class T, class C>
    static void RegisterListener(C* owner, void (C::*method)(T)) {
        AddParameterized<T>(
            engine::ListenerId::Of(owner, method),
            [owner, method](T e) { (owner->*method)(std::move(e)); },
            engine::ListenerLife::Of(owner));
    }
    template <class T>
    static void RegisterListener(void (*function)(T)) {
        AddParameterized<T>(engine::ListenerId::Of(nullptr, function),
                            [function](T e) { function(std::move(e)); });
    }
    // Handlers that take the payload by const reference.
    template <class T, class C>
    static void RegisterListener(C* owner, void (C::*method)(const T&)) {
        AddParameterized<T>(
            engine::ListenerId::Of(owner, method), [owner, method](T e) { (owner->*method)(e); },
            engine::ListenerLife::Of(owner));
    }
    template <class T>
    static void RegisterListener(void (*function)(const T&)) {
        AddParameterized<T>(engine::ListenerId::Of(nullptr, function),
                            [function](T e) { function(e); });
    }
    template <class T, class C>
    static void UnregisterListener(C* owner, void (C::*method)(const T&)) {
        RemoveParameterized<T>(engine::ListenerId::Of(owner, method));
    }
    template <class T>
    static void UnregisterListener(void (*function)(const T&)) {
        RemoveParameterized<T>(engine::ListenerId::Of(nullptr, function));
    }
    template <class T>
    static void RegisterListener(engine::ListenerId id, ParameterizedAction<T> action,
                                 engine::ListenerLife life = {}) {
        AddParameterized<T>(id, std::move(action), std::move(life));
    }
    template <class T, class C>
    static void UnregisterListener(C* owner, void (C::*method)(T)) {
        RemoveParameterized<T>(engine::ListenerId::Of(owner, method));
    }
    template <class T>
    static void UnregisterListener(void (*function)(T)) {
        RemoveParameterized<T>(engine::ListenerId::Of(nullptr, function));
    }
    template <class T>
    static void UnregisterListener(engine::ListenerId id) {
        RemoveParameterized<T>(id);
    }

    // Parameterless listeners: RegisterListener<TimerCountDoneEvent>(this, &X::OnDone).
    template <class T, class C>
    static void RegisterListener(C* owner, void (C::*method)()) {
        AddNonParameterized(
            PayloadKeyOf<T>(), engine::ListenerId::Of(owner, method),
            [owner, method] { (owner->*method)(); }, engine::ListenerLife::Of(owner));
    }
    template <class T>
    static void RegisterListener(void (*function)()) {
        AddNonParameterized(PayloadKeyOf<T>(), engine::ListenerId::Of(nullptr, function),
                            [function] { function(); });
    }
    template <class T>
    static void RegisterListener(engine::ListenerId id, engine::InlineFunction<void()> action,
                                 engine::ListenerLife life = {}) {
        AddNonParameterized(PayloadKeyOf<T>(), id, std::move(action), std::move(life));
    }
    template <class T, class C>
    static void UnregisterListener(C* owner, void (C::*method)()) {
        RemoveNonParameterized(PayloadKeyOf<T>(), engine::ListenerId::Of(owner, method));
    }
    template <class T>
    static void UnregisterListener(void (*function)()) {
        RemoveNonParameterized(PayloadKeyOf<T>(), engine::ListenerId::Of(nullptr, function));
    }
    template <class T>
    static void UnregisterNonParameterizedListener(engine::ListenerId id) {
        RemoveNonParameterized(PayloadKeyOf<T>(), id);
    }

    // Subscriptions that last as long as the returned connection: a component hands it
    // to Own, a static subscriber keeps it in its connection set.
    template <class T, class C>
    [[nodiscard]] static engine::Connection Connect(C* owner, void (C::*method)(T)) {
        return Connect<T>(
            engine::ListenerLife::Of(owner),
            ParameterizedAction<T>([owner, method](T e) { (owner->*method)(std::move(e)); }));
    }
    template <class T, class C>
    [[nodiscard]] static engine::Connection Connect(C* owner, void (C::*method)(const T&)) {
        return Connect<T>(engine::ListenerLife::Of(owner),
                          ParameterizedAction<T>([owner, method](T e) { (owner->*method)(e); }));
    }
    template <class T, class C>
    [[nodiscard]] static engine::Connection Connect(C* owner, void (C::*method)()) {
        return ConnectPlain<T>(engine::ListenerLife::Of(owner),
                               [owner, method] { (owner->*method)(); });
    }
    template <class T>
    [[nodiscard]] static engine::Connection Connect(void (*function)(T)) {
        return Connect<T>(engine::ListenerLife{},
                          ParameterizedAction<T>([function](T e) { function(std::move(e)); }));
    }
    template <class T>
    [[nodiscard]] static engine::Connection Connect(void (*function)(const T&)) {
        return Connect<T>(engine::ListenerLife{},
                          ParameterizedAction<T>([function](T e) { function(e); }));
    }
    template <class T>
    [[nodiscard]] static engine::Connection Connect(void (*function)()) {
        return ConnectPlain<T>(engine::ListenerLife{}, [function] { function(); });
    }
    // A payload handler of any shape; pass the owner's life when it reaches into a scene
    // object.
    template <class T>
    [[nodiscard]] static engine::Connection Connect(engine::ListenerLife life,
                                                    ParameterizedAction<T> action) {
        const auto key = S().book->Open();
        AddParameterized<T>({}, std::move(action), std::move(life), key);
        return engine::Connection(S().book, key);
    }
    template <class T>
    [[nodiscard]] static engine::Connection ConnectPlain(engine::ListenerLife life,
                                                         engine::InlineFunction<void()> action) {
        const auto key = S().book->Open();
        AddNonParameterized(PayloadKeyOf<T>(), {}, std::move(action), std::move(life), key);
        return engine::Connection(S().book, key);
    }

    // Shorter spellings of the same calls.
    template <class T, class C, class M>
    static void Subscribe(C* owner, M method) {
        RegisterListener<T>(owner, method);
    }
    template <class T, class C, class M>
    static void Unsubscribe(C* owner, M method) {
        UnregisterListener<T>(owner, method);
    }

    template <class T>
    static void Publish(T eventToPublish) {
        auto& s = S();
        if (auto it = s.parameterized.find(PayloadKeyOf<T>()); it != s.parameterized.end()) {
            // The local snapshot keeps the list alive even if a listener empties the entry.
            std::shared_ptr<const ParamList<T>> list =
                static_cast<ParamEntry<T>&>(*it->second).list;
            // Held too: a listener may reset the bus.
            std::shared_ptr<const engine::ConnectionBook> book = s.book;
            for (const auto& l : *list)
                if (Live(l, *book))
                    l.action(eventToPublish);
        }
        if (auto it = s.nonParameterized.find(PayloadKeyOf<T>()); it != s.nonParameterized.end()) {
            std::shared_ptr<const PlainList> list = it->second;
            std::shared_ptr<const engine::ConnectionBook> book = s.book;
            for (const auto& l : *list)
                if (Live(l, *book))
                    l.action();
        }
    }

    // Live listener counts; 0 when the type has no entry.
    template <class T>
    static std::size_t ParameterizedCount() {
        auto& s = S();
        auto it = s.parameterized.find(PayloadKeyOf<T>());
        return it == s.parameterized.end() ? 0 : it->second->Count();
    }
    template <class T>
    static std::size_t NonParameterizedCount() {
        auto& s = S();
        auto it = s.nonParameterized.find(PayloadKeyOf<T>());
        return it == s.nonParameterized.end() ? 0 : LiveCount(*it->second);
    }

    // Live listeners over every payload type.
    static std::size_t TotalListenerCount() {
        std::size_t n = 0;
        for (const auto& [key, entry] : S().parameterized)
            n += entry->Count();
        for (const auto& [key, list] : S().nonParameterized)
            n += LiveCount(*list);
        return n;
    }

    // The frame-based waiting facility of the behaviour.
    template <class T>
    static engine::RoutineId RegisterCoroutineListener();
    template <class T>
    static void PublishCoroutineEvent();
    static PubSubManagerBehaviour* CoroutinesManager() { return S().coroutinesManager.Get(); }

  private:
    template <class T>
    struct ParamListener {
        engine::ListenerId id;
        ParameterizedAction<T> action;
        engine::ListenerLife life;
        engine::ConnectionBook::Key key;  // kNone for listeners RegisterListener made
    };
    template <class T>
    using ParamList = std::vector<ParamListener<T>>;
    struct PlainListener {
        engine::ListenerId id;
        engine::InlineFunction<void()> action;
        engine::ListenerLife life;
        engine::ConnectionBook::Key key;
    };
    using PlainList = std::vector<PlainListener>;

    template <class L>
    static bool Live(const L& l, const engine::ConnectionBook& book) {
        return l.life.Alive() && book.IsOpen(l.key);
    }
    template <class L>
    static bool Live(const L& l) {
        return Live(l, *S().book);
    }
    // Listeners a connection holds are ended by it only.
    template <class L>
    static bool Removable(const L& l, const engine::ListenerId& id) {
        return l.key.index == engine::ConnectionBook::Key::kNone && l.id == id && l.life.Alive();
    }
    template <class List>
    static std::size_t LiveCount(const List& list) {
        std::size_t n = 0;
        for (const auto& l : list)
            n += Live(l) ? 1 : 0;
        return n;
    }

    struct ParamEntryBase {
        virtual ~ParamEntryBase() = default;
        virtual std::size_t Count() const = 0;
        virtual void KeepRoom(std::size_t spare) = 0;
    };
    template <class T>
    struct ParamEntry : ParamEntryBase {
        // Made mutable: a list no walk shares is changed in place.
        std::shared_ptr<const ParamList<T>> list = std::make_shared<ParamList<T>>();
        std::size_t Count() const override { return LiveCount(*list); }
        void KeepRoom(std::size_t spare) override { list = WithRoom(list, spare); }
    };

    struct State {
        std::unordered_map<PayloadKey, std::unique_ptr<ParamEntryBase>> parameterized;
        std::unordered_map<PayloadKey, std::shared_ptr<const PlainList>> nonParameterized;
        engine::Ref<PubSubManagerBehaviour> coroutinesManager;
        // One book for every list; a reset starts a new one, ending the old connections.
        std::shared_ptr<engine::ConnectionBook> book = std::make_shared<engine::ConnectionBook>();
        engine::Connection keepRoomAfterLoad;
    };
    static State& S();

    template <class T>
    static void AddParameterized(engine::ListenerId id, ParameterizedAction<T> action,
                                 engine::ListenerLife life = {},
                                 engine::ConnectionBook::Key key = {}) {
        auto& slot = S().parameterized[PayloadKeyOf<T>()];
        if (!slot)
            slot = std::make_unique<ParamEntry<T>>();
        auto& entry = static_cast<ParamEntry<T>&>(*slot);
        // A list no Publish is walking is changed in place, keeping its room.
        if (entry.list.use_count() == 1) {
            auto& list = const_cast<ParamList<T>&>(*entry.list);
            std::erase_if(list, [](const auto& l) { return !Live(l); });
            list.push_back({id, std::move(action), std::move(life), key});
            return;
        }
        auto next = std::make_shared<ParamList<T>>();
        next->reserve(std::max<std::size_t>(entry.list->size() + 1, kFirstRoom));
        // Listeners whose owner died or whose connection ended are dropped here rather
        // than kept for ever.
        for (const auto& l : *entry.list)
            if (Live(l))
                next->push_back(l);
        next->push_back({id, std::move(action), std::move(life), key});
        entry.list = std::move(next);
    }
    template <class T>
    static void RemoveParameterized(const engine::ListenerId& id) {
        auto& map = S().parameterized;
        auto it = map.find(PayloadKeyOf<T>());
        if (it == map.end())
            return;
        auto& entry = static_cast<ParamEntry<T>&>(*it->second);
        for (auto i = entry.list->size(); i-- > 0;) {
            if (!Removable((*entry.list)[i], id))
                continue;
            auto next = std::make_shared<ParamList<T>>(*entry.list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            if (next->empty())
                map.erase(it);
            else
                entry.list = std::move(next);
            return;
        }
    }
    static constexpr std::size_t kFirstRoom = 4;
    static constexpr std::size_t kSpareRoom = 8;
    // The list itself when no walk shares it, else a copy; either with the room asked.
    template <class List>
    static std::shared_ptr<const List> WithRoom(std::shared_ptr<const List> list,
                                                std::size_t spare) {
        if (list.use_count() == 1) {
            auto& own = const_cast<List&>(*list);
            own.reserve(own.size() + spare);
            return list;
        }
        auto next = std::make_shared<List>();
        next->reserve(list->size() + spare);
        next->assign(list->begin(), list->end());
        return next;
    }
    static void AddNonParameterized(PayloadKey key, engine::ListenerId id,
                                    engine::InlineFunction<void()> action,
                                    engine::ListenerLife life = {},
                                    engine::ConnectionBook::Key connection = {});
    static void RemoveNonParameterized(PayloadKey key, const engine::ListenerId& id);
};

}  // namespace corvane

#include "corvane/systems/pubsub/PubSubManagerBehaviour.h"

namespace corvane {

template <class T>
engine::RoutineId PubSubManager::RegisterCoroutineListener() {
    auto* behaviour = CoroutinesManager();
    return behaviour ? behaviour->RegisterListener<T>() : 0;
}

template <class T>
void PubSubManager::PublishCoroutineEvent() {
    if (auto* behaviour = CoroutinesManager())
        behaviour->PublishEvent<T>();
}

}  // namespace corvane
