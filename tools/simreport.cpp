#include "tools/simreport.h"

#include "engine/walkrule.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <vector>

namespace rw::sim {

namespace {

// Shortest text that reads back as the same double.
std::string Number(double value)
{
    char buf[32];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
    return error == std::errc() ? std::string(buf, end) : std::string("0");
}

// Columns a UTF-8 text takes on a terminal: Japanese characters two, ASCII one, and so do the
// signs before the CJK range, such as the root sign of the class labels (of ambiguous width,
// which terminals show narrow unless told otherwise).
int Columns(std::string_view text)
{
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned codePoint = lead;
        if (length == 3 && i + 2 < text.size())
            codePoint = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                        (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        width += length == 4 || (length == 3 && codePoint >= 0x2E80) ? 2 : 1;
        i += length;
    }
    return width;
}

// Pads text with blanks to a width in terminal columns.
std::string Padded(std::string_view text, int columns, bool right = false)
{
    const int width = Columns(text);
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
    // Planar mode counts in its classes only; the counters after them stay 0 and are not shown.
    const size_t rows = s.mode == Mode::Planar ? kPlanarClasses : s.totals.counts.size();
    for (size_t k = 0; k < rows; ++k) {
        char x[16];
        std::snprintf(x, sizeof x, "x = %d", static_cast<int>(k) - kOrigin);
        const std::string_view label = s.mode == Mode::Planar ? kPlanarClassLabels[k] : x;
        std::fprintf(out, "%4zu  %s %10lld  %14.3f\n", k, Padded(label, 20).c_str(),
                     static_cast<long long>(s.totals.counts[k]), s.ExpectedCount(k));
    }
    std::fprintf(out, "%s %10lld  %14.3f\n", Padded("計数外", 26).c_str(), static_cast<long long>(s.totals.uncounted),
                 s.perTrial.uncounted * static_cast<double>(s.totals.trials));
    std::fprintf(out, "%s %10lld  %14.3f\n", Padded("合計", 26).c_str(), static_cast<long long>(s.totals.trials),
                 static_cast<double>(s.totals.trials));
    if (s.mode == Mode::Planar) {
        // Only the final position (15, 15) lies beyond the last class: its distance is 15 sqrt(2).
        std::fprintf(out, "どの階級にも入らなかった試行: %lld 回（ｘ＝15、ｙ＝15 で終わった試行。距離 %d√2 は階級の外）\n",
                     static_cast<long long>(s.totals.uncounted), kPlanarClasses);
    }
    std::fprintf(out, "\n");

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
    // What each count stands for, in the order of the counts: the class of the distance in planar
    // mode, where only the first kPlanarClasses counters count, and the shown final x in linear mode.
    if (s.mode == Mode::Planar) {
        json += "],\"classes\":[";
        for (size_t k = 0; k < kPlanarClassLabels.size(); ++k)
            json += (k ? ",\"" : "\"") + std::string(kPlanarClassLabels[k]) + "\"";
    } else {
        json += "],\"x\":[";
        for (size_t k = 0; k < s.totals.counts.size(); ++k)
            json += (k ? "," : "") + std::to_string(static_cast<int>(k) - kOrigin);
    }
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
