#pragma once

#include <string>
#include <vector>

namespace corvane {

// One rank of the "Ranking System" folder.
struct RankDefinition {
    std::string name;
    int pointsToNextRank = 0;
};

// Rank points and rank index, saved under "CV_CRP" and "CV_CRI".
class RankingManager {
  public:
    static void Initialize();
    static void Reset();

    static int CurrentRankPoints() { return S().rankPoints; }
    static void SetCurrentRankPoints(int points);
    static int CurrentRankIndex() { return S().rankIndex; }
    static void SetCurrentRankIndex(int index);

    static const std::vector<RankDefinition>& Ranks() { return S().ranks; }
    // Null when the saved index names no rank.
    static const RankDefinition* CurrentRank();

  private:
    struct State {
        std::vector<RankDefinition> ranks;
        int rankPoints = 0;
        int rankIndex = 0;
    };
    static State& S();
};

}  // namespace corvane
