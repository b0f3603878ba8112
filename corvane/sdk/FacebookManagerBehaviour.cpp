/*
 * Counts an app activation with FacebookSdk on creation and on each resume, initialising the SDK
 * first if needed.
 */
#include "corvane/sdk/FacebookManagerBehaviour.h"

#include "corvane/sdk/FacebookSdk.h"
#include "engine/app/App.h"

namespace corvane {

void FacebookManagerBehaviour::Awake() {
    if (engine::App* app = engine::App::Current()) {
        app->applicationPause.Add(this, &FacebookManagerBehaviour::OnApplicationPause);
        subscribed = true;
    }
    ActivateFacebook();
}

void FacebookManagerBehaviour::OnDestroy() {
    engine::App* app = engine::App::Current();
    // The listener points at this object, so it must be removed before the object goes; the app
    // itself may already be gone.
    if (app && subscribed)
        app->applicationPause.Remove(this, &FacebookManagerBehaviour::OnApplicationPause);
    subscribed = false;
}

void FacebookManagerBehaviour::OnApplicationPause(bool paused) {
    if (!paused)
        ActivateFacebook();
}

void FacebookManagerBehaviour::ActivateFacebook() {
    if (isInitializing)
        return;
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        return;
    }
    // Set before Init, which runs the callback before it returns. Set afterwards, the flag would
    // stay true and block every later activation.
    isInitializing = true;
    FacebookSdk::Init([this] {
        FacebookSdk::ActivateApp();
        isInitializing = false;
    });
}

}  // namespace corvane
