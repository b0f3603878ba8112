/*
 * Stores the console's actions, variables and log lines in one shared State. Entries are found by
 * a linear search on their name, and callbacks are copied before they run, because they may change
 * the very list that holds them. Log text arrives through AddLogLine, either directly or from the
 * sink that CaptureAppLog attaches to the app's logger.
 */
#include "corvane/systems/debug/DebugConsole.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/Log.h"

namespace corvane {

namespace {

class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view into the message, so the text is copied to outlive this call.
        DebugConsole::AddLogLine(static_cast<int>(msg.level),
                                 std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

}  // namespace

DebugConsole::State& DebugConsole::S() {
    static State state;
    return state;
}

void DebugConsole::Reset() {
    S() = State{};
}

void DebugConsole::AddAction(const std::string& name, std::function<void()> run) {
    for (auto& a : S().actions)
        if (a.name == name) {
            // Replaced in place, so the action keeps its position in the list.
            a.run = std::move(run);
            return;
        }
    S().actions.push_back({name, std::move(run)});
}

void DebugConsole::AddVariable(const std::string& name, int defaultValue,
                               std::function<void(int)> onChange) {
    for (auto& v : S().variables)
        if (v.name == name) {
            // Adding a variable again puts its value back to the default without calling back.
            v.value = defaultValue;
            v.onChange = std::move(onChange);
            return;
        }
    S().variables.push_back({name, defaultValue, std::move(onChange)});
}

bool DebugConsole::InvokeAction(const std::string& name) {
    for (const auto& a : S().actions)
        if (a.name == name) {
            // A copy: the action may add or replace actions.
            auto run = a.run;
            if (run)
                run();
            // True means the name was found, even if its function is empty.
            return true;
        }
    return false;
}

bool DebugConsole::SetVariable(const std::string& name, int value) {
    for (auto& v : S().variables)
        if (v.name == name) {
            if (v.value == value)
                return true;
            // Stored before the callback, so a callback that asks GetVariable gets the new value.
            v.value = value;
            auto onChange = v.onChange;
            if (onChange)
                onChange(value);
            return true;
        }
    return false;
}

std::optional<int> DebugConsole::GetVariable(const std::string& name) {
    for (const auto& v : S().variables)
        if (v.name == name)
            return v.value;
    return std::nullopt;
}

void DebugConsole::AddLogLine(int level, std::string text) {
    auto& lines = S().logLines;
    lines.push_back({level, std::move(text)});
    // The oldest lines go first once the limit is passed.
    while (lines.size() > kMaxLogLines)
        lines.pop_front();
}

void DebugConsole::CaptureAppLog() {
    static const bool attached = [] {
        auto sink = std::make_shared<ConsoleSink>();
        // Lines below info level don't reach the console.
        sink->set_level(spdlog::level::info);
        engine::Log::Get().sinks().push_back(sink);
        return true;
    }();
    (void)attached;
}

}  // namespace corvane
