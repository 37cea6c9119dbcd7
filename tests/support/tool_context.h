// The picture tools' context over a document and a view of its own, without a window: the view is
// recomposed as on the setup page with the picture and the overlay showing.
#pragma once

#include "document/view.h"
#include "tools/tool.h"
#include "workspace/text_tool.h"

namespace rv::test {

class BareToolContext : public ToolContext {
public:
    explicit BareToolContext(Document& doc) : doc_(doc) { redrawView(view_.rect()); }

    Document& document() override { return doc_; }
    LayerBitmap& view() override { return view_; }
    Feedback& feedback() override { return feedback_; }
    void redrawView(const QRect& r) override
    {
        RedrawView(doc_, view_, ViewOptions{}, r.x(), r.y(), r.width(), r.height());
    }
    void repaint(const QRect& r) override { repainted |= r; }
    void setPictureHint(const QString& text) override { hint = text; }
    void paletteChanged() override { paletteShown = true; }
    void startText(bool inSpinColor) override { StartText(doc_, inSpinColor); }

    QRect repainted;           // the union of the rectangles shown
    QString hint;              // the picture's hint last set
    bool paletteShown = false; // the palette strip was asked to follow

private:
    Document& doc_;
    LayerBitmap view_;
    Feedback feedback_;
};

} // namespace rv::test
