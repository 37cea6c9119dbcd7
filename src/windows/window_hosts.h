// The main window as its parts see it: the picture tools, the long document operations and the
// save flow, each through an interface of what it needs.
#pragma once

#include "document/feedback.h"
#include "save_flow.h"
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

// What the save flow reaches of the window: its boxes, cursor, Timer2, progress and status bar.
class WindowSaveHost final : public rv::SaveFlowHost {
public:
    explicit WindowSaveHost(TForm1& form) : form_(form) {}
    QWidget& window() override;
    rv::ui::Dialogs& dialogs() override;
    rv::Feedback& feedback() override;
    void pointerTakenAway() override;
    void stopSpinning() override;
    void showBusy(bool busy) override;
    void armDeferredSave() override;
    void disarmDeferredSave() override;
    void hideProgress() override;
    void saved(const QString& path, const rv::SessionUpdate& shown, const QString& report) override;
    void runStep(rv::AfterSave step) override;

private:
    TForm1& form_;
};
