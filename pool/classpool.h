#pragma once

// A class's saved results pooled: every pupil's trials read from the program's own files (CSV and
// TSV, UTF-8 or Shift_JIS), from copied text, and from the simulator's CSV, checked against the
// program's rules and counted in the main window's classes, per mode. The class window and
// `randomwalk-sim --pool` both read through it. No Qt.

#include "engine/walkdisplay.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw::pool {

// The largest source read: a bigger file is named with a problem and left out whole.
inline constexpr size_t kMaxSourceBytes = 10 * 1024 * 1024;

// Why a source or a line of it was left out. line 0 stands for the whole source.
struct Problem {
    int line = 0;
    std::string reason; // Japanese, one line, as the class window lists it
};

// The reasons. A source that is not the program's results names the line its reading stopped at
// (line 0 when nothing in it looked like results: an empty file); reading stops there, and what
// was read before still counts.
inline constexpr std::string_view kNotResults = "結果のファイルではありません";
inline constexpr std::string_view kTooLarge = "10 MB をこえています";
inline constexpr std::string_view kNotFound = "ファイルが見つかりません";
inline constexpr std::string_view kUnreadable = "ファイルを読めません";
inline constexpr std::string_view kDuplicate = "すでに読んだ結果と同じです"; // line: where the pupil's results begin
// A trial line left out, the rest of its pupil's trials counting:
inline constexpr std::string_view kTrialNumberOutOfRange = "回数が 1〜51 ではありません";
inline constexpr std::string_view kTrialNumberRepeated = "回数が重なっています";
inline constexpr std::string_view kLinearYNotZero = "直線移動なのに y が 0 ではありません";
inline constexpr std::string_view kUnreachable = "この位置には 30 回で行けません";
inline constexpr std::string_view kDistanceMismatch = "距離が合いません";

// The problem as one line of text: the reason, and the line in brackets unless it is 0:
// "距離が合いません（12 行目）".
std::string ProblemText(const Problem& problem);

// One file or pasted block as it was read.
struct Source {
    std::string name;          // the file's name (no folder), or the paste's name
    std::optional<Mode> mode;  // the mode of its trials; none when nothing counted
    int pupils = 0;            // pupils whose trials count (a duplicate pupil counts nowhere)
    int64_t trials = 0;        // trials that count
    int duplicates = 0;        // pupils whose results had been added before, left out
    std::vector<Problem> problems;
};

// One pupil's results: a file of the program's, one block of copied results, one simulator run.
struct Pupil {
    size_t source = 0;  // index into sources()
    int64_t firstTrial; // index of its first trial in ModePool::measures
    int trials = 0;
    double mean = 0.0;  // its mean distance (planar) or mean |x| (linear)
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

class ClassPool {
public:
    // Reads one source: its name, and its bytes exactly as they are on disk or on the clipboard.
    // Never throws on bad input: what cannot count is named in the source's problems.
    const Source& add(std::string_view name, std::string_view bytes);
    // A source that could not be read at all (a file too big, unreadable): listed with the reason.
    const Source& addUnread(std::string_view name, std::string_view reason);
    void clear();

    std::span<const Source> sources() const { return m_sources; }
    const ModePool& pool(Mode mode) const { return mode == Mode::Planar ? m_planar : m_linear; }
    bool empty() const { return m_planar.trials == 0 && m_linear.trials == 0; }

private:
    std::vector<Source> m_sources;
    ModePool m_planar;
    ModePool m_linear;
    std::vector<uint64_t> m_seen; // fingerprints of every pupil's results, sorted
};

// The pooled table of one mode: a row per class (label, count, theory count for the pooled
// trials), the uncounted row, and the total. Separator ',' gives CSV as the main window saves
// (UTF-8 with a byte-order mark, CRLF), '\t' the text that is copied (LF).
std::string PooledTable(const ClassPool& pool, Mode mode, char separator);

// randomwalk-sim --pool's three outputs. The JSON is one object: for each mode with data a key
// "planar" / "linear" holding "pupils", "trials", "counts" (31) with "classes" (planar) or "x"
// (linear) exactly as randomwalk-sim --json labels them, "uncounted", "mean_distance",
// "expected" (31), "expected_mean_distance", and in linear mode "mean_x", "expected_mean_x";
// then "sources": each with "name", "mode" (or null), "pupils", "trials", "duplicates" and
// "problems" ([{"file", "line", "reason"}]).
std::string PlainReport(const ClassPool& pool);
std::string JsonReport(const ClassPool& pool);
std::string CsvReport(const ClassPool& pool); // each mode's PooledTable(',') after a mode line

} // namespace rw::pool
