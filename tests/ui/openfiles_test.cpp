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

struct NoEvents : forms::WindowEvents {};

class OpenFilesTest : public testing::Test {
protected:
    OpenFilesTest()
    {
        EXPECT_TRUE(folder.isValid());
        write("a.csv", "平面移動\r\n");
        write("big.csv", QByteArray(100, 'x'));
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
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
    const std::vector<forms::OpenedFile> files =
        ui::readAll({path("a.csv"), path("big.csv"), path("gone.csv"), folder.path()}, 20);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "a.csv");
    EXPECT_EQ(files[0].bytes, "平面移動\r\n");
    EXPECT_EQ(files[1].bytes.size(), 21u) << "one byte past the limit shows the file is larger";
    EXPECT_TRUE(files[1].error.empty());
    EXPECT_EQ(files[2].name, "gone.csv");
    EXPECT_FALSE(files[2].error.empty());
    EXPECT_FALSE(files[3].error.empty()) << "a folder";
}

TEST_F(OpenFilesTest, TheOpenDialogGivesEveryChosenFileAndACancelGivesNothing)
{
    ui::QtRuntime runtime;
    NoEvents events;
    auto window = runtime.newWindow("Form9", "窓", {0, 0, 3000, 2000}, events);
    QStringList chosen{path("a.csv"), path("big.csv")};
    QString askedFilter;
    runtime.setOpenDialogs({[&](QWidget*, const QString&, const QString&, const QString& filter) {
        askedFilter = filter;
        return chosen;
    }});
    std::vector<forms::OpenedFile> opened;
    int calls = 0;
    auto take = [&](std::vector<forms::OpenedFile> files) {
        ++calls;
        opened = std::move(files);
    };
    runtime.openFiles(*window, "追加", "結果 (*.csv)", 1000, take);
    EXPECT_EQ(askedFilter, QStringLiteral("結果 (*.csv)"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].bytes.size(), 100u);
    chosen.clear();
    runtime.openFiles(*window, "追加", "結果 (*.csv)", 1000, take);
    EXPECT_EQ(calls, 1) << "a cancel hands over nothing";
}

TEST_F(OpenFilesTest, FilesDroppedOnAWindowThatTakesDropsAreRead)
{
    ui::QtRuntime runtime;
    NoEvents events;
    auto window = runtime.newWindow("Form9", "窓", {0, 0, 3000, 2000}, events);
    QWidget* widget = ui::widget(*window);
    window->Show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("a.csv")), QUrl(QStringLiteral("https://example.org/b.csv"))});
    auto dropOnto = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        return enter.isAccepted();
    };
    EXPECT_FALSE(widget->acceptDrops()) << "a window that never asked takes no drop";

    std::vector<forms::OpenedFile> dropped;
    window->onDropFiles(1000, [&](std::vector<forms::OpenedFile> files) { dropped = std::move(files); });
    EXPECT_TRUE(dropOnto());
    ASSERT_EQ(dropped.size(), 1u) << "only the local file";
    EXPECT_EQ(dropped[0].name, "a.csv");
    EXPECT_EQ(dropped[0].bytes, "平面移動\r\n");
}

} // namespace
