// randomwalk-sim: bulk data from the drunkard's-walk experiment without a window.

#include "tools/kernels.h"
#include "tools/progress.h"
#include "tools/simreport.h"
#include "tools/simulator.h"
#include "stats/walkstats.h"

#include "engine/generator.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>
#include <limits>

namespace {

using namespace rw;

constexpr std::string_view kUsage =
    "Usage: randomwalk-sim [--mode planar|linear] [--runs N] [--seed S] [--json | --csv] [--threads T]\n"
    "                      [--kernel engine|scalar|avx2|avx512]\n"
    "\n"
    "Makes runs of the drunkard's-walk experiment with the program's own engine and run control,\n"
    "in simulated time: each run is the start button, 51 trials of 30 staggers, then the\n"
    "initialize button. Prints the frequency counters dosu(0)..dosu(30) summed over all runs\n"
    "next to their exact expected counts, the mean final distance next to its exact expectation,\n"
    "and the chi-square statistic of the counts.\n"
    "\n"
    "  --mode M              planar (or 平面移動, the default) or linear (or 直線移動) staggers\n"
    "  --runs N              number of runs, 1 to 1000000000 (default 1)\n"
    "  --seed S              0 to 18446744073709551615; the same seed gives the same output\n"
    "                        (default: a seed from the system's entropy, shown in the table\n"
    "                        and the JSON)\n"
    "  --json                print one JSON object instead of the table:\n"
    "                        {\"mode\", \"seed\", \"runs\", \"trials\", \"counts\" (31 integers), \"uncounted\",\n"
    "                         \"mean_distance\", \"expected\" (31 numbers), \"expected_mean_distance\"}\n"
    "  --csv                 print one row per trial instead, after the header row\n"
    "                        run,trial,x,y,distance (run from 1, trial = table column 1..51,\n"
    "                        x, y and distance exactly as the result table shows them)\n"
    "  --threads T           spread the runs over T threads, 1 to 256, but no more than the\n"
    "                        cores (default: one per core); the output does not depend on it\n"
    "  --kernel K            how the runs are made (default: the fastest this processor offers):\n"
    "                        engine  through the engine and run control, one run at a time\n"
    "                        scalar, avx2, avx512  many runs at once, replaying the schedule\n"
    "                                of a run of the engine and run control, with the engine's\n"
    "                                own generator, stagger rule and trial record; about one run\n"
    "                                in 256 also goes through the engine and must agree\n"
    "                        all give the same output; avx2 and avx512 need the processor's support\n"
    "  --help                print this text\n"
    "\n"
    "On a terminal, standard error shows how far a long job has come.\n";

enum class Format { Plain, Json, Csv };

struct Options {
    Mode mode = Mode::Planar;
    int64_t runs = 1;
    std::optional<uint64_t> seed;
    Format format = Format::Plain;
    int threads = 0; // 0: one per core
    std::optional<sim::KernelId> kernel;
    bool help = false;
};

// A bad argument: the one-line message names it.
struct UsageError {
    std::string message;
};

template <typename Int>
Int ParseWhole(std::string_view name, std::string_view text, Int low, Int high)
{
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError{std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + std::string(text) + "'"};
    return value;
}

Options ParseArguments(int argc, char** argv)
{
    Options options;
    bool json = false;
    bool csv = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw UsageError{std::string(arg) + " needs a value"};
            return argv[++i];
        };
        const auto noValue = [&] {
            if (inlineValue)
                throw UsageError{std::string(arg) + " takes no value"};
        };

        if (arg == "--mode") {
            const std::string_view mode = value();
            // The captions of the main window's option buttons name the modes too.
            if (mode == "planar" || mode == "平面移動")
                options.mode = Mode::Planar;
            else if (mode == "linear" || mode == "直線移動")
                options.mode = Mode::Linear;
            else
                throw UsageError{"--mode must be planar (平面移動) or linear (直線移動), not '" + std::string(mode) +
                                 "'"};
        } else if (arg == "--runs") {
            options.runs = ParseWhole<int64_t>(arg, value(), 1, 1'000'000'000);
        } else if (arg == "--seed") {
            options.seed = ParseWhole<uint64_t>(arg, value(), 0, UINT64_MAX);
        } else if (arg == "--threads") {
            options.threads = ParseWhole<int>(arg, value(), 1, 256);
        } else if (arg == "--kernel") {
            const std::string_view name = value();
            options.kernel = sim::KernelNamed(name);
            if (!options.kernel)
                throw UsageError{"--kernel must be engine, scalar, avx2 or avx512, not '" + std::string(name) + "'"};
            if (!sim::KernelAvailable(*options.kernel))
                throw UsageError{"--kernel " + std::string(name) + " needs " +
                                 std::string(sim::KernelNeeds(*options.kernel)) + ", which this processor lacks"};
        } else if (arg == "--json") {
            noValue();
            json = true;
        } else if (arg == "--csv") {
            noValue();
            csv = true;
        } else if (arg == "--help" || arg == "-h") {
            noValue();
            options.help = true;
        } else {
            throw UsageError{"unknown argument '" + std::string(argv[i]) + "'"};
        }
    }
    if (json && csv)
        throw UsageError{"--json and --csv cannot be combined"};
    options.format = json ? Format::Json : csv ? Format::Csv : Format::Plain;
    return options;
}

// Ends the output: everything written reaches the file, or the reason it did not is reported.
int FinishOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "randomwalk-sim: %s\n", sim::WriteError().what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "randomwalk-sim: %s\n%.*s", error.message.c_str(), static_cast<int>(kUsage.size()),
                     kUsage.data());
        return 2;
    }
    if (options.help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return FinishOutput();
    }

    std::optional<sim::ProgressLine> progress;
    try {
        sim::Plan plan;
        plan.mode = options.mode;
        plan.seed = options.seed ? *options.seed : EntropySeed();
        plan.runs = options.runs;
        plan.kernel = options.kernel ? *options.kernel : sim::BestKernel();
        // No --threads: one per core.
        const int threads = options.threads > 0 ? options.threads : std::numeric_limits<int>::max();
        plan.threads = sim::UsableThreads(threads, plan.runs);

        sim::ProgressSink onProgress;
        if (isatty(STDERR_FILENO)) {
            progress.emplace(stderr, plan.runs);
            progress->Update(0);
            onProgress = [&progress](int64_t done) { progress->Update(done); };
        }

        sim::Summary summary;
        summary.mode = plan.mode;
        summary.seed = plan.seed;
        summary.perTrial = stats::Expect(stats::FinalPositions(plan.mode));
        if (options.format == Format::Csv) {
            sim::CsvWriter csv(stdout);
            summary.totals = sim::SimulateRuns(
                plan, [&csv](int64_t run, const sim::RunResult& result) { csv.WriteRun(run, result); }, onProgress);
            csv.Flush();
            progress.reset();
        } else {
            summary.totals = sim::SimulateRuns(plan, {}, onProgress);
            progress.reset();
            if (options.format == Format::Json)
                sim::WriteJson(stdout, summary);
            else
                sim::WritePlain(stdout, summary);
        }
    } catch (const std::exception& error) {
        progress.reset();
        std::fprintf(stderr, "randomwalk-sim: %s\n", error.what());
        return 1;
    }
    return FinishOutput();
}
