#pragma once

#include "engine/walkdisplay.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rw::fakes {

// A WalkDisplay that keeps what the main window's labels and table would show, and, when given a
// log, writes every call into it in order ("ShowX -3", "Cell kr 7 2.2", "SelectedMode").
class RecordingDisplay final : public WalkDisplay {
public:
    void MoveSprite(float left, int16_t top) override;
    void ShowX(std::string_view text) override;
    void ShowY(std::string_view text) override;
    void ShowStaggerCount(std::string_view text) override;
    void ShowTrialNumber(std::string_view text) override;
    void SetTableCell(TableRow row, int column, std::string_view text) override;
    void ShowAverage(std::string_view text) override;
    void StopStaggerTimer() override;
    Mode SelectedMode() const override;

    const std::string& cell(TableRow row, int column) const;

    Mode mode = Mode::Planar;
    std::vector<std::string>* log = nullptr;

    float spriteLeft = 0.0f;
    int16_t spriteTop = 0;
    std::string label2, label4, label6, label72, label74; // x, y, stagger count, trial number, average
    int stopStaggerTimerCalls = 0;
    mutable int modeQueries = 0;
    // Called from StopStaggerTimer, e.g. to turn a fake panel's Timer1 off as the window does.
    std::function<void()> onStopStaggerTimer;

private:
    void note(const std::string& entry) const
    {
        if (log)
            log->push_back(entry);
    }

    // [row][column], columns 1..51; column 0 unused.
    std::array<std::array<std::string, 52>, 3> m_cells;
};

const char* RowName(TableRow row);
const char* ModeName(Mode mode);

} // namespace rw::fakes
