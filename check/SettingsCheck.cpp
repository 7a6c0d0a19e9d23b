#include "SettingsCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "CodePage.h"
#include "IniFile.h"
#include "Koma.h"
#include "Profile.h"
#include "SysUtils.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The keys the viewer reads, by section, each of one comic once for every
// comic the catalogue can hold.
struct Key {
    std::string name;
    const TSettingKey* setting;
};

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
            const std::size_t above = row[j];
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
    if (!best || bestDistance > std::max<std::size_t>(2, best->size() / 3))
        return std::nullopt;
    return best;
}

const Key* findKey(const std::string& section, const std::string& key) {
    const auto found = knownKeys().find(section);
    if (found == knownKeys().end())
        return nullptr;
    for (const Key& known : found->second)
        if (lower(known.name) == lower(key))
            return &known;
    return nullptr;
}

std::string knownSection(const std::string& section) {
    for (const auto& [name, keys] : knownKeys())
        if (lower(name) == lower(section))
            return name;
    return {};
}

// Comic n of a key such as "Data3" or "Comic3_X"; 0 for none.
int comicOf(const std::string& key) {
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
        if (!catalogue_.SettingsBytes()) {
            missing();
        } else {
            const std::string& bytes = *catalogue_.SettingsBytes();
            encoding(bytes);
            lines(ProfileText(bytes));
        }
        comicCount();
        thumbnails();
        spokenTitles();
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

    // The bytes after a UTF-8 byte order mark, which is told of apart.
    static std::string_view withoutMark(std::string_view bytes) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return bytes;
    }

    void encoding(const std::string& bytes) {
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

    void lines(const std::string& text) {
        std::map<std::string, int> sectionsSeen;
        std::map<std::string, int> keysSeen;
        int heading = 0; // the line of the section header the lines lie under
        for (const ProfileLine& line : ProfileLines(text)) {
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
        if (const auto first = seen.find(lower(line.Section)); first != seen.end()) {
            add(TSeverity::Warning, "settings.duplicate-section", line.Line,
                "セクション [" + name + "] は " + std::to_string(first->second) +
                    " 行目にもあります。最初のものだけが読まれ、ここからの設定は無視されます");
            return;
        }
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
        if (known->setting->Number) {
            constexpr std::int32_t unlikely = std::numeric_limits<std::int32_t>::min();
            if (IniTextToInt(line.Value, unlikely) == unlikely)
                add(TSeverity::Warning, "settings.not-a-number", line.Line,
                    "キー " + name + " の値「" + toUtf8(line.Value) +
                        "」は数値として読めないため、既定値 " +
                        std::to_string(known->setting->NumberDefault) + " になります");
        }
        const int comic = comicOf(*line.Key);
        if (comic > catalogue_.ComicCount() && unusedComics_.insert(comic).second)
            add(TSeverity::Note, "settings.unused-key", line.Line,
                "作品 " + number(comic) + " の設定（" + name + " など）は、作品数が " +
                    number(catalogue_.ComicCount()) + " なので使われません");
    }

    void comicCount() {
        if (!catalogue_.SettingsBytes())
            return;
        const std::string text = ProfileText(*catalogue_.SettingsBytes());
        const TSettingKey& key = Settings::MaxComicNum;
        const std::optional<std::string> value = FindProfileString(text, key.Section, key.Name());
        if (!value)
            return;
        const std::int32_t count = IniTextToInt(*value, key.NumberDefault);
        const int line = lineOf(text, key.Section, key.Name());
        if (count > MaxComics)
            add(TSeverity::Warning, "settings.comic-count", line,
                key.Name() + " " + number(count) + " は " + number(MaxComics) + " を超えるため、" +
                    number(MaxComics) + " 作品として扱われます");
        else if (count <= 0)
            add(TSeverity::Error, "settings.comic-count", line,
                key.Name() + " " + number(count) + " では作品がひとつも表示されません");
    }

    static int lineOf(const std::string& text, const std::string& section, const std::string& key) {
        for (const ProfileLine& line : ProfileLines(text))
            if (line.Key && lower(line.Section) == lower(section) && lower(*line.Key) == lower(key))
                return line.Line;
        return 0;
    }

    void thumbnails() {
        const TRect screen = PlaceRect(Places::Screen);
        const int count = catalogue_.ComicCount();
        for (int n = 1; n <= count; ++n) {
            const TRect box = catalogue_.Thumbnail(n);
            if (box.Left < screen.Left || box.Top < screen.Top || box.Right > screen.Right ||
                box.Bottom > screen.Bottom)
                add(TSeverity::Warning, "settings.thumbnail-outside", 0,
                    "作品 " + number(n) + " の見本（" + number(box.Left) + ", " + number(box.Top) +
                        "、" + number(box.Width()) + " × " + number(box.Height()) + "）は " +
                        number(screen.Width()) + " × " + number(screen.Height()) +
                        " の画面からはみ出します");
            std::string above;
            for (int m = n + 1; m <= count; ++m) {
                const TRect other = catalogue_.Thumbnail(m);
                if (box.Left < other.Right && other.Left < box.Right && box.Top < other.Bottom &&
                    other.Top < box.Bottom)
                    above += (above.empty() ? "" : "、") + number(m);
            }
            if (!above.empty())
                add(TSeverity::Warning, "settings.thumbnails-overlap", 0,
                    "作品 " + number(n) + " の見本に作品 " + above +
                        " の見本が重なっています。重なったところではあとの作品だけがクリックできま"
                        "す");
        }
    }

    // Without a spoken title a screen reader names a comic by its number.
    void spokenTitles() {
        if (!catalogue_.SettingsBytes())
            return;
        const std::string text = ProfileText(*catalogue_.SettingsBytes());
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
    std::set<int> unusedComics_; // told once each
};

} // namespace

void CheckSettings(const TCatalogue& catalogue, TCheckReport& report) {
    SettingsChecker(catalogue, report).run();
}
