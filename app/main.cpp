// The program entry: the application, the windows, the message loop. The
// viewer takes no arguments but the usual two, which it answers without a
// window system; any other is ignored, as it always was.
#include "Application.h"
#include "Program.h"
#include "ProgramOptions.h"

namespace {

constexpr char help[] = "使い方: koma\n"
                        "  実行ファイルのフォルダーの設定ファイル（Koma.ini）と Data "
                        "フォルダーのカタログを表示します。\n"
                        "Usage: koma\n"
                        "  Shows the catalogue of sample comics beside the executable: its "
                        "settings file (Koma.ini, the executable's name with .ini) and its "
                        "Data folder.\n"
                        "\n"
                        "  --help     this help\n"
                        "  --version  the version\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (AnswerVersionOrHelp(argv[i], "koma " KOMA_VERSION, help))
            return 0;
    TApplication application;
    return application.RunGuarded([&] {
        application.Initialize();
        CreateWindows();
        application.Run();
    });
}
