/*
 * Declares an event that reports one skin purchase as text parameters. The fields start empty and
 * are appended as they stand, so they must be set before AppendEventParameters runs.
 */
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
    void AppendEventParameters(corvane::AnalyticsParameters& out) const override {
        out.emplace_back("skin_type", SkinType);
        out.emplace_back("skin_name", SkinName);
        out.emplace_back("skin_rarity", SkinRarity);
        out.emplace_back("unlock_type", UnlockType);
    }
};

}  // namespace velmora
