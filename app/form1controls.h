#pragma once

#include "engine/walkstate.h"
#include "forms/window.h"

#include <array>

namespace app {

// The main window's controls by their layout names, created on the window from the layout tables
// (app/form1layout.h). The window owns the controls; this only points at them. The hidden Command1 and Command2 are never shown.
class Form1Controls {
public:
    static constexpr int kTrials = rw::kTrialsPerRun; // columns of the result table
    static constexpr int kLabels = 76;

    // Creates every control of the layout on the window, in stacking order, and sets the tab
    // order.
    explicit Form1Controls(forms::Window& window);

    Form1Controls(const Form1Controls&) = delete;
    Form1Controls& operator=(const Form1Controls&) = delete;

    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command2 = nullptr;
    forms::CommandButton* Command3 = nullptr;
    forms::CommandButton* Command4 = nullptr;
    forms::CommandButton* Command5 = nullptr;
    forms::CommandButton* Command6 = nullptr;
    forms::CommandButton* Command7 = nullptr;
    forms::CommandButton* Command8 = nullptr;
    forms::OptionButton* Option1 = nullptr;
    forms::OptionButton* Option2 = nullptr;
    forms::Picture* Picture1 = nullptr;
    forms::Sprite* Picture2 = nullptr;
    forms::Line* Line1 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* Label70 = nullptr;
    forms::Label* Label71 = nullptr;
    forms::Label* Label72 = nullptr;
    forms::Label* Label73 = nullptr;
    forms::Label* Label74 = nullptr;
    forms::Label* Label75 = nullptr;
    forms::Label* Label76 = nullptr;

    // Any label of the window by its number, 1 to 76; the result table's headings and trial
    // numbers (Label7 to Label69) are reached only this way.
    forms::Label* Label(int number) const;
    // The result table's cells; n is 1 to 51.
    forms::Label* xz(int n) const;
    forms::Label* yz(int n) const;
    forms::Label* kr(int n) const;

private:
    using Cells = std::array<forms::Label*, kTrials + 1>; // [0] unused

    void buildFixedControls(forms::Window& window);
    void buildResultTable(forms::Window& window);
    void setTabOrder(forms::Window& window);

    std::array<forms::Label*, kLabels + 1> m_labels{}; // [0] unused
    Cells m_xz{};
    Cells m_yz{};
    Cells m_kr{};
};

} // namespace app
