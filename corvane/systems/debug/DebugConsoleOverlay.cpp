/*
 * Draws the console window from DebugConsole's content and sends clicks and edits back to it by
 * name. Actions come first, then variables, then the log in a scrolling child area. Nothing is
 * kept here between frames except the visibility inherited from DebugOverlay.
 */
#include "corvane/systems/debug/DebugConsoleOverlay.h"

#include <spdlog/common.h>

#include "corvane/systems/debug/DebugConsole.h"
#include "engine/debug/DebugGui.h"

namespace corvane {

namespace gui = engine::debuggui;

namespace {
// Critical lines share the error colour, being above it in spdlog's order; info lines fall through
// to the near-white at the end.
glm::vec4 ColourOf(int level) {
    if (level >= spdlog::level::err)
        return {1.0f, 0.45f, 0.4f, 1.0f};
    if (level == spdlog::level::warn)
        return {1.0f, 0.85f, 0.35f, 1.0f};
    if (level <= spdlog::level::debug)
        return {0.65f, 0.65f, 0.65f, 1.0f};
    return {0.92f, 0.92f, 0.92f, 1.0f};
}
}  // namespace

void DebugConsoleOverlay::Draw() {
    const glm::vec2 pos = gui::WorkPos(), size = gui::WorkSize();
    gui::SetNextWindowPos(pos + glm::vec2(8.0f, 8.0f), gui::Cond::FirstUseEver);
    gui::SetNextWindowSize({size.x - 16.0f, size.y * 0.6f}, gui::Cond::FirstUseEver);
    bool open = true;
    if (!gui::Begin("Debug Console", &open, gui::kNoSavedSettings)) {
        // End pairs with Begin on this path too, and the close button still has to be honoured.
        gui::End();
        if (!open)
            SetVisible(false);
        return;
    }
    // Copies: an action may change the lists it came from.
    const auto actions = DebugConsole::Actions();
    for (const auto& a : actions)
        if (gui::Button(a.name))
            DebugConsole::InvokeAction(a.name);

    // Copied after the buttons have run, so changes made by an action already show in this frame.
    const auto variables = DebugConsole::Variables();
    for (const auto& v : variables) {
        int value = v.value;
        if (gui::InputInt(v.name, &value, 1, 100, true))
            DebugConsole::SetVariable(v.name, value);
    }

    gui::Separator();
    if (gui::Button("Clear log"))
        DebugConsole::ClearLog();
    gui::BeginChild("Log", {0.0f, 0.0f}, true, gui::kHorizontalScrollbar);
    for (const auto& line : DebugConsole::LogLines())
        gui::TextColored(ColourOf(line.level), line.text);
    // Follow new lines unless the reader has scrolled up.
    if (gui::ScrollY() >= gui::ScrollMaxY() - 1.0f)
        gui::SetScrollHereY(1.0f);
    gui::EndChild();
    gui::End();
    // Hiding waits until the window has been finished.
    if (!open)
        SetVisible(false);
}

}  // namespace corvane
