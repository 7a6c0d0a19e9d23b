/*
 * Runs a Windows EDIT as the native window of a memo. The fields hold the text, style, font and
 * colours, so setters work before there is a handle and makeEdit can build an EDIT from them at
 * any time. Read-only, text and font change on the living EDIT, while wrapping, scroll bars and
 * border need a new one: restyle has remake replace a visible EDIT at once and leaves a hidden one
 * to Realise. Message takes the keys, the caret and the menu before the EDIT sees them, and
 * Reflected answers its requests for colours.
 */
#include "Win32TextBox.h"

#include "CodePage.h"
#include "Exception.h"
#include "Memo.h"
#include "WideCharacters.h"
#include "Win32Fonts.h"
#include "Win32WindowSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Space between the box's edge and its text, on each side, as on Linux.
constexpr int textMargin = 2;

// The commands start at 1 because TrackPopupMenu returns 0 when nothing is chosen.
constexpr UINT_PTR copyCommand = 1;
constexpr UINT_PTR selectAllCommand = 2;

COLORREF toCOLORREF(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

// Line ends as an EDIT shows them: CR LF for a line feed, a lone CR, or CR LF.
std::wstring withEditLineEnds(const std::wstring& text) {
    std::wstring shown;
    // Room for some added carriage returns; the string grows if there are more.
    shown.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            shown += L"\r\n";
            // CR LF counts as one break, so its line feed is skipped: "a\r\nb\nc" becomes
            // "a\r\nb\r\nc".
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// The margins at `scale` device pixels to a pixel.
void setMargins(HWND edit, DeviceScale scale) {
    const int margin = scale.ToDevice(textMargin);
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

// A multiline EDIT wraps when it lacks ES_AUTOHSCROLL, so wrapping is a style left out.
// ES_NOHIDESEL keeps the selection visible without the focus.
DWORD editStyle(bool readOnly, bool wordWrap, bool vertical, bool horizontal) {
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    if (!wordWrap)
        style |= ES_AUTOHSCROLL;
    if (readOnly)
        style |= ES_READONLY;
    if (vertical)
        style |= WS_VSCROLL;
    if (horizontal)
        style |= WS_HSCROLL;
    return style;
}

DWORD editExStyle(bool border) {
    return border ? WS_EX_CLIENTEDGE : 0;
}

// What the frame, the scroll bar and the margins of an EDIT of that style
// take of its width, asked of such an EDIT at the display's scale, in the
// platform's pixels.
int frameWidth(bool border, bool verticalScrollBar) {
    // One width for each combination, -1 until measured: a border without a scroll bar is at index
    // 2, with one at 3. If the probe fails the entry stays -1, and the next call tries again.
    static std::array<int, 4> known{-1, -1, -1, -1};
    int& frame = known[(border ? 2u : 0u) + (verticalScrollBar ? 1u : 0u)];
    if (frame >= 0)
        return frame;
    constexpr int width = 400;
    const DeviceScale display{Win32WindowSystem::Instance().DesktopScale()};
    // A pop-up without a parent that is never shown, so it can be made before any form has a
    // window.
    HWND probe = CreateWindowExW(editExStyle(border), L"EDIT", L"",
                                 WS_POPUP | editStyle(true, true, verticalScrollBar, false), 0, 0,
                                 display.ToDevice(width), 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (!probe)
        throw Exception("テキストボックスを作成できません"_sjis);
    setMargins(probe, display);
    RECT text{};
    SendMessageW(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    DestroyWindow(probe);
    // At a scale of 1.5 the probe is 600 device pixels wide; a text area of 569 leaves 31, and 31
    // / 1.5 = 20.67 becomes 21. Rounding up keeps the text from being promised more room than it
    // has.
    const int device =
        std::max(0, display.ToDevice(width) - static_cast<int>(text.right - text.left));
    frame = static_cast<int>(std::ceil(device / display.Factor));
    return frame;
}

} // namespace

Win32TextBox::Win32TextBox(TMemo& memo, Win32WindowSystem& system) : Win32Window(memo, system) {
    brush_ = CreateSolidBrush(background_);
}

Win32TextBox::~Win32TextBox() {
    // A box waiting to be shown must leave the window system's list before it is gone.
    System().ForgetShowing(*this);
    if (brush_)
        DeleteObject(brush_);
    brush_ = nullptr; // the EDIT, destroyed after, asks for no colour
}

// The first EDIT and each later one of remake come from the same function, so they are built
// alike.
HWND Win32TextBox::MakeHandle(HWND parent, const RECT& bounds, bool visible) {
    return makeEdit(parent, bounds, visible);
}

// Reads the fields and changes none of them, so when it throws in remake the old EDIT is still in
// place.
HWND Win32TextBox::makeEdit(HWND parent, const RECT& bounds, bool visible) {
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0) |
                        editStyle(readOnly_, wordWrap_, verticalScrollBar_, horizontalScrollBar_);
    HWND edit = CreateWindowExW(editExStyle(border_), L"EDIT", L"", style, bounds.left, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!edit)
        throw Exception("テキストボックスを作成できません"_sjis);
    // 0 lifts the default limit on the length of the text to the largest an EDIT allows.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    if (fontGiven_)
        SendMessageW(
            edit, WM_SETFONT,
            reinterpret_cast<WPARAM>(System().Fonts().Font(font_, System().Scale().Factor)), FALSE);
    // After the font, since an EDIT may set its margins anew when it takes one.
    setMargins(edit, System().Scale());
    SetWindowTextW(edit, text_.c_str());
    return edit;
}

// A new EDIT with the current style in the old one's place: its parent,
// bounds, order among its siblings, visibility, focus, selection and scroll
// position.
void Win32TextBox::remake() {
    HWND old = Handle();
    // Without a window the fields are enough: the EDIT made later reads them.
    if (!old)
        return;
    HWND parent = GetParent(old);
    RECT bounds{};
    GetWindowRect(old, &bounds);
    // From the screen's coordinates to the parent's, which a child is created with; the rectangle
    // is mapped as two points.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
    // The EDIT's own flag, not IsWindowVisible, which is also false when only a parent is hidden.
    const bool visible = (GetWindowLongPtrW(old, GWL_STYLE) & WS_VISIBLE) != 0;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT firstLine = SendMessageW(old, EM_GETFIRSTVISIBLELINE, 0, 0);
    const bool focused = GetFocus() == old;

    HWND made = makeEdit(parent, bounds, visible);
    // Puts the new EDIT directly behind the old one, whose place among the siblings it has once
    // the old one is destroyed.
    SetWindowPos(made, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(made, EM_SETSEL, start, static_cast<LPARAM>(end));
    SendMessageW(made, EM_LINESCROLL, 0, firstLine);
    // The old EDIT goes as Win32Window lets its window go: unbound, with its
    // own procedure back.
    const LONG_PTR editProcedure = GetWindowLongPtrW(made, GWLP_WNDPROC);
    // The procedure is read above, before this call, while the new EDIT still has the one of its
    // class.
    Attach(made);
    // Before the old EDIT is destroyed, so that the focus passes straight from one to the other.
    if (focused)
        SetFocus(made);
    SetWindowLongPtrW(old, GWLP_USERDATA, 0);
    SetWindowLongPtrW(old, GWLP_WNDPROC, editProcedure);
    DestroyWindow(old);
}

// Changes to a hidden box are gathered: wrapping, border and scroll bars set one after another
// cost a single remake when it shows. Without a handle, remake returns at once.
void Win32TextBox::restyle() {
    if (Handle() && !IsWindowVisible(Handle())) {
        restyled_ = true;
        System().AwaitShowing(*this);
        return;
    }
    remake();
}

void Win32TextBox::Realise() {
    System().ForgetShowing(*this);
    if (!restyled_)
        return;
    restyled_ = false;
    remake();
}

void Win32TextBox::SetVisible(bool visible) {
    HWND parent = Handle() ? GetParent(Handle()) : nullptr;
    // The new style is in place before the box appears. Under a hidden parent it would not appear
    // yet, so a waiting remake goes on waiting.
    if (visible && parent && IsWindowVisible(parent))
        Realise();
    Win32Window::SetVisible(visible);
}

void Win32TextBox::ShowText(const std::string& text) {
    // Kept with the EDIT's line ends, ready for makeEdit to fill a new EDIT.
    text_ = withEditLineEnds(WideFromCp932(text));
    if (Handle())
        SetWindowTextW(Handle(), text_.c_str());
}

void Win32TextBox::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    if (!Handle())
        return;
    SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
    // The caret exists only while the box has the focus. Hiding is counted, so each HideCaret
    // needs one ShowCaret; the early return for an unchanged value keeps them paired.
    if (GetFocus() == Handle()) {
        if (readOnly)
            HideCaret(Handle());
        else
            ShowCaret(Handle());
    }
}

// Wrapping is fixed when an EDIT is created, so a change goes through restyle, as scroll bars and
// border do.
void Win32TextBox::SetWordWrap(bool wordWrap) {
    if (wordWrap == wordWrap_)
        return;
    wordWrap_ = wordWrap;
    restyle();
}

void Win32TextBox::SetScrollBars(bool vertical, bool horizontal) {
    if (vertical == verticalScrollBar_ && horizontal == horizontalScrollBar_)
        return;
    verticalScrollBar_ = vertical;
    horizontalScrollBar_ = horizontal;
    restyle();
}

void Win32TextBox::SetBorder(bool border) {
    if (border == border_)
        return;
    border_ = border;
    restyle();
}

// The GDI font is looked for as the EDIT takes it: a box that is built and
// never shown needs none.
void Win32TextBox::SetAppearance(const TFont& font, TColor background) {
    font_.Assign(font);
    fontGiven_ = true;
    textColor_ = toCOLORREF(font.Color());
    background_ = toCOLORREF(background);
    HBRUSH brush = CreateSolidBrush(background_);
    // The old brush is deleted only when there is a new one, so Reflected keeps a valid brush if
    // creation fails.
    if (brush) {
        if (brush_)
            DeleteObject(brush_);
        brush_ = brush;
    }
    if (!Handle())
        return;
    SendMessageW(Handle(), WM_SETFONT,
                 reinterpret_cast<WPARAM>(System().Fonts().Font(font_, System().Scale().Factor)),
                 FALSE);
    setMargins(Handle(), System().Scale());
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Its font and margins are the scale's too.
void Win32TextBox::Rescale() {
    Win32Window::Rescale();
    if (!Handle())
        return;
    // The GDI font depends on the scale, so it is asked for again; a box never given a font keeps
    // the EDIT's own.
    if (fontGiven_)
        SendMessageW(
            Handle(), WM_SETFONT,
            reinterpret_cast<WPARAM>(System().Fonts().Font(font_, System().Scale().Factor)), FALSE);
    setMargins(Handle(), System().Scale());
    InvalidateRect(Handle(), nullptr, TRUE);
}

int Win32TextBox::TextWidth(int width, bool border, bool verticalScrollBar) {
    // At least 1, so a box narrower than its frame gives no zero or negative width: 15 with a
    // frame of 21 gives 1.
    return std::max(width - frameWidth(border, verticalScrollBar), 1);
}

std::optional<LRESULT> Win32TextBox::Reflected(UINT message, WPARAM wParam, LPARAM) {
    // A read-only EDIT asks with WM_CTLCOLORSTATIC, an editable one with WM_CTLCOLOREDIT; both get
    // the same colours. The brush stays the box's own.
    if ((message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT) || !brush_)
        return std::nullopt;
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, textColor_);
    SetBkColor(dc, background_);
    return reinterpret_cast<LRESULT>(brush_);
}

LRESULT Win32TextBox::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU:
        contextMenu(lParam);
        return 0;
    case WM_KEYDOWN: {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (control && wParam == 'A') {
            SendMessageW(Handle(), EM_SETSEL, 0, -1);
            return 0;
        }
        if (control && wParam == 'C') {
            SendMessageW(Handle(), WM_COPY, 0, 0);
            return 0;
        }
        // With Ctrl or Alt held the key goes on to the EDIT, as does any key scrollKey does not
        // know.
        if (readOnly_ && !control && GetKeyState(VK_MENU) >= 0 && scrollKey(wParam))
            return 0;
        break;
    }
    case WM_CHAR:
        // Nothing is typed into a read-only box, and the keys above are done.
        if (readOnly_ || wParam == 0x01 || wParam == 0x03)
            return 0;
        break;
    case WM_SETFOCUS: {
        // The EDIT creates its caret as it takes the focus, so there is one to hide only after
        // this call.
        const LRESULT result = Win32Window::Message(message, wParam, lParam);
        if (readOnly_)
            HideCaret(Handle());
        return result;
    }
    default:
        break;
    }
    return Win32Window::Message(message, wParam, lParam);
}

// The keys that scroll a read-only box, as on Linux: by a line, a page (Space
// too, Shift+Space back), to the top or bottom, and sideways.
bool Win32TextBox::scrollKey(WPARAM key) {
    HWND edit = Handle();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_UP:
        SendMessageW(edit, EM_SCROLL, SB_LINEUP, 0);
        return true;
    case VK_DOWN:
        SendMessageW(edit, EM_SCROLL, SB_LINEDOWN, 0);
        return true;
    case VK_PRIOR:
        SendMessageW(edit, EM_SCROLL, SB_PAGEUP, 0);
        return true;
    case VK_NEXT:
        SendMessageW(edit, EM_SCROLL, SB_PAGEDOWN, 0);
        return true;
    case VK_SPACE:
        SendMessageW(edit, EM_SCROLL, shift ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return true;
    case VK_HOME:
        SendMessageW(edit, EM_LINESCROLL, 0, -SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
        return true;
    case VK_END:
        // The count is more than the lines left below; the EDIT stops at its end.
        SendMessageW(edit, EM_LINESCROLL, 0, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
        return true;
    case VK_LEFT:
        SendMessageW(edit, EM_LINESCROLL, static_cast<WPARAM>(-1), 0);
        return true;
    case VK_RIGHT:
        SendMessageW(edit, EM_LINESCROLL, 1, 0);
        return true;
    default:
        return false;
    }
}

// The Japanese menu of a text box at `at` (the screen's pixels), or, from
// the keyboard, at the box's top-left corner.
void Win32TextBox::contextMenu(LPARAM at) {
    HWND edit = Handle();
    // Signed, since a screen left of or above the main one has negative coordinates. Both are -1
    // when the menu is asked for from the keyboard.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (point.x == -1 && point.y == -1) {
        point = {textMargin, textMargin};
        ClientToScreen(edit, &point);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING | (start != end ? MF_ENABLED : MF_GRAYED), copyCommand,
                L"コピー(&C)");
    AppendMenuW(menu, MF_STRING | (GetWindowTextLengthW(edit) > 0 ? MF_ENABLED : MF_GRAYED),
                selectAllCommand, L"すべて選択(&A)");
    // TPM_RETURNCMD returns the chosen command instead of sending WM_COMMAND, so the menu can be
    // destroyed before the command is carried out.
    const auto command = static_cast<UINT_PTR>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, edit, nullptr));
    DestroyMenu(menu);
    if (command == copyCommand)
        SendMessageW(edit, WM_COPY, 0, 0);
    else if (command == selectAllCommand)
        SendMessageW(edit, EM_SETSEL, 0, -1);
}
