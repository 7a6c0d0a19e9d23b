// The application-wide values and the routines that both windows share:
// reading the settings, the catalogue of comic files, the windows' common
// frame, the title and the quit question.
#pragma once

#include "Places.h"
#include "Settings.h"
#include "Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TControl;
class TForm;
class TTechPanel;

// The catalogue has six slots, and the selection screen six thumbnails.
inline constexpr int MaxComics = 6;
// Every comic has four pages.
inline constexpr int PagesPerComic = 4;
// The quit question's caption holds at most this many bytes.
inline constexpr std::size_t QuestionCaptionLimit = 255;

// The full paths of one comic's texts.
struct ComicFiles {
    std::string DataFile;  // shown in the viewer's data box
    std::string StoryFile; // shown, wrapped, in the viewer's story label
    std::string BuyFile;   // the purchase text's name from the settings
};

extern std::string ExeDir;  // the executable's folder, ending in "/"
extern std::string DataDir; // ExeDir + "Data/"; every data file path begins with it
extern std::string AppTitle;
extern int ComicCount;   // 0 to 6
extern int CurrentComic; // 1 to ComicCount; 0 until the first choice
extern int CurrentPage;  // 1 to 4
extern std::string LastBuyFile;
extern std::string QuestionCaption;
// Slot n - 1 holds comic n's record, for n = 1 to ComicCount; the others none.
extern std::array<std::unique_ptr<ComicFiles>, MaxComics> Catalogue;

// The fixed names of the data folder's pictures and texts.
inline constexpr char OpeningPicture[] = "Shl00.gif";
inline constexpr char ViewerPicture[] = "Shl01.gif";    // the left panel's background
inline constexpr char SelectionPicture[] = "Shl02.gif"; // the shelf
std::string ThumbnailPicture(int n);                    // Ph<nn>.gif, comic n's thumbnail
std::string TitlePicture(int n);                        // Title<nn>.gif
std::string PagePicture(int n, int page);               // C<nn><pp>.gif
std::string PurchaseText(int n); // Buy<nn>.txt, read when the buy panel opens

// The setting `key` (comic n's, for a key of one comic) from the viewer's
// settings component, or the key's default.
std::string ReadSettingText(const TSettingKey& key, int n = 0);
std::int32_t ReadSettingNumber(const TSettingKey& key, int n = 0);

// ExeDir, DataDir, AppTitle and ComicCount from the executable and the
// settings. A MaxComicNum above 6 is cut to 6: no record, thumbnail or comic
// number beyond the six slots is ever used.
void LoadSettings();
// Fills the records of comics 1 to ComicCount from the settings.
void ReadCatalogue();
// Gives `panel` an empty picture, as a missing picture file does: a panel
// that sizes itself to its picture shrinks to 0 × 0.
void ClearPicture(TTechPanel& panel);
// Loads `file` into `panel` as one of the screens' fixed pictures (the
// opening, the viewer's background, the shelf), a step of its own: a file
// that exists but cannot be read shows the error box, leaves the panel as a
// missing file does (ClearPicture) and lets the window's creation go on, so
// that the catalogue behind a broken decoration still opens. Every other
// picture's error stops the step that loads it.
void LoadFixedPicture(TTechPanel& panel, const std::string& file);
// Puts `control` at `place` (Places.h).
void SetPlace(TControl& control, const TPlace& place);
// The place as the controls give their bounds.
TRect PlaceRect(const TPlace& place);
// The frame both windows share: title, system menu and minimise only, a
// single border, a client area of 600 × 420, centred when first shown.
void ApplyScreenFrame(TForm& form);
// The windows' zoom: fitted to the screen by their client area, Ctrl with +
// or = larger, Ctrl+- smaller, Ctrl+0 back to 1, F11 full screen and back;
// no keys where the window system does not zoom.
void ApplyWindowZoom();
// The application's title and the quit question's caption, which keeps the
// first 255 bytes of a longer title (never half a character).
void SetAppTitle(const std::string& title);
// A modal question with Yes and No, No the default; true for Yes.
bool AskYesNo(const std::string& text, const std::string& caption);
// "終了しますか？"; true when the user answers Yes.
bool ConfirmQuit();
// The keys of both screens, and of the zoom where the window system zooms.
std::string KeyMapText(bool zooms);
// KeyMapText in a box (F1 or "?").
void ShowKeyMap();

// Puts every value above back as the program starts with it (no comic
// chosen, page 1, no purchase text read, no catalogue), for a second run of
// the windows in the same process: the checker and the tests.
void ResetApplicationState();
