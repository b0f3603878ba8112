#pragma once

#include <string>

#include "corvane/systems/analytics/AnalyticsEvent.h"

namespace velmora {

// "skin_unlock": a skin was bought in the shop.
class SkinUnlockEvent : public corvane::AnalyticsEvent, public corvane::IAppMetricaEvent {
  public:
    std::string SkinType;
    std::string SkinName;
    std::string SkinRarity;
    std::string UnlockType;

    std::string GetEventName() const override { return "skin_unlock"; }
    corvane::AnalyticsParameters GetEventParameters() const override {
        return {{"skin_type", SkinType},
                {"skin_name", SkinName},
                {"skin_rarity", SkinRarity},
                {"unlock_type", UnlockType}};
    }
};

}  // namespace velmora
