// Starts a program and measures, on the X display, the time until a given screen pixel takes a
// given colour (the program's first paint), then the peak memory of the program.
//
//   firstpaint X Y RRGGBB -- PROGRAM [ARGS...]
//
// Prints "first_paint_ms=<ms> peak_rss_kib=<KiB> cpu_ms=<ms>". The pixel is polled about every
// 0.2 ms; the program is ended with SIGTERM one second after the paint so that its start-up peak is
// counted. The processor time (user and system) is the program's whole life, and so includes what
// it did in that second; a program idle after its first paint adds next to nothing.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: firstpaint X Y RRGGBB -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6 || std::string(argv[4]) != "--")
        return usage();
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "firstpaint: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        std::perror("firstpaint: exec");
        _exit(127);
    }

    double paintMs = -1.0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x), int16_t(y), 1, 1, ~0u),
            nullptr);
        if (reply && xcb_get_image_data_length(reply) >= 3) {
            const uint8_t* p = xcb_get_image_data(reply); // 24-bit visuals store B, G, R
            const unsigned long rgb = (unsigned long)p[2] << 16 | (unsigned long)p[1] << 8 | p[0];
            if (rgb == wanted) {
                paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                std::free(reply);
                break;
            }
        }
        std::free(reply);
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "firstpaint: the program ended before painting\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    if (paintMs < 0) {
        std::fprintf(stderr, "firstpaint: the pixel never took the colour\n");
        return 1;
    }
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("first_paint_ms=%.1f peak_rss_kib=%ld cpu_ms=%.1f\n", paintMs, usage.ru_maxrss, cpuMs);
    return 0;
}
