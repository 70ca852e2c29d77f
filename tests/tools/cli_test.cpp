// randomwalk-sim as a teacher runs it: arguments in, text out, an exit status.

#include "stats/theory.h"
#include "stats/walkstats.h"

#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rw {
namespace {

// The result of one run of the program: exit status (-1 unless it exited normally), standard
// output and standard error.
struct Output {
    int status = -1;
    std::string out;
    std::string err;
};

// The child writes through a descriptor that shares its file offset with this one, which leaves
// the offset at the end, so the read starts by seeking back to 0. Closing the descriptor then
// removes the already unlinked file.
std::string ReadAll(int fd)
{
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
}

int TempFile()
{
    char name[] = "/tmp/randomwalk-sim-test-XXXXXX";
    // mkstemp fills in the XXXXXX, creates the file and opens it. Unlinking at once leaves a
    // nameless file that lasts only while a descriptor is open; -1 comes back if creation fails.
    const int fd = mkstemp(name);
    unlink(name);
    return fd;
}

// The locale variables of the program's environment; nullptr leaves one unset.
struct Locale {
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
};

// Where the program's standard output and error go, and the locale it runs in.
struct Streams {
    const char* outPath = nullptr; // a file to open for writing instead of a temporary file
    bool errOnTerminal = false;    // standard error on a pseudo-terminal, read back as it comes
    Locale locale{};               // every other locale variable of the test's own environment is removed
};

// The test's environment without its locale variables, then those of the locale.
std::vector<std::string> Environment(const Locale& locale)
{
    std::vector<std::string> env;
    // environ is the test's own environment. LANGUAGE is dropped along with LC_* and LANG so that
    // only the variables the Locale sets can steer the program's language.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        if (!entry.starts_with("LC_") && !entry.starts_with("LANG=") && !entry.starts_with("LANGUAGE="))
            env.emplace_back(entry);
    }
    // The variables are appended in the order LC_ALL, LC_MESSAGES, LANG. An empty string is still
    // set, which lets the help cases check that an empty variable is passed over.
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", locale.lcAll}, {"LC_MESSAGES", locale.lcMessages}, {"LANG", locale.lang}}) {
        if (value != nullptr)
            env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

Output Sim(const std::vector<std::string>& args, const Streams& streams = {})
{
    // A given path such as /dev/full is opened for writing as it is, without creating it.
    const int out = streams.outPath ? open(streams.outPath, O_WRONLY) : TempFile();
    int err = -1;
    int terminal = -1;
    if (streams.errOnTerminal) {
        // openpty returns the master end in terminal, read by the test, and the slave end in err,
        // which becomes the child's standard error so the program sees a terminal.
        if (openpty(&terminal, &err, nullptr, nullptr, nullptr) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
    } else {
        err = TempFile();
    }
    // Failures here are recorded but the run goes on, so a missing descriptor shows as a failed
    // expectation.
    if (out < 0 || err < 0)
        ADD_FAILURE() << "no file for the output";
    std::vector<char*> argv;
    std::string program = RANDOMWALK_SIM;
    argv.push_back(program.data());
    // execve takes non-const char*, so arguments and environment entries are copied into strings
    // that stay alive until the exec. argv[0] is the program path from RANDOMWALK_SIM.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment(streams.locale);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // In the child the two descriptors replace standard output and error. Standard input is
        // inherited from the test, which the standard-input pool test depends on.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // 127 marks a failed exec, and _exit leaves the forked copy of the test without running
        // its exit handlers or flushing its stdio buffers.
        _exit(127);
    }
    Output result;
    if (streams.errOnTerminal) {
        // Read while the program runs, so that it never waits for room on the terminal; the read
        // fails once the program has ended and closed its side.
        close(err);
        char buf[4096];
        for (ssize_t n; (n = read(terminal, buf, sizeof buf)) > 0;)
            result.err.append(buf, static_cast<size_t>(n));
        close(terminal);
    }
    int status = 0;
    // waitpid reaps the child; the files are read only after this, when all output has been
    // written.
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An opened path is only closed; what was written there is not read back.
    if (streams.outPath)
        close(out);
    else
        result.out = ReadAll(out);
    if (!streams.errOnTerminal)
        result.err = ReadAll(err);
    return result;
}

// Splits text at newlines; a final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at the separator and keeps empty fields, so "a,,b" gives three. getline yields no
// trailing empty field, so one is added by hand: "1,2," gives "1", "2", "".
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    if (!line.empty() && line.back() == separator)
        fields.emplace_back();
    return fields;
}

// --- Bad arguments ---------------------------------------------------------------------------

struct BadArguments {
    std::string name;
    std::vector<std::string> args;
    std::string says; // what is wrong, as the error line puts it
};

void PrintTo(const BadArguments& c, std::ostream* os)
{
    *os << c.name;
}

// Each row's name becomes the test's name through the lambda in the instantiation.
class RejectedArguments : public testing::TestWithParam<BadArguments> {};

// One line, so that a small terminal keeps the error in sight, and the way to the help.
TEST_P(RejectedArguments, ExitTwoWithOneLineSayingWhatIsWrong)
{
    const Output o = Sim(GetParam().args);
    // Status 2 with nothing on standard output; the whole error fits on the single line compared
    // below.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "randomwalk-sim: " + GetParam().says + " (see randomwalk-sim --help)\n");
}

// The rows cover missing values, values out of range, malformed numbers, values given to options
// that take none, and options that exclude each other. The --pool clashes are checked with the
// other option both after and before it.
INSTANTIATE_TEST_SUITE_P(
    Cli, RejectedArguments,
    testing::Values(
        BadArguments{"UnknownOption", {"--fast"}, "unknown argument '--fast'"},
        BadArguments{"StrayWord", {"planar"}, "unknown argument 'planar'"},
        BadArguments{"UnknownMode", {"--mode", "diagonal"},
                     "--mode must be planar (平面移動) or linear (直線移動), not 'diagonal'"},
        BadArguments{"ModeWithoutValue", {"--mode"}, "--mode needs a value"},
        BadArguments{"ZeroRuns", {"--runs", "0"}, "--runs must be a whole number from 1 to 1000000000, not '0'"},
        BadArguments{"NegativeRuns", {"--runs", "-3"}, "--runs must be a whole number from 1 to 1000000000, not '-3'"},
        BadArguments{"RunsNotANumber", {"--runs", "ten"},
                     "--runs must be a whole number from 1 to 1000000000, not 'ten'"},
        BadArguments{"RunsWithTrailingText", {"--runs=5x"},
                     "--runs must be a whole number from 1 to 1000000000, not '5x'"},
        BadArguments{"RunsWithoutValue", {"--seed", "1", "--runs"}, "--runs needs a value"},
        BadArguments{"NegativeSeed", {"--seed", "-1"},
                     "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        BadArguments{"SeedTooLarge", {"--seed", "18446744073709551616"},
                     "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        BadArguments{"ZeroThreads", {"--threads", "0"}, "--threads must be a whole number from 1 to 256, not '0'"},
        BadArguments{"JsonWithValue", {"--json=yes"}, "--json takes no value"},
        BadArguments{"JsonAndCsv", {"--json", "--csv"}, "--json and --csv cannot be combined"},
        BadArguments{"UnknownKernel", {"--kernel", "sse4"},
                     "--kernel must be engine, scalar, avx2 or avx512, not 'sse4'"},
        BadArguments{"KernelWithoutValue", {"--kernel"}, "--kernel needs a value"},
        BadArguments{"PoolWithoutFiles", {"--pool", "--json"}, "--pool needs at least one file"},
        BadArguments{"PoolWithRuns", {"--pool", "a.csv", "--runs", "3"}, "--pool cannot be combined with --runs"},
        BadArguments{"ModeBeforePool", {"--mode", "linear", "--pool", "a.csv"}, "--pool cannot be combined with --mode"},
        BadArguments{"PoolWithValue", {"--pool=a.csv"}, "--pool takes no value"},
        BadArguments{"NoStaggers", {"--staggers", "0"}, "--staggers must be a whole number from 1 to 1000, not '0'"},
        BadArguments{"TooManyStaggers", {"--staggers=1001"},
                     "--staggers must be a whole number from 1 to 1000, not '1001'"},
        BadArguments{"StaggersNotANumber", {"--staggers", "thirty"},
                     "--staggers must be a whole number from 1 to 1000, not 'thirty'"},
        BadArguments{"StaggersWithFraction", {"--staggers", "2.5"},
                     "--staggers must be a whole number from 1 to 1000, not '2.5'"},
        BadArguments{"StaggersWithoutValue", {"--runs", "3", "--staggers"}, "--staggers needs a value"},
        BadArguments{"OpenFieldWithValue", {"--open-field=yes"}, "--open-field takes no value"},
        BadArguments{"PoolWithStaggers", {"--pool", "a.csv", "--staggers", "5"},
                     "--pool cannot be combined with --staggers"},
        BadArguments{"OpenFieldBeforePool", {"--open-field", "--pool", "a.csv"},
                     "--pool cannot be combined with --open-field"}),
    [](const testing::TestParamInfo<BadArguments>& row) { return row.param.name; });

// Every way of producing output, each to a full disk: one line naming the reason, and a failure.
TEST(Cli, AnOutputThatCannotBeWrittenIsAnError)
{
    // The help text and the three result formats each write to /dev/full, where every write fails
    // with ENOSPC; args[0] tells the failing case apart.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--runs", "3"},
                                                 {"--runs", "3", "--json"}, {"--runs", "3", "--csv"}}) {
        const Output o = Sim(args, {.outPath = "/dev/full"});
        EXPECT_EQ(o.status, 1) << args[0];
        // The message ends with the system's text for ENOSPC.
        EXPECT_EQ(o.err, "randomwalk-sim: cannot write the output: No space left on device\n") << args[0];
    }
}

// Standard error on a terminal shows how far the job has come, and the line is wiped at the end.
TEST(Cli, ProgressShowsOnATerminalOnly)
{
    // 40000 runs give the job time to report progress; --json makes the outputs comparable.
    const std::vector<std::string> args = {"--runs", "40000", "--seed", "6", "--json"};
    const Output onTerminal = Sim(args, {.errOnTerminal = true});
    ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
    // Each progress line begins with a carriage return and ends with ESC [K, which erases the rest
    // of the line, so each update overwrites the last; the first one reports 0%.
    EXPECT_TRUE(onTerminal.err.starts_with("\rrandomwalk-sim: 0% (0 of 40000 runs)\033[K")) << onTerminal.err;
    // A last carriage return and erase leave the terminal line empty.
    EXPECT_TRUE(onTerminal.err.ends_with("\r\033[K")) << onTerminal.err;

    const Output quiet = Sim(args);
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    // When standard error is a file, nothing is written to it, and the results match the terminal
    // run byte for byte.
    EXPECT_EQ(quiet.out, onTerminal.out);
}

// --- Help ------------------------------------------------------------------------------------

struct HelpLocale {
    std::string name;
    Locale locale;
    // Whether the help must come out in Japanese.
    bool japanese;
};

void PrintTo(const HelpLocale& c, std::ostream* os)
{
    *os << c.name;
}

class Help : public testing::TestWithParam<HelpLocale> {};

// The language of messages comes from LC_ALL, else LC_MESSAGES, else LANG: the first set and not empty.
TEST_P(Help, SpeaksTheLanguageOfTheLocaleAndNamesEveryOption)
{
    const Output o = Sim({"--help"}, {.locale = GetParam().locale});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // This is the usage line after its language's own heading word; both languages must give it
    // exactly.
    const std::string usage = " randomwalk-sim [--mode planar|linear] [--runs N] [--seed S] [--json | --csv] [--threads T]\n";
    if (GetParam().japanese) {
        EXPECT_TRUE(o.out.starts_with("使い方:" + usage)) << o.out;
        EXPECT_NE(o.out.find("距離が √2 以上 2√2 未満"), std::string::npos) << "what a class holds";
    } else {
        EXPECT_TRUE(o.out.starts_with("Usage:" + usage)) << o.out;
        EXPECT_NE(o.out.find("from √2 up to, but not including, 2√2"), std::string::npos) << "what a class holds";
        // A word of the code, not of the classroom: only in the names of its option and its key.
        size_t words = 0;
        size_t names = 0;
        // Every "stagger" is counted, and it counts as a name only inside "--staggers" or
        // "\"staggers\"", both ten characters. The at >= 2 and at >= 1 checks keep the start
        // position from wrapping below zero.
        for (size_t at = o.out.find("stagger"); at != std::string::npos; at = o.out.find("stagger", at + 1)) {
            ++words;
            names += (at >= 2 && o.out.compare(at - 2, 10, "--staggers") == 0) ||
                     (at >= 1 && o.out.compare(at - 1, 10, "\"staggers\"") == 0);
        }
        EXPECT_EQ(words, names) << "\"stagger\" outside --staggers and \"staggers\"";
    }
    // Both languages must name every option, the Japanese mode captions, the JSON keys, the CSV
    // header and the other listed terms.
    for (const char* named : {"--mode", "平面移動", "直線移動", "--runs", "--seed", "--json", "\"classes\"", "\"x\"",
                              "--csv", "run,trial,x,y,distance", "--threads", "--help", "--kernel", "dosu", "--pool",
                              "\"sources\"", "\"mean_x\"", "Shift_JIS", "--staggers", "--open-field", "\"field\"",
                              "\"open\""})
        EXPECT_NE(o.out.find(named), std::string::npos) << named;
}

// "ja" alone gives Japanese while "jam_JM.UTF-8" does not, so the language code is matched whole.
// An empty LC_ALL or LC_MESSAGES gives way to the next variable, while a set "C" wins over a
// Japanese one below it.
INSTANTIATE_TEST_SUITE_P(
    Cli, Help,
    testing::Values(HelpLocale{"NoLocale", {}, false}, HelpLocale{"LangC", {.lang = "C.UTF-8"}, false},
                    HelpLocale{"LangJapanese", {.lang = "ja_JP.UTF-8"}, true},
                    HelpLocale{"LangJustJa", {.lang = "ja"}, true},
                    HelpLocale{"LangJamaican", {.lang = "jam_JM.UTF-8"}, false},
                    HelpLocale{"LcMessagesOverLang", {.lcMessages = "ja_JP.eucJP", .lang = "en_GB.UTF-8"}, true},
                    HelpLocale{"LcMessagesCOverJapaneseLang", {.lcMessages = "C", .lang = "ja_JP.UTF-8"}, false},
                    HelpLocale{"EmptyLcMessagesLeavesLang", {.lcMessages = "", .lang = "ja_JP.UTF-8"}, true},
                    HelpLocale{"LcAllOverBoth", {.lcAll = "ja_JP.UTF-8", .lcMessages = "C", .lang = "C"}, true},
                    HelpLocale{"LcAllCOverJapanese", {.lcAll = "C", .lcMessages = "ja_JP.UTF-8", .lang = "ja_JP.UTF-8"}, false},
                    HelpLocale{"EmptyLcAllLeavesLcMessages", {.lcAll = "", .lcMessages = "ja_JP.UTF-8", .lang = "C"}, true}),
    [](const testing::TestParamInfo<HelpLocale>& row) { return row.param.name; });

// The planar classes as a teacher names them: 0〜√2, √2〜2√2, 2√2〜3√2, ..., 14√2〜15√2.
std::vector<std::string> PlanarClassNames()
{
    // k = 0 gives "0", k = 1 gives "√2", and any other k gives "k√2"; so k = 2 yields "2√2〜3√2".
    const auto multiple = [](int k) { return k == 0 ? std::string("0") : k == 1 ? "√2" : std::to_string(k) + "√2"; };
    std::vector<std::string> names;
    for (int k = 0; k < 15; ++k)
        names.push_back(multiple(k) + "〜" + multiple(k + 1));
    return names;
}

// --- JSON ------------------------------------------------------------------------------------

// Just enough JSON for one flat object of strings, numbers and arrays of numbers or of strings.
using JsonValue = std::variant<std::string, double, std::vector<double>, std::vector<std::string>>;

// The constructor parses the text at once. ok() is true only if the text was one object followed
// by nothing but whitespace. keys() keeps keys in the order read, while values sit in a map, so a
// repeated key shows twice in keys() and keeps its last value. The accessors use map::at and
// std::get, which throw on a missing key or a value of another kind.
class JsonObject {
public:
    explicit JsonObject(const std::string& text) : m_text(text) { Parse(); }
    bool ok() const { return m_ok; }
    const std::vector<std::string>& keys() const { return m_keys; }
    double Number(const std::string& key) const { return std::get<double>(m_values.at(key)); }
    const std::string& String(const std::string& key) const { return std::get<std::string>(m_values.at(key)); }
    const std::vector<double>& Array(const std::string& key) const
    {
        return std::get<std::vector<double>>(m_values.at(key));
    }
    const std::vector<std::string>& Strings(const std::string& key) const
    {
        return std::get<std::vector<std::string>>(m_values.at(key));
    }

private:
    void Skip()
    {
        // The cast to unsigned char keeps bytes of UTF-8 text, negative as plain char, out of
        // isspace's undefined range.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool Eat(char c)
    {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A string runs from its opening quote to the next quote, and backslashes inside are taken as
    // they stand.
    bool ReadString(std::string& s)
    {
        if (!Eat('"'))
            return false;
        const size_t end = m_text.find('"', m_at);
        if (end == std::string::npos)
            return false;
        s = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }
    bool ReadNumber(double& v)
    {
        Skip();
        // from_chars reads the longest number at m_at. On failure m_at is left alone and false
        // tells Parse to stop.
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(), v);
        if (error != std::errc())
            return false;
        m_at = static_cast<size_t>(end - m_text.data());
        return true;
    }
    void Parse()
    {
        // Every failure returns early and leaves m_ok false. An empty "{}" fails as well, since a
        // key must follow the brace.
        if (!Eat('{'))
            return;
        do {
            std::string key;
            if (!ReadString(key) || !Eat(':'))
                return;
            m_keys.push_back(key);
            Skip();
            // The value's first character picks its kind: a quote means a string, a bracket an
            // array, anything else a number.
            if (m_at < m_text.size() && m_text[m_at] == '"') {
                std::string s;
                if (!ReadString(s))
                    return;
                m_values[key] = s;
            } else if (Eat('[')) {
                Skip();
                // An array whose first element is a quote is read as strings; any other array is
                // read as numbers, where "[]" gives an empty number array.
                if (m_at < m_text.size() && m_text[m_at] == '"') {
                    std::vector<std::string> items;
                    do {
                        std::string item;
                        if (!ReadString(item))
                            return;
                        items.push_back(item);
                    } while (Eat(','));
                    m_values[key] = items;
                } else {
                    std::vector<double> items;
                    if (m_at < m_text.size() && m_text[m_at] != ']') {
                        do {
                            double v = 0;
                            if (!ReadNumber(v))
                                return;
                            items.push_back(v);
                        } while (Eat(','));
                    }
                    m_values[key] = items;
                }
                if (!Eat(']'))
                    return;
            } else {
                double v = 0;
                if (!ReadNumber(v))
                    return;
                m_values[key] = v;
            }
        } while (Eat(','));
        if (!Eat('}'))
            return;
        Skip();
        // Only trailing whitespace may follow the closing brace.
        m_ok = m_at == m_text.size();
    }

    std::string m_text;
    size_t m_at = 0;
    bool m_ok = false;
    std::vector<std::string> m_keys;
    std::map<std::string, JsonValue> m_values;
};

class JsonOutput : public testing::TestWithParam<std::string> {};

TEST_P(JsonOutput, IsOneObjectWhoseCountsAddUp)
{
    const std::string mode = GetParam();
    // A fixed seed makes the 40 runs the same on every run of the test.
    const Output o = Sim({"--mode", mode, "--runs", "40", "--seed", "5", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const JsonObject json(o.out);
    ASSERT_TRUE(json.ok()) << o.out;
    // Beside the counts, what each stands for: the class of the distance, or the shown final x.
    const std::string labels = mode == "planar" ? "classes" : "x";
    // The keys must come in exactly this order; the sixth labels the counts.
    EXPECT_EQ(json.keys(), (std::vector<std::string>{"mode", "seed", "runs", "trials", "counts", labels, "uncounted",
                                                     "mean_distance", "expected", "expected_mean_distance"}));
    if (mode == "planar") {
        EXPECT_EQ(json.Strings("classes"), PlanarClassNames());
    } else {
        std::vector<double> x(31);
        // Linear labels are the shown x positions -15 to 15, 31 in all.
        std::iota(x.begin(), x.end(), -15.0);
        EXPECT_EQ(json.Array("x"), x);
    }
    EXPECT_EQ(json.String("mode"), mode);
    EXPECT_EQ(json.Number("runs"), 40);
    const double trials = json.Number("trials");
    // Each run holds 51 trials, so 40 runs give 2040.
    EXPECT_EQ(trials, 40 * 51);
    const std::vector<double>& counts = json.Array("counts");
    ASSERT_EQ(counts.size(), 31u);
    for (double c : counts)
        EXPECT_EQ(c, std::floor(c)) << "counts are whole numbers";
    // Every trial is either in one counter or uncounted, so the counts add up to trials minus
    // uncounted.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), trials - json.Number("uncounted"));

    const stats::Expectation e = stats::Expect(stats::FinalPositions(mode == "planar" ? Mode::Planar : Mode::Linear));
    const std::vector<double>& expected = json.Array("expected");
    ASSERT_EQ(expected.size(), 31u);
    for (size_t k = 0; k < 31; ++k)
        EXPECT_DOUBLE_EQ(expected[k], e.counters[k] * trials) << "dosu(" << k << ")";
    EXPECT_DOUBLE_EQ(json.Number("expected_mean_distance"), e.distance);
    // The mean of 2040 simulated distances must lie within 0.5 of the theoretical mean.
    EXPECT_NEAR(json.Number("mean_distance"), e.distance, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cli, JsonOutput, testing::Values("planar", "linear"),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

struct OtherTrials {
    std::string name;
    Mode mode;
    // The extra options; staggers and field are what they should yield, including the defaults
    // when an option is left out.
    std::vector<std::string> args; // --staggers and --open-field
    int staggers;
    Field field;
};

void PrintTo(const OtherTrials& c, std::ostream* os)
{
    *os << c.name;
}

class OtherTrialsJson : public testing::TestWithParam<OtherTrials> {};

// Trials the window does not make say which they are, and expect what theory expects of them.
TEST_P(OtherTrialsJson, NamesTheTrialsAndExpectsTheirTheory)
{
    const OtherTrials& c = GetParam();
    // Builds the same 40 runs with seed 5 plus the row's options; an empty format asks for the
    // plain table.
    const auto run = [&c](const std::string& format) {
        std::vector<std::string> args = {"--mode", c.mode == Mode::Planar ? "planar" : "linear", "--runs", "40",
                                         "--seed", "5"};
        if (!format.empty())
            args.push_back(format);
        args.insert(args.end(), c.args.begin(), c.args.end());
        return Sim(args);
    };
    const Output o = run("--json");
    ASSERT_EQ(o.status, 0) << o.err;
    const JsonObject json(o.out);
    ASSERT_TRUE(json.ok()) << o.out;
    // With the row's options, "staggers" and "field" appear after "trials".
    EXPECT_EQ(json.keys(), (std::vector<std::string>{"mode", "seed", "runs", "trials", "staggers", "field", "counts",
                                                     c.mode == Mode::Planar ? "classes" : "x", "uncounted",
                                                     "mean_distance", "expected", "expected_mean_distance"}));
    EXPECT_EQ(json.Number("staggers"), c.staggers);
    EXPECT_EQ(json.String("field"), c.field == Field::Open ? "open" : "edged");
    const double trials = json.Number("trials");
    EXPECT_EQ(trials, 40 * 51);
    const std::vector<double>& counts = json.Array("counts");
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), trials - json.Number("uncounted"));

    const stats::Theory theory = stats::TheoryOf(c.mode, c.field, c.staggers);
    const std::vector<double>& expected = json.Array("expected");
    ASSERT_EQ(expected.size(), 31u);
    for (size_t k = 0; k < 31; ++k)
        EXPECT_DOUBLE_EQ(expected[k], theory.counters[k] * trials) << "dosu(" << k << ")";
    EXPECT_DOUBLE_EQ(json.Number("expected_mean_distance"), theory.meanDistance);
    // The tolerance is five standard errors of the mean: with 2040 trials, 5 / √2040 ≈ 0.11 of the
    // distance's standard deviation.
    EXPECT_NEAR(json.Number("mean_distance"), theory.meanDistance, 5 * theory.SdDistance() / std::sqrt(trials));

    // The same runs as CSV rows give the same counts, and their table's own texts.
    const Output csv = run("--csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> lines = Lines(csv.out);
    // One header line plus one row per trial.
    ASSERT_EQ(lines.size(), 1u + 40 * 51);
    std::vector<double> fromRows(31, 0.0);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        ASSERT_EQ(f.size(), 5u) << lines[i];
        const int x = std::stoi(f[2]);
        const int y = std::stoi(f[3]);
        EXPECT_EQ(f[2], IntegerText(x).view());
        EXPECT_EQ(f[3], IntegerText(y).view());
        EXPECT_EQ(f[4], OneDecimalText(std::sqrt(static_cast<double>(x * x + y * y))).view()) << lines[i];
        // CounterIndex takes positions shifted by kOrigin and gives a negative index for a trial
        // no counter holds; such rows are skipped, as the JSON leaves them uncounted.
        if (const int k = stats::CounterIndex(c.mode, {x + kOrigin, y + kOrigin}); k >= 0)
            ++fromRows[static_cast<size_t>(k)];
    }
    EXPECT_EQ(fromRows, counts);

    // The table names them too.
    const Output plain = run("");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The table names the stagger count and the field; full-width spaces separate the two parts.
    EXPECT_NE(plain.out.find("1 回の試行でふらつく回数: " + std::to_string(c.staggers) + " 回　　歩く場所: " +
                             (c.field == Field::Open ? "端のない広い場所\n" : "画面と同じ、端のある場所\n")),
              std::string::npos)
        << plain.out;
}

// PlanarOpenThirty leaves out --staggers and expects 30, and LinearEdged480 leaves out
// --open-field and expects edged. 1 and 1000 are the two ends of the --staggers range.
INSTANTIATE_TEST_SUITE_P(
    Cli, OtherTrialsJson,
    testing::Values(OtherTrials{"PlanarOpen100", Mode::Planar, {"--staggers", "100", "--open-field"}, 100, Field::Open},
                    OtherTrials{"PlanarOpenThirty", Mode::Planar, {"--open-field"}, 30, Field::Open},
                    OtherTrials{"LinearEdged480", Mode::Linear, {"--staggers=480"}, 480, Field::Edged},
                    OtherTrials{"LinearOpenOne", Mode::Linear, {"--open-field", "--staggers", "1"}, 1, Field::Open},
                    OtherTrials{"PlanarOpen1000", Mode::Planar, {"--staggers", "1000", "--open-field"}, 1000,
                                Field::Open}),
    [](const testing::TestParamInfo<OtherTrials>& row) { return row.param.name; });

// The window's own trials, asked for by name, are the window's: not a byte differs.
TEST(Cli, ThirtyStaggersWithTheEdgesAreTheWindowsTrials)
{
    // Each format runs with and without "--staggers 30". The "--runs" entry marks the plain-table
    // case, where no format option is added.
    for (const std::string format : {"--json", "--csv", "--runs"}) {
        std::vector<std::string> args = {"--mode", "linear", "--runs", "7", "--seed", "12"};
        if (format != "--runs")
            args.push_back(format);
        const Output plain = Sim(args);
        args.insert(args.end(), {"--staggers", "30"});
        const Output named = Sim(args);
        ASSERT_EQ(plain.status, 0);
        // Outputs must match byte for byte, so naming the defaults changes nothing, not even the
        // JSON's keys.
        EXPECT_EQ(named.out, plain.out) << format;
    }
}

// --- CSV -------------------------------------------------------------------------------------

TEST(Cli, CsvRowsHoldTheCellsAsTheTableShowsThemAndAgreeWithTheJson)
{
    for (const std::string mode : {"planar", "linear"}) {
        const Output csv = Sim({"--mode", mode, "--runs", "30", "--seed", "77", "--csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const std::vector<std::string> lines = Lines(csv.out);
        ASSERT_EQ(lines.size(), 1u + 30 * 51);
        EXPECT_EQ(lines[0], "run,trial,x,y,distance");

        const Mode m = mode == "planar" ? Mode::Planar : Mode::Linear;
        std::vector<double> counts(31, 0.0);
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> f = Split(lines[i], ',');
            ASSERT_EQ(f.size(), 5u) << lines[i];
            // Rows go run by run and trial by trial, both from 1: row i = 52 is run 2, trial 1.
            EXPECT_EQ(f[0], std::to_string((i - 1) / 51 + 1)) << lines[i];
            EXPECT_EQ(f[1], std::to_string((i - 1) % 51 + 1)) << lines[i];
            const int x = std::stoi(f[2]);
            const int y = std::stoi(f[3]);
            // Integer cells: plain decimal, minus sign, no blank, no plus; distance: "###.0".
            EXPECT_EQ(f[2], IntegerText(x).view());
            EXPECT_EQ(f[3], IntegerText(y).view());
            EXPECT_EQ(f[4], OneDecimalText(std::sqrt(static_cast<double>(x * x + y * y))).view()) << lines[i];
            if (m == Mode::Linear) {
                // Linear walks never leave y = 0.
                EXPECT_EQ(f[3], "0");
            }
            if (const int k = stats::CounterIndex(m, {x + kOrigin, y + kOrigin}); k >= 0)
                ++counts[static_cast<size_t>(k)];
        }

        const Output json = Sim({"--mode", mode, "--runs", "30", "--seed", "77", "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        // Counts rebuilt from the CSV rows must equal the JSON's counts for the same seed, so both
        // formats come from the same trials.
        EXPECT_EQ(JsonObject(json.out).Array("counts"), counts) << mode;
    }
}

TEST(Cli, CsvShowsTheOriginAsPointZero)
{
    const Output o = Sim({"--mode", "linear", "--runs", "20", "--seed", "3", "--csv"});
    ASSERT_EQ(o.status, 0);
    // Linear trials end at even shown x unless a wall swallowed a stagger; x = 0 is common.
    EXPECT_NE(o.out.find(",0,0,.0\n"), std::string::npos);
    // No distance may be written as "0.0" anywhere in the file.
    EXPECT_EQ(o.out.find(",0.0\n"), std::string::npos);
}

// --- Reproducibility and the plain table -----------------------------------------------------

// The seed as the JSON gives it, digit for digit.
std::string JsonSeed(const std::string& json)
{
    // Returns the digits after "seed":, or an empty string if the key is missing. If the digits
    // run to the end, find_first_not_of gives npos and substr takes the rest.
    const std::string key = "\"seed\":";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return {};
    const size_t from = at + key.size();
    return json.substr(from, json.find_first_not_of("0123456789", from) - from);
}

TEST(Cli, TheSeedReproducesTheOutputAndAnotherSeedChangesIt)
{
    // The largest 64-bit seed comes back unchanged.
    const Output given = Sim({"--runs", "5", "--seed", "18446744073709551615", "--json"});
    ASSERT_EQ(given.status, 0);
    EXPECT_EQ(JsonSeed(given.out), "18446744073709551615");

    // A seed from the system's entropy, given back, makes the same output.
    const Output first = Sim({"--mode", "linear", "--runs", "5", "--json"});
    ASSERT_EQ(first.status, 0);
    const std::string seed = JsonSeed(first.out);
    ASSERT_FALSE(seed.empty()) << first.out;
    const Output again = Sim({"--mode", "linear", "--runs", "5", "--json", "--seed", seed});
    EXPECT_EQ(again.out, first.out);

    // The CSV holds no seed: it differs only if the runs do.
    EXPECT_NE(Sim({"--runs", "5", "--seed", "1", "--csv"}).out, Sim({"--runs", "5", "--seed", "2", "--csv"}).out);
}

TEST(Cli, ModesGoByTheOptionButtonsCaptionsToo)
{
    // Each Japanese caption must select the same mode as its English name, giving identical JSON.
    for (const auto& [caption, name] : {std::pair{"平面移動", "planar"}, std::pair{"直線移動", "linear"}}) {
        const Output byCaption = Sim({"--mode", caption, "--runs", "4", "--seed", "2", "--json"});
        const Output byName = Sim({"--mode", name, "--runs", "4", "--seed", "2", "--json"});
        ASSERT_EQ(byCaption.status, 0) << byCaption.err;
        EXPECT_EQ(byCaption.out, byName.out) << caption;
    }
}

struct TableCase {
    std::string mode;
    std::string runs;
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.mode << ", " << c.runs << " runs";
}

class PlainTable : public testing::TestWithParam<TableCase> {};

// The table against the JSON of the same runs: one row for each count that can be counted, labelled
// with its class or its x, and the chi-square of every count, the trials in no class included.
TEST_P(PlainTable, LabelsEachCountAndTestsAllTheTrials)
{
    const Mode mode = GetParam().mode == "planar" ? Mode::Planar : Mode::Linear;
    // Seed 99; the plain table first, then the JSON of the same runs.
    std::vector<std::string> args = {"--mode", GetParam().mode, "--runs", GetParam().runs, "--seed", "99"};
    const Output plain = Sim(args);
    args.push_back("--json");
    const Output json = Sim(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const JsonObject j(json.out);
    EXPECT_NE(plain.out.find("シード: 99"), std::string::npos) << "the seed is shown so a run can be repeated";

    // Counter rows: the index first, the label, then the count and the expected count.
    std::vector<std::string> labels;
    std::vector<double> counts;
    // A line counts as a counter row only if it has at least four fields and its first equals the
    // next expected index, so rows must be numbered 0, 1, 2, ... in order. The label is everything
    // between the index and the last two fields: "5 x = -10 3 2.1" gives label "x = -10" and count
    // 3.
    for (const std::string& line : Lines(plain.out)) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string f; in >> f;)
            fields.push_back(f);
        if (fields.size() < 4 || fields[0] != std::to_string(counts.size()))
            continue;
        std::string label = fields[1];
        for (size_t f = 2; f + 2 < fields.size(); ++f)
            label += " " + fields[f];
        labels.push_back(label);
        counts.push_back(std::stod(fields[fields.size() - 2]));
    }
    std::vector<double> jsonCounts = j.Array("counts");
    if (mode == Mode::Planar) {
        EXPECT_EQ(labels, PlanarClassNames());
        // dosu(15)..dosu(30) count nothing in planar mode.
        EXPECT_EQ(std::vector<double>(jsonCounts.begin() + 15, jsonCounts.end()), std::vector<double>(16, 0.0));
        // The table has only the 15 planar classes, so only the JSON's first 15 counts are
        // compared.
        jsonCounts.resize(15);
    } else {
        for (int x = -15; x <= 15; ++x)
            EXPECT_EQ(labels.at(static_cast<size_t>(x + 15)), "x = " + std::to_string(x));
    }
    EXPECT_EQ(counts, jsonCounts);

    // Only planar mode has the closing line, for trials ending at (15, 15), whose distance 15√2
    // lies outside every class.
    const size_t closing = plain.out.find("どの階級にも入らなかった試行: ");
    if (mode == Mode::Planar) {
        const std::string uncounted = std::to_string(static_cast<int64_t>(j.Number("uncounted")));
        EXPECT_EQ(plain.out.substr(closing, plain.out.find('\n', closing) - closing),
                  "どの階級にも入らなかった試行: " + uncounted + " 回（ｘ＝15、ｙ＝15 で終わった試行。距離 15√2 は階級の外）");
    } else {
        EXPECT_EQ(closing, std::string::npos);
    }

    // All 31 counts plus the uncounted trials form 32 categories, with probabilities in the same
    // order, so the chi-square covers every trial.
    std::vector<int64_t> observed(j.Array("counts").begin(), j.Array("counts").end());
    observed.push_back(static_cast<int64_t>(j.Number("uncounted")));
    const stats::Expectation e = stats::Expect(stats::FinalPositions(mode));
    std::vector<double> probabilities(e.counters.begin(), e.counters.end());
    probabilities.push_back(e.uncounted);
    const stats::ChiSquare test = stats::PearsonChiSquare(observed, probabilities);
    char line[200];
    // The line must show the statistic to 3 decimals and the p-value to 4, with full-width spaces
    // between.
    std::snprintf(line, sizeof line, "カイ二乗: %.3f　　自由度: %d　　p値: %.4f", test.statistic, test.degreesOfFreedom,
                  test.pValue);
    EXPECT_NE(plain.out.find(line), std::string::npos) << line << "\n" << plain.out;
}

// Linear trials end beyond x = -15 or 15 about twice in a thousand: enough for the chi-square to
// notice if they were left out.
INSTANTIATE_TEST_SUITE_P(Cli, PlainTable, testing::Values(TableCase{"planar", "12"}, TableCase{"linear", "2000"}),
                         [](const testing::TestParamInfo<TableCase>& row) { return row.param.mode; });

// --- Pooling a class's results -----------------------------------------------------------------

// A file of the test's own, removed when the test ends.
class TestFile {
public:
    // mkstemp creates and opens a unique file and the bytes are written to it. Copying is deleted
    // so that each path is unlinked once, by its one owner.
    explicit TestFile(const std::string& bytes)
    {
        char name[] = "/tmp/randomwalk-pool-test-XXXXXX";
        const int fd = mkstemp(name);
        m_path = name;
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            ADD_FAILURE() << "cannot write " << m_path;
        close(fd);
    }
    ~TestFile() { unlink(m_path.c_str()); }
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The object a key of the pool's JSON holds: the modes' objects are flat.
std::string Member(const std::string& json, const std::string& key)
{
    // Finds "\"key\":{" and returns the text through the first closing brace, or an empty string
    // if the key is absent.
    const size_t at = json.find("\"" + key + "\":{");
    if (at == std::string::npos)
        return {};
    const size_t from = json.find('{', at);
    return json.substr(from, json.find('}', from) - from + 1);
}

class PoolOfSimulatedRuns : public testing::TestWithParam<std::string> {};

// Each simulated run read back as one pupil's results gives the simulator's own counts.
TEST_P(PoolOfSimulatedRuns, CountsWhatTheSimulatorCounted)
{
    const std::string mode = GetParam();
    // The CSV of 40 simulated runs is read back as pooled results and compared with the JSON of
    // the same runs.
    const Output csv = Sim({"--mode", mode, "--runs", "40", "--seed", "31", "--csv"});
    const Output sim = Sim({"--mode", mode, "--runs", "40", "--seed", "31", "--json"});
    ASSERT_EQ(csv.status, 0);
    ASSERT_EQ(sim.status, 0);
    const TestFile file(csv.out);
    const Output pooled = Sim({"--pool", file.path(), "--json"});
    ASSERT_EQ(pooled.status, 0) << pooled.err;
    EXPECT_EQ(pooled.err, "");

    const JsonObject expected(sim.out);
    const JsonObject got(Member(pooled.out, mode));
    ASSERT_TRUE(got.ok()) << pooled.out;
    // Each run counts as one pupil.
    EXPECT_EQ(got.Number("pupils"), 40);
    EXPECT_EQ(got.Number("trials"), expected.Number("trials"));
    EXPECT_EQ(got.Array("counts"), expected.Array("counts"));
    EXPECT_EQ(got.Number("uncounted"), expected.Number("uncounted"));
    EXPECT_EQ(got.Array("expected"), expected.Array("expected"));
    EXPECT_EQ(got.Number("expected_mean_distance"), expected.Number("expected_mean_distance"));
    // The same distances, summed in another order.
    EXPECT_NEAR(got.Number("mean_distance"), expected.Number("mean_distance"), 1e-12);
    if (mode == "planar")
        EXPECT_EQ(got.Strings("classes"), expected.Strings("classes"));
    else
        EXPECT_EQ(got.Array("x"), expected.Array("x"));
    EXPECT_EQ(Member(pooled.out, mode == "planar" ? "linear" : "planar"), "") << "the other mode has no data";
    // The mode's record must begin exactly so: 40 pupils, 2040 trials, no duplicates.
    EXPECT_NE(pooled.out.find("\"mode\":\"" + mode + "\",\"pupils\":40,\"trials\":2040,\"duplicates\":0,\"results\":["),
              std::string::npos)
        << pooled.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, PoolOfSimulatedRuns, testing::Values("planar", "linear"),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

struct stat StatOf(const std::string& path)
{
    // Zero-filled, so a failed stat yields zeros.
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
}

// Reading never changes a file, and a file that cannot be read is listed, not fatal.
TEST(Cli, PoolOnlyReadsAndListsWhatCannotCount)
{
    const std::string saved = "\xEF\xBB\xBF平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,3,-2,3.6\r\n2,16,0,16.0\r\n平均,,,9.8\r\n";
    const TestFile results(saved);
    // Bytes that are not a results file.
    const TestFile picture(std::string("\x89PNG\r\n\x1A\n", 8));
    // Read-only, so a write would fail; the mode, modification time and bytes are compared
    // afterwards.
    chmod(results.path().c_str(), 0444);
    const struct stat before = StatOf(results.path());

    // A folder is read as the files below it, hidden ones left out; one with none says so.
    char folderName[] = "/tmp/randomwalk-pool-folder-XXXXXX";
    // mkdtemp creates a unique directory and returns its name.
    const std::string folder = mkdtemp(folderName);
    const std::string pupil = folder + "/山田";
    mkdir(pupil.c_str(), 0700);
    const std::string inFolder = pupil + "/ランダムウォーク-20261214-0905.csv";
    const std::string hidden = folder + "/.hidden.csv";
    const std::string empty = folder + "/empty";
    mkdir(empty.c_str(), 0700);
    for (const std::string& path : {inFolder, hidden}) {
        std::ofstream out(path, std::ios::binary);
        out << "直線移動\n1,2,0,2.0\n";
    }

    // The same results file is given twice, and its second reading counts nothing and is listed as
    // a duplicate of one pupil. A non-results file, a missing path and an empty folder are listed
    // too, and the status stays 0.
    const Output o = Sim({"--pool", results.path(), picture.path(), "/nonexistent/b.csv", folder, empty, results.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    for (const std::string& line : {"  " + results.path() + ": 平面移動　1 人　1 回\n    この位置には 30 回で行けません（4 行目）\n",
                                   "  " + picture.path() + ": 数えた結果なし\n    結果のファイルではありません\n",
                                   std::string("  /nonexistent/b.csv: 数えた結果なし\n    ファイルが見つかりません\n"),
                                   "  " + inFolder + ": 直線移動　1 人　1 回\n",
                                   "  " + empty + ": 数えた結果なし\n    結果のファイルではありません\n",
                                   "  " + results.path() + ": 数えた結果なし　ほかと重なる結果 1 人分\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;
    // The hidden file is never named, so it was not read.
    EXPECT_EQ(o.out.find(".hidden"), std::string::npos) << o.out;
    for (const std::string& path : {inFolder, hidden})
        unlink(path.c_str());
    for (const std::string& path : {pupil, empty, folder})
        rmdir(path.c_str());

    const struct stat after = StatOf(results.path());
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
    std::ifstream in(results.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
}

TEST(Cli, PoolWithNothingThatCountsFails)
{
    const TestFile picture(std::string("\x89PNG\r\n\x1A\n", 8));
    const Output o = Sim({"--pool", picture.path(), "--json"});
    // With nothing counted the status is 1, but the JSON listing the sources is still written.
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "randomwalk-sim: nothing in the files given counts as results\n");
    EXPECT_TRUE(o.out.starts_with("{\"sources\":[{\"name\":")) << o.out;
}

// Pasted results come in on standard input; the CSV holds the pooled table.
TEST(Cli, PoolReadsStandardInputAndWritesTheTableAsCsv)
{
    // Pasted results are tab-separated and have no byte-order mark.
    const TestFile pasted("直線移動\n回数\tｘ座標\tｙ座標\t距離\n1\t4\t0\t4.0\n2\t-2\t0\t2.0\n平均\t\t\t3.0\n");
    const int in = open(pasted.path().c_str(), O_RDONLY);
    // The test's standard input is saved and replaced by the file; the child inherits it and reads
    // it for "-", and the original is restored afterwards.
    const int saved = dup(STDIN_FILENO);
    dup2(in, STDIN_FILENO);
    const Output o = Sim({"--pool", "-", "--csv"});
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(in);
    ASSERT_EQ(o.status, 0) << o.err;
    // The pooled CSV has a byte-order mark and CRLF line ends, then the mode, a header and one row
    // per x from -15. It ends with the totals: 2 observed and 2.0 expected.
    EXPECT_TRUE(o.out.starts_with("\xEF\xBB\xBF直線移動\r\nｘ座標,度数,期待度数\r\n-15,0,")) << o.out;
    EXPECT_NE(o.out.find("\r\n-2,1,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\r\n4,1,"), std::string::npos) << o.out;
    EXPECT_TRUE(o.out.ends_with("\r\n合計,2,2.0\r\n")) << o.out;
}

TEST(Cli, PoolOutputThatCannotBeWrittenIsAnError)
{
    const TestFile results("平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.6\n");
    // A pooled table written to /dev/full fails as the simulator's output does.
    const Output o = Sim({"--pool", results.path()}, {.outPath = "/dev/full"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "randomwalk-sim: cannot write the output: No space left on device\n");
}

} // namespace
} // namespace rw
