#pragma once

namespace velmora {

// Keeps the run and the shop from starting at the same time.
class PlayLevelState {
  public:
    static bool CanPlayLevel() { return !S().isPlay && !S().shopIsOpen; }
    static bool CanOpenShop() { return !S().shopIsOpen && !S().isPlay; }

    static void ResetData() { S() = State{}; }
    static void IsPlay() { S().isPlay = true; }
    static void ShopIsOpen() { S().shopIsOpen = true; }
    static void ShopIsClose() { S().shopIsOpen = false; }

  private:
    struct State {
        bool isPlay = false;
        bool shopIsOpen = false;
    };
    static State& S() {
        static State state;
        return state;
    }
};

}  // namespace velmora
