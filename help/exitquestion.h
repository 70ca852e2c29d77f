#pragma once

class QWidget;

namespace help {

inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The exit question "終了していいですか？"; returns 6 for Yes, 7 for No.
class ExitQuestion {
public:
    virtual ~ExitQuestion() = default;
    virtual int Ask(QWidget* parent) = 0;
};

// The question as a modal message box on the given window: title "ランダムウォーク", Yes and No,
// no icon, Yes the default. Escape or closing the box counts as No.
class MessageBoxExitQuestion final : public ExitQuestion {
public:
    int Ask(QWidget* parent) override;
};

} // namespace help
