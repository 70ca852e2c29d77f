/*
 * Finds cue files in an ordered list of folders and wraps a multimedia control that is loaded late
 * from a separate module. The file name is kept here, so it lasts until loading and is put back
 * after prepare(). An Open command or prepare() tries to load the module, at most once. Before
 * loading, and after a failed load, commands do nothing.
 */
#include "ui/soundmmcontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace ui {

QStringList cueSearchPath()
{
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        const QDir executableFolder(QCoreApplication::applicationDirPath());
        folders << executableFolder.path()
                << QDir::cleanPath(executableFolder.filePath(QStringLiteral(RANDOMWALK_CUE_FOLDER_FROM_BINDIR)));
    }
    return folders;
}

QString findCueFile(const QString& fileName, const QStringList& folders)
{
    if (fileName.isEmpty())
        return {};
    // An absolute name skips the folders; one that is not a regular file gives an empty string.
    if (QFileInfo(fileName).isAbsolute())
        return QFileInfo(fileName).isFile() ? fileName : QString();
    for (const QString& folder : folders) {
        // For "cue.wav" and folders {"/w", "/bin"}, "/w/cue.wav" is checked first, so an earlier
        // folder wins.
        const QFileInfo candidate(QDir(folder), fileName);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

SoundMMControl::SoundMMControl(QObject* parent) : SoundMMControl(moduleSearchPath(), parent) {}

SoundMMControl::SoundMMControl(const QStringList& moduleFolders, QObject* parent)
    : QObject(parent), m_moduleFolders(moduleFolders)
{
}

SoundMMControl::~SoundMMControl() = default;

QStringList SoundMMControl::moduleSearchPath()
{
    // Without an application object the list is empty, so load() finds nothing and only warns.
    if (!QCoreApplication::instance())
        return {};
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    return {executableFolder.path(),
            QDir::cleanPath(executableFolder.filePath(QStringLiteral(RANDOMWALK_SOUND_MODULE_FROM_BINDIR)))};
}

void SoundMMControl::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    if (m_control)
        m_control->setFileName(fileName.toStdString());
}

void SoundMMControl::setCommand(const QString& command)
{
    // Only Open loads the module; the kept file name is handed over first, so Open opens it.
    if (!m_control && command == QLatin1String("Open") && load())
        m_control->setFileName(m_fileName.toStdString());
    if (m_control)
        m_control->setCommand(command.toStdString());
}

void SoundMMControl::prepare(const QStringList& fileNames)
{
    if (!m_control && !load())
        return;
    for (const QString& fileName : fileNames) {
        m_control->setFileName(fileName.toStdString());
        m_control->setCommand("Prepare");
    }
    // The kept name is restored, so later commands see what setFileName last set, not the last
    // prepared file.
    m_control->setFileName(m_fileName.toStdString());
}

bool SoundMMControl::load()
{
    // A second try is refused even after a failure, so a missing module warns only once.
    if (m_triedToLoad)
        return false;
    m_triedToLoad = true;
    using Factory = forms::MMControl* (*)(QObject*);
    QString problem = QStringLiteral("not found in %1").arg(m_moduleFolders.join(QStringLiteral(", ")));
    for (const QString& folder : m_moduleFolders) {
        const QString path = QDir(folder).filePath(QStringLiteral(RANDOMWALK_SOUND_MODULE));
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: the control's code must stay while the control lives.
        QLibrary module(path);
        if (const auto factory = reinterpret_cast<Factory>(module.resolve("randomwalk_sound_control"))) {
            m_control = factory(this);
            return true;
        }
        // A module file that is found but lacks the factory ends the search; later folders are not
        // tried.
        problem = module.errorString();
        break;
    }
    qWarning("randomwalk: the sound module (%s) %s; the sound cues stay silent", RANDOMWALK_SOUND_MODULE,
             qUtf8Printable(problem));
    return false;
}

} // namespace ui
