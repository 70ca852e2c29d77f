/*
 * Feeds argument lists to ui::parseCommandLine through a table of rows and checks the chosen
 * action, the scale text, the class files and, for errors, the one-line problem. Each row names
 * itself in test output through PrintTo and the instantiation's name lambda. A separate test
 * checks ui::unknownArgument, which tells a file given after --class from a stray one.
 */
#include "ui/commandline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Action = ui::CommandLine::Action;

struct CommandLineCase {
    const char* name;
    // Rows leave out argv[0], and the test puts "randomwalk" in front. So {"--scale", "2"} becomes
    // an argv of three.
    std::vector<const char*> arguments; // after the program's name
    Action action;
    // The expected scale text exactly as given, or "" when none was set. Error rows expect "" as
    // well.
    std::string scale;
    std::string problemPart; // a piece of the one-line problem, for Action::Error
    // Defaults to empty, so rows without --class can stop after problemPart.
    std::vector<std::string> classFiles = {};
};

// The accepted factors run from 0.5 to 8 inclusive, so 0.4 and 8.5 fail. --class takes the
// arguments that follow it up to the next option, so "--class --scale 2" has no files.
const CommandLineCase kCases[] = {
    {"NoArgumentsRuns", {}, Action::Run, "", ""},
    {"QtsOwnOptionsAreLeftToQt", {"-platform", "xcb", "-style", "fusion"}, Action::Run, "", ""},
    {"ScaleFactor", {"--scale", "1.5"}, Action::Run, "1.5", ""},
    {"ScaleFactorWithEquals", {"--scale=2"}, Action::Run, "2", ""},
    {"ScaleFit", {"--scale", "fit"}, Action::Run, "fit", ""},
    {"LastScaleWins", {"--scale", "2", "--scale", "fit"}, Action::Run, "fit", ""},
    {"SmallestFactor", {"--scale", "0.5"}, Action::Run, "0.5", ""},
    {"LargestFactor", {"--scale", "8"}, Action::Run, "8", ""},
    {"TooSmall", {"--scale", "0.4"}, Action::Error, "", "not '0.4'"},
    {"TooLarge", {"--scale", "8.5"}, Action::Error, "", "not '8.5'"},
    {"NotANumber", {"--scale", "big"}, Action::Error, "", "not 'big'"},
    {"TrailingGarbage", {"--scale", "2x"}, Action::Error, "", "not '2x'"},
    {"MissingValue", {"--scale"}, Action::Error, "", "needs a factor"},
    {"EmptyValue", {"--scale="}, Action::Error, "", "not ''"},
    {"Help", {"--help"}, Action::Help, "", ""},
    {"ShortHelp", {"-h"}, Action::Help, "", ""},
    {"Version", {"--version"}, Action::Version, "", ""},
    {"HelpBeatsVersion", {"--version", "--help"}, Action::Help, "", ""},
    {"ClassFiles", {"--class", "1組/a.csv", "b.tsv", "--scale", "2"}, Action::Run, "2", "", {"1組/a.csv", "b.tsv"}},
    {"ClassFilesAfterQtsOptions", {"-platform", "xcb", "--class", "a.csv"}, Action::Run, "", "", {"a.csv"}},
    {"ClassWithoutFiles", {"--class"}, Action::Error, "", "needs one or more"},
    {"ClassBeforeAnOption", {"--class", "--scale", "2"}, Action::Error, "", "needs one or more"},
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const CommandLineCase& row, std::ostream* out)
{
    *out << row.name;
}

class ParseCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(ParseCommandLine, ReadsTheProgramsOwnOptions)
{
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv{"randomwalk"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ui::CommandLine line = ui::parseCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.scale, c.scale);
    // Class files are compared only for rows that parse. An error row's list is left unchecked.
    if (c.action != Action::Error) {
        EXPECT_EQ(line.classFiles, c.classFiles);
    }
    if (c.action == Action::Error) {
        // Streaming line.problem prints the whole message on failure, not just the piece searched
        // for.
        EXPECT_NE(line.problem.find(c.problemPart), std::string::npos) << line.problem;
        EXPECT_EQ(line.problem.find('\n'), std::string::npos) << "one line: " << line.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseCommandLine, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(UnknownArgument, TheClassFilesAreNoneButAFileWithoutTheOptionIs)
{
    const char* withClass[] = {"randomwalk", "--class", "a.csv", "b.csv"};
    // Both files after --class count as known. The same name without the option is reported,
    // quoted.
    EXPECT_EQ(ui::unknownArgument(4, withClass), "");
    const char* bare[] = {"randomwalk", "a.csv"};
    EXPECT_EQ(ui::unknownArgument(2, bare), "unexpected argument 'a.csv'");
}

} // namespace
