#pragma once

namespace corvane {

// Tells state that belongs to one app run (what a save file held when it was read) that
// a new app has started since it last looked, even one built at the same address.
class AppScope {
  public:
    // True the first time it is asked with this key while the current app lives.
    static bool IsNewApp(const void* key);
};

}  // namespace corvane
