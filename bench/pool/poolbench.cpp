// pool-bench [DIR]: writes the results of 10,000 simulated pupils as the main window saves them
// (51 trials each, UTF-8 CSV), then times the class pool reading 40 of them (a class) and all
// 10,000, from the disk as the class window reads them, and from memory (the pool alone).

#include "app/resultexport.h"
#include "pool/classpool.h"
#include "tools/kernels.h"
#include "tools/simulator.h"

#include "engine/numbertext.h"
#include "engine/walkrule.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace rw;
using Clock = std::chrono::steady_clock;

// A run's table as the main window shows it, the average as the engine forms it (summed in double,
// kept in float, averaged in float).
app::ShownResults ShownOf(Mode mode, const sim::RunResult& run)
{
    app::ShownResults shown;
    shown.mode = mode == Mode::Planar ? "平面移動" : "直線移動";
    // The sum is a float: each step widens it to double, adds the distance and narrows it back, so
    // rounding follows the engine's float average.
    float sum = 0.0f;
    for (size_t column = 0; column < static_cast<size_t>(kTrialsPerRun); ++column) {
        const std::string_view x = run.table[sim::RowIndex(TableRow::xz)][column].view();
        const std::string_view y = run.table[sim::RowIndex(TableRow::yz)][column].view();
        const std::string_view kr = run.table[sim::RowIndex(TableRow::kr)][column].view();
        // A column with an empty distance is not a recorded trial and is left out of both the rows
        // and the average. The trial number is the column plus one.
        if (kr.empty())
            continue;
        shown.trials.push_back({std::to_string(column + 1), std::string(x), std::string(y), std::string(kr)});
        // The distance is recomputed from the shown x and y texts; for example, x 3 and y -4 give
        // 5.
        const double dx = std::stoi(std::string(x));
        const double dy = std::stoi(std::string(y));
        sum = static_cast<float>(static_cast<double>(sum) + std::sqrt(dx * dx + dy * dy));
    }
    // The average divides by the number of trials kept, not by kTrialsPerRun.
    shown.average = std::string(OneDecimalText(sum / static_cast<float>(shown.trials.size())).view());
    return shown;
}

// Reads the whole file as raw bytes; binary mode keeps the CRLF line ends that the CSV writer put
// in.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Timing {
    double best = 1e300;
    double median = 0.0;
};

// Runs f repeats times and sorts the durations in milliseconds. best is the shortest and median
// the middle one; with 21 runs, the median is index 10, the eleventh shortest.
template <class F>
Timing Measure(int repeats, F&& f)
{
    std::vector<double> ms;
    for (int k = 0; k < repeats; ++k) {
        const auto start = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int kPupils = 10'000;
    constexpr int kClass = 40;
    // Without an argument, the files go into a pool-bench folder in the system temp directory.
    // create_directories does nothing when the folder already exists.
    const std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "pool-bench";
    std::filesystem::create_directories(dir);

    // Both modes, half the pupils each, so that both pools fill.
    std::vector<std::filesystem::path> files;
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        sim::Plan plan;
        plan.mode = mode;
        plan.seed = mode == Mode::Planar ? 2024 : 2025;
        plan.runs = kPupils / 2;
        plan.kernel = sim::BestKernel();
        plan.threads = sim::UsableThreads(64, plan.runs);
        // Each finished run becomes one CSV named by its mode and run number, such as
        // planar-17.csv, written with the same resultsCsv the main window's save uses. Its path is
        // recorded for the reads below.
        sim::SimulateRuns(plan, [&](int64_t run, const sim::RunResult& result) {
            const std::filesystem::path path =
                dir / ((mode == Mode::Planar ? "planar-" : "linear-") + std::to_string(run) + ".csv");
            std::ofstream(path, std::ios::binary) << app::resultsCsv(ShownOf(mode, result));
            files.push_back(path);
        });
    }
    // A class is one mode's worth of pupils, read in the order they come.
    std::vector<std::filesystem::path> oneClass(files.begin(), files.begin() + kClass);

    // All files are loaded once here, so the memory timings leave disk reads out.
    std::vector<std::string> contents;
    for (const auto& path : files)
        contents.push_back(ReadFile(path));

    // Every pooling pass overwrites pooled, so after each timing it holds the last pass's trial
    // count, which the printouts and the exit code use.
    int64_t pooled = 0;
    // Each call builds a fresh ClassPool, so repeated timing passes do not add up. Both modes are
    // summed because files of either mode may be among the paths.
    const auto poolFiles = [&](const std::vector<std::filesystem::path>& paths) {
        pool::ClassPool classPool;
        for (const auto& path : paths)
            classPool.add(path.filename().string(), ReadFile(path));
        pooled = classPool.pool(Mode::Planar).trials + classPool.pool(Mode::Linear).trials;
    };
    const auto poolMemory = [&](size_t count) {
        pool::ClassPool classPool;
        for (size_t k = 0; k < count; ++k)
            classPool.add("file", contents[k]);
        pooled = classPool.pool(Mode::Planar).trials + classPool.pool(Mode::Linear).trials;
    };

    // The figure printed is the total size of all files divided by their count.
    std::printf("pool-bench: %d files of %d trials each in %s (%zu bytes each on average)\n", kPupils,
                static_cast<int>(kTrialsPerRun), dir.c_str(),
                [&] {
                    size_t bytes = 0;
                    for (const auto& c : contents)
                        bytes += c.size();
                    return bytes / contents.size();
                }());
    // The class of 40 is timed 21 times and the full set only 5 times, the larger pass being far
    // slower.
    const Timing classFromDisk = Measure(21, [&] { poolFiles(oneClass); });
    std::printf("%5d files, read from disk and pooled: best %8.2f ms, median %8.2f ms (%lld trials)\n", kClass,
                classFromDisk.best, classFromDisk.median, static_cast<long long>(pooled));
    const Timing classInMemory = Measure(21, [&] { poolMemory(kClass); });
    std::printf("%5d files, pooled from memory:       best %8.2f ms, median %8.2f ms\n", kClass, classInMemory.best,
                classInMemory.median);
    const Timing allFromDisk = Measure(5, [&] { poolFiles(files); });
    std::printf("%5d files, read from disk and pooled: best %8.2f ms, median %8.2f ms (%lld trials)\n", kPupils,
                allFromDisk.best, allFromDisk.median, static_cast<long long>(pooled));
    const Timing allInMemory = Measure(5, [&] { poolMemory(contents.size()); });
    std::printf("%5d files, pooled from memory:       best %8.2f ms, median %8.2f ms\n", kPupils, allInMemory.best,
                allInMemory.median);
    // This pool of every file is built outside the timing, so the JSON timing covers the report
    // alone.
    pool::ClassPool reports;
    for (const auto& c : contents)
        reports.add("file", c);
    const Timing json = Measure(5, [&] { (void)pool::JsonReport(reports); });
    std::printf("JSON report of %d files:               best %8.2f ms\n", kPupils, json.best);
    // The exit code is 0 only when the last in-memory pass pooled every trial of every file, that
    // is kPupils times kTrialsPerRun trials.
    return pooled == int64_t{kPupils} * kTrialsPerRun ? 0 : 1;
}
