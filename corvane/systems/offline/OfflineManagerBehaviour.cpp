#include "corvane/systems/offline/OfflineManagerBehaviour.h"

#include "engine/app/App.h"

namespace corvane {

void OfflineManagerBehaviour::SetActions(std::function<void()> goOffline,
                                         std::function<void()> returnOnline) {
    goOfflineAction = std::move(goOffline);
    returnOnlineAction = std::move(returnOnline);
}

void OfflineManagerBehaviour::Awake() {
    engine::App* app = engine::App::Current();
    if (!app)
        return;
    Own(app->applicationFocus.Connect(this, &OfflineManagerBehaviour::OnApplicationFocus));
    Own(app->applicationPause.Connect(this, &OfflineManagerBehaviour::OnApplicationPause));
    Own(app->applicationQuit.Connect(this, &OfflineManagerBehaviour::OnApplicationQuit));
}

void OfflineManagerBehaviour::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (returnOnlineAction)
            returnOnlineAction();
    } else if (goOfflineAction) {
        goOfflineAction();
    }
}

// Being paused counts as having no focus, hence the inverted flag.
void OfflineManagerBehaviour::OnApplicationPause(bool paused) {
    OnApplicationFocus(!paused);
}

// Quitting saves like going to the background, or a desktop player would lose what was
// earned since the last focus loss.
void OfflineManagerBehaviour::OnApplicationQuit() {
    if (goOfflineAction)
        goOfflineAction();
}

}  // namespace corvane
