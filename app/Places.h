// Where the controls of both screens lie and how large the pictures that fill
// them are: the one statement of the screens' layout. The windows place their
// controls from it; koma-check judges the catalogue's pictures against its
// boxes; the benchmark and the tests click and look where it says. Places are
// in the client coordinates of the window (the viewer's left panel starts at
// the window's corner, so its children's places are the window's too). The
// thumbnails of the selection screen are no part of it: the settings place
// them (Settings.h).
//
// No platform header is needed, so that programs outside the application
// (the benchmark) take the places without linking it.
#pragma once

struct TPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return Left + Width; }
    constexpr int Bottom() const { return Top + Height; }
    constexpr int CentreX() const { return Left + Width / 2; }
    constexpr int CentreY() const { return Top + Height / 2; }
    constexpr bool operator==(const TPlace&) const = default;
};

namespace Places {

// Both windows' client area.
inline constexpr int ScreenWidth = 600;
inline constexpr int ScreenHeight = 420;
inline constexpr TPlace Screen{0, 0, ScreenWidth, ScreenHeight};

// The viewer. The opening covers the whole window until it ends.
inline constexpr TPlace Opening = Screen;                   // POpen, Shl00.gif
inline constexpr TPlace LeftPanel{0, 0, 304, ScreenHeight}; // PMain, Shl01.gif
inline constexpr TPlace Title{26, 21, 252, 52};             // PTitle, Title<nn>.gif
inline constexpr TPlace Sample{28, 84, 98, 138};            // ISample, the thumbnail's picture
inline constexpr TPlace Story{27, 229, 255, 112};           // LStory and MStory
inline constexpr TPlace Buy{140, 198, 139, 20};             // BBuy
inline constexpr TPlace Select{26, 350, 65, 26};            // BSelect
inline constexpr TPlace Quit{27, 386, 65, 26};              // BQuit
inline constexpr TPlace Counter{169, 353, 61, 20};          // LComicNo
// The arrows, each with its disabled look over it.
inline constexpr TPlace PreviousComic{117, 386, 35, 25}; // BLeftSkip, BLeftSkipDis
inline constexpr TPlace PreviousPage{159, 386, 35, 25};  // BLeft, BLeftDis
inline constexpr TPlace NextPage{201, 386, 35, 25};      // BRight, BRightDis
inline constexpr TPlace NextComic{244, 386, 35, 25};     // BRightSkip, BRightSkipDis
// The page, right of the left panel, and the buy panel over it.
inline constexpr TPlace Page{LeftPanel.Right(), 0, 296, ScreenHeight}; // PSub, PBuy; C<nn><pp>.gif

// The selection screen.
inline constexpr TPlace Shelf = Screen;                  // PSelect, Shl02.gif
inline constexpr TPlace SelectionQuit{526, 387, 65, 26}; // BQuit

} // namespace Places
