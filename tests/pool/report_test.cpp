// What theory says of the pooled trials, and the pooled table and reports as they are written.

#include "pool/classpool.h"

#include "engine/walkrule.h"
#include "stats/walkstats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rw::pool {
namespace {

// The exact distribution, summed here on its own: the mean, spread and mean x of the measure.
struct Moments {
    // Each field is a probability-weighted sum over the final squares: the mean distance from the
    // origin, the standard deviation of that distance, and the mean signed x offset.
    double mean = 0.0;
    double sd = 0.0;
    double meanX = 0.0;
};

// Steps over every square from low() to high() on both axes, with the mode's default number of
// staggers. It weights the Euclidean distance, the squared distance and dx by the square's
// probability.
Moments MomentsOf(Mode mode)
{
    const stats::FinalPositions positions(mode);
    double sum = 0.0;
    double squares = 0.0;
    double x = 0.0;
    for (int gy = positions.low(); gy <= positions.high(); ++gy) {
        for (int gx = positions.low(); gx <= positions.high(); ++gx) {
            const double p = positions.Probability(gx, gy);
            const double dx = gx - kOrigin;
            const double dy = gy - kOrigin;
            sum += p * std::hypot(dx, dy);
            squares += p * (dx * dx + dy * dy);
            x += p * dx;
        }
    }
    // The spread is the mean square minus the squared mean. For example, with half the mass at
    // distance 0 and half at 2: sum = 1, squares = 2, sd = sqrt(2 - 1) = 1.
    return {sum, std::sqrt(squares - sum * sum), x};
}

class TheoryOfMode : public testing::TestWithParam<Mode> {};

TEST_P(TheoryOfMode, IsTheExactDistributions)
{
    const Mode mode = GetParam();
    const Theory& t = TheoryOf(mode);
    const stats::Expectation e = stats::Expect(stats::FinalPositions(mode));
    EXPECT_EQ(t.counters, e.counters);
    EXPECT_EQ(t.uncounted, e.uncounted);
    const Moments m = MomentsOf(mode);
    EXPECT_NEAR(t.meanDistance, m.mean, 1e-12);
    EXPECT_NEAR(t.sdDistance, m.sd, 1e-12);
    // Only the linear theory carries the summed mean x; the planar theory must report exactly 0.
    EXPECT_NEAR(t.meanX, mode == Mode::Linear ? m.meanX : 0.0, 1e-12);
    EXPECT_GT(t.sdDistance, 1.0);
    // 9 of 10 means of n trials fall within 1.645 standard errors.
    EXPECT_NEAR(NinetyPercentHalfWidth(mode, 100), 1.645 * m.sd / 10.0, 1e-12);
    // The half-width is 1.645 sd / sqrt(n). For n = 100 the divisor is exactly 10, as in the line
    // above.
    EXPECT_NEAR(NinetyPercentHalfWidth(mode, 2040), 1.645 * m.sd / std::sqrt(2040.0), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(ClassPool, TheoryOfMode, testing::Values(Mode::Planar, Mode::Linear),
                         [](const testing::TestParamInfo<Mode>& row) {
                             // Gives the instances readable suffixes instead of the numeric
                             // indices.
                             return row.param == Mode::Planar ? "Planar" : "Linear";
                         });

// A planar hand-in of three trials. Shown (3, -2) has n = 13 and falls in class 2, since 2·2² = 8
// ≤ 13 < 18. Shown (0, 0) falls in class 0. Shown (15, 15) has n = 450, is counted in no class and
// becomes the uncounted row.
const std::string kPlanar = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t3\t-2\t3.6\n2\t0\t0\t.0\n3\t15\t15\t21.2\n";
// A linear hand-in of two trials. x = 4 is counter 19 (4 + 15). x = -16 lies outside -15..15 and
// is uncounted. The mean x is (4 - 16) / 2 = -6.
const std::string kLinear = "直線移動\n回数\tｘ座標\tｙ座標\t距離\n1\t4\t0\t4.0\n2\t-16\t0\t16.0\n";

// The expected count is the counter's probability times the number of trials, printed to one
// decimal as the table prints it.
std::string Expected(Mode mode, size_t k, int64_t trials)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", TheoryOf(mode).counters[k] * static_cast<double>(trials));
    return text;
}

TEST(PooledTable, SavedAsTheMainWindowSavesAndCopiedAsItCopies)
{
    ClassPool pool;
    pool.add("p", kPlanar);
    // With ',' the table takes the saved-file form; with a tab it takes the clipboard form, with
    // no BOM and LF line ends.
    const std::string csv = PooledTable(pool, Mode::Planar, ',');
    // A byte-order mark and CRLF, as the main window's saved results.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF距離の階級,度数,期待度数\r\n0〜√2,1," + Expected(Mode::Planar, 0, 3) +
                                "\r\n√2〜2√2,0,"))
        << csv;
    // The (3, -2) trial, n = 13, lands in class 2.
    EXPECT_NE(csv.find("\r\n2√2〜3√2,1," + Expected(Mode::Planar, 2, 3) + "\r\n"), std::string::npos) << csv;
    char uncounted[64];
    // The tail holds class 14, then the uncounted row with the (15, 15) trial, then the total: 3
    // trials against 3.0 expected.
    std::snprintf(uncounted, sizeof uncounted, "\r\n14√2〜15√2,0,%s\r\n計数外,1,%.1f\r\n合計,3,3.0\r\n",
                  Expected(Mode::Planar, 14, 3).c_str(), TheoryOf(Mode::Planar).uncounted * 3);
    EXPECT_TRUE(csv.ends_with(uncounted)) << csv;

    const std::string tsv = PooledTable(pool, Mode::Planar, '\t');
    EXPECT_TRUE(tsv.starts_with("距離の階級\t度数\t期待度数\n0〜√2\t1\t")) << tsv;
    EXPECT_EQ(tsv.find('\r'), std::string::npos);
    // One header line, one line per class, and the uncounted and total rows.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 1 + kPlanarClasses + 2);
}

TEST(PooledTable, LinearRowsGoByTheFinalX)
{
    ClassPool pool;
    pool.add("l", kLinear);
    const std::string tsv = PooledTable(pool, Mode::Linear, '\t');
    // Linear rows are the final x values from -15 upward, not distance classes.
    EXPECT_TRUE(tsv.starts_with("ｘ座標\t度数\t期待度数\n-15\t0\t")) << tsv;
    EXPECT_NE(tsv.find("\n4\t1\t" + Expected(Mode::Linear, 19, 2) + "\n"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\n15\t0\t"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\n計数外\t1\t"), std::string::npos) << tsv;
    EXPECT_TRUE(tsv.ends_with("\n合計\t2\t2.0\n")) << tsv;
    // One header line, kCounterCount x rows, and the uncounted and total rows.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 1 + kCounterCount + 2);
}

TEST(Reports, CsvHoldsEachModesTableAfterItsModeLine)
{
    ClassPool pool;
    pool.add("l", kLinear);
    pool.add("p", kPlanar);
    const std::string csv = CsvReport(pool);
    // substr(3) drops each table's three-byte BOM, so the report carries a single BOM at its very
    // start. Planar comes first even though the linear source was added first.
    const std::string planar = PooledTable(pool, Mode::Planar, ',').substr(3);
    const std::string linear = PooledTable(pool, Mode::Linear, ',').substr(3);
    EXPECT_EQ(csv, "\xEF\xBB\xBF平面移動\r\n" + planar + "\r\n直線移動\r\n" + linear);

    ClassPool linearOnly;
    linearOnly.add("l", kLinear);
    // A mode with no data gets no section and no mode line.
    EXPECT_EQ(CsvReport(linearOnly), "\xEF\xBB\xBF直線移動\r\n" + linear);
}

TEST(Reports, JsonLabelsTheCountsAsTheSimulatorDoesAndListsEverySource)
{
    ClassPool pool;
    pool.add("p.csv", kPlanar);
    pool.add("l.csv", kLinear);
    // Repeats the planar data under a name with quotes. It is counted as a duplicate and pooled
    // nowhere, and the quotes exercise JSON escaping.
    pool.add("again \"p\".tsv", kPlanar);
    pool.add("bad.csv", "名前\n");
    const std::string json = JsonReport(pool);

    std::string classes = "\"classes\":[";
    for (size_t k = 0; k < kPlanarClassLabels.size(); ++k)
        classes += (k ? ",\"" : "\"") + std::string(kPlanarClassLabels[k]) + "\"";
    // Class 0 holds the (0, 0) trial and class 2 the (3, -2) trial.
    EXPECT_TRUE(json.starts_with("{\"planar\":{\"pupils\":1,\"trials\":3,\"counts\":[1,0,1,0,")) << json;
    EXPECT_NE(json.find("]," + classes + "],\"uncounted\":1,\"mean_distance\":"), std::string::npos) << json;
    EXPECT_NE(json.find("\"linear\":{\"pupils\":1,\"trials\":2,\"counts\":[0,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"x\":[-15,-14,"), std::string::npos) << json;
    EXPECT_NE(json.find(",\"mean_x\":-6,\"expected_mean_x\":"), std::string::npos) << json;
    EXPECT_NE(json.find("\"expected_mean_distance\":"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\":\"p.csv\",\"mode\":\"planar\",\"pupils\":1,\"trials\":3,\"duplicates\":0,"
                        "\"results\":[{\"pupil\":\"p.csv\",\"mode\":\"planar\",\"line\":1,\"trials\":3,\"counted\":true,"
                        "\"standing\":null}],\"problems\":[]}"),
              std::string::npos)
        << json;
    const std::string repeats = "すでに読んだ結果と同じです：「p.csv」";
    EXPECT_NE(json.find("{\"name\":\"again \\\"p\\\".tsv\",\"mode\":null,\"pupils\":0,\"trials\":0,\"duplicates\":1,"
                        "\"results\":[{\"pupil\":\"again \\\"p\\\".tsv\",\"mode\":\"planar\",\"line\":1,\"trials\":3,"
                        "\"counted\":false,\"standing\":\"" + repeats + "\"}],"
                        "\"problems\":[{\"file\":\"again \\\"p\\\".tsv\",\"line\":1,\"reason\":\"" + repeats + "\"}]}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"name\":\"bad.csv\",\"mode\":null,\"pupils\":0,\"trials\":0,\"duplicates\":0,\"results\":[],"
                        "\"problems\":[{\"file\":\"bad.csv\",\"line\":0,\"reason\":\"結果のファイルではありません\"}]}"),
              std::string::npos)
        << json;
    // Each pupil's name as the hand-in gives it.
    ClassPool chat;
    chat.add("chat.txt", "山田：\n平面移動\n1,1,0,1.0\n");
    EXPECT_NE(JsonReport(chat).find("\"results\":[{\"pupil\":\"山田\",\"mode\":\"planar\",\"line\":2,"), std::string::npos)
        << JsonReport(chat);
}

TEST(Reports, JsonStaysValidForAnyFileName)
{
    ClassPool pool;
    pool.addUnread(std::string("a\\b\n\x01\xFF.csv"), kUnreadable);
    EXPECT_NE(JsonReport(pool).find("\"name\":\"a\\\\b\\u000a\\u0001\xEF\xBF\xBD.csv\""), std::string::npos)
        << JsonReport(pool);
    // A source that was never read contributes no mode block.
    EXPECT_EQ(JsonReport(pool).find("\"planar\""), std::string::npos) << "no mode without data";
}

TEST(Reports, PlainNamesEachSourceAndItsProblems)
{
    ClassPool pool;
    pool.add("p.csv", kPlanar);
    pool.add("p2.csv", kPlanar);
    pool.add("odd.csv", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,1,0,1.0\n2,16,0,16.0\n");
    const std::string text = PlainReport(pool);
    // Two pupils and four trials: the three trials of p.csv plus the one valid trial of odd.csv.
    // p2.csv duplicates p.csv and adds nothing.
    EXPECT_NE(text.find("モード: 平面移動　　人数: 2 人　　試行: 4 回"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  p.csv: 平面移動　1 人　3 回\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  p2.csv: 数えた結果なし　ほかと重なる結果 1 人分\n    すでに読んだ結果と同じです：「p.csv」（1 行目）\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    この位置には 30 回で行けません（4 行目）\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("直線移動"), std::string::npos) << "no table for a mode without data";
}

} // namespace
} // namespace rw::pool
