#pragma once

namespace corvane {

// The current score and the high score, saved under "CV_S" and "CV_H".
class ScoreManager {
  public:
    static void Initialize();
    static void Reset();

    static int Score() { return S().score; }
    // Raises the high score when passed.
    static void SetScore(int value);
    static int Highscore() { return S().highscore; }

    static void SaveScore();
    // Keeps the high score, forgets the score.
    static void ResetScore();

  private:
    struct State {
        int score = 0;
        int highscore = 0;
    };
    static State& S();
};

}  // namespace corvane
