// SPDX-License-Identifier: GPL-3.0-or-later
// startwatch: how long a program takes from exec to its first window and to
// opening a device, for the start-up measurement.
//
//   startwatch [--lines] DEVICE PROGRAM ARGS...
//
// Watches the X display ($DISPLAY) for the first top-level window mapped and
// DEVICE for its first open (inotify), starts PROGRAM, and prints
//   window MS
//   open MS
// (milliseconds from the exec; "none" when it did not happen within 20 s),
// then ends the program. Run on a display of its own, without other clients.
// With --lines, also each line the program writes to its standard output,
// as "line MS TEXT", to see where the time goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace {

double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void print(const char* what, double ms) {
    if (ms < 0)
        std::printf("%s none\n", what);
    else
        std::printf("%s %.1f\n", what, ms);
}

}  // namespace

int main(int argc, char** argv) {
    const bool lines = argc > 1 && std::strcmp(argv[1], "--lines") == 0;
    if (lines) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: startwatch [--lines] DEVICE PROGRAM ARGS...\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startwatch: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, argv[1], IN_OPEN) < 0) {
        std::fprintf(stderr, "startwatch: cannot watch %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    int output[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (lines) {
        if (::pipe2(output, O_CLOEXEC) != 0) return 1;
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "startwatch: cannot start %s\n", argv[2]);
        return 1;
    }
    if (lines) ::close(output[1]);
    double window = -1, opened = -1;
    std::string pending;
    pollfd fds[3] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {watch, POLLIN, 0}, {output[0], POLLIN, 0}};
    while ((window < 0 || opened < 0) && millisSince(start) < 20'000) {
        if (::poll(fds, lines ? 3 : 2, 100) < 0) break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && window < 0) {
                window = millisSince(start);
                if (lines) std::printf("line %.1f (first window mapped)\n", window);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x)) break;
        char buffer[4096];
        while (::read(watch, buffer, sizeof buffer) > 0)
            if (opened < 0) {
                opened = millisSince(start);
                if (lines) std::printf("line %.1f (device opened)\n", opened);
            }
        if (lines && (fds[2].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = ::read(output[0], buffer, sizeof buffer);
            if (n <= 0) {
                fds[2].fd = -1;
            } else {
                pending.append(buffer, static_cast<size_t>(n));
                for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                    std::printf("line %.1f %s\n", millisSince(start), pending.substr(0, end).c_str());
            }
        }
    }
    print("window", window);
    print("open", opened);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    xcb_disconnect(x);
    return 0;
}
