/*
 * Checks displayProblem against environment tables with an injected X-server probe. Then it starts
 * the built program with the display variables cleared and expects it to exit with a single stderr
 * line. Finally it checks that StartupMessageGuard holds Qt messages while it lives and afterwards
 * replays them with copied context.
 */
#include "ui/displaycheck.h"

#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui::test {
namespace {

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> environment;
    // What the injected probe answers, whatever number it is asked about.
    bool xServerListening;
    // Expected to be true exactly when displayProblem returns an empty string.
    bool usable;
};

void PrintTo(const DisplayCase& row, std::ostream* os)
{
    *os << row.name;
}

class DisplayProblem : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayProblem, IsFoundBeforeQtWouldAbort)
{
    const DisplayCase& c = GetParam();
    // Mirrors getenv: a variable missing from the row reads as nullptr, while one set to "" reads
    // as an empty string, as in EmptyDisplay.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    const std::string problem = displayProblem(lookup, [&](int) { return c.xServerListening; });
    EXPECT_EQ(problem.empty(), c.usable) << problem;
    // A problem must fit on one line. An empty one passes trivially.
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

// ":1" with a listening server is usable, while "host:0" is usable even though the probe answers
// false. EmptyDisplay fails although the probe would answer true, and forcing xcb fails even with
// WAYLAND_DISPLAY set.
INSTANTIATE_TEST_SUITE_P(
    App, DisplayProblem,
    ::testing::Values(DisplayCase{"NothingSet", {}, false, false},
                      DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}}, true, false},
                      DisplayCase{"LocalXServerRunning", {{"DISPLAY", ":1"}}, true, true},
                      DisplayCase{"LocalXServerGone", {{"DISPLAY", ":1.0"}}, false, false},
                      DisplayCase{"RemoteXLeftToQt", {{"DISPLAY", "host:0"}}, false, true},
                      DisplayCase{"WaylandSession", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, true},
                      DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, false, true},
                      DisplayCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, false,
                                  false},
                      DisplayCase{"WaylandWithoutSocketName", {{"QT_QPA_PLATFORM", "wayland"}}, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct StartCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment; // set after clearing the display variables
    // An empty word is contained in any text, so such a row checks only the line's form.
    const char* mentioned;                                      // a word the one line must contain, if any
};

class ProgramStart : public ::testing::TestWithParam<StartCase> {};

// Whatever stops the window from opening, the program says so in one line and exits with 1,
// whether our own check foresees it or Qt's platform plugin gives up (which would abort).
TEST_P(ProgramStart, WithoutAUsableDisplayExitsWithOneLineOnStderr)
{
    const StartCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Clearing these first keeps the caller's own display settings out of every row.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : c.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess program;
    program.setProcessEnvironment(environment);
    // RANDOMWALK_PROGRAM is a build-time path to the program under test.
    program.start(QStringLiteral(RANDOMWALK_PROGRAM), {});
    // Waits ten seconds. A program that hangs instead of exiting fails here, and the checks below
    // are skipped.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // MultilineOption makes ^ match at each line start, so every QStandardPaths warning line is
    // dropped before the newlines are counted.
    const QString error = QString::fromLocal8Bit(program.readAllStandardError()).remove(
        QRegularExpression(QStringLiteral("^QStandardPaths: .*\n"), QRegularExpression::MultilineOption));
    EXPECT_EQ(error.count(QLatin1Char('\n')), 1) << error.toStdString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("randomwalk: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.mentioned))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    App, ProgramStart,
    ::testing::Values(StartCase{"NoDisplayAtAll", {}, "DISPLAY"},
                      StartCase{"MissingPlatformPlugin", {{"QT_QPA_PLATFORM", "no-such-platform"}}, "no-such-platform"},
                      StartCase{"WaylandWithoutItsPlugin", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "nowhere"}},
                                ""}),
    [](const auto& test) { return std::string(test.param.name); });

// What reached the handler that was installed before the guard.
struct ReplayedMessage {
    QtMsgType type;
    // Optional, so a null pointer in the context stays distinguishable from an empty string.
    std::optional<std::string> file;
    int line;
    std::optional<std::string> function;
    std::optional<std::string> category;
    QString text;
};

// Global because a QtMessageHandler is a plain function pointer with no room for captured state.
std::vector<ReplayedMessage> g_replayed;

std::optional<std::string> copyOf(const char* text)
{
    // Copies the text at once, so the record does not depend on the context's pointers after the
    // handler returns.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

void recordReplayed(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_replayed.push_back({type, copyOf(context.file), context.line, copyOf(context.function),
                          copyOf(context.category), text});
}

// The guard hands its held messages on after start-up with their context as it was, even when
// the strings of that context were gone by then.
TEST(StartupMessageGuard, ReplaysHeldMessagesWithTheirWholeContext)
{
    g_replayed.clear();
    // The recorder is installed before the guard, so it is the handler the guard passes messages
    // on to. The previous handler is put back afterwards.
    const QtMessageHandler outer = qInstallMessageHandler(recordReplayed);
    {
        StartupMessageGuard guard;
        {
            std::string file = "startup.cpp";
            std::string function = "void start()";
            std::string category = "rw.startup";
            QMessageLogger(file.c_str(), 42, function.c_str(), category.c_str()).warning("held back");
            // Overwritten in place before the strings go, so that a kept pointer would read this.
            file.assign(file.size(), '#');
            function.assign(function.size(), '#');
            category.assign(category.size(), '#');
        }
        // A context with a null file and function must come through as nullopt, not as an empty
        // string.
        QMessageLogger(nullptr, 0, nullptr).info("no context");
        // Checked inside the guard's scope, because the replay happens only when the guard is
        // destroyed at the closing brace.
        EXPECT_TRUE(g_replayed.empty()) << "held back while the guard lives";
    }
    qInstallMessageHandler(outer);

    // Both messages arrive, in the order they were logged.
    ASSERT_EQ(g_replayed.size(), 2u);
    const ReplayedMessage& first = g_replayed[0];
    EXPECT_EQ(first.type, QtWarningMsg);
    EXPECT_EQ(first.file, "startup.cpp");
    EXPECT_EQ(first.line, 42);
    EXPECT_EQ(first.function, "void start()");
    EXPECT_EQ(first.category, "rw.startup");
    EXPECT_EQ(first.text, QStringLiteral("held back"));
    const ReplayedMessage& second = g_replayed[1];
    EXPECT_EQ(second.type, QtInfoMsg);
    EXPECT_EQ(second.file, std::nullopt);
    EXPECT_EQ(second.function, std::nullopt);
    EXPECT_EQ(second.text, QStringLiteral("no context"));
}

} // namespace
} // namespace ui::test
