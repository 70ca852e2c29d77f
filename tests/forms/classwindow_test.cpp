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
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace forms::recording;

const std::string kBom = "\xEF\xBB\xBF";
// Saved by the main window: three planar trials, in classes 1, 0 and 4.
const forms::OpenedFile kPlanarFile{
    "ランダムウォーク-20261214-090507.csv",
    kBom + "平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,2,0,2.0\r\n2,0,0,.0\r\n3,3,-5,5.8\r\n平均,,,2.6\r\n", {}};
const forms::OpenedFile kLinearFile{
    "ランダムウォーク-20261214-090508.csv", kBom + "直線移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,-4,0,4.0\r\n2,6,0,6.0\r\n", {}};
const forms::OpenedFile kPicture{"写真.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", {}};
// Copied with 結果をコピー: two planar trials.
const std::string kCopied = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t-1\t1\t1.4\n2\t4\t-2\t4.5\n平均\t\t\t3.0\n";

class ClassWindowTest : public testing::Test {
protected:
    ClassWindowTest()
    {
        form = std::make_unique<app::Form1>(runtime, random, sound, question);
        form->Form_Load();
        form->Show();
    }

    Window& open()
    {
        runtime.window("Form1")->choose("クラスの結果を集める...");
        Window* classWindow = runtime.window("FormClass");
        if (!classWindow)
            throw std::logic_error("the class window did not open");
        return *classWindow;
    }
    std::string caption(Window& w, const char* label) const { return w.get<Text>(label).caption; }
    std::vector<std::string> listed() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : runtime.window("FormClass")->get<Canvas>("PictureList").drawn) {
            if (line.starts_with("Print "))
                lines.push_back(line);
        }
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
    EXPECT_EQ(caption(w, "LabelMean").substr(0, caption(w, "LabelMean").find("（")), "距離の平均　2.61");
    // The file that is no results comes first in the list, with its reason; the others count.
    const auto lines = listed();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("読んだもの：3 件"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("写真.png"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("結果のファイルではありません"), std::string::npos) << lines[2];
    EXPECT_TRUE(listSays("ランダムウォーク-20261214-090508.csv　直線移動　1 人　2 回"));

    // The other mode on request, never mixed with this one.
    w.get<Option>("OptionLinear").click();
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
    EXPECT_NE(caption(w, "LabelMean").find("｜ｘ｜の平均　5.00"), std::string::npos) << caption(w, "LabelMean");
    EXPECT_NE(caption(w, "LabelMean").find("ｘの平均　1.00"), std::string::npos) << caption(w, "LabelMean");

    // A cancelled dialog adds nothing.
    runtime.filesToOpen.clear();
    w.choose("ファイルを追加...");
    EXPECT_EQ(runtime.openTitles.size(), 2u);
    EXPECT_EQ(caption(w, "LabelCount"), "直線移動　1 人　2 回");
}

TEST_F(ClassWindowTest, TheModeWithDataIsShownWhenTheOtherHasNone)
{
    Window& w = open();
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
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　1 人　2 回");
    EXPECT_TRUE(listSays("貼り付け 1　平面移動　1 人　2 回"));

    w.choose("貼り付け");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　1 人　2 回") << "the same results again count once";
    EXPECT_TRUE(listSays("すでに読んだ結果と同じです"));

    // The saved file of results already pasted, as CSV: the same pupil.
    w.drop({kPlanarFile});
    runtime.clipboard = "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t2\t0\t2.0\n2\t0\t0\t.0\n3\t3\t-5\t5.8\n";
    w.choose("貼り付け");
    EXPECT_EQ(caption(w, "LabelCount"), "平面移動　2 人　5 回");
}

TEST_F(ClassWindowTest, TheTableIsCopiedAndSavedAsThePoolWritesItAndTheEntriesWaitForData)
{
    Window& w = open();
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
    EXPECT_EQ(runtime.saved[1].data, "png PictureChart");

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
    const auto& drawn = w.get<Canvas>("PictureChart").drawn;
    const auto bars = std::count_if(drawn.begin(), drawn.end(), [](const std::string& line) {
        return line.starts_with("Box ") && line.ends_with("#0000ff filled");
    });
    EXPECT_EQ(bars, 3) << "three trials in three classes";
    // The count numbers left of the axis go no higher than one bar needs: 0 and 1.
    std::vector<std::string> numbers;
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
    w.choose("理論値を隠す");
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
    runtime.runPosted();
    EXPECT_EQ(runtime.window("FormClass"), nullptr);
    Window& again = open();
    EXPECT_EQ(caption(again, "LabelCount"), "平面移動　1 人　3 回");
}

} // namespace
