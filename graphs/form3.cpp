#include "graphs/form3.h"

#include "graphs/chart.h"

#include "engine/walkrule.h"

#include <array>

namespace graphs {

namespace {

// Each y-axis number stands half a unit above the level of its count, left of the axis.
constexpr std::array<ChartText, 6> kCountNumbers{{
    {4.5, "30"}, {9.5, "25"}, {14.5, "20"}, {19.5, "15"}, {24.5, "10"}, {29.5, " 5"},
}};

// Every second boundary between bars, 0.3 left of it: x = 4, 6, ..., 18 stand for the
// distances 1, 3, ..., 15 times sqrt(2).
constexpr double kFirstDistanceNumber = 3.7;

// The theory label stands above the two notes, right of the y axis.
constexpr double kTheoryLabelTop = 0.4;

} // namespace

Form3::Form3(forms::Runtime& runtime, std::span<const float, rw::kCounterCount> dosu,
             std::function<int()> recordedTrials)
    : GraphWindow(runtime, "Form3", "原点からの距離の度数分布", {3855, 2610, 7605, 6435}, dosu, std::move(recordedTrials),
                  21, Theory{rw::Mode::Planar, rw::kPlanarClasses, kTheoryLabelTop})
{
    Command1->setFont(forms::layoutFont(9.75));
    // The close button comes first, so it holds the focus when the window opens.
    forms::Control* const order[] = {Command1, Picture1};
    window().setTabOrder(order);
    Command1->SetFocus();
}

void Form3::Form_Activate()
{
    forms::Picture& p = *Picture1;
    const forms::Colour black = forms::QBColor(0);

    p.Line({2, 35}, {19, 35}, black);
    p.printAt(15, 2, "(横軸は原点からの距離)");
    p.Line({2, 1}, {2, 35}, black);
    for (i = 30; i >= 5; i -= 5)
        p.Line({1.8, double(i)}, {2.2, double(i)}, black);
    for (const ChartText& number : kCountNumbers)
        p.printAt(1, number.at, number.text);
    p.printAt(3, 2, "(縦軸は度数)");

    drawGridDashes(p, i, j, 2, 18);

    for (std::size_t k = 0; k < kDistanceAxisNumbers.size(); ++k)
        printUnderAxis(p, kFirstDistanceNumber + 2.0 * double(k), kDistanceAxisNumbers[k]);

    // Last, so the bars cover whatever they overlap. A count of 0 is a box of no height on the
    // baseline; a count above 35 runs past the top edge and is cut off there.
    for (i = 0; i < rw::kPlanarClasses; ++i) {
        const float top = 35.0f - m_dosu[i];
        p.Box({3.0 + i, 35}, {4.0 + i, double(top)}, forms::QBColor(9), true);
    }
    chartDrawn();
}

} // namespace graphs
