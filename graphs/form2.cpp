#include "graphs/form2.h"

#include "graphs/chart.h"

#include <array>

namespace graphs {

namespace {

// Each y-axis number stands half a unit above the level of its count, right of the axis.
constexpr std::array<ChartText, 6> kCountNumbers{{
    {4.5, "30"}, {9.5, "25"}, {14.5, "20"}, {19.5, "15"}, {24.5, "10"}, {29.5, "5"},
}};

// Under the bars of k = 3, 7, ..., 27: the x coordinates -12, -8, ..., 12.
constexpr std::array<ChartText, 7> kCoordinateNumbers{{
    {6, "-12"}, {10.3, "-8"}, {14.3, "-4"}, {18.3, "0"}, {22.3, "4"}, {26.3, "8"}, {30, "12"},
}};

// The theory label stands under the axis note, above the dashed line of 30 and right of the y-axis
// numbers.
constexpr double kTheoryLabelTop = 2.7;

} // namespace

Form2::Form2(forms::Runtime& runtime, std::span<const float, rw::kCounterCount> dosu,
             std::function<int()> recordedTrials)
    : GraphWindow(runtime, "Form2", "ｘ座標の度数分布", {3855, 2610, 7605, 6465}, dosu, std::move(recordedTrials), 37,
                  Theory{rw::Mode::Linear, rw::kCounterCount, kTheoryLabelTop})
{
    // The picture area comes first, so it holds the focus when the window opens.
    forms::Control* const order[] = {Picture1, Command1};
    window().setTabOrder(order);
    Picture1->SetFocus();
}

void Form2::Form_Activate()
{
    forms::Picture& p = *Picture1;
    const forms::Colour black = forms::QBColor(0);

    p.Line({2, 35}, {35, 35}, black);
    p.Line({18.5, 35}, {18.5, 1}, black);
    for (i = 30; i >= 5; i -= 5)
        p.Line({18, double(i)}, {18.5, double(i)}, black);

    p.printAt(19, 1, "(度数)");
    for (const ChartText& number : kCountNumbers)
        p.printAt(19.3, number.at, number.text);
    p.printAt(30, 1, "(横軸はｘ座標)");
    p.printAt(35, 33.5, "ｘ");

    // Broken between 18.3 and 21, where the y-axis numbers stand.
    drawGridDashes(p, i, j, 2, 18);
    drawGridDashes(p, i, j, 21, 35);

    for (const ChartText& number : kCoordinateNumbers)
        printUnderAxis(p, number.at, number.text);

    // Last, so the bars cover whatever they overlap. A count of 0 is a box of no height on the
    // baseline; a count above 35 runs past the top edge and is cut off there.
    for (i = 0; i <= 30; ++i) {
        const float top = 35.0f - m_dosu[i];
        p.Box({3.0 + i, 35}, {4.0 + i, double(top)}, forms::QBColor(9), true);
    }
    chartDrawn();
}

} // namespace graphs
