#include "corvane/core/AppScope.h"

#include "engine/app/App.h"

namespace corvane {

bool AppScope::IsNewApp(const void* key) {
    engine::App* app = engine::App::Current();
    if (!app)
        return false;
    // A marker listener on the app's own quit event lives and dies with that app.
    const auto marker = engine::ListenerId::Keyed(key, 0x5c0fe);
    if (app->applicationQuit.Contains(marker))
        return false;
    app->applicationQuit.Add(marker, [] {});
    return true;
}

}  // namespace corvane
