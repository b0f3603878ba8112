#include "corvane/sdk/FacebookManagerBehaviour.h"

#include "corvane/sdk/FacebookSdk.h"
#include "engine/app/App.h"

namespace corvane {

void FacebookManagerBehaviour::Awake() {
    if (engine::App* app = engine::App::Current()) {
        Own(app->applicationPause.Connect(this, &FacebookManagerBehaviour::OnApplicationPause));
    }
    ActivateFacebook();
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
