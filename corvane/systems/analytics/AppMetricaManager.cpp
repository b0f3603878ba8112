/*
 * Connects the analytics dispatch to an AppMetrica component that lives on its own node and is
 * kept across scene loads. Initialize builds and configures the component, then subscribes
 * SendEvent. From then on an event is reported under its name and followed by a buffer send.
 */
#include "corvane/systems/analytics/AppMetricaManager.h"

#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf8.h"

namespace corvane {

AppMetricaManager::State& AppMetricaManager::S() {
    static State state;
    return state;
}

void AppMetricaManager::Reset() {
    S() = State{};
}

void AppMetricaManager::Initialize() {
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::AppMetrica);
    engine::Node* node = engine::CreateNode("AppMetrica");
    engine::DontDestroyOnLoad(node);
    auto* service = node->AddComponent<AppMetrica>();
    service->Configure(reader.String("apiKey"));
    S().service = service;
    S().parameters.reserve(16);  // more than any event carries
    // Subscribed last, so the service is configured and stored before an event can arrive.
    AnalyticsManager::Subscribe<IAppMetricaEvent>(&AppMetricaManager::SendEvent);
}

void AppMetricaManager::SendEvent(const AnalyticsEvent& data) {
    AppMetrica* service = S().service.Get();
    if (!service)
        return;
    // The parameter list is kept from event to event. The sink makes text valid UTF-8.
    AnalyticsParameters& parameters = S().parameters;
    // Clearing keeps the vector's capacity, so refilling the list needs no new storage for up to
    // 16 entries.
    parameters.clear();
    data.AppendEventParameters(parameters);
    service->ReportEvent(data.GetEventName(), parameters);
    service->SendEventsBuffer();
}

}  // namespace corvane
