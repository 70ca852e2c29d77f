#pragma once

#include "forms/controls.h"
#include "forms/desk.h"
#include "forms/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// What a page keeps across a reload: the main window's run, and the class's results.
enum class Kept { Results, ClassResults };

inline constexpr int vbYesNo = 4;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;
// What the message box's buttons say, where the platform does not say it in its own words.
inline constexpr std::string_view kYesCaption = "はい(Y)";
inline constexpr std::string_view kNoCaption = "いいえ(N)";

// What the program needs of the platform besides its windows' controls: windows, timers, the
// message box, the clipboard, saving a file, and the end. Everything runs on one thread; each
// handler runs to completion before the next event is delivered.
class Runtime {
public:
    virtual ~Runtime() = default;

    // The rules of the windows (forms/desk.h), which this platform obeys.
    Desk& desk() { return m_desk; }

    // A window that reports its events to `events`, which outlives it. `name` names it for the
    // platform (an object name); the first window made the main one gets the activation back
    // when another window is unloaded.
    virtual std::unique_ptr<Window> newWindow(std::string_view name, std::string_view caption,
                                              const TwipsRect& innerArea, WindowEvents& events) = 0;
    virtual void setMainWindow(Window* window) = 0;
    // A timer, off, that runs tick at each interval while on.
    virtual std::unique_ptr<Timer> newTimer(int intervalMs, std::function<void()> tick) = 0;

    // The message box over `owner`, with these buttons (vbYesNo); `answered` gets the button
    // chosen (vbYes or vbNo; closing the box answers No). A platform that can wait answers
    // before this returns; one that cannot answers later. Nothing else of the program runs on
    // the user's input meanwhile.
    virtual void MsgBox(Window& owner, std::string_view prompt, int buttons, std::string_view title,
                        std::function<void(int)> answered) = 0;

    virtual void copyText(std::string_view text) = 0;
    // The picture as it is shown, its layer included when visible, as an image. Where the
    // platform may refuse it (a browser without the permission), the picture's window says
    // `refusedNote` in one line.
    virtual void copyPicture(const Picture& picture, std::string_view refusedNote) = 0;
    // The same as PNG data.
    virtual std::string picturePng(const Picture& picture) = 0;

    // One save as the user sees it: the platform asks where (proposing "stem-YYYYMMDD-HHMM.suffix"
    // in the user's documents, offering files of `filterText`, with `title`), and once a place
    // is chosen writes what `data` gives then, all or nothing; a failure is told to the user.
    virtual void saveFile(Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                          std::string_view filterText, std::function<std::string()> data) = 0;

    // Asks which files to read, several at once, offering the files of `filterText` (and all
    // files); `opened` gets them, read, once the user has chosen, and nothing on a cancel. Reading
    // never changes a file.
    virtual void openFiles(Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                           std::function<void(std::vector<OpenedFile>)> opened) = 0;
    // A raw deflate stream (a member of a ZIP archive) inflated, given to `inflated` now or once
    // the platform has it: at most `size` + 1 bytes, or none when the stream is damaged or the
    // platform cannot inflate it. Asked for `owner`: once it is unloaded, a later answer is
    // dropped.
    virtual void inflate(Window& owner, std::string_view deflated, std::size_t size,
                         std::function<void(std::optional<std::string>)> inflated) = 0;
    // Asks which folder to read, and gives `opened` every file below it as a drop of the folder
    // gives them (Window::onDropFiles); nothing on a cancel.
    virtual void openFolder(Window& owner, std::string_view title, std::size_t maxBytes,
                            std::function<void(std::vector<OpenedFile>)> opened) = 0;
    // The clipboard's text, given to `pasted` now or once the platform has it. Where the platform
    // may refuse it (a browser without the permission), `owner` says `refusedNote` in one line.
    virtual void pasteText(Window& owner, std::string_view refusedNote, std::function<void(std::string)> pasted) = 0;

    // Where a window can lie and be seen whole at the present scale, in twips as windows are
    // placed (the screen's free area, the page's tab); none where the platform cannot tell.
    virtual std::optional<TwipsRect> workArea() const { return std::nullopt; }

    // What this browser tab keeps for the program across a reload of the page (nothing is sent
    // anywhere), one text for each kind; an empty text forgets it. A desktop program keeps
    // nothing: the defaults.
    virtual void keepForReload(Kept what, std::string_view text) { (void)what, (void)text; }
    // What was kept when the page was reloaded in the same tab; empty when it was opened anew.
    virtual std::string keptForReload(Kept what) { (void)what; return {}; }
    // While there is work the user has not copied or saved, leaving the page asks first.
    virtual void setUnsavedWork(bool unsaved) { (void)unsaved; }

    // Runs `work` from the event loop once the current handler is over.
    virtual void post(std::function<void()> work) = 0;
    // Notes a step of a run with the platform's monotonic time, for the end-to-end tests; off
    // unless asked for.
    virtual void trace(std::string_view event) = 0;
    // Ends the program at once: no further handler runs.
    virtual void End() = 0;

private:
    Desk m_desk;
};

} // namespace forms
