// The floor for start-up: what any program showing the main window must at least do before its
// first paint. The bare window (barewindow.cpp) plus every text of the main window in the same
// faces and sizes, and the boxes, fills and lines around them, all drawn in one paintEvent of one
// widget: no child widgets, no style, the faces named directly instead of looked up.
//
// Places, sizes, captions, faces and colours come from the main window's layout tables
// (app/form1layout.h), which are plain data: of the main window's library the link takes only them.
//
// measure.sh runs it beside the program.
#include "app/form1layout.h"
#include "engine/walkstate.h"
#include "ui/twips.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <variant>

namespace {

using namespace app::layout;

// The installed face that stands in for the layouts' gothic on the machines we measure on.
const QString kGothic = QStringLiteral("IPAPGothic");

QRect box(const ui::TwipsRect& twips)
{
    return ui::toPixels(twips);
}

QFont gothic(double points, bool bold = false)
{
    QFont font(kGothic);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

template <class Widget>
bool holds(const ControlRow& row)
{
    return std::holds_alternative<Widget* app::Form1Controls::*>(row.slot);
}

bool named(const ControlRow& row, const char* name)
{
    return std::strcmp(row.name, name) == 0;
}

// What the first activation leaves on the window before the first paint (run control's idle
// state): besides what the layout disables, the graph and stop buttons are unusable, and the
// walker's readouts, the stagger count and the trial number show 0.
bool usableWhenIdle(const ControlRow& row)
{
    return !(row.start & kDisabled) && !named(row, "Command5") && !named(row, "Command7");
}

const char* textWhenIdle(const ControlRow& row)
{
    for (const char* zero : {"Label2", "Label4", "Label6", "Label72"})
        if (named(row, zero))
            return "0";
    return row.caption;
}

class Floor final : public QWidget {
public:
    Floor()
    {
        // The default font keeps its size; its Latin face and then the gothic for kana and kanji.
        m_defaultFont = QApplication::font();
        m_defaultFont.setFamilies({QStringLiteral("DejaVu Sans"), kGothic});
        setGeometry(box(kInnerArea));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());

        auto label = [&](const QRect& rect, const char* text, double points, bool bold, forms::Colour back) {
            if (!back.isDefault())
                p.fillRect(rect, QColor(back.red, back.green, back.blue));
            p.setPen(Qt::black);
            p.drawRect(rect.adjusted(0, 0, -1, -1));
            if (*text) {
                p.setFont(gothic(points, bold));
                p.drawText(rect.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(text));
            }
        };

        for (const ControlRow& row : fixedControls()) {
            if (row.start & kHidden)
                continue;
            const QRect rect = box(row.box);
            if (holds<forms::Line>(row)) {
                p.fillRect(rect.left(), rect.top(), rect.width(), 1, Qt::black);
            } else if (holds<forms::CommandButton>(row)) {
                // A frame and the caption.
                p.setPen(Qt::gray);
                p.setBrush(palette().button());
                p.drawRoundedRect(rect.adjusted(0, 0, -1, -1), 2, 2);
                p.setBrush(Qt::NoBrush);
                p.setFont(row.pointSize != kDefaultFont ? gothic(row.pointSize, row.bold) : m_defaultFont);
                p.setPen(usableWhenIdle(row) ? Qt::black : Qt::gray);
                p.drawText(rect, Qt::AlignCenter, QString::fromUtf8(row.caption));
            } else if (holds<forms::OptionButton>(row)) {
                // A circle and the caption.
                p.setFont(gothic(row.pointSize, row.bold));
                p.setPen(Qt::black);
                p.drawEllipse(rect.left() + 1, rect.top() + 2, 12, 12);
                p.drawText(rect.adjusted(18, 0, 0, 0), Qt::AlignVCenter, QString::fromUtf8(row.caption));
            } else if (holds<forms::Label>(row)) {
                label(rect, textWhenIdle(row), row.pointSize, row.bold, row.back);
            } else if (holds<forms::Picture>(row)) {
                m_field = rect;
            } else if (holds<forms::Sprite>(row)) {
                m_spriteSize = rect.size();
            }
        }

        // The result table: headings, trial numbers and empty cells.
        for (int block = 0; block < kBlocks; ++block) {
            for (int row = 0; row < kRows; ++row) {
                const int top = rowTop(block, row);
                label(box({kHeadingLeft, top, kHeadingWidth, kCellHeight}), kHeadingCaptions[row], kHeadingPoints, false,
                      kDefaultColour);
                for (int column = 0; column < kBlockTrials; ++column) {
                    const QRect cell = box({cellLeft(column), top, kCellWidth, kCellHeight});
                    if (row == 0) {
                        const QByteArray number = QByteArray::number(kBlockTrials * block + column + 1);
                        label(cell, number.constData(), kHeadingPoints, false, kDefaultColour);
                    } else {
                        label(cell, "", kCellPoints, false, forms::Colour::rgb(255, 255, 255));
                    }
                }
            }
        }

        // The walk field (app/walkfield.cpp draws its figure): black, the axes, the marks in the
        // default font, the walker at the origin.
        p.fillRect(m_field, Qt::black);
        const QRect inner = m_field.adjusted(2, 2, -2, -2);
        const auto at = [&inner](double x, double y) {
            return inner.topLeft() + QPoint(qRound(x * inner.width() / kFieldUnitsWide), qRound(y * inner.height() / kFieldUnitsHigh));
        };
        p.setPen(Qt::white);
        p.drawLine(inner.left(), inner.center().y(), inner.right(), inner.center().y());
        p.drawLine(inner.center().x(), inner.top(), inner.center().x(), inner.bottom());
        p.setFont(m_defaultFont);
        const struct {
            double x, y;
            const char* text;
        } marks[] = {{19, 37, "ｙ"}, {34, 17, "ｘ"}, {27, 22, "10"}, {7, 22, "-10"}, {15, 29, "10"}, {14, 9, "-10"}};
        for (const auto& m : marks)
            p.drawText(at(m.x, m.y) + QPoint(0, p.fontMetrics().ascent()), QString::fromUtf8(m.text));
        p.fillRect(QRect(at(rw::kOrigin, rw::kOrigin), m_spriteSize), QColor(40, 90, 240));
    }

private:
    QFont m_defaultFont;
    QRect m_field;
    QSize m_spriteSize;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Floor window;
    window.show();
    return QApplication::exec();
}
