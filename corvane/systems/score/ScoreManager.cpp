/*
 * Holds the running score and the best one in static state, filled from the save store by
 * Initialize. SetScore changes memory only; SaveScore and ResetScore do the writing.
 */
#include "corvane/systems/score/ScoreManager.h"

#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"

namespace corvane {

ScoreManager::State& ScoreManager::S() {
    static State state;
    return state;
}

void ScoreManager::Reset() {
    S() = State{};
}

void ScoreManager::Initialize() {
    S().highscore = SaveManager::Load(CorvaneSaveKeys::Highscore, 0);
    // Needs the saved high score in place: a saved score of 120 against a high score of 100 lifts
    // it to 120.
    SetScore(SaveManager::Load(CorvaneSaveKeys::Score, 0));
}

void ScoreManager::SetScore(int value) {
    auto& s = S();
    s.score = value;
    if (s.score > s.highscore)
        s.highscore = s.score;
}

void ScoreManager::SaveScore() {
    SaveManager::Save(CorvaneSaveKeys::Score, S().score);
}

void ScoreManager::ResetScore() {
    auto& s = S();
    // SetScore raised this only in memory, so it is written here before the score goes.
    SaveManager::Save(CorvaneSaveKeys::Highscore, s.highscore);
    SaveManager::Delete(CorvaneSaveKeys::Score);
    s.score = 0;
}

}  // namespace corvane
