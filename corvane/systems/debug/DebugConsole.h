#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The in-app debug console's content: named actions, integer variables that call back
// when changed, and the recent log lines. The overlay draws it; tests drive it directly.
class DebugConsole {
  public:
    struct Action {
        std::string name;
        std::function<void()> run;
    };
    struct Variable {
        std::string name;
        int value = 0;
        std::function<void(int)> onChange;
    };
    struct LogLine {
        int level = 0;  // spdlog level
        std::string text;
    };
    static constexpr std::size_t kMaxLogLines = 500;

    // A second action or variable of the same name replaces the first.
    static void AddAction(const std::string& name, std::function<void()> run);
    static void AddVariable(const std::string& name, int defaultValue,
                            std::function<void(int)> onChange);
    static bool InvokeAction(const std::string& name);
    // Sets the value and calls back when it changed; false for an unknown name.
    static bool SetVariable(const std::string& name, int value);
    static std::optional<int> GetVariable(const std::string& name);

    static const std::vector<Action>& Actions() { return S().actions; }
    static const std::vector<Variable>& Variables() { return S().variables; }

    static void AddLogLine(int level, std::string text);
    static const std::deque<LogLine>& LogLines() { return S().logLines; }
    static void ClearLog() { S().logLines.clear(); }
    // Copies every line the app's logger writes into the console (once per process).
    static void CaptureAppLog();

    static void Reset();

  private:
    struct State {
        std::vector<Action> actions;
        std::vector<Variable> variables;
        std::deque<LogLine> logLines;
    };
    static State& S();
};

}  // namespace corvane
