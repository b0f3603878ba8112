#pragma once

namespace velmora {

// The shop opened (true) or closed (false).
struct ShopPanelStateChangedEvent {
    bool IsOpen = false;
};

}  // namespace velmora
