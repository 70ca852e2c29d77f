#include "help/exitquestion.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

namespace help {

int MessageBoxExitQuestion::Ask(QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ランダムウォーク"), QStringLiteral("終了していいですか？"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Some desktop themes decorate Yes and No with icons; the question shows plain buttons.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? kAnswerYes : kAnswerNo;
}

} // namespace help
