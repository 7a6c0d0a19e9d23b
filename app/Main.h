// TFrmMain: the viewer window, the application's main window. Its left half
// shows the comic's title, sample picture, data text, story and counter with
// the page and comic arrows and the buy, select and quit buttons; its right
// half the current page, over which the buy panel opens. At start-up the
// opening picture covers it for two seconds.
#pragma once

#include "CmprsBtn.h"
#include "CmprsImg.h"
#include "Form.h"
#include "Image.h"
#include "IniGT.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "TechBtn.h"
#include "TechPnl.h"
#include "Timer.h"

#include <string>
#include <vector>

class TFrmMain : public TForm {
public:
    explicit TFrmMain(TComponent* owner) : TForm(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Places the controls and loads the fixed pictures; ends with ReadCatalogue.
    void LayoutViewer();
    // Shows comic n (1 to ComicCount) at page 1.
    void OpenComic(int n);
    // Opens (true) or closes (false) the buy panel.
    void ShowBuyPanel(bool show);
    // The story's display lines as MStory lays them out.
    std::vector<std::string> StoryDisplayLines() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, TKeyCode& Key, TShiftState Shift);
    void TmrTimer(TObject* Sender);
    void POpenClick(TObject* Sender);
    void BLRMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BLRSkipMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BBuyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BSelectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BQuitMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TTechPanel* PMain = nullptr;
    TTechButton* BBuy = nullptr;
    TTechButton* BSelect = nullptr;
    TTechButton* BQuit = nullptr;
    TLabel* LComicNo = nullptr;
    TCmprsBtn* BRight = nullptr;
    TCmprsBtn* BLeft = nullptr;
    TCmprsBtn* BRightSkip = nullptr;
    TCmprsBtn* BLeftSkip = nullptr;
    TImage* ISample = nullptr;
    TLabel* LStory = nullptr;
    TCompressedImage* BLeftDis = nullptr;
    TCompressedImage* BLeftSkipDis = nullptr;
    TCompressedImage* BRightSkipDis = nullptr;
    TCompressedImage* BRightDis = nullptr;
    TMemo* MData = nullptr;
    TTechPanel* PTitle = nullptr;
    TTechPanel* PSub = nullptr;
    TTechPanel* PBuy = nullptr;
    TMemo* MBuy = nullptr;
    TTechPanel* POpen = nullptr;
    TPanel* PBBuy = nullptr;
    TCmprsBtn* IBuy1 = nullptr;
    TCmprsBtn* IBuy2 = nullptr;
    TMemo* MStory = nullptr;
    TIniGT* Ini = nullptr;
    TTimer* Tmr = nullptr;

private:
    void showPage();
    TControl* controlForKey(TKeyCode key, TShiftState shift) const;
};

extern TFrmMain* FrmMain;
