/*
 * Watches an X screen for expected pictures and works its pointer, over one Xlib connection that
 * Connection owns. Damage on the root window wakes waitFor; takeDamage says whether it touched an
 * expected area, and shows then compares captured pixels with the pictures. settle reads the same
 * damage but just waits for it to stop. Both empty the same event queue and damage record, so what
 * one call has read is gone for the next.
 */
#include "ScreenWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Also the longest sleep in waitFor, so `alive` gets its turn about four times a second even while
// the screen stands still.
constexpr auto safetyPoll = std::chrono::milliseconds(250);
constexpr unsigned long background = 0xFF00FF;

// Shared by the whole process, as Xlib's error handler is. It keeps the last error until someone
// zeroes it, so a caller that wants to judge its own request clears it first and calls XSync
// before reading it.
int lastError = 0;

// A window may go between listing it and asking about it; such errors only
// make the request fail, and lastError tells which.
int keepError(Display*, XErrorEvent* error) {
    lastError = error->error_code;
    return 0;
}

// Edges are half open: an area at left 100 of width 50 covers 100 to 149, so a rectangle starting
// at x = 150 does not touch it (150 < 150 fails).
bool touches(const XRectangle& rectangle, const Area& area) {
    return rectangle.x < area.left + area.picture.width &&
           area.left < rectangle.x + rectangle.width &&
           rectangle.y < area.top + area.picture.height &&
           area.top < rectangle.y + rectangle.height;
}

} // namespace

struct ScreenWatch::Connection {
    Display* display = nullptr;
    Window root = 0;
    int damageEventBase = 0;
    Damage damage = 0;
    // Receives the damage that takeDamage takes out of the record; each XDamageSubtract overwrites
    // it.
    XserverRegion parts = 0;
    // Captures go through shared memory when the server offers it: a
    // whole-window capture then costs a fraction of a millisecond instead of
    // a megabyte through the socket.
    XShmSegmentInfo shared{};
    // True once both the server and this process have the segment attached; capture picks its way
    // by it, and the destructor what to undo.
    bool sharing = false;

    // The server frees the damage record and the region with the connection.
    ~Connection() {
        if (sharing) {
            // XShmDetach is merely queued; the XSync has the server let go of the segment before
            // it is unmapped here.
            XShmDetach(display, &shared);
            XSync(display, False);
            shmdt(shared.shmaddr);
        }
        // Null when XOpenDisplay failed: the watch's constructor then throws, but x_ is already
        // built, so this destructor still runs.
        if (display)
            XCloseDisplay(display);
    }

    // Makes one segment big enough for the whole screen, so that every area on it fits: 1920 x
    // 1080 needs 8,294,400 bytes. Any failure leaves `sharing` false and captures go through
    // XGetImage.
    void shareMemory(std::size_t bytes) {
        if (!XShmQueryExtension(display))
            return;
        shared.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shared.shmid < 0)
            return;
        shared.shmaddr = static_cast<char*>(shmat(shared.shmid, nullptr, 0));
        shared.readOnly = False;
        // A refused attach comes back later as an X error, not as XShmAttach's result. Hence the
        // order: clear lastError, attach, XSync to have the answer in, then read lastError.
        lastError = 0;
        const bool attached = shared.shmaddr != reinterpret_cast<char*>(-1) &&
                              XShmAttach(display, &shared) && XSync(display, False) &&
                              lastError == 0;
        // Gone once both sides have let go of it.
        shmctl(shared.shmid, IPC_RMID, nullptr);
        if (attached)
            sharing = true;
        else if (shared.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(shared.shmaddr);
    }

    // XDestroyImage calls the image's own destroy function, so this one deleter serves both kinds
    // of image that capture makes.
    struct ImageDeleter {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };
    using Image = std::unique_ptr<XImage, ImageDeleter>;

    // The pixels of a rectangle of the screen; null when it cannot be read.
    Image capture(int left, int top, int width, int height) {
        const auto w = static_cast<unsigned>(width);
        const auto h = static_cast<unsigned>(height);
        if (!sharing)
            return Image(XGetImage(display, root, left, top, w, h, AllPlanes, ZPixmap));
        // An image over the shared segment: destroying it leaves the segment.
        Image image(XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24,
                                    ZPixmap, shared.shmaddr, &shared, w, h));
        // Every capture fills the segment from its start, so it overwrites the pixels of the image
        // before. shows is done with one image before it asks for the next.
        if (image && !XShmGetImage(display, root, image.get(), left, top, AllPlanes))
            image.reset();
        return image;
    }
};

ScreenWatch::ScreenWatch(const std::string& display) : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(display.c_str());
    if (!x_->display)
        throw MeasureError{"cannot connect to the display " + display};
    // Set before the first request that may fail, because Xlib's default handler ends the process
    // on an error.
    XSetErrorHandler(keepError);
    const int screen = DefaultScreen(x_->display);
    x_->root = RootWindow(x_->display, screen);
    width_ = DisplayWidth(x_->display, screen);
    height_ = DisplayHeight(x_->display, screen);
    const Visual* visual = DefaultVisual(x_->display, screen);
    // shows compares raw pixel values with the pictures' 0xRRGGBB, which works just when the masks
    // are laid out this way.
    if (DefaultDepth(x_->display, screen) != 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF)
        throw MeasureError{"the display is not a 24-bit true-colour screen"};
    int errorBase = 0, major = 0, minor = 0, eventBase = 0;
    if (!XDamageQueryExtension(x_->display, &x_->damageEventBase, &errorBase) ||
        !XFixesQueryExtension(x_->display, &eventBase, &errorBase) ||
        !XTestQueryExtension(x_->display, &eventBase, &errorBase, &major, &minor))
        throw MeasureError{"the display lacks the Damage, XFixes or XTest extension"};
    // With this report level the server sends one event when the record goes from empty to
    // non-empty, then stays silent until takeDamage empties it.
    x_->damage = XDamageCreate(x_->display, x_->root, XDamageReportNonEmpty);
    x_->parts = XFixesCreateRegion(x_->display, nullptr, 0);
    x_->shareMemory(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // A new background does not repaint anything by itself; it appears with the XClearWindow in
    // clear().
    XSetWindowBackground(x_->display, x_->root, background);
    clear();
}

ScreenWatch::~ScreenWatch() = default;

bool ScreenWatch::shows(const Expected& expected) {
    std::vector<std::uint32_t> row;
    for (const Area& area : expected) {
        const Picture& picture = area.picture;
        const auto image = x_->capture(area.left, area.top, picture.width, picture.height);
        if (!image)
            return false;
        // The rows are copied into 32-bit words, so pixels must be four bytes, lowest first. Any
        // other layout counts as not alike.
        bool alike = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        row.resize(static_cast<std::size_t>(picture.width));
        for (int y = 0; alike && y < picture.height; ++y) {
            // Rows are bytes_per_line apart, which may be more than width * 4.
            std::memcpy(row.data(), image->data + y * image->bytes_per_line, row.size() * 4);
            // The top byte carries no colour at depth 24 and is masked off: 0xFF336699 matches
            // 0x336699.
            for (int x = 0; alike && x < picture.width; ++x)
                alike = (row[static_cast<std::size_t>(x)] & 0xFFFFFF) == picture.at(x, y);
        }
        if (!alike)
            return false;
    }
    return true;
}

bool ScreenWatch::takeDamage(const Expected* expected) {
    bool damaged = false;
    // The whole queue is emptied, not just up to the first damage event; otherwise leftovers would
    // wake the next wait for damage already dealt with.
    while (XPending(x_->display)) {
        XEvent event;
        XNextEvent(x_->display, &event);
        damaged = damaged || event.type == x_->damageEventBase + XDamageNotify;
    }
    if (!damaged)
        return false;
    // Moves all damage into `parts` and leaves the record empty, which lets the server report the
    // next drawing. Without it no further damage event would come.
    XDamageSubtract(x_->display, x_->damage, None, x_->parts);
    if (!expected)
        return true;
    int count = 0;
    // Costs a round trip to the server, which is why the case without `expected` returns before
    // it.
    XRectangle* rectangles = XFixesFetchRegion(x_->display, x_->parts, &count);
    bool touched = false;
    for (int i = 0; i < count && !touched; ++i)
        touched = std::any_of(expected->begin(), expected->end(),
                              [&](const Area& area) { return touches(rectangles[i], area); });
    if (rectangles)
        XFree(rectangles);
    return touched;
}

bool ScreenWatch::waitForEvents(Clock::time_point until) {
    // Events that Xlib has already read from the socket leave nothing there for poll to see, so
    // the queue is asked first. XPending also sends the requests still buffered.
    if (XPending(x_->display))
        return true;
    // Rounded up, so that 0.4 ms left sleeps 1 ms instead of spinning with a timeout of 0. A
    // moment already past gives a negative count, raised to 0 below, since poll would take a
    // negative timeout as endless.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    pollfd connection{ConnectionNumber(x_->display), POLLIN, 0};
    return poll(&connection, 1, static_cast<int>(std::max<long>(0, left.count()))) > 0;
}

// Each round captures if the last one gave a reason to, runs `alive`, sleeps, and then reads the
// damage to decide about the next capture. The first round has no reason yet, so it takes none.
Clock::time_point ScreenWatch::waitFor(const Expected& expected, const std::string& what,
                                       std::chrono::seconds patience,
                                       const std::function<void()>& alive) {
    const Clock::time_point deadline = Clock::now() + patience;
    bool look = false;
    bool polled = false;
    for (;;) {
        if (look) {
            const Clock::time_point asked = Clock::now();
            if (shows(expected)) {
                polledFrames_ += polled ? 1 : 0;
                return asked;
            }
        }
        alive();
        const Clock::time_point now = Clock::now();
        // Comes after the capture, so damage read as the deadline passes still gets its one look
        // before the throw.
        if (now >= deadline)
            throw MeasureError{what + " did not show within " + std::to_string(patience.count()) +
                               " s"};
        // Any event ends this sleep and starts a new 250 ms, also when its damage lies outside the
        // expected areas.
        const bool woken = waitForEvents(std::min(deadline, now + safetyPoll));
        look = takeDamage(&expected);
        // A wait that ran out earns a capture without damage, unless it was the deadline that
        // ended it. With a patience of 1 s and a still screen, captures follow at about 250, 500
        // and 750 ms, and the throw at 1000.
        polled = !woken && Clock::now() < deadline;
        look = look || polled;
    }
}

void ScreenWatch::settle(std::chrono::milliseconds quiet, std::chrono::seconds patience,
                         const std::function<void()>& alive) {
    const Clock::time_point deadline = Clock::now() + patience;
    Clock::time_point quietUntil = Clock::now() + quiet;
    for (;;) {
        // Drawing starts the quiet time afresh: with `quiet` 200 ms and damage at 150 ms, the
        // return moves from 200 to 350 ms after the call.
        if (takeDamage(nullptr))
            quietUntil = Clock::now() + quiet;
        alive();
        const Clock::time_point now = Clock::now();
        if (now >= quietUntil)
            return;
        if (now >= deadline)
            throw MeasureError{"the screen did not stop changing within " +
                               std::to_string(patience.count()) + " s"};
        // The result is not needed: the next round reads the damage and the clock itself.
        waitForEvents(std::min(quietUntil, deadline));
    }
}

void ScreenWatch::clear() {
    XClearWindow(x_->display, x_->root);
    // Waits until the server has done the clearing, so that its damage event is here for
    // takeDamage to drop. Other damage reported up to then is dropped too.
    XSync(x_->display, False);
    // The clearing's own damage is no frame.
    takeDamage(nullptr);
}

namespace {

// The root window's mapped children, each with its attributes.
std::vector<std::pair<Window, XWindowAttributes>> mappedChildren(Display* display, Window root) {
    std::vector<std::pair<Window, XWindowAttributes>> result;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // The server lists children from the bottom of the stack to the top, and the result keeps that
    // order.
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return result;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Gives 0 for a window that has gone since the listing, which leaves it out.
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state != IsUnmapped)
            result.emplace_back(children[i], attributes);
    }
    if (children)
        XFree(children);
    return result;
}

} // namespace

bool ScreenWatch::hasMappedWindows() {
    // A window wholly off the screen hides nothing: Wine's programs can map
    // one of a pixel at (-100, -100).
    return std::ranges::any_of(mappedChildren(x_->display, x_->root),
                               [&](const std::pair<Window, XWindowAttributes>& child) {
                                   const XWindowAttributes& a = child.second;
                                   // That pixel at -100 reaches to -100 + 1 = -99, which is not
                                   // above 0, so it does not count.
                                   return a.x < width_ && a.y < height_ && a.x + a.width > 0 &&
                                          a.y + a.height > 0;
                               });
}

std::vector<WindowPlace> ScreenWatch::windowsOf(pid_t pid) {
    const Atom pidAtom = XInternAtom(x_->display, "_NET_WM_PID", False);
    std::vector<WindowPlace> result;
    for (const auto& [window, attributes] : mappedChildren(x_->display, x_->root)) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(x_->display, window, pidAtom, 0, 1, False, XA_CARDINAL,
                                             &type, &format, &items, &after, &data) == Success;
        // Xlib hands 32-bit property items over as longs, whatever the size of a long, hence the
        // cast. A window without the property also reads as Success, but with format 0 and no
        // items.
        const bool owned = read && data && format == 32 && items == 1 &&
                           static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data)
            XFree(data);
        int left = 0, top = 0;
        Window child = 0;
        // The attributes' x and y are the outer corner of the border; translating (0, 0) gives the
        // corner inside it, from which width and height count.
        if (owned &&
            XTranslateCoordinates(x_->display, window, x_->root, 0, 0, &left, &top, &child))
            result.push_back({left, top, attributes.width, attributes.height});
    }
    return result;
}

void ScreenWatch::moveTo(int x, int y) {
    // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so the
    // event is due at once.
    XTestFakeMotionEvent(x_->display, DefaultScreen(x_->display), x, y, CurrentTime);
    XFlush(x_->display);
}

void ScreenWatch::pressButton() {
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XFlush(x_->display);
}

Clock::time_point ScreenWatch::releaseButton() {
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    XFlush(x_->display);
    // Read after the flush, which is what actually sends the buffered request; no answer from the
    // server is waited for.
    return Clock::now();
}
