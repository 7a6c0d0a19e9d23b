// Writes where the viewer's controls lie, for the scripts that click the
// viewer and look at its screen, so that none of them types a place again:
//
//   koma_places FOLDER FILE
//
// starts the viewer's windows on the catalogue in FOLDER (never shown, on Qt's
// offscreen platform), as koma-check does, and writes FILE, a shell file of
// assignments, one for each control of both windows (thumbnails placed by the
// catalogue's settings) and the window's client area:
//
//   place_FrmMain_BRight="201 386 35 25"     left, top, width, height in the
//                                             window's client coordinates
//
// Exits 1 with a message when the file cannot be written.
#include "Application.h"
#include "Catalogue.h"
#include "Control.h"
#include "Form.h"
#include "Main.h"
#include "MessageBox.h"
#include "Select.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string place(const std::string& name, int left, int top, int width, int height) {
    return "place_" + name + "=\"" + std::to_string(left) + " " + std::to_string(top) + " " +
           std::to_string(width) + " " + std::to_string(height) + "\"\n";
}

// Every control of `form`, at its place in the form's client area.
std::string places(const TForm& form) {
    std::string lines = place(form.Name(), 0, 0, form.ClientWidth(), form.ClientHeight());
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const auto* control = dynamic_cast<const TControl*>(form.Components(i));
        if (!control || control->Name().empty())
            continue;
        int left = control->Left();
        int top = control->Top();
        for (const TControl* parent = control->Parent(); parent && parent != &form;
             parent = parent->Parent()) {
            left += parent->Left();
            top += parent->Top();
        }
        lines += place(form.Name() + "_" + control->Name(), left, top, control->Width(),
                       control->Height());
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: koma_places FOLDER FILE\n", stderr);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication application;
    const ScopedMessageBoxHandler boxes([](const TMsgBoxRequest& request) {
        return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
    });
    int status = 1;
    application.RunGuarded([&] {
        application.Initialize();
        const TCatalogue catalogue(argv[1], "koma");
        std::ofstream file(argv[2], std::ios::binary);
        file << "# The viewer's places on the catalogue " << argv[1]
             << ", written by koma_places.\n"
             << places(*FrmMain) << places(*FrmSelect);
        file.close();
        if (!file) {
            std::fprintf(stderr, "koma_places: cannot write %s\n", argv[2]);
            return;
        }
        status = 0;
    });
    return status;
}
