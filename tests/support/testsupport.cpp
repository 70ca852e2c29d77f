/*
 * Helpers for offscreen Qt widget tests: pumping events and deferred deletes until a condition
 * holds or for a fixed number of rounds, activating windows, and sending a spontaneous close
 * request. The pixel probes convert logical points to device pixels of the image. Images are
 * compared through clipped rectangles in logical pixels. waitUntil() and settle() share
 * processOnce(), and activate() relies on both, so deletions queued with deleteLater() complete
 * even without a running event loop.
 */
#include "tests/support/testsupport.h"

#include "ui/picturearea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

void processOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside a running event loop deleteLater() would wait for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int logicalWidth(const QImage& image)
{
    // Truncates toward zero: an image 201 device pixels wide at a ratio of 2 is 100 logical pixels
    // wide.
    return static_cast<int>(image.width() / image.devicePixelRatio());
}

int logicalHeight(const QImage& image)
{
    return static_cast<int>(image.height() / image.devicePixelRatio());
}

} // namespace

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        // The condition is checked once more after the deadline, so a condition that came true
        // during the last round still counts.
        if (clock.elapsed() > timeoutMs)
            return cond();
        processOnce();
        // Sleeps between rounds rather than spinning, giving other threads and the platform time
        // to post events.
        QThread::msleep(1);
    }
    return true;
}

void settle()
{
    for (int n = 0; n < 5; ++n)
        processOnce();
}

bool showAndActivate(QWidget& window)
{
    window.show();
    return activate(window);
}

bool activate(QWidget& window)
{
    window.activateWindow();
    // Uses waitUntil's default timeout. settle() still runs afterwards, so events queued by the
    // activation are handled even when the wait failed.
    const bool active = waitUntil([&] { return QApplication::activeWindow() == &window; });
    settle();
    return active;
}

void closeFromWindowManager(QWidget& window)
{
    // A close event sent to the native window, not through QWindow::close(), reaches the widget
    // as a spontaneous one, exactly like the window manager's close request.
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    QCloseEvent event;
    QCoreApplication::sendEvent(handle, &event);
}

QColor pixel(const QImage& image, QPoint p)
{
    const qreal dpr = image.devicePixelRatio();
    // Rounds to the device pixel at the logical pixel's top-left: logical (3, 4) at a ratio of 2
    // reads device (6, 8).
    const int x = static_cast<int>(std::lround(p.x() * dpr));
    const int y = static_cast<int>(std::lround(p.y() * dpr));
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return {};
    return image.pixelColor(x, y);
}

QColor pixelAtUser(const ui::PictureArea& picture, QPointF user)
{
    return pixel(picture.image(), picture.toInnerPixel(user));
}

int countPixels(const QImage& image, const QRect& rect, const QColor& color)
{
    // Clipping to the logical size keeps every probe inside the image.
    const QRect area = rect & QRect(0, 0, logicalWidth(image), logicalHeight(image));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pixel(image, QPoint(x, y)).rgb() == color.rgb())
                ++count;
    return count;
}

int countOtherPixels(const QImage& image, const QRect& rect, const QColor& color)
{
    const QRect area = rect & QRect(0, 0, logicalWidth(image), logicalHeight(image));
    // Counts by subtraction over the same clipped area, so a rectangle wholly outside the image
    // gives 0.
    return area.width() * area.height() - countPixels(image, area, color);
}

QImage grab(QWidget& widget)
{
    return widget.grab().toImage();
}

QRect differenceBounds(const QImage& before, const QImage& after)
{
    // Images of different sizes count as different everywhere in the after image.
    if (before.size() != after.size())
        return QRect(0, 0, logicalWidth(after), logicalHeight(after));
    // Both images are converted to one 32-bit layout, so each scan line can be compared word by
    // word whatever the source formats.
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    const qreal dpr = after.devicePixelRatio();
    QRect bounds;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] != lb[x]) {
                // Maps the device pixel back to its logical pixel: device x 5 at a ratio of 2 is
                // logical x 2.
                const QPoint p(static_cast<int>(x / dpr), static_cast<int>(y / dpr));
                // Uniting a null QRect with a pixel gives that pixel, so the first difference
                // starts the bounds.
                bounds |= QRect(p, QSize(1, 1));
            }
        }
    }
    return bounds;
}

} // namespace testsupport
