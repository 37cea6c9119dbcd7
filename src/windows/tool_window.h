// The main window as the picture tools and the long document operations see it.
#pragma once

#include "document/feedback.h"
#include "tools/tool.h"

class TForm1;

namespace rv {
struct MainControls;
}

// The tools' context: the session's document, the view and the window's picture control and
// palette strip.
class ToolWindow final : public rv::ToolContext {
public:
    explicit ToolWindow(TForm1& form) : form_(form) {}
    rv::Document& document() override;
    rv::LayerBitmap& view() override;
    rv::Feedback& feedback() override;
    void redrawView(const QRect& r) override;
    void repaint(const QRect& r) override;
    void setPictureHint(const QString& hint) override;
    void paletteChanged() override;
    void startText(bool inSpinColor) override;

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
