#pragma once

#include "forms/form.h"

#include <array>
#include <string_view>

namespace help {

// The help text, one entry per printed line: the problem, then the operating instructions.
inline constexpr int kHelpLineCount = 24;
inline constexpr int kProblemLineCount = 11;
extern const std::array<std::string_view, kHelpLineCount> kHelpText;

// The help window: the problem and the operating instructions, printed afresh at every activation.
class Form4 final : public forms::Form {
public:
    explicit Form4(forms::Runtime& runtime);

    forms::CommandButton* Command1 = nullptr;
    forms::Line* Line1 = nullptr;
    forms::Picture* Picture1 = nullptr;

    void Command1_Click();

protected:
    // Cls, an empty line, the problem, an empty line, the instructions.
    void Form_Activate() override;
    void windowManagerClose() override { Command1_Click(); }
};

} // namespace help
