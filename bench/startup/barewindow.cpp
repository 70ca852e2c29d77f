// The yardstick for start-up: a bare Qt window of the main window's size and place, filled with
// the banner's green, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(194, 99, 642, 623);
    window.show();
    return QApplication::exec();
}
