#pragma once

namespace velmora {

// The racer's drive as the player's input and the bot's brain reach it.
class IUnitForwardMovement {
  public:
    virtual ~IUnitForwardMovement() = default;

    virtual void StartMoveForward() = 0;
    virtual void StopMoveForward() = 0;
};

}  // namespace velmora
