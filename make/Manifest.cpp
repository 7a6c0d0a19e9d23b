/*
 * Turns the TOML text of a comic manifest into a TManifest and reports what is wrong with it, with
 * line and column. ReadManifest parses the text and hands the root table to a Reader, whose
 * manifest method reads the shared defaults, then the top-level pictures, then each comic in
 * order. The smaller methods check one value each and add to the shared report instead of
 * throwing, so a single run can list many mistakes. A result may therefore be partly filled, and
 * the report is what tells whether it is usable. A TOML syntax error ends the reading at once and
 * gives an empty manifest.
 */
#include "Manifest.h"

#include "CheckReport.h"
#include "Koma.h"
#include "Places.h"
#include "Toml.h"

#include <initializer_list>
#include <string_view>

namespace {

// Holds no state but the report. Most methods write to an out parameter or return nullopt, and a
// wrong value leaves its target as it was, so later checks can go on.
class Reader {
public:
    explicit Reader(TCheckReport& report) : report_(report) {}

    void error(const TTomlValue& at, const std::string& message) {
        report_.Add({TSeverity::Error, "make.manifest", ManifestName, at.Line, at.Column, message});
    }
    // For findings with no value to point at, such as a missing key, where the place is that of
    // the owning table or of the unknown key.
    void error(const TManifestPlace& at, const std::string& message) {
        report_.Add({TSeverity::Error, "make.manifest", ManifestName, at.Line, at.Column, message});
    }

    // Reports every key of `table` that `known` does not list.
    void onlyKeys(const TTomlValue& table, std::initializer_list<std::string_view> known,
                  const std::string& where) {
        for (const auto& [name, value] : table.Entries) {
            bool found = false;
            // Compares without leaving early. The table's own order decides the order of the
            // errors, one for each unknown key.
            for (const std::string_view key : known)
                found = found || key == name;
            if (!found) {
                std::string list;
                for (const std::string_view key : known)
                    list += (list.empty() ? "" : ", ") + std::string(key);
                // Points at the key, not its value, since the name is what is wrong. For the known
                // keys width and height, the list in the message reads "width, height".
                error(TManifestPlace{value.KeyLine, value.KeyColumn},
                      where + "にキー「" + name + "」はありません（使えるキー: " + list + "）");
            }
        }
    }

    // Null comes back both for an absent value, silently, and for one of the wrong kind, after an
    // error. A caller that requires the key must call Find again to tell the two apart, or it
    // would report one mistake twice.
    const TTomlValue* kind(const TTomlValue* value, TTomlValue::Kind what, const char* name,
                           const char* expected) {
        if (value == nullptr || value->What == what)
            return value;
        error(*value, std::string("「") + name + "」は" + expected + "で書いてください");
        return nullptr;
    }

    std::optional<std::string> string(const TTomlValue& table, const char* name) {
        const TTomlValue* value = kind(table.Find(name), TTomlValue::String, name, "文字列");
        if (value == nullptr)
            return std::nullopt;
        return value->Text;
    }

    // Both bounds are inclusive and must fit in an int, because the result is narrowed after the
    // check. Absent, of the wrong kind and out of range all give nullopt; the last two also leave
    // an error.
    std::optional<int> integer(const TTomlValue& table, const char* name, std::int64_t lowest,
                               std::int64_t highest) {
        const TTomlValue* value = kind(table.Find(name), TTomlValue::Integer, name, "整数");
        if (value == nullptr)
            return std::nullopt;
        if (value->Number < lowest || value->Number > highest) {
            error(*value, std::string("「") + name + "」は " + std::to_string(lowest) + " から " +
                              std::to_string(highest) + " までです");
            return std::nullopt;
        }
        return static_cast<int>(value->Number);
    }

    // Without a valid word the caller's fit stays, which is how a picture keeps the default it was
    // given beforehand.
    void fit(const TTomlValue* value, TFit& fit) {
        if ((value = kind(value, TTomlValue::String, "fit", "文字列")) == nullptr)
            return;
        if (value->Text == "cover")
            fit = TFit::Cover;
        else if (value->Text == "contain")
            fit = TFit::Contain;
        else
            error(*value, "「fit」は \"cover\" か \"contain\" です（「" + value->Text + "」）");
    }

    void colour(const TTomlValue* value, TRgb& colour) {
        if ((value = kind(value, TTomlValue::String, "background", "文字列")) == nullptr)
            return;
        const std::string& text = value->Text;
        // The length is tested first, so indexing the characters below stays in range even for an
        // empty string.
        bool ok = text.size() == 7 && text[0] == '#';
        unsigned parts[3] = {};
        for (std::size_t i = 1; ok && i < 7; ++i) {
            const char c = text[i];
            // Takes both cases of hex digit and gives -1 for anything else. That clears ok and
            // ends the loop, so the wrapped value it puts in parts is never used.
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            ok = digit >= 0;
            // Characters 1 and 2 go to part 0, 3 and 4 to part 1, 5 and 6 to part 2. For "#1A2b3C"
            // part 0 becomes 1, then 1 * 16 + 10 = 26.
            parts[(i - 1) / 2] = parts[(i - 1) / 2] * 16 + static_cast<unsigned>(digit);
        }
        if (!ok) {
            error(*value, "「background」は \"#RRGGBB\" の形の色です（「" + text + "」）");
            return;
        }
        colour = {static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                  static_cast<std::uint8_t>(parts[2])};
    }

    // A picture: its file's name, or { file = "…", fit = "…", background = "…" }.
    void picture(const TTomlValue* value, const TManifestPlace& owner, const std::string& name,
                 const TPictureSource& defaults, TPictureSource& picture) {
        // The defaults must be copied before anything is read, as fit and colour overwrite them
        // only when the picture gives valid values of its own. The place starts as the owner's so
        // that it is set even if the picture is missing.
        picture = defaults;
        picture.Place = owner;
        if (value == nullptr) {
            error(owner, "画像「" + name + "」がありません");
            return;
        }
        picture.Place = {value->Line, value->Column};
        if (value->What == TTomlValue::String) {
            picture.File = value->Text;
        } else if (value->What == TTomlValue::Table) {
            onlyKeys(*value, {"file", "fit", "background"}, "画像「" + name + "」");
            // A file of the wrong kind has already been reported by string, so the message about a
            // missing file needs the second Find.
            if (const std::optional<std::string> file = string(*value, "file"))
                picture.File = *file;
            else if (value->Find("file") == nullptr)
                error(*value, "画像「" + name + "」に「file」がありません");
            fit(value->Find("fit"), picture.Fit);
            colour(value->Find("background"), picture.Background);
        } else {
            error(*value, "画像「" + name + "」はファイル名か { file = … } で書いてください");
            return;
        }
        if (picture.File.empty() && value->What == TTomlValue::String)
            error(*value, "画像「" + name + "」のファイル名が空です");
    }

    void text(const TTomlValue& table, const TManifestPlace& owner, const char* name,
              TTextSource& text) {
        // The owner's place stands in until the value's own is known, so later messages can still
        // point somewhere when the key is absent.
        text.Place = owner;
        const TTomlValue* value = table.Find(name);
        if (value == nullptr) {
            error(owner, std::string("テキスト「") + name + "」がありません");
            return;
        }
        text.Place = {value->Line, value->Column};
        if (const std::optional<std::string> file = string(table, name)) {
            text.File = *file;
            if (file->empty())
                error(*value, std::string("テキスト「") + name + "」のファイル名が空です");
        }
    }

    void comic(const TTomlValue& table, const TPictureSource& defaults, TComicSource& comic) {
        comic.Place = {table.Line, table.Column};
        onlyKeys(table,
                 {"thumbnail", "title_picture", "pages", "data", "story", "buy", "x", "y",
                  "spoken_title"},
                 "[[comic]] ");
        picture(table.Find("thumbnail"), comic.Place, "thumbnail", defaults, comic.Thumbnail);
        picture(table.Find("title_picture"), comic.Place, "title_picture", defaults, comic.Title);
        const TTomlValue* pages = kind(table.Find("pages"), TTomlValue::Array, "pages", "配列");
        // Only a missing key is reported here; a value that is not an array already got its error
        // from kind.
        if (pages == nullptr && table.Find("pages") == nullptr)
            error(comic.Place, "「pages」がありません");
        if (pages != nullptr && pages->Items.size() != comic.Pages.size())
            error(*pages, "「pages」は 4 ページです（" + std::to_string(pages->Items.size()) +
                              " ページあります）");
        // Runs over the fixed page slots, not the array. With three items the fourth slot gets the
        // defaults, with five the last is not read; either way the count error above is the one
        // report of it.
        for (std::size_t p = 0; p < comic.Pages.size(); ++p) {
            const bool given = pages != nullptr && p < pages->Items.size();
            if (given)
                picture(&pages->Items[p], comic.Place, "pages " + std::to_string(p + 1), defaults,
                        comic.Pages[p]);
            else
                comic.Pages[p] = defaults;
        }
        text(table, comic.Place, "data", comic.Data);
        text(table, comic.Place, "story", comic.Story);
        text(table, comic.Place, "buy", comic.Buy);
        // Any place the viewer's settings read takes; koma-check judges it.
        comic.X = integer(table, "x", INT32_MIN, INT32_MAX);
        comic.Y = integer(table, "y", INT32_MIN, INT32_MAX);
        // The place is recorded even if the value proves to be of the wrong kind. The key is
        // optional, so its absence is no error.
        if (const TTomlValue* spoken = table.Find("spoken_title"))
            comic.SpokenTitlePlace = {spoken->Line, spoken->Column};
        comic.SpokenTitle = string(table, "spoken_title");
    }

    TManifest manifest(const TTomlValue& root) {
        TManifest result;
        onlyKeys(
            root,
            {"title", "fit", "background", "opening", "viewer", "shelf", "thumbnails", "comic"},
            "最上位");
        if (const TTomlValue* title = root.Find("title"))
            result.TitlePlace = {title->Line, title->Column};
        result.Title = string(root, "title");
        TPictureSource defaults;
        // Must come before every picture and comic, since each copies these defaults when it is
        // read. Errors in the defaults are thus reported once, not for each picture.
        fit(root.Find("fit"), defaults.Fit);
        colour(root.Find("background"), defaults.Background);
        // Missing top-level keys have no position of their own, so they are reported at the start
        // of the file.
        const TManifestPlace top{1, 1};
        picture(root.Find("opening"), top, "opening", defaults, result.Opening);
        picture(root.Find("viewer"), top, "viewer", defaults, result.Viewer);
        picture(root.Find("shelf"), top, "shelf", defaults, result.Shelf);
        if (const TTomlValue* thumbnails =
                kind(root.Find("thumbnails"), TTomlValue::Table, "thumbnails", "表 [thumbnails]")) {
            onlyKeys(*thumbnails, {"width", "height"}, "[thumbnails] ");
            result.ThumbnailWidth = integer(*thumbnails, "width", 1, Places::ScreenWidth);
            result.ThumbnailHeight = integer(*thumbnails, "height", 1, Places::ScreenHeight);
        }
        const TTomlValue* comics = root.Find("comic");
        // The emptiness test must precede front(). Without a usable list the manifest is returned
        // with what was read so far.
        if (comics == nullptr || comics->What != TTomlValue::Array || comics->Items.empty() ||
            comics->Items.front().What != TTomlValue::Table) {
            if (comics != nullptr)
                error(*comics, "作品は [[comic]] の表で書いてください");
            else
                error(top, "作品 [[comic]] が一つもありません");
            return result;
        }
        // The item at index MaxComics is the first one too many, and the size test ensures it
        // exists. Reading goes on, so the surplus comics are checked as well.
        if (comics->Items.size() > static_cast<std::size_t>(MaxComics))
            error(comics->Items[static_cast<std::size_t>(MaxComics)],
                  "作品は " + std::to_string(MaxComics) + " つまでです（" +
                      std::to_string(comics->Items.size()) + " あります）");
        for (const TTomlValue& table : comics->Items) {
            result.Comics.emplace_back();
            comic(table, defaults, result.Comics.back());
        }
        // Given, even when wrong (its error says so): placed or to be placed.
        std::size_t placed = 0;
        bool halves = false;
        for (std::size_t i = 0; i < result.Comics.size(); ++i) {
            // Result and source share their indexes, because the loop above added exactly one
            // comic for each item.
            const TTomlValue& table = comics->Items[i];
            const bool x = table.Find("x") != nullptr, y = table.Find("y") != nullptr;
            placed += x && y;
            if (x != y) {
                halves = true;
                error(result.Comics[i].Place, "サムネイルの位置は x と y の両方を書いてください");
            }
        }
        // Stays quiet after a half-given position, which has its own error. With three comics, 0
        // or 3 placed is accepted, while 1 or 2 gives this error.
        if (!halves && placed != 0 && placed != result.Comics.size())
            error(comics->Items.front(), "サムネイルの位置は、すべての作品に書くか、"
                                         "どの作品にも書かずに自動で並べるかのどちらかです");
        return result;
    }

private:
    // Not owned: the report must outlive the Reader.
    TCheckReport& report_;
};

} // namespace

TManifest ReadManifest(const std::string& text, TCheckReport& report) {
    Reader reader(report);
    try {
        return reader.manifest(ParseToml(text));
    } catch (const TTomlError& error) {
        // Adds the syntax error under the same heading as the other findings, so callers look in
        // one place for both.
        report.Add({TSeverity::Error, "make.manifest", ManifestName, error.Line, error.Column,
                    error.what()});
        return {};
    }
}
