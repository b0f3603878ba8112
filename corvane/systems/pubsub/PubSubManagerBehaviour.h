#pragma once

#include <unordered_map>

#include "corvane/systems/pubsub/PayloadKey.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace corvane {

// Frame-based waiting: routines that wait until an event type has been signalled. All
// waiters of one type share one counter, so one signal releases every one of them.
class PubSubManagerBehaviour : public engine::Component {
  public:
    template <class T>
    engine::RoutineId RegisterListener() {
        ++events[PayloadKeyOf<T>()];
        return StartRoutine(WaitForEventCoroutine(PayloadKeyOf<T>()));
    }
    template <class T>
    void PublishEvent() {
        if (auto it = events.find(PayloadKeyOf<T>()); it != events.end())
            it->second = 0;
    }
    template <class T>
    int WaitCounter() const {
        auto it = events.find(PayloadKeyOf<T>());
        return it == events.end() ? 0 : it->second;
    }

  private:
    engine::Routine WaitForEventCoroutine(PayloadKey key);

    std::unordered_map<PayloadKey, int> events;
};

}  // namespace corvane
