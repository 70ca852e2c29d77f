#pragma once

#include <functional>

namespace app {
class Form1;
} // namespace app

namespace ui {

// The start of the program, in this order: the display check (no window possible: one line on
// stderr and status 1), the application object, the font substitutions, the Japanese translation
// of Qt's own texts, the window icon, the real random source, sound control and exit question,
// the main window, its Form_Load and its first Show. Then `shown` (when given) gets the main
// window, and the event loop runs until the exit button ends it.
// Returns the process's exit status.
int runProgram(int& argc, char** argv, const std::function<void(app::Form1&)>& shown = {});

} // namespace ui
