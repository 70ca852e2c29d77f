// The windows written against the forms interface, on the recording runtime: the wiring of the
// main window, the windows it opens, the exit question answered after its handler has returned
// (as in a browser), and what the windows draw, without Qt or a display.

#include "app/form1.h"
#include "app/keptresults.h"
#include "help/exitquestion.h"
#include "tests/engine/fakes/scriptedrandom.h"
#include "tests/forms/fakes/recordingforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct Form1TestAccess {
    static forms::recording::Timer& Timer1(Form1& form) { return dynamic_cast<forms::recording::Timer&>(*form.Timer1); }
    static forms::recording::Timer& Timer2(Form1& form) { return dynamic_cast<forms::recording::Timer&>(*form.Timer2); }
};

} // namespace app

namespace {

using namespace forms::recording;

std::vector<std::string> cue(const std::string& file)
{
    return {"Stop", "Close", "FileName " + file, "Open", "Sound"};
}

class WindowsTest : public testing::Test {
protected:
    WindowsTest()
    {
        form = std::make_unique<app::Form1>(runtime, random, sound, question);
        form->Form_Load();
        form->Show();
    }

    Window& main() const { return *runtime.window("Form1"); }
    Button& button(const char* name) const { return main().get<Button>(name); }
    std::string caption(const std::string& name) const { return main().get<Text>(name).caption; }
    Timer& Timer1() { return app::Form1TestAccess::Timer1(*form); }
    Timer& Timer2() { return app::Form1TestAccess::Timer2(*form); }

    // One whole trial on the scripted walk: the tick that begins it, 30 staggers and the tick
    // that records it.
    void trial(std::string_view directions)
    {
        Timer2().tick();
        random.pushDirections(directions);
        for (int n = 0; n < 31; ++n)
            Timer1().tick();
    }

    Runtime runtime;
    rw::fakes::ScriptedRandom random;
    RecordingMMControl sound;
    help::MessageBoxExitQuestion question{runtime};
    std::unique_ptr<app::Form1> form;
};

TEST_F(WindowsTest, ARecordedTrialReachesTheTableTheReadoutsAndTheSprite)
{
    EXPECT_TRUE(main().get<Option>("Option1").Value());
    EXPECT_FALSE(button("Command5").Enabled());
    EXPECT_EQ(caption("Label6"), "0");

    button("Command6").click();
    EXPECT_FALSE(button("Command6").Enabled());
    EXPECT_TRUE(button("Command7").Enabled());
    trial("3333" "44" "131313131313131313131313"); // ends at shown (-4, 2)

    EXPECT_EQ(caption("Label2"), "-4");
    EXPECT_EQ(caption("Label4"), "2");
    EXPECT_EQ(caption("Label6"), "30");
    EXPECT_EQ(caption("Label72"), "1");
    EXPECT_EQ(caption("xz(1)"), "-4");
    EXPECT_EQ(caption("yz(1)"), "2");
    EXPECT_EQ(caption("kr(1)"), "4.5");
    EXPECT_EQ(main().get<Text>("kr(1)").accessibleDescription, "4.5");
    EXPECT_EQ(caption("Label74"), "4.5");
    const auto& sprite = main().get<Figure>("Picture2");
    EXPECT_EQ(sprite.left, 11);
    EXPECT_EQ(sprite.top, 17);
    EXPECT_FALSE(Timer1().Enabled());
    EXPECT_NE(std::find(runtime.traced.begin(), runtime.traced.end(), "trial 1 recorded"), runtime.traced.end());
}

// A browser tab keeps the recorded trials across a reload: they come back as after a stop, with
// the table, the average, the counters and the mode as they were, and the run goes on from there.
TEST_F(WindowsTest, KeptTrialsComeBackAfterAReloadAsAfterAStop)
{
    EXPECT_EQ(runtime.kept[forms::Kept::Results], "");
    main().get<Option>("Option2").click();
    button("Command6").click();
    trial("3333" "13131313131313131313131313");
    trial("111111" "313131313131313131313131");
    EXPECT_EQ(runtime.kept[forms::Kept::Results], "randomwalk 1 linear " + caption("xz(1)") + ",0 " + caption("xz(2)") + ",0");
    EXPECT_NE(caption("xz(1)"), caption("xz(2)"));
    EXPECT_TRUE(runtime.unsaved) << "leaving would lose them";
    main().choose("結果をコピー");
    EXPECT_FALSE(runtime.unsaved) << "copied";
    const std::vector<std::string> table = {caption("xz(1)"), caption("kr(1)"), caption("xz(2)"), caption("kr(2)"),
                                            caption("Label74")};

    // The page is reloaded during the third trial: a new program in the same tab.
    Timer2().tick();
    random.pushDirections("1");
    Timer1().tick();
    Runtime reloaded;
    reloaded.kept = runtime.kept;
    app::Form1 again(reloaded, random, sound, question);
    again.Form_Load();
    again.Show();
    again.restoreKeptResults();
    Window& w = *reloaded.window("Form1");
    auto shown = [&](const char* name) { return w.get<Text>(name).caption; };
    EXPECT_EQ((std::vector<std::string>{shown("xz(1)"), shown("kr(1)"), shown("xz(2)"), shown("kr(2)"), shown("Label74")}),
              table);
    EXPECT_EQ(shown("kr(3)"), "") << "the trial under way is not kept";
    EXPECT_TRUE(w.get<Option>("Option2").Value());
    EXPECT_FALSE(w.get<Option>("Option1").Enabled()) << "the mode stays locked";
    EXPECT_TRUE(w.get<Button>("Command6").Enabled());
    EXPECT_FALSE(w.get<Button>("Command7").Enabled());
    EXPECT_TRUE(w.get<Button>("Command5").Enabled());
    EXPECT_TRUE(reloaded.unsaved);

    // The chart counts the kept trials, and the start button goes on with trial 3.
    w.get<Button>("Command5").click();
    ASSERT_NE(reloaded.window("Form2"), nullptr) << "the x chart of linear mode";
    reloaded.window("Form2")->get<Button>("Command1").click();
    reloaded.runPosted();
    w.get<Button>("Command6").click();
    app::Form1TestAccess::Timer2(again).tick();
    EXPECT_EQ(shown("Label72"), "3");

    // 初期化 forgets them.
    w.get<Button>("Command7").click();
    random.pushDirections(std::string(30, '1'));
    for (int n = 0; n < 31; ++n)
        app::Form1TestAccess::Timer1(again).tick();
    w.get<Button>("Command4").click();
    EXPECT_EQ(reloaded.kept[forms::Kept::Results], "");
    EXPECT_FALSE(reloaded.unsaved);
}

TEST(KeptResults, OnlyWhatTheProgramWroteComesBack)
{
    const std::pair<const char*, bool> cases[] = {
        {"randomwalk 1 planar 2,-4 0,6", true},
        {"randomwalk 1 linear -15,0 15,0", true},
        {"", false},
        {"randomwalk 1 planar", false},          // no trial
        {"randomwalk 2 planar 1,1", false},      // another version
        {"randomwalk 1 diagonal 1,1", false},
        {"randomwalk 1 linear 2,2", false},      // off the axis in linear mode
        {"randomwalk 1 linear 16,0 -17,0", true}, // past the walls, as linear walks rarely go
        {"randomwalk 1 planar 31,0", false},     // farther than 30 staggers go
        {"randomwalk 1 planar 1;1", false},
        {"randomwalk 1 planar 1,1x", false},
    };
    for (const auto& [text, good] : cases)
        EXPECT_EQ(app::parseKept(text).has_value(), good) << text;
    std::string many = "randomwalk 1 planar";
    for (int n = 0; n < 52; ++n)
        many += " 0,0";
    EXPECT_FALSE(app::parseKept(many)) << "more trials than a run has";
}

// Screen readers get each block of the result table as a table: trial numbers over the columns,
// the headings before the rows.
TEST_F(WindowsTest, ResultBlocksAreTablesForScreenReaders)
{
    ASSERT_EQ(main().tables.size(), 3u);
    const auto& second = main().tables.at("結果 18〜34回目");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0][0], "Label34");
    EXPECT_EQ(second[0][1], "Label23"); // trial 18's number
    EXPECT_EQ(second[2][0], "Label32");
    EXPECT_EQ(second[2][1], "yz(18)");
    EXPECT_EQ(second[3][17], "kr(34)");
    for (const auto& row : second)
        EXPECT_EQ(row.size(), 18u);
}

TEST_F(WindowsTest, TheActivationDrawsTheWalkFieldOverItsImage)
{
    const auto& field = main().get<Canvas>("Picture1");
    ASSERT_GE(field.drawn.size(), 2u);
    EXPECT_EQ(field.drawn[0], "Line 0 20 36 20 #ffffff");
    EXPECT_EQ(field.drawn[1], "Line 18 0 18 40 #ffffff");
    const std::size_t once = field.drawn.size();

    button("Command8").click(); // the help window, then back to the main window
    runtime.window("Form4")->get<Button>("Command1").click();
    runtime.runPosted();
    EXPECT_EQ(field.drawn.size(), 2 * once) << "drawn again over the image, not cleared";
}

// The browser cannot wait for the answer: the exit button's handler returns with the question
// open, the walk goes on, and only a Yes given later ends the program.
TEST_F(WindowsTest, ExitQuestionAnsweredLaterEndsOnlyOnYes)
{
    button("Command6").click();
    Timer2().tick();
    button("Command7").click(); // stopped with the trial under way: exit usable, Timer1 still on
    ASSERT_TRUE(button("Command3").Enabled());

    button("Command3").click();
    EXPECT_EQ(sound.log, cue("endpinpon.wav"));
    ASSERT_EQ(runtime.questions.size(), 1u);
    EXPECT_EQ(runtime.questions[0].prompt, "終了していいですか？");
    EXPECT_EQ(runtime.questions[0].title, "ランダムウォーク");
    EXPECT_EQ(runtime.questions[0].buttons, forms::vbYesNo);
    EXPECT_EQ(runtime.questions[0].owner, "Form1");
    random.pushDirections("1");
    Timer1().tick(); // the handler has returned: the walker goes on meanwhile
    EXPECT_EQ(caption("Label6"), "1");

    runtime.answer(forms::vbNo);
    EXPECT_EQ(runtime.ends, 0);
    EXPECT_TRUE(Timer1().Enabled());

    button("Command3").click();
    runtime.answer(forms::vbYes);
    EXPECT_EQ(runtime.ends, 1);
    EXPECT_FALSE(Timer1().Enabled());
    EXPECT_FALSE(Timer2().Enabled());
}

TEST_F(WindowsTest, GraphWindowDrawsTheCountersAndLaysTheTheoryOnItsLayer)
{
    button("Command6").click();
    std::string thereAndBack;
    for (int n = 0; n < 15; ++n)
        thereAndBack += "13";
    trial(thereAndBack); // back at the origin: class 0
    button("Command7").click();
    button("Command5").click();

    Window* chart = runtime.window("Form3");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(runtime.window("Form2"), nullptr);
    auto& picture = chart->get<Canvas>("Picture1");
    const auto bars = std::count_if(picture.drawn.begin(), picture.drawn.end(),
                                    [](const std::string& line) { return line.ends_with("#0000ff filled"); });
    EXPECT_EQ(bars, 15);
    EXPECT_NE(std::find(picture.drawn.begin(), picture.drawn.end(), "Box 3 35 4 34 #0000ff filled"), picture.drawn.end())
        << "the one trial counts in class 0";
    EXPECT_TRUE(picture.layer().empty());

    const std::size_t drawn = picture.drawn.size();
    chart->choose("理論値を重ねる");
    const std::vector<std::string> marks = picture.layer();
    ASSERT_EQ(marks.size(), 16u); // a mark per class and the label
    EXPECT_TRUE(marks[0].ends_with("#ff0000 filled"));
    EXPECT_TRUE(marks.back().starts_with("Print")) << marks.back();
    EXPECT_NE(marks.back().find("赤：理論値（1回）"), std::string::npos);
    EXPECT_EQ(picture.drawn.size(), drawn) << "nothing goes into the image";
    EXPECT_EQ(picture.ForeColor(), forms::Colour::windowText()) << "the chart's text colour is back";

    chart->choose("画像を保存...");
    ASSERT_EQ(runtime.saved.size(), 1u);
    EXPECT_EQ(runtime.saved[0].stem, "ランダムウォーク-グラフ");
    EXPECT_EQ(runtime.saved[0].suffix, "png");
    EXPECT_EQ(runtime.saved[0].data, "png Picture1");

    chart->get<Button>("Command1").click();
    EXPECT_TRUE(chart->unloaded);
    runtime.runPosted();
    EXPECT_EQ(runtime.window("Form3"), nullptr) << "the window goes with its form";
    button("Command6").click(); // the activation took the graph button; a stop gives it back
    button("Command7").click();
    button("Command5").click();
    ASSERT_NE(runtime.window("Form3"), nullptr) << "shown again, a new one";
    EXPECT_TRUE(runtime.window("Form3")->get<Canvas>("Picture1").layer().empty()) << "the marks start off";
}

TEST_F(WindowsTest, ResultMenuCopiesAndSavesOnlyOnceATrialIsRecorded)
{
    const auto entryEnabled = [this](const char* text) {
        for (const auto& item : main().menu()) {
            if (item->text == text)
                return item->enabled;
        }
        return false;
    };
    EXPECT_FALSE(entryEnabled("結果をコピー"));
    main().choose("結果をコピー");
    EXPECT_EQ(runtime.clipboard, "");

    button("Command6").click();
    trial("1313131313131313131313131313" "44"); // ends at (0, 2)
    EXPECT_TRUE(entryEnabled("結果をコピー"));
    EXPECT_TRUE(entryEnabled("結果を保存..."));
    main().choose("結果をコピー");
    EXPECT_EQ(runtime.clipboard, "平面移動\n回数\tｘ座標\tｙ座標\t距離\n1\t0\t2\t2.0\n平均\t\t\t2.0\n");
    main().choose("結果を保存...");
    ASSERT_EQ(runtime.saved.size(), 1u);
    EXPECT_EQ(runtime.saved[0].data,
              "\xEF\xBB\xBF平面移動\r\n回数,ｘ座標,ｙ座標,距離\r\n1,0,2,2.0\r\n平均,,,2.0\r\n");
}

TEST_F(WindowsTest, HelpWindowPrintsItsTextAfreshAtEveryActivation)
{
    button("Command8").click();
    EXPECT_EQ(sound.log, cue("pinpon.wav"));
    Window* helpWindow = runtime.window("Form4");
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->iconHidden);
    auto& picture = helpWindow->get<Canvas>("Picture1");
    EXPECT_TRUE(picture.condensed);
    ASSERT_EQ(picture.drawn.size(), std::size_t(help::kHelpLineCount));
    EXPECT_EQ(picture.drawn.front(), "Print 0 1 　【問　　題】 #000000");
    EXPECT_EQ(picture.drawn[help::kProblemLineCount], "Print 0 13 　【操作方法】 #000000");

    main().activate();
    helpWindow->activate();
    EXPECT_EQ(picture.drawn.size(), std::size_t(help::kHelpLineCount)) << "cleared before it prints";
    EXPECT_EQ(helpWindow->tabOrder, (std::vector<std::string>{"Command1", "Picture1"}));
    EXPECT_TRUE(helpWindow->get<Button>("Command1").focused());
}

} // namespace
