/*
 * Keeps in plain fields what each WalkDisplay call would put on the main window, so engine tests
 * can read labels, sprite and table cells afterwards. Each call stores its value first, then adds
 * one line naming the call only when log is set; StopStaggerTimer and SelectedMode also count
 * their calls whether or not there is a log.
 */
#include "tests/engine/fakes/recordingdisplay.h"

#include <gtest/gtest.h>

namespace rw::fakes {

// A value outside the three named rows falls through the switch and is named "?".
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

// The log shows left cut toward zero by the int cast: left 12.7 with top 40 is written "MoveSprite
// 12 40", while spriteLeft keeps 12.7.
void RecordingDisplay::MoveSprite(float left, int16_t top)
{
    spriteLeft = left;
    spriteTop = top;
    if (log)
        note("MoveSprite " + std::to_string(static_cast<int>(left)) + " " + std::to_string(top));
}

void RecordingDisplay::ShowX(std::string_view text)
{
    label2 = text;
    if (log)
        note("ShowX " + label2);
}

void RecordingDisplay::ShowY(std::string_view text)
{
    label4 = text;
    if (log)
        note("ShowY " + label4);
}

void RecordingDisplay::ShowStaggerCount(std::string_view text)
{
    label6 = text;
    if (log)
        note("ShowStaggerCount " + label6);
}

void RecordingDisplay::ShowTrialNumber(std::string_view text)
{
    label72 = text;
    if (log)
        note("ShowTrialNumber " + label72);
}

void RecordingDisplay::SetTableCell(TableRow row, int column, std::string_view text)
{
    // A column outside 1..51 fails the running test and returns before the cell or the log
    // changes.
    if (column < 1 || column > 51) {
        ADD_FAILURE() << "SetTableCell column " << column << " outside 1..51";
        return;
    }
    auto& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    cell = text;
    if (log)
        note(std::string("Cell ") + RowName(row) + " " + std::to_string(column) + " " + cell);
}

void RecordingDisplay::ShowAverage(std::string_view text)
{
    label74 = text;
    if (log)
        note("ShowAverage " + label74);
}

void RecordingDisplay::StopStaggerTimer()
{
    // Counted and logged with no log check here, because note checks log itself; the hook then
    // lets a test turn a fake panel's Timer1 off.
    ++stopStaggerTimerCalls;
    note("StopStaggerTimer");
    if (onStopStaggerTimer)
        onStopStaggerTimer();
}

Mode RecordingDisplay::SelectedMode() const
{
    // modeQueries is mutable, so this const query can still count each ask.
    ++modeQueries;
    note("SelectedMode");
    return mode;
}

const std::string& RecordingDisplay::cell(TableRow row, int column) const
{
    // at() throws std::out_of_range for a row or column past the arrays; column 0 can be read but
    // is never written.
    return m_cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

} // namespace rw::fakes
