/*
 * Implements the forms interface with Qt widgets. A QtWindow creates each control as a child
 * widget, names it and attaches it to the shared forms::Desk, which keeps focus, option choices,
 * tab order, activation and whether input is accepted; the Qt side follows the desk's answers.
 * QtRuntime creates windows and timers and runs the modal Yes/No question, clipboard, file
 * dialogs, inflation, posted work and tracing. The conversions at the top turn forms strings,
 * colours, fonts and bitmaps into Qt types. A window tells the desk of its opening and closing
 * from its constructor and destructor, so every window the desk knows of is alive.
 */
#include "ui/qtforms.h"

#include "ui/contextmenu.h"
#include "ui/fonts.h"
#include "ui/picturelayer.h"
#include "ui/twips.h"

#include "pool/inflate.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QUrl>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>

namespace ui {

namespace {

// The run's events on the program's own clock, the monotonic one its timers keep: the end-to-end
// tests check the timers' schedule with it rather than with the reads of a loaded machine, which
// lag by varying amounts. Off unless QT_LOGGING_RULES="randomwalk.run.info=true".
Q_LOGGING_CATEGORY(lcRun, "randomwalk.run", QtWarningMsg)

long long clockMs()
{
    using namespace std::chrono;
    // Milliseconds on the steady clock: only differences between two reads mean anything, and they
    // never go backwards when the wall clock is set.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The dynamic cast checks the real type; debug builds stop here when a picture is not a QtPicture.
const QtPicture& qtPicture(const forms::Picture& picture)
{
    const auto* qt = dynamic_cast<const QtPicture*>(&picture);
    assert(qt != nullptr);
    return *qt;
}

// Wraps a QAction that the window's context menu owns; enabling the entry enables the action,
// which also governs its shortcut.
class QtMenuEntry final : public forms::MenuEntry {
public:
    explicit QtMenuEntry(QAction* action) : m_action(action) {}
    void setEnabled(bool usable) override { m_action->setEnabled(usable); }
    bool Enabled() const override { return m_action->isEnabled(); }

private:
    QAction* m_action;
};

// Maps to the platform's standard keys for each command, so they differ per desktop; None gives an
// empty sequence, that is no shortcut.
QKeySequence keysOf(forms::Shortcut shortcut)
{
    switch (shortcut) {
    case forms::Shortcut::Copy: return QKeySequence::Copy;
    case forms::Shortcut::Save: return QKeySequence::Save;
    case forms::Shortcut::Open: return QKeySequence::Open;
    case forms::Shortcut::Paste: return QKeySequence::Paste;
    case forms::Shortcut::None: break;
    }
    return {};
}

} // namespace

// Decodes as UTF-8 with the view's explicit length, so the text need not end in a null character.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStdString(const QString& text)
{
    return text.toStdString();
}

// The system colours are read from this widget's palette, so they follow its style; Default falls
// through to an invalid QColor.
QColor toQColor(forms::Colour colour, const QWidget& widget)
{
    switch (colour.kind) {
    case forms::Colour::Kind::Rgb: return QColor(colour.red, colour.green, colour.blue);
    case forms::Colour::Kind::WindowText: return widget.palette().color(QPalette::WindowText);
    case forms::Colour::Kind::ButtonFace: return widget.palette().color(QPalette::Button);
    case forms::Colour::Kind::Default: break;
    }
    return {};
}

// Letter spacing is set only when non-zero, as an absolute amount added to each character's
// advance.
QFont toQFont(const forms::Font& font)
{
    QFont qfont = layoutFont(font.points, font.bold);
    if (font.letterSpacing != 0.0)
        qfont.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing);
    return qfont;
}

void applyFont(QWidget& widget, const forms::Font& font)
{
    // The default font is the widget's own: nothing set, so that it follows the platform's.
    if (!font.isDefault())
        widget.setFont(toQFont(font));
}

// Transparent bitmaps keep alpha in ARGB32, copied a row at a time with memcpy since the pixel
// words are taken to be ARGB as qAlpha reads them; fully opaque ones become three-byte RGB888.
QImage toQImage(const forms::Bitmap& bitmap)
{
    // True for an empty bitmap as well, which then takes the RGB888 path with no rows.
    const bool opaque = std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint32_t p) { return qAlpha(p) == 255; });
    if (!opaque) {
        QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(image.scanLine(y), &bitmap.pixels[std::size_t(y) * std::size_t(bitmap.width)], std::size_t(bitmap.width) * 4);
        return image;
    }
    // Row by row, byte by byte: the icon's sizes come to some thousands of pixels at start-up.
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB888);
    // Written per scanline because RGB888 rows are padded to four bytes: a width of 3 holds 9
    // bytes of pixels in a 12-byte line.
    for (int y = 0; y < bitmap.height; ++y) {
        uchar* to = image.scanLine(y);
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t pixel = bitmap.pixel(x, y);
            *to++ = uchar(qRed(pixel));
            *to++ = uchar(qGreen(pixel));
            *to++ = uchar(qBlue(pixel));
        }
    }
    return image;
}

QtButton::QtButton(QWidget* parent, const forms::TwipsRect& box, std::string_view caption)
    : QtControl(toQString(caption), parent)
{
    setGeometry(toPixels(box));
}

void QtButton::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

void QtButton::onClick(std::function<void()> handler)
{
    // Each call adds another connection, so every handler given runs on each click.
    QObject::connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

// Asks the desk for the control that takes over from `leaving`, and moves Qt's focus only when
// `leaving` held the desk's focus, so a control that loses its usability without focus takes focus
// from nobody.
void handOnFocus(forms::Desk* desk, forms::Window* window, forms::Control& leaving)
{
    if (!desk)
        return;
    const forms::Control* before = desk->focusOf(*window);
    forms::Control* next = desk->handOn(*window, leaving);
    // In a window that is not active this only sets the focus it gets back on its return.
    if (before == &leaving && next)
        widget(next)->setFocus(Qt::TabFocusReason);
}

QtOption::QtOption(QWidget* parent, const forms::TwipsRect& box, std::string_view caption)
    : QtControl(toQString(caption), parent)
{
    setGeometry(toPixels(box));
}

void QtOption::setValue(bool selected)
{
    // Unchecking, or an option with no desk, is set directly.
    if (!selected || !desk()) {
        setChecked(selected);
        return;
    }
    // The chosen one first: an exclusive option that is checked cannot be unchecked on its own.
    for (const forms::Desk::Choice& choice : desk()->choose(*this))
        static_cast<QtOption*>(choice.option)->setChecked(choice.selected);
}

void QtOption::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

QtLabel::QtLabel(QWidget* parent, const forms::TwipsRect& box, std::string_view caption)
    : QtControl(parent, box, toQString(caption))
{
}

void QtLabel::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

void QtLabel::setBackColor(forms::Colour colour)
{
    BorderedLabel::setBackColor(toQColor(colour, *this));
}

void QtLabel::setForeColor(forms::Colour colour)
{
    // A default colour leaves the label's text colour as the style gives it.
    if (!colour.isDefault())
        setTextColor(toQColor(colour, *this));
}

QtPicture::QtPicture(QWidget* parent, const forms::TwipsRect& box, Border border) : QtControl(parent, box, border) {}

void QtPicture::setBackColor(forms::Colour colour)
{
    // A default colour leaves the colour the picture already has.
    if (!colour.isDefault())
        PictureArea::setBackColor(toQColor(colour, *this));
}

void QtPicture::setForeColor(forms::Colour colour)
{
    if (!colour.isDefault())
        PictureArea::setForeColor(toQColor(colour, *this));
}

// Always reports an RGB colour, even for one first set from a system colour.
forms::Colour QtPicture::ForeColor() const
{
    const QColor colour = foreColor();
    return forms::Colour::rgb(colour.red(), colour.green(), colour.blue());
}

void QtPicture::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

// Chooses a font, from the current one, under which every line fits the inner width;
// QWidget::setFont sets it even when it equals the platform's.
void QtPicture::condenseFontToFit(std::span<const std::string_view> lines)
{
    std::vector<QString> texts;
    texts.reserve(lines.size());
    for (std::string_view line : lines)
        texts.push_back(toQString(line));
    QWidget::setFont(condensedToFit(font(), texts, innerRect().width()));
}

// Scale units per device-independent pixel: a scale width of 1000 over an inner width of 500 gives
// 2.
double QtPicture::PixelWidth() const
{
    return scaleWidth() / innerRect().width();
}

double QtPicture::PixelHeight() const
{
    return scaleHeight() / innerRect().height();
}

void QtPicture::Line(forms::Point from, forms::Point to, forms::Colour colour)
{
    PictureArea::Line(QPointF(from.x, from.y), QPointF(to.x, to.y), toQColor(colour, *this));
}

void QtPicture::Box(forms::Point corner1, forms::Point corner2, forms::Colour colour, bool filled)
{
    PictureArea::Box(QPointF(corner1.x, corner1.y), QPointF(corner2.x, corner2.y), toQColor(colour, *this), filled);
}

double QtPicture::TextWidth(std::string_view text) const
{
    // Measured in pixels, then turned into the picture's scale units by PixelWidth.
    return QFontMetricsF(font(), this).horizontalAdvance(toQString(text)) * PixelWidth();
}

void QtPicture::Move(forms::Sprite& sprite, double left, double top)
{
    moveChild(widget(sprite), left, top);
}

// Any previous layer and its drawing are deleted; the new layer starts hidden, whatever the old
// one was.
void QtPicture::setLayer(std::function<void()> draw)
{
    delete m_layer;
    m_layer = new PictureLayer(*this, std::move(draw));
}

void QtPicture::setLayerVisible(bool visible)
{
    if (m_layer)
        m_layer->setVisible(visible);
}

bool QtPicture::LayerVisible() const
{
    // isHidden reports the layer's own state, so this holds even while the picture or its window
    // is not shown.
    return m_layer && !m_layer->isHidden();
}

void QtPicture::updateLayer()
{
    if (m_layer)
        m_layer->redraw();
}

// What the user sees: the layer's composition while it is shown, else the bare image.
QImage QtPicture::shownImage() const
{
    return LayerVisible() ? m_layer->composed() : image();
}

// No selection and plain one-pixel box frame; pixel scrolling keeps restored scroll positions
// exact rather than snapping to whole lines.
QtList::QtList(QWidget* parent, const forms::TwipsRect& box) : QtControl(parent)
{
    setGeometry(toPixels(box));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void QtList::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

void QtList::setLines(std::span<const forms::ListLine> lines)
{
    // Where the reader was stays in view when lines are added below.
    const int scrolled = verticalScrollBar()->value();
    clear();
    for (const forms::ListLine& line : lines) {
        auto* item = new QListWidgetItem(toQString(line.text), this);
        if (line.attention)
            item->setForeground(QColor(0x80, 0, 0));
    }
    // QScrollBar clamps the value, so a shorter list ends scrolled to its bottom.
    verticalScrollBar()->setValue(scrolled);
}

QtNumberBox::QtNumberBox(QWidget* parent, const forms::TwipsRect& box, int least, int most) : QtControl(parent)
{
    assert(least <= most);
    setGeometry(toPixels(box));
    setRange(least, most);
    // Set before the signal is connected, so the first value is never reported as the user's.
    QSpinBox::setValue(least);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each key typed that leaves a number within the range is a change, as in the page.
    setKeyboardTracking(true);
    // Text left invalid when editing ends goes back to the last valid number.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // m_setting tells the program's own changes from the user's, so only typing and stepping reach
    // userChanged.
    QObject::connect(this, &QSpinBox::valueChanged, this, [this](int number) {
        if (!m_setting)
            userChanged(number);
    });
}

void QtNumberBox::setFont(const forms::Font& font)
{
    applyFont(*this, font);
}

void QtNumberBox::setValue(int number)
{
    // The guard is raised around the base call, whose valueChanged signal arrives synchronously.
    m_setting = true;
    QSpinBox::setValue(number);
    m_setting = false;
    // With focus the new number is selected, so the next key typed replaces it.
    if (hasFocus())
        selectAll();
}

void QtNumberBox::focusInEvent(QFocusEvent* event)
{
    QtControl::focusInEvent(event);
    // A click keeps the caret where the user put it; Tab or any other reason selects the whole
    // number.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

// Registers with the desk before any control is added; the destructor unregisters, so the desk
// never holds a destroyed window.
QtWindow::QtWindow(std::string_view name, std::string_view caption, const forms::TwipsRect& innerArea,
                   forms::WindowEvents& events, forms::Desk& desk)
    : FormWindow(toQString(caption), innerArea), m_events(events), m_desk(desk)
{
    setObjectName(toQString(name));
    m_desk.opened(*this, m_events);
}

QtWindow::~QtWindow()
{
    m_desk.closed(*this);
}

void QtWindow::activated()
{
    m_desk.activated(*this);
}

FormWindow* QtWindow::activationHeir()
{
    // A window being unloaded hands activation to the one the desk names.
    if (forms::Window* heir = m_desk.unloading(*this))
        return widget(*heir);
    // A main window that is no form of the interface (a test's stand-in) is the platform's.
    return m_desk.main() ? nullptr : FormWindow::activationHeir();
}

// Names the widget, then attaches it to the desk and this window; Qt's parent owns the widget, and
// the returned reference stays valid as long as the window does.
template <class C>
C& QtWindow::named(C* control, std::string_view name)
{
    control->setObjectName(toQString(name));
    control->attach(m_desk, *this);
    return *control;
}

forms::CommandButton& QtWindow::addButton(std::string_view name, const forms::TwipsRect& box, std::string_view caption)
{
    return named(new QtButton(this, box, caption), name);
}

forms::OptionButton& QtWindow::addOption(std::string_view name, const forms::TwipsRect& box, std::string_view caption,
                                         int group)
{
    // Group 0 leaves the option in no button group.
    auto& option = named(new QtOption(this, box, caption), name);
    if (group != 0) {
        // A group of their own: the arrow keys move among them only, and a choice clears only them.
        QButtonGroup*& buttons = m_optionGroups[group];
        // One QButtonGroup per group number, created at its first option; QButtonGroup is
        // exclusive, so checking one option unchecks the rest of that group only.
        if (!buttons)
            buttons = new QButtonGroup(this);
        buttons->addButton(&option);
    }
    // The desk hears of every option, group 0 included, since choose relies on it.
    m_desk.addOption(*this, option, group);
    return option;
}

forms::Label& QtWindow::addLabel(std::string_view name, const forms::TwipsRect& box, std::string_view caption)
{
    return named(new QtLabel(this, box, caption), name);
}

forms::Line& QtWindow::addLine(std::string_view name, int x1, int y1, int x2, int y2)
{
    return named(new QtLine(this, x1, y1, x2, y2), name);
}

forms::Picture& QtWindow::addPicture(std::string_view name, const forms::TwipsRect& box, Border border)
{
    return named(new QtPicture(this, box, border == Border::None ? PictureArea::Border::None : PictureArea::Border::FixedSingle),
                 name);
}

forms::List& QtWindow::addList(std::string_view name, const forms::TwipsRect& box)
{
    return named(new QtList(this, box), name);
}

forms::NumberBox& QtWindow::addNumberBox(std::string_view name, const forms::TwipsRect& box, int least, int most)
{
    return named(new QtNumberBox(this, box, least, most), name);
}

forms::Sprite& QtWindow::addSprite(std::string_view name, forms::Picture& picture, const forms::TwipsRect& box,
                                   const forms::Bitmap& bitmap)
{
    // Inside the picture; the box is in twips of its inner area.
    return named(new QtSprite(widget(picture), box, toQImage(bitmap)), name);
}

void QtWindow::sendToBack(forms::Control& control)
{
    widget(control)->lower();
}

// The desk gets the full order, and Qt's chain is linked pair by pair; an order of one control or
// none links nothing.
void QtWindow::setTabOrder(std::span<forms::Control* const> order)
{
    m_desk.setTabOrder(*this, order);
    for (std::size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(widget(order[k - 1]), widget(order[k]));
}

void QtWindow::hideIcon()
{
    // A fully transparent icon, so nothing shows where the icon would be.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
}

ContextMenu& QtWindow::menu()
{
    // Created at the first entry, separator or refresh handler, so a window without any has no
    // context menu.
    if (!m_menu)
        m_menu = new ContextMenu(*this);
    return *m_menu;
}

forms::MenuEntry& QtWindow::addMenuEntry(std::string_view text, forms::Shortcut shortcut, std::function<void()> chosen)
{
    QAction* action = menu().addEntry(toQString(text), keysOf(shortcut), std::move(chosen));
    // The window owns each wrapper; unique_ptr keeps its address fixed while the vector grows, so
    // the returned reference stays valid.
    return *m_entries.emplace_back(std::make_unique<QtMenuEntry>(action));
}

forms::MenuEntry& QtWindow::addMenuCheck(std::string_view text, std::function<void(bool)> toggled)
{
    QAction* action = menu().addCheckEntry(toQString(text), std::move(toggled));
    return *m_entries.emplace_back(std::make_unique<QtMenuEntry>(action));
}

void QtWindow::onDropFiles(std::size_t maxBytes, std::function<void(std::vector<forms::OpenedFile>)> dropped)
{
    m_dropMaxBytes = maxBytes;
    m_dropped = std::move(dropped);
    // Drops are accepted from now on; files over the byte limit are handled by readAll.
    setAcceptDrops(true);
}

namespace {

// Only local files count: other URLs in a drop are skipped, and data without URLs gives an empty
// list.
QStringList localPaths(const QMimeData* data)
{
    QStringList paths;
    if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
    }
    return paths;
}

} // namespace

void QtWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring the enter event means the drop is never offered, so the cursor shows it would not
    // be taken.
    if (m_dropped && m_desk.acceptsInput() && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void QtWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    // Checked again at the drop, since the desk may have stopped accepting input since the drag
    // entered.
    if (!m_dropped || !m_desk.acceptsInput() || paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_dropped(readAll(paths, m_dropMaxBytes));
}

void QtWindow::addMenuSeparator()
{
    menu().addSeparator();
}

void QtWindow::onMenuAboutToShow(std::function<void()> refresh)
{
    menu().setAboutToShow(std::move(refresh));
}

// An object of its own, used only as the receiver of queued calls from post.
QtRuntime::QtRuntime() : m_context(std::make_unique<QObject>()) {}

QtRuntime::~QtRuntime() = default;

std::unique_ptr<forms::Window> QtRuntime::newWindow(std::string_view name, std::string_view caption,
                                                   const forms::TwipsRect& innerArea, forms::WindowEvents& events)
{
    return std::make_unique<QtWindow>(name, caption, innerArea, events, desk());
}

void QtRuntime::setMainWindow(forms::Window* window)
{
    // A null window clears the main form on both the desk and FormWindow.
    desk().setMain(window);
    FormWindow::setMainForm(window ? widget(*window) : nullptr);
}

std::unique_ptr<forms::Timer> QtRuntime::newTimer(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<QtTimer>(intervalMs, std::move(tick));
}

void QtRuntime::MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                       std::function<void(int)> answered)
{
    // Only Yes/No questions are supported.
    assert(buttons == forms::vbYesNo);
    (void)buttons;
    QMessageBox box(QMessageBox::NoIcon, toQString(title), toQString(prompt), QMessageBox::Yes | QMessageBox::No,
                    widget(owner));
    // Enter answers Yes and Escape answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Some desktop themes decorate Yes and No with icons; the question shows plain buttons.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    // The desk is told the question is open for the span of the modal loop, in which events keep
    // being delivered.
    desk().questionOpened();
    box.exec();
    desk().questionAnswered();
    // Anything but a click on Yes, such as closing the box, counts as No.
    answered(box.clickedButton() == box.button(QMessageBox::Yes) ? forms::vbYes : forms::vbNo);
}

void QtRuntime::copyText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text));
}

void QtRuntime::copyPicture(const forms::Picture& picture, std::string_view)
{
    // Copies what is shown, the layer included when visible.
    QGuiApplication::clipboard()->setImage(qtPicture(picture).shownImage());
}

std::string QtRuntime::picturePng(const forms::Picture& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory; if saving fails the buffer stays empty and so does the string returned.
    qtPicture(picture).shownImage().save(&buffer, "PNG");
    return png.toStdString();
}

void QtRuntime::saveFile(forms::Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                         std::string_view filterText, std::function<std::string()> data)
{
    // The suggested name comes from the documents folder, the stem, the suffix and the current
    // time; the data function is captured by reference, so it must not outlive this call.
    saveWithDialog(widget(owner), m_saveDialogs, toQString(title),
                   freeFileName(documentsFolder(), toQString(stem),
                                toQString(suffix), QDateTime::currentDateTime()),
                   toQString(filterText),
                   [&data] { return QByteArray::fromStdString(data()); });
}

void QtRuntime::openFiles(forms::Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                          std::function<void(std::vector<forms::OpenedFile>)> opened)
{
    const QStringList paths = m_openDialogs.askPaths(widget(owner), toQString(title), documentsFolder(), toQString(filterText));
    // A cancelled dialog returns no paths, and then the callback is not called.
    if (!paths.isEmpty())
        opened(readAll(paths, maxBytes));
}

void QtRuntime::openFolder(forms::Window& owner, std::string_view title, std::size_t maxBytes,
                           std::function<void(std::vector<forms::OpenedFile>)> opened)
{
    const QString folder = m_openDialogs.askFolder(widget(owner), toQString(title), documentsFolder());
    // Reads the chosen folder through readAll; no folder means no callback.
    if (!folder.isEmpty())
        opened(readAll({folder}, maxBytes));
}

void QtRuntime::pasteText(forms::Window&, std::string_view, std::function<void(std::string)> pasted)
{
    // Answered at once from the clipboard's text; the window and the prompt are not used here.
    pasted(QGuiApplication::clipboard()->text().toStdString());
}

void QtRuntime::inflate(forms::Window&, std::string_view deflated, std::size_t size,
                        std::function<void(std::optional<std::string>)> inflated)
{
    // Runs synchronously and passes Inflate's result straight on.
    inflated(rw::pool::Inflate(deflated, size));
}

std::optional<forms::TwipsRect> QtRuntime::workArea() const
{
    // The free area of the main window's screen, less its frame, in the windows' own places
    // (FormWindow shifts them all together when the main window would run off the screen).
    const FormWindow* main = FormWindow::mainForm();
    // With no main form the primary screen stands in.
    const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    QRect free = screen->availableGeometry();
    QMargins frame(4, 30, 4, 4); // until a window manager has framed the main window
    // Once a window manager has framed the visible main window, its real frame replaces the guess.
    if (main && main->isVisible() && main->frameGeometry() != main->geometry()) {
        const QRect outer = main->frameGeometry();
        const QRect inner = main->geometry();
        // Each side's thickness: an outer left at 100 and an inner left at 104 make a left frame
        // of 4.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    // Moving back by the group's shift puts the area in the windows' own coordinates before any
    // shift.
    free = free.marginsRemoved(frame).translated(-FormWindow::placementShift());
    // Pixels become twips by multiplying each edge and size by kTwipsPerPixel.
    return forms::TwipsRect{free.left() * kTwipsPerPixel, free.top() * kTwipsPerPixel, free.width() * kTwipsPerPixel,
                            free.height() * kTwipsPerPixel};
}

void QtRuntime::post(std::function<void()> work)
{
    // Queued, so the work runs from the event loop after the current handler returns, never inside
    // the caller.
    QMetaObject::invokeMethod(m_context.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtRuntime::trace(std::string_view event)
{
    // The text is passed with its length, so it need not end in a null character.
    qCInfo(lcRun, "%lld ms: %.*s", clockMs(), int(event.size()), event.data());
}

void QtRuntime::End()
{
    // Ends the event loop with exit code 0; the call returns, and the loop stops once control is
    // back in it.
    QCoreApplication::exit(0);
}

} // namespace ui
