#pragma once

#include <QString>

class QCoreApplication;

namespace ui {

// Installs Qt's own Japanese translation (qtbase_ja.qm from Qt's translations folder), so that
// the standard buttons of the exit question read はい and いいえ. Returns false, after one line
// on stderr, when the file is not there; the buttons then stay in English.
bool installJapaneseQtTranslation(QCoreApplication& app);
// The same from a given folder.
bool installJapaneseQtTranslation(QCoreApplication& app, const QString& folder);

} // namespace ui
