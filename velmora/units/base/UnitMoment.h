#pragma once

namespace velmora {

// What a racer just did, for the effects and sounds that answer it.
enum class UnitMoment {
    Jumped,
    FinishJumped,
    Landed,
    KnockedOut,  // crashed into something or fell off the course
    Scored,      // its ball went through a hoop
};

}  // namespace velmora
