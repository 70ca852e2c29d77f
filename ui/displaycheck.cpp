/*
 * Decides, before the application object exists, whether a window can be opened, and keeps Qt's
 * start-up messages in check while it is created. displayProblem reads the platform and display
 * variables through an injected lookup and, for a local X display only, tries a Unix-socket
 * connection to the server's socket; it returns an empty string or one stderr line.
 * StartupMessageGuard's constructor installs a handler that copies each non-fatal message into a
 * file-wide list. Its destructor restores the previous handler and replays the list through it in
 * arrival order.
 */
#include "ui/displaycheck.h"

#include <QtGlobal>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
namespace {

bool isSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

// The display number of a local X display name (":0", ":1.0", "unix:2"); nullopt for a remote
// display or a name that does not parse.
std::optional<int> localDisplayNumber(std::string_view display)
{
    // The last colon splits host from number: "unix:2" gives host "unix" and number "2", and
    // ":1.0" gives an empty host and "1.0", cut at the dot to "1".
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return std::nullopt;
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole number text must parse: ":" leaves it empty and ":1x" leaves 'x' unread, so both
    // give nullopt.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

bool connectsTo(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name starts with a NUL byte
    // Using >= keeps room for the terminating NUL of a path name, or for the leading NUL of an
    // abstract one.
    if (path.size() + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path name's length counts its NUL, already zero from the value-initialised address; an
    // abstract name's length is exact, since any extra byte would be part of the name.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

bool localXServerListening(int displayNumber)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
    // Tries the socket file first, then an abstract socket of the same name.
    return connectsTo(path, false) || connectsTo(path, true);
}

std::string checkX11(const EnvironmentLookup& environment, const LocalXServerProbe& localXServer)
{
    const char* display = environment("DISPLAY");
    if (!isSet(display))
        return "randomwalk: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    // A remote display gives nullopt and is not probed at all.
    const std::optional<int> number = localDisplayNumber(display);
    if (number && !localXServer(*number))
        return std::string("randomwalk: cannot connect to the X display ") + display + " (no X server is running there)";
    return {};
}

} // namespace

std::string displayProblem(const EnvironmentLookup& environment, const LocalXServerProbe& localXServer)
{
    const char* platformVariable = environment("QT_QPA_PLATFORM");
    const std::string_view platformList = isSet(platformVariable) ? platformVariable : "";
    // "xcb:option" or "wayland;xcb": the first platform named decides.
    const std::string_view platform = platformList.substr(0, platformList.find_first_of(":;"));

    // With QT_QPA_PLATFORM unset, WAYLAND_DISPLAY being set is taken as usable; otherwise X11 is
    // checked.
    if (platform.empty()) {
        if (isSet(environment("WAYLAND_DISPLAY")))
            return {};
        return checkX11(environment, localXServer);
    }
    if (platform == "xcb")
        return checkX11(environment, localXServer);
    if (platform.starts_with("wayland") && !isSet(environment("WAYLAND_DISPLAY")))
        return "randomwalk: QT_QPA_PLATFORM asks for Wayland, but WAYLAND_DISPLAY is not set";
    return {};
}

std::string displayProblem()
{
    // getenv gives nullptr for an unset variable, as EnvironmentLookup expects.
    return displayProblem([](const char* name) { return std::getenv(name); }, localXServerListening);
}

namespace {

// A message held back during start-up, with copies of its context's strings: nothing promises
// that they outlive the call (a category or file name may be built at run time).
struct HeldMessage {
    QtMsgType type;
    std::optional<std::string> file;
    int line;
    std::optional<std::string> function;
    std::optional<std::string> category;
    QString text;
};

std::optional<std::string> copyOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

const char* pointerTo(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_heldMessages;

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        // Context strings are copied so they stay valid until the destructor replays them.
        g_heldMessages.push_back({type, copyOf(context.file), context.line, copyOf(context.function),
                                  copyOf(context.category), text});
        return;
    }
    // The first warning usually names the cause ("could not connect to display :1"); the fatal
    // message itself is generic advice.
    const QString& cause = g_heldMessages.empty() ? text : g_heldMessages.front().text;
    std::fprintf(stderr, "randomwalk: cannot open a window: %s\n",
                 qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
    // _Exit ends the process at once, skipping destructors, so the held messages are never
    // replayed.
    std::_Exit(1);
}

} // namespace

StartupMessageGuard::StartupMessageGuard()
{
    g_previousHandler = qInstallMessageHandler(holdStartupMessage);
}

StartupMessageGuard::~StartupMessageGuard()
{
    qInstallMessageHandler(g_previousHandler);
    // std::exchange takes the list and leaves the global empty, so a later guard starts with
    // nothing held.
    for (const HeldMessage& message : std::exchange(g_heldMessages, {})) {
        const QMessageLogContext context(pointerTo(message.file), message.line, pointerTo(message.function),
                                         pointerTo(message.category));
        // The previous handler is back in place by now, so each message goes out as it would have
        // without the guard.
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace ui
