#pragma once

#include "forms/runtime.h"
#include "ui/controls.h"
#include "ui/formtimer.h"
#include "ui/formwindow.h"
#include "ui/openfiles.h"
#include "ui/picturearea.h"
#include "ui/savefile.h"
#include "ui/spritepicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QButtonGroup;

// The forms interface on Qt widgets: each control of the interface is the widget that shows it.
namespace ui {

class ContextMenu;
class PictureLayer;

QString toQString(std::string_view text);
std::string toStdString(const QString& text);
// A colour as the widget shows it; the default colour is an invalid QColor.
QColor toQColor(forms::Colour colour, const QWidget& widget);
QFont toQFont(const forms::Font& font);
// Sets the font on the widget; a default font leaves the widget's own.
void applyFont(QWidget& widget, const forms::Font& font);
QImage toQImage(const forms::Bitmap& bitmap);

// A control's focus handed on by the window's rules (forms/desk.h) before it becomes unusable
// or hidden, so that Qt's own hand-on has nothing left to do.
void handOnFocus(forms::Desk* desk, forms::Window* window, forms::Control& leaving);

// What every control does the same way on its widget.
template <class Widget, class Interface>
class QtControl : public Widget, public Interface {
public:
    using Widget::Widget;

    std::string Name() const override { return toStdString(this->objectName()); }
    void setEnabled(bool usable) override
    {
        if (!usable)
            handOnFocus(m_desk, m_window, *this);
        Widget::setEnabled(usable);
    }
    bool Enabled() const override { return this->isEnabled(); }
    void setVisible(bool visible) override
    {
        if (!visible)
            handOnFocus(m_desk, m_window, *this);
        Widget::setVisible(visible);
    }
    bool Visible() const override { return !this->isHidden(); }
    void setAccessibleName(std::string_view name) override { Widget::setAccessibleName(toQString(name)); }
    void setAccessibleDescription(std::string_view text) override { Widget::setAccessibleDescription(toQString(text)); }
    void SetFocus() override
    {
        if (m_desk)
            m_desk->focused(*m_window, *this);
        this->setFocus(Qt::OtherFocusReason);
    }

    // The window whose rules the control follows.
    void attach(forms::Desk& desk, forms::Window& window)
    {
        m_desk = &desk;
        m_window = &window;
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Widget::focusInEvent(event);
        if (m_desk)
            m_desk->focused(*m_window, *this);
    }
    forms::Desk* desk() const { return m_desk; }

private:
    forms::Desk* m_desk = nullptr;
    forms::Window* m_window = nullptr;
};

class QtButton final : public QtControl<QPushButton, forms::CommandButton> {
public:
    QtButton(QWidget* parent, const forms::TwipsRect& box, std::string_view caption);
    std::string Caption() const override { return toStdString(text()); }
    void setFont(const forms::Font& font) override;
    void onClick(std::function<void()> handler) override;
    void click() override { QPushButton::click(); }
};

class QtOption final : public QtControl<QRadioButton, forms::OptionButton> {
public:
    QtOption(QWidget* parent, const forms::TwipsRect& box, std::string_view caption);
    std::string Caption() const override { return toStdString(text()); }
    void setFont(const forms::Font& font) override;
    bool Value() const override { return isChecked(); }
    void setValue(bool selected) override;

protected:
    // A press or an arrow key of the user chooses through the window's rules. Qt unchecks a
    // button group's last choice through this too: that is no choice of the user's.
    void nextCheckState() override
    {
        if (isChecked()) {
            QRadioButton::nextCheckState();
            return;
        }
        setValue(true);
        userChose();
    }
};

class QtLabel final : public QtControl<BorderedLabel, forms::Label> {
public:
    QtLabel(QWidget* parent, const forms::TwipsRect& box, std::string_view caption);
    std::string Caption() const override { return toStdString(text()); }
    void setCaption(std::string_view text) override { setText(toQString(text)); }
    void setFont(const forms::Font& font) override;
    void setBackColor(forms::Colour colour) override;
    void setForeColor(forms::Colour colour) override;
    void setVisibleWidth(int twips) override { BorderedLabel::setVisibleWidth(twips); }
};

class QtLine final : public QtControl<LineControl, forms::Line> {
public:
    using QtControl::QtControl;
};

class QtSprite final : public QtControl<SpritePicture, forms::Sprite> {
public:
    using QtControl::QtControl;
};

class QtPicture final : public QtControl<PictureArea, forms::Picture> {
public:
    QtPicture(QWidget* parent, const forms::TwipsRect& box, Border border);

    void setBackColor(forms::Colour colour) override;
    void setForeColor(forms::Colour colour) override;
    forms::Colour ForeColor() const override;
    void setFont(const forms::Font& font) override;
    void condenseFontToFit(std::span<const std::string_view> lines) override;
    void setUserScale(double width, double height) override { PictureArea::setUserScale(width, height); }
    double ScaleWidth() const override { return scaleWidth(); }
    double ScaleHeight() const override { return scaleHeight(); }
    double PixelWidth() const override;
    double PixelHeight() const override;
    void Line(forms::Point from, forms::Point to, forms::Colour colour) override;
    void Box(forms::Point corner1, forms::Point corner2, forms::Colour colour, bool filled) override;
    double CurrentX() const override { return PictureArea::CurrentX(); }
    double CurrentY() const override { return PictureArea::CurrentY(); }
    void setCurrentX(double x) override { PictureArea::setCurrentX(x); }
    void setCurrentY(double y) override { PictureArea::setCurrentY(y); }
    void Print(std::string_view text) override { PictureArea::Print(toQString(text)); }
    void Print() override { PictureArea::Print(); }
    void Cls() override { PictureArea::Cls(); }
    double TextWidth(std::string_view text) const override;
    double TextHeight() const override { return textLineHeight(); }
    void Move(forms::Sprite& sprite, double left, double top) override;
    void setLayer(std::function<void()> draw) override;
    void setLayerVisible(bool visible) override;
    bool LayerVisible() const override;
    void updateLayer() override;

    // The picture as it is shown: its image at the screen's device pixel ratio, with the layer
    // when it is shown.
    QImage shownImage() const;

private:
    PictureLayer* m_layer = nullptr;
};

// A read-only list in a bordered box that scrolls; a line for the reader's attention in dark red.
class QtList final : public QtControl<QListWidget, forms::List> {
public:
    QtList(QWidget* parent, const forms::TwipsRect& box);
    void setFont(const forms::Font& font) override;
    void setLines(std::span<const forms::ListLine> lines) override;
};

// A spin box: the number typed, the Up and Down keys, the wheel and its arrows.
class QtNumberBox final : public QtControl<QSpinBox, forms::NumberBox> {
public:
    QtNumberBox(QWidget* parent, const forms::TwipsRect& box, int least, int most);
    void setFont(const forms::Font& font) override;
    int Value() const override { return value(); }
    // A number set while the box holds the focus is selected, so that what is typed replaces it.
    void setValue(int number) override;

protected:
    // The number selected whenever the box takes the focus but by a click, so that what is typed
    // replaces it.
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_setting = false;
};

class QtTimer final : public FormTimer, public forms::Timer {
public:
    using FormTimer::FormTimer;
    void setEnabled(bool on) override { FormTimer::setEnabled(on); }
    bool Enabled() const override { return isEnabled(); }
    int Interval() const override { return interval(); }
};

class QtWindow final : public FormWindow, public forms::Window {
public:
    QtWindow(std::string_view name, std::string_view caption, const forms::TwipsRect& innerArea,
             forms::WindowEvents& events, forms::Desk& desk);
    ~QtWindow() override;

    forms::CommandButton& addButton(std::string_view name, const forms::TwipsRect& box, std::string_view caption) override;
    forms::OptionButton& addOption(std::string_view name, const forms::TwipsRect& box, std::string_view caption,
                                   int group) override;
    forms::Label& addLabel(std::string_view name, const forms::TwipsRect& box, std::string_view caption) override;
    forms::Line& addLine(std::string_view name, int x1, int y1, int x2, int y2) override;
    forms::Picture& addPicture(std::string_view name, const forms::TwipsRect& box, Border border) override;
    forms::List& addList(std::string_view name, const forms::TwipsRect& box) override;
    forms::NumberBox& addNumberBox(std::string_view name, const forms::TwipsRect& box, int least, int most) override;
    forms::Sprite& addSprite(std::string_view name, forms::Picture& picture, const forms::TwipsRect& box,
                             const forms::Bitmap& bitmap) override;
    void sendToBack(forms::Control& control) override;
    void setTabOrder(std::span<forms::Control* const> order) override;
    void hideIcon() override;
    // Each cell's accessible name says its row and trial already.
    void setAccessibleTable(std::string_view, std::span<const std::vector<forms::Control*>>) override {}

    forms::MenuEntry& addMenuEntry(std::string_view text, forms::Shortcut shortcut, std::function<void()> chosen) override;
    forms::MenuEntry& addMenuCheck(std::string_view text, std::function<void(bool)> toggled) override;
    void addMenuSeparator() override;
    void onMenuAboutToShow(std::function<void()> refresh) override;
    void onDropFiles(std::size_t maxBytes, std::function<void(std::vector<forms::OpenedFile>)> dropped) override;

    void Show() override { FormWindow::Show(); }
    void Unload() override { closeForGood(); }

    // The window's context menu, made with its first entry; nullptr before.
    ContextMenu* contextMenu() const { return m_menu; }
    // The form the window belongs to.
    forms::WindowEvents& events() const { return m_events; }

protected:
    void activated() override;
    FormWindow* activationHeir() override;
    void Form_Activate() override { m_events.Form_Activate(); }
    void windowManagerClose() override { m_events.windowManagerClose(); }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ContextMenu& menu();
    template <class C>
    C& named(C* control, std::string_view name);

    forms::WindowEvents& m_events;
    forms::Desk& m_desk;
    ContextMenu* m_menu = nullptr;
    std::vector<std::unique_ptr<forms::MenuEntry>> m_entries;
    // The option groups after the first, whose options exclude only each other; the first group's
    // are their parent's auto-exclusive children, as Qt makes them.
    std::map<int, QButtonGroup*> m_optionGroups;
    std::size_t m_dropMaxBytes = 0;
    std::function<void(std::vector<forms::OpenedFile>)> m_dropped;
};

// The runtime of the desktop program.
class QtRuntime final : public forms::Runtime {
public:
    QtRuntime();
    ~QtRuntime() override;

    std::unique_ptr<forms::Window> newWindow(std::string_view name, std::string_view caption,
                                             const forms::TwipsRect& innerArea, forms::WindowEvents& events) override;
    void setMainWindow(forms::Window* window) override;
    std::unique_ptr<forms::Timer> newTimer(int intervalMs, std::function<void()> tick) override;
    void MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                std::function<void(int)> answered) override;
    void copyText(std::string_view text) override;
    void copyPicture(const forms::Picture& picture, std::string_view refusedNote) override;
    std::string picturePng(const forms::Picture& picture) override;
    void saveFile(forms::Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                  std::string_view filterText, std::function<std::string()> data) override;
    void openFiles(forms::Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                   std::function<void(std::vector<forms::OpenedFile>)> opened) override;
    void openFolder(forms::Window& owner, std::string_view title, std::size_t maxBytes,
                    std::function<void(std::vector<forms::OpenedFile>)> opened) override;
    void pasteText(forms::Window& owner, std::string_view refusedNote, std::function<void(std::string)> pasted) override;
    void inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                 std::function<void(std::optional<std::string>)> inflated) override;
    std::optional<forms::TwipsRect> workArea() const override;
    void post(std::function<void()> work) override;
    void trace(std::string_view event) override;
    void End() override;

    // Where a save asks and tells; the platform's dialogs unless a test gives its own.
    void setSaveDialogs(SaveDialogs dialogs) { m_saveDialogs = std::move(dialogs); }
    // Where an open asks; the platform's dialog unless a test gives its own.
    void setOpenDialogs(OpenDialogs dialogs) { m_openDialogs = std::move(dialogs); }

private:
    SaveDialogs m_saveDialogs = SaveDialogs::platform();
    OpenDialogs m_openDialogs = OpenDialogs::platform();
    // Work posted to the event loop is dropped with the runtime.
    std::unique_ptr<QObject> m_context;
};

// The widget that shows a control or a window of the interface (for the Qt-only code and the tests).
template <class W = QWidget>
W* widget(const forms::Control* control)
{
    return dynamic_cast<W*>(const_cast<forms::Control*>(control));
}
template <class W = QWidget>
W* widget(const forms::Control& control)
{
    return widget<W>(&control);
}
inline QtWindow* widget(const forms::Window& window)
{
    return dynamic_cast<QtWindow*>(const_cast<forms::Window*>(&window));
}

} // namespace ui
