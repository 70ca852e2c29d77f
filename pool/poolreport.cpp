// The pooled results written out: the table the class window saves and copies, and
// randomwalk-sim --pool's three outputs.

#include "pool/classpool.h"

#include "pool/reporttext.h"

#include "engine/numbertext.h"
#include "engine/walkrule.h"

#include <cassert>
#include <cstdio>

namespace rw::pool {

namespace {

// The order in which every report writes its modes: planar, then linear. Each report skips a mode
// whose pool holds no trials.
constexpr Mode kModes[] = {Mode::Planar, Mode::Linear};

// Sets one mode's pooled counts beside the theory's probabilities for a single trial. The summary
// keeps pointers to the pool's counters and the theory's array, not copies, so it must not outlive
// that pool.
CountSummary CountsOf(const ModePool& pool, Mode mode)
{
    const Theory& theory = TheoryOf(mode);
    CountSummary s;
    s.mode = mode;
    s.trials = pool.trials;
    s.counts = &pool.counts;
    s.uncounted = pool.uncounted;
    s.meanDistance = pool.MeanDistance();
    s.probabilities = &theory.counters;
    s.uncountedProbability = theory.uncounted;
    s.expectedMeanDistance = theory.meanDistance;
    return s;
}

// An expected count as the table shows it: one decimal.
std::string CountText(double value)
{
    return DecimalText(value, 1);
}

// The table's lines without the byte-order mark.
std::string TableLines(const ClassPool& classPool, Mode mode, char separator)
{
    const CountSummary s = CountsOf(classPool.pool(mode), mode);
    const std::string_view end = separator == ',' ? "\r\n" : "\n";
    std::string text;
    const auto line = [&](std::string_view label, int64_t count, double expected) {
        text += label;
        text += separator;
        text += std::to_string(count);
        text += separator;
        text += CountText(expected);
        text += end;
    };
    text += mode == Mode::Planar ? "距離の階級" : "ｘ座標";
    text += separator;
    text += "度数";
    text += separator;
    text += "期待度数";
    text += end;
    // Planar mode counts in its classes only; the counters after them stay 0.
    const size_t rows = mode == Mode::Planar ? kPlanarClasses : s.counts->size();
    for (size_t k = 0; k < rows; ++k) {
        const std::string_view label =
            mode == Mode::Planar ? kPlanarClassLabels[k] : SmallIntegerText(static_cast<int>(k) - kOrigin);
        line(label, (*s.counts)[k], s.ExpectedCount(k));
    }
    // The expected uncounted trials are that probability times the trials: 0.02 of 500 trials
    // shows as 10.0.
    line("計数外", s.uncounted, s.uncountedProbability * static_cast<double>(s.trials));
    // The total row shows the trial count as both its count and its expected count.
    line("合計", s.trials, static_cast<double>(s.trials));
    return text;
}

// The UTF-8 byte-order mark put before comma-separated text, by which a spreadsheet can tell that
// the Japanese labels are UTF-8.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

// Only the comma text starts with the mark, and only ',' or '\t' may be passed.
std::string PooledTable(const ClassPool& pool, Mode mode, char separator)
{
    assert(separator == ',' || separator == '\t');
    return (separator == ',' ? std::string(kUtf8Bom) : std::string()) + TableLines(pool, mode, separator);
}

// Writes a single mark at the very start, then, for each mode with trials, its caption line and
// table, with an empty CRLF line between two modes. When neither mode has trials, the result is
// the mark alone.
std::string CsvReport(const ClassPool& pool)
{
    std::string csv(kUtf8Bom);
    bool first = true;
    for (const Mode mode : kModes) {
        if (pool.pool(mode).trials == 0)
            continue;
        if (!first)
            csv += "\r\n";
        first = false;
        csv += ModeCaption(mode);
        csv += "\r\n";
        csv += TableLines(pool, mode, ',');
    }
    return csv;
}

std::string PlainReport(const ClassPool& pool)
{
    std::string text = "酔っぱらいの足どり(ランダムウォーク)　クラスの結果\n";
    // snprintf cuts a line longer than 239 bytes rather than writing past the buffer.
    char line[240];
    for (const Mode mode : kModes) {
        const ModePool& p = pool.pool(mode);
        if (p.trials == 0)
            continue;
        std::snprintf(line, sizeof line, "\nモード: %s　　人数: %d 人　　試行: %lld 回\n\n",
                      std::string(ModeCaption(mode)).c_str(), p.pupils, static_cast<long long>(p.trials));
        text += line;
        text += PlainCountTable(CountsOf(p, mode));
        const Theory& theory = TheoryOf(mode);
        // The half-width of the band holding 90 percent of means of this many trials: with an
        // expectation of 5.0 and a half-width of 0.3, the line reads 4.7000〜5.3000.
        const double half = NinetyPercentHalfWidth(mode, p.trials);
        std::snprintf(line, sizeof line, "\n距離の平均: %.4f　　期待値: %.4f　　（%lld 回の平均の 9 割は %.4f〜%.4f）\n",
                      p.MeanDistance(), theory.meanDistance, static_cast<long long>(p.trials),
                      theory.meanDistance - half, theory.meanDistance + half);
        text += line;
        if (mode == Mode::Linear) {
            std::snprintf(line, sizeof line, "ｘ座標の平均: %.4f　　期待値: %.4f\n", p.MeanX(), theory.meanX);
            text += line;
        }
    }
    if (pool.empty())
        text += "\n数えられる結果はありませんでした。\n";

    text += "\n読んだもの:\n";
    for (const Source& source : pool.sources()) {
        text += "  " + source.name + ": ";
        // A source with a mode has counted results. Its per-mode totals are tallied afresh from
        // its results, taking only those that count, and joined with "・" after the first.
        if (source.mode) {
            // Each mode apart: a source may hold both (a chat, files joined into one).
            bool first = true;
            for (const Mode mode : kModes) {
                int pupils = 0;
                int64_t trials = 0;
                for (size_t index : source.results) {
                    const Results& r = pool.results()[index];
                    if (r.counts() && r.mode == mode) {
                        ++pupils;
                        trials += static_cast<int64_t>(r.trials.size());
                    }
                }
                if (pupils == 0)
                    continue;
                std::snprintf(line, sizeof line, "%s%s　%d 人　%lld 回", first ? "" : "・",
                              std::string(ModeCaption(mode)).c_str(), pupils, static_cast<long long>(trials));
                text += line;
                first = false;
            }
        } else {
            text += "数えた結果なし";
        }
        if (source.duplicates > 0)
            text += "　ほかと重なる結果 " + std::to_string(source.duplicates) + " 人分";
        text += "\n";
        // Each pupil's results where the source holds several, or names its pupil.
        for (size_t index : source.results) {
            const Results& r = pool.results()[index];
            // A source whose only result carries the name taken from its path gets no pupil line,
            // since the source line already names it.
            if (source.results.size() == 1 && r.name == source.pupilName)
                break;
            // Each listed result shows its pupil, mode and trial count, marked （数えない） when it does
            // not count.
            std::snprintf(line, sizeof line, "    %s　%s　%d 回%s\n", r.name.c_str(),
                          std::string(ModeCaption(r.mode)).c_str(), static_cast<int>(r.trials.size()),
                          r.counts() ? "" : "（数えない）");
            text += line;
        }
        for (const Problem& problem : pool.AllProblems(source))
            text += "    " + ProblemText(problem) + "\n";
    }
    return text;
}

// Builds one object: a member per mode with trials, keyed by ModeName, then the "sources" array.
// Because "sources" always follows, each mode member can end with a comma, and with no trials the
// object opens straight on "sources".
std::string JsonReport(const ClassPool& pool)
{
    std::string json = "{";
    for (const Mode mode : kModes) {
        const ModePool& p = pool.pool(mode);
        if (p.trials == 0)
            continue;
        const Theory& theory = TheoryOf(mode);
        json += JsonString(ModeName(mode)) + ":{\"pupils\":" + std::to_string(p.pupils);
        json += ",\"trials\":" + std::to_string(p.trials);
        json += "," + JsonCountMembers(CountsOf(p, mode));
        if (mode == Mode::Linear) {
            json += ",\"mean_x\":" + JsonNumber(p.MeanX());
            json += ",\"expected_mean_x\":" + JsonNumber(theory.meanX);
        }
        json += "},";
    }
    json += "\"sources\":[";
    bool firstSource = true;
    for (const Source& source : pool.sources()) {
        json += firstSource ? "{" : ",{";
        firstSource = false;
        json += "\"name\":" + JsonString(source.name);
        // A source without a mode gets null, the case PlainReport writes as 数えた結果なし.
        json += ",\"mode\":" + (source.mode ? JsonString(ModeName(*source.mode)) : std::string("null"));
        json += ",\"pupils\":" + std::to_string(source.pupils);
        json += ",\"trials\":" + std::to_string(source.trials);
        json += ",\"duplicates\":" + std::to_string(source.duplicates);
        json += ",\"results\":[";
        for (size_t k = 0; k < source.results.size(); ++k) {
            const Results& r = pool.results()[source.results[k]];
            json += k ? ",{" : "{";
            json += "\"pupil\":" + JsonString(r.name);
            json += ",\"mode\":" + JsonString(ModeName(r.mode));
            json += ",\"line\":" + std::to_string(r.line);
            json += ",\"trials\":" + std::to_string(r.trials.size());
            json += ",\"counted\":" + std::string(r.counts() ? "true" : "false");
            // The standing text appears only for a result that has trials yet does not count; a
            // counted or empty result gets null.
            json += ",\"standing\":" + (r.counts() || r.trials.empty() ? std::string("null") : JsonString(pool.StandingText(r)));
            json += "}";
        }
        json += "]";
        json += ",\"problems\":[";
        const std::vector<Problem> problems = pool.AllProblems(source);
        for (size_t k = 0; k < problems.size(); ++k) {
            const Problem& problem = problems[k];
            json += k ? ",{" : "{";
            // Each problem repeats the source's name as its file, so an entry can be read apart
            // from its source.
            json += "\"file\":" + JsonString(source.name);
            json += ",\"line\":" + std::to_string(problem.line);
            json += ",\"reason\":" + JsonString(problem.reason) + "}";
        }
        json += "]}";
    }
    json += "]}\n";
    return json;
}

} // namespace rw::pool
