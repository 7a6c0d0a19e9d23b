// TFrmSelect: the selection window. Over its background picture it shows a
// thumbnail button for each comic of the catalogue, placed and sized by the
// settings, and a quit button; a click on a thumbnail opens that comic on the
// viewer.
#pragma once

#include "CmprsBtn.h"
#include "Form.h"
#include "TechBtn.h"
#include "TechPnl.h"

class TFrmSelect : public TForm {
public:
    explicit TFrmSelect(TComponent* owner) : TForm(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Places the controls and loads the thumbnails, reading their places
    // through the viewer's settings component.
    void LayoutSelector();
    // Thumbnail n (1 to 6): the n-th child of PSelect.
    TTechButton* Thumbnail(int n) const;
    // Shows the selection screen, named to a screen reader as it appears.
    void ShowScreen();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, TKeyCode& Key, TShiftState Shift);
    void ISampleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BQuitMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TTechPanel* PSelect = nullptr;
    TTechButton* ISample1 = nullptr;
    TTechButton* ISample2 = nullptr;
    TTechButton* ISample3 = nullptr;
    TTechButton* ISample4 = nullptr;
    TTechButton* ISample5 = nullptr;
    TTechButton* ISample6 = nullptr;
    TCmprsBtn* BQuit = nullptr;
    TTechPanel* PSampleBuf = nullptr;
};

extern TFrmSelect* FrmSelect;
