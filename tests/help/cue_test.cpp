#include "help/cue.h"
#include "ui/soundmmcontrol.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Three folders in search order; each case says which of them hold a file of the cue's name.
struct SearchCase {
    const char* name;
    std::vector<int> foldersWithFile;
    std::vector<int> foldersWithDirectoryOfThatName;
    int expectedFolder; // -1: not found
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const SearchCase& row, std::ostream* out)
{
    *out << row.name;
}

class FindCueFile : public testing::TestWithParam<SearchCase> {
protected:
    QTemporaryDir root;
    QStringList folders;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* sub : {"work", "exe", "data"}) {
            QDir(root.path()).mkdir(sub);
            folders << root.filePath(sub);
        }
    }
};

TEST_P(FindCueFile, TakesTheFirstFolderThatHoldsTheFile)
{
    const SearchCase& c = GetParam();
    for (int f : c.foldersWithFile) {
        QFile file(QDir(folders[f]).filePath("pinpon.wav"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (int f : c.foldersWithDirectoryOfThatName)
        ASSERT_TRUE(QDir(folders[f]).mkdir("pinpon.wav"));

    const QString found = ui::findCueFile("pinpon.wav", folders);
    if (c.expectedFolder < 0)
        EXPECT_TRUE(found.isEmpty()) << found.toStdString();
    else
        EXPECT_EQ(found, QDir(folders[c.expectedFolder]).filePath("pinpon.wav"));
}

INSTANTIATE_TEST_SUITE_P(Order, FindCueFile,
                         testing::Values(SearchCase{"WorkingDirectoryBeforeAllOthers", {0, 1, 2}, {}, 0},
                                         SearchCase{"ExecutableFolderBeforeDataFolder", {1, 2}, {}, 1},
                                         SearchCase{"DataFolderLast", {2}, {}, 2},
                                         SearchCase{"NowhereIsEmpty", {}, {}, -1},
                                         SearchCase{"ADirectoryOfThatNameIsSkipped", {1}, {0}, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FindCueFileNames, AnAbsoluteNameIsOnlyCheckedForExistence)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("endpinpon.wav");
    EXPECT_TRUE(ui::findCueFile(path, {QDir::tempPath()}).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ui::findCueFile(path, {QDir::tempPath()}), path);
}

// Collects the program's warnings while a test runs.
class WarningCollector {
public:
    WarningCollector()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningCollector::handle);
    }
    ~WarningCollector()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    bool contains(const QString& text) const
    {
        return std::any_of(m_messages.begin(), m_messages.end(), [&](const QString& m) { return m.contains(text); });
    }
    QString all() const { return m_messages.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_current)
            s_current->m_messages << message;
    }

    static inline WarningCollector* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

// Whether no effect of the control is still loading (setSource starts the loading at once). Qt's
// sample cache must not be loading when the process ends: its loader thread and its destructor
// then wait for each other for ever.
bool effectsSettled(const ui::SoundMMControl& control)
{
    const QList<QSoundEffect*> effects = control.findChildren<QSoundEffect*>();
    return std::none_of(effects.begin(), effects.end(),
                        [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; });
}

int visibleTopLevelWidgets()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible() ? 1 : 0;
    return count;
}

// Each test runs in an empty temporary working directory, as a program started in a folder
// without the cue files.
class SoundMMControlTest : public testing::Test {
protected:
    QTemporaryDir work;
    QString previousDirectory = QDir::currentPath();
    WarningCollector warnings;

    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir::setCurrent(work.path()));
    }
    void TearDown() override { QDir::setCurrent(previousDirectory); }
};

TEST_F(SoundMMControlTest, MissingCueIsSilentWithOneWarning)
{
    // The file is looked up at Open, so the warning comes before PlayCue returns.
    ui::SoundMMControl control;
    help::PlayCue(control, "nosuchcue.wav");
    help::PlayCue(control, "nosuchcue.wav");
    testsupport::settle();

    EXPECT_TRUE(warnings.contains("\"nosuchcue.wav\" not found")) << warnings.all().toStdString();
    EXPECT_EQ(warnings.all().count("nosuchcue.wav"), 1) << warnings.all().toStdString();
    EXPECT_TRUE(control.findChildren<QSoundEffect*>().isEmpty());
    EXPECT_EQ(visibleTopLevelWidgets(), 0);
}

// The build puts a good pinpon.wav beside this test; the broken one in the working directory
// must be the one taken, and it must fail quietly.
TEST_F(SoundMMControlTest, CorruptCueInWorkingDirectoryIsSilentWithAWarning)
{
    QFile corrupt(QDir(work.path()).filePath("pinpon.wav"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    QByteArray noise(4096, '\0');
    QRandomGenerator generator(20240601);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    corrupt.write(noise);
    corrupt.close();

    ui::SoundMMControl control;
    help::PlayCue(control, "pinpon.wav");
    const QString corruptPath = QFileInfo(corrupt).absoluteFilePath();
    EXPECT_TRUE(testsupport::waitUntil([&] { return warnings.contains(corruptPath); }, 5000))
        << warnings.all().toStdString();

    // The next cue still goes through: Stop and Close on a failed effect are harmless, and the
    // failure is not reported again.
    help::PlayCue(control, "pinpon.wav");
    EXPECT_TRUE(testsupport::waitUntil([&] { return effectsSettled(control); }, 5000));
    EXPECT_EQ(warnings.all().count(QStringLiteral("cannot be played")), 1) << warnings.all().toStdString();
    EXPECT_EQ(visibleTopLevelWidgets(), 0);
}

TEST_F(SoundMMControlTest, FallsBackToTheCueBesideTheExecutableAndKeepsOneEffectPerFile)
{
    // Each Open looks the file up and makes or reuses its effect before PlayCue returns; the
    // effects then finish loading before the test ends.
    ui::SoundMMControl control;
    for (const char* cue : {"pinpon.wav", "endpinpon.wav", "pinpon.wav", "pinpon.wav", "endpinpon.wav"})
        help::PlayCue(control, cue);
    EXPECT_TRUE(testsupport::waitUntil([&] { return effectsSettled(control); }, 5000));

    QStringList sources;
    for (const QSoundEffect* effect : control.findChildren<QSoundEffect*>())
        sources << effect->source().toLocalFile();
    sources.sort();
    const QDir exeFolder(QCoreApplication::applicationDirPath());
    EXPECT_EQ(sources, QStringList({exeFolder.filePath("endpinpon.wav"), exeFolder.filePath("pinpon.wav")}));
    EXPECT_FALSE(warnings.contains("not found")) << warnings.all().toStdString();
}

// Without the sound module the cues are silent after one line, and nothing else changes.
TEST_F(SoundMMControlTest, WithoutTheSoundModuleOneLineAndSilence)
{
    ui::SoundMMControl control(QStringList{work.path()});
    for (const char* cue : {"pinpon.wav", "endpinpon.wav", "pinpon.wav"})
        help::PlayCue(control, cue);

    EXPECT_EQ(warnings.all().count("sound module"), 1) << warnings.all().toStdString();
    EXPECT_TRUE(control.findChildren<QSoundEffect*>().isEmpty());
    EXPECT_EQ(visibleTopLevelWidgets(), 0);
}

} // namespace
