#pragma once

namespace velmora {

// The stage-complete panel has closed; the leaderboard opens.
struct OpenLeaderboardPanelEvent {};

}  // namespace velmora
