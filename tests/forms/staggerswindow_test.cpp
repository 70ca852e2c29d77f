// The window in which the number of staggers changes, on the recording runtime: opened from the
// main window's menu, the number typed, stepped and jumped by 4, both fields and both modes said in
// a pupil's words and drawn on the law's chart, the trials made at once, and what it leaves alone.

#include "app/form1.h"
#include "graphs/staggerswindow.h"
#include "help/exitquestion.h"
#include "tests/engine/fakes/scriptedrandom.h"
#include "tests/forms/fakes/recordingforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace forms::recording;

class StaggersWindowTest : public testing::Test {
protected:
    StaggersWindowTest()
    {
        form = std::make_unique<app::Form1>(runtime, random, sound, question);
        form->seedStaggersTrials(2026);
        form->Form_Load();
        form->Show();
    }

    Window& open()
    {
        runtime.window("Form1")->choose("ふらつき回数を変えて調べる...");
        Window* staggers = runtime.window("FormStaggers");
        if (!staggers)
            throw std::logic_error("the window did not open");
        return *staggers;
    }
    static std::string caption(Window& w, const char* label) { return w.get<Text>(label).caption; }
    static Number& number(Window& w) { return w.get<Number>("NumberStaggers"); }
    static graphs::StaggersWindow& staggers(Window& w) { return dynamic_cast<graphs::StaggersWindow&>(w.events()); }
    // The lines a picture drew in a colour.
    static long linesIn(Window& w, const char* picture, const std::string& colour)
    {
        const auto& drawn = w.get<Canvas>(picture).drawn;
        return std::count_if(drawn.begin(), drawn.end(),
                             [&](const std::string& l) { return l.starts_with("Line ") && l.ends_with(" " + colour); });
    }
    static bool printed(Window& w, const char* picture, const std::string& text)
    {
        const auto& drawn = w.get<Canvas>(picture).drawn;
        return std::any_of(drawn.begin(), drawn.end(), [&](const std::string& l) {
            return l.starts_with("Print ") && l.find(" " + text + " ") != std::string::npos;
        });
    }

    Runtime runtime;
    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    help::MessageBoxExitQuestion question{runtime};
    std::unique_ptr<app::Form1> form;
};

// A window never opened changes nothing: the main window's menu gains its entry, and that is all.
TEST_F(StaggersWindowTest, TheMainWindowGainsOneMenuEntryAndTheWindowOpensAtThirtyStaggers)
{
    std::vector<std::string> entries;
    for (const auto& item : runtime.window("Form1")->menu())
        entries.push_back(item->text);
    EXPECT_EQ(entries, (std::vector<std::string>{"結果をコピー", "結果を保存...", "", "クラスの結果を集める...",
                                                 "ふらつき回数を変えて調べる..."}));
    EXPECT_EQ(runtime.window("FormStaggers"), nullptr);

    Window& w = open();
    EXPECT_EQ(w.caption, "ふらつき回数を変えて調べる");
    EXPECT_EQ(number(w).Value(), 30);
    EXPECT_TRUE(w.get<Option>("OptionPlanar").Value());
    EXPECT_TRUE(w.get<Option>("OptionOpen").Value());
    EXPECT_TRUE(number(w).focused()) << "a pupil types the number at once";
    EXPECT_EQ(caption(w, "LabelSaid"), "30 回ふらつくと、平均で 4.9 ぐらい離れます");
    EXPECT_EQ(caption(w, "LabelMean"), "距離の平均　4.86（30 回では 4.86）");
    EXPECT_EQ(caption(w, "LabelTry"), "まだためしていません");

    // What it works out between events (the laws up to 1000 staggers) changes nothing shown.
    const std::vector<std::string> law = w.get<Canvas>("PictureLaw").drawn;
    runtime.runPosted();
    EXPECT_EQ(w.get<Canvas>("PictureLaw").drawn, law);
    EXPECT_EQ(staggers(w).largest(), 30);
}

TEST_F(StaggersWindowTest, TheWindowOpensInTheModeTheMainWindowShows)
{
    runtime.window("Form1")->get<Option>("Option2").click();
    Window& w = open();
    EXPECT_TRUE(w.get<Option>("OptionLinear").Value());
    EXPECT_EQ(caption(w, "LabelMean"), "｜ｘ｜の平均　4.33（30 回では 4.33）");
}

struct SaidCase {
    const char* name;
    const char* mode;  // the option chosen
    const char* field; // the option chosen
    const char* typed;
    const char* mean;
    const char* said;
};

// The numbers of the lesson's second part (exact means of both fields), in the words a pupil reads.
TEST_F(StaggersWindowTest, TheNumberTypedIsSaidForEachModeAndField)
{
    Window& w = open();
    for (const SaidCase& c : {
             SaidCase{"planar, open, 120", "OptionPlanar", "OptionOpen", "120", "距離の平均　9.71（30 回では 4.86）",
                      "120 回ふらつくと、平均で 9.7 ぐらい離れます（30 回の 2.0 倍）"},
             SaidCase{"planar, edged, 120", "OptionPlanar", "OptionEdged", "120", "距離の平均　9.14（30 回では 4.86）",
                      "120 回ふらつくと、平均で 9.1 ぐらい離れます（30 回の 1.9 倍）"},
             SaidCase{"planar, edged, 100", "OptionPlanar", "OptionEdged", "100", "距離の平均　8.55（30 回では 4.86）",
                      "100 回ふらつくと、平均で 8.5 ぐらい離れます（30 回の 1.8 倍）"},
             SaidCase{"planar, open, 100", "OptionPlanar", "OptionOpen", "100", "距離の平均　8.87（30 回では 4.86）",
                      "100 回ふらつくと、平均で 8.9 ぐらい離れます（30 回の 1.8 倍）"},
             SaidCase{"planar, open, 480", "OptionPlanar", "OptionOpen", "480", "距離の平均　19.42（30 回では 4.86）",
                      "480 回ふらつくと、平均で 19.4 ぐらい離れます（30 回の 4.0 倍）"},
             SaidCase{"planar, edged, 480", "OptionPlanar", "OptionEdged", "480", "距離の平均　11.43（30 回では 4.86）",
                      "480 回ふらつくと、平均で 11.4 ぐらい離れます（30 回の 2.4 倍）"},
             SaidCase{"linear, open, 120", "OptionLinear", "OptionOpen", "120", "｜ｘ｜の平均　8.72（30 回では 4.33）",
                      "120 回ふらつくと、平均で 8.7 ぐらい離れます（30 回の 2.0 倍）"},
             SaidCase{"linear, edged, 120", "OptionLinear", "OptionEdged", "120", "｜ｘ｜の平均　7.37（30 回では 4.32）",
                      "120 回ふらつくと、平均で 7.4 ぐらい離れます（30 回の 1.7 倍）"},
             SaidCase{"linear, edged, 100", "OptionLinear", "OptionEdged", "100", "｜ｘ｜の平均　7.06（30 回では 4.32）",
                      "100 回ふらつくと、平均で 7.1 ぐらい離れます（30 回の 1.6 倍）"},
             SaidCase{"linear, open, 100", "OptionLinear", "OptionOpen", "100", "｜ｘ｜の平均　7.96（30 回では 4.33）",
                      "100 回ふらつくと、平均で 8.0 ぐらい離れます（30 回の 1.8 倍）"},
             SaidCase{"linear, open, 10", "OptionLinear", "OptionOpen", "10", "｜ｘ｜の平均　2.46（30 回では 4.33）",
                      "10 回ふらつくと、平均で 2.5 ぐらい離れます（30 回の 0.6 倍）"},
             SaidCase{"planar, edged, 10", "OptionPlanar", "OptionEdged", "10", "距離の平均　2.80（30 回では 4.86）",
                      "10 回ふらつくと、平均で 2.8 ぐらい離れます（30 回の 0.6 倍）"},
         }) {
        SCOPED_TRACE(c.name);
        w.get<Option>(c.mode).click();
        w.get<Option>(c.field).click();
        number(w).type(c.typed);
        EXPECT_EQ(number(w).Value(), std::atoi(c.typed));
        EXPECT_EQ(caption(w, "LabelMean"), c.mean);
        EXPECT_EQ(caption(w, "LabelSaid"), c.said);
        // The two groups of options are apart: a field leaves the mode chosen, and the other way round.
        EXPECT_TRUE(w.get<Option>(c.mode).Value());
        EXPECT_TRUE(w.get<Option>(c.field).Value());
    }
}

TEST_F(StaggersWindowTest, WhatIsTypedOutsideOneToAThousandIsNoChange)
{
    Window& w = open();
    number(w).type("0");
    EXPECT_EQ(number(w).Value(), 30);
    number(w).type("1200"); // 1, 12 and 120 on the way
    EXPECT_EQ(number(w).Value(), 120);
    number(w).type("abc");
    EXPECT_EQ(number(w).Value(), 120);
    EXPECT_EQ(staggers(w).staggers(), 120);
}

// 30 -> 120 -> 480, and back; the ends of the range grey what would leave it.
TEST_F(StaggersWindowTest, TheButtonsAndTheKeysStepAndJumpWithinOneToAThousand)
{
    Window& w = open();
    Button& times4 = w.get<Button>("CommandTimes4");
    Button& quarter = w.get<Button>("CommandQuarter");
    struct Step {
        const char* press;
        int staggers;
        bool down, up, quarter, times4;
    };
    for (const Step& s : {
             Step{"CommandTimes4", 120, true, true, true, true},
             Step{"CommandTimes4", 480, true, true, true, false},
             Step{"CommandTimes4", 480, true, true, true, false}, // greyed: nothing happens
             Step{"CommandQuarter", 120, true, true, true, true},
             Step{"CommandQuarter", 30, true, true, true, true},
             Step{"CommandQuarter", 8, true, true, true, true}, // 7.5 rounds to 8
             Step{"CommandQuarter", 2, true, true, true, true},
             Step{"CommandQuarter", 1, false, true, false, true}, // 0.5 rounds to 1
             Step{"CommandUp", 2, true, true, true, true},
             Step{"CommandDown", 1, false, true, false, true},
         }) {
        SCOPED_TRACE(std::string(s.press) + " to " + std::to_string(s.staggers));
        w.get<Button>(s.press).click();
        EXPECT_EQ(number(w).Value(), s.staggers);
        EXPECT_EQ(staggers(w).staggers(), s.staggers);
        EXPECT_EQ(w.get<Button>("CommandDown").Enabled(), s.down);
        EXPECT_EQ(w.get<Button>("CommandUp").Enabled(), s.up);
        EXPECT_EQ(quarter.Enabled(), s.quarter);
        EXPECT_EQ(times4.Enabled(), s.times4);
    }
    // The law's chart keeps the largest number chosen so far.
    EXPECT_EQ(staggers(w).largest(), 480);
    EXPECT_TRUE(printed(w, "PictureLaw", "480"));

    number(w).step(+3);
    EXPECT_EQ(number(w).Value(), 4);
    number(w).step(-10);
    EXPECT_EQ(number(w).Value(), 1);
    number(w).type("999");
    number(w).step(+5);
    EXPECT_EQ(number(w).Value(), 1000);
    EXPECT_FALSE(w.get<Button>("CommandUp").Enabled());
    EXPECT_EQ(staggers(w).largest(), 1000);
    EXPECT_EQ(caption(w, "LabelMean"), "距離の平均　28.03（30 回では 4.86）");
}

// The pixels a colour's lines cover on the law's chart, by pixel column (a pixel is 0.1 on the
// recording canvas): each line is level or upright there, both ends included.
std::map<long, std::set<long>> pixelsOf(Window& w, const std::string& colour)
{
    std::map<long, std::set<long>> columns;
    for (const std::string& line : w.get<Canvas>("PictureLaw").drawn) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        char drawn[16] = {};
        if (std::sscanf(line.c_str(), "Line %lf %lf %lf %lf %15s", &x1, &y1, &x2, &y2, drawn) != 5 || drawn != colour)
            continue;
        const auto at = [](double v) { return std::lround(v * 10); };
        for (long x = std::min(at(x1), at(x2)); x <= std::max(at(x1), at(x2)); ++x)
            for (long y = std::min(at(y1), at(y2)); y <= std::max(at(y1), at(y2)); ++y)
                columns[x].insert(y);
    }
    return columns;
}

// The fewest pixels a curve has in a column of the plot, from its first column to its last.
std::size_t thinnest(const std::map<long, std::set<long>>& columns)
{
    std::size_t least = columns.empty() ? 0 : columns.begin()->second.size();
    for (long x = columns.begin()->first; x <= columns.rbegin()->first; ++x)
        least = std::min(least, columns.count(x) ? columns.at(x).size() : 0);
    return least;
}

// Both fields on the law's chart, each named, whole from the axis to the right end, the one shown
// drawn a pixel thicker; sqrt(N) beside them.
TEST_F(StaggersWindowTest, TheLawsChartShowsBothFieldsAndTheSquareRoot)
{
    Window& w = open();
    number(w).type("120");
    const std::string blue = "#0000ff";
    const std::string red = "#ff0000";
    for (const std::string& colour : {blue, red}) {
        const auto columns = pixelsOf(w, colour);
        ASSERT_FALSE(columns.empty()) << colour;
        EXPECT_GT(columns.rbegin()->first - columns.begin()->first, 800) << colour << ": across the plot";
    }
    EXPECT_EQ(thinnest(pixelsOf(w, red)), 2u) << "the open field is shown";
    EXPECT_EQ(thinnest(pixelsOf(w, blue)), 1u);
    EXPECT_TRUE(printed(w, "PictureLaw", "青：端あり（画面と同じ）"));
    EXPECT_TRUE(printed(w, "PictureLaw", "赤：端なし"));
    EXPECT_GT(linesIn(w, "PictureLaw", "#008000"), 30) << "sqrt(N), dashed";

    w.get<Option>("OptionEdged").click();
    EXPECT_EQ(thinnest(pixelsOf(w, blue)), 2u) << "the field's edges are shown";
    EXPECT_EQ(thinnest(pixelsOf(w, red)), 1u);
    EXPECT_TRUE(printed(w, "PictureDistribution", "端あり（画面と同じ）"));

    // What screen readers read for the chart: both fields and sqrt(N) at the numbers of the lesson.
    const auto& rows = w.described.at("PictureLaw").second;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"ふらつき回数", "端あり（画面と同じ）", "端なし", "√N"}));
    const auto at = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r[0] == "120"; });
    ASSERT_NE(at, rows.end());
    EXPECT_EQ(*at, (std::vector<std::string>{"120", "9.14", "9.71", "10.95"}));
}

// A pupil's 51 trials and a class's 2040 with the program's own generator: their mean beside the
// exact one, their histogram counting every trial, and gone once the number changes.
TEST_F(StaggersWindowTest, TheTryButtonsMakeTrialsOfTheNumberShown)
{
    Window& w = open();
    number(w).type("120");
    w.get<Button>("CommandTry").click();
    EXPECT_TRUE(caption(w, "LabelTry").starts_with("ためした 51 回の距離の平均　")) << caption(w, "LabelTry");
    EXPECT_TRUE(caption(w, "LabelTry").ends_with("（期待値 9.71）"));

    w.get<Button>("CommandTryClass").click();
    const std::string said = caption(w, "LabelTry");
    ASSERT_TRUE(said.starts_with("ためした 2040 回の距離の平均　")) << said;
    // 2040 trials of 120 staggers: the mean's spread is about 0.11 (sd 5.1 / sqrt 2040).
    const double mean = std::stod(said.substr(std::string("ためした 2040 回の距離の平均　").size()));
    EXPECT_NEAR(mean, 9.71, 0.6);
    long counted = 0;
    for (const auto& row : w.described.at("PictureTry").second) {
        if (row.size() == 3 && row[0] != "距離")
            counted += std::atol(row[1].c_str());
    }
    EXPECT_EQ(counted, 2040) << "every trial in a class or out of range";

    w.get<Option>("OptionEdged").click();
    EXPECT_EQ(caption(w, "LabelTry"), "まだためしていません");
    w.get<Button>("CommandTry").click();
    number(w).step(+1);
    EXPECT_EQ(caption(w, "LabelTry"), "まだためしていません");
}

// The same generator state makes the same trials: what the replays hold the platforms to.
TEST_F(StaggersWindowTest, TheSameSeedMakesTheSameTrials)
{
    std::string first;
    for (int k = 0; k < 2; ++k) {
        form->seedStaggersTrials(7);
        Window& w = open();
        w.get<Option>("OptionLinear").click();
        w.get<Button>("CommandTry").click();
        const std::string said = caption(w, "LabelTry");
        if (k == 0)
            first = said;
        else
            EXPECT_EQ(said, first);
        w.get<Button>("CommandClose").click();
        runtime.runPosted();
        EXPECT_EQ(runtime.window("FormStaggers"), nullptr);
    }
}

// Every control inside the window, none over another, each at least 24 pixels both ways (a
// finger's least on a page at its own size).
TEST_F(StaggersWindowTest, TheControlsLieApartInsideTheWindow)
{
    Window& w = open();
    const auto overlap = [](const forms::TwipsRect& a, const forms::TwipsRect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    };
    for (auto a = w.boxes.begin(); a != w.boxes.end(); ++a) {
        SCOPED_TRACE(a->first);
        const forms::TwipsRect& r = a->second;
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.left + r.width, w.innerArea.width);
        EXPECT_LE(r.top + r.height, w.innerArea.height);
        EXPECT_GE(std::min(r.width, r.height), 24 * 15);
        for (auto b = std::next(a); b != w.boxes.end(); ++b)
            EXPECT_FALSE(overlap(r, b->second)) << b->first;
    }
}

struct PlaceCase {
    const char* name;
    std::optional<forms::TwipsRect> area;
    bool beside; // of the main window, which it then leaves uncovered
};

TEST_F(StaggersWindowTest, TheWindowLiesBesideTheMainWindowWhereThereIsRoomAndIsSeenWhole)
{
    const forms::TwipsRect main = runtime.window("Form1")->innerArea;
    for (const PlaceCase& c : {PlaceCase{"unknown", std::nullopt, false},
                               PlaceCase{"a tab as wide as the main window", forms::TwipsRect{2910, 1845, 9900, 9345}, false},
                               PlaceCase{"a Chromebook's tab", forms::TwipsRect{2910, 1845, 21315, 9390}, true},
                               PlaceCase{"a projector's laptop", forms::TwipsRect{0, 450, 13650, 6000}, false}}) {
        SCOPED_TRACE(c.name);
        runtime.area = c.area;
        Window& w = open();
        const forms::TwipsRect r = w.innerArea;
        EXPECT_EQ(r.left >= main.left + main.width, c.beside);
        // Within the room where it fits in it; from its left edge where it is wider (the page then
        // scales its windows down to fit).
        if (c.area) {
            EXPECT_GE(r.left, c.area->left);
            EXPECT_LE(r.left + r.width, std::max(c.area->left + c.area->width, c.area->left + r.width));
        }
        w.get<Button>("CommandClose").click();
        runtime.runPosted();
    }
}

TEST_F(StaggersWindowTest, TheMenuCopiesTheMeansOfBothFields)
{
    Window& w = open();
    w.choose("表をコピー");
    EXPECT_NE(runtime.clipboard.find("ふらつき回数\t端あり（画面と同じ）\t端なし\t√N\n"), std::string::npos);
    EXPECT_NE(runtime.clipboard.find("\n480\t11.43\t19.42\t21.91\n"), std::string::npos) << runtime.clipboard;
    EXPECT_NE(runtime.clipboard.find("\n10\t2.80\t2.80\t3.16\n"), std::string::npos) << runtime.clipboard;
    w.choose("平均のグラフを保存...");
    ASSERT_EQ(runtime.saved.size(), 1u);
    EXPECT_EQ(runtime.saved[0].data, "png PictureLaw");
}

} // namespace
