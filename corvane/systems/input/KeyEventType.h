/*
 * Names the key transitions; their numeric order sets the dispatch order.
 */
#pragma once

namespace corvane {

enum class KeyEventType { KeyDown = 0, KeyHold = 1, KeyUp = 2 };

}  // namespace corvane
