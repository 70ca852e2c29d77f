#pragma once

// Texts that randomwalk-sim's reports and the class pool's reports share, so that a count is
// labelled, padded and written in JSON the same way in both.

#include "engine/walkdisplay.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw::pool {

std::string_view ModeName(Mode mode); // "planar" or "linear", as the JSON names the modes
using rw::ModeCaption;                // the caption of the main window's option button

// The lines of the program's saved and copied results (a mode line before them, ModeCaption): the
// headings, then a trial a line, then the average under the distance.
inline constexpr std::array<std::string_view, 4> kResultHeadings{"回数", "ｘ座標", "ｙ座標", "距離"};
inline constexpr std::string_view kAverageHeading = "平均";
// The heading line of randomwalk-sim --csv, a trial a line after it.
inline constexpr std::array<std::string_view, 5> kSimulatorHeadings{"run", "trial", "x", "y", "distance"};

// The length of the well-formed UTF-8 sequence that starts at text[at], 1 to 4, or 0 when the
// bytes there are not one (a stray continuation byte, a cut or overlong sequence, a surrogate).
// Precondition: at < text.size().
size_t Utf8SequenceLength(std::string_view text, size_t at);

// A number to so many decimals, "4.93", "-0.12", "12.3", rounded half away from zero; no printf
// of floating point, whose code the page would carry.
std::string DecimalText(double value, int decimals);

// Shortest text that reads back as the same double.
std::string JsonNumber(double value);
// A JSON string: quotes, backslashes and control characters escaped; bytes that are not UTF-8
// (a file name can hold any) become U+FFFD, so that the object stays valid JSON.
std::string JsonString(std::string_view text);

// Columns a UTF-8 text takes on a terminal: Japanese characters two, ASCII one, and so do the
// signs before the CJK range, such as the root sign of the class labels.
int Columns(std::string_view text);
// Pads text with blanks to a width in terminal columns.
std::string Padded(std::string_view text, int columns, bool right = false);

// The counts of one mode beside what theory expects of as many trials.
struct CountSummary {
    Mode mode = Mode::Planar;
    int64_t trials = 0;
    const std::array<int64_t, kCounterCount>* counts = nullptr;
    int64_t uncounted = 0;
    double meanDistance = 0.0;
    const std::array<double, kCounterCount>* probabilities = nullptr; // of one trial
    double uncountedProbability = 0.0;
    double expectedMeanDistance = 0.0;

    double ExpectedCount(size_t k) const { return (*probabilities)[k] * static_cast<double>(trials); }
};

// The readable table: a row per counter that can count (label, count, expected count), then the
// uncounted trials and the total, each line ended by '\n'.
std::string PlainCountTable(const CountSummary& s);

// The JSON members "counts", "classes" (planar) or "x" (linear), "uncounted", "mean_distance",
// "expected" and "expected_mean_distance", comma-separated, without braces.
std::string JsonCountMembers(const CountSummary& s);

} // namespace rw::pool
