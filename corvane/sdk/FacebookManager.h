/*
 * Launch entry point for the social SDK, holding a reference to the one behaviour that drives it.
 */
#pragma once

#include "corvane/sdk/FacebookManagerBehaviour.h"
#include "engine/core/Object.h"

namespace corvane {

class FacebookManager {
  public:
    static void Initialize();
    static void Reset();
    // Null until Initialize has run and again after Reset.
    static FacebookManagerBehaviour* Behaviour() { return S().behaviour.Get(); }

  private:
    struct State {
        engine::Ref<FacebookManagerBehaviour> behaviour;
    };
    static State& S();
};

}  // namespace corvane
