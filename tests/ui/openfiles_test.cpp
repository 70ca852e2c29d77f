// Files for the windows on the desktop: read capped and never changed, chosen in the open dialog
// (several at once, or none), and dropped onto a window from a file manager.

#include "ui/openfiles.h"
#include "ui/qtforms.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Overrides nothing, so the windows made in these tests can be built without a real events object.
struct NoEvents : forms::WindowEvents {};

class OpenFilesTest : public testing::Test {
protected:
    // Each test gets a fresh temporary folder holding a.csv, with one line ending in CR LF, and
    // big.csv of 100 bytes; QTemporaryDir removes the folder and its files when the fixture is
    // destroyed.
    OpenFilesTest()
    {
        EXPECT_TRUE(folder.isValid());
        write("a.csv", "平面移動\r\n");
        write("big.csv", QByteArray(100, 'x'));
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
    // ASSERT_TRUE in a void helper returns only from the helper, so a file that fails to open
    // marks the test failed but lets it carry on.
    void write(const char* name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
};

TEST_F(OpenFilesTest, AFileIsReadUpToTheLimitPlusOneAndWhatCannotBeReadSaysWhy)
{
    // With a limit of 20, a.csv comes back whole and big.csv is cut to 21 bytes; the missing file
    // still gets an entry, so there is one entry per path, in the order given.
    const std::vector<forms::OpenedFile> files = ui::readAll({path("a.csv"), path("big.csv"), path("gone.csv")}, 20);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a.csv");
    EXPECT_EQ(files[0].bytes, "平面移動\r\n");
    EXPECT_EQ(files[1].bytes.size(), 21u) << "one byte past the limit shows the file is larger";
    EXPECT_EQ(files[1].failure, forms::OpenedFile::Failure::None);
    EXPECT_EQ(files[2].name, "gone.csv");
    EXPECT_EQ(files[2].failure, forms::OpenedFile::Failure::Unreadable);
}

// A learning platform's hand-ins unpacked: a folder for each pupil.
TEST_F(OpenFilesTest, AFolderIsReadAsEveryFileBelowItNamedFromTheFolderOn)
{
    // The three expected entries show that the dot-named file is left out, and that the folder's
    // files come sorted by path before the next path given, a.csv.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("6年1組/山田/結果")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("6年1組/佐藤")));
    write("6年1組/山田/結果/a.csv", "1");
    write("6年1組/佐藤/b.csv", "2");
    write("6年1組/.hidden.csv", "3");
    const std::vector<forms::OpenedFile> files = ui::readAll({path("6年1組"), path("a.csv")}, 20);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "6年1組/佐藤/b.csv");
    EXPECT_EQ(files[0].bytes, "2");
    EXPECT_EQ(files[1].name, "6年1組/山田/結果/a.csv");
    EXPECT_EQ(files[2].name, "a.csv");
}

TEST_F(OpenFilesTest, AFolderOfMoreFilesThanAClassHandsInStopsWithOneLineForTheRest)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("many")));
    // Writes kMostDroppedFiles + 1 files, since k runs from 0 up to and including
    // kMostDroppedFiles; the result has that many entries, and the last is a TooMany entry named
    // after the folder, not a file.
    for (std::size_t k = 0; k <= forms::kMostDroppedFiles; ++k)
        write(("many/" + std::to_string(k) + ".csv").c_str(), "x");
    const std::vector<forms::OpenedFile> files = ui::readAll({path("many")}, 20);
    ASSERT_EQ(files.size(), forms::kMostDroppedFiles + 1);
    EXPECT_EQ(files.back().failure, forms::OpenedFile::Failure::TooMany);
    EXPECT_EQ(files.back().name, "many");
}

TEST_F(OpenFilesTest, TheOpenDialogGivesEveryChosenFileAndACancelGivesNothing)
{
    ui::QtRuntime runtime;
    NoEvents events;
    auto window = runtime.newWindow("Form9", "窓", {0, 0, 3000, 2000}, events);
    QStringList chosen{path("a.csv"), path("big.csv")};
    QString askedFilter;
    QString chosenFolder;
    // Stands in for the real dialogs: the file dialog records the filter it was given and returns
    // chosen, and the folder dialog returns chosenFolder, so clearing either one acts as a cancel.
    runtime.setOpenDialogs({[&](QWidget*, const QString&, const QString&, const QString& filter) {
                                askedFilter = filter;
                                return chosen;
                            },
                            [&](QWidget*, const QString&, const QString&) { return chosenFolder; }});
    std::vector<forms::OpenedFile> opened;
    int calls = 0;
    auto take = [&](std::vector<forms::OpenedFile> files) {
        ++calls;
        opened = std::move(files);
    };
    // A limit of 1000 is above big.csv's 100 bytes, so that file comes back whole.
    runtime.openFiles(*window, "追加", "結果 (*.csv)", 1000, take);
    EXPECT_EQ(askedFilter, QStringLiteral("結果 (*.csv)"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].bytes.size(), 100u);
    chosen.clear();
    runtime.openFiles(*window, "追加", "結果 (*.csv)", 1000, take);
    // take is not called for an empty choice, so calls stays at 1 and opened keeps the last two
    // files.
    EXPECT_EQ(calls, 1) << "a cancel hands over nothing";

    // A folder: every file below it, named from the folder on.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("組/山田")));
    write("組/山田/c.csv", "3");
    chosenFolder = path("組");
    runtime.openFolder(*window, "追加", 1000, take);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "組/山田/c.csv");
    chosenFolder.clear();
    runtime.openFolder(*window, "追加", 1000, take);
    // The earlier openFolder call raised calls to 2; the cancelled one adds nothing.
    EXPECT_EQ(calls, 2) << "a cancelled folder hands over nothing";
}

TEST_F(OpenFilesTest, FilesDroppedOnAWindowThatTakesDropsAreRead)
{
    ui::QtRuntime runtime;
    NoEvents events;
    auto window = runtime.newWindow("Form9", "窓", {0, 0, 3000, 2000}, events);
    QWidget* widget = ui::widget(*window);
    window->Show();
    QMimeData data;
    // One local file URL and one https URL; only the local file should reach the handler.
    data.setUrls({QUrl::fromLocalFile(path("a.csv")), QUrl(QStringLiteral("https://example.org/b.csv"))});
    // Sends a drag enter and then a drop to the window's widget, and reports whether the enter
    // event was accepted.
    auto dropOnto = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        return enter.isAccepted();
    };
    // Until onDropFiles is called, the widget does not take drops.
    EXPECT_FALSE(widget->acceptDrops()) << "a window that never asked takes no drop";

    std::vector<forms::OpenedFile> dropped;
    // dropped is replaced on each drop, not added to.
    window->onDropFiles(1000, [&](std::vector<forms::OpenedFile> files) { dropped = std::move(files); });
    EXPECT_TRUE(dropOnto());
    ASSERT_EQ(dropped.size(), 1u) << "only the local file";
    EXPECT_EQ(dropped[0].name, "a.csv");
    EXPECT_EQ(dropped[0].bytes, "平面移動\r\n");

    // A folder from the file manager: every file below it.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("組/山田")));
    write("組/山田/c.csv", "3");
    // setUrls replaces the earlier URLs, so this drop holds only the folder.
    data.setUrls({QUrl::fromLocalFile(path("組"))});
    EXPECT_TRUE(dropOnto());
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "組/山田/c.csv");
}

} // namespace
