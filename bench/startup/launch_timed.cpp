// Starts a program and reports the time from the start to its first top-level window being
// mapped on the X server, and its peak resident memory. The map is seen through the X server,
// so every program is measured alike without a line of its own.
//   launch_timed <settle ms> <program> [arguments...]
// Prints "map_ms=<ms> maxrss_kib=<KiB>"; exits non-zero when no window appears in 30 s.
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The window belongs to the child when its _NET_WM_PID says so.
bool OwnedBy(xcb_connection_t *c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    bool owned = false;
    if (r && xcb_get_property_value_length(r) == 4)
        owned = *static_cast<uint32_t *>(xcb_get_property_value(r)) == uint32_t(pid);
    std::free(r);
    return owned;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: launch_timed <settle ms> <program> [arguments...]\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID"); // a round trip: the mask is in force

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("exec");
        _exit(127);
    }

    double mapped = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (mapped < 0 && NowMs() - start < 30000) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && mapped < 0) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                const double at = NowMs();
                if (!m->override_redirect && OwnedBy(c, m->window, pidAtom, child))
                    mapped = at;
            }
            std::free(e);
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before showing a window\n");
            return 1;
        }
    }
    // Let the first paint and whatever follows the show run before the peak is taken.
    if (mapped >= 0)
        usleep(useconds_t(settleMs) * 1000);
    kill(child, SIGTERM);
    int status;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    xcb_disconnect(c);
    if (mapped < 0) {
        std::fprintf(stderr, "no window appeared\n");
        return 1;
    }
    std::printf("map_ms=%.1f maxrss_kib=%ld\n", mapped - start, usage.ru_maxrss);
    return 0;
}
