// Text input: the text tool's small window.
#pragma once

#include <QDialog>

class TForm1;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(TForm1* owner);

private:
    TForm1* owner_;
};
