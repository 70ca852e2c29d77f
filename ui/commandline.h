#pragma once

#include <string>
#include <vector>

namespace ui {

// The program's own options; everything else is left to Qt (-platform, -display...).
//   --scale FACTOR   every window FACTOR times as large (a projector), 0.5 to 8
//   --scale fit      the largest factor at which the main window fits the screen
//   --class FILE...  opens the class window with these results files read into it
//   --help, --version
// Read before the application object exists, so that --help and --version need no display and
// the factor can still be applied (QT_SCALE_FACTOR).
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string scale;   // the factor as given, "fit", or empty for none
    std::vector<std::string> classFiles; // --class's files, as given
    std::string problem; // for Action::Error: one line, without the program's name
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// After Qt has taken out the options it knows: the first argument that is neither ours nor Qt's,
// as one line without the program's name ("unknown option '--bogus'"); empty when there is none.
// The program takes no file or other plain argument either.
std::string unknownArgument(int argc, const char* const* argv);

// What --help prints.
std::string usageText();
// What --version prints: "randomwalk VERSION".
std::string versionText();

} // namespace ui
