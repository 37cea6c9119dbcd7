// The main window as the picture tools and the long document operations see it.
#pragma once

#include "document/feedback.h"
#include "tools/tool.h"

class TForm1;

namespace rv {
struct MainControls;
}

// What the tools reach of the window: the view, the picture control and the palette strip.
class WindowToolHost final : public rv::ToolHost {
public:
    explicit WindowToolHost(TForm1& form) : form_(form) {}
    rv::LayerBitmap& view() override;
    rv::Feedback& feedback() override;
    void redrawView(const QRect& r) override;
    void repaint(const QRect& r) override;
    void setPictureHint(const QString& hint) override;
    void paletteChanged() override;

private:
    TForm1& form_;
};

// The caption and progress of long operations: the window's title and its progress bar.
class WindowFeedback final : public rv::Feedback {
public:
    WindowFeedback(QWidget& window, const rv::MainControls& controls) : window_(window), controls_(controls) {}
    void setCaption(const QString& text) override;
    void showProgress(bool visible) override;
    void setProgress(int percent) override;

private:
    QWidget& window_;
    const rv::MainControls& controls_;
};
