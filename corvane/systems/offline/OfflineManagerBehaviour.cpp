/*
 * Listens to the app's focus, pause and quit events for as long as the component lives and
 * forwards them to two stored callbacks. Awake adds the handlers and OnDestroy takes the same ones
 * off again, with a flag recording whether there is anything to remove. The callbacks arrive
 * separately through SetActions; an event that comes before them is ignored.
 */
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
    // Without a running app nothing is added and subscribed stays false, so OnDestroy has nothing
    // to undo.
    if (!app)
        return;
    app->applicationFocus.Add(this, &OfflineManagerBehaviour::OnApplicationFocus);
    app->applicationPause.Add(this, &OfflineManagerBehaviour::OnApplicationPause);
    app->applicationQuit.Add(this, &OfflineManagerBehaviour::OnApplicationQuit);
    subscribed = true;
}

void OfflineManagerBehaviour::OnDestroy() {
    engine::App* app = engine::App::Current();
    if (!app || !subscribed)
        return;
    app->applicationFocus.Remove(this, &OfflineManagerBehaviour::OnApplicationFocus);
    app->applicationPause.Remove(this, &OfflineManagerBehaviour::OnApplicationPause);
    app->applicationQuit.Remove(this, &OfflineManagerBehaviour::OnApplicationQuit);
    subscribed = false;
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
