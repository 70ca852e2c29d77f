/*
 * Reads the program's own options in one pass over argv, stores them in a CommandLine, and stops
 * at the first bad value with an Error action and a one-line problem. Unknown arguments are not
 * errors at this stage. unknownArgument makes a second pass that skips exactly what the first one
 * consumes, so that only leftovers are reported. The two passes must treat each option and its
 * values the same way.
 */
#include "ui/commandline.h"

#include <charconv>
#include <string_view>

namespace ui {
namespace {

constexpr double kLeastScale = 0.5;
constexpr double kGreatestScale = 8.0;

bool isFactor(std::string_view text)
{
    double value = 0.0;
    // The whole text must parse: "1.5x" stops before 'x' and is rejected. "8" passes and "8.01"
    // fails. from_chars also rejects a leading '+' or a space.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= kLeastScale && value <= kGreatestScale;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Returns a copy of line with Error set, which overwrites any Help or Version already seen.
    auto fail = [&line](std::string problem) {
        line.action = CommandLine::Action::Error;
        line.problem = std::move(problem);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help wins over Version in either order: "--version --help" and "--help --version" both
        // give Help.
        if (arg == "--help" || arg == "-h")
            line.action = CommandLine::Action::Help;
        else if (arg == "--version")
            line.action = line.action == CommandLine::Action::Help ? line.action : CommandLine::Action::Version;
        else if (arg == "--scale" || arg.starts_with("--scale=")) {
            std::string_view value;
            if (arg == "--scale") {
                if (i + 1 >= argc)
                    return fail("--scale needs a factor (0.5 to 8) or 'fit'");
                // Takes the next argument whatever it is, so "--scale --help" fails as the factor
                // '--help'.
                value = argv[++i];
            } else {
                value = arg.substr(std::string_view("--scale=").size());
            }
            if (value != "fit" && !isFactor(value))
                return fail("--scale takes a factor from 0.5 to 8 or 'fit', not '" + std::string(value) + "'");
            // A later --scale replaces an earlier one; the value stays as text.
            line.scale = value;
        } else if (arg == "--class") {
            // Every argument up to the next option is a file: a shell's wildcard gives many.
            const std::size_t before = line.classFiles.size();
            while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-"))
                line.classFiles.emplace_back(argv[++i]);
            // Counts only this --class's files, because repeated --class options append to the
            // same list.
            if (line.classFiles.size() == before)
                return fail("--class needs one or more results files");
        }
    }
    // Arguments that match no branch are skipped here and left for unknownArgument.
    return line;
}

std::string unknownArgument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg.starts_with("--scale="))
            continue;
        if (arg == "--scale") {
            // For a trailing "--scale", this steps past argc and ends the loop.
            ++i; // its value, already checked
            continue;
        }
        if (arg == "--class") {
            while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-"))
                ++i; // its files
            continue;
        }
        // A lone "-" counts as an option too.
        if (arg.starts_with("-"))
            return "unknown option '" + std::string(arg) + "'";
        return "unexpected argument '" + std::string(arg) + "'";
    }
    return {};
}

std::string usageText()
{
    return "Usage: randomwalk [--scale FACTOR | --scale fit] [--class FILE...] [Qt options]\n"
           "The drunkard's walk (酔っぱらいの足どり): a walker makes 30 random unit moves, 51 trials a run.\n"
           "\n"
           "  --scale FACTOR  draw every window FACTOR times as large, 0.5 to 8 (for a projector: 1.5, 2)\n"
           "  --scale fit     the largest factor at which the main window fits the screen\n"
           "  --class FILE... open the class window (クラスの結果) with these saved results read into it:\n"
           "                  the files each pupil saved (CSV or TSV, UTF-8 or Shift_JIS) or the\n"
           "                  simulator's --csv output; nothing is ever written to them\n"
           "  --help          print this text\n"
           "  --version       print the version\n"
           "\n"
           "The windows keep their places relative to each other; when the main window would run off\n"
           "the screen, they all move together until it fits.\n";
}

std::string versionText()
{
    // RANDOMWALK_VERSION must expand to a string literal so that the adjacent literals join.
    return "randomwalk " RANDOMWALK_VERSION "\n";
}

} // namespace ui
