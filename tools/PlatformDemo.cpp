// A window of the platform's controls, for looking at how they render on a
// real display: panels, a picture, labels and a memo with Japanese text.
//
//   platform_demo                     shows the window until it is closed
//   platform_demo --screenshot FILE   saves a PNG of the screen and quits
//   platform_demo --box FILE          the same with the quit question open
#include "Application.h"
#include "Bitmap.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "PlatformClasses.h"
#include "Timer.h"
#include "WindowDescription.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// main fills both settings before the form exists, because FormCreate already reads this one.
// Empty means that no picture is taken and the window stays until it is closed.
std::string screenshotFile;
bool withBox = false;

// The window itself. Its layout comes from demoDescription, and StaticClass ties the names used
// there to the members here.
class TDemoForm : public TForm {
public:
    explicit TDemoForm(TComponent* owner) : TForm(owner) {}
    static const TClass& StaticClass() {
        // Built once, on the first call. The strings must match the description: FormCreate and
        // ShotTimer are its event handlers, the other three its object names. Objects that the
        // code never touches, such as PTop, need no entry.
        static const TClass demoClass = TClassBuilder<TDemoForm>("TDemoForm", TForm::StaticClass())
                                            .Method("FormCreate", &TDemoForm::FormCreate)
                                            .Method("ShotTimer", &TDemoForm::ShotTimer)
                                            .Field("IPicture", &TDemoForm::IPicture)
                                            .Field("MStory", &TDemoForm::MStory)
                                            .Field("Shot", &TDemoForm::Shot)
                                            .Build();
        return demoClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    // Uses the three control pointers unchecked, so they must be set before OnCreate runs.
    void FormCreate(TObject*) {
        // A round badge in a blue gradient, antialiased at its edge.
        TBitmap& bitmap = IPicture->Picture().Bitmap();
        bitmap.SetSize(96, 96, pf24bit);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                // 47.5 is the middle of the pixel positions 0 to 95.
                const double distance = std::hypot(x - 47.5, y - 47.5);
                // How much of the pixel the badge covers: 1 up to a distance of 43, 0 from 44 on,
                // and 0.5 at 43.5, which gives a soft edge one pixel wide.
                const double inside = std::clamp(44.0 - distance, 0.0, 1.0);
                std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
                // Bytes go blue, green, red, each mixed with the dark grey 40 by coverage. Green
                // runs from 90 at the top to 185 at the bottom, so it fits a byte.
                pixel[0] = static_cast<std::uint8_t>(240 * inside + 40 * (1 - inside));
                pixel[1] = static_cast<std::uint8_t>((90 + y) * inside + 40 * (1 - inside));
                pixel[2] = static_cast<std::uint8_t>(40 * inside + 40 * (1 - inside));
            }
        bitmap.Changed();
        MStory->SetText("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                        "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"
                        "\r\n\r\nThe quick brown fox jumps over the lazy dog."_sjis);
        // The description leaves the timer off, so it runs only when a picture is wanted.
        Shot->SetEnabled(!screenshotFile.empty());
    }

    void ShotTimer(TObject*) {
        // Stopped first, because the message box below runs an event loop in which the timer could
        // fire again and open a second box.
        Shot->SetEnabled(false);
        if (withBox) {
            // The box is modal: the picture is taken, and the box answered,
            // from inside its own loop.
            QTimer::singleShot(500, [] {
                saveScreen();
                // Null when no modal window is open. Closing the box lets MessageBox return, and
                // its answer is not used.
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            Application->MessageBox("終了しますか？"_sjis, Application->Title(),
                                    TMsgBoxIcon::Question, TMsgBoxButtons::YesNo);
        } else {
            saveScreen();
        }
        // Ends the Run call in main, once the picture has been taken.
        Application->Terminate();
    }

    static void saveScreen() {
        // Window 0 is the whole screen, so an open message box is in the picture too. Qt picks the
        // format from the file name's suffix.
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString(screenshotFile));
    }

    // Set through the Field entries of StaticClass, by name; null until then.
    TImage* IPicture = nullptr;
    TMemo* MStory = nullptr;
    TTimer* Shot = nullptr;
};

// Places inside a panel count from that panel's corner. The 96-pixel badge at 12 ends at 108, so
// the labels at 124 leave a gap of 16, and PTop's height of 120 leaves 12 above and below it.
const char* const demoDescription = R"(object DemoForm: TDemoForm
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'コントロールの見本'
  ClientWidth = 420
  ClientHeight = 260
  Color = clBtnFace
  OnCreate = FormCreate
  object PTop: TPanel
    Left = 0
    Top = 0
    Width = 420
    Height = 120
    Color = clNavy
    Font.Color = clWhite
    object IPicture: TImage
      Left = 12
      Top = 12
      AutoSize = True
    end
    object LTitle: TLabel
      Left = 124
      Top = 20
      Caption = '漫画サンプル集'
      Font.Color = clWhite
      Font.Height = -24
      Font.Name = 'ＭＳ Ｐゴシック'
      Font.Style = [fsBold]
      Transparent = True
    end
    object LNote: TLabel
      Left = 124
      Top = 60
      Caption = '一行目'#13#10'二行目 (CR LF で改行)'
      Color = clYellow
      Font.Height = -14
      Font.Name = 'ＭＳ ゴシック'
    end
  end
  object PCaption: TPanel
    Left = 12
    Top = 132
    Width = 180
    Height = 40
    Caption = 'パネルの見出し'
    Font.Height = -14
    Font.Name = 'ＭＳ Ｐゴシック'
  end
  object MStory: TMemo
    Left = 204
    Top = 132
    Width = 204
    Height = 116
    BorderStyle = bsNone
    Color = clWhite
    ReadOnly = True
    ScrollBars = ssVertical
    Font.Height = -15
    Font.Name = 'ＭＳ ゴシック'
  end
  object Shot: TTimer
    Enabled = False
    Interval = 700
    OnTimer = ShotTimer
  end
end
)";

} // namespace

int main(int argc, char** argv) {
    // Other arguments are ignored and the window is simply shown.
    if (argc == 3 &&
        (std::strcmp(argv[1], "--screenshot") == 0 || std::strcmp(argv[1], "--box") == 0)) {
        screenshotFile = argv[2];
        withBox = std::strcmp(argv[1], "--box") == 0;
    }
    TApplication application;
    application.Initialize();
    // The classes and the description are registered before CreateForm, which needs them to build
    // the form. The description goes under the class's own name.
    RegisterPlatformClasses();
    RegisterClass(TDemoForm::StaticClass());
    RegisterWindowDescription("TDemoForm", demoDescription, "Demo.form");
    TDemoForm* demo = nullptr;
    application.SetTitle("見本"_sjis);
    application.CreateForm(demo);
    application.Run();
    return 0;
}
