// The window of a text box (TMemo) on Windows: the system's own multi-line
// EDIT control, subclassed, so that the reader selects, copies and scrolls as
// in any Windows text box, and the text is laid out as Win32Fonts::LayOut
// says.
//
// It behaves as the text box does on Linux: a right click (or the menu key)
// offers コピー, enabled while text is selected, and すべて選択, enabled while
// there is text; Ctrl+C and Ctrl+A copy and select all; while read-only it
// shows no caret, the arrows, Page Up and Page Down, Home and End scroll the
// text, and typing leaves it as it is. The keys reach the form first (the
// message loop hands them to it), the EDIT only those the form leaves.
//
// An EDIT takes wrapping, scroll bars and its border only as it is made. It
// is first made when needed (as it shows, mostly), with the style given until
// then; a later change makes the EDIT anew in the old one's place, with its
// text, font, selection, scroll position and focus. While the EDIT does not
// show (its form is hidden) the changes are only noted, and the EDIT is made
// anew once, as it is about to show (Realise).
//
// Its background: a read-only EDIT asks its parent for its colours
// (WM_CTLCOLORSTATIC; WM_CTLCOLOREDIT while editable), and the parent's
// window procedure hands the question back to the text box (Reflected).
#pragma once

#include "Win32Api.h"
#include "Win32Window.h"

#include <optional>
#include <string>

class TMemo;

class Win32TextBox : public Win32Window, public NativeTextBox {
public:
    // Its EDIT is made when it is needed (Win32Window), with the style, text
    // and appearance given until then.
    Win32TextBox(TMemo& memo, Win32WindowSystem& system);
    ~Win32TextBox() override;
    Win32TextBox(const Win32TextBox&) = delete;
    Win32TextBox& operator=(const Win32TextBox&) = delete;

    void ShowText(const std::string& text) override;
    void SetReadOnly(bool readOnly) override;
    void SetWordWrap(bool wordWrap) override;
    void SetScrollBars(bool vertical, bool horizontal) override;
    void SetBorder(bool border) override;
    void SetAppearance(const TFont& font, TColor background) override;
    // Asked of an EDIT of that style, once for each style.
    int TextWidth(int width, bool border, bool verticalScrollBar) override;
    void SetVisible(bool visible) override;
    void Rescale() override;

    // Makes the EDIT anew when its style changed while it did not show.
    void Realise();

protected:
    // Throws Exception when the EDIT cannot be made.
    HWND MakeHandle(HWND parent, const RECT& bounds, bool visible) override;
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Its colours (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT): the DC's text and
    // background colours set and the brush of its background, once it has
    // an appearance.
    std::optional<LRESULT> Reflected(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND makeEdit(HWND parent, const RECT& bounds, bool visible);
    // Makes the EDIT anew now when it shows, else when it is about to.
    void restyle();
    void remake();
    void contextMenu(LPARAM at);
    bool scrollKey(WPARAM key);

    std::wstring text_;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    bool verticalScrollBar_ = false;
    bool horizontalScrollBar_ = false;
    bool border_ = true;
    bool restyled_ = false; // the EDIT is not of the style above
    TFont font_;            // as SetAppearance gave it
    bool fontGiven_ = false;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF background_ = RGB(255, 255, 255);
    HBRUSH brush_ = nullptr; // of the background; owned
};
