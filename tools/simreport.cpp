/*
 * Builds the report of a finished simulation in three forms from a Summary of totals and exact
 * per-trial expectations. WritePlain and WriteJson pass their counts through a pool::CountSummary
 * built by CountsOf, so both show the same counters. CsvWriter holds rows in a string buffer and
 * writes them out when it grows large. Flush must be called last, because the constructor and
 * WriteRun only append to the buffer.
 */
#include "tools/simreport.h"

#include "engine/walkrule.h"
#include "pool/reporttext.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <vector>

namespace rw::sim {

namespace {

// The result holds pointers into s, so it must not outlive the Summary it was built from.
pool::CountSummary CountsOf(const Summary& s)
{
    pool::CountSummary counts;
    counts.mode = s.mode;
    counts.trials = s.totals.trials;
    counts.counts = &s.totals.counts;
    counts.uncounted = s.totals.uncounted;
    counts.meanDistance = s.MeanDistance();
    counts.probabilities = &s.perTrial.counters;
    counts.uncountedProbability = s.perTrial.uncounted;
    counts.expectedMeanDistance = s.perTrial.distance;
    return counts;
}

} // namespace

double Summary::MeanDistance() const
{
    // Gives zero when there are no trials, rather than dividing by zero.
    return totals.trials > 0 ? totals.DistanceSum() / static_cast<double>(totals.trials) : 0.0;
}

double Summary::ExpectedCount(size_t k) const
{
    return perTrial.counters[k] * static_cast<double>(totals.trials);
}

stats::ChiSquare Summary::Test() const
{
    // The uncounted trials are added as one more category, so the observed counts add up to every
    // trial and the probabilities to one.
    std::vector<int64_t> observed(totals.counts.begin(), totals.counts.end());
    std::vector<double> probabilities(perTrial.counters.begin(), perTrial.counters.end());
    observed.push_back(totals.uncounted);
    probabilities.push_back(perTrial.uncounted);
    return stats::PearsonChiSquare(observed, probabilities);
}

namespace {

bool WindowsTrials(const Summary& s)
{
    // True when the trials use the window's stagger count on its edged field. The report then
    // leaves out the staggers and the field, as the window would.
    return s.staggers == kStaggersPerTrial && s.field == Field::Edged;
}

} // namespace

void WritePlain(std::FILE* out, const Summary& s)
{
    std::fprintf(out, "酔っぱらいの足どり(ランダムウォーク)　シミュレーション\n");
    std::fprintf(out, "モード: %s　　実験: %lld 回　　試行: %lld 回　　シード: %llu\n",
                 std::string(pool::ModeCaption(s.mode)).c_str(), static_cast<long long>(s.totals.runs),
                 static_cast<long long>(s.totals.trials), static_cast<unsigned long long>(s.seed));
    if (!WindowsTrials(s)) {
        std::fprintf(out, "1 回の試行でふらつく回数: %d 回　　歩く場所: %s\n", s.staggers,
                     s.field == Field::Edged ? "画面と同じ、端のある場所" : "端のない広い場所");
    }
    std::fprintf(out, "\n");

    std::fputs(pool::PlainCountTable(CountsOf(s)).c_str(), out);
    // Only planar mode has uncounted trials to explain. The edged and open fields word the reason
    // differently, and other modes print no such line.
    if (s.mode == Mode::Planar && s.field == Field::Edged) {
        // Only the final position (15, 15) lies beyond the last class: its distance is 15 sqrt(2).
        std::fprintf(out, "どの階級にも入らなかった試行: %lld 回（ｘ＝15、ｙ＝15 で終わった試行。距離 %d√2 は階級の外）\n",
                     static_cast<long long>(s.totals.uncounted), kPlanarClasses);
    } else if (s.mode == Mode::Planar) {
        std::fprintf(out, "どの階級にも入らなかった試行: %lld 回（距離 %d√2 以上で終わった試行）\n",
                     static_cast<long long>(s.totals.uncounted), kPlanarClasses);
    }
    std::fprintf(out, "\n");

    std::fprintf(out, "距離の平均: %.4f　　期待値: %.4f\n", s.MeanDistance(), s.perTrial.distance);
    const stats::ChiSquare test = s.Test();
    // The statistic, degrees of freedom and p-value are printed exactly as Test returns them.
    std::fprintf(out, "カイ二乗: %.3f　　自由度: %d　　p値: %.4f　（期待度数 5 未満の階級はまとめて計算）\n",
                 test.statistic, test.degreesOfFreedom, test.pValue);
}

void WriteJson(std::FILE* out, const Summary& s)
{
    // Built in one string and written with a single fputs, so the object is never split across
    // writes.
    std::string json = "{\"mode\":\"";
    json += pool::ModeName(s.mode);
    json += "\",\"seed\":" + std::to_string(s.seed);
    json += ",\"runs\":" + std::to_string(s.totals.runs);
    json += ",\"trials\":" + std::to_string(s.totals.trials);
    if (!WindowsTrials(s)) {
        json += ",\"staggers\":" + std::to_string(s.staggers);
        json += std::string(",\"field\":\"") + (s.field == Field::Edged ? "edged" : "open") + "\"";
    }
    json += "," + pool::JsonCountMembers(CountsOf(s));
    json += "}\n";
    std::fputs(json.c_str(), out);
}

CsvWriter::CsvWriter(std::FILE* out) : m_out(out)
{
    // The header row joins the headings with commas, with no comma before the first.
    m_buffer.clear();
    for (const std::string_view heading : pool::kSimulatorHeadings)
        m_buffer += std::string(m_buffer.empty() ? "" : ",") + std::string(heading);
    m_buffer += '\n';
    // Reserved to about the flush threshold, so appending rows seldom reallocates.
    m_buffer.reserve(1 << 20);
}

void CsvWriter::WriteRun(int64_t run, const RunResult& result)
{
    char number[24];
    // Runs are numbered from 1 in the output. Twenty-four characters hold any int64_t.
    const auto end = std::to_chars(number, number + sizeof number, run + 1).ptr;
    const std::string_view runText(number, static_cast<size_t>(end - number));
    for (size_t column = 0; column < static_cast<size_t>(kTrialsPerRun); ++column) {
        const std::string_view distance = result.table[RowIndex(TableRow::kr)][column].view();
        // An empty distance cell marks a column no walk was recorded in, so it gets no row.
        if (distance.empty())
            continue;
        m_buffer += runText;
        m_buffer += ',';
        m_buffer += std::to_string(column + 1);
        m_buffer += ',';
        m_buffer += result.table[RowIndex(TableRow::xz)][column].view();
        m_buffer += ',';
        m_buffer += result.table[RowIndex(TableRow::yz)][column].view();
        m_buffer += ',';
        m_buffer += distance;
        m_buffer += '\n';
    }
    // Writes once the buffer is within 4 KiB of 1 MiB, keeping the buffer near one megabyte.
    if (m_buffer.size() > (1 << 20) - 4096)
        Flush();
}

void CsvWriter::Flush()
{
    // On a short write this throws and the buffer is left as it was.
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        throw WriteError();
    m_buffer.clear();
}

// errno is read here, so a WriteError must be built right after the call that failed.
WriteError::WriteError() : std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno)) {}

} // namespace rw::sim
