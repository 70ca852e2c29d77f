// What a change repaints. During a run every stagger changes three labels and moves the sprite ten
// times a second: a new caption must not ask the window for a new layout, and a drawing or a move
// must repaint its own few pixels, not the whole picture.
#include "ui/controls.h"
#include "ui/picturearea.h"

#include "tests/support/testsupport.h"

#include <QEvent>
#include <QPaintEvent>

#include <gtest/gtest.h>

namespace {

// Counts a widget's layout requests and gathers the regions it is asked to paint.
class Watch : public QObject {
public:
    explicit Watch(QWidget* widget) { widget->installEventFilter(this); }
    int layoutRequests = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class Repaint : public testing::Test {
protected:
    Repaint() { window.setGeometry(50, 50, 642, 623); }

    void show()
    {
        window.show();
        ASSERT_TRUE(testsupport::waitUntil([&] { return window.isVisible(); }));
        testsupport::settle();
    }

    QWidget window;
};

TEST_F(Repaint, NewCaptionRepaintsTheLabelWithoutALayoutRequest)
{
    auto* label = new ui::BorderedLabel(&window, {3840, 8760, 855, 375}, QStringLiteral("0"));
    show();
    Watch onWindow(&window);
    Watch onLabel(label);
    for (int k = 1; k <= 5; ++k) {
        label->setText(QString::number(k));
        testsupport::settle();
    }
    EXPECT_EQ(onWindow.layoutRequests, 0);
    EXPECT_FALSE(onLabel.painted.isEmpty());
    EXPECT_EQ(label->geometry(), ui::toPixels({3840, 8760, 855, 375}));
}

// A tick of the walk field's figure repaints the tick, not the field.
TEST_F(Repaint, DrawingRepaintsOnlyWhatItDrew)
{
    auto* picture = new ui::PictureArea(&window, {2880, 5280, 3975, 3375});
    picture->setUserScale(36, 40);
    show();
    Watch watch(picture);
    picture->Line({3, 20}, {3, 21}, Qt::white);
    testsupport::settle();
    ASSERT_FALSE(watch.painted.isEmpty());
    // The tick covers the pixels (22, 111) to (22, 116) of the inner area, two pixels in.
    EXPECT_TRUE(QRect(24, 113, 1, 6).contains(watch.painted.boundingRect()))
        << watch.painted.boundingRect().x() << "," << watch.painted.boundingRect().y() << " "
        << watch.painted.boundingRect().width() << "x" << watch.painted.boundingRect().height();
}

// The sprite moving one step uncovers a strip of the field, which alone is repainted from its image.
TEST_F(Repaint, MovingAChildRepaintsOnlyWhatItUncovers)
{
    auto* picture = new ui::PictureArea(&window, {2880, 5280, 3975, 3375});
    picture->setUserScale(36, 40);
    auto* sprite = new ui::PictureArea(picture, {1631, 1243, 615, 630}, ui::PictureArea::Border::None);
    show();
    Watch watch(picture);
    Watch inner(picture->childArea());
    picture->moveChild(sprite, 16, 15);
    testsupport::settle();
    // From (109, 83) to (116, 83): 41 x 42 pixels moved 7 to the right.
    const QRect oldAndNew = QRect(109, 83, 48, 42).translated(picture->innerRect().topLeft());
    EXPECT_TRUE(oldAndNew.contains(watch.painted.boundingRect()))
        << watch.painted.boundingRect().x() << "," << watch.painted.boundingRect().y() << " "
        << watch.painted.boundingRect().width() << "x" << watch.painted.boundingRect().height();
}

} // namespace
