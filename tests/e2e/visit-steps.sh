# shellcheck shell=bash
# Sourced by the end-to-end visits that click and key the viewer through the
# same steps on each window system (windows-visit.sh under Wine,
# wayland-visit.sh under Wayland). Each step is a function; the caller
# brings scripts/checks.sh, the places, `width` and `thumbnail_top`, and:
#
#   click_on CONTROL      a click at the control's centre
#   key KEY               one key, xdotool's names ("shift+Right")
#   shows GIF X Y W H     the area shows the GIF's top-left W x H
#   screen_is_golden NAME the window is its golden copy NAME
#   buy_panel_open        the buy panel covers the page
#   one_window, a_box_too the viewer's window alone, or a box besides
#   running, ended        whether the viewer runs

# The selection screen, after the opening: its picture, every thumbnail and
# its golden copy.
visit_selection_screen() {
    expect "the selection screen after the opening's two seconds" \
        shows Shl02.gif 0 0 "$width" "$thumbnail_top"
    for n in 1 2 3 4 5 6; do
        expect "the thumbnail of comic $n" shows "Ph0$n.gif" $(place "FrmSelect_ISample$n")
    done
    expect "2-selection.png is its golden copy" screen_is_golden 2-selection.png
}

# Comic 1 from its thumbnail, page 2, the buy panel opened and closed, each
# screen against its golden copy: comic 1 at page 2 at the end.
visit_first_comic() {
    click_on FrmSelect_ISample1
    expect "comic 1 at page 1" shows C0101.gif $(place FrmMain_PSub)
    expect "comic 1's title picture" shows Title01.gif $(place FrmMain_PTitle)
    expect "3-comic-page1.png is its golden copy" screen_is_golden 3-comic-page1.png
    click_on FrmMain_BRight
    expect "the next-page arrow shows page 2" shows C0102.gif $(place FrmMain_PSub)
    expect "4-comic-page2.png is its golden copy" screen_is_golden 4-comic-page2.png
    click_on FrmMain_BBuy
    expect "the buy button opens the panel over the page" buy_panel_open
    expect "5-buy-panel.png is its golden copy" screen_is_golden 5-buy-panel.png
    click_on FrmMain_BBuy
    expect "the buy button closes the panel: page 2 again" shows C0102.gif $(place FrmMain_PSub)
}

# Each step of the standard input ("CONTROL-OR-KEY GIF DESCRIPTION"),
# clicked or keyed, and the page it shows.
page_steps() { # "click" or "key"
    local how="$1" input page description
    while read -r input page description; do
        if [ "$how" = click ]; then click_on "$input"; else key "$input"; fi
        expect "$description" shows "$page" $(place FrmMain_PSub)
    done
}

# The arrows, clicked and then by keys, from comic 1 at page 2 to comic 2 at
# page 1.
visit_arrows() {
    page_steps click <<'STEPS'
FrmMain_BLeft      C0101.gif the previous-page arrow shows page 1
FrmMain_BRightSkip C0201.gif the next-comic arrow shows comic 2
FrmMain_BLeftSkip  C0101.gif the previous-comic arrow shows comic 1
STEPS
    page_steps key <<'STEPS'
Right       C0102.gif → turns to page 2
Left        C0101.gif ← turns back to page 1
shift+Right C0201.gif Shift+→ goes to comic 2
Next        C0301.gif Page Down goes to comic 3
Prior       C0201.gif Page Up goes back to comic 2
STEPS
}

# From the viewer to the selection screen and through the keys of both
# screens, to comic 1 at page 1.
visit_menu_and_keys() {
    click_on FrmMain_BSelect
    expect "MENU goes back to the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
    click_on FrmSelect_ISample2
    expect "the second thumbnail opens comic 2" shows C0201.gif $(place FrmMain_PSub)
    key b
    expect "B opens the buy panel" buy_panel_open
    key Escape
    expect "Esc closes it" shows C0201.gif $(place FrmMain_PSub)
    key Tab
    key Return
    expect "Tab focuses the buy button and Enter presses it" buy_panel_open
    key b
    key m
    expect "M goes back to the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
    key 3
    expect "3 opens comic 3" shows C0301.gif $(place FrmMain_PSub)
    key BackSpace
    expect "Backspace goes back to the selection screen" shows Shl02.gif 0 0 "$width" "$thumbnail_top"
    key Tab
    key Return
    expect "Tab and Enter open comic 1" shows C0101.gif $(place FrmMain_PSub)
}

# From the viewer: the key map, the quit question answered No, then Yes.
visit_boxes_and_quit() {
    key F1
    expect "F1 shows the key map" a_box_too
    key Return
    expect "Enter closes it" one_window
    key Escape
    expect "Esc asks the quit question" a_box_too
    key Escape
    expect "Esc answers No: the viewer stays" one_window
    expect "and still runs" running
    click_on FrmMain_BQuit
    expect "QUIT asks the quit question" a_box_too
    key Return
    expect "Enter answers No, the default" one_window
    key q
    expect "Q asks the quit question" a_box_too
    key y
    expect "Y answers Yes: the viewer ends" ended
}
