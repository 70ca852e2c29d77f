/*
 * One fake that serves as both the display and the run panel, so a single log holds the engine's
 * and run control's calls in the order they happen. Display calls store labels, sprite and table
 * cells; panel calls store usable flags, timers and graph windows and add to panelCalls. Both
 * sides share m_timers, so a stop made through the display shows in the panel's timer state.
 */
#include "tests/engine/fakes/recordingwindow.h"

#include <gtest/gtest.h>

namespace rw::fakes {

const char* RowName(TableRow row)
{
    switch (row) {
    case TableRow::xz: return "xz";
    case TableRow::yz: return "yz";
    case TableRow::kr: return "kr";
    }
    return "?";
}

const char* ModeName(Mode mode)
{
    return mode == Mode::Planar ? "planar" : "linear";
}

const char* ControlName(Control control)
{
    // Sized kControlCount, so the list cannot hold more names than Control has; the name is chosen
    // by the enum's numeric value.
    static constexpr const char* names[kControlCount] = {"Command1", "Command2", "Command3", "Command4", "Command5",
                                                         "Command6", "Command7", "Command8", "Option1", "Option2"};
    return names[static_cast<size_t>(control)];
}

void RecordingWindow::MoveSprite(float left, int16_t top)
{
    spriteLeft = left;
    spriteTop = top;
    if (log)
        note("MoveSprite " + std::to_string(static_cast<int>(left)) + " " + std::to_string(top));
}

void RecordingWindow::ShowX(std::string_view text)
{
    label2 = text;
    if (log)
        note("ShowX " + label2);
}

void RecordingWindow::ShowY(std::string_view text)
{
    label4 = text;
    if (log)
        note("ShowY " + label4);
}

void RecordingWindow::ShowStaggerCount(std::string_view text)
{
    label6 = text;
    if (log)
        note("ShowStaggerCount " + label6);
}

void RecordingWindow::ShowTrialNumber(std::string_view text)
{
    label72 = text;
    if (log)
        note("ShowTrialNumber " + label72);
}

void RecordingWindow::SetTableCell(TableRow row, int column, std::string_view text)
{
    // Only columns 1..51 are stored; any other column fails the running test and returns before
    // the cell or the log changes.
    if (column < 1 || column > 51) {
        ADD_FAILURE() << "SetTableCell column " << column << " outside 1..51";
        return;
    }
    auto& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    cell = text;
    if (log)
        note(std::string("Cell ") + RowName(row) + " " + std::to_string(column) + " " + cell);
}

void RecordingWindow::ShowAverage(std::string_view text)
{
    label74 = text;
    if (log)
        note("ShowAverage " + label74);
}

void RecordingWindow::StopStaggerTimer()
{
    ++stopStaggerTimerCalls;
    note("StopStaggerTimer");
    // Timer1 is turned off directly, with no SetTimer call, so this neither adds to panelCalls nor
    // writes a "Timer1 off" line.
    m_timers[static_cast<size_t>(TimerId::Timer1)] = false;
}

Mode RecordingWindow::SelectedMode() const
{
    // Counts through the mutable modeQueries although the method is const; it returns whatever the
    // test put in mode.
    ++modeQueries;
    note("SelectedMode");
    return mode;
}

void RecordingWindow::SetUsable(Control control, bool usable)
{
    // panelCalls grows on every panel call, logged or not, so a test can compare it before and
    // after a step to see whether the panel was touched.
    ++panelCalls;
    m_usable[static_cast<size_t>(control)] = usable;
    if (log)
        note(std::string(ControlName(control)) + (usable ? " yes" : " no"));
}

void RecordingWindow::SetTimer(TimerId timer, bool on)
{
    ++panelCalls;
    m_timers[static_cast<size_t>(timer)] = on;
    if (log)
        note(std::string(timer == TimerId::Timer1 ? "Timer1" : "Timer2") + (on ? " on" : " off"));
}

void RecordingWindow::ShowGraphWindow(Mode graphMode)
{
    ++panelCalls;
    graphWindows.push_back(graphMode);
    if (log)
        note(std::string("Graph ") + ModeName(graphMode));
}

const std::string& RecordingWindow::cell(TableRow row, int column) const
{
    // Reads through at(), which throws for a row or column out of range instead of reading past
    // the arrays.
    return m_cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

} // namespace rw::fakes
