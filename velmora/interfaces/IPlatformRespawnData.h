#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// What the respawn manager needs of a platform.
class IPlatformRespawnData {
  public:
    virtual ~IPlatformRespawnData() = default;

    virtual int PlatformIndex() const = 0;
    virtual glm::vec3 RespawnPoint() const = 0;
    virtual void SetPlatformIndex(int index) = 0;
};

}  // namespace velmora
