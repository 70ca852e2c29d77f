#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

namespace ui {

bool installFontSubstitutions()
{
    static const QStringList candidates = {
        QStringLiteral("IPAPGothic"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("Noto Sans CJK JP"),
    };
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates) {
        if (!installed.contains(family, Qt::CaseInsensitive))
            continue;
        QFont::insertSubstitutions(QString::fromUtf8(kLayoutFamily), {family});
        QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {family});
        return true;
    }
    std::fprintf(stderr, "randomwalk: no proportional Japanese gothic font found (install fonts-ipafont-gothic);"
                         " the platform's default font is used instead\n");
    return false;
}

QFont layoutFont(double pointSize, bool bold)
{
    Q_ASSERT(pointSize > 0);
    QFont font(QString::fromUtf8(kLayoutFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace ui
