// Pointer handling on the picture: the mapping to picture pixels, the button flags of a stroke and
// the status position; the tool that ToolCode chooses does the rest through the window's context.
#include "rotavue_main.h"

#include "tools/picture_mapping.h"
#include "tools/tool_objects.h"
#include "tools/tool_table.h"

#include <QLabel>

using namespace rv;

class TForm1::ToolWindow final : public ToolContext {
public:
    explicit ToolWindow(TForm1& form) : form_(form) {}
    Document& document() override { return form_.doc; }
    LayerBitmap& view() override { return form_.view; }
    Feedback& feedback() override { return form_; }
    void redrawView(const QRect& r) override { form_.RedrawView(r.x(), r.y(), r.width(), r.height()); }
    void repaint(const QRect& r) override { form_.ShowImage->updateImageRect(r); }
    void setPictureHint(const QString& hint) override { form_.setShowImageHint(hint); }
    void paletteChanged() override { form_.DrawPalettes(); }
    void startText() override { form_.startText(); }

private:
    TForm1& form_;
};

void TForm1::setPointer(int x, int y)
{
    const QPoint p = mapToPicture(QPoint(x, y), ShowImage->width(), ShowImage->height());
    doc.PointerX = p.x();
    doc.PointerY = p.y();
}

void TForm1::ShowImageMouseDown(Qt::MouseButton button, bool shift, int x, int y)
{
    noteStrokeStart();
    if (!doc.loaded()) return;
    setUpPictureEvents();
    if (doc.Spinning) return;
    setPointer(x, y);
    const bool strokeRunning = doc.LeftButtonDown || doc.RightButtonDown;
    if (button == Qt::RightButton) doc.RightButtonDown = true;
    else if (button == Qt::LeftButton) doc.LeftButtonDown = true;
    else return;  // the middle button draws nothing
    ToolWindow context(*this);
    tools.press(context, shift, strokeRunning);
}

void TForm1::ShowImageMouseMove(bool shift, int x, int y)
{
    if (!doc.loaded() || doc.Spinning) return;
    setPointer(x, y);
    StatusPanel1->setText(QStringLiteral("X=%1 Y=%2").arg(doc.PointerX).arg(doc.PointerY));
    ToolWindow context(*this);
    tools.move(context, shift);
}

void TForm1::ShowImageMouseUp(Qt::MouseButton, bool shift, int x, int y)
{
    if (!doc.loaded() || doc.Spinning) return;
    setPointer(x, y);
    if (!doc.LeftButtonDown && !doc.RightButtonDown) return;
    ToolWindow context(*this);
    tools.release(context, shift);
    // The first release ends the stroke, whichever button it is.
    doc.LeftButtonDown = false;
    doc.RightButtonDown = false;
    RedrawWholeView();
    endStroke();
}

void TForm1::seedSprayRandom(std::uint32_t seed)
{
    dynamic_cast<SprayTool&>(tools.tool(kSprayTool)).seed(seed);
}
