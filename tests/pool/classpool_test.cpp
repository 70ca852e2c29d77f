// The class pool's reader: each form a pupil's results come in, each kind of bad line, and what
// is counted and named for each.

#include "pool/classpool.h"
#include "pool/inflate.h"
#include "pool/intake.h"

#include "engine/walkrule.h"
#include "stats/walkstats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace rw::pool {
namespace {

// The counters that count something, then the trials no counter counts: "0:1 2:1 u:1".
std::string Counts(const ModePool& pool)
{
    std::string text;
    for (size_t k = 0; k < pool.counts.size(); ++k) {
        if (pool.counts[k] != 0)
            text += (text.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(pool.counts[k]);
    }
    if (pool.uncounted != 0)
        text += (text.empty() ? "u:" : " u:") + std::to_string(pool.uncounted);
    return text;
}

// Every problem of the source, its pupils' included: "4 距離が合いません / 6 ...".
std::string Problems(const ClassPool& pool, const Source& source)
{
    std::string text;
    for (const Problem& p : pool.AllProblems(source))
        text += (text.empty() ? "" : " / ") + std::to_string(p.line) + " " + p.reason;
    return text;
}

std::string P(int line, std::string_view reason)
{
    return std::to_string(line) + " " + std::string(reason);
}

std::string Join(std::initializer_list<std::string> problems)
{
    std::string text;
    for (const std::string& p : problems)
        text += (text.empty() ? "" : " / ") + p;
    return text;
}

// As the main window saves and copies them (app/resultexport.cpp): 3.6 is sqrt(13); (15, 15) is
// the one planar end in no class; x = -16 is beyond the linear counters.
const std::string kPlanarCsv = "\xEF\xBB\xBF"
                               "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,3,-2,3.6\r\n2,0,0,.0\r\n3,15,15,21.2\r\n平均,,,8.3\r\n";
const std::string kPlanarTsv = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t3\t-2\t3.6\n2\t0\t0\t.0\n3\t15\t15\t21.2\n平均\t\t\t8.3\n";
const std::string kLinearTsv = "直線移動\n回数\tｘ座標\tｙ座標\t距離\n1\t4\t0\t4.0\n2\t-16\t0\t16.0\n3\t0\t0\t.0\n平均\t\t\t6.7\n";
// What a Japanese spreadsheet saves: Shift_JIS, CRLF, no byte-order mark, and ".0" written back
// as the number it read, 0. The words are their CP932 byte pairs.
const std::string kPlanarShiftJis = "\x95\xBD\x96\xCA\x88\xDA\x93\xAE\r\n"        // 平面移動
                                    "\x89\xF1\x90\x94,\x82\x98\x8D\xC0\x95\x57,"  // 回数,ｘ座標,
                                    "\x82\x99\x8D\xC0\x95\x57,\x8B\x97\x97\xA3\r\n" // ｙ座標,距離
                                    "1,3,-2,3.6\r\n2,0,0,0\r\n3,15,15,21.2\r\n"
                                    "\x95\xBD\x8B\xCF,,,8.3\r\n"; // 平均

struct ReadCase {
    std::string name;
    std::string bytes;
    std::string planar; // Counts() of the planar pool
    std::string linear;
    int pupils = 0;
    std::string problems; // Problems() of the source
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reading : public testing::TestWithParam<ReadCase> {};

TEST_P(Reading, CountsWhatTheProgramCouldWriteAndNamesTheRest)
{
    const ReadCase& c = GetParam();
    ClassPool pool;
    const Source& source = pool.add("a.csv", c.bytes);
    EXPECT_EQ(source.name, "a.csv");
    EXPECT_EQ(Counts(pool.pool(Mode::Planar)), c.planar);
    EXPECT_EQ(Counts(pool.pool(Mode::Linear)), c.linear);
    EXPECT_EQ(source.pupils, c.pupils);
    EXPECT_EQ(Problems(pool, source), c.problems);
    EXPECT_EQ(source.duplicates, 0);
    EXPECT_EQ(source.trials, pool.pool(Mode::Planar).trials + pool.pool(Mode::Linear).trials);
    EXPECT_EQ(source.mode.has_value(), source.trials > 0);
}

const std::string kNotProgram = std::string(kNotResults);

// The text in UTF-16 with its byte-order mark (ASCII and the program's Japanese, all in the BMP).
std::string Utf16(std::string_view utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        size_t length = 1;
        if (c >= 0xE0) {
            code = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            length = 3;
        } else if (c >= 0xC0) {
            code = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            length = 2;
        }
        i += length;
        const char high = static_cast<char>(code >> 8);
        const char low = static_cast<char>(code & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Reading,
    testing::Values(
        ReadCase{"SavedCsvWithByteOrderMarkAndCrlf", kPlanarCsv, "0:1 2:1 u:1", "", 1, ""},
        ReadCase{"CsvWithoutByteOrderMarkWithLf",
                 "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.6\n2,0,0,.0\n3,15,15,21.2\n平均,,,8.3\n", "0:1 2:1 u:1", "", 1,
                 ""},
        ReadCase{"CopiedText", kPlanarTsv, "0:1 2:1 u:1", "", 1, ""},
        ReadCase{"LinearCopiedText", kLinearTsv, "", "15:1 19:1 u:1", 1, ""},
        ReadCase{"ShiftJisFromASpreadsheet", kPlanarShiftJis, "0:1 2:1 u:1", "", 1, ""},
        ReadCase{"EveryFieldQuoted",
                 "\"平面移動\"\r\n\"回数\",\"ｘ座標\",\"ｙ座標\",\"距離\"\r\n\"1\",\"3\",\"-2\",\"3.6\"\r\n", "2:1", "", 1, ""},
        ReadCase{"DoubledQuoteIsPartOfTheField", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,\"3.6\"\"\"\n2,1,0,1.0\n",
                 "0:1", "", 1, P(3, kDistanceMismatch)},
        // A quote is read within its line: one left open ends at the line's end, and the next
        // line is a line of its own.
        ReadCase{"UnclosedQuote", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,1,0,1.0\n2,3,-2,\"3.6\n\"\n3,16,0,16.0\n",
                 "0:1 2:1", "", 1, P(6, kUnreachable)},
        ReadCase{"SpreadsheetCellsAndRowsLeftEmpty",
                 "平面移動\t\t\t\n回数\tｘ座標\tｙ座標\t距離\t\n1\t3\t-2\t3.6\t\t\n\t\t\t\n\n平均\t\t\t3.6\t\n", "2:1",
                 "", 1, ""},
        ReadCase{"SpreadsheetWroteWholeDistancesWithoutTheirDecimal",
                 "直線移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,4,0,4\r\n2,0,0,0\r\n3,-2,0,2.0\r\n", "", "13:1 15:1 19:1", 1, ""},
        // A distance worked out again to more or fewer decimals is the pupil's, when it is the
        // distance rounded to them: 3 for sqrt(8), but 3.2 is not sqrt(13) to one decimal, nor 3.60
        // to two.
        ReadCase{"DistancesToTheirOwnRounding",
                 "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.61\n2,1,1,1.414\n3,3,1,3.1622776601683795\n4,2,3,3.2\n"
                 "5,3,2,3.60\n6,4,0,4.00\n7,2,2,3\n",
                 "1:1 2:4", "", 1, Join({P(6, kDistanceMismatch), P(7, kDistanceMismatch)})},
        ReadCase{"BlocksStackedInOneColumnSet", kPlanarTsv + "\t\t\t\n\n" + kLinearTsv + "\n" +
                                                    "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t1\t0\t1.0\n",
                 "0:2 2:1 u:1", "15:1 19:1 u:1", 3, ""},
        // Copied blocks after a chat turned their tabs into spaces, with names and notes between.
        ReadCase{"TabsBecameSpaces",
                 "山田：\n平面移動   \n回数 ｘ座標 ｙ座標 距離\n1 3 -2 3.6\n2  0  0  .0\n平均   1.8\n佐藤 10:31\n"
                 "直線移動\u3000\n回数\u3000ｘ座標\u3000ｙ座標\u3000距離\n1\u30004\u30000\u30004.0\n",
                 "0:1 2:1", "19:1", 2, ""},
        // Lines ended by CR alone, as a Mac spreadsheet saves them.
        ReadCase{"CarriageReturnsOnly", "平面移動\r回数,ｘ座標,ｙ座標,距離\r1,3,-2,3.6\r2,0,0,.0\r", "0:1 2:1", "", 1, ""},
        // UTF-16 with its mark, both ways round: a spreadsheet's "Unicode text".
        ReadCase{"Utf16LittleEndian", Utf16("平面移動\r\n回数\tｘ座標\tｙ座標\t距離\r\n1\t3\t-2\t3.6\r\n", false),
                 "2:1", "", 1, ""},
        ReadCase{"Utf16BigEndian", Utf16("直線移動\n1\t4\t0\t4.0\n", true), "", "19:1", 1, ""},
        // Two saved files joined with copy /b: the second one's mark is where its block begins.
        ReadCase{"FilesJoined", kPlanarCsv + kPlanarCsv.substr(0, 3) + "直線移動\r\n1,4,0,4.0\r\n", "0:1 2:1 u:1", "19:1",
                 2, ""},
        // The simulator's runs: one pupil each, each run's mode from its own y column.
        ReadCase{"SimulatorCsvPlanar", "run,trial,x,y,distance\n1,1,3,-2,3.6\n1,2,0,0,.0\n2,1,0,1,1.0\n", "0:2 2:1",
                 "", 2, ""},
        ReadCase{"SimulatorCsvLinear", "run,trial,x,y,distance\n1,1,4,0,4.0\n1,2,-2,0,2.0\n2,1,0,0,.0\n", "",
                 "13:1 15:1 19:1", 2, ""},
        ReadCase{"SimulatorCsvsAppended",
                 "run,trial,x,y,distance\n1,1,3,-2,3.6\nrun,trial,x,y,distance\n1,1,4,0,4.0\n1,2,-2,0,2.0\n", "2:1",
                 "13:1 19:1", 2, ""},
        // Each kind of trial that 30 staggers cannot leave in the table; the rest counts.
        ReadCase{"TrialsTheRulesCannotProducePlanar",
                 "平面移動\n回数,ｘ座標,ｙ座標,距離\n"
                 "1,3,-2,3.6\n"    // 3: counts
                 "2,16,0,16.0\n"   // 4: beyond the wall at x = 15
                 "3,1,1,1.5\n"     // 5: sqrt(2) shows 1.4
                 "0,0,0,.0\n"      // 6
                 "52,0,0,.0\n"     // 7
                 "3,0,0,.0\n"      // 8: trial 3 again
                 "4,-15,0,15.0\n"  // 9: beyond the wall at x = -14
                 "5,1,0,abc\n"     // 10
                 "6,10,5,11.2\n"   // 11: a wall swallowed a stagger on the way: counts
                 "7,2147483647,0,1\n" // 12: beyond any int
                 "99999999999999999999,0,0,.0\n", // 13
                 "2:1 7:1", "", 1,
                 Join({P(4, kUnreachable), P(5, kDistanceMismatch), P(6, kTrialNumberOutOfRange),
                       P(7, kTrialNumberOutOfRange), P(8, kTrialNumberRepeated), P(9, kUnreachable),
                       P(10, kDistanceMismatch), P(12, kNumberOutOfRange), P(13, kNumberOutOfRange)})},
        ReadCase{"TrialsTheRulesCannotProduceLinear",
                 "直線移動\n回数,ｘ座標,ｙ座標,距離\n1,2,1,2.2\n2,31,0,31.0\n3,-2,0,2.0\n4,30,0,30.0\n", "", "13:1 u:1",
                 1, Join({P(3, kLinearYNotZero), P(4, kUnreachable)})},
        ReadCase{"EveryTrialBad", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,16,0,16.0\n", "", "", 0, P(3, kUnreachable)},
        // A line of numbers in a pupil's results that is no trial is named; the rest counts.
        ReadCase{"ALineCutShort", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.6\n2,0,0\n3,1,0,1.0\n", "0:1 2:1", "", 1,
                 P(4, kNotATrialLine)},
        ReadCase{"SimulatorRowCutShort", "run,trial,x,y,distance\n1,1,3,-2,3.6\n1,2,0,0\n", "2:1", "", 1,
                 P(3, kNotATrialLine)},
        // Lines that are no results are nobody's problem: names, notes, a chat's lines.
        ReadCase{"MissingHeadings", "平面移動\n1,3,-2,3.6\n", "2:1", "", 1, ""},
        ReadCase{"ANoteAfterTheResults", kPlanarCsv + "よくできました\r\n", "0:1 2:1 u:1", "", 1, ""},
        ReadCase{"HeadingsWithoutTrials", "平面移動\n回数,ｘ座標,ｙ座標,距離\n", "", "", 0, P(1, kNoTrials)},
        // Trials whose mode no line gives cannot count, and say so once.
        ReadCase{"TrialsWithoutAModeLine", "名前,山田\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.6\n2,0,0,.0\n", "", "", 0,
                 P(3, kNoModeLine)},
        // Here 他 for 平: the mode line is gone.
        ReadCase{"ShiftJisWithAnotherWord", "\x91\xBC\x96\xCA\x88\xDA\x93\xAE\r\n1,0,0,0\r\n", "", "", 0,
                 P(2, kNoModeLine)},
        // Not results at all: named as a whole.
        ReadCase{"Picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20), "", "", 0, P(0, kNotProgram)},
        ReadCase{"AnotherCsv", "名前,点数\n山田,80\n", "", "", 0, P(0, kNotProgram)},
        ReadCase{"AnotherShiftJisCsv", "\x96\xBC\x91\x4F,\x93\x5F\x90\x94\r\n", "", "", 0, P(0, kNotProgram)},
        ReadCase{"EmptyFile", "", "", "", 0, P(0, kNotProgram)},
        ReadCase{"ByteOrderMarkAndBlankLinesOnly", "\xEF\xBB\xBF\r\n\r\n", "", "", 0, P(0, kNotProgram)}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

TEST(ClassPool, ASourceOverTheSizeLimitIsLeftOutWhole)
{
    ClassPool pool;
    const Source& big = pool.add("big.csv", std::string(kMaxSourceBytes + 1, '1'));
    EXPECT_EQ(Problems(pool, big), P(0, kTooLarge));
    pool.add("a.csv", kPlanarCsv);
    EXPECT_EQ(pool.sources().size(), 2u);
    EXPECT_EQ(pool.pool(Mode::Planar).trials, 3);
}

TEST(ClassPool, AnUnreadSourceIsListedWithItsReason)
{
    ClassPool pool;
    const Source& s = pool.addUnread("gone.csv", kNotFound);
    EXPECT_EQ(s.name, "gone.csv");
    EXPECT_EQ(Problems(pool, s), P(0, kNotFound));
    EXPECT_TRUE(pool.empty());
}

TEST(ClassPool, ProblemTextNamesTheLineUnlessItIsTheWholeSource)
{
    EXPECT_EQ(ProblemText({3, std::string(kNotResults)}), "結果のファイルではありません（3 行目）");
    EXPECT_EQ(ProblemText({0, std::string(kTooLarge)}), "10 MB をこえています");
}

// --- The same results twice ------------------------------------------------------------------

struct AddedTwice {
    std::string name;
    std::string first;
    std::string second;
    int secondPupils;     // pupils of the second source that count
    int secondDuplicates; // and those that had been added before
    std::string secondProblems;
};

void PrintTo(const AddedTwice& c, std::ostream* os)
{
    *os << c.name;
}

class Duplicates : public testing::TestWithParam<AddedTwice> {};

// A pupil is known by the mode and the trials, whatever form the file has.
TEST_P(Duplicates, CountOnceAndTheSourceSaysSo)
{
    const AddedTwice& c = GetParam();
    ClassPool pool;
    pool.add("first", c.first);
    const int64_t before = pool.pool(Mode::Planar).trials + pool.pool(Mode::Linear).trials;
    const int pupilsBefore = pool.pool(Mode::Planar).pupils + pool.pool(Mode::Linear).pupils;
    const Source& second = pool.add("second", c.second);
    EXPECT_EQ(second.pupils, c.secondPupils);
    EXPECT_EQ(second.duplicates, c.secondDuplicates);
    EXPECT_EQ(Problems(pool, second), c.secondProblems);
    EXPECT_EQ(pool.pool(Mode::Planar).trials + pool.pool(Mode::Linear).trials, before + second.trials);
    EXPECT_EQ(pool.pool(Mode::Planar).pupils + pool.pool(Mode::Linear).pupils, pupilsBefore + c.secondPupils);
}

const std::string kRepeatsFirst = std::string(kDuplicate) + "：「first」";
const std::string kWithBadLine = "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,3,-2,3.6\n2,16,0,16.0\n";

INSTANTIATE_TEST_SUITE_P(
    ClassPool, Duplicates,
    testing::Values(
        AddedTwice{"SameFileAgain", kPlanarCsv, kPlanarCsv, 0, 1, P(1, kRepeatsFirst)},
        AddedTwice{"CopiedTextOfASavedFile", kPlanarCsv, kPlanarTsv, 0, 1, P(1, kRepeatsFirst)},
        AddedTwice{"ShiftJisOfASavedFile", kPlanarCsv, kPlanarShiftJis, 0, 1, P(1, kRepeatsFirst)},
        AddedTwice{"SimulatorRunOfTheSameTrials", kPlanarTsv,
                   "run,trial,x,y,distance\n1,1,3,-2,3.6\n1,2,0,0,.0\n1,3,15,15,21.2\n", 0, 1, P(2, kRepeatsFirst)},
        // Its bad line was named the first time.
        AddedTwice{"AFileWithABadLine", kWithBadLine, kWithBadLine, 0, 1, P(1, kRepeatsFirst)},
        AddedTwice{"ABlockHoldingOneNewPupil", kPlanarTsv, kLinearTsv + kPlanarTsv, 1, 1, P(7, kRepeatsFirst)},
        AddedTwice{"OneTrialDifferent", kPlanarTsv,
                   "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t3\t-2\t3.6\n2\t0\t0\t.0\n3\t15\t14\t20.5\n", 1, 0, ""},
        AddedTwice{"SameTrialsInTheOtherMode", "平面移動\n回数,ｘ座標,ｙ座標,距離\n1,2,0,2.0\n",
                   "直線移動\n回数,ｘ座標,ｙ座標,距離\n1,2,0,2.0\n", 1, 0, ""}),
    [](const testing::TestParamInfo<AddedTwice>& row) { return row.param.name; });

// A pupil's results as the program copies them: the first `trials` of a run of 51.
std::string RunBlock(Mode mode, int trials, int seed)
{
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string text = std::string(mode == Mode::Planar ? "平面移動" : "直線移動") + "\n回数\tｘ座標\tｙ座標\t距離\n";
    for (int n = 1; n <= trials; ++n) {
        // Ends the walk can reach: |x| + |y| <= 30, even, away from the walls.
        int x = static_cast<int>(random() % 11) - 5;
        int y = mode == Mode::Planar ? static_cast<int>(random() % 11) - 5 : 0;
        if ((x + y) % 2 != 0)
            x += x < 0 ? 1 : -1;
        const TrialRecord r = RecordOf(x + kOrigin, y + kOrigin);
        text += std::to_string(n) + "\t" + std::string(r.xz) + "\t" + std::string(r.yz) + "\t" +
                std::string(r.kr.view()) + "\n";
    }
    return text;
}

// A pupil who copied the results during the run and saved them at its end hands in both: the
// beginning counts as the whole, in either order, and says whose beginning it is.
TEST(ClassPool, TheBeginningOfAnotherSourcesResultsCountsAsTheLongerOnesOnly)
{
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const std::string whole = RunBlock(mode, 51, 7);
        const std::string copy = RunBlock(mode, 20, 7);
        for (const bool copyFirst : {true, false}) {
            SCOPED_TRACE(std::string(mode == Mode::Planar ? "planar" : "linear") + (copyFirst ? ", the copy first" : ", the file first"));
            ClassPool pool;
            pool.add(copyFirst ? "copy" : "saved", copyFirst ? copy : whole);
            pool.add("other", RunBlock(mode, 51, 8));
            pool.add(copyFirst ? "saved" : "copy", copyFirst ? whole : copy);
            EXPECT_EQ(pool.pool(mode).pupils, 2);
            EXPECT_EQ(pool.pool(mode).trials, 102);
            EXPECT_EQ(static_cast<int64_t>(pool.pool(mode).measures.size()), 102);
            const Source& copied = pool.sources()[copyFirst ? 0 : 2];
            EXPECT_EQ(copied.pupils, 0);
            EXPECT_EQ(copied.duplicates, 1);
            EXPECT_EQ(Problems(pool, copied), P(1, std::string(kBeginningOf) + "：「saved」"));
            EXPECT_EQ(pool.sources()[copyFirst ? 2 : 0].pupils, 1);
        }
    }
}

// Two pupils' first trials may agree by chance, but not for as many as ShortestSharedBeginning.
TEST(ClassPool, AShortBeginningIsAnotherPupilsOwn)
{
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const int shortest = ShortestSharedBeginning(mode);
        EXPECT_GE(shortest, mode == Mode::Planar ? 4 : 9) << "two trials agree by chance too often for fewer";
        EXPECT_LE(shortest, 12);
        ClassPool pool;
        pool.add("saved", RunBlock(mode, 51, 7));
        pool.add("short", RunBlock(mode, shortest - 1, 7));
        EXPECT_EQ(pool.pool(mode).pupils, 2) << (mode == Mode::Planar ? "planar" : "linear");
        pool.add("long enough", RunBlock(mode, shortest, 7));
        EXPECT_EQ(pool.pool(mode).pupils, 2) << (mode == Mode::Planar ? "planar" : "linear");
        EXPECT_EQ(pool.sources()[2].duplicates, 1);
    }
}

// What a page keeps across a reload gives the same pool again; a text of another kind, none.
TEST(ClassPool, TheKeptTextRestoresTheSamePool)
{
    ClassPool pool;
    pool.add("a.csv", kPlanarCsv);
    pool.add("chat", "山田：\n" + RunBlock(Mode::Linear, 51, 3) + "佐藤\n" + RunBlock(Mode::Planar, 12, 4));
    pool.add("copy", RunBlock(Mode::Linear, 20, 3));
    pool.add("bad\tname.csv", kWithBadLine);
    pool.addUnread("gone.csv", kNotFound);
    const std::string kept = pool.KeptText();

    ClassPool restored;
    ASSERT_TRUE(restored.restore(kept));
    EXPECT_EQ(restored.KeptText(), kept);
    EXPECT_EQ(PlainReport(restored), PlainReport(pool));
    EXPECT_EQ(JsonReport(restored), JsonReport(pool));
    EXPECT_EQ(restored.pool(Mode::Linear).measures, pool.pool(Mode::Linear).measures);
    // A later hand-in still meets what was read before the reload.
    restored.add("copy again", RunBlock(Mode::Linear, 20, 3));
    EXPECT_EQ(restored.sources().back().duplicates, 1);

    for (const std::string& bad : {std::string(), std::string("randomwalk 1 planar 2,-4"), kept.substr(0, kept.size() / 2) + "R\tx",
                                  kept + "R\t1\tp\t0\t0\tx\t1,16,0;\n"}) {
        ClassPool other;
        other.add("a.csv", kPlanarCsv);
        EXPECT_FALSE(other.restore(bad)) << bad;
        EXPECT_TRUE(other.sources().empty());
    }
}

// A hostile file names its first bad lines and keeps no more: whatever a file holds, what reading
// it keeps is bounded.
TEST(ClassPool, AHostileFileKeepsABoundedPool)
{
    struct Hostile {
        const char* name;
        std::string line;
        size_t results;  // kept
        size_t problems; // named, all told
    };
    for (const Hostile& h : {Hostile{"damaged lines", "1,2,3\n", 1, kMostProblemsNamed + 1},
                             Hostile{"trial lines", "1,0,0,.0\n", 1, kMostProblemsNamed + 1},
                             Hostile{"mode lines", "平面移動\n", kMostResults, kMostResults + 1},
                             Hostile{"separators", std::string(5000, ',') + "\n", 1, 1}}) {
        SCOPED_TRACE(h.name);
        std::string text = "平面移動\n";
        while (text.size() < 2'000'000)
            text += h.line;
        ClassPool pool;
        const Source& s = pool.add("hostile.csv", text);
        EXPECT_EQ(s.results.size(), h.results);
        EXPECT_EQ(pool.AllProblems(s).size(), h.problems);
    }
    std::string text = "平面移動\n";
    for (int k = 0; k < 100000; ++k)
        text += "1,2,3\n";
    ClassPool pool;
    const std::vector<Problem> problems = pool.AllProblems(pool.add("hostile.csv", text));
    EXPECT_EQ(problems.back().reason, MoreProblems(100000 - kMostProblemsNamed));
}

TEST(ClassPool, ClearForgetsWhatWasRead)
{
    ClassPool pool;
    pool.add("a.csv", kPlanarCsv);
    pool.clear();
    EXPECT_TRUE(pool.empty());
    EXPECT_TRUE(pool.sources().empty());
    EXPECT_EQ(pool.add("a.csv", kPlanarCsv).duplicates, 0);
    EXPECT_EQ(pool.pool(Mode::Planar).pupilList.size(), 1u);
}

// --- What is pooled ---------------------------------------------------------------------------

TEST(ClassPool, ModesArePooledApartWithEachPupilsTrialsInOrder)
{
    ClassPool pool;
    pool.add("p1", kPlanarTsv);
    pool.add("l1", kLinearTsv);
    pool.add("p2", "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t1\t0\t1.0\n2\t2\t0\t2.0\n");

    const ModePool& planar = pool.pool(Mode::Planar);
    EXPECT_EQ(planar.pupils, 2);
    EXPECT_EQ(planar.trials, 5);
    EXPECT_EQ(planar.xSum, 3 + 0 + 15 + 1 + 2);
    const double sqrt13 = std::sqrt(13.0);
    const double sqrt450 = std::sqrt(450.0);
    EXPECT_DOUBLE_EQ(planar.distanceSum, sqrt13 + sqrt450 + 3.0);
    EXPECT_DOUBLE_EQ(planar.MeanDistance(), planar.distanceSum / 5);
    EXPECT_EQ(planar.measures, (std::vector<float>{static_cast<float>(sqrt13), 0.0f, static_cast<float>(sqrt450), 1.0f,
                                                   2.0f}));
    ASSERT_EQ(planar.pupilList.size(), 2u);
    EXPECT_EQ(planar.pupilList[0].source, 0u);
    EXPECT_EQ(planar.pupilList[0].firstTrial, 0);
    EXPECT_EQ(planar.pupilList[0].trials, 3);
    EXPECT_DOUBLE_EQ(planar.pupilList[0].mean, (sqrt13 + sqrt450) / 3);
    EXPECT_EQ(planar.pupilList[1].source, 2u);
    EXPECT_EQ(planar.pupilList[1].firstTrial, 3);
    EXPECT_DOUBLE_EQ(planar.pupilList[1].mean, 1.5);

    // Linear: the distance is |x|, and x keeps its sign for the mean x.
    const ModePool& linear = pool.pool(Mode::Linear);
    EXPECT_EQ(linear.pupils, 1);
    EXPECT_EQ(linear.measures, (std::vector<float>{4.0f, 16.0f, 0.0f}));
    EXPECT_DOUBLE_EQ(linear.MeanDistance(), 20.0 / 3);
    EXPECT_DOUBLE_EQ(linear.MeanX(), -12.0 / 3);
    EXPECT_EQ(linear.pupilList[0].source, 1u);
    EXPECT_EQ(pool.sources()[1].mode, Mode::Linear);
}

// Every trial the program can record is read back and counted as the main window counts it:
// each reachable end, written as the window writes it.
TEST(ClassPool, EveryReachableEndIsReadAndCountedAsTheWindowCounts)
{
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const stats::FinalPositions positions(mode);
        ClassPool pool;
        int64_t ends = 0;
        std::array<int64_t, kCounterCount> counts{};
        int64_t uncounted = 0;
        for (int y = positions.low(); y <= positions.high(); ++y) {
            for (int x = positions.low(); x <= positions.high(); ++x) {
                if (positions.Probability(x, y) == 0.0)
                    continue;
                const TrialRecord record = RecordOf(x, y);
                const std::string text = std::string(mode == Mode::Planar ? "平面移動" : "直線移動") +
                                         "\n回数,ｘ座標,ｙ座標,距離\n1," + std::string(record.xz) + "," +
                                         std::string(record.yz) + "," + std::string(record.kr.view()) + "\n";
                const Source& s = pool.add("end", text);
                ASSERT_EQ(s.trials, 1) << text << Problems(pool, s);
                ++ends;
                if (const int k = stats::CounterIndex(mode, {x, y}); k >= 0)
                    ++counts[static_cast<size_t>(k)];
                else
                    ++uncounted;
            }
        }
        EXPECT_EQ(pool.pool(mode).trials, ends);
        EXPECT_EQ(pool.pool(mode).counts, counts);
        EXPECT_EQ(pool.pool(mode).uncounted, uncounted);
    }
}

// Bad input never crashes and never hangs: random bytes, and real files with bytes changed, still
// leave counts that add up.
TEST(ClassPool, DamagedSourcesLeaveConsistentCounts)
{
    std::mt19937 random(12345);
    const std::vector<std::string> originals = {kPlanarCsv, kPlanarTsv, kLinearTsv, kPlanarShiftJis,
                                                "run,trial,x,y,distance\n1,1,3,-2,3.6\n1,2,0,0,.0\n"};
    ClassPool pool;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = originals[static_cast<size_t>(round) % originals.size()];
        if (round % 7 == 0) {
            bytes.resize(random() % 64);
            for (char& c : bytes)
                c = static_cast<char>(random());
        } else {
            for (int edit = 0; edit < 1 + round % 4; ++edit) {
                const size_t at = random() % bytes.size();
                const char pick[] = {',', '\t', '"', '\n', '\r', '-', '0', '9', '.', '\xFF', '\x95'};
                bytes[at] = pick[random() % sizeof pick];
            }
        }
        const Source& s = pool.add("damaged", bytes);
        EXPECT_GE(s.trials, 0);
    }
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        const ModePool& p = pool.pool(mode);
        int64_t sum = p.uncounted;
        for (int64_t c : p.counts)
            sum += c;
        EXPECT_EQ(sum, p.trials);
        EXPECT_EQ(static_cast<int64_t>(p.measures.size()), p.trials);
    }
}

// A learning platform's download, its bytes damaged anywhere: read as far as it can be, never a
// crash or a hang, and the members that are whole still count.
TEST(Intake, AnArchiveDamagedAnywhereNeverCrashes)
{
    std::ifstream in(std::string(RW_HANDINS) + "/download-all.zip", std::ios::binary);
    const std::string archive{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(archive.size(), 1000u);
    {
        Intake intake;
        intake.addFile("download-all.zip", archive);
        InflateAll(intake);
        ClassPool pool;
        intake.addTo(pool);
        EXPECT_EQ(pool.pool(Mode::Planar).pupils + pool.pool(Mode::Linear).pupils, 3);
        EXPECT_EQ(pool.sources()[0].name,
                  "download-all.zip/山田 太郎_1201_assignsubmission_file_/ランダムウォーク-20261214-090501.csv");
        EXPECT_EQ(pool.results()[0].name, "山田 太郎");
    }
    std::mt19937 random(2026);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = archive;
        if (round % 5 == 0)
            bytes.resize(random() % bytes.size());
        for (int edit = 0; edit < 1 + round % 8 && !bytes.empty(); ++edit)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        Intake intake;
        intake.addFile("damaged.zip", bytes);
        InflateAll(intake);
        ClassPool pool;
        intake.addTo(pool);
        EXPECT_LE(pool.pool(Mode::Planar).pupils + pool.pool(Mode::Linear).pupils, 3);
    }
}

// Names a learning platform or the program gives a file, as the pupil's.
TEST(Intake, APathNamesThePupilAsAPlatformDoes)
{
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case& c : {Case{"山田.csv", "山田"}, Case{"a.zip/山田 太郎_1201_assignsubmission_file_/ランダムウォーク-1.csv", "山田 太郎"},
                          Case{"class/佐藤/結果/ランダムウォーク-1.csv", "結果"},
                          Case{"class/佐藤_12_assignsubmission_file_/結果/ランダムウォーク-1.csv", "佐藤"},
                          Case{"a.zip/ランダムウォーク-2.csv", "ランダムウォーク-2"}, Case{"組/小林.tsv", "小林"}})
        EXPECT_EQ(PupilNameOfPath(c.path), c.name) << c.path;
}

} // namespace
} // namespace rw::pool
