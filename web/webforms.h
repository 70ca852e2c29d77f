#pragma once

#include "forms/mmcontrol.h"
#include "forms/runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The forms interface in the browser. Every window and control is an element of the page, made
// and changed by the page's script (web/page/forms.js) through a few calls that carry numbers and
// UTF-8 texts only; the script hands the user's input and the timers' ticks back by the control's
// number. Every rule (places, captions, colours, timings, decisions) stays on this side.
namespace web {

class WebWindow;

// The runtime of the browser program; there is one.
class WebRuntime final : public forms::Runtime {
public:
    WebRuntime();
    ~WebRuntime() override;
    static WebRuntime& instance();
    // The runtime, or none before it is made.
    static WebRuntime* current();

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

    // From the page.
    void clicked(int id);
    void ticked(int id);
    void activated(int id);
    void focused(int id);
    // The user made a number box show this number.
    void numberTyped(int id, int value);
    void closeRequested(int id);
    void menuOpening(int id);
    void answered(int question, int button);
    void runPosted(int work);
    // The page has read the files of a request (count -1: the user chose none).
    void filesReady(int request, int count);
    void pasted(int request, bool ok);
    // The page has inflated the bytes of a request (or could not).
    void inflated(int request);
    // A request for files of a window, which stays when it is a window's drops; its number for
    // the page.
    int addFileRequest(int window, std::function<void(std::vector<forms::OpenedFile>)> take, bool once);
    void forgetFileRequest(int request) { m_fileRequests.erase(request); }
    // Whatever the window asked the browser for and is still owed goes nowhere now.
    void forgetRequestsOf(int window);

    // Numbers for the page's elements, and what a press on one does.
    int add(std::function<void()> handler);
    void setHandler(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
    void forget(int id) { m_handlers.erase(id); m_windows.erase(id); m_timers.erase(id); }
    void registerWindow(int id, WebWindow* window) { m_windows[id] = window; }
    void registerTimer(int id, std::function<void()> tick) { m_timers[id] = std::move(tick); }

    // What the page says once the program has ended, and its button that starts it again.
    void setEndedNote(std::string_view note, std::string_view startAgain)
    {
        m_endedNote = note;
        m_startAgain = startAgain;
    }
    void keepForReload(forms::Kept what, std::string_view text) override;
    std::string keptForReload(forms::Kept what) override;
    void setUnsavedWork(bool unsaved) override;

private:
    int m_next = 1;
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, WebWindow*> m_windows;
    std::map<int, std::function<void()>> m_timers;
    std::map<int, std::function<void(int)>> m_questions;
    std::map<int, std::function<void()>> m_posted;
    // What the browser answers later, each for the window that asked.
    struct FileRequest {
        int window;
        std::function<void(std::vector<forms::OpenedFile>)> take;
        bool once;
    };
    std::map<int, FileRequest> m_fileRequests;
    struct Paste {
        int window;
        std::function<void(std::string)> take;
    };
    std::map<int, Paste> m_pastes;
    struct Inflation {
        int window;
        std::function<void(std::optional<std::string>)> take;
    };
    std::map<int, Inflation> m_inflations;
    std::string m_endedNote;
    std::string m_startAgain;
    bool m_ended = false;
};

// The cues through the page's audio: the files are in the page.
class WebMMControl final : public forms::MMControl {
public:
    void setCommand(std::string_view command) override;
    void setFileName(std::string_view fileName) override { m_fileName = fileName; }

private:
    std::string m_fileName;
    std::string m_open;
};

} // namespace web
