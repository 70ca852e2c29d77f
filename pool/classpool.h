#pragma once

// A class's saved results pooled: every pupil's trials read from whatever a class hands in (the
// program's files and copied blocks, as they are or as a spreadsheet, a chat or a document left
// them, and the simulator's CSV), checked against the program's rules and counted in the main
// window's classes, per mode, each pupil once. The class window and `randomwalk-sim --pool` both
// read through it (pool/intake.h takes files, folders and ZIPs to it). No Qt.

#include "engine/walkdisplay.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rw::pool {

// The largest source read: a bigger file is named with a problem and left out whole.
inline constexpr size_t kMaxSourceBytes = 10 * 1024 * 1024;

// Why a source or a line of it was left out. line 0 stands for the whole source.
struct Problem {
    int line = 0;
    std::string reason; // Japanese, one line, as the class window lists it
};

// The reasons. A line that is not results is no problem: a hand-in may hold names, notes and chat
// lines between its pupils' results. A source in which nothing looks like results says so.
inline constexpr std::string_view kNotResults = "結果のファイルではありません";
inline constexpr std::string_view kTooLarge = "10 MB をこえています";
inline constexpr std::string_view kNotFound = "ファイルが見つかりません";
inline constexpr std::string_view kUnreadable = "ファイルを読めません";
inline constexpr std::string_view kTooManyFiles = "ファイルが多すぎます（2000 件まで読みます）";
// Results not counted because they are counted elsewhere:
inline constexpr std::string_view kDuplicate = "すでに読んだ結果と同じです";
inline constexpr std::string_view kBeginningOf = "ほかの結果の途中までと同じです";
// A trial line left out, the rest of its pupil's trials counting:
inline constexpr std::string_view kTrialNumberOutOfRange = "回数が 1〜51 ではありません";
inline constexpr std::string_view kTrialNumberRepeated = "回数が重なっています";
inline constexpr std::string_view kLinearYNotZero = "直線移動なのに y が 0 ではありません";
inline constexpr std::string_view kUnreachable = "この位置には 30 回で行けません";
inline constexpr std::string_view kDistanceMismatch = "距離が合いません";
inline constexpr std::string_view kNumberOutOfRange = "数が大きすぎます";
inline constexpr std::string_view kNotATrialLine = "結果の行として読めません";
// A mode line with no trial line after it.
inline constexpr std::string_view kNoTrials = "試行の行がありません";
// Trial lines with no mode line before them (平面移動 or 直線移動): their mode is unknown.
inline constexpr std::string_view kNoModeLine = "平面移動か直線移動かの行がありません";
// A pupil's results with more trial lines than can count and be named, and a source with more
// pupils' results than a class's source holds (a simulator's file of 20000 runs at most).
inline constexpr std::string_view kTooManyTrialLines = "試行の行が多すぎます";
inline constexpr size_t kMostResults = 20000;
inline constexpr std::string_view kTooManyResults = "結果が多すぎます（20000 人分まで読みます）";
// Past the most problems named of one source or one pupil's results, the rest in one line.
inline constexpr size_t kMostProblemsNamed = 50;
std::string MoreProblems(size_t more); // "ほかに 12 行あります"

// The problem as one line of text: the reason, and the line in brackets unless it is 0:
// "距離が合いません（12 行目）".
std::string ProblemText(const Problem& problem);

// A trial as the table shows it: its number and the final x and y.
struct Trial {
    int number = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const Trial&, const Trial&) = default;
};

// One pupil's results as a hand-in gives them: a block of the program's text (a saved file, a
// copied block), or one run of the simulator.
struct Results {
    enum class Standing {
        Counted,    // in the pool (when it has trials)
        Repeats,    // the same trials as `other`, which counts
        BeginningOf // the first trials of `other`, which counts: a copy taken during the run
    };
    size_t source = 0;
    int line = 0;     // where they begin in the source
    std::string name; // the pupil's name where the hand-in gives one, else its source's
    Mode mode = Mode::Planar;
    std::vector<Trial> trials;     // those that can count, in order
    std::vector<Problem> problems; // its trial lines left out
    Standing standing = Standing::Counted;
    size_t other = 0; // index into ClassPool::results(), unless Counted
    double mean = 0.0; // its mean distance (planar) or mean |x| (linear)

    bool counts() const { return standing == Standing::Counted && !trials.empty(); }
};

// One file, a file in a ZIP or a folder, or one pasted text, as it was read.
struct Source {
    std::string name;      // the file's name, its path below a folder or in a ZIP, or the paste's name
    std::string pupilName; // the pupil's name its path suggests, for results that name none
    std::vector<size_t> results;   // its pupils' results, in the order read: ClassPool::results()
    std::vector<Problem> problems; // of the source itself: not results, unreadable, lines outside results
    // What of it counts now (a later source may take the place of an earlier one's results).
    std::optional<Mode> mode; // the mode of its first counted results
    int pupils = 0;           // results that count
    int64_t trials = 0;       // their trials
    int duplicates = 0;       // results that are the same as, or the beginning of, others
};

// A pupil's results in a mode's pool.
struct Pupil {
    size_t source = 0;   // index into sources()
    size_t results = 0;  // index into results()
    int64_t firstTrial;  // index of its first trial in ModePool::measures
    int trials = 0;
    double mean = 0.0;   // its mean distance (planar) or mean |x| (linear)
};

// Everything pooled of one mode.
struct ModePool {
    int pupils = 0;
    int64_t trials = 0;
    std::array<int64_t, kCounterCount> counts{}; // as the main window counts: dosu(0..30)
    int64_t uncounted = 0;                       // trials no counter counts (planar n = 450, linear |x| > 15)
    double distanceSum = 0.0;                    // planar: distance; linear: |x|
    int64_t xSum = 0;                            // shown x, summed (the linear mode's mean x)
    // Each counted trial's distance (linear: |x|), in the order added: the running mean.
    std::vector<float> measures;
    std::vector<Pupil> pupilList;

    double MeanDistance() const { return trials > 0 ? distanceSum / static_cast<double>(trials) : 0.0; }
    double MeanX() const { return trials > 0 ? static_cast<double>(xSum) / static_cast<double>(trials) : 0.0; }
};

// What theory says of one trial of a mode, from the exact distribution (stats/).
struct Theory {
    std::array<double, kCounterCount> counters{}; // probability of each counter
    double uncounted = 0.0;
    double meanDistance = 0.0; // planar: E distance; linear: E |x|
    double sdDistance = 0.0;   // standard deviation of the same measure
    double meanX = 0.0;        // linear: E x (shown); planar: 0
};
const Theory& TheoryOf(Mode mode);

// The half width of the band in which 9 of 10 means of n trials fall: 1.645 sd / sqrt(n).
double NinetyPercentHalfWidth(Mode mode, int64_t n);

// The fewest trials that make a beginning of another pupil's results the same pupil's: two
// pupils' first trials are the same by chance with a probability below one in a billion.
int ShortestSharedBeginning(Mode mode);

class ClassPool {
public:
    // Reads one source: its name, its bytes exactly as they are on disk or on the clipboard, and
    // the pupil's name its path suggests (PupilNameOfPath), for results that name none. Never
    // throws on bad input: what cannot count is named in the source's problems.
    const Source& add(std::string_view name, std::string_view bytes, std::string_view pupilName = {});
    // A source that could not be read at all (a file too big, unreadable): listed with the reason.
    const Source& addUnread(std::string_view name, std::string_view reason, std::string_view pupilName = {});
    void clear();

    std::span<const Source> sources() const { return m_sources; }
    std::span<const Results> results() const { return m_results; }
    const ModePool& pool(Mode mode) const { return mode == Mode::Planar ? m_planar : m_linear; }
    bool empty() const { return m_planar.trials == 0 && m_linear.trials == 0; }

    // "山田花子（b.csv）": the results as another line refers to them.
    std::string Label(const Results& results) const;
    // Why the results do not count, in a line: "すでに読んだ結果と同じです（山田花子、b.csv）";
    // empty for results that count.
    std::string StandingText(const Results& results) const;
    // Every problem of a source, its results' included, in the order of its lines.
    std::vector<Problem> AllProblems(const Source& source) const;

    // Everything read, as a text from which restore() makes the same pool again (a page keeps it
    // across a reload); empty for an empty pool.
    std::string KeptText() const;
    // The pool as the text keeps it, in place of this one; false, and the pool empty, for a text
    // that no build of the program wrote.
    bool restore(std::string_view text);

private:
    void place(size_t index);
    void count(size_t index);
    void rebuild();

    std::vector<Source> m_sources;
    std::vector<Results> m_results;
    ModePool m_planar;
    ModePool m_linear;
    // Counted results by a fingerprint of their mode and first trials.
    std::unordered_map<uint64_t, std::vector<size_t>> m_index;
};

// The pooled table of one mode: a row per class (label, count, theory count for the pooled
// trials), the uncounted row, and the total. Separator ',' gives CSV as the main window saves
// (UTF-8 with a byte-order mark, CRLF), '\t' the text that is copied (LF).
std::string PooledTable(const ClassPool& pool, Mode mode, char separator);

// randomwalk-sim --pool's three outputs. The JSON is one object: for each mode with data a key
// "planar" / "linear" holding "pupils", "trials", "counts" (31) with "classes" (planar) or "x"
// (linear) exactly as randomwalk-sim --json labels them, "uncounted", "mean_distance",
// "expected" (31), "expected_mean_distance", and in linear mode "mean_x", "expected_mean_x";
// then "sources": each with "name", "mode" (or null), "pupils", "trials", "duplicates", "results"
// (each pupil's: [{"pupil", "mode", "line", "trials", "counted", "standing"}], "standing" null for
// results that count, else why not) and "problems" ([{"file", "line", "reason"}]).
std::string PlainReport(const ClassPool& pool);
std::string JsonReport(const ClassPool& pool);
std::string CsvReport(const ClassPool& pool); // each mode's PooledTable(',') after a mode line

} // namespace rw::pool
