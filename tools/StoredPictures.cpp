// Draws the small fixed pictures of the two screens and stores them in the
// window descriptions through the controls' own storing: the compressed
// controls write CompressedData, the picture buttons ordinary picture data.
//
// Everything else in the descriptions is read and written back unchanged, so
// running it on its own output changes nothing.
//
//   stored_pictures APP_FOLDER             rewrites APP_FOLDER/Main.form and Select.form
//   stored_pictures APP_FOLDER OUT_FOLDER  reads them from APP_FOLDER, writes them to OUT_FOLDER
#include "Application.h"
#include "CodePage.h"
#include "ComponentClasses.h"
#include "Exception.h"
#include "FileSystem.h"
#include "Main.h"
#include "Painting.h"
#include "Select.h"
#include "WindowDescription.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// The two Skip values are drawn as a pair of triangles, the plain ones as a single triangle;
// arrowPicture splits each value into a direction and a skip flag.
enum class Arrow { Left, Right, LeftSkip, RightSkip };

// A new QImage holds uninitialised pixels, so the fill has to come before any painting. The
// corners that a rounded face leaves uncovered keep this black in the stored picture.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// A rounded button face with a soft top light, as all the buttons share.
void drawFace(QPainter& painter, QRectF rect, QColor base, qreal radius) {
    // The gradient runs straight down the left edge, so the colour changes only with height:
    // lightest at the top, the plain base colour halfway, darkest at the bottom.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, base.lighter(150));
    gradient.setColorAt(0.5, base);
    gradient.setColorAt(1, base.darker(140));
    painter.setPen(QPen(base.darker(200), 1));
    painter.setBrush(gradient);
    // A pen one pixel wide is centred on its path. Moving each side in by half a pixel, so that 0
    // to 35 becomes 0.5 to 34.5, keeps the whole outline inside the picture and on full pixels.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The disabled form has the same shape and differs only in its greyer face and triangle colours.
QImage arrowPicture(Arrow arrow, bool disabled) {
    QImage image = canvas(35, 25);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawFace(painter, QRectF(0, 0, 35, 25), disabled ? QColor(70, 72, 90) : QColor(30, 70, 170), 5);
    const bool left = arrow == Arrow::Left || arrow == Arrow::LeftSkip;
    const bool skip = arrow == Arrow::LeftSkip || arrow == Arrow::RightSkip;
    painter.setPen(Qt::NoPen);
    painter.setBrush(disabled ? QColor(120, 122, 135) : QColor(255, 255, 255));
    // The tip is an x position and the upright side lies 9 pixels behind it, to the right for a
    // left arrow. The heights 6 and 19 are equally far from 12.5, the middle of the 25 pixel
    // picture.
    const auto triangle = [&](qreal tip) {
        QPainterPath path;
        const qreal base = left ? tip + 9 : tip - 9;
        path.moveTo(tip, 12.5);
        path.lineTo(base, 6);
        path.lineTo(base, 19);
        path.closeSubpath();
        painter.drawPath(path);
    };
    if (skip) {
        // Left tips at 8 and 17 give triangles over 8 to 17 and 17 to 26, which just touch. The
        // right tips mirror them across the width of 35: 35 - 8 = 27 and 35 - 17 = 18. The single
        // arrow follows the same rule with 12 and 23.
        triangle(left ? 8 : 27);
        triangle(left ? 17 : 18);
    } else {
        triangle(left ? 12 : 23);
    }
    return image;
}

QImage labelButton(int width, int height, QColor base, const QString& text, int pixelSize) {
    QImage image = canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawFace(painter, QRectF(0, 0, width, height), base, 4);
    painter.setFont(GothicFont(pixelSize, true));
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    return image;
}

// Binary mode keeps the line ends as they are in the file. An empty file gives an empty string,
// while one that cannot be opened throws.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing here brings out errors that the destructor would swallow. A failed open also leaves
    // the stream in a failed state, so this one test covers opening and writing.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// Both folder names must end in a separator, because the file names are appended directly.
// Main.form is finished before Select.form is read, so a failure in the second window leaves the
// first already written.
void storePictures(const std::string& folder, const std::string& output) {
    TApplication application;
    application.Initialize();
    RegisterComponentClasses();

    const QString mailOrder = QString::fromUtf8("通販");
    const QColor blue(20, 40, 120), green(20, 130, 60), red(190, 30, 30);

    // Read as in a form designer, so that no run-time value (the settings
    // file's default name) finds its way into the descriptions.
    TFrmMain* viewer = new TFrmMain(&application);
    viewer->SetDesigning(true);
    ReadWindowDescription(*viewer, readText(folder + "Main.form"), "Main.form");
    // The target is the control's own bitmap, so a new picture exists only in the window object
    // until WriteWindowDescription turns the whole window into text.
    ToBitmap8(arrowPicture(Arrow::Left, false), viewer->BLeft->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::Right, false), viewer->BRight->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::LeftSkip, false), viewer->BLeftSkip->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::RightSkip, false), viewer->BRightSkip->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::Left, true), viewer->BLeftDis->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::Right, true), viewer->BRightDis->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::LeftSkip, true), viewer->BLeftSkipDis->Picture().Bitmap());
    ToBitmap8(arrowPicture(Arrow::RightSkip, true), viewer->BRightSkipDis->Picture().Bitmap());
    ToBitmap8(labelButton(139, 20, blue, mailOrder, 14), viewer->IBuy1->Picture().Bitmap());
    ToBitmap8(labelButton(139, 20, green, mailOrder, 14), viewer->IBuy2->Picture().Bitmap());
    ToBitmap8(labelButton(139, 20, blue, mailOrder, 14), viewer->BBuy->Picture().Bitmap());
    ToBitmap24(labelButton(65, 26, green, "MENU", 14), viewer->BSelect->Picture().Bitmap());
    ToBitmap24(labelButton(65, 26, red, "QUIT", 14), viewer->BQuit->Picture().Bitmap());
    // The old text was read completely and its stream closed before this point, so the output may
    // be the very file that was read.
    writeText(output + "Main.form", WriteWindowDescription(*viewer));

    TFrmSelect* selection = new TFrmSelect(&application);
    // As with the viewer, this must come before the description is read.
    selection->SetDesigning(true);
    ReadWindowDescription(*selection, readText(folder + "Select.form"), "Select.form");
    ToBitmap24(labelButton(65, 26, red, "QUIT", 14), selection->BQuit->Picture().Bitmap());
    writeText(output + "Select.form", WriteWindowDescription(*selection));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: stored_pictures APP_FOLDER [OUT_FOLDER]\n";
        return 2;
    }
    // The last argument 0 keeps a value already set by the caller. Qt picks its platform when the
    // application object starts up, so this has to precede storePictures; offscreen lets the tool
    // run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    try {
        // With one folder argc is 2 and argv[argc - 1] is argv[1] again, so the files are
        // rewritten in place; with two, argc is 3 and it is the output folder.
        storePictures(std::string(argv[1]) + "/", std::string(argv[argc - 1]) + "/");
    } catch (const Exception& error) {
        // The platform's messages are code page 932.
        std::cerr << "stored_pictures: " << toUtf8(error.Message()) << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "stored_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
