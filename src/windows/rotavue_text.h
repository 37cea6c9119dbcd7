// Text input: the text tool's small window, always on top and modeless. It holds the text and its
// font; OK merges the text into the spin area, Cancel (Esc, the close box) drops it.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TForm1;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(TForm1* owner);

    QLineEdit* Edit1 = nullptr;      // the text; its font is the text's font
    QPushButton* Button3 = nullptr;  // "Style"
    QPushButton* Button1 = nullptr;  // "OK", default
    QPushButton* Button2 = nullptr;  // "Cancel"

    void FormShow();
    void FormActivate();
    void Edit1Change();
    void Button3Click();
    void Button1Click();
    void Button2Click();

    // Esc and the close box: as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    TForm1* owner_;
};
