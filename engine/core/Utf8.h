#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text that leaves the process (save files, event logs) must be valid UTF-8. Each
// invalid sequence becomes U+FFFD, one per maximal ill-formed subpart, the way most
// decoders show it; valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace engine
