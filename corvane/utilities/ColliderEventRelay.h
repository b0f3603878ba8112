#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace corvane {

// Shared body of the collider event relays: one multicast callback that other components
// subscribe to, raised by the relay's physics callback.
template <class Arg>
class ColliderEventRelay : public engine::Component {
  public:
    template <class C>
    void Subscribe(C* owner, void (C::*method)(Arg)) {
        action_.Add(owner, method);
    }
    template <class C>
    void Unsubscribe(C* owner, void (C::*method)(Arg)) {
        action_.Remove(owner, method);
    }
    void Subscribe(void (*function)(Arg)) { action_.Add(function); }
    void Unsubscribe(void (*function)(Arg)) { action_.Remove(function); }

    // Subscriptions that last as long as the returned connection; a subscriber that is a
    // scene object is never called once it died, connection or not.
    template <class C>
    [[nodiscard]] engine::Connection Connect(C* owner, void (C::*method)(Arg)) {
        return action_.Connect(owner, method);
    }
    [[nodiscard]] engine::Connection Connect(void (*function)(Arg)) {
        return action_.Connect(function);
    }
    [[nodiscard]] engine::Connection Connect(engine::ListenerLife life,
                                             typename engine::Event<Arg>::Handler handler) {
        return action_.Connect(std::move(life), std::move(handler));
    }

    std::size_t SubscriberCount() const { return action_.Count(); }

  protected:
    void Raise(Arg arg) const { action_.Invoke(arg); }

  private:
    engine::Event<Arg> action_;
};

}  // namespace corvane
