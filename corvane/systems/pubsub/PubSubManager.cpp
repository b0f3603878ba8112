#include "corvane/systems/pubsub/PubSubManager.h"

#include <algorithm>

#include "corvane/core/CorvaneCore.h"
#include "engine/core/SceneManager.h"

namespace corvane {

PubSubManager::State& PubSubManager::S() {
    static State state;
    static const bool enrolled =
        (engine::ListenerCensus::Enrol("bus", &state,
                                       [](const void*) { return TotalListenerCount(); }),
         true);
    (void)enrolled;
    return state;
}

namespace {
void KeepRoomAfterLoad(engine::Scene&) {
    PubSubManager::KeepRoom();
}
}  // namespace

void PubSubManager::Initialize() {
    S().coroutinesManager = CorvaneCore::InitializeManagerBehaviour<PubSubManagerBehaviour>();
    // A loaded scene's listeners have joined; those that wake later find room.
    if (auto* scenes = engine::SceneManager::Current()) {
        S().keepRoomAfterLoad = scenes->sceneLoaded.Connect(&KeepRoomAfterLoad);
    }
}

void PubSubManager::Reset() {
    S() = State{};
}

void PubSubManager::KeepRoom(std::size_t spare) {
    S().book->Reserve(S().book->Slots() + spare);
    for (auto& [key, entry] : S().parameterized)
        entry->KeepRoom(spare);
    for (auto& [key, list] : S().nonParameterized)
        list = WithRoom(list, spare);
}

void PubSubManager::AddNonParameterized(PayloadKey key, engine::ListenerId id,
                                        engine::InlineFunction<void()> action,
                                        engine::ListenerLife life,
                                        engine::ConnectionBook::Key connection) {
    auto& slot = S().nonParameterized[key];
    // A list no Publish is walking is changed in place, keeping its room.
    if (slot && slot.use_count() == 1) {
        auto& list = const_cast<PlainList&>(*slot);
        std::erase_if(list, [](const PlainListener& l) { return !Live(l); });
        list.push_back({id, std::move(action), std::move(life), connection});
        return;
    }
    auto next = std::make_shared<PlainList>();
    next->reserve(std::max<std::size_t>(slot ? slot->size() + 1 : 0, kFirstRoom));
    if (slot) {
        for (const auto& l : *slot)
            if (Live(l))
                next->push_back(l);
    }
    next->push_back({id, std::move(action), std::move(life), connection});
    slot = std::move(next);
}

void PubSubManager::RemoveNonParameterized(PayloadKey key, const engine::ListenerId& id) {
    auto& map = S().nonParameterized;
    auto it = map.find(key);
    if (it == map.end())
        return;
    const PlainList& list = *it->second;
    for (auto i = list.size(); i-- > 0;) {
        if (!Removable(list[i], id))
            continue;
        auto next = std::make_shared<PlainList>(list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        if (next->empty())
            map.erase(it);
        else
            it->second = std::move(next);
        return;
    }
}

}  // namespace corvane
