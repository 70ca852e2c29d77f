#include "tools/simreport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <numbers>
#include <vector>

namespace rw::sim {

namespace {

// Planar classes are counted up to dosu(14); dosu(15)..dosu(30) stay unused in that mode.
constexpr size_t kPlanarClassCount = 15;

// Shortest text that reads back as the same double.
std::string Number(double value)
{
    char buf[32];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
    return error == std::errc() ? std::string(buf, end) : std::string("0");
}

// Pads text with blanks to a width in terminal columns: Japanese characters (three bytes in
// UTF-8) take two columns, ASCII one.
std::string Padded(std::string_view text, int columns, bool right = false)
{
    int width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            width += 1;
        else if (byte >= 0xE0)
            width += 2;
    }
    const std::string blanks(static_cast<size_t>(std::max(0, columns - width)), ' ');
    return right ? blanks + std::string(text) : std::string(text) + blanks;
}

std::string_view ModeCaption(Mode mode)
{
    // The captions of the main window's option buttons.
    return mode == Mode::Planar ? "平面移動" : "直線移動";
}

} // namespace

std::string_view ModeName(Mode mode)
{
    return mode == Mode::Planar ? "planar" : "linear";
}

double Summary::MeanDistance() const
{
    return totals.trials > 0 ? totals.DistanceSum() / static_cast<double>(totals.trials) : 0.0;
}

double Summary::ExpectedCount(size_t k) const
{
    return perTrial.counters[k] * static_cast<double>(totals.trials);
}

stats::ChiSquare Summary::Test() const
{
    std::vector<int64_t> observed(totals.counts.begin(), totals.counts.end());
    std::vector<double> probabilities(perTrial.counters.begin(), perTrial.counters.end());
    observed.push_back(totals.uncounted);
    probabilities.push_back(perTrial.uncounted);
    return stats::PearsonChiSquare(observed, probabilities);
}

void WritePlain(std::FILE* out, const Summary& s)
{
    std::fprintf(out, "酔っぱらいの足どり(ランダムウォーク)　シミュレーション\n");
    std::fprintf(out, "モード: %s　　実験: %lld 回　　試行: %lld 回　　シード: %llu\n\n",
                 std::string(ModeCaption(s.mode)).c_str(), static_cast<long long>(s.totals.runs),
                 static_cast<long long>(s.totals.trials), static_cast<unsigned long long>(s.seed));

    // Columns: counter index 4, range 20, count 10, expected count 14, as in the rows below.
    std::fprintf(out, "dosu  %s %s  %s\n", Padded(s.mode == Mode::Planar ? "距離の階級" : "最後の x", 20).c_str(),
                 Padded("度数", 10, true).c_str(), Padded("期待度数", 14, true).c_str());
    for (size_t k = 0; k < s.totals.counts.size(); ++k) {
        char range[40];
        if (s.mode == Mode::Linear)
            std::snprintf(range, sizeof range, "x = %d", static_cast<int>(k) - kOrigin);
        else if (k < kPlanarClassCount)
            std::snprintf(range, sizeof range, "%5.2f <= d < %5.2f", static_cast<double>(k) * std::numbers::sqrt2,
                          static_cast<double>(k + 1) * std::numbers::sqrt2);
        else
            std::snprintf(range, sizeof range, "-");
        std::fprintf(out, "%4zu  %-20s %10lld  %14.3f\n", k, range, static_cast<long long>(s.totals.counts[k]),
                     s.ExpectedCount(k));
    }
    std::fprintf(out, "%s %10lld  %14.3f\n", Padded("計数外", 26).c_str(), static_cast<long long>(s.totals.uncounted),
                 s.perTrial.uncounted * static_cast<double>(s.totals.trials));
    std::fprintf(out, "%s %10lld  %14.3f\n\n", Padded("合計", 26).c_str(), static_cast<long long>(s.totals.trials),
                 static_cast<double>(s.totals.trials));

    std::fprintf(out, "距離の平均: %.4f　　期待値: %.4f\n", s.MeanDistance(), s.perTrial.distance);
    const stats::ChiSquare test = s.Test();
    std::fprintf(out, "カイ二乗: %.3f　　自由度: %d　　p値: %.4f　（期待度数 5 未満の階級はまとめて計算）\n",
                 test.statistic, test.degreesOfFreedom, test.pValue);
}

void WriteJson(std::FILE* out, const Summary& s)
{
    std::string json = "{\"mode\":\"";
    json += ModeName(s.mode);
    json += "\",\"seed\":" + std::to_string(s.seed);
    json += ",\"runs\":" + std::to_string(s.totals.runs);
    json += ",\"trials\":" + std::to_string(s.totals.trials);
    json += ",\"counts\":[";
    for (size_t k = 0; k < s.totals.counts.size(); ++k)
        json += (k ? "," : "") + std::to_string(s.totals.counts[k]);
    json += "],\"uncounted\":" + std::to_string(s.totals.uncounted);
    json += ",\"mean_distance\":" + Number(s.MeanDistance());
    json += ",\"expected\":[";
    for (size_t k = 0; k < s.totals.counts.size(); ++k)
        json += (k ? "," : "") + Number(s.ExpectedCount(k));
    json += "],\"expected_mean_distance\":" + Number(s.perTrial.distance);
    json += "}\n";
    std::fputs(json.c_str(), out);
}

CsvWriter::CsvWriter(std::FILE* out) : m_out(out)
{
    m_buffer = "run,trial,x,y,distance\n";
    m_buffer.reserve(1 << 20);
}

void CsvWriter::WriteRun(int64_t run, const RunResult& result)
{
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, run + 1).ptr;
    const std::string_view runText(number, static_cast<size_t>(end - number));
    for (size_t column = 0; column < static_cast<size_t>(kTrialsPerRun); ++column) {
        const std::string_view distance = result.table[RowIndex(TableRow::kr)][column].view();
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
    if (m_buffer.size() > (1 << 20) - 4096)
        Flush();
}

void CsvWriter::Flush()
{
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        throw WriteError();
    m_buffer.clear();
}

WriteError::WriteError() : std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno)) {}

} // namespace rw::sim
