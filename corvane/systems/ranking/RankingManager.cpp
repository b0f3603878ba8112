/*
 * Keeps the rank list read from resources beside the rank points and rank index, both of which go
 * to the save store whenever they are set. Initialize reads the definitions first and then the two
 * saved numbers, and CurrentRank turns the index into a definition on demand.
 */
#include "corvane/systems/ranking/RankingManager.h"

#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace corvane {

RankingManager::State& RankingManager::S() {
    static State state;
    return state;
}

void RankingManager::Reset() {
    S() = State{};
}

void RankingManager::Initialize() {
    auto& s = S();
    s.ranks.clear();
    for (const auto& path : engine::Resources::LoadAll(CorvaneResourcesPaths::RankingFolder)) {
        const auto reader = engine::Resources::Reader(path);
        s.ranks.push_back({reader.String("name"), reader.Int("pointsToNextRank")});
    }
    // Going through the setters writes the loaded values straight back, so a first run stores 0
    // under both keys.
    SetCurrentRankPoints(SaveManager::Load(CorvaneSaveKeys::CurrentRankPoints, 0));
    SetCurrentRankIndex(SaveManager::Load(CorvaneSaveKeys::CurrentRankIndex, 0));
    if (!CurrentRank() && !s.ranks.empty())
        engine::Log::Warn("Ranking: the saved rank index {} names no rank (there are {})",
                          s.rankIndex, s.ranks.size());
}

void RankingManager::SetCurrentRankPoints(int points) {
    S().rankPoints = points;
    SaveManager::Save(CorvaneSaveKeys::CurrentRankPoints, points);
}

void RankingManager::SetCurrentRankIndex(int index) {
    S().rankIndex = index;
    SaveManager::Save(CorvaneSaveKeys::CurrentRankIndex, index);
}

const RankDefinition* RankingManager::CurrentRank() {
    auto& s = S();
    // An index outside the list is kept as it is: with 3 ranks, 3 or -1 gives null.
    if (s.rankIndex < 0 || s.rankIndex >= static_cast<int>(s.ranks.size()))
        return nullptr;
    return &s.ranks[static_cast<std::size_t>(s.rankIndex)];
}

}  // namespace corvane
