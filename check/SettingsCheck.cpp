#include "SettingsCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "CodePage.h"
#include "IniFile.h"
#include "Koma.h"
#include "Profile.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The keys the viewer reads, by section, each of one comic once for every
// comic the catalogue can hold.
struct Key {
    std::string name;
    // Points into Settings::All, so that the kind of value and its default can be looked up from
    // the key; the numbered keys of one setting share it.
    const TSettingKey* setting;
};

// Built on the first call and kept for the whole run, so pointers and references into the table
// stay valid. The map finds sections by their exact spelling: callers with a name from the file
// pass it through knownSection first.
const std::map<std::string, std::vector<Key>>& knownKeys() {
    static const std::map<std::string, std::vector<Key>> keys = [] {
        std::map<std::string, std::vector<Key>> all;
        for (const TSettingKey& setting : Settings::All) {
            if (!setting.PerComic()) {
                all[setting.Section].push_back({setting.Name(), &setting});
                continue;
            }
            for (int n = 1; n <= MaxComics; ++n)
                all[setting.Section].push_back({setting.Name(n), &setting});
        }
        return all;
    }();
    return keys;
}

std::string number(int value) {
    return std::to_string(value);
}

// A name with the letters A to Z lowered, every byte on its own.
// FIXME: the settings reader folds code page 932 characters instead (the
// second byte of a double-byte character stays), so for two section names
// that differ only there the checker sees one section where the viewer sees two.
std::string lower(const std::string& text) {
    return asciiLowerCase(text, TextBytes::Single);
}

// Edits from one name to the other, ASCII case aside.
std::size_t distance(const std::string& from, const std::string& to) {
    const std::string a = lower(from);
    const std::string b = lower(to);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the diagonal neighbour of the next column, so it is saved before
            // it is overwritten.
            const std::size_t above = row[j];
            // The cheapest of dropping a byte of a, adding a byte of b, or going on from the
            // diagonal, which costs 1 only where the two bytes differ.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known name nearest to `name`, when it is near enough to be a typo.
std::optional<std::string> nearest(const std::string& name, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
    for (const std::string& candidate : known)
        if (const std::size_t d = distance(name, candidate); d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    // Up to two edits are allowed, or a third of the known name's length if that is more: 2 for a
    // name of six letters, 4 for one of twelve. Of equally near names the first in the list wins,
    // and an empty list gives none.
    if (!best || bestDistance > std::max<std::size_t>(2, best->size() / 3))
        return std::nullopt;
    return best;
}

// Wants the section as the table spells it, while the key may have any ASCII case. Null means that
// the section or the key is unknown.
const Key* findKey(const std::string& section, const std::string& key) {
    const auto found = knownKeys().find(section);
    if (found == knownKeys().end())
        return nullptr;
    for (const Key& known : found->second)
        if (lower(known.name) == lower(key))
            return &known;
    return nullptr;
}

// Gives the table's own spelling of a section, which the exact lookups need, or an empty string
// for an unknown one.
std::string knownSection(const std::string& section) {
    for (const auto& [name, keys] : knownKeys())
        if (lower(name) == lower(section))
            return name;
    return {};
}

// Comic n of a key such as "Data3" or "Comic3_X"; 0 for none.
int comicOf(const std::string& key) {
    // The first digit from 1 to 9 decides, wherever it stands in the key: "Comic3_X" gives 3.
    for (const char c : key)
        if (c >= '1' && c <= '9')
            return c - '0';
    return 0;
}

class SettingsChecker {
public:
    SettingsChecker(const TCatalogue& catalogue, TCheckReport& report)
        : catalogue_(catalogue), report_(report), file_(catalogue.Name(catalogue.SettingsPath())) {}

    void run() {
        // The settings as the read takes them, once for every check.
        const std::optional<std::string>& bytes = catalogue_.SettingsBytes();
        const std::string text = bytes ? ProfileText(*bytes) : std::string();
        if (!bytes) {
            missing();
        } else if (bytes->starts_with("\xFE\xFF")) {
            // Read as code page 932, every name holds zero bytes: nothing is found.
            add(TSeverity::Error, "settings.utf16-big-endian", 0,
                "UTF-16（ビッグエンディアン）で書かれているため読めず、すべての設定が既定値に"
                "なります。Shift-JIS で保存してください");
        } else {
            encoding(*bytes, text);
            if (catalogue_.SettingsBeyondTheRead())
                beyondTheRead(text);
            lines(text);
        }
        comicCount();
        thumbnails();
        if (bytes)
            spokenTitles(text);
    }

private:
    void add(TSeverity severity, const char* kind, int line, std::string message) {
        report_.Add({severity, kind, file_, line, 0, std::move(message)});
    }

    void missing() {
        using namespace Settings;
        add(TSeverity::Warning, "settings.missing", 0,
            std::string("設定ファイルがありません。既定値で表示されます（タイトル「") +
                Title.TextDefault + "」、作品数 " + number(MaxComicNum.NumberDefault) +
                "、データ " + DataFile.TextDefault + "、あらすじ " + StoryFile.TextDefault +
                "、見本 " + number(ThumbnailWidth.NumberDefault) + " × " +
                number(ThumbnailHeight.NumberDefault) + " を " + number(ThumbnailX.NumberDefault) +
                ", " + number(ThumbnailY.NumberDefault) + " に重ねて表示）");
    }

    // The read stops after MaxProfileBytes, within the line it reaches.
    void beyondTheRead(const std::string& text) {
        int line = 1;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && text.compare(i, 2, "\r\n") != 0))
                ++line;
        add(TSeverity::Warning, "settings.too-large", line,
            "設定ファイルが " + number(static_cast<int>(MaxProfileBytes)) +
                " バイトを超えています。読まれるのはこの行の途中までで、その先の設定は使われず、"
                "既定値になります");
    }

    // The bytes after a UTF-8 byte order mark, which is told of apart.
    static std::string_view withoutMark(std::string_view bytes) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return bytes;
    }

    // Question marks on each line of a text given a character at a time.
    template <typename Character>
    static std::vector<int> questionMarks(std::size_t count, Character at) {
        std::vector<int> lines(1);
        for (std::size_t i = 0; i < count; ++i) {
            const char32_t c = at(i);
            if (c == '\n' || (c == '\r' && !(i + 1 < count && at(i + 1) == '\n')))
                lines.push_back(0);
            else if (c == '?')
                ++lines.back();
        }
        return lines;
    }

    // A file in UTF-16 is read converted to code page 932, each character
    // that the code page lacks a "?": the first line with more of them than
    // were written.
    void utf16(const std::string& bytes, const std::string& text) {
        const std::vector<int> read =
            questionMarks(text.size(), [&](std::size_t i) { return char32_t(text[i]); });
        const std::vector<int> written = questionMarks((bytes.size() - 2) / 2, [&](std::size_t i) {
            return char32_t(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        });
        for (std::size_t line = 0; line < read.size() && line < written.size(); ++line)
            if (read[line] > written[line]) {
                add(TSeverity::Warning, "settings.not-shift-jis", static_cast<int>(line) + 1,
                    "UTF-16 で書かれていて、Shift-JIS にない文字があります。その文字は「?」"
                    "として読まれます");
                return;
            }
    }

    void encoding(const std::string& bytes, const std::string& text) {
        if (bytes.starts_with("\xFF\xFE")) {
            utf16(bytes, text);
            return;
        }
        // A byte order mark before a section header makes it a line of no
        // meaning: the section's keys are read as lying before any section.
        if (bytes.starts_with("\xEF\xBB\xBF["))
            add(TSeverity::Error, "settings.utf8-bom", 1,
                "UTF-8 の BOM で始まっているため、最初のセクションの見出しが読まれず、"
                "そのセクションの設定はすべて既定値になります。BOM なしの Shift-JIS "
                "で保存してください");
        if (LooksLikeUtf8(bytes)) {
            add(TSeverity::Error, "settings.utf8", 0,
                "UTF-8 で書かれています。タイトルやファイル名は Shift-JIS として読まれ、"
                "化けます。Shift-JIS で保存してください");
        } else if (const std::optional<BadBytes> bad = FirstInvalidCp932(withoutMark(bytes))) {
            report_.Add({TSeverity::Warning, "settings.not-shift-jis", file_, bad->Place.Line,
                         bad->Place.Column,
                         "Shift-JIS として読めないバイトがあります。その文字は化けて読まれます"});
        }
    }

    // Both maps hold the line where a name was first met, for the messages about repeats and for
    // telling a first heading from a later one. They have to be filled in file order.
    void lines(const std::string& text) {
        std::map<std::string, int> sectionsSeen;
        std::map<std::string, int> keysSeen;
        int heading = 0; // the line of the section header the lines lie under
        for (const ProfileLine& line : ProfileLines(text)) {
            // A line without a key is a section header.
            if (!line.Key) {
                heading = line.Line;
                section(line, sectionsSeen);
                continue;
            }
            key(line, heading, keysSeen, sectionsSeen);
        }
    }

    void section(const ProfileLine& line, std::map<std::string, int>& seen) {
        const std::string name = toUtf8(line.Section);
        // Looked up before the name is judged, so an unknown section that comes twice gets one
        // warning as unknown and one as a repeat.
        if (const auto first = seen.find(lower(line.Section)); first != seen.end()) {
            add(TSeverity::Warning, "settings.duplicate-section", line.Line,
                "セクション [" + name + "] は " + std::to_string(first->second) +
                    " 行目にもあります。最初のものだけが読まれ、ここからの設定は無視されます");
            return;
        }
        // Unknown sections are recorded too: key() takes an empty map to mean that no header has
        // come yet.
        seen[lower(line.Section)] = line.Line;
        if (!knownSection(line.Section).empty())
            return;
        std::vector<std::string> sections;
        for (const auto& [known, keys] : knownKeys())
            sections.push_back(known);
        const std::optional<std::string> like = nearest(line.Section, sections);
        add(TSeverity::Warning, "settings.unknown-section", line.Line,
            "セクション [" + name + "] は使われません" +
                (like ? "。[" + *like + "] の誤りではありませんか" : std::string()));
    }

    void key(const ProfileLine& line, int heading, std::map<std::string, int>& seen,
             const std::map<std::string, int>& sections) {
        const std::string name = toUtf8(*line.Key);
        if (line.Section.empty() && sections.empty()) {
            add(TSeverity::Warning, "settings.key-outside-section", line.Line,
                "キー " + name + " はセクションの前にあるため読まれません");
            return;
        }
        // Keys under a repeated section's later heading are never read.
        if (const auto first = sections.find(lower(line.Section));
            first != sections.end() && heading != first->second)
            return;
        const std::string section = knownSection(line.Section);
        if (section.empty())
            return; // the section is reported already
        const std::string id = lower(section + "/" + *line.Key);
        if (const auto first = seen.find(id); first != seen.end()) {
            add(TSeverity::Warning, "settings.duplicate-key", line.Line,
                "キー " + name + " は " + std::to_string(first->second) +
                    " 行目にもあります。最初のものだけが読まれます");
            return;
        }
        seen[id] = line.Line;
        const Key* known = findKey(section, *line.Key);
        if (!known) {
            std::vector<std::string> names;
            for (const Key& k : knownKeys().at(section))
                names.push_back(k.name);
            const std::optional<std::string> like = nearest(*line.Key, names);
            add(TSeverity::Warning, "settings.unknown-key", line.Line,
                "キー " + name + " は [" + section + "] では使われません" +
                    (like ? "。" + *like + " の誤りではありませんか" : std::string()));
            return;
        }
        if (line.Quoted)
            add(TSeverity::Note, "settings.quotes-removed", line.Line,
                "キー " + name + " の値を囲む引用符は読み取りで取り除かれます");
        const int comic = comicOf(*line.Key);
        // The viewer takes the value as far as its read keeps it.
        const std::string read(cutAtCharBoundary(line.Value, ProfileValueLimit));
        if (known->setting->Number)
            numberValue(line, name, *known->setting, read);
        else
            textValue(line, name, *known->setting, comic, read);
        if (comic != 0 && comic > catalogue_.ComicCount() && unusedComics_.insert(comic).second)
            add(TSeverity::Note, "settings.unused-key", line.Line,
                "作品 " + number(comic) + " の設定（" + name + " など）は、作品数が " +
                    number(catalogue_.ComicCount()) + " なので使われません");
    }

    // A number as the viewer reads it: in whole, or its default.
    void numberValue(const ProfileLine& line, const std::string& name, const TSettingKey& setting,
                     const std::string& read) {
        // Two defaults tell a text that converts from one that gives the default.
        const std::int32_t value = IniTextToInt(read, 0);
        const bool converts = value == IniTextToInt(read, 1);
        if (read.size() < line.Value.size())
            add(TSeverity::Warning, "settings.value-cut", line.Line,
                cutMessage(name, line.Value) +
                    (converts ? number(value) + " として読まれます"
                              : std::string("数値として読めず、既定値 ") +
                                    number(setting.NumberDefault) + " になります"));
        else if (!converts)
            add(TSeverity::Warning, "settings.not-a-number", line.Line,
                "キー " + name + " の値「" + toUtf8(line.Value) +
                    "」は数値として読めないため、既定値 " + number(setting.NumberDefault) +
                    " になります");
        if (!converts)
            return;
        if (value < 0 && writtenInHex(read))
            add(TSeverity::Warning, "settings.hex-negative", line.Line,
                "キー " + name + " の値「" + toUtf8(read) +
                    "」は 32 ビットの符号付き整数として読まれ、" + number(value) + " になります");
        if (same(setting, Settings::MaxComicNum))
            comicCount_ = {line.Line, value};
        const bool width = same(setting, Settings::ThumbnailWidth);
        if ((width || same(setting, Settings::ThumbnailHeight)) && value <= 0)
            add(TSeverity::Error, "settings.thumbnail-size", line.Line,
                "キー " + name + " が " + number(value) + " のため、見本は" +
                    (width ? "幅" : "高さ") + "がなく、見えず、クリックもできません");
    }

    // A hexadecimal number, as the integer read takes one: "0x" or "0X" and
    // more, or "$" after leading spaces.
    static bool writtenInHex(const std::string& read) {
        if (read.size() > 2 && read[0] == '0' && (read[1] == 'x' || read[1] == 'X'))
            return true;
        const std::size_t start = read.find_first_not_of(' ');
        return start != std::string::npos && read[start] == '$';
    }

    std::string cutMessage(const std::string& name, const std::string& value) const {
        return "キー " + name + " の値は " + number(static_cast<int>(value.size())) +
               " バイトあり、読み取りは " + number(static_cast<int>(ProfileValueLimit)) +
               " バイトまでのため、";
    }

    // A text as the viewer reads it: the title, or a file name in the data folder.
    void textValue(const ProfileLine& line, const std::string& name, const TSettingKey& setting,
                   int comic, const std::string& read) {
        const bool title = same(setting, Settings::Title);
        if (read.size() < line.Value.size())
            add(TSeverity::Warning, "settings.value-cut", line.Line,
                cutMessage(name, line.Value) + "「" + tail(read) + "」で切れて使われます");
        if (const std::size_t nul = read.find('\0'); nul != std::string::npos)
            add(TSeverity::Warning, "settings.nul", line.Line,
                "キー " + name + " の値の " + number(static_cast<int>(nul) + 1) +
                    " バイト目に NUL があります。" +
                    (title ? std::string("Windows ではタイトルがその前で終わります")
                           : "ファイル名はその前の「" + toUtf8(read.substr(0, nul)) +
                                 "」として開かれます"));
        if (title && read.empty())
            add(TSeverity::Warning, "settings.empty-title", line.Line,
                "タイトルが空です。両方の画面と終了の確認の見出しに何も表示されません");
        if (title && read.size() > QuestionCaptionLimit)
            add(TSeverity::Warning, "settings.title-cut", line.Line,
                "タイトルは " + number(static_cast<int>(read.size())) +
                    " バイトあり、終了の確認の見出しには最初の " +
                    number(static_cast<int>(QuestionCaptionLimit)) + " バイト（「" +
                    tail(std::string(cutAtCharBoundary(read, QuestionCaptionLimit))) +
                    "」まで）だけが表示されます");
        // The buy panel shows Buy<nn>.txt, whatever the key says.
        if (same(setting, Settings::BuyFile) && lower(read) != lower(PurchaseText(comic)))
            add(TSeverity::Note, "settings.buy-unused", line.Line,
                "キー " + name + " の値「" + toUtf8(read) + "」は使われません。通販の欄には常に " +
                    PurchaseText(comic) + " が表示されます");
    }

    // The last few characters of a long text, in UTF-8, to name where it ends.
    static std::string tail(const std::string& text) {
        std::vector<std::size_t> starts;
        for (std::size_t start = 0; start < text.size(); start += charLength(text, start))
            starts.push_back(start);
        constexpr std::size_t shown = 10;
        if (starts.size() <= shown)
            return toUtf8(text);
        return "…" + toUtf8(text.substr(starts[starts.size() - shown]));
    }

    static bool same(const TSettingKey& a, const TSettingKey& b) { return a.Path(1) == b.Path(1); }

    // MaxComicNum, told after the keys it makes unused.
    void comicCount() {
        if (!comicCount_)
            return;
        const TSettingKey& key = Settings::MaxComicNum;
        const auto [line, count] = *comicCount_;
        if (count > MaxComics)
            add(TSeverity::Warning, "settings.comic-count", line,
                key.Name() + " " + number(count) + " は " + number(MaxComics) + " を超えるため、" +
                    number(MaxComics) + " 作品として扱われます");
        else if (count <= 0)
            add(TSeverity::Error, "settings.comic-count", line,
                key.Name() + " " + number(count) + " では作品がひとつも表示されません");
    }

    // Judged on the settings' own numbers, in 64 bits: a place near the end
    // of the 32-bit range must not wrap round onto the screen.
    void thumbnails() {
        struct Box {
            std::int64_t left, top, right, bottom;
        };
        const std::int64_t width = catalogue_.SettingNumber(Settings::ThumbnailWidth);
        const std::int64_t height = catalogue_.SettingNumber(Settings::ThumbnailHeight);
        if (width <= 0 || height <= 0)
            return; // told with the size's key: nothing shows, nothing overlaps
        std::vector<Box> boxes;
        for (int n = 1; n <= catalogue_.ComicCount(); ++n) {
            const std::int64_t x = catalogue_.SettingNumber(Settings::ThumbnailX, n);
            const std::int64_t y = catalogue_.SettingNumber(Settings::ThumbnailY, n);
            boxes.push_back({x, y, x + width, y + height});
        }
        const auto text = [](std::int64_t value) { return std::to_string(value); };
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            const std::string n = number(static_cast<int>(i) + 1);
            const std::string where = "作品 " + n + " の見本（" + text(box.left) + ", " +
                                      text(box.top) + "、" + text(width) + " × " + text(height) +
                                      "）は " + number(Places::ScreenWidth) + " × " +
                                      number(Places::ScreenHeight) + " の画面";
            const bool seen = box.left < Places::ScreenWidth && box.right > 0 &&
                              box.top < Places::ScreenHeight && box.bottom > 0;
            if (!seen)
                add(TSeverity::Error, "settings.thumbnail-outside", 0,
                    where + "の外にあり、見えず、クリックもできません");
            else if (box.left < 0 || box.top < 0 || box.right > Places::ScreenWidth ||
                     box.bottom > Places::ScreenHeight)
                add(TSeverity::Warning, "settings.thumbnail-outside", 0,
                    where + "からはみ出します");
            std::string above;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& other = boxes[j];
                if (box.left < other.right && other.left < box.right && box.top < other.bottom &&
                    other.top < box.bottom)
                    above += (above.empty() ? "" : "、") + number(static_cast<int>(j) + 1);
            }
            if (!above.empty())
                add(TSeverity::Warning, "settings.thumbnails-overlap", 0,
                    "作品 " + n + " の見本に作品 " + above +
                        " の見本が重なっています。重なったところではあとの作品だけがクリックできま"
                        "す");
        }
    }

    // Without a spoken title a screen reader names a comic by its number.
    void spokenTitles(const std::string& text) {
        const TSettingKey& key = Settings::SpokenTitle;
        std::string untitled;
        for (int n = 1; n <= catalogue_.ComicCount(); ++n)
            if (FindProfileString(text, key.Section, key.Name(n)).value_or("").empty())
                untitled += (untitled.empty() ? "" : "、") + number(n);
        if (!untitled.empty())
            add(TSeverity::Note, "settings.no-spoken-title", 0,
                "作品 " + untitled + " には読み上げる題名（[" + key.Section + "] " + key.Name(1) +
                    " など）がありません。スクリーンリーダーでは「作品 番号」と読まれます");
    }

    const TCatalogue& catalogue_;
    TCheckReport& report_;
    std::string file_;
    std::set<int> unusedComics_;                             // told once each
    std::optional<std::pair<int, std::int32_t>> comicCount_; // MaxComicNum's line and value
};

} // namespace

void CheckSettings(const TCatalogue& catalogue, TCheckReport& report) {
    SettingsChecker(catalogue, report).run();
}
