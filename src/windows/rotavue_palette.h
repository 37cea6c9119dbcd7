// Palette Edit: the spin colours and their number. Works on its own copy, taken from the main window
// each time it opens (GetSpinColors) and handed back by OK (SetSpinColors).
#pragma once

#include "animation/palette_edit.h"

#include <QDialog>
#include <QImage>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TForm1;

namespace rv::ui {
class ColorPanel;
class ImageControl;
}  // namespace rv::ui

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TForm1* owner);

    // ---- Controls ----
    rv::ui::ImageControl* Image1 = nullptr;  // the colour strip
    QLabel* Label1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    rv::ui::ColorPanel* Panel1 = nullptr;
    rv::ui::ColorPanel* Panel2 = nullptr;
    QScrollBar* RScroll1 = nullptr;
    QScrollBar* GScroll1 = nullptr;
    QScrollBar* BScroll1 = nullptr;
    QScrollBar* RScroll2 = nullptr;
    QScrollBar* GScroll2 = nullptr;
    QScrollBar* BScroll2 = nullptr;
    QLineEdit* Edit1 = nullptr;  // red, green, blue of Color 1
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;  // red, green, blue of Color 2
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // Cancel

    const rv::PaletteEdit& work() const { return edit; }

    // ---- Handlers ----
    void FormActivate();  // each time the dialog opens
    void Button1Click();
    void Image1MouseDown(int x);
    void Image1MouseMove(int x);
    void Image1MouseUp(int x);
    void RScroll1Change() { ScrollChange(rv::Channel::Red, true); }
    void GScroll1Change() { ScrollChange(rv::Channel::Green, true); }
    void BScroll1Change() { ScrollChange(rv::Channel::Blue, true); }
    void RScroll2Change() { ScrollChange(rv::Channel::Red, false); }
    void GScroll2Change() { ScrollChange(rv::Channel::Green, false); }
    void BScroll2Change() { ScrollChange(rv::Channel::Blue, false); }
    void SpinEdit1Change();
    // Edit1Change..Edit6Change share one shape: the box and the bar beside it.
    void EditChange(QLineEdit* box, QScrollBar* bar);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void buildGroup(QGroupBox* group, std::array<QScrollBar*, 3>& bars, std::array<QLineEdit*, 3>& boxes);
    void wireHandlers();
    void ScrollChange(rv::Channel channel, bool colorOneBar);
    void DrawColorStrip();
    void ShowSelectedColors();
    void setCaptions();
    void showChannels(const std::array<QScrollBar*, 3>& bars, const std::array<QLineEdit*, 3>& boxes, rv::ColorValue c);

    TForm1* owner_;
    rv::PaletteEdit edit;
    bool ShowingSelection = false;
    QImage strip;  // Image1's raster
    std::array<QScrollBar*, 3> bars1{};
    std::array<QScrollBar*, 3> bars2{};
    std::array<QLineEdit*, 3> boxes1{};
    std::array<QLineEdit*, 3> boxes2{};
};
