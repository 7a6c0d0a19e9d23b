// Generates the sample catalogue beside the executable: Koma.ini (Shift-JIS)
// and the Data folder with the opening, the two backgrounds, six comics'
// thumbnails, titles and four drawn pages each, and their data, story and
// purchase texts (Shift-JIS, CR LF). Some GIFs are interlaced and the
// thumbnails carry local colour tables. With --source it writes the same
// catalogue as a publisher's source folder for koma-make instead.
//
//   sample_catalogue [--source] FOLDER
#include "CodePage.h"
#include "Painting.h"
#include "Places.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// The strings are UTF-8 and are used in several ways: drawn into pictures through
// QString::fromUtf8, joined into the texts, and written into Koma.ini or catalogue.toml.
struct Comic {
    const char* title;
    const char* author;
    QColor theme;
    QColor sky;
    // page() takes the index modulo 12, so each comic needs at least 12 entries here; with fewer
    // it would read past the end of the vector.
    std::vector<const char*> lines; // what the characters say, page by page
    const char* story;
    const char* price;
};

// The order matters: entry i becomes comic i + 1 in file names and settings, and stands at
// shelfX[i], shelfY[i]. settings() counts to a fixed 6, opening() reads the first five, and
// writeSource() indexes the shelf arrays up to the size of this list, so a comic added or removed
// needs changes in those places too.
const std::vector<Comic> comics = {
    {"星降る町の郵便屋",
     "天野 ほたる",
     QColor(40, 60, 140),
     QColor(120, 150, 230),
     {"お届けものです！", "星のかけら？", "夜空から…", "ありがとう", "また明日！", "急がなきゃ",
      "ここはどこ？", "手紙が光る", "きれいだね", "見つけた！", "おやすみ", "つづく"},
     "流れ星がよく降る小さな町で、見習い郵便屋のリコは今日も自転車を走らせる。ある夜、"
     "宛名のない手紙が空から落ちてきた。差出人を探して、リコの不思議な配達が始まる。",
     "七百七十円"},
    {"ねこ探偵ミケ",
     "黒田 まめ",
     QColor(150, 70, 40),
     QColor(240, 200, 150),
     {"事件だニャ！", "足あとが…", "犯人は誰？", "におうぞ", "まさか！", "解決ニャ", "魚が消えた",
      "証拠はこれ", "待て〜！", "ごめんなさい", "一件落着", "つづく"},
     "商店街の三毛猫ミケは、町いちばんの名探偵。消えた魚、なくなった鈴、夜中に鳴る鐘。"
     "小さな事件を鋭い鼻で解き明かす、ほのぼの推理コメディ。",
     "六百八十円"},
    {"海辺のロボット",
     "波多野 しお",
     QColor(20, 120, 130),
     QColor(150, 220, 230),
     {"ピピッ", "こんにちは", "貝がらだ", "波の音…", "友だち？", "ずっと一緒", "嵐が来る", "守るよ",
      "晴れた！", "ありがとう", "また夏に", "つづく"},
     "砂浜に打ち上げられた古いロボットと、夏休みを過ごす少年ナギ。言葉を覚えはじめた"
     "ロボットは、海の向こうにある自分の故郷の話をする。ひと夏の友情の物語。",
     "七百二十円"},
    {"忍者学園の放課後",
     "風間 しのぶ",
     QColor(60, 90, 50),
     QColor(190, 220, 160),
     {"にんにん！", "宿題が…", "変わり身！", "先生だ！", "逃げろ〜", "修行開始", "手裏剣！",
      "失敗した", "もう一回", "できた！", "帰ろうか", "つづく"},
     "山奥の忍者学園には、放課後にだけ開く秘密の部活がある。落ちこぼれ忍者のハヤテは、"
     "仲間たちとともに今日も奇妙な修行にはげむ。笑いあり、涙ありの学園忍法帖。"
     "ハヤテたちの放課後は、まだまだ終わらない。",
     "六百五十円"},
    {"魔法使いの台所",
     "小麦 あんず",
     QColor(130, 50, 120),
     QColor(240, 190, 220),
     {"いい香り", "呪文は…", "ボン！", "焦げた…", "味見して", "おいしい！", "材料が", "足りない",
      "森へ行こう", "見つけた", "完成！", "つづく"},
     "見習い魔女のアンは、料理でしか魔法が使えない。失敗続きの台所から生まれる、"
     "ちょっと不思議でおいしい毎日。",
     "七百円"},
    {"宇宙食堂へようこそ",
     "銀河 てつ",
     QColor(30, 30, 70),
     QColor(60, 60, 120),
     {"いらっしゃい", "注文は？", "星雲ラーメン", "熱っ！", "うまい！", "また来るよ", "宇宙人だ",
      "何語？", "ごちそうさま", "お代は…", "つけといて", "つづく"},
     "銀河のはずれにある小さな食堂。やってくるのは、旅の途中の宇宙人ばかり。"
     "店主ゲンさんの料理が、遠い星の客たちの心をあたためる。",
     "七百八十円"},
};

// Where the six thumbnails stand on the shelf, two rows of three, and their
// size; the settings say so to the viewer.
const int shelfX[] = {84, 252, 420, 84, 252, 420};
// Entries 0 and 3 also stand for the two rows in shelf(), which draws a board below each, so all
// three values of a row must stay equal.
const int shelfY[] = {52, 52, 52, 236, 236, 236};
// thumbnail() sizes its image by these two but places the figure, the title band and the frame
// with literal pixels for 96 by 134. A new size needs those numbers changed as well.
constexpr int thumbnailWidth = 96;
constexpr int thumbnailHeight = 134;

// A new QImage holds undefined pixels, so the fill is needed even where a gradient is painted over
// it later. RGB32 has no alpha channel: translucent colours painted on it blend with what is
// already there.
QImage image(int width, int height, QColor fill) {
    QImage result(width, height, QImage::Format_RGB32);
    result.fill(fill);
    return result;
}

// Render hints belong to one painter, so each drawing function calls this right after opening its
// own.
void setup(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// A character: round head with eyes and a body, facing right or left.
void drawFigure(QPainter& painter, QPointF at, qreal size, QColor body, bool happy) {
    // `at` is the middle of the body's top edge, not the centre of the figure. The body reaches
    // 0.9 of `size` below it and the top of the head 0.73 above it (0.35 + 0.38). The callers'
    // offsets rely on this.
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(at.x() - size * 0.35, at.y(), size * 0.7, size * 0.9), 6, 6);
    painter.setBrush(QColor(255, 224, 196));
    // Drawn after the body, because the head reaches 0.03 of `size` below the body's top edge and
    // has to cover it.
    painter.drawEllipse(at + QPointF(0, -size * 0.35), size * 0.38, size * 0.38);
    painter.setBrush(Qt::black);
    // The eyes have fixed radii in pixels and don't grow with `size`; only their distance from the
    // middle does.
    painter.drawEllipse(at + QPointF(-size * 0.13, -size * 0.4), 2.2, 3);
    painter.drawEllipse(at + QPointF(size * 0.13, -size * 0.4), 2.2, 3);
    painter.setBrush(Qt::NoBrush);
    const QRectF mouth(at.x() - size * 0.1, at.y() - size * 0.3, size * 0.2, size * 0.12);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // over 140 degrees is the lower part of the ellipse, a smile; from 20 over 140 degrees is the
    // upper part, a frown.
    painter.drawArc(mouth, happy ? 200 * 16 : 20 * 16, happy ? 140 * 16 : 140 * 16);
}

// A speech balloon with its tail towards `speaker`.
void drawBalloon(QPainter& painter, QRectF box, QPointF speaker, const QString& text) {
    QPainterPath balloon;
    balloon.addEllipse(box);
    QPainterPath tail;
    // The tail starts inside the ellipse, 0.3 of the height below the centre where the edge is at
    // 0.5. The two shapes must overlap for united() to join them.
    const QPointF base = box.center() + QPointF(0, box.height() * 0.3);
    tail.moveTo(base + QPointF(-6, 0));
    tail.lineTo(speaker);
    tail.lineTo(base + QPointF(6, 0));
    tail.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    // The union is drawn as one path, so no outline crosses the balloon where the tail joins it.
    painter.drawPath(balloon.united(tail));
    painter.setFont(GothicFont(13, true));
    painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
}

// The panels, balloons and footer are placed with literal pixels, so a change of Places::Page
// alone resizes the paper but doesn't move what is drawn on it.
QImage page(const Comic& comic, int number, int pageNo) {
    QImage result = image(Places::Page.Width, Places::Page.Height, Qt::white);
    QPainter painter(&result);
    setup(painter);
    // Three panels, arranged differently on every page.
    std::vector<QRectF> panels;
    // Odd pages have four panels, even pages three. Both layouts end at y = 404, just above the
    // footer that starts at 406.
    if (pageNo % 2 == 1)
        panels = {{8, 8, 280, 130}, {8, 146, 136, 150}, {152, 146, 136, 150}, {8, 304, 280, 100}};
    else
        panels = {{8, 8, 136, 190}, {152, 8, 136, 190}, {8, 206, 280, 198}};
    int line = (pageNo - 1) * 3;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const QRectF panel = panels[i];
        // The saved state lets restore() drop the clip again, so that the next panel and this
        // panel's frame aren't cut by it.
        painter.save();
        painter.setClipRect(panel);
        QLinearGradient sky(panel.topLeft(), panel.bottomLeft());
        sky.setColorAt(0, comic.sky.lighter(120));
        sky.setColorAt(1, comic.sky.darker(110));
        painter.fillRect(panel, sky);
        // The ground is the lowest quarter of the panel. The figure's height below is reckoned
        // from the same 0.25, so the two must change together.
        painter.fillRect(QRectF(panel.left(), panel.bottom() - panel.height() * 0.25, panel.width(),
                                panel.height() * 0.25),
                         comic.theme.lighter(160));
        // Low panels get smaller figures: a height of 100 gives 42 and 130 gives 54.6, while 150
        // would give 63 and is held at 60.
        const qreal size = std::min(panel.height() * 0.42, 60.0);
        // Figures stand left in even panels and right in odd ones. The 0.75 puts the feet 0.15 of
        // `size` below the horizon, as the body is 0.9 high. In the first panel of page 1 the
        // horizon is at 105.5 and `size` is 54.6, so `at` lies at 64.55 and the feet at about
        // 113.7.
        const QPointF figure(panel.left() + panel.width() * (i % 2 ? 0.7 : 0.3),
                             panel.bottom() - panel.height() * 0.25 - size * 0.75);
        // The mood alternates from panel to panel and flips with the page: panel 0 is unhappy on
        // page 1 and happy on page 2.
        drawFigure(painter, figure, size, comic.theme.lighter(130),
                   (static_cast<int>(i) + pageNo) % 2 == 0);
        // Only the panels 280 wide pass this test. In one with an even index the second figure
        // comes to 0.3 + 0.4 = 0.7 of the width.
        if (panel.width() > 200)
            drawFigure(painter, figure + QPointF(panel.width() * 0.4, size * 0.1), size * 0.9,
                       comic.theme.darker(120), true);
        const QString text = QString::fromUtf8(comic.lines[static_cast<std::size_t>(line++ % 12)]);
        // Both panel widths give 120 here, since 136 - 16 is just 120; the margin would only count
        // for narrower panels.
        const qreal width = std::min(panel.width() - 16, 120.0);
        // The balloon takes the side opposite the figure, with the same test on `i` as above. Its
        // height is 36 in a panel 100 high and is held at 54 from a height of 150 on.
        const QRectF box(i % 2 ? panel.left() + 8 : panel.right() - width - 8, panel.top() + 6,
                         width, std::min(panel.height() * 0.36, 54.0));
        // Drawn last inside the clip, so it lies over the figures. The tail ends 0.7 of `size`
        // above `at`, just under the top of the head at 0.73.
        drawBalloon(painter, box, figure + QPointF(0, -size * 0.7), text);
        painter.restore();
        // The frame comes after restore(): under the clip, the outer half of its pen would be cut
        // off. It also covers the edges of the sky and the ground.
        painter.setPen(QPen(Qt::black, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(panel);
    }
    painter.setPen(Qt::darkGray);
    painter.setFont(GothicFont(10));
    painter.drawText(QRect(0, 406, 296, 14), Qt::AlignCenter,
                     QString("- %1 -").arg(pageNo) + QString::fromUtf8("  ") +
                         QString::fromUtf8(comic.title));
    (void)number;
    return result;
}

QImage title(const Comic& comic) {
    QImage result = image(Places::Title.Width, Places::Title.Height, comic.theme);
    QPainter painter(&result);
    setup(painter);
    QLinearGradient gradient(0, 0, result.width(), 0);
    gradient.setColorAt(0, comic.theme.lighter(140));
    gradient.setColorAt(1, comic.theme.darker(130));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(255, 230, 150), 2));
    painter.drawRoundedRect(QRectF(1, 1, 250, 50), 8, 8);
    painter.setFont(GothicFont(22, true));
    // The title is drawn twice, first as a translucent shadow two pixels down and right, then in
    // white on top. The order must stay, or the shadow would darken the letters.
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawText(result.rect().translated(2, 2), Qt::AlignCenter,
                     QString::fromUtf8(comic.title));
    painter.setPen(Qt::white);
    painter.drawText(result.rect(), Qt::AlignCenter, QString::fromUtf8(comic.title));
    return result;
}

QImage thumbnail(const Comic& comic) {
    QImage result = image(thumbnailWidth, thumbnailHeight, comic.theme);
    QPainter painter(&result);
    setup(painter);
    QLinearGradient gradient(0, 0, 0, result.height());
    gradient.setColorAt(0, comic.sky);
    gradient.setColorAt(1, comic.theme);
    painter.fillRect(result.rect(), gradient);
    // The feet come to 70 + 0.9 * 44 = 109.6, below the start of the title band at 100. The band
    // is painted afterwards and nearly opaque, so it hides them.
    drawFigure(painter, QPointF(48, 70), 44, comic.theme.lighter(150), true);
    painter.fillRect(QRect(0, 100, 96, 34), QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    painter.setFont(GothicFont(11, true));
    // The titles have hardly any spaces to break at, so wrapping is allowed between any two
    // characters to keep them within 92 pixels.
    painter.drawText(QRect(2, 100, 92, 34), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     QString::fromUtf8(comic.title));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen two pixels wide lies half on each side of its line, so a rectangle inset by one pixel
    // covers exactly the outer two pixels of the 96 by 134 picture.
    painter.drawRect(QRect(1, 1, 94, 132));
    return result;
}

QImage shelf() {
    QImage result = image(Places::Shelf.Width, Places::Shelf.Height, QColor(92, 58, 34));
    QPainter painter(&result);
    setup(painter);
    QLinearGradient wall(0, 0, 0, 420);
    wall.setColorAt(0, QColor(120, 78, 46));
    wall.setColorAt(1, QColor(70, 42, 24));
    painter.fillRect(result.rect(), wall);
    for (int y = 0; y < 420; y += 14)
        painter.fillRect(QRect(0, y, 600, 1), QColor(0, 0, 0, 30));
    // Each board starts at the lower edge of its row, at 52 + 134 = 186 and 236 + 134 = 370, so
    // the thumbnails seem to stand on it. With its shadow it is 24 high and ends at 210, clear of
    // the second row at 236. The thumbnails themselves aren't painted here.
    for (const int row : {shelfY[0] + thumbnailHeight, shelfY[3] + thumbnailHeight}) {
        QLinearGradient board(0, row, 0, row + 18);
        board.setColorAt(0, QColor(200, 150, 90));
        board.setColorAt(1, QColor(110, 70, 36));
        painter.fillRect(QRect(40, row, 520, 18), board);
        painter.fillRect(QRect(40, row + 18, 520, 6), QColor(0, 0, 0, 70));
    }
    painter.setFont(GothicFont(20, true));
    painter.setPen(QColor(255, 240, 200));
    painter.drawText(QRect(0, 8, 600, 36), Qt::AlignCenter,
                     QString::fromUtf8("読みたい作品をクリックしてください"));
    return result;
}

QImage leftHalf() {
    QImage result = image(Places::LeftPanel.Width, Places::LeftPanel.Height, QColor(20, 24, 48));
    QPainter painter(&result);
    setup(painter);
    QLinearGradient gradient(0, 0, 0, 420);
    gradient.setColorAt(0, QColor(30, 40, 90));
    gradient.setColorAt(1, QColor(10, 12, 30));
    painter.fillRect(result.rect(), gradient);
    painter.setPen(QPen(QColor(255, 220, 140, 160), 1));
    painter.setBrush(QColor(255, 255, 255, 18));
    // These frames are literal pixels of the picture. The brush above is white at 18 of 255, so it
    // only lightens the gradient a little.
    for (const QRect frame :
         {QRect(22, 17, 260, 60), QRect(24, 80, 106, 146), QRect(133, 80, 149, 115),
          QRect(23, 225, 263, 120), QRect(108, 372, 180, 44)})
        painter.drawRoundedRect(frame, 6, 6);
    painter.setFont(GothicFont(11));
    painter.setPen(QColor(255, 230, 180));
    painter.drawText(QRect(160, 330, 140, 20), Qt::AlignCenter, QString());
    return result;
}

QImage opening() {
    QImage result = image(Places::Opening.Width, Places::Opening.Height, QColor(10, 10, 40));
    QPainter painter(&result);
    setup(painter);
    QRadialGradient glow(300, 200, 360);
    glow.setColorAt(0, QColor(80, 60, 160));
    glow.setColorAt(1, QColor(10, 10, 40));
    painter.fillRect(result.rect(), glow);
    // The stars come from remainders rather than random numbers, so each run draws the same sky.
    // Star 7 lies at 681.1 - 600 = 81.1 and 375.9, with alpha 120 + 259 % 135 = 244. Alpha can't
    // pass 254, within QColor's range.
    for (int i = 0; i < 60; ++i) {
        const qreal x = std::fmod(i * 97.3, 600.0);
        const qreal y = std::fmod(i * 53.7, 420.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 220, 120 + (i * 37) % 135));
        painter.drawEllipse(QPointF(x, y), 1.5, 1.5);
    }
    // Comic panels fanned out behind the title.
    for (int i = 0; i < 5; ++i) {
        painter.save();
        // The origin moves to the pivot first and is rotated after that, so the cards, drawn 40 to
        // 150 pixels above it, spread like a hand of cards at -24, -12, 0, 12 and 24 degrees.
        // restore() puts the origin back for the next one.
        painter.translate(300, 250);
        painter.rotate(-24 + i * 12);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(comics[static_cast<std::size_t>(i)].sky);
        painter.drawRect(QRectF(-40, -150, 80, 110));
        painter.restore();
    }
    painter.setFont(GothicFont(46, true));
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(QRect(4, 254, 600, 70), Qt::AlignCenter, QString::fromUtf8("コマ見本帳"));
    painter.setPen(QColor(255, 230, 120));
    painter.drawText(QRect(0, 250, 600, 70), Qt::AlignCenter, QString::fromUtf8("コマ見本帳"));
    painter.setFont(GothicFont(18, true));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 320, 600, 30), Qt::AlignCenter,
                     QString::fromUtf8("六つの物語を、ちょっとだけ試し読み"));
    return result;
}

// Binary mode keeps GIF bytes and line ends as they are given. The folder must already exist,
// since the stream doesn't create it; an existing file is replaced. The temporary stream is
// flushed and closed at the end of the statement.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A text in Shift-JIS with CR LF line ends.
void writeText(const std::filesystem::path& path, const std::string& utf8) {
    // Going byte by byte is correct in UTF-8, where no byte of a longer character equals a line
    // feed. The input must have bare LF ends: a CR LF would come out as CR CR LF.
    std::string crlf;
    for (const char c : utf8)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeBytes(path, fromUtf8(crlf));
}

// The text names here must match those catalogueFiles() produces: n = 1 gives Data1=Data01.txt.
// The fixed "0" before the number holds for one digit only. The GIFs aren't listed at all. The
// result is UTF-8 with LF ends, which writeText() converts.
std::string settings() {
    std::string ini = "; コマ見本帳の設定\n[Application]\nTitle=コマ見本帳 ～試し読みコミック集～\n"
                      "MaxComicNum=6\n\n[FileName]\n";
    for (int n = 1; n <= 6; ++n)
        ini += "Data" + std::to_string(n) + "=Data0" + std::to_string(n) + ".txt\nStory" +
               std::to_string(n) + "=Story0" + std::to_string(n) + ".txt\nBuy" + std::to_string(n) +
               "=Buy0" + std::to_string(n) + ".txt\n";
    ini += "\n[Size]\nWidth=" + std::to_string(thumbnailWidth) +
           "\nHeight=" + std::to_string(thumbnailHeight) + "\n\n[Position]\n";
    for (int n = 1; n <= 6; ++n)
        ini += "Comic" + std::to_string(n) + "_X=" + std::to_string(shelfX[n - 1]) + "\nComic" +
               std::to_string(n) + "_Y=" + std::to_string(shelfY[n - 1]) + "\n";
    ini += "\n[Speech]\n";
    for (int n = 1; n <= 6; ++n)
        ini += "Title" + std::to_string(n) + "=" + comics[static_cast<std::size_t>(n - 1)].title +
               "\n";
    return ini;
}

// The sample's pictures as GIF files and its texts in UTF-8 (LF), by their
// names in the data folder.
struct CatalogueFiles {
    // Each pair is a file name and its whole content. The two lists are kept apart because main()
    // converts the texts but writes the pictures as they are.
    std::vector<std::pair<std::string, std::string>> pictures, texts;
};

// Draws and encodes everything in memory before anything is written: 3 + 6 * 6 = 39 pictures and
// 18 texts. It draws text, so a QGuiApplication must exist when it is called.
CatalogueFiles catalogueFiles() {
    CatalogueFiles files;
    // One image: the viewer shows only the first of an animated GIF.
    files.pictures.emplace_back("Shl00.gif", ToGif({opening()}));
    files.pictures.emplace_back("Shl01.gif", ToGif({leftHalf()}));
    files.pictures.emplace_back("Shl02.gif", ToGif({shelf()}, {.interlaced = true}));
    for (std::size_t i = 0; i < comics.size(); ++i) {
        const Comic& comic = comics[i];
        const int n = static_cast<int>(i) + 1;
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        files.pictures.emplace_back("Ph" + nn + ".gif",
                                    ToGif({thumbnail(comic)}, {.localColorTable = true}));
        files.pictures.emplace_back("Title" + nn + ".gif",
                                    ToGif({title(comic)}, {.interlaced = true}));
        // The name joins the comic's two digits and the page's two: C0103.gif is page 3 of comic
        // 1.
        for (int p = 1; p <= 4; ++p)
            files.pictures.emplace_back("C" + nn + "0" + std::to_string(p) + ".gif",
                                        ToGif({page(comic, n, p)}, {.interlaced = p == 2}));
        files.texts.emplace_back("Data" + nn + ".txt", std::string("作者：") + comic.author +
                                                           "\n掲載：月刊コマ見本\nページ数：32\n"
                                                           "定価：" +
                                                           comic.price + "（税込）\n");
        files.texts.emplace_back("Story" + nn + ".txt", std::string(comic.story) + "\n");
        files.texts.emplace_back("Buy" + nn + ".txt",
                                 std::string("『") + comic.title + "』\n定価 " + comic.price +
                                     "（税込）\n\nお近くの書店、または通信販売でお求めください。\n"
                                     "電話：０１２０－０００－０００\n受付：平日 十時～十八時\n");
    }
    return files;
}

// The sample as a publisher's source folder for koma-make: the same pictures
// (GIFs already of their boxes' sizes, which koma-make passes on unchanged),
// the texts in UTF-8 with LF line ends, and catalogue.toml.
void writeSource(const std::filesystem::path& folder) {
    // create_directories also makes `folder` itself and accepts folders that exist, so the tool
    // can be run again on the same place.
    std::filesystem::create_directories(folder / "pictures");
    std::filesystem::create_directories(folder / "texts");
    // TOML counts a key to the table header above it, so the title and the three pictures must
    // come before [thumbnails].
    std::string toml = "# コマ見本帳の素材\ntitle = \"コマ見本帳 ～試し読みコミック集～\"\n"
                       "opening = \"pictures/Shl00.gif\"\nviewer = \"pictures/Shl01.gif\"\n"
                       "shelf = \"pictures/Shl02.gif\"\n\n[thumbnails]\nwidth = " +
                       std::to_string(thumbnailWidth) +
                       "\nheight = " + std::to_string(thumbnailHeight) + "\n";
    const CatalogueFiles files = catalogueFiles();
    for (const auto& [name, bytes] : files.pictures)
        writeBytes(folder / "pictures" / name, bytes);
    // Written with writeBytes(), not writeText(), which leaves these texts in UTF-8 with LF ends.
    for (const auto& [name, utf8] : files.texts)
        writeBytes(folder / "texts" / name, utf8);
    for (int n = 1; n <= static_cast<int>(comics.size()); ++n) {
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        // Each [[comic]] header adds one entry to an array, so the comics keep their order.
        // Strings go between the quotes unescaped: a title with a double quote or a backslash
        // would break the file.
        toml += "\n[[comic]]\nthumbnail = \"pictures/Ph" + nn +
                ".gif\"\ntitle_picture = "
                "\"pictures/Title" +
                nn + ".gif\"\npages = [";
        for (int p = 1; p <= 4; ++p)
            toml += std::string(p > 1 ? ", " : "") + "\"pictures/C" + nn + "0" + std::to_string(p) +
                    ".gif\"";
        toml += "]\ndata = \"texts/Data" + nn + ".txt\"\nstory = \"texts/Story" + nn +
                ".txt\"\nbuy = \"texts/Buy" + nn + ".txt\"\nx = " + std::to_string(shelfX[n - 1]) +
                "\ny = " + std::to_string(shelfY[n - 1]) + "\nspoken_title = \"" +
                comics[static_cast<std::size_t>(n - 1)].title + "\"\n";
    }
    writeBytes(folder / "catalogue.toml", toml);
}

} // namespace

int main(int argc, char** argv) {
    // Two arguments are accepted only when the first is --source; a single argument is taken as
    // the folder, whatever it says.
    const bool source = argc == 3 && std::string(argv[1]) == "--source";
    if (argc != 2 && !source) {
        std::cerr << "usage: sample_catalogue [--source] FOLDER\n";
        return 2;
    }
    // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
    // while the application object is built, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A count of 1 shows Qt the program name only, so it doesn't look at --source or the folder.
    // QGuiApplication keeps a reference to this variable, which must therefore live as long as the
    // object.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const std::filesystem::path folder = argv[argc - 1];
    if (source) {
        writeSource(folder);
        return 0;
    }
    const std::filesystem::path data = folder / "Data";
    // Also creates `folder`, so it has to come before Koma.ini is written there.
    std::filesystem::create_directories(data);
    writeText(folder / "Koma.ini", settings());
    const CatalogueFiles files = catalogueFiles();
    for (const auto& [name, bytes] : files.pictures)
        writeBytes(data / name, bytes);
    for (const auto& [name, utf8] : files.texts)
        writeText(data / name, utf8);
    return 0;
}
