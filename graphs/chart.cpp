#include "graphs/chart.h"

#include "ui/fonts.h"
#include "ui/picturearea.h"

#include <QPalette>

namespace graphs {

namespace {
constexpr ui::TwipsRect kPictureBox{120, 600, 7335, 5655};
constexpr double kScaleHeight = 37;
constexpr double kFontPoints = 8.5;
} // namespace

ui::PictureArea* makeChartPicture(QWidget* parent, double scaleWidth)
{
    auto* picture = new ui::PictureArea(parent, kPictureBox);
    picture->setFont(ui::layoutFont(kFontPoints));
    picture->setForeColor(picture->palette().color(QPalette::WindowText));
    picture->setBackColor(picture->palette().color(QPalette::Button));
    picture->setUserScale(scaleWidth, kScaleHeight);
    return picture;
}

void printAt(ui::PictureArea& picture, double x, double y, const QString& text)
{
    picture.setCurrentX(x);
    picture.setCurrentY(y);
    picture.Print(text);
}

void printUnderAxis(ui::PictureArea& picture, double x, const QString& text)
{
    picture.setCurrentY(34);
    picture.Print();
    picture.setCurrentX(x);
    picture.Print(text);
}

} // namespace graphs
