#include "corvane/systems/pubsub/PubSubManager.h"

#include "corvane/core/CorvaneCore.h"

namespace corvane {

PubSubManager::State& PubSubManager::S() {
    static State state;
    return state;
}

void PubSubManager::Initialize() {
    S().coroutinesManager = CorvaneCore::InitializeManagerBehaviour<PubSubManagerBehaviour>();
}

void PubSubManager::Reset() {
    S() = State{};
}

void PubSubManager::AddNonParameterized(PayloadKey key, engine::ListenerId id,
                                        std::function<void()> action) {
    auto& slot = S().nonParameterized[key];
    auto next = slot ? std::make_shared<PlainList>(*slot) : std::make_shared<PlainList>();
    next->push_back({id, std::move(action)});
    slot = std::move(next);
}

void PubSubManager::RemoveNonParameterized(PayloadKey key, const engine::ListenerId& id) {
    auto& map = S().nonParameterized;
    auto it = map.find(key);
    if (it == map.end())
        return;
    const PlainList& list = *it->second;
    for (auto i = list.size(); i-- > 0;) {
        if (list[i].id != id)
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
