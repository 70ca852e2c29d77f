/*
 * Asks the exit question as a Yes/No message box and hands its answer to answered.
 */
#include "help/exitquestion.h"

namespace help {

void MessageBoxExitQuestion::Ask(forms::Window& owner, std::function<void(int)> answered)
{
    m_runtime.MsgBox(owner, "終了していいですか？", forms::vbYesNo, "ランダムウォーク", std::move(answered));
}

} // namespace help
