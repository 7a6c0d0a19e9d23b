// The Win32 backend where only Windows can show it: what GDI paints, a
// form's pixels with its child windows, the loop's posted work and timers,
// the keys and the wide text. Runs under Wine.
#include "Accessibility.h"
#include "Application.h"
#include "Bitmap.h"
#include "CodePage.h"
#include "DeviceScale.h"
#include "DibSection.h"
#include "EvenEnlargement.h"
#include "Form.h"
#include "GdiSurface.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "PlatformClasses.h"
#include "WideCharacters.h"
#include "Win32Accessible.h"
#include "Win32Api.h"
#include "Win32Form.h"
#include "Win32Keys.h"
#include "Win32Window.h"
#include "Win32WindowSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {

TApplication& win32Application() {
    static TApplication* application = [] {
        RegisterPlatformClasses();
        auto* created = new TApplication();
        created->Initialize();
        return created;
    }();
    return *application;
}

WindowSystem& windows() {
    win32Application();
    return WindowSystem::Current();
}

TRGBQuad at(const TBitmap& bitmap, int x, int y) {
    return bitmap.Pixel(x, y);
}

TRGBQuad rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {blue, green, red, 0};
}

const TRGBQuad black = rgb(0, 0, 0);

TEST(Win32Backend, IsTheWindowSystemAndZooms) {
    EXPECT_NE(dynamic_cast<Win32WindowSystem*>(&windows()), nullptr);
    EXPECT_TRUE(windows().Zooms());
}

// An 8-bit picture painted at its own size gives its colours exactly, from
// rows lying either way, and indices beyond its table are black.
TEST(Win32Backend, AnEightBitPictureIsPaintedExactly) {
    for (const TRowOrder order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
        TBitmap picture;
        picture.SetSize(5, 3, pf8bit, order);
        picture.SetColorTable({rgb(10, 20, 30), rgb(200, 100, 50), rgb(1, 254, 3)});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                picture.ScanLine(y)[x] = static_cast<std::uint8_t>((x + y) % 4);
        picture.Changed();
        TBitmap pixels;
        windows().PaintOffscreen(
            7, 5, [&](TCanvas& canvas) { canvas.Draw(1, 1, picture); }, pixels);
        ASSERT_EQ(pixels.Width(), 7);
        ASSERT_EQ(pixels.Height(), 5);
        const std::vector<TRGBQuad> table = picture.ColorTable();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = x >= 1 && x < 6 && y >= 1 && y < 4;
                const int index = inside ? (x - 1 + y - 1) % 4 : -1;
                const TRGBQuad expected =
                    index >= 0 && index < 3 ? table[static_cast<std::size_t>(index)] : black;
                EXPECT_EQ(at(pixels, x, y), expected) << x << "," << y;
            }
    }
}

// Within moves the origin and clips; a line leaves out its last point.
TEST(Win32Backend, WithinClipsAndMovesAndLinesLeaveOutTheirEnd) {
    TBitmap pixels;
    windows().PaintOffscreen(
        8, 8,
        [](TCanvas& canvas) {
            canvas.PaintWithin(Bounds(2, 3, 3, 2), [](TCanvas& inner) {
                inner.FillRect(Bounds(-10, -10, 100, 100), clRed);
            });
            canvas.Line(0, 7, 4, 7, clLime);
        },
        pixels);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
            EXPECT_EQ(at(pixels, x, y), inside ? rgb(255, 0, 0) : black) << x << "," << y;
        }
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(pixels, x, 7), x < 4 ? rgb(0, 255, 0) : black) << x;
}

TEST(Win32Backend, NoSizeGivesAnEmptyBitmapWithoutPainting) {
    TBitmap pixels;
    pixels.SetSize(2, 2);
    bool painted = false;
    windows().PaintOffscreen(
        0, 4, [&](TCanvas&) { painted = true; }, pixels);
    EXPECT_TRUE(pixels.Empty());
    EXPECT_FALSE(painted);
}

// A hidden form's pixels: its own colour, and a child window's over it.
TEST(Win32Backend, AFormsPixelsHoldItsChildWindows) {
    windows();
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetBounds(0, 0, 40, 30);
    form.SetColor(clBlue);
    TWinControl child(&form);
    child.SetParent(&form);
    child.SetBounds(10, 5, 20, 10);
    child.SetColor(clYellow);
    TBitmap pixels;
    GrabWindow(form, pixels);
    ASSERT_EQ(pixels.Width(), 40);
    ASSERT_EQ(pixels.Height(), 30);
    EXPECT_EQ(at(pixels, 0, 0), rgb(0, 0, 255));
    EXPECT_EQ(at(pixels, 39, 29), rgb(0, 0, 255));
    EXPECT_EQ(at(pixels, 10, 5), rgb(255, 255, 0));
    EXPECT_EQ(at(pixels, 29, 14), rgb(255, 255, 0));
    EXPECT_EQ(at(pixels, 30, 14), rgb(0, 0, 255));
}

// A window that counts its paints.
class CountingWindow : public TWinControl {
public:
    using TWinControl::TWinControl;
    int painted = 0;
    void Paint(TCanvas&) override { ++painted; }
};

// A form that appears is on the screen whole when Show returns: it and its
// child windows are painted then, not at later turns of the loop.
TEST(Win32Backend, AFormThatShowsIsPaintedWithItsChildWindowsAtOnce) {
    windows();
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetBounds(0, 0, 60, 40);
    CountingWindow left(&form);
    left.SetParent(&form);
    left.SetBounds(0, 0, 30, 40);
    CountingWindow right(&form);
    right.SetParent(&form);
    right.SetBounds(30, 0, 30, 40);
    form.Show();
    EXPECT_GE(left.painted, 1);
    EXPECT_GE(right.painted, 1);
}

const TRGBQuad red = rgb(255, 0, 0);
const TRGBQuad green = rgb(0, 255, 0);
const TRGBQuad blue = rgb(0, 0, 255);
const TRGBQuad yellow = rgb(255, 255, 0);

// The HWND a control's window has now, or null.
HWND madeHandle(const TWinControl& control) {
    return dynamic_cast<const Win32Window&>(control.Window()).Handle();
}

// A form with a frame, of that client size, not shown.
std::unique_ptr<TForm> framedForm(int width, int height) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(0, 0, width, height);
    return form;
}

void place(TWinControl& window, TWinControl& parent, const TRect& bounds, TColor color) {
    window.SetParent(&parent);
    window.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    window.SetColor(color);
}

// `picture` an 8-bit one of two pixels side by side, `left` and `right`.
void twoPixels(TBitmap& picture, TRGBQuad left, TRGBQuad right) {
    picture.SetSize(2, 1, pf8bit);
    picture.SetColorTable({left, right});
    picture.ScanLine(0)[0] = 0;
    picture.ScanLine(0)[1] = 1;
    picture.Changed();
}

// A scale's factor with the fraction it is, so that the device pixel a
// coordinate belongs at can be worked out in whole numbers: the nearest, a
// half going up on either side of the origin, before int's range holds it.
struct ExactFactor {
    double Factor;
    long long Numerator;
    long long Denominator;

    long long Device(long long value) const {
        const long long twice = 2 * value * Numerator + Denominator;
        const long long below = 2 * Denominator;
        return twice / below - (twice % below < 0 ? 1 : 0);
    }
    bool InRange(long long value) const {
        const long long device = Device(value);
        return device >= INT_MIN && device <= INT_MAX;
    }
};

// At 3/4 (a display of 72 dots an inch) device pixels near int's ends belong
// to pixels beyond it.
const ExactFactor exactFactors[] = {{1.0, 1, 1}, {1.25, 5, 4}, {1.5, 3, 2}, {1.75, 7, 4},
                                    {2.0, 2, 1}, {2.5, 5, 2},  {3.0, 3, 1}, {0.75, 3, 4}};

// Coordinates about the origin on both sides, at both ends of int, and about
// those beyond which `exact` takes a coordinate past int's range.
std::vector<int> coordinatesToMap(const ExactFactor& exact) {
    std::vector<int> values{2000000000, -2000000000, INT_MIN + 50};
    for (int x = -40; x <= 40; ++x)
        values.push_back(x);
    for (int step = 0; step < 4; ++step) {
        values.push_back(INT_MIN + step);
        values.push_back(INT_MAX - 1 - step);
    }
    for (const long long end : {static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)}) {
        const long long last = end * exact.Denominator / exact.Numerator;
        for (long long x = last - 3; x <= last + 3; ++x)
            if (x >= INT_MIN && x < INT_MAX)
                values.push_back(static_cast<int>(x));
    }
    return values;
}

// Every platform's pixel maps to the device pixels from its left edge's,
// rounded, to the next one's, and each of those maps back to it, on either
// side of the origin and out to int's ends; rectangles that meet still meet,
// none comes out inverted, and one within range maps back to itself.
TEST(Win32Scale, EachPixelMapsToItsDevicePixelsAndBack) {
    for (const ExactFactor& exact : exactFactors) {
        SCOPED_TRACE(exact.Factor);
        const DeviceScale scale{exact.Factor};
        for (const int x : coordinatesToMap(exact)) {
            const int from = scale.ToDevice(x);
            const int to = scale.ToDevice(x + 1);
            EXPECT_EQ(from, ClampedToInt(exact.Device(x))) << x;
            EXPECT_EQ(to, ClampedToInt(exact.Device(x + 1LL))) << x;
            if (exact.InRange(x) && exact.InRange(x + 1LL)) {
                EXPECT_GE(to - from, static_cast<int>(exact.Factor)) << x;
                EXPECT_LE(to - from, static_cast<int>(exact.Factor) + 1) << x;
            }
            for (long long device = from; device < to; ++device)
                EXPECT_EQ(scale.FromDevice(static_cast<int>(device)), x) << x << " " << device;
        }

        const int edges[] = {INT_MIN,    INT_MIN + 1, -2000000000, -1431655766, -1431655765,
                             -858993459, -201,        -3,          -1,          0,
                             1,          2,           201,         858993459,   1431655765,
                             1431655766, 2000000000,  INT_MAX - 1, INT_MAX};
        for (std::size_t i = 0; i + 2 < std::size(edges); ++i) {
            const int a = edges[i], b = edges[i + 1], c = edges[i + 2];
            SCOPED_TRACE(testing::Message() << a << " " << b << " " << c);
            const TRect first = scale.ToDevice(TRect{a, a, b, b});
            const TRect second = scale.ToDevice(TRect{b, b, c, c});
            EXPECT_LE(first.Left, first.Right);
            EXPECT_LE(first.Top, first.Bottom);
            EXPECT_EQ(first.Right, second.Left);
            EXPECT_EQ(first.Bottom, second.Top);
            EXPECT_LE(second.Left, second.Right);
            if (exact.Factor >= 1 && exact.InRange(a) && exact.InRange(b)) {
                EXPECT_EQ(scale.Covering(first), (TRect{a, a, b, b}));
            }
        }
        const TRect everything = scale.Covering(TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
        EXPECT_LE(everything.Left, everything.Right);
        EXPECT_LE(everything.Top, everything.Bottom);
        EXPECT_LT(scale.FromDevice(INT_MIN), 0);
        EXPECT_LE(scale.FromDevice(INT_MIN), scale.FromDevice(INT_MIN + 1));
        EXPECT_GT(scale.FromDevice(INT_MAX - 1), 0);
        EXPECT_LE(scale.FromDevice(INT_MAX - 1), scale.FromDevice(INT_MAX));

        const TRect left = scale.ToDevice(TRect{3, 5, 201, 9});
        const TRect right = scale.ToDevice(TRect{201, 5, 260, 9});
        EXPECT_EQ(left.Right, right.Left);
        if (exact.Factor >= 1) {
            EXPECT_EQ(scale.Covering(left), (TRect{3, 5, 201, 9}));
        }
    }
    // A display whose scale no binary fraction gives: the division that
    // finds a device pixel's pixel rounds unlike the multiplication that
    // places the pixel, and ToDevice's rounding is the one that counts.
    for (const int dpi : {97, 100, 105, 110, 130})
        for (const int zoom : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, zoom " << zoom);
            const DeviceScale scale{DeviceScale::OfDpi(dpi).Factor * zoom};
            for (int x = -200000; x < 200000; ++x) {
                const int from = scale.ToDevice(x);
                const int to = scale.ToDevice(x + 1);
                ASSERT_LT(from, to) << x;
                for (int device = from; device < to; ++device)
                    ASSERT_EQ(scale.FromDevice(device), x) << x << " " << device;
            }
        }
    EXPECT_EQ(DeviceScale{1.5}.ToDevice(201), 302);
    EXPECT_EQ(DeviceScale{1.5}.ToDevice(-1), -1);
    EXPECT_EQ(DeviceScale::OfDpi(144).Factor, 1.5);
    EXPECT_EQ(DeviceScale::OfDpi(0).Factor, 1);
}

// Enlarged evenly, a picture's pixels each take the same share of the
// device's: whole multiples are exact blocks, and at 1.5 a device pixel
// that two of them share is their average.
TEST(Win32Scale, APictureIsEnlargedEvenly) {
    TBitmap picture;
    twoPixels(picture, rgb(0, 0, 0), rgb(255, 255, 255));
    struct Case {
        int width;
        std::vector<std::uint8_t> row; // the grey of each device pixel
    };
    for (const Case& c : {
             Case{2, {0, 255}},
             Case{4, {0, 0, 255, 255}},
             Case{3, {0, 128, 255}},
             Case{5, {0, 0, 128, 255, 255}},
         }) {
        SCOPED_TRACE(c.width);
        TBitmap enlarged;
        EnlargeEvenly(picture, c.width, 2, Bounds(0, 0, c.width, 2), enlarged);
        ASSERT_EQ(enlarged.Width(), c.width);
        ASSERT_EQ(enlarged.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t grey = c.row[static_cast<std::size_t>(x)];
                EXPECT_EQ(at(enlarged, x, y), rgb(grey, grey, grey)) << x << "," << y;
            }
    }
    // A part is what the whole gives there.
    TBitmap whole;
    TBitmap part;
    EnlargeEvenly(picture, 5, 3, Bounds(0, 0, 5, 3), whole);
    EnlargeEvenly(picture, 5, 3, Bounds(2, 1, 3, 2), part);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(part, x, y), at(whole, x + 2, y + 1)) << x << "," << y;
    // One beyond it is black, and of its size.
    for (const TRect beyond : {Bounds(-1, 0, 2, 2), Bounds(4, 2, 2, 2)}) {
        EnlargeEvenly(picture, 5, 3, beyond, part);
        ASSERT_EQ(part.Width(), 2);
        ASSERT_EQ(part.Height(), 2);
        EXPECT_EQ(at(part, 0, 0), black);
        EXPECT_EQ(at(part, 1, 1), black);
    }
}

// At a scale, the canvas's pixels are the device's blocks: a rectangle, a
// line as thick as a pixel, a picture in exact blocks at 2 and enlarged
// evenly at 1.5, and Within's corner inside a device pixel, its neighbours
// meeting it without a seam.
TEST(Win32Scale, TheCanvasPaintsInTheDevicesBlocks) {
    windows();
    TBitmap picture;
    twoPixels(picture, rgb(255, 0, 0), rgb(0, 0, 255));
    const auto painted = [](double factor, int width, int height,
                            const std::function<void(TCanvas&)>& paint, TBitmap& bitmap) {
        DibSection pixels(width, height);
        {
            GdiSurface surface(pixels.Dc(), Win32WindowSystem::Instance().Fonts(),
                               DeviceScale{factor});
            TCanvas canvas(surface);
            paint(canvas);
        }
        pixels.CopyTo(bitmap);
    };
    TBitmap twice;
    painted(
        2, 12, 8,
        [&](TCanvas& canvas) {
            canvas.FillRect(Bounds(1, 0, 2, 1), clLime);
            canvas.Line(0, 2, 3, 2, clWhite);
            canvas.Draw(3, 2, picture);
        },
        twice);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            TRGBQuad expected = black;
            if (y < 2 && x >= 2 && x < 6)
                expected = rgb(0, 255, 0);
            else if (y >= 4 && y < 6 && x < 6)
                expected = rgb(255, 255, 255);
            else if (y >= 4 && y < 6 && x >= 6 && x < 8)
                expected = rgb(255, 0, 0);
            else if (y >= 4 && y < 6 && x >= 8 && x < 10)
                expected = rgb(0, 0, 255);
            EXPECT_EQ(at(twice, x, y), expected) << x << "," << y;
        }
    // At 1.5 the picture at x = 1 begins within device pixel 1 (1.5, rounded
    // to 2) and covers three: red, their average, blue.
    TBitmap half;
    painted(
        1.5, 8, 3,
        [&](TCanvas& canvas) {
            canvas.PaintWithin(Bounds(1, 0, 2, 2),
                               [&](TCanvas& inner) { inner.Draw(0, 0, picture); });
            canvas.FillRect(Bounds(0, 0, 1, 2), clLime);
            canvas.FillRect(Bounds(3, 0, 1, 2), clLime);
        },
        half);
    const std::vector<TRGBQuad> row{
        rgb(0, 255, 0), rgb(0, 255, 0), rgb(255, 0, 0), rgb(128, 0, 128),
        rgb(0, 0, 255), rgb(0, 255, 0), black,          black};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(half, x, 0), row[static_cast<std::size_t>(x)]) << x;
}

// A form zoomed is its size times the scale, its child windows in their
// places at that scale, and a point of it maps to the screen and back.
TEST(Win32Scale, AFormTakesTheScaleWithItsChildWindows) {
    windows();
    const auto form = framedForm(40, 30);
    form->SetColor(clBlue);
    TWinControl child(form.get());
    place(child, *form, Bounds(10, 5, 20, 10), clYellow);
    form->Show();
    const double desktop = windows().DesktopScale();
    windows().SetScale(2 * desktop);
    TBitmap pixels;
    GrabWindow(*form, pixels);
    ASSERT_EQ(pixels.Width(), 80);
    ASSERT_EQ(pixels.Height(), 60);
    EXPECT_EQ(at(pixels, 19, 9), rgb(0, 0, 255));
    EXPECT_EQ(at(pixels, 20, 10), rgb(255, 255, 0));
    EXPECT_EQ(at(pixels, 59, 29), rgb(255, 255, 0));
    EXPECT_EQ(at(pixels, 60, 30), rgb(0, 0, 255));
    for (const TPoint point : {TPoint{0, 0}, TPoint{7, 3}, TPoint{39, 29}})
        EXPECT_EQ(form->Window().FromScreen(form->Window().ToScreen(point)), point);
    windows().SetScale(desktop);
    GrabWindow(*form, pixels);
    EXPECT_EQ(pixels.Width(), 40);
    EXPECT_EQ(pixels.Height(), 30);
    EXPECT_EQ(at(pixels, 10, 5), rgb(255, 255, 0));
}

// Moved to a display of another scale, a form takes it at the place the
// system suggests, its multiple of the zoom kept; and back.
TEST(Win32Scale, AFormFollowsItsDisplaysScale) {
    windows();
    const auto form = framedForm(40, 30);
    form->Show();
    const HWND handle = Win32Window::HandleOf(form->Window());
    const auto clientSize = [handle] {
        RECT client{};
        GetClientRect(handle, &client);
        return TPoint{client.right, client.bottom};
    };
    const double desktop = windows().DesktopScale();
    struct Case {
        int dpi;
        double scale;
        TPoint client;
    };
    for (const Case& c :
         {Case{192, 2, {80, 60}}, Case{144, 1.5, {60, 45}}, Case{96, 1, {40, 30}}}) {
        SCOPED_TRACE(c.dpi);
        RECT suggested{50, 60, 400, 300};
        SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(windows().DesktopScale(), c.scale);
        EXPECT_EQ(clientSize(), c.client);
        RECT frame{};
        GetWindowRect(handle, &frame);
        EXPECT_EQ(frame.left, 50);
        EXPECT_EQ(frame.top, 60);
    }
    const int dpi = static_cast<int>(desktop * DeviceScale::BaseDpi);
    RECT suggested{0, 0, 100, 100};
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Full screen: the form without its frame, centred over a black window that
// covers the screen and stays behind it, also when its display's scale
// changes; back, its frame again.
TEST(Win32Scale, FullScreenShowsTheFormCentredOnBlack) {
    windows();
    const auto form = framedForm(40, 30);
    form->Show();
    const HWND handle = Win32Window::HandleOf(form->Window());
    const auto style = [handle] { return GetWindowLongPtrW(handle, GWL_STYLE); };
    ASSERT_NE(style() & WS_CAPTION, 0);
    auto& system = Win32WindowSystem::Instance();
    const double desktop = windows().DesktopScale();
    system.SetFullScreen(true, 2 * desktop);
    const HWND host = system.FullScreenHost();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(IsWindowVisible(host));
    RECT covered{};
    GetWindowRect(host, &covered);
    EXPECT_EQ(covered.right - covered.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(covered.bottom - covered.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(style() & WS_CAPTION, 0);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), host);
    RECT frame{};
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.right - frame.left, 80);
    EXPECT_EQ(frame.bottom - frame.top, 60);
    EXPECT_LE(std::abs(frame.left - (covered.right - 80) / 2), 1);
    EXPECT_LE(std::abs(frame.top - (covered.bottom - 60) / 2), 1);
    // A display's scale of 1.5 meanwhile: the window at it, still centred
    // rather than at the place suggested for a framed window.
    const int dpi = static_cast<int>(desktop * DeviceScale::BaseDpi);
    RECT suggested{0, 0, 100, 100};
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.right - frame.left, 60);
    EXPECT_LE(std::abs(frame.left - (covered.right - 60) / 2), 1);
    EXPECT_LE(std::abs(frame.top - (covered.bottom - 45) / 2), 1);
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    system.SetFullScreen(false, desktop);
    EXPECT_EQ(system.FullScreenHost(), nullptr);
    EXPECT_FALSE(IsWindow(host));
    EXPECT_NE(style() & WS_CAPTION, 0);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), nullptr);
    RECT client{};
    GetClientRect(handle, &client);
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 30);
}

// Three windows overlapping from left to right, A (red) from 0 to 30, B
// (green) from 20 to 50 and C (blue) from 40 to 60: siblings stack in the
// order they got their parent, the last on top, whenever their HWNDs are
// made. A hidden form's windows are made as its pixels are asked for.
TEST(Win32Backend, SiblingsStackInTheOrderTheyGotTheirParent) {
    windows();
    enum class Middle { WithTheOthers, MadeAfterTheOthers, GivenItsParentLast };
    const struct {
        const char* name;
        Middle middle;
        TRGBQuad overA, underC; // at x 25 and 45
    } cases[] = {
        {"all made at once", Middle::WithTheOthers, green, blue},
        {"B made after A and C", Middle::MadeAfterTheOthers, green, blue},
        {"B given its parent after A and C are made", Middle::GivenItsParentLast, green, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto owner = framedForm(60, 20);
        TForm& form = *owner;
        TWinControl a(&form);
        TWinControl b(&form);
        TWinControl cc(&form);
        place(a, form, Bounds(0, 0, 30, 20), clRed);
        if (c.middle != Middle::GivenItsParentLast)
            place(b, form, Bounds(20, 0, 30, 20), clLime);
        place(cc, form, Bounds(40, 0, 20, 20), clBlue);
        if (c.middle == Middle::MadeAfterTheOthers)
            b.SetVisible(false);
        TBitmap pixels;
        GrabWindow(form, pixels);
        ASSERT_NE(madeHandle(a), nullptr);
        ASSERT_NE(madeHandle(cc), nullptr);
        if (c.middle == Middle::MadeAfterTheOthers)
            b.SetVisible(true);
        if (c.middle == Middle::GivenItsParentLast)
            place(b, form, Bounds(20, 0, 30, 20), clLime);
        GrabWindow(form, pixels);
        ASSERT_EQ(pixels.Width(), 60);
        EXPECT_EQ(at(pixels, 10, 5), red);
        EXPECT_EQ(at(pixels, 25, 5), c.overA);
        EXPECT_EQ(at(pixels, 35, 5), green);
        EXPECT_EQ(at(pixels, 45, 5), c.underC);
        EXPECT_EQ(at(pixels, 55, 5), blue);
    }
}

// The windows of a form being built are made as it shows, with the bounds
// they have then; a hidden one, and what lies in it, only once it shows.
TEST(Win32Backend, AFormsWindowsAreMadeAsTheyShow) {
    windows();
    const auto owner = framedForm(40, 20);
    TForm& form = *owner;
    TWinControl shown(&form);
    TWinControl hidden(&form);
    TWinControl inHidden(&form);
    place(shown, form, Bounds(0, 0, 10, 20), clRed);
    place(hidden, form, Bounds(20, 0, 20, 20), clLime);
    place(inHidden, hidden, Bounds(0, 0, 10, 20), clBlue);
    hidden.SetVisible(false);
    shown.SetBounds(0, 0, 20, 20);
    EXPECT_EQ(madeHandle(shown), nullptr) << "before the form shows";

    form.Show();
    ASSERT_NE(madeHandle(shown), nullptr);
    RECT bounds{};
    GetClientRect(madeHandle(shown), &bounds);
    EXPECT_EQ(bounds.right, 20);
    EXPECT_EQ(madeHandle(hidden), nullptr);
    EXPECT_EQ(madeHandle(inHidden), nullptr);

    hidden.SetVisible(true);
    EXPECT_NE(madeHandle(hidden), nullptr);
    EXPECT_NE(madeHandle(inHidden), nullptr);
    TBitmap pixels;
    GrabWindow(form, pixels);
    EXPECT_EQ(at(pixels, 10, 5), red);
    EXPECT_EQ(at(pixels, 25, 5), blue);
    EXPECT_EQ(at(pixels, 35, 5), green);
}

// A window wholly under a sibling that shows could not be seen: it is made
// once the sibling no longer covers it, however that comes about, and shows
// as its parent does meanwhile. One only partly under it is made at once.
TEST(Win32Backend, AWindowUnderASiblingIsMadeOnceUncovered) {
    windows();
    enum class Uncovering { Hidden, MovedAside, TakenOut, Destroyed };
    const struct {
        const char* name;
        Uncovering uncovering;
        TRGBQuad at35; // the partly covered window, or the cover moved over it
    } cases[] = {
        {"the cover hides", Uncovering::Hidden, green},
        {"the cover moves aside", Uncovering::MovedAside, blue},
        {"the cover leaves the form", Uncovering::TakenOut, green},
        {"the cover is destroyed", Uncovering::Destroyed, green},
    };
    // One form for every case: a form that hides waits two seconds for a
    // window manager, and the tests run without one.
    const auto owner = framedForm(40, 20);
    TForm& form = *owner;
    form.Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built hidden, then shown with what lies in it.
        TWinControl holder(&form);
        place(holder, form, Bounds(0, 0, 40, 20), clBlack);
        holder.SetVisible(false);
        TWinControl under(&form);
        TWinControl partly(&form);
        auto cover = std::make_unique<TWinControl>(&form);
        place(under, holder, Bounds(0, 0, 20, 20), clYellow);
        place(partly, holder, Bounds(20, 0, 20, 20), clLime);
        place(*cover, holder, Bounds(0, 0, 30, 20), clBlue);
        holder.SetVisible(true);
        EXPECT_EQ(madeHandle(under), nullptr);
        EXPECT_TRUE(under.Showing());
        EXPECT_NE(madeHandle(partly), nullptr);

        switch (c.uncovering) {
        case Uncovering::Hidden:
            cover->SetVisible(false);
            break;
        case Uncovering::MovedAside:
            cover->SetBounds(10, 0, 30, 20);
            break;
        case Uncovering::TakenOut:
            cover->SetParent(nullptr);
            break;
        case Uncovering::Destroyed:
            cover.reset();
            break;
        }
        EXPECT_NE(madeHandle(under), nullptr);
        TBitmap pixels;
        GrabWindow(form, pixels);
        EXPECT_EQ(at(pixels, 5, 5), yellow);
        EXPECT_EQ(at(pixels, 35, 5), c.at35);
    }
}

// A form's client area is the size of its bounds with any frame, whatever
// the size and whenever the frame changes.
TEST(Win32Backend, AFormsClientAreaIsItsSizeWithAnyFrame) {
    windows();
    for (const TFormBorderStyle style : {bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow}) {
        SCOPED_TRACE(style);
        TForm form(nullptr);
        form.SetBorderStyle(bsSingle);
        for (const TPoint size : {TPoint{40, 30}, TPoint{600, 420}}) {
            form.SetBounds(0, 0, size.X, size.Y);
            form.SetBorderStyle(style);
            TBitmap pixels;
            GrabWindow(form, pixels);
            EXPECT_EQ(pixels.Width(), size.X);
            EXPECT_EQ(pixels.Height(), size.Y);
            form.SetBorderStyle(bsSingle);
        }
    }
}

// A caption given while the form is hidden is its window's title as it
// shows, the last one given; one given while it shows, at once.
TEST(Win32Backend, AFormsCaptionIsItsWindowsTitleWhenItShows) {
    windows();
    const auto form = framedForm(40, 20);
    form->SetCaption("最初"_sjis);
    form->SetCaption("見本"_sjis);
    const auto title = [&form] {
        wchar_t text[16]{};
        GetWindowTextW(Win32Window::HandleOf(form->Window()), text, 16);
        return std::wstring(text);
    };
    form->Show();
    EXPECT_EQ(title(), L"見本");
    form->SetCaption("漫画"_sjis);
    EXPECT_EQ(title(), L"漫画");
}

// A text box's font given before its EDIT is made is the EDIT's as it is
// made; one given after, at once.
TEST(Win32Backend, ATextBoxsFontIsItsEditsWhenMade) {
    windows();
    const auto form = framedForm(120, 90);
    TMemo memo(form.get());
    memo.SetParent(form.get());
    memo.SetBounds(0, 0, 100, 60);
    memo.Font().SetName("ＭＳ ゴシック"_sjis);
    memo.Font().SetHeight(-15);
    EXPECT_EQ(madeHandle(memo), nullptr);
    const auto editFont = [&memo] {
        return reinterpret_cast<HFONT>(SendMessageW(madeHandle(memo), WM_GETFONT, 0, 0));
    };
    TBitmap pixels;
    GrabWindow(*form, pixels);
    ASSERT_NE(madeHandle(memo), nullptr);
    Win32Fonts& fonts = Win32WindowSystem::Instance().Fonts();
    EXPECT_EQ(editFont(), fonts.Font(memo.Font()));
    memo.Font().SetHeight(-20);
    EXPECT_EQ(editFont(), fonts.Font(memo.Font()));
}

// A text box's style set while its window does not show is the EDIT's once
// it shows, whichever window shows it (the form, or a hidden window in a
// shown form); set while it shows, at once. Its text is kept throughout.
TEST(Win32Backend, ATextBoxTakesItsStyleBeforeItShows) {
    windows();
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetBounds(0, 0, 120, 90);
    TWinControl holder(&form);
    holder.SetParent(&form);
    holder.SetBounds(0, 0, 120, 90);
    TMemo inForm(&form);
    inForm.SetParent(&form);
    TMemo inHolder(&form);
    inHolder.SetParent(&holder);
    const auto style = [](const TMemo& memo) {
        return GetWindowLongPtrW(Win32Window::HandleOf(memo.Window()), GWL_STYLE);
    };
    const auto framed = [](const TMemo& memo) {
        return (GetWindowLongPtrW(Win32Window::HandleOf(memo.Window()), GWL_EXSTYLE) &
                WS_EX_CLIENTEDGE) != 0;
    };
    for (TMemo* memo : {&inForm, &inHolder}) {
        memo->SetBounds(0, 0, 100, 60);
        memo->SetText("abc");
        memo->SetBorderStyle(bsNone);
        memo->SetScrollBars(ssVertical);
    }
    holder.SetVisible(false);
    form.Show();
    EXPECT_NE(style(inForm) & WS_VSCROLL, 0);
    EXPECT_FALSE(framed(inForm));
    holder.SetVisible(true);
    EXPECT_NE(style(inHolder) & WS_VSCROLL, 0);
    EXPECT_FALSE(framed(inHolder));

    inForm.SetScrollBars(ssNone);
    inForm.SetBorderStyle(bsSingle);
    EXPECT_EQ(style(inForm) & WS_VSCROLL, 0);
    EXPECT_TRUE(framed(inForm));
    for (const TMemo* memo : {&inForm, &inHolder}) {
        wchar_t text[8]{};
        GetWindowTextW(Win32Window::HandleOf(memo->Window()), text, 8);
        EXPECT_STREQ(text, L"abc");
    }
}

// The lines a text box shows are the lines its display lines count (the
// checker counts a story's by them): at each width and in each frame, the
// shown EDIT holds exactly those lines, and a paragraph too wide for the box
// wraps into lines that each fit the width left for the text.
TEST(Win32Backend, ATextBoxsDisplayLinesAreTheLinesItsEditShows) {
    windows();
    const auto form = framedForm(320, 200);
    TMemo memo(form.get());
    memo.SetParent(form.get());
    memo.Font().SetName("ＭＳ ゴシック"_sjis);
    memo.Font().SetHeight(-13);
    memo.SetWordWrap(true);
    memo.SetText(fromUtf8("流れ星がよく降る小さな町で、見習い郵便屋のリコは今日も自転車を"
                          "走らせる。\r\n\r\nある夜、宛名のない手紙が空から落ちてきた。"));
    form->Show();
    const struct {
        int width;
        TScrollStyle scrollBars;
        TFormBorderStyle border;
    } rows[] = {{255, ssNone, bsNone},
                {141, ssVertical, bsSingle},
                {97, ssVertical, bsNone},
                {300, ssNone, bsSingle}};
    for (const auto& row : rows) {
        memo.SetBounds(0, 0, row.width, 180);
        memo.SetScrollBars(row.scrollBars);
        memo.SetBorderStyle(row.border);
        Application->ProcessMessages();
        const HWND edit = Win32Window::HandleOf(memo.Window());
        std::vector<std::string> shown;
        const auto count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        for (LRESULT line = 0; line < count; ++line) {
            wchar_t text[256]{};
            *reinterpret_cast<WORD*>(text) = 255;
            const auto length = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line),
                                             reinterpret_cast<LPARAM>(text));
            shown.push_back(
                Cp932FromWide(std::wstring_view(text, static_cast<std::size_t>(length))));
        }
        EXPECT_EQ(memo.DisplayLines(), shown) << row.width;
        EXPECT_GT(shown.size(), 3u) << "the first paragraph wraps at " << row.width;
        RECT client{};
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&client));
        for (const std::string& line : shown)
            EXPECT_LE(windows().TextWidth(memo.Font(), line), client.right - client.left)
                << row.width;
    }
}

// Posted work and timers come through the loop, in order, while the user's
// input waits.
TEST(Win32Backend, PostedWorkAndTimersRunInTheLoop) {
    std::vector<int> done;
    windows().Post([&] { done.push_back(1); });
    windows().Post([&] { done.push_back(2); });
    windows().ProcessEvents();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));

    int ticks = 0;
    const std::unique_ptr<NativeTimer> timer = windows().CreateTimer([&] { ++ticks; });
    timer->Start(10);
    windows().WaitFor([&] { return ticks >= 2; }, 5000);
    EXPECT_GE(ticks, 2);
    timer->Stop();
    const int stopped = ticks;
    windows().WaitFor([] { return false; }, 50);
    EXPECT_EQ(ticks, stopped);
}

TEST(Win32Backend, KeysAreThePlatformsOnAnyLayout) {
    struct Case {
        UINT virtualKey;
        wchar_t typed;
        std::optional<TKeyCode> key;
    };
    for (const Case& c : {
             Case{VK_TAB, 0, vkTab},
             Case{VK_RETURN, L'\r', vkReturn},
             Case{VK_ESCAPE, 0, vkEscape},
             Case{VK_SPACE, L' ', vkSpace},
             Case{VK_NEXT, 0, vkNext},
             Case{VK_LEFT, 0, vkLeft},
             Case{VK_F1, 0, vkF1},
             Case{'Q', L'q', 'Q'},
             Case{'7', L'7', '7'},
             Case{VK_NUMPAD3, L'3', '3'},
             Case{VK_OEM_2, L'?', '?'},
             Case{VK_OEM_PLUS, L'+', '+'},
             Case{VK_OEM_PLUS, L';', std::nullopt},
             Case{VK_OEM_MINUS, L'-', '-'},
             Case{VK_OEM_PLUS, L'=', '='},  // US: "=" is the key's own
             Case{VK_OEM_MINUS, L'=', '='}, // Japanese: "=" is Shift with "-"
             Case{VK_ADD, L'+', '+'},       // the keypad's
             Case{VK_SUBTRACT, L'-', '-'},
             Case{VK_NUMPAD0, L'0', '0'},
             Case{VK_SHIFT, 0, std::nullopt},
         })
        EXPECT_EQ(Win32Keys::Translate(c.virtualKey, c.typed), c.key) << c.virtualKey;
}

// The pointer's capture is released only while it is still the program's:
// a window that took it meanwhile (an EDIT selecting, say) keeps it.
TEST(Win32Backend, ReleasingThePointerLeavesACaptureTakenSince) {
    windows();
    const auto form = framedForm(40, 20);
    TWinControl taker(form.get());
    taker.SetParent(form.get());
    const HWND formWindow = Win32Window::HandleOf(form->Window());
    const HWND takerWindow = Win32Window::HandleOf(taker.Window());

    windows().CapturePointer(form->Window());
    EXPECT_EQ(GetCapture(), formWindow);
    windows().ReleasePointer();
    EXPECT_EQ(GetCapture(), nullptr) << "still the program's";

    windows().CapturePointer(form->Window());
    SetCapture(takerWindow);
    windows().ReleasePointer();
    EXPECT_EQ(GetCapture(), takerWindow) << "taken since";
    ReleaseCapture();
}

// Shift, Ctrl and Alt are read from the thread's keyboard state, each key
// alone and all together.
TEST(Win32Backend, ShiftCtrlAndAltAreTheKeyboardStates) {
    BYTE saved[256]{};
    ASSERT_TRUE(GetKeyboardState(saved));
    const struct {
        std::vector<int> down;
        std::vector<TShiftStateFlag> held;
    } cases[] = {
        {{}, {}},
        {{VK_SHIFT}, {ssShift}},
        {{VK_CONTROL}, {ssCtrl}},
        {{VK_MENU}, {ssAlt}},
        {{VK_SHIFT, VK_CONTROL, VK_MENU}, {ssShift, ssCtrl, ssAlt}},
        {{VK_LBUTTON, 'A'}, {}},
    };
    for (const auto& c : cases) {
        BYTE state[256]{};
        for (const int key : c.down)
            state[key] = 0x80;
        ASSERT_TRUE(SetKeyboardState(state));
        const TShiftState shift = Win32Keys::ShiftHeld();
        for (const TShiftStateFlag element : {ssShift, ssCtrl, ssAlt})
            EXPECT_EQ(shift.Contains(element),
                      std::find(c.held.begin(), c.held.end(), element) != c.held.end())
                << c.down.size() << " keys down, element " << element;
    }
    SetKeyboardState(saved);
}

TEST(Win32Backend, WideTextKeepsJapaneseAndMarksBrokenBytes) {
    const std::string question = "終了しますか？"_sjis;
    EXPECT_EQ(WideFromCp932(question), L"終了しますか？");
    EXPECT_EQ(Cp932FromWide(WideFromCp932(question)), question);
    EXPECT_EQ(WideFromCp932(std::string("a\x81", 2)), L"a\uFFFD");
    EXPECT_EQ(Cp932FromWide(L"é"), "?");
}

// --- Screen readers, through Active Accessibility, asked in the program's own
// process as a screen reader asks from its own.

// An IAccessible held, let go at the end of its scope.
struct Held {
    IAccessible* object = nullptr;
    Held() = default;
    explicit Held(IDispatch* dispatch) {
        if (dispatch) {
            dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
            dispatch->Release();
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object)
            object->Release();
    }
    IAccessible* operator->() const { return object; }
};

VARIANT childId(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

const VARIANT self = childId(CHILDID_SELF);

HWND handleOf(TWinControl& control) {
    return Win32Window::HandleOf(control.Window());
}

// The object the window of `control` gives for its client area.
void clientObject(TWinControl& control, Held& held) {
    ASSERT_EQ(AccessibleObjectFromWindow(handleOf(control), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&held.object)),
              S_OK);
    ASSERT_NE(held.object, nullptr);
}

// A text the object gives (its name, its value), or "(none)".
std::wstring textOf(HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR*),
                    IAccessible* object, const VARIANT& child = self) {
    BSTR text = nullptr;
    if ((object->*ask)(child, &text) != S_OK)
        return L"(none)";
    std::wstring taken(text, SysStringLen(text));
    SysFreeString(text);
    return taken;
}

std::wstring nameOf(IAccessible* object, const VARIANT& child = self) {
    return textOf(&IAccessible::get_accName, object, child);
}

std::wstring valueOf(IAccessible* object) {
    return textOf(&IAccessible::get_accValue, object);
}

LONG answerOf(HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*),
              IAccessible* object) {
    VARIANT answer;
    VariantInit(&answer);
    if ((object->*ask)(self, &answer) != S_OK || answer.vt != VT_I4)
        return -1;
    return answer.lVal;
}

LONG roleOf(IAccessible* object) {
    return answerOf(&IAccessible::get_accRole, object);
}

LONG statesOf(IAccessible* object) {
    return answerOf(&IAccessible::get_accState, object);
}

// A form as the viewer's screens are made: a picture button, a counter, a
// text box, a picture in a panel without a role, and a hidden button.
class AccessibleForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBorderStyle(bsSingle);
        form.SetBounds(0, 0, 200, 150);
        form.SetCaption("テスト"_sjis);
        button->SetParent(&form);
        button->SetBounds(10, 10, 40, 20);
        button->SetAccessibleRole(arButton);
        button->SetAccessibleName("次へ"_sjis);
        button->OnClick = TNotifyEvent([this](TObject*) { ++clicks; });
        counter->SetParent(&form);
        counter->SetBounds(60, 10, 40, 20);
        counter->SetAccessibleRole(arStaticText);
        counter->SetCaption("1/6");
        story->SetParent(&form);
        story->SetBounds(10, 40, 100, 50);
        story->SetAccessibleRole(arText);
        story->SetAccessibleName("あらすじ"_sjis);
        story->SetReadOnly(true);
        story->SetText("夏の話"_sjis);
        panel->SetParent(&form);
        panel->SetBounds(120, 40, 60, 60);
        picture->SetParent(panel);
        picture->SetBounds(5, 5, 20, 20);
        picture->SetAccessibleRole(arGraphic);
        picture->SetAccessibleName("ページ 1 / 4"_sjis);
        hidden->SetParent(&form);
        hidden->SetBounds(150, 10, 20, 20);
        hidden->SetAccessibleRole(arButton);
        hidden->SetAccessibleName("隠れた"_sjis);
        hidden->Hide();
        form.Show();
        clientObject(form, root);
    }

    WindowSystem& system = windows(); // before the form
    TForm form{nullptr};
    TImage* button = new TImage(&form);
    TLabel* counter = new TLabel(&form);
    TMemo* story = new TMemo(&form);
    TPanel* panel = new TPanel(&form);
    TImage* picture = new TImage(&form);
    TImage* hidden = new TImage(&form);
    int clicks = 0;
    Held root;
};

TEST_F(AccessibleForm, ShowsItsControlsWithTheirRolesNamesStatesAndTexts) {
    EXPECT_EQ(roleOf(root.object), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(nameOf(root.object), L"テスト");
    IDispatch* above = nullptr;
    ASSERT_EQ(root->get_accParent(&above), S_OK);
    // The system's object of the window, with its frame (Wine's answers for
    // no role).
    Held window(above);
    EXPECT_NE(window.object, nullptr);

    const struct {
        const wchar_t* name;
        LONG role;
        const wchar_t* value; // none without one
    } expected[] = {
        {L"次へ", ROLE_SYSTEM_PUSHBUTTON, nullptr},
        {L"1/6", ROLE_SYSTEM_STATICTEXT, L"1/6"},
        {L"あらすじ", ROLE_SYSTEM_TEXT, L"夏の話"},
        {L"ページ 1 / 4", ROLE_SYSTEM_GRAPHIC, nullptr},
    };
    LONG count = 0;
    ASSERT_EQ(root->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 4) << "the hidden button does not show; the panel gives its picture";
    for (LONG i = 1; i <= count; ++i) {
        const auto& row = expected[i - 1];
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(root->get_accChild(childId(i), &dispatch), S_OK) << i;
        Held child(dispatch);
        ASSERT_NE(child.object, nullptr) << i;
        EXPECT_EQ(nameOf(child.object), row.name) << i;
        EXPECT_EQ(nameOf(root.object, childId(i)), row.name) << "the parent answers for " << i;
        EXPECT_EQ(roleOf(child.object), row.role) << i;
        EXPECT_EQ(valueOf(child.object), row.value ? row.value : L"(none)") << i;
        const LONG states = statesOf(child.object);
        EXPECT_EQ((states & STATE_SYSTEM_READONLY) != 0, row.value != nullptr) << i;
        EXPECT_EQ(states & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE), 0) << i;
        BSTR action = nullptr;
        const bool pressable = child->get_accDefaultAction(self, &action) == S_OK;
        EXPECT_EQ(pressable, row.role == ROLE_SYSTEM_PUSHBUTTON) << i;
        SysFreeString(action);
        IDispatch* parent = nullptr;
        ASSERT_EQ(child->get_accParent(&parent), S_OK) << i;
        Held back(parent);
        EXPECT_EQ(nameOf(back.object), L"テスト")
            << "the panel has no role: the form is " << i << "'s parent";
    }
    IDispatch* none = nullptr;
    EXPECT_EQ(root->get_accChild(childId(5), &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    picture->SetAccessibleName("");
    EXPECT_EQ(nameOf(root.object, childId(4)), L"(none)")
        << "a child without a name is not named as its parent";
}

// A look laid over a button's centre makes it unavailable; the keyboard's
// focus shows on the control and on the form.
TEST_F(AccessibleForm, ACoveredButtonIsUnavailableAndTheFocusShows) {
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(root->get_accChild(childId(1), &dispatch), S_OK);
    Held child(dispatch);
    ASSERT_NE(child.object, nullptr);
    EXPECT_EQ(statesOf(child.object) & STATE_SYSTEM_UNAVAILABLE, 0);
    auto* look = new TImage(&form);
    look->SetParent(&form);
    look->SetBounds(10, 10, 40, 20);
    EXPECT_NE(statesOf(child.object) & STATE_SYSTEM_UNAVAILABLE, 0);
    delete look;
    EXPECT_EQ(statesOf(child.object) & STATE_SYSTEM_UNAVAILABLE, 0);

    button->SetTabStop(true);
    form.SetKeyFocus(button);
    EXPECT_NE(statesOf(child.object) & STATE_SYSTEM_FOCUSED, 0);
    VARIANT focused;
    VariantInit(&focused);
    ASSERT_EQ(root->get_accFocus(&focused), S_OK);
    ASSERT_EQ(focused.vt, VT_DISPATCH);
    Held focus(focused.pdispVal);
    EXPECT_EQ(nameOf(focus.object), L"次へ");
}

// A screen reader's places are the screen's device pixels: at the zoom and
// the display's scale, a control is where it is drawn, and a point there
// finds it.
TEST_F(AccessibleForm, PlacesAreOnTheScreenAtTheScale) {
    const double desktop = windows().DesktopScale();
    for (const double zoom : {1.0, 2.0, 3.0}) {
        windows().SetScale(zoom * desktop);
        const DeviceScale scale = Win32WindowSystem::Instance().Scale();
        // The story, at 10, 40 (100 × 50) in the form's client area.
        const TRect expected = scale.ToDevice(story->BoundsRect());
        POINT client{0, 0};
        ClientToScreen(madeHandle(form), &client);
        LONG left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(root->accLocation(&left, &top, &width, &height, childId(3)), S_OK) << zoom;
        EXPECT_EQ(left - client.x, expected.Left) << zoom;
        EXPECT_EQ(top - client.y, expected.Top) << zoom;
        EXPECT_EQ(width, expected.Width()) << zoom;
        EXPECT_EQ(height, expected.Height()) << zoom;
        // Its last device pixel finds it, the next one to its right the form.
        for (const bool inside : {true, false}) {
            VARIANT hit;
            VariantInit(&hit);
            ASSERT_EQ(root->accHitTest(left + width - (inside ? 1 : 0), top + height - 1, &hit),
                      S_OK)
                << zoom;
            if (inside) {
                ASSERT_EQ(hit.vt, VT_DISPATCH) << zoom;
                Held found(hit.pdispVal);
                EXPECT_EQ(nameOf(found.object), L"あらすじ") << zoom;
            } else {
                EXPECT_EQ(hit.vt, VT_I4) << zoom;
                EXPECT_EQ(hit.lVal, CHILDID_SELF) << zoom;
            }
        }
    }
    windows().SetScale(desktop);
}

// A screen reader asks for the window's sentence once its event reaches it:
// the focus's description holds it until the focus moves.
TEST_F(AccessibleForm, TheWindowsSentenceIsItsFocusDescriptionUntilTheFocusMoves) {
    button->SetTabStop(true);
    counter->SetTabStop(true);
    form.SetKeyFocus(button);
    Accessibility::Announce(form, "ページ 2 / 4"_sjis);
    EXPECT_EQ(textOf(&IAccessible::get_accDescription, root.object, childId(1)), L"ページ 2 / 4");
    EXPECT_EQ(textOf(&IAccessible::get_accDescription, root.object, childId(2)), L"(none)");
    form.SetKeyFocus(counter);
    EXPECT_EQ(textOf(&IAccessible::get_accDescription, root.object, childId(1)), L"(none)");
}

// The press runs from the loop, not inside the screen reader's call; a
// control gone answers no more, and a press asked before it went does
// nothing.
TEST_F(AccessibleForm, APressRunsFromTheLoopAndAControlGoneAnswersNoMore) {
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(root->get_accChild(childId(1), &dispatch), S_OK);
    Held pressed(dispatch);
    ASSERT_EQ(pressed->accDoDefaultAction(self), S_OK);
    EXPECT_EQ(clicks, 0);
    windows().ProcessEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root->accDoDefaultAction(childId(2)), DISP_E_MEMBERNOTFOUND)
        << "a counter is not pressed";

    const LONG id = Win32Accessible::EventId(*button);
    EXPECT_LT(id, 0);
    ASSERT_EQ(root->get_accChild(childId(id), &dispatch), S_OK) << "found by its events' id";
    Held same(dispatch);
    EXPECT_EQ(same.object, pressed.object);

    ASSERT_EQ(pressed->accDoDefaultAction(self), S_OK);
    delete button;
    windows().ProcessEvents();
    EXPECT_EQ(clicks, 1);
    BSTR name = nullptr;
    EXPECT_EQ(pressed->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(root->get_accChild(childId(id), &dispatch), E_INVALIDARG);
    EXPECT_NE(Win32Accessible::EventId(*counter), id) << "an id is no one else's";

    TForm other(nullptr);
    auto* stranger = new TImage(&other);
    stranger->SetParent(&other);
    stranger->SetAccessibleRole(arButton);
    other.Show();
    EXPECT_EQ(root->get_accChild(childId(Win32Accessible::EventId(*stranger)), &dispatch),
              E_INVALIDARG)
        << "a form answers for its own controls only";
}

// The events a screen reader hears of this process, in the order heard.
struct HeardEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const HeardEvent&) const = default;
};
std::vector<HeardEvent> heardEvents;

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT)
        heardEvents.push_back({event, window, object, child});
}

TEST_F(AccessibleForm, ChangesAreRaisedFromTheFormsWindow) {
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, hear,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const HWND window = handleOf(form);
    const auto heard = [window](DWORD event, TControl& control) {
        return HeardEvent{event, window, OBJID_CLIENT, Win32Accessible::EventId(control)};
    };
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<HeardEvent> raised;
    } cases[] = {
        {"a counter's caption",
         [this] { counter->SetCaption("2/6"); },
         {heard(EVENT_OBJECT_NAMECHANGE, *counter), heard(EVENT_OBJECT_VALUECHANGE, *counter)}},
        {"a picture's name",
         [this] { picture->SetAccessibleName("ページ 2 / 4"_sjis); },
         {heard(EVENT_OBJECT_NAMECHANGE, *picture)}},
        // A text box's new text is read with it, not told as a change.
        {"a text's text", [this] { story->SetText("冬の話"_sjis); }, {}},
        // What shows among the form's children changed with it.
        {"a button hidden",
         [this] { button->Hide(); },
         {heard(EVENT_OBJECT_HIDE, *button), heard(EVENT_OBJECT_REORDER, form)}},
        {"and shown",
         [this] { button->Show(); },
         {heard(EVENT_OBJECT_SHOW, *button), heard(EVENT_OBJECT_REORDER, form)}},
        {"the focus",
         [this] {
             button->SetTabStop(true);
             form.SetKeyFocus(button);
         },
         {heard(EVENT_OBJECT_FOCUS, *button)}},
        // The window's sentence on what changed is its focus's description,
        // kept for the screen reader to ask for when the event reaches it.
        {"a sentence",
         [this] { Accessibility::Announce(form, "ページ 2 / 4"_sjis); },
         {heard(EVENT_OBJECT_DESCRIPTIONCHANGE, *button)}},
        // It goes as the focus moves.
        {"the focus moved on",
         [this] {
             counter->SetTabStop(true);
             form.SetKeyFocus(counter);
         },
         {heard(EVENT_OBJECT_DESCRIPTIONCHANGE, *button), heard(EVENT_OBJECT_FOCUS, *counter)}},
    };
    for (const auto& c : cases) {
        heardEvents.clear();
        c.make();
        windows().WaitFor([&] { return heardEvents.size() >= c.raised.size(); }, 2000);
        windows().WaitFor([] { return false; }, 20);
        EXPECT_EQ(heardEvents.size(), c.raised.size()) << c.change;
        for (const HeardEvent& event : c.raised)
            EXPECT_NE(std::find(heardEvents.begin(), heardEvents.end(), event), heardEvents.end())
                << c.change << ": event " << std::hex << event.event;
    }
    // A screen reader finds what an event is about from the event alone.
    IAccessible* found = nullptr;
    VARIANT child;
    VariantInit(&child);
    ASSERT_EQ(AccessibleObjectFromEvent(window, static_cast<DWORD>(OBJID_CLIENT),
                                        static_cast<DWORD>(Win32Accessible::EventId(*counter)),
                                        &found, &child),
              S_OK);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(nameOf(found, child), L"2/6");
    found->Release();
    UnhookWinEvent(hook);
}

} // namespace
