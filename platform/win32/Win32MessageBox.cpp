/*
 * Builds a modal message box out of an empty dialog template and returns the answer.
 * ShowWin32MessageBox measures everything into a Layout, then runs the dialog, whose procedure
 * gets that Layout's address with WM_INITDIALOG, keeps it in DWLP_USER and makes the controls from
 * it. The Layout and the request it points to must outlive the modal loop. A click or key arrives
 * as WM_COMMAND, and answerTo decides whether it ends the dialog. A control that cannot be made
 * sets the failed flag, which becomes an Exception once the dialog is gone and the other windows
 * are enabled.
 */
#include "Win32MessageBox.h"

#include "CodePage.h"
#include "Exception.h"
#include "Font.h"
#include "Strings.h"
#include "WideCharacters.h"
#include "Win32Fonts.h"
#include "Win32WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

// The text's identifier, so that a look at the box's windows finds it.
constexpr int textId = 100;

struct Button {
    int id;
    std::wstring label;
    // In client pixels; empty until the widths of all the buttons are known.
    RECT bounds;
};

// The box laid out before it is made, so that nothing can fail once the
// dialog runs: its client area, the grey band of the buttons, where the icon
// and the text lie, the buttons and the one pressed by Enter at first.
struct Layout {
    // Not owned; answerTo reads it while the dialog runs.
    const TMsgBoxRequest* request = nullptr;
    HFONT font = nullptr;
    HICON icon = nullptr;
    std::wstring caption;
    std::wstring text; // wrapped to fit, its lines ended by CR LF
    // Without caption and frame, which place adds.
    SIZE client{};
    RECT iconBounds{};
    RECT textBounds{};
    int bandTop = 0;
    std::vector<Button> buttons;
    int defaultId = IDOK;
    HWND owner = nullptr;
    // Set in WM_INITDIALOG, since an exception must not pass through the system's dialog code.
    bool failed = false;
};

// Loaded without a module, these are the system's shared icons, so nobody destroys them.
// Information leaves the switch for the last return, which also serves a value outside the
// enumeration.
HICON iconFor(TMsgBoxIcon icon) {
    switch (icon) {
    case TMsgBoxIcon::Question:
        return LoadIconW(nullptr, IDI_QUESTION);
    case TMsgBoxIcon::Error:
        return LoadIconW(nullptr, IDI_ERROR);
    case TMsgBoxIcon::Warning:
        return LoadIconW(nullptr, IDI_WARNING);
    case TMsgBoxIcon::Information:
        break;
    }
    return LoadIconW(nullptr, IDI_INFORMATION);
}

UINT soundFor(TMsgBoxIcon icon) {
    switch (icon) {
    case TMsgBoxIcon::Question:
        return MB_ICONQUESTION;
    case TMsgBoxIcon::Error:
        return MB_ICONERROR;
    case TMsgBoxIcon::Warning:
        return MB_ICONWARNING;
    case TMsgBoxIcon::Information:
        break;
    }
    return MB_ICONINFORMATION;
}

// The break goes between lines and not after the last: "a" and "b" give "a\r\nb", and no lines
// give an empty text.
std::wstring joinedLines(const std::vector<std::string>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? L"\r\n" : L"") + WideFromCp932(lines[i]);
    return text;
}

// The box's parts at the resolution of the display it shows on, `dpi` dots
// an inch: 9 points of the Japanese UI face, the text wrapped at no more than
// 480 pixels (at 96 dots an inch), the icon left of it and the buttons
// right-aligned in a band below.
Layout layOutBox(const TMsgBoxRequest& request, Win32Fonts& fonts, int dpi) {
    // Scales from 96 dots an inch, rounded to the nearest: 16 becomes 24 at 144.
    const auto px = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };

    Layout layout;
    layout.request = &request;
    TFont font;
    font.SetName(Cp932FromWide(fonts.JapaneseUiFace()));
    // 9 points are 9 * 96 / 72 = 12 pixels at 96 dots an inch, given as -12, and -18 at 144.
    font.SetHeight(-MulDiv(9, dpi, 72));
    layout.font = fonts.Font(font);
    layout.icon = iconFor(request.Icon);
    layout.caption = WideFromCp932(request.Caption);

    // The lines are broken here and the control is told not to wrap, so the height measured below
    // is the height shown.
    const std::vector<std::string> lines =
        fonts.LayOut(TStrings::SplitLines(request.Text), font, true, px(480));
    layout.text = joinedLines(lines);
    int textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, fonts.TextWidth(font, line));
    // An empty text still takes the height of one line.
    const int textHeight =
        fonts.TextHeight(font) * static_cast<int>(std::max<std::size_t>(lines.size(), 1));

    const int pad = px(16);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int contentHeight = std::max(iconSize, textHeight);
    layout.iconBounds = {pad, pad, pad + iconSize, pad + iconSize};
    const int textLeft = pad + iconSize + px(12);
    // A text lower than the icon is centred beside it: 16 pixels next to an icon of 32 start 8
    // below the padding. A higher one starts at the padding.
    const int textTop = pad + (contentHeight - textHeight) / 2;
    layout.textBounds = {textLeft, textTop, textLeft + textWidth + 1, textTop + textHeight};

    if (request.Buttons == TMsgBoxButtons::YesNo) {
        layout.buttons = {{IDYES, L"はい(&Y)", {}}, {IDNO, L"いいえ(&N)", {}}};
        layout.defaultId = IDNO;
    } else {
        layout.buttons = {{IDOK, L"OK", {}}};
        layout.defaultId = IDOK;
    }
    const int buttonHeight = px(23);
    const int gap = px(8);
    const int bandPad = px(11);
    int buttonsWidth = 0;
    std::vector<int> widths;
    for (const Button& button : layout.buttons) {
        widths.push_back(
            std::max(px(75), fonts.TextWidth(font, Cp932FromWide(button.label)) + px(16)));
        // The gap counts from the second button on: two of 75 at 96 dots an inch take 75 + 8 + 75
        // = 158.
        buttonsWidth += widths.back() + (buttonsWidth > 0 ? gap : 0);
    }

    layout.bandTop = pad + contentHeight + pad;
    layout.client.cx = std::max(
        {static_cast<int>(layout.textBounds.right) + pad, buttonsWidth + 2 * bandPad, px(240)});
    layout.client.cy = layout.bandTop + bandPad + buttonHeight + bandPad;
    int right = static_cast<int>(layout.client.cx) - bandPad;
    // From the last button to the first, right to left. In a client area 240 wide, two buttons of
    // 75 lie at 154 to 229 and 71 to 146. The index is unsigned, so it is tested before it is
    // lowered.
    for (std::size_t i = layout.buttons.size(); i-- > 0;) {
        const int top = layout.bandTop + bandPad;
        layout.buttons[i].bounds = {right - widths[i], top, right, top + buttonHeight};
        right -= widths[i] + gap;
    }
    return layout;
}

// For a child window the menu argument carries its identifier, which WM_COMMAND and GetDlgItem
// use. Returns null on failure and leaves the decision to the caller.
HWND makeChild(HWND box, const wchar_t* windowClass, const std::wstring& text, DWORD style,
               const RECT& bounds, int id, HFONT font) {
    HWND child =
        CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, box,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    if (child)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// The box's size from its client area, centred on the owner shown, else on
// the screen, and kept within the work area of the screen it lands on.
void place(HWND box, const Layout& layout) {
    // The frame is computed around a client area at 0, 0, so its left and top may be negative;
    // only the differences count.
    RECT frame{0, 0, layout.client.cx, layout.client.cy};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT around{};
    // A minimised owner's rectangle lies off the screen, so the box is centred on the work area
    // instead.
    if (layout.owner && IsWindowVisible(layout.owner) && !IsIconic(layout.owner))
        GetWindowRect(layout.owner, &around);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    RECT placed{(around.left + around.right - width) / 2, (around.top + around.bottom - height) / 2,
                0, 0};
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&placed, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        // The near edge wins over the far one. In a work area from 0 to 1000, a box 300 wide meant
        // for 900 moves to 700, while one 1200 wide starts at 0, so its caption stays in reach.
        placed.left = std::max(work.left, std::min(placed.left, work.right - width));
        placed.top = std::max(work.top, std::min(placed.top, work.bottom - height));
    }
    SetWindowPos(box, nullptr, placed.left, placed.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stops at the first control that fails; those already made are destroyed with the dialog. The
// buttons are made in the order Tab visits them.
bool makeControls(HWND box, Layout& layout) {
    SetWindowTextW(box, layout.caption.c_str());
    HWND icon = makeChild(box, L"STATIC", L"", SS_ICON, layout.iconBounds, -1, layout.font);
    if (!icon)
        return false;
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(layout.icon), 0);
    // SS_NOPREFIX shows an ampersand in the text as it is, rather than underlining the next
    // character.
    if (!makeChild(box, L"STATIC", layout.text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, layout.textBounds,
                   textId, layout.font))
        return false;
    for (const Button& button : layout.buttons) {
        const DWORD kind = button.id == layout.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (!makeChild(box, L"BUTTON", button.label, WS_TABSTOP | kind, button.bounds, button.id,
                       layout.font))
            return false;
    }
    // The button style gives the default look; this tells the dialog manager which command Enter
    // sends when no button has the focus.
    SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(layout.defaultId), 0);
    place(box, layout);
    SetFocus(GetDlgItem(box, layout.defaultId));
    return true;
}

// The answer the dialog ends with for a command: Escape and the close box
// come as IDCANCEL, which answers No or OK.
INT_PTR answerTo(const Layout& layout, int command) {
    // 0 means that the command is no answer to this box, which then stays open. IDCANCEL gives
    // IDNO with Yes and No, and IDOK with OK alone.
    const bool yesNo = layout.request->Buttons == TMsgBoxButtons::YesNo;
    switch (command) {
    case IDYES:
        return yesNo ? IDYES : 0;
    case IDNO:
    case IDCANCEL:
        return yesNo ? IDNO : IDOK;
    case IDOK:
        return yesNo ? 0 : IDOK;
    default:
        return 0;
    }
}

INT_PTR CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it, and some messages come earlier, hence the tests
    // below.
    auto* layout = reinterpret_cast<Layout*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        layout = reinterpret_cast<Layout*>(lParam);
        if (!makeControls(box, *layout)) {
            layout->failed = true;
            EndDialog(box, 0);
        }
        // TRUE would let the dialog manager give the focus to the first tab stop, which is Yes in
        // a Yes/No box.
        return FALSE; // the focus is set
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        // The colour messages return their brush directly from a dialog procedure. System colour
        // brushes belong to the system and are not deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    // The buttons lie on the band, so what shows around them takes its grey.
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(box, &paint);
        if (layout) {
            // Only the band is filled; the rest has its background from the WM_CTLCOLORDLG brush.
            RECT band{0, layout->bandTop, layout->client.cx, layout->client.cy};
            FillRect(dc, &band, GetSysColorBrush(COLOR_3DFACE));
        }
        EndPaint(box, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        // BN_CLICKED is 0, the same high word as in the commands the dialog manager sends for
        // Enter and Escape, so these pass here too.
        if (layout && HIWORD(wParam) == BN_CLICKED) {
            if (const INT_PTR answer = answerTo(*layout, LOWORD(wParam)))
                EndDialog(box, answer);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// An empty dialog: the box makes its controls itself, measured in pixels.
std::vector<DWORD> emptyTemplate() {
    // DWORDs give the alignment a template needs. The size is rounded up: 18 + 6 bytes make 6
    // DWORDs, and one is to spare.
    std::vector<DWORD> memory((sizeof(DLGTEMPLATE) + 3 * sizeof(WORD)) / sizeof(DWORD) + 1, 0);
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(memory.data());
    // Without DS_SETFONT no font fields are expected after the title.
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
    dialog->cdit = 0;
    // Menu, class and title follow, each an empty WORD: the zeroes already there.
    return memory;
}

BOOL CALLBACK collectEnabled(HWND window, LPARAM windows) {
    // Windows already disabled are left out, or the destructor would enable what was disabled
    // before the box.
    if (IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// Disables the thread's other shown windows while it lives; the owner is
// the dialog's own to disable.
class ApplicationModal {
public:
    // Must run before the dialog exists, or the box itself could be among the windows disabled.
    explicit ApplicationModal(HWND owner) {
        EnumThreadWindows(GetCurrentThreadId(), collectEnabled,
                          reinterpret_cast<LPARAM>(&disabled_));
        std::erase(disabled_, owner);
        for (HWND window : disabled_)
            EnableWindow(window, FALSE);
    }
    ~ApplicationModal() {
        for (HWND window : disabled_)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }
    ApplicationModal(const ApplicationModal&) = delete;
    ApplicationModal& operator=(const ApplicationModal&) = delete;

private:
    std::vector<HWND> disabled_;
};

} // namespace

TMsgBoxResult ShowWin32MessageBox(const TMsgBoxRequest& request, HWND owner, Win32Fonts& fonts) {
    // The owner may be a control inside a form; the dialog needs its top-level window.
    const HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    Layout layout = layOutBox(request, fonts, Win32WindowSystem::DpiOf(root));
    layout.owner = root;
    const std::vector<DWORD> dialog = emptyTemplate();
    MessageBeep(soundFor(request.Icon));
    INT_PTR answer = 0;
    {
        // The scope ends the disabling before the exception below can be thrown.
        ApplicationModal modal(layout.owner);
        answer = DialogBoxIndirectParamW(
            GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()),
            layout.owner, boxProcedure, reinterpret_cast<LPARAM>(&layout));
    }
    // The answers are positive identifiers; 0 and -1 mean that the dialog did not run or was ended
    // by a failure.
    if (answer <= 0 || layout.failed)
        throw Exception("メッセージボックスを作成できません"_sjis);
    if (request.Buttons == TMsgBoxButtons::Ok)
        return TMsgBoxResult::Ok;
    return answer == IDYES ? TMsgBoxResult::Yes : TMsgBoxResult::No;
}
