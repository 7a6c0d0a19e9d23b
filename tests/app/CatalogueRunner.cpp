// catalogue_runner FOLDER: the viewer on the catalogue in FOLDER (Koma.ini
// and Data, as beside the executable), started as the program entry starts
// it, then visited as a reader would: the opening ends, every comic is opened
// from the selection screen and leafed to its last page, its buy panel opened
// and closed, every comic reached with the comic arrows, and the quit question
// answered Yes.
//
// Every box is printed on standard output, its text in UTF-8, one a line, and
// answered OK or No (the last quit question Yes). So is each screen the
// visit reaches, on a line of its own starting with "> ": the opening, the
// selection screen and every comic opened from it, with the sizes and places
// that tell which of their pictures show. Each step runs as an event of the
// window system does, so that an error in it ends in the error box and the
// visit goes on. Exits 0 when the visit has ended the application.
#include "Application.h"
#include "Koma.h"
#include "Main.h"
#include "Program.h"
#include "Select.h"
#include "SysUtils.h"
#include "SystemPaths.h"
#include "WindowEvents.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One action of the reader, then the messages it left waiting, as a picture
// button processes them after its handler.
void step(const std::function<void()>& action) {
    WindowEvents::Enter(action);
    Application->ProcessMessages();
}

void click(TFrmMain* form, void (TFrmMain::*handler)(TObject*, TMouseButton, TShiftState, int, int),
           TControl* control) {
    step([=] { (form->*handler)(control, mbLeft, {}, 0, 0); });
}

std::string size(const TControl& control) {
    return std::to_string(control.Width()) + "x" + std::to_string(control.Height());
}

void printScreen(const std::string& line) {
    std::printf("> %s\n", DisplayText(line).c_str());
    std::fflush(stdout);
}

// The screen that shows, the opening's and the selection screen's picture
// panels by their sizes (0x0 without their picture).
void printOpeningOrSelection() {
    if (FrmMain->Visible() && FrmMain->POpen->Visible())
        printScreen("opening " + size(*FrmMain->POpen));
    else if (FrmSelect->Visible())
        printScreen("selection " + size(*FrmSelect->PSelect));
}

// Opens comic n from the selection screen; true when the viewer shows it,
// which is then printed: the counter, the page and its picture, and where
// the page lies (its left is the width of the viewer's background).
bool openFromSelection(int n) {
    step([n] { FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(n), mbLeft, {}, 0, 0); });
    if (!FrmMain->Visible())
        return false;
    const TTechPanel& page = *FrmMain->PSub;
    printScreen("comic " + FrmMain->LComicNo->Caption() + " page " + std::to_string(CurrentPage) +
                ": " + ExtractFileName(page.GifFileName()) + " " + size(page) + " at " +
                std::to_string(page.Left()) + "," + std::to_string(page.Top()));
    return true;
}

void visit() {
    printOpeningOrSelection();
    step([] { FrmMain->POpenClick(FrmMain->POpen); });
    printOpeningOrSelection();

    int firstShown = 0;
    for (int n = 1; n <= ComicCount; ++n) {
        if (!openFromSelection(n))
            continue;
        if (firstShown == 0)
            firstShown = n;
        for (int page = 2; page <= PagesPerComic; ++page)
            click(FrmMain, &TFrmMain::BLRMouseUp, FrmMain->BRight);
        click(FrmMain, &TFrmMain::BBuyMouseUp, FrmMain->BBuy);
        if (FrmMain->PBuy->Visible())
            click(FrmMain, &TFrmMain::BBuyMouseUp, FrmMain->BBuy);
        click(FrmMain, &TFrmMain::BSelectMouseUp, FrmMain->BSelect);
    }

    // From the first comic that showed to the last with the next-comic arrow,
    // then back to the first of all; bounded, whatever the arrows do.
    if (firstShown > 0 && openFromSelection(firstShown)) {
        for (int moves = 0; CurrentComic < ComicCount && moves < MaxComics; ++moves)
            click(FrmMain, &TFrmMain::BLRSkipMouseUp, FrmMain->BRightSkip);
        for (int moves = 0; CurrentComic > 1 && moves < MaxComics; ++moves)
            click(FrmMain, &TFrmMain::BLRSkipMouseUp, FrmMain->BLeftSkip);
        click(FrmMain, &TFrmMain::BSelectMouseUp, FrmMain->BSelect);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: catalogue_runner FOLDER\n");
        return 2;
    }
    const ScopedExeName exe{SystemExeName(arguments[0] + "/koma")};
    bool quitting = false;
    const ScopedMessageBoxHandler boxes([&quitting](const TMsgBoxRequest& request) {
        std::printf("%s\n", DisplayText(request.Text).c_str());
        std::fflush(stdout);
        if (request.Buttons == TMsgBoxButtons::Ok)
            return TMsgBoxResult::Ok;
        return quitting ? TMsgBoxResult::Yes : TMsgBoxResult::No;
    });

    TApplication application;
    const int status = application.RunGuarded([&] {
        application.Initialize();
        CreateWindows();
        // Where the message loop would begin: the main window shows.
        application.MainForm()->Show();
        application.ProcessMessages();
        visit();
        quitting = true;
        step([] { FrmSelect->BQuitMouseUp(FrmSelect->BQuit, mbLeft, {}, 0, 0); });
    });
    if (status != 0)
        return status;
    if (!application.Terminated()) {
        std::fprintf(stderr, "catalogue_runner: the visit did not end the application\n");
        return 3;
    }
    return 0;
}
