// koma-check's previews: a catalogue's screens as the viewer paints them, on
// contact sheets, so that a publisher looks at one page per comic instead of
// clicking through the viewer.
#pragma once

#include "Catalogue.h"
#include "ContactSheet.h"

#include <string>

// Every screen at half its size.
inline constexpr TSheetLayout IndexSheetLayout{.Columns = 4, .FrameWidth = 300, .FrameHeight = 210};
inline constexpr TSheetLayout ComicSheetLayout{.Columns = 3, .FrameWidth = 300, .FrameHeight = 210};

// Writes into the folder `dir` (a name of this file system; created when
// missing):
//   index.png     the opening, the selection screen and page 1 of every comic
//                 ("オープニング", "作品選択", "作品 n ページ 1"), IndexSheetLayout;
//   comic-NN.png  for comic NN (01 to the comic count) its pages 1 to 4
//                 ("作品 n ページ p") and its buy panel open ("作品 n 通販"),
//                 ComicSheetLayout.
// `catalogue` must be as it started, its opening showing. The screens are
// reached through the viewer's own routines, as a reader's clicks reach them,
// and the viewer is left on the selection screen. A file that the viewer
// cannot read ends that step as it does in the viewer (its box is left out:
// the checker reports the files itself), and the frame shows what the screen
// shows then; a comic that its thumbnail cannot open is the viewer's window as
// it holds the comic then (as its neighbour's comic arrow shows it), the
// failed text and those after it empty. Throws EFCreateError when a sheet
// cannot be written.
void WritePreviews(const TCatalogue& catalogue, const std::string& dir);
