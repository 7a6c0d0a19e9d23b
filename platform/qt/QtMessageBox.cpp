/*
 * Builds a box from the request, runs it until it is answered and turns the button pressed into
 * the platform's result.
 */
#include "QtMessageBox.h"

#include "QtBridge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

TMsgBoxResult qtMessageBox(const TMsgBoxRequest& request) {
    // Becomes null if that window is destroyed while the box is open, since exec runs an event
    // loop in which other code goes on.
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(toQString(request.Caption));
    box.setText(toQString(request.Text));
    switch (request.Icon) {
    case TMsgBoxIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgBoxIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgBoxIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgBoxIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (request.Buttons == TMsgBoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The buttons exist only once setStandardButtons has made them, so their texts are set
        // after it.
        box.button(QMessageBox::Yes)->setText(QString::fromUtf8("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QString::fromUtf8("いいえ(&N)"));
        // Enter at first, and Esc or the close box at any time, answer No.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QString::fromUtf8("OK"));
    }
    const int answer = box.exec();
    if (active)
        active->activateWindow();
    // With one button, closing the box by Esc also counts as Ok.
    if (request.Buttons == TMsgBoxButtons::Ok)
        return TMsgBoxResult::Ok;
    return answer == QMessageBox::Yes ? TMsgBoxResult::Yes : TMsgBoxResult::No;
}
