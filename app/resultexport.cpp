#include "app/resultexport.h"

#include "app/form1controls.h"
#include "app/form1layout.h"
#include "ui/contextmenu.h"
#include "ui/controls.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStringList>

namespace app {

namespace {

// The headings of the value columns; the average's line puts its value under the distance.
const QStringList kHeadings{QStringLiteral("回数"), QStringLiteral("ｘ座標"), QStringLiteral("ｙ座標"),
                            QStringLiteral("距離")};
const QString kAverage = QStringLiteral("平均");

// The table as rows of values, in the order both formats write them.
QList<QStringList> rowsOf(const ShownResults& results)
{
    QList<QStringList> rows;
    rows.append({results.mode});
    rows.append(kHeadings);
    for (const ShownResults::Trial& trial : results.trials)
        rows.append({trial.number, trial.x, trial.y, trial.distance});
    if (!results.average.isEmpty())
        rows.append({kAverage, QString(), QString(), results.average});
    return rows;
}

// RFC 4180: a value with a comma, a quote or a line break goes in quotes, its quotes doubled.
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ShownResults readShownResults(const Form1Controls& c)
{
    ShownResults results;
    results.mode = c.Option1->isChecked() ? c.Option1->text() : c.Option2->text();
    for (int n = 1; n <= Form1Controls::kTrials; ++n) {
        if (c.kr(n)->text().isEmpty())
            continue;
        results.trials.append({c.Label(layout::headerLabel(n))->text(), c.xz(n)->text(), c.yz(n)->text(), c.kr(n)->text()});
    }
    results.average = c.Label74->text();
    return results;
}

QString resultsText(const ShownResults& results)
{
    QString text;
    for (const QStringList& row : rowsOf(results))
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QByteArray resultsCsv(const ShownResults& results)
{
    QString text;
    for (const QStringList& row : rowsOf(results)) {
        QStringList fields;
        for (const QString& value : row)
            fields.append(csvField(value));
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

ResultMenu::ResultMenu(QWidget& window, const Form1Controls& controls)
    : m_window(window), m_controls(controls), m_menu(new ui::ContextMenu(window))
{
    m_copy = m_menu->addEntry(QStringLiteral("結果をコピー"), QKeySequence::Copy, [this] { copyResults(); });
    m_save = m_menu->addEntry(QStringLiteral("結果を保存..."), QKeySequence::Save, [this] { saveResults(); });
    m_menu->setAboutToShow([this] { refresh(); });
    refresh();
}

bool ResultMenu::hasResults() const
{
    for (int n = 1; n <= Form1Controls::kTrials; ++n) {
        if (!m_controls.kr(n)->text().isEmpty())
            return true;
    }
    return false;
}

void ResultMenu::refresh()
{
    const bool usable = hasResults();
    m_copy->setEnabled(usable);
    m_save->setEnabled(usable);
}

void ResultMenu::copyResults() const
{
    if (!hasResults())
        return;
    QGuiApplication::clipboard()->setText(resultsText(readShownResults(m_controls)));
}

void ResultMenu::saveResults() const
{
    if (!hasResults())
        return;
    // Read when the path is chosen: a run goes on behind the dialog, and the file holds every
    // trial recorded until then.
    ui::saveWithDialog(&m_window, m_saveDialogs, QStringLiteral("結果を保存"),
                       ui::stampedFileName(QStringLiteral("ランダムウォーク"), QStringLiteral("csv"),
                                           QDateTime::currentDateTime()),
                       QStringLiteral("CSV ファイル (*.csv)"),
                       [this] { return resultsCsv(readShownResults(m_controls)); });
}

} // namespace app
