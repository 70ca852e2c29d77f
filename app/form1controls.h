#pragma once

#include "engine/walkstate.h"

#include <array>

class QPushButton;
class QRadioButton;
class QWidget;

namespace ui { class BorderedLabel; class LineControl; class PictureArea; }

namespace app {

class SpritePicture;

// The main window's controls by their layout names, created on the window from the layout tables
// (app/form1layout.h). The widgets are children of the window, which owns them; this only points
// at them. The hidden Command1 and Command2 are never shown.
class Form1Controls {
public:
    static constexpr int kTrials = rw::kTrialsPerRun; // columns of the result table
    static constexpr int kLabels = 76;

    // Creates every control of the layout on the window, in stacking order, and sets the tab
    // order.
    explicit Form1Controls(QWidget& window);

    Form1Controls(const Form1Controls&) = delete;
    Form1Controls& operator=(const Form1Controls&) = delete;

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    ui::PictureArea* Picture1 = nullptr;
    SpritePicture* Picture2 = nullptr;
    ui::LineControl* Line1 = nullptr;
    ui::BorderedLabel* Label1 = nullptr;
    ui::BorderedLabel* Label2 = nullptr;
    ui::BorderedLabel* Label3 = nullptr;
    ui::BorderedLabel* Label4 = nullptr;
    ui::BorderedLabel* Label5 = nullptr;
    ui::BorderedLabel* Label6 = nullptr;
    ui::BorderedLabel* Label70 = nullptr;
    ui::BorderedLabel* Label71 = nullptr;
    ui::BorderedLabel* Label72 = nullptr;
    ui::BorderedLabel* Label73 = nullptr;
    ui::BorderedLabel* Label74 = nullptr;
    ui::BorderedLabel* Label75 = nullptr;
    ui::BorderedLabel* Label76 = nullptr;

    // Any label of the window by its number, 1 to 76; the result table's headings and trial
    // numbers (Label7 to Label69) are reached only this way.
    ui::BorderedLabel* Label(int number) const;
    // The result table's cells; n is 1 to 51.
    ui::BorderedLabel* xz(int n) const;
    ui::BorderedLabel* yz(int n) const;
    ui::BorderedLabel* kr(int n) const;

private:
    using Cells = std::array<ui::BorderedLabel*, kTrials + 1>; // [0] unused

    void buildFixedControls(QWidget& window);
    void buildResultTable(QWidget& window);
    void setTabOrder();

    std::array<ui::BorderedLabel*, kLabels + 1> m_labels{}; // [0] unused
    Cells m_xz{};
    Cells m_yz{};
    Cells m_kr{};
};

} // namespace app
