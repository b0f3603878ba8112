/*
 * Gives the parameters and AppMetrica routing inherited from VideoAdsEvent the event name
 * video_ads_watch.
 */
#pragma once

#include "corvane/systems/advertising/VideoAdsEvent.h"

namespace corvane {

class VideoAdsWatchEvent : public VideoAdsEvent {
  public:
    using VideoAdsEvent::VideoAdsEvent;
    std::string GetEventName() const override { return "video_ads_watch"; }
};

}  // namespace corvane
