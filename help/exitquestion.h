#pragma once

#include "forms/runtime.h"

#include <functional>
#include <string_view>

namespace help {

inline constexpr int kAnswerYes = forms::vbYes;
inline constexpr int kAnswerNo = forms::vbNo;
// What a platform that cannot close itself (a browser tab) says once a Yes has ended the program,
// and its offer to start it again.
inline constexpr std::string_view kEndedNote = "終了しました。";
inline constexpr std::string_view kStartAgain = "もう一度始める";

// The exit question "終了していいですか？"; answers 6 for Yes, 7 for No.
class ExitQuestion {
public:
    virtual ~ExitQuestion() = default;
    virtual void Ask(forms::Window& owner, std::function<void(int)> answered) = 0;
};

// The question as the runtime's message box over the given window: title "ランダムウォーク",
// Yes and No.
class MessageBoxExitQuestion final : public ExitQuestion {
public:
    explicit MessageBoxExitQuestion(forms::Runtime& runtime) : m_runtime(runtime) {}
    void Ask(forms::Window& owner, std::function<void(int)> answered) override;

private:
    forms::Runtime& m_runtime;
};

} // namespace help
