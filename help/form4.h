#pragma once

#include "ui/formwindow.h"

#include <QStringView>

#include <array>

class QPushButton;
namespace ui { class PictureArea; class LineControl; }

namespace help {

// The help text, one entry per printed line: the problem, then the operating instructions.
inline constexpr int kHelpLineCount = 24;
inline constexpr int kProblemLineCount = 11;
extern const std::array<QStringView, kHelpLineCount> kHelpText;

// The help window: the problem and the operating instructions, printed afresh at every activation.
class Form4 : public ui::FormWindow {
    Q_OBJECT

public:
    explicit Form4(QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr;
    ui::LineControl* Line1 = nullptr;
    ui::PictureArea* Picture1 = nullptr;

    void Command1_Click();

protected:
    // Cls, an empty line, the problem, an empty line, the instructions.
    void Form_Activate() override;
    void windowManagerClose() override { Command1_Click(); }
};

} // namespace help
