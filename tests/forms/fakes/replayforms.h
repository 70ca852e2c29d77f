#pragma once

#include "engine/generator.h"
#include "engine/randomsource.h"
#include "forms/mmcontrol.h"
#include "forms/runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One run played the same way through any platform's forms, so that two platforms can be held
// side by side: every call the windows make on their windows and controls is written down as a
// line and passed on to the platform; the timers tick on a clock of the replay's own, when the
// replay advances it; the message box is answered by the replay. Windows, controls, presses,
// activation, posted work, the clipboard and saving are the platform's own.
namespace forms::replay {

class Runtime final : public forms::Runtime {
public:
    explicit Runtime(forms::Runtime& platform);
    ~Runtime() override;

    std::unique_ptr<forms::Window> newWindow(std::string_view name, std::string_view caption,
                                             const TwipsRect& innerArea, WindowEvents& events) override;
    void setMainWindow(forms::Window* window) override;
    std::unique_ptr<forms::Timer> newTimer(int intervalMs, std::function<void()> tick) override;
    void MsgBox(forms::Window& owner, std::string_view prompt, int buttons, std::string_view title,
                std::function<void(int)> answered) override;
    void copyText(std::string_view text) override;
    void copyPicture(const Picture& picture, std::string_view refusedNote) override;
    std::string picturePng(const Picture& picture) override;
    void saveFile(forms::Window& owner, std::string_view title, std::string_view stem, std::string_view suffix,
                  std::string_view filterText, std::function<std::string()> data) override;
    void openFiles(forms::Window& owner, std::string_view title, std::string_view filterText, std::size_t maxBytes,
                   std::function<void(std::vector<OpenedFile>)> opened) override;
    void openFolder(forms::Window& owner, std::string_view title, std::size_t maxBytes,
                    std::function<void(std::vector<OpenedFile>)> opened) override;
    void pasteText(forms::Window& owner, std::string_view refusedNote, std::function<void(std::string)> pasted) override;
    void inflate(forms::Window& owner, std::string_view deflated, std::size_t size,
                 std::function<void(std::optional<std::string>)> inflated) override;
    void post(std::function<void()> work) override;
    void trace(std::string_view event) override { m_platform.trace(event); }
    void End() override;

    // What the windows did, a line a call, and what the platform gave back to them.
    const std::vector<std::string>& lines() const { return m_lines; }
    void note(std::string line)
    {
        if (m_quiet == 0)
            m_lines.push_back(std::move(line));
    }
    // Nothing is written down while quiet.
    void quiet(bool on) { m_quiet += on ? 1 : -1; }

    // The replay's clock, in ms from its start.
    double now() const { return m_now; }
    // Moves the clock on by ms, delivering every tick that falls due, in order, each at its time.
    void advance(double ms);
    // Presses a button of a window as the user would (nothing happens while it is unusable).
    void click(std::string_view window, std::string_view button);
    // Selects an option button of a window, as a click on it does.
    void select(std::string_view window, std::string_view option);
    // Makes a number box of a window show this number, as the user's typing or stepping does.
    void type(std::string_view window, std::string_view box, int value);
    // Opens a window's context menu and chooses the entry with this text, if it is usable.
    void choose(std::string_view window, std::string_view entry);
    // Drops files onto a window.
    void drop(std::string_view window, std::vector<OpenedFile> files);
    // Answers the message box that is waiting.
    void answer(int button);
    // Work posted to the platform and not yet run.
    int pending() const { return m_pending; }
    bool ended() const { return m_ended; }

private:
    class Window;
    class ManualTimer;
    friend class Window;
    friend class ManualTimer;
    Window& window(std::string_view name);

    forms::Runtime& m_platform;
    std::vector<std::string> m_lines;
    std::map<std::string, Window*, std::less<>> m_windows;
    std::vector<ManualTimer*> m_timers;
    std::function<void(int)> m_question;
    std::string m_copied;
    double m_now = 0.0;
    int m_pending = 0;
    int m_quiet = 0;
    bool m_ended = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The generator from a fixed state, reseeded from a clock that reads the replay's clock from a
// fixed time of day: the same trials on every platform.
class RandomSource final : public rw::RandomSource {
public:
    RandomSource(const Runtime& replay, uint64_t state, double startSeconds)
        : m_replay(replay), m_generator(state), m_start(startSeconds)
    {
    }
    float ReadClock() override { return static_cast<float>(m_start + m_replay.now() / 1000.0); }
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    const Runtime& m_replay;
    rw::Generator m_generator;
    double m_start;
};

// The cues, written down and not played.
class MMControl final : public forms::MMControl {
public:
    explicit MMControl(Runtime& replay) : m_replay(replay) {}
    void setCommand(std::string_view command) override { m_replay.note("sound " + std::string(command)); }
    void setFileName(std::string_view file) override { m_replay.note("sound file " + std::string(file)); }

private:
    Runtime& m_replay;
};

// The recorded run: a pupil's whole session, a step at a time. After each step the platform
// runs its posted work before the next.
std::vector<std::function<void(Runtime&)>> recordedRun();

} // namespace forms::replay
