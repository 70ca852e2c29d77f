// The class window on the recording runtime: files from the open dialog, a drop and pasted text
// pooled per mode, what it shows and lists, what it copies and saves, and that closing it loses
// nothing.

#include "app/form1.h"
#include "graphs/classwindow.h"
#include "help/exitquestion.h"
#include "pool/classpool.h"
#include "tests/engine/fakes/scriptedrandom.h"
#include "tests/forms/fakes/recordingforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace forms::recording;

// The UTF-8 byte order mark that starts the saved files below, which the pool must read past.
const std::string kBom = "\xEF\xBB\xBF";
// Saved by the main window: three planar trials, in classes 1, 0 and 4.
const forms::OpenedFile kPlanarFile{
    "ランダムウォーク-20261214-090507.csv",
    kBom + "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,2,0,2.0\r\n2,0,0,.0\r\n3,3,-5,5.8\r\n平均,,,2.6\r\n", {}};
// Two linear trials with x at -4 and 6, so the mean of |x| is (4+6)/2 = 5.00 and the mean of x is
// (-4+6)/2 = 1.00, as checked after switching to the linear option.
const forms::OpenedFile kLinearFile{
    "ランダムウォーク-20261214-090508.csv", kBom + "直線移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-4,0,4.0\r\n2,6,0,6.0\r\n", {}};
// A file that holds no results, which the list must name with its reason.
const forms::OpenedFile kPicture{"写真.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", {}};
// Copied with 結果をコピー: two planar trials.
const std::string kCopied = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t-1\t1\t1.4\n2\t4\t-2\t4.5\n平均\t\t\t3.0\n";

// Each test starts from a loaded and shown main window built on the recording runtime and its
// fakes.
class ClassWindowTest : public testing::Test {
protected:
    ClassWindowTest()
    {
        // The runtime, random source, sound and question are declared before `form`, so they exist
        // when it takes them.
        form = std::make_unique<app::Form1>(runtime, random, sound, question);
        form->Form_Load();
        form->Show();
    }

    // Opens the class window through the main window's menu, and throws when no shown class window
    // is found.
    Window& open()
    {
        runtime.window("Form1")->choose("クラスの結果を集める...");
        Window* classWindow = runtime.window("FormClass");
        if (!classWindow)
            throw std::logic_error("the class window did not open");
        return *classWindow;
    }
    std::string caption(Window& w, const char* label) const { return w.get<Text>(label).caption; }
    // Attention lines get a "! " prefix, so tests can check which lines are flagged as well as
    // their text.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> lines;
        for (const forms::ListLine& line : runtime.window("FormClass")->get<Lines>("ListRead").lines)
            lines.push_back((line.attention ? "! " : "") + line.text);
        return lines;
    }
    bool listSays(std::string_view text) const
    {
        const auto lines = listed();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }

    Runtime runtime;
    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    help::MessageBoxExitQuestion question{runtime};
    std::unique_ptr<app::Form1> form;
};

TEST_F(ClassWindowTest, FilesFromTheDialogArePooledPerModeAndWhatIsNoResultIsNamed)
{
    Window& w = open();
    EXPECT_EQ(w.caption, "クラスの結果");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　まだ結果がありません");
    EXPECT_TRUE(listSays("ドロップ")) << "an empty window says how to add results";

    runtime.filesToOpen = {kPlanarFile, kLinearFile, kPicture};
    w.get<Button>("CommandAdd").click();
    ASSERT_EQ(runtime.openTitles.size(), 1u);
    EXPECT_NE(runtime.openTitles[0].find("*.csv"), std::string::npos);

    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　1 人　3 回");
    // The pool averages from the coordinates, not the rounded saved distances: 2, 0 and √34 ≈ 5.83
    // make 7.83 / 3 ≈ 2.61, where the file's own mean says 2.6. Only the text before "（" is
    // compared.
    EXPECT_EQ(caption(w, "LabelMean").substr(0, caption(w, "LabelMean").find("（")), "距離の平均　2.61");
    // The file that is no results comes first in the list, with its reason; the others count.
    const auto lines = listed();
    ASSERT_GE(lines.size(), 4u);
    // Three files were read, one pupil per mode and one with no results, and the problem lines
    // come before the counted ones.
    EXPECT_EQ(lines[0], "読んだもの 3 件：平面移動 1 人・直線移動 1 人　数えたもののない 1 件");
    EXPECT_EQ(lines[1], "! × 写真.png　数えたものはありません");
    EXPECT_EQ(lines[2], "! 　　結果のファイルではありません");
    EXPECT_TRUE(listSays("ランダムウォーク-20261214-090508　直線移動　2 回"));

    // The other mode on request, never mixed with this one.
    w.get<Option>("OptionLinear").click();
    // Only the linear file counts here; the planar pupil stays out.
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
    EXPECT_NE(caption(w, "LabelMean").find("｜ｘ｜の平均　5.00"), std::string::npos) << caption(w, "LabelMean");
    EXPECT_NE(caption(w, "LabelMean").find("ｘの平均　1.00"), std::string::npos) << caption(w, "LabelMean");

    // A cancelled dialog adds nothing.
    runtime.filesToOpen.clear();
    // Asking again records a second dialog title, but the cancelled dialog calls nothing back.
    w.choose("ファイルを追加...");
    EXPECT_EQ(runtime.openTitles.size(), 2u);
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
}

TEST_F(ClassWindowTest, TheModeWithDataIsShownWhenTheOtherHasNone)
{
    Window& w = open();
    // With only linear data, the window switches its option to linear by itself.
    ASSERT_TRUE(w.drop({kLinearFile}));
    EXPECT_TRUE(w.get<Option>("OptionLinear").Value());
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
    // Planar results added later leave the shown mode alone.
    w.drop({kPlanarFile});
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
}

TEST_F(ClassWindowTest, PastedResultsCountOnceAndAPastedCopyOfAFileReadIsADuplicate)
{
    Window& w = open();
    runtime.clipboard = kCopied;
    w.get<Button>("CommandPaste").click();
    // The two pasted trials count as one pupil; the mean line is not a trial.
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　1 人　2 回");
    EXPECT_TRUE(listSays("貼り付け 1　平面移動　2 回"));

    // Pasting the same clipboard again is listed as a duplicate and counts nothing.
    w.choose("貼り付け");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　1 人　2 回") << "the same results again count once";
    EXPECT_TRUE(listSays("すでに読んだ結果と同じです"));

    // The saved file of results already pasted, as CSV: the same pupil.
    w.drop({kPlanarFile});
    // The three trials of `kPlanarFile` as tab-separated text without the mean line. After the
    // drop there are 2 pupils and 2 + 3 = 5 trials, and this paste is a duplicate of the file, so
    // the counts stay.
    runtime.clipboard = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t2\t0\t2.0\n2\t0\t0\t.0\n3\t3\t-5\t5.8\n";
    w.choose("貼り付け");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　2 人　5 回");
}

TEST_F(ClassWindowTest, TheTableIsCopiedAndSavedAsThePoolWritesItAndTheEntriesWaitForData)
{
    Window& w = open();
    // Reading entries through `menu()` runs the refresh hook, so their enabled state is current.
    auto entry = [&w](std::string_view text) {
        for (const auto& item : w.menu())
            if (item->text == text)
                return item.get();
        throw std::logic_error("no entry " + std::string(text));
    };
    for (const char* text : {"表をコピー", "表を保存...", "度数のグラフを保存...", "すべて消す"})
        EXPECT_FALSE(entry(text)->enabled) << text;

    w.drop({kPlanarFile, kLinearFile});
    EXPECT_TRUE(entry("表をコピー")->enabled);
    // The expected pool is built from the same bytes, so the window's table is compared with the
    // pool's own writer: tabs for the clipboard, commas for the saved file.
    rw::pool::ClassPool expected;
    expected.add(kPlanarFile.name, kPlanarFile.bytes);
    expected.add(kLinearFile.name, kLinearFile.bytes);
    w.choose("表をコピー");
    EXPECT_EQ(runtime.clipboard, rw::pool::PooledTable(expected, rw::Mode::Planar, '\t'));
    w.choose("表を保存...");
    ASSERT_EQ(runtime.saved.size(), 1u);
    EXPECT_EQ(runtime.saved[0].stem, "クラスの結果");
    EXPECT_EQ(runtime.saved[0].suffix, "csv");
    EXPECT_EQ(runtime.saved[0].data, rw::pool::PooledTable(expected, rw::Mode::Planar, ','));
    w.choose("度数のグラフを保存...");
    ASSERT_EQ(runtime.saved.size(), 2u);
    // The second save is the chart picture, whose data text names the chart control.
    EXPECT_EQ(runtime.saved[1].data, "png PictureChart");

    // Row 1 of the accessible description of the means picture: its first cell is the count and
    // its second a figure.
    const auto means = [&w] { return w.described.at("PictureMeans").second.at(1); };
    EXPECT_EQ(means().at(0), "3");
    EXPECT_NE(means().at(1), "");

    w.choose("すべて消す");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　まだ結果がありません");
    EXPECT_FALSE(entry("表をコピー")->enabled);
    // A screen reader hears the cleared pool too, not the last figures.
    EXPECT_EQ(means().at(0), "0");
    EXPECT_EQ(means().at(1), "");
}

TEST_F(ClassWindowTest, TheChartFitsItsScaleToTheCountsAndDrawsABarForEachCountedClass)
{
    Window& w = open();
    w.drop({kPlanarFile});
    // `drawn` is held by reference, so counting again after a redraw sees the redrawn chart.
    const auto& drawn = w.get<Canvas>("PictureChart").drawn;
    const auto bars = std::count_if(drawn.begin(), drawn.end(), [](const std::string& line) {
        // Filled blue boxes are the bars: classes 1, 0 and 4 hold one trial each, so three bars
        // are drawn.
        return line.starts_with("Box ") && line.ends_with("#0000ff filled");
    });
    EXPECT_EQ(bars, 3) << "three trials in three classes";
    // The count numbers left of the axis go no higher than one bar needs: 0 and 1.
    std::vector<std::string> numbers;
    // Parses the recorded "Print x y text colour" lines. `%63s` takes only the first word of the
    // text, `x < 14` keeps what lies left of the axis, and the digit check keeps only numbers.
    // They come top first, so "1" comes before "0".
    for (const std::string& line : drawn) {
        char text[64] = {};
        double x = 0, y = 0;
        if (std::sscanf(line.c_str(), "Print %lf %lf %63s", &x, &y, text) == 3 && x < 14 &&
            std::string(text).find_first_not_of("0123456789") == std::string::npos)
            numbers.emplace_back(text);
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "0"}));
    const auto marks = std::count_if(drawn.begin(), drawn.end(), [](const std::string& line) {
        return line.starts_with("Line ") && line.ends_with("#ff0000");
    });
    EXPECT_EQ(marks, rw::kPlanarClasses) << "a theory mark per class";
    // Hiding redraws the chart without the red theory marks.
    w.choose("期待度数と期待値を隠す");
    const auto hidden = std::count_if(drawn.begin(), drawn.end(), [](const std::string& line) {
        return line.starts_with("Line ") && line.ends_with("#ff0000");
    });
    EXPECT_EQ(hidden, 0);
}

TEST_F(ClassWindowTest, ClosingTheWindowLosesNothing)
{
    Window& w = open();
    w.drop({kPlanarFile});
    w.get<Button>("CommandClose").click();
    // Closing posts its work, so the window is gone only after the posted work runs.
    runtime.runPosted();
    EXPECT_EQ(runtime.window("FormClass"), nullptr);
    Window& again = open();
    // The pool outlives the window: reopening shows the same counts.
    EXPECT_EQ(caption(again, "LabelCount"), "平面移動　1 人　3 回");
}

// The hand-in fixtures of tests/pool/handins, as a platform reads them.
forms::OpenedFile Fixture(const std::string& name)
{
    // The fixture is read in binary, so CRLF line ends and any byte order mark reach the pool
    // unchanged.
    std::ifstream in(std::string(RW_HANDINS) + "/" + name, std::ios::binary);
    if (!in)
        throw std::logic_error("no fixture " + name);
    return {name, std::string(std::istreambuf_iterator<char>(in), {}), {}};
}

// A learning platform's download: each pupil's file inflated through the platform, each named by
// its folder. The browser's inflation answers after the drop's handler: the pool takes the whole
// archive at once, and an answer after the window is closed goes nowhere.
TEST_F(ClassWindowTest, AnArchiveIsReadThroughThePlatformsInflationAndItsPupilsAreNamed)
{
    Window& w = open();
    // Inflation answers wait, to show the pool taking the archive only once every member is
    // answered.
    runtime.holdAnswers = true;
    ASSERT_TRUE(w.drop({Fixture("download-all.zip")}));
    // `inflations` counts calls to the platform's inflation, one per deflated member.
    EXPECT_EQ(runtime.inflations, 2) << "two members are deflated, one is stored";
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　まだ結果がありません") << "nothing before every member is read";
    runtime.answerHeld();
    // The archive holds two planar pupils of 51 trials each, 2 × 51 = 102, and one linear pupil.
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　2 人　102 回");
    // A pupil is named from its folder, and the line gives the path inside the archive.
    EXPECT_TRUE(listSays("山田 太郎　平面移動　51 回　download-all.zip/山田 太郎_1201_assignsubmission_file_/"));
    EXPECT_TRUE(listSays("佐藤 花子　直線移動　51 回"));
    EXPECT_TRUE(listSays("鈴木 一郎　平面移動　51 回"));

    // A second drop whose answers are still held when the window closes. After the close,
    // `answerHeld` skips them because the window was unloaded, so the counts stay.
    w.drop({Fixture("download-all.zip")});
    w.get<Button>("CommandClose").click();
    runtime.runPosted();
    runtime.answerHeld();
    Window& again = open();
    EXPECT_EQ(caption(again, "LabelCount"), "平面移動　2 人　102 回") << "the archive dropped before the close is forgotten";
}

TEST_F(ClassWindowTest, PastedBlocksWithNamesBetweenThemCountEachPupilUnderItsName)
{
    Window& w = open();
    runtime.clipboard = Fixture("names-between.txt").bytes;
    w.get<Button>("CommandPaste").click();
    // Three named blocks of 51 planar trials: 3 × 51 = 153.
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　3 人　153 回");
    for (const char* name : {"山田", "佐藤", "高橋"})
        EXPECT_TRUE(listSays(std::string(name) + "　平面移動　51 回　貼り付け 1")) << name;
    EXPECT_TRUE(listSays("読んだもの 1 件：平面移動 3 人・直線移動 2 人"));
}

// Problems first, every source, none hidden: the list scrolls.
TEST_F(ClassWindowTest, TheListShowsEverySourceWithWhatNeedsALookFirst)
{
    Window& w = open();
    std::vector<forms::OpenedFile> files;
    // Zero is written as ".0", as the saved files write it.
    const auto distance = [](int d) { return d == 0 ? std::string(".0") : std::to_string(d) + ".0"; };
    // Forty pupils, each with one trial on each axis. a runs over 0, 2, 4, 6, 8 and b over 0 to
    // 14, so every pupil is different: k = 7 gives a = 4 and b = 2. On an axis the distance equals
    // the coordinate.
    for (int k = 0; k < 40; ++k) {
        const int a = k % 5 * 2;
        const int b = k / 5 * 2;
        files.push_back({"pupil" + std::to_string(k) + ".csv",
                         "平面移動\r\n1," + std::to_string(a) + ",0," + distance(a) + "\r\n2,0," + std::to_string(b) + "," +
                             distance(b) + "\r\n",
                         {}});
    }
    files.push_back(Fixture("copy-after-20.txt"));
    files.push_back(Fixture("ランダムウォーク-20261214-091500.csv"));
    files.push_back(kPicture);
    w.drop(files);
    const auto lines = listed();
    // 46 lines: one heading, two for the partial copy, two for the picture, forty pupils, and the
    // full file the copy was taken from.
    EXPECT_EQ(lines.size(), 1 + 2 + 2 + 40 + 1) << "a heading, the copy and the picture with their reasons, every pupil";
    EXPECT_EQ(lines[1], "! × copy-after-20　平面移動　20 回");
    // The partial copy is flagged with the name of the file it matches and the line it starts
    // from.
    EXPECT_EQ(lines[2], "! 　　ほかの結果の途中までと同じです：「ランダムウォーク-20261214-091500.csv」（1 行目から）");
    EXPECT_EQ(lines[3], "! × 写真.png　数えたものはありません");
}

// One screen or tab size: `area` is empty when the platform gives no size, and `listBeside` is
// whether the list should sit right of the chart.
struct AreaCase {
    const char* name;
    std::optional<forms::TwipsRect> area;
    bool listBeside;
};

// The window is seen whole wherever the screen or the tab allows: the list beside the charts when
// there is room, the charts lower when there is little.
TEST_F(ClassWindowTest, TheWindowFitsTheRoomThePlatformGivesIt)
{
    for (const AreaCase& c : {AreaCase{"unknown", std::nullopt, false},
                              AreaCase{"a tab as wide as the main window", forms::TwipsRect{2910, 1485, 9900, 9345}, false},
                              AreaCase{"a projector's laptop", forms::TwipsRect{0, 450, 13650, 6000}, false},
                              AreaCase{"a wide tab", forms::TwipsRect{2910, 1485, 20250, 9000}, true}}) {
        SCOPED_TRACE(c.name);
        // The area is set before opening so the window lays itself out for it.
        runtime.area = c.area;
        Window& w = open();
        const forms::TwipsRect window = w.innerArea;
        const forms::TwipsRect list = w.boxes.at("ListRead");
        const forms::TwipsRect chart = w.boxes.at("PictureChart");
        // A known area must hold the whole window.
        if (c.area) {
            EXPECT_GE(window.left, c.area->left);
            EXPECT_GE(window.top, c.area->top);
            EXPECT_LE(window.left + window.width, c.area->left + c.area->width);
            EXPECT_LE(window.top + window.height, c.area->top + c.area->height);
        } else {
            // With no area given, the window keeps its own height of 8220 twips.
            EXPECT_EQ(window.height, 8220);
        }
        // Beside means the list starts at or past the chart's right edge.
        EXPECT_EQ(list.left >= chart.left + chart.width, c.listBeside);
        EXPECT_LE(list.top + list.height, window.height);
        EXPECT_LE(list.left + list.width, window.width);
        EXPECT_GE(list.height, 1200) << "a few lines at the least";
        EXPECT_GE(chart.height, 1800);
        // The window is closed and posted work run, so the next case opens a fresh window.
        w.get<Button>("CommandClose").click();
        runtime.runPosted();
    }
}

// A reload of the page gives the class's results back, as it gives the run back.
TEST_F(ClassWindowTest, AReloadKeepsThePool)
{
    Window& w = open();
    runtime.clipboard = Fixture("names-between.txt").bytes;
    w.choose("貼り付け");
    w.drop({kPicture});
    // Posted work must run for the pool to be kept.
    runtime.runPosted(); // kept once drawn
    const std::vector<std::string> before = listed();

    // A second runtime given the first one's kept store stands for the reloaded page.
    Runtime reloaded;
    reloaded.kept = runtime.kept;
    RecordingMMControl sound2;
    help::MessageBoxExitQuestion question2{reloaded};
    app::Form1 page(reloaded, random, sound2, question2);
    page.Form_Load();
    page.Show();
    // The kept results are restored before the class window opens again.
    page.restoreKeptResults();
    reloaded.window("Form1")->choose("クラスの結果を集める...");
    Window* again = reloaded.window("FormClass");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get<Text>("LabelCount").caption, "平面移動　3 人　153 回");
    std::vector<std::string> after;
    for (const forms::ListLine& line : again->get<Lines>("ListRead").lines)
        after.push_back((line.attention ? "! " : "") + line.text);
    // The reloaded list matches line for line, flags included.
    EXPECT_EQ(after, before);

    // Clearing on the first page empties its kept entry once posted work has run.
    w.choose("すべて消す");
    runtime.runPosted();
    EXPECT_EQ(runtime.kept[forms::Kept::ClassResults], "");
}

} // namespace
