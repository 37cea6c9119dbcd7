// What the picture tools reach besides the document, without a window: a view of its own,
// recomposed as on the setup page with the picture and the overlay showing, and a record of what
// the tools asked for.
#pragma once

#include "document/view.h"
#include "tools/tool.h"

namespace rv::test {

class BareToolHost : public ToolHost {
public:
    // doc: the document the view shows (the session's).
    explicit BareToolHost(const Document& doc) : doc_(doc) { redrawView(view_.rect()); }

    LayerBitmap& view() override { return view_; }
    Feedback& feedback() override { return feedback_; }
    void redrawView(const QRect& r) override
    {
        RedrawView(doc_, view_, ViewOptions{}, r.x(), r.y(), r.width(), r.height());
    }
    void repaint(const QRect& r) override { repainted |= r; }
    void setPictureHint(const QString& text) override { hint = text; }
    void paletteChanged() override { paletteShown = true; }

    QRect repainted;           // the union of the rectangles shown
    QString hint;              // the picture's hint last set
    bool paletteShown = false; // the palette strip was asked to follow

private:
    const Document& doc_;
    LayerBitmap view_;
    Feedback feedback_;
};

} // namespace rv::test
