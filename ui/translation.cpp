/*
 * Loads Qt's qtbase_ja catalogue into a QTranslator owned by the application and installs it. The
 * one-argument form reads from Qt's own translations path, and the other reads from any folder it
 * is given.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace ui {

bool installJapaneseQtTranslation(QCoreApplication& app)
{
    return installJapaneseQtTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installJapaneseQtTranslation(QCoreApplication& app, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    // On a failed load the translator is deleted at once, so it never stays attached to the
    // application.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        delete translator;
        std::fprintf(stderr, "randomwalk: Qt's Japanese translation (qtbase_ja.qm) not found in %s; "
                             "standard buttons stay in English\n",
                     qUtf8Printable(folder));
        return false;
    }
    return app.installTranslator(translator);
}

} // namespace ui
