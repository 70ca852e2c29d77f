#pragma once

#include "engine/runpanel.h"
#include "engine/walkdisplay.h"

#include <array>
#include <string>
#include <vector>

namespace rw::fakes {

// The main window as the engine and run control see it: one object that is both their WalkDisplay
// and their RunPanel. It keeps what the labels and the result table would show, the usable flags
// (from the window's layout on) and the two timers; StopStaggerTimer turns its own Timer1 off, as
// the window does. Given a log, it writes every call into it in order ("ShowX -3", "Cell kr 7 2.2",
// "SelectedMode", "Command7 yes", "Timer2 on").
class RecordingWindow final : public WalkDisplay, public RunPanel {
public:
    // WalkDisplay
    void MoveSprite(float left, int16_t top) override;
    void ShowX(std::string_view text) override;
    void ShowY(std::string_view text) override;
    void ShowStaggerCount(std::string_view text) override;
    void ShowTrialNumber(std::string_view text) override;
    void SetTableCell(TableRow row, int column, std::string_view text) override;
    void ShowAverage(std::string_view text) override;
    void StopStaggerTimer() override;
    Mode SelectedMode() const override;

    // RunPanel
    void SetUsable(Control control, bool usable) override;
    void SetTimer(TimerId timer, bool on) override;
    void ShowGraphWindow(Mode mode) override;

    const std::string& cell(TableRow row, int column) const;
    bool usable(Control control) const { return m_usable[static_cast<size_t>(control)]; }
    bool on(TimerId timer) const { return m_timers[static_cast<size_t>(timer)]; }

    Mode mode = Mode::Planar;
    std::vector<std::string>* log = nullptr;

    float spriteLeft = 0.0f;
    int16_t spriteTop = 0;
    std::string label2, label4, label6, label72, label74; // x, y, stagger count, trial number, average
    int stopStaggerTimerCalls = 0;
    mutable int modeQueries = 0;
    std::vector<Mode> graphWindows;
    long panelCalls = 0; // calls of SetUsable, SetTimer and ShowGraphWindow

private:
    void note(const std::string& entry) const
    {
        if (log)
            log->push_back(entry);
    }

    // [row][column], columns 1..51; column 0 unused.
    std::array<std::array<std::string, 52>, 3> m_cells;
    std::array<bool, kControlCount> m_usable = kUsableAtLoad;
    std::array<bool, 2> m_timers{false, false};
};

const char* RowName(TableRow row);
const char* ModeName(Mode mode);
const char* ControlName(Control control);

} // namespace rw::fakes
