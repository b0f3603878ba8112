#pragma once

#include "corvane/systems/fade/FadeType.h"
#include "engine/core/Event.h"

namespace corvane {

using FadeCompleteDelegate = engine::Event<FadeType>;

// Screen fades. For now only the completion notification that gameplay components wait
// on; the fade templates and the overlay come with the screen-fade work.
class FadeGameManager {
  public:
    static FadeCompleteDelegate& OnFadeComplete() {
        static FadeCompleteDelegate onFadeComplete;
        return onFadeComplete;
    }
};

}  // namespace corvane
