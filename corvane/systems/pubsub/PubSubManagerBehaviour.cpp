/*
 * Checks one event type's counter each frame and ends the routine once it is at zero.
 */
#include "corvane/systems/pubsub/PubSubManagerBehaviour.h"

namespace corvane {

engine::Routine PubSubManagerBehaviour::WaitForEventCoroutine(PayloadKey key) {
    for (;;) {
        auto it = events.find(key);
        if (it != events.end() && it->second <= 0)
            co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace corvane
