#pragma once

#include "forms/controls.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The name of the button that opens a window's context menu, where a platform draws one (a page
// for fingers, which have no right button).
inline constexpr std::string_view kMenuButtonName = "メニュー";

// What a window tells the form it belongs to.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // When the window is first shown and each time it becomes the active window after another
    // window of the program was; never on a return from another program or from a message box.
    virtual void Form_Activate() {}
    // A close that comes from outside the program (a window manager's close button). Default:
    // ignored, the window stays.
    virtual void windowManagerClose() {}
};

// A top-level window of fixed inner size and place, with a caption and no system menu. It owns
// its controls; they are created in stacking order, the first one lowest.
class Window {
public:
    virtual ~Window() = default;

    virtual CommandButton& addButton(std::string_view name, const TwipsRect& box, std::string_view caption) = 0;
    // Options of one group exclude each other; a window's first group is 0.
    virtual OptionButton& addOption(std::string_view name, const TwipsRect& box, std::string_view caption,
                                    int group = 0) = 0;
    virtual Label& addLabel(std::string_view name, const TwipsRect& box, std::string_view caption = {}) = 0;
    // From (x1, y1) to (x2, y2), in twips of the inner area.
    virtual Line& addLine(std::string_view name, int x1, int y1, int x2, int y2) = 0;
    enum class Border { None, FixedSingle };
    virtual Picture& addPicture(std::string_view name, const TwipsRect& box, Border border = Border::FixedSingle) = 0;
    virtual List& addList(std::string_view name, const TwipsRect& box) = 0;
    // Showing `least` at first. Precondition: least <= most.
    virtual NumberBox& addNumberBox(std::string_view name, const TwipsRect& box, int least, int most) = 0;
    // A sprite on a picture of this window; its box is in twips of the picture's inner area.
    virtual Sprite& addSprite(std::string_view name, Picture& picture, const TwipsRect& box, const Bitmap& bitmap) = 0;

    // Puts a control under all the others.
    virtual void sendToBack(Control& control) = 0;
    // The keyboard's order through these controls, the first one first.
    virtual void setTabOrder(std::span<Control* const> order) = 0;
    // The window shows no icon of its own (not the program's either).
    virtual void hideIcon() = 0;
    // Controls that screen readers read as one table, row by row: the first row holds the column
    // headings, the first control of each row its row heading. A platform whose controls read
    // well on their own may ignore it.
    virtual void setAccessibleTable(std::string_view name, std::span<const std::vector<Control*>> rows) = 0;

    // The context menu: a right click anywhere in the window, the menu key or Shift+F10 opens
    // it; the entries' shortcuts work while the window is active. It never blocks.
    virtual MenuEntry& addMenuEntry(std::string_view text, Shortcut shortcut, std::function<void()> chosen) = 0;
    // A check entry, unchecked at first; toggled gets the new state.
    virtual MenuEntry& addMenuCheck(std::string_view text, std::function<void(bool)> toggled) = 0;
    virtual void addMenuSeparator() = 0;
    // Runs just before the menu opens, so that entries can be made usable or greyed.
    virtual void onMenuAboutToShow(std::function<void()> refresh) = 0;

    // Says the text once to a screen reader, politely, without moving the focus: what the window
    // wants heard as it happens (a trial recorded), where its controls change too often to be
    // read out each time. A platform whose screen readers read the controls may ignore it.
    virtual void announce(std::string_view text) { (void)text; }
    // The caption a readout is read by where the platform's screen readers would read a bare
    // number otherwise (a page); the desktop's read the readout's text as its name, as they always
    // have, and may ignore it.
    virtual void nameReadout(Label& readout, std::string_view caption) { (void)readout, (void)caption; }
    // What a picture shows, as a table of texts that screen readers read in its place (the first
    // row the headings); nothing of it is drawn. A platform whose readers cannot use it may ignore it.
    virtual void describe(Control& picture, std::string_view name, std::span<const std::vector<std::string>> rows)
    {
        (void)picture, (void)name, (void)rows;
    }

    // Files dropped onto the window, each read as Runtime::openFiles reads it, go to `dropped`;
    // a folder dropped goes as every file below it (hidden ones left out), in the order of their
    // paths, at most kMostDroppedFiles (then one more, failed as TooMany, for the rest). A
    // window that never calls this takes no drop.
    virtual void onDropFiles(std::size_t maxBytes, std::function<void(std::vector<OpenedFile>)> dropped) = 0;

    // Shows and activates the window; runs Form_Activate when the window was not the last
    // activated one. Never modal; returns at once.
    virtual void Show() = 0;
    // Closes the window for good and gives the activation back to the main window.
    virtual void Unload() = 0;
};

} // namespace forms
