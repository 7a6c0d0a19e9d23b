#include "Win32WindowSystem.h"

#include "Bitmap.h"
#include "CodePage.h"
#include "DibSection.h"
#include "Exception.h"
#include "Form.h"
#include "GdiSurface.h"
#include "Win32Accessible.h"
#include "Win32ControlWindow.h"
#include "Win32Form.h"
#include "Win32Keys.h"
#include "Win32MessageBox.h"
#include "Win32TextBox.h"
#include "Win32Timer.h"
#include "WindowEvents.h"

#include <algorithm>

namespace {

constexpr wchar_t hostClass[] = L"KomaHost";
constexpr wchar_t controlClass[] = L"KomaControl";
constexpr wchar_t formClass[] = L"KomaWindow";
constexpr wchar_t fullScreenClass[] = L"KomaFullScreen";

// Work posted to the loop: one item of the queue for each.
constexpr UINT postedWork = WM_APP + 1;
// A message never posted: looked for to find none (ShowPainted).
constexpr UINT neverPosted = WM_APP + 2;

// The functions of the displays' dots an inch, which Windows 10 brought
// (1607): looked up, so that an older system runs the program at 96.
struct DpiFunctions {
    UINT(WINAPI* forSystem)() = nullptr;
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    // Shcore's (Windows 8.1): a display's dots an inch as it is now, which
    // the system's stay at from the session's start.
    HRESULT(WINAPI* forMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

// Shcore's kind of dots an inch that the windows are scaled by.
constexpr int effectiveDpi = 0;

template <typename Function>
void lookUp(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& dpiFunctions() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        if (const HMODULE user = GetModuleHandleW(L"user32.dll")) {
            lookUp(user, "GetDpiForSystem", found.forSystem);
            lookUp(user, "GetDpiForWindow", found.forWindow);
            lookUp(user, "AdjustWindowRectExForDpi", found.adjustForDpi);
        }
        if (const HMODULE shcore = LoadLibraryW(L"shcore.dll"))
            lookUp(shcore, "GetDpiForMonitor", found.forMonitor);
        return found;
    }();
    return functions;
}

// The program's icon, when the executable carries one (resource 1).
HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size, size, LR_SHARED));
}

void registerClass(const wchar_t* name, WNDPROC procedure, UINT style, bool withIcon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (withIcon) {
        windowClass.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
        windowClass.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
    }
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Exception("Cannot register the window class");
}

// Every window procedure of the backend's classes begins as the default one;
// a window bound to its object gets the backend's (Win32Window::Attach).
LRESULT CALLBACK unboundProcedure(HWND handle, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    return DefWindowProcW(handle, message, wParam, lParam);
}

bool isKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool isButtonDown(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

} // namespace

Win32WindowSystem::Win32WindowSystem()
    : desktopScale_(DeviceScale::OfDpi(DpiOf(nullptr)).Factor), scale_{desktopScale_} {
    registerClass(hostClass, &hostProcedure, 0, false);
    registerClass(controlClass, &unboundProcedure, CS_DBLCLKS, false);
    registerClass(formClass, &unboundProcedure, CS_DBLCLKS, true);
    registerClass(fullScreenClass, &fullScreenProcedure, 0, true);
    host_ = CreateWindowExW(0, hostClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!host_)
        throw Exception("Cannot create the program's hidden window");
    SetWindowLongPtrW(host_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32WindowSystem::~Win32WindowSystem() {
    // The black window would take the forms it owns with it.
    if (fullScreen_) {
        for (Win32Form* form : std::vector(forms_))
            form->SetFullScreen(nullptr);
        DestroyWindow(fullScreen_);
    }
    SetWindowLongPtrW(host_, GWLP_USERDATA, 0);
    DestroyWindow(host_);
}

Win32WindowSystem& Win32WindowSystem::Instance() {
    return dynamic_cast<Win32WindowSystem&>(WindowSystem::Current());
}

const wchar_t* Win32WindowSystem::ControlClass() {
    return controlClass;
}

const wchar_t* Win32WindowSystem::FormClass() {
    return formClass;
}

std::unique_ptr<NativeWindow> Win32WindowSystem::CreateWindow(TWinControl& control) {
    return std::make_unique<Win32ControlWindow>(control, *this);
}

std::unique_ptr<NativeForm> Win32WindowSystem::CreateForm(TForm& form) {
    return std::make_unique<Win32Form>(form, *this);
}

std::unique_ptr<NativeTextBox> Win32WindowSystem::CreateTextBox(TMemo& memo) {
    return std::make_unique<Win32TextBox>(memo, *this);
}

std::unique_ptr<NativeTimer> Win32WindowSystem::CreateTimer(std::function<void()> tick) {
    return std::make_unique<Win32Timer>(*this, std::move(tick));
}

LRESULT CALLBACK Win32WindowSystem::hostProcedure(HWND handle, UINT message, WPARAM wParam,
                                                  LPARAM lParam) noexcept {
    auto* system = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (!system)
        return DefWindowProcW(handle, message, wParam, lParam);
    switch (message) {
    case postedWork:
        system->runPosted();
        return 0;
    case WM_TIMER:
        // A timer stopped or destroyed may have left a tick in the queue.
        if (const auto found = system->timers_.find(wParam); found != system->timers_.end())
            WindowEvents::Enter([timer = found->second] { timer->Tick(); });
        return 0;
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

// Black, and never the active window: a click on it leaves the keys with
// the form.
LRESULT CALLBACK Win32WindowSystem::fullScreenProcedure(HWND handle, UINT message, WPARAM wParam,
                                                        LPARAM lParam) noexcept {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(handle, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area,
                 static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 1;
    }
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

void Win32WindowSystem::runPosted() {
    if (posted_.empty())
        return;
    std::function<void()> work = std::move(posted_.front());
    posted_.pop_front();
    WindowEvents::Enter(work);
}

// A key goes to the form of the window that has the focus before that
// window (a text box) sees it, and is that window's only when the form
// leaves it; a press anywhere in a form is told to it.
void Win32WindowSystem::dispatch(MSG& message) {
    if (isKeyDown(message.message)) {
        if (TForm* form = Win32Form::FormOf(message.hwnd))
            if (const auto key = Win32Keys::FromMessage(message);
                key && WindowEvents::Key(*form, key->first, key->second))
                return;
    } else if (isButtonDown(message.message)) {
        if (TForm* form = Win32Form::FormOf(message.hwnd))
            WindowEvents::MousePressed(*form);
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32WindowSystem::idleIfEmpty() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
        WindowEvents::Idle();
}

void Win32WindowSystem::Run() {
    quit_ = false;
    MSG message;
    while (!quit_) {
        idleIfEmpty();
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        dispatch(message);
    }
}

void Win32WindowSystem::Quit() {
    quit_ = true;
    // Wakes the loop should it wait.
    PostMessageW(host_, WM_NULL, 0, 0);
}

void Win32WindowSystem::ProcessEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_ = true;
            break;
        }
        dispatch(message);
    }
}

void Win32WindowSystem::Post(std::function<void()> work) {
    posted_.push_back(std::move(work));
    PostMessageW(host_, postedWork, 0, 0);
}

// Everything but the user's input: posted messages (the timers' ticks and
// posted work among them), sent messages and painting.
void Win32WindowSystem::WaitFor(const std::function<bool()>& done, int milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(milliseconds, 0));
    constexpr UINT notInput = PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
    MSG message;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | notInput)) {
            if (message.message == WM_QUIT) {
                quit_ = true;
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        WindowEvents::Idle();
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now),
                                    QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE, 0);
    }
    ShowPainted();
}

// What the windows painted reaches the screen when the thread next finds its
// queue empty (Wine puts its windows' pixels on the display then), which a
// program busy with work of its own may not do for a while: a look for a
// message that is never posted finds nothing at once.
void Win32WindowSystem::ShowPainted() {
    GdiFlush();
    MSG message;
    PeekMessageW(&message, host_, neverPosted, neverPosted, PM_NOREMOVE);
}

TMsgBoxResult Win32WindowSystem::MessageBox(const TMsgBoxRequest& request) {
    // Owned by the window that takes the keys, which it disables while it
    // shows; its own loop runs meanwhile.
    ++boxesOpen_;
    struct Closed {
        int& open;
        ~Closed() { --open; }
    } closed{boxesOpen_};
    return ShowWin32MessageBox(request, GetActiveWindow(), fonts_);
}

void Win32WindowSystem::TellScreenReader(TControl& control, AccessibleChange change) {
    Win32Accessible::Tell(control, change);
}

bool Win32WindowSystem::ScreenReaderListens() const {
    return Win32Accessible::Listens();
}

void Win32WindowSystem::ForgetControl(TControl& control) {
    Win32Accessible::Forget(control);
}

// Whole pixels of the platform's within the device's.
std::optional<ScreenGeometry> Win32WindowSystem::Screen() const {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, width, height};
    const auto within = [this](const RECT& device) {
        const TRect covering = scale_.Covering(FromRECT(device));
        const TPoint end = scale_.FromDevice(TPoint{device.right, device.bottom});
        return TRect{covering.Left, covering.Top, end.X, end.Y};
    };
    return ScreenGeometry{within({0, 0, width, height}), within(work), scale_.Factor};
}

int Win32WindowSystem::DpiOf(HWND window) {
    const DpiFunctions& dpi = dpiFunctions();
    if (window && dpi.forWindow)
        if (const UINT found = dpi.forWindow(window))
            return static_cast<int>(found);
    UINT across = 0;
    UINT down = 0;
    if (dpi.forMonitor &&
        SUCCEEDED(dpi.forMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), effectiveDpi,
                                 &across, &down)) &&
        across > 0)
        return static_cast<int>(across);
    if (dpi.forSystem)
        return static_cast<int>(dpi.forSystem());
    const HDC screen = GetDC(nullptr);
    const int found = screen ? GetDeviceCaps(screen, LOGPIXELSX) : DeviceScale::BaseDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return found > 0 ? found : DeviceScale::BaseDpi;
}

POINT Win32WindowSystem::FrameExtent(DWORD style, DWORD exStyle, int dpi) {
    RECT frame{0, 0, 0, 0};
    const DpiFunctions& functions = dpiFunctions();
    if (!functions.adjustForDpi ||
        !functions.adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Win32WindowSystem::rescale(double factor) {
    scale_ = DeviceScale{factor};
    const std::vector<Win32Form*> forms = forms_;
    for (Win32Form* form : forms)
        form->Rescale();
}

// Each form, shown or not, is placed anew at the new size.
void Win32WindowSystem::SetScale(double factor) {
    rescale(factor);
    const std::vector<Win32Form*> forms = forms_;
    for (Win32Form* form : forms)
        WindowEvents::Rescaled(form->Form());
}

void Win32WindowSystem::SetFullScreen(bool on, double factor) {
    if (on == (fullScreen_ != nullptr))
        return;
    if (on) {
        fullScreen_ = CreateWindowExW(WS_EX_NOACTIVATE, fullScreenClass, L"", WS_POPUP, 0, 0,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!fullScreen_)
            throw Exception("ウィンドウを作成できません"_sjis);
        if (!forms_.empty())
            SetWindowTextW(fullScreen_, forms_.front()->TitleShown().c_str());
        ShowWindow(fullScreen_, SW_SHOWNOACTIVATE);
    }
    const HWND host = fullScreen_;
    if (!on)
        fullScreen_ = nullptr;
    const std::vector<Win32Form*> forms = forms_;
    for (Win32Form* form : forms)
        form->SetFullScreen(on ? host : nullptr);
    SetScale(factor);
    if (!on)
        DestroyWindow(host);
}

void Win32WindowSystem::DisplayChanged(Win32Form& form, int dpi, const RECT& suggested) {
    const int zoom = Zoom().Zoom();
    desktopScale_ = DeviceScale::OfDpi(dpi).Factor;
    rescale(desktopScale_ * zoom);
    // In full screen the form stays centred over the black window.
    if (fullScreen_)
        WindowEvents::Rescaled(form.Form());
    else
        form.MoveFrameTo({suggested.left, suggested.top});
}

void Win32WindowSystem::CapturePointer(NativeWindow& window) {
    captured_ = Win32Window::HandleOf(window);
    SetCapture(captured_);
}

// Only a capture that is still the program's is released: a window that
// lost it (an EDIT selecting text, a menu) says so (CaptureLost), so that the
// system need not be asked.
void Win32WindowSystem::ReleasePointer() {
    if (!captured_)
        return;
    captured_ = nullptr;
    ReleaseCapture();
}

void Win32WindowSystem::CaptureLost(HWND window) {
    if (window == captured_)
        captured_ = nullptr;
}

TWinControl* Win32WindowSystem::WindowAt(TPoint screen) const {
    const TPoint device = scale_.ToDevice(screen);
    const HWND handle = WindowFromPoint({device.X, device.Y});
    return handle && IsWindowVisible(handle) ? Win32Window::ControlOf(handle) : nullptr;
}

int Win32WindowSystem::TextWidth(const TFont& font, const std::string& line) {
    return fonts_.TextWidth(font, line);
}

int Win32WindowSystem::TextHeight(const TFont& font) {
    return fonts_.TextHeight(font);
}

std::vector<std::string> Win32WindowSystem::LayOut(const std::vector<std::string>& paragraphs,
                                                   const TFont& font, bool wordWrap, int width) {
    return fonts_.LayOut(paragraphs, font, wordWrap, width);
}

void Win32WindowSystem::PaintOffscreen(int width, int height,
                                       const std::function<void(TCanvas&)>& paint,
                                       TBitmap& pixels) {
    if (width < 1 || height < 1) {
        pixels.SetSize(0, 0, pf24bit);
        return;
    }
    DibSection surfacePixels(width, height);
    {
        GdiSurface surface(surfacePixels.Dc(), fonts_);
        TCanvas canvas(surface);
        paint(canvas);
    }
    surfacePixels.CopyTo(pixels);
}

void Win32WindowSystem::AwaitShowing(Win32TextBox& box) {
    if (std::find(awaitingShowing_.begin(), awaitingShowing_.end(), &box) == awaitingShowing_.end())
        awaitingShowing_.push_back(&box);
}

void Win32WindowSystem::ForgetShowing(Win32TextBox& box) {
    std::erase(awaitingShowing_, &box);
}

void Win32WindowSystem::RealiseShowing(HWND root) {
    // A box realised leaves the list.
    const std::vector<Win32TextBox*> waiting = awaitingShowing_;
    for (Win32TextBox* box : waiting) {
        HWND edit = box->Handle();
        if (edit && (root ? GetAncestor(edit, GA_ROOT) == root : IsWindowVisible(edit) != FALSE))
            box->Realise();
    }
}
