#include "document/view.h"

namespace rv {

namespace {

// The pending text's effect on the spin area at (x, y).
bool textSpinPixel(const Document& doc, int x, int y)
{
    const bool area = doc.SpinAreaLayer->isWhite(x, y);
    const bool glyph = doc.TextImage.image.isWhite(x - doc.TextX, y - doc.TextY);
    if (!doc.TextInSpinColor && doc.TextImage.Width != 0) return area && !glyph;
    return area || glyph;
}

// A one-pixel border of the text's extent, hatched with diagonal dashes in the spin-area colour.
void drawTextFrame(const Document& doc, LayerBitmap& view)
{
    const int w = doc.TextImage.Width, h = doc.TextImage.Height;
    if (w <= 0 || h <= 0) return;
    const int left = doc.TextX, top = doc.TextY, right = left + w - 1, bottom = top + h - 1;
    auto plot = [&](int px, int py) {
        view.setPixel(px, py, ((px - py) & 7) < 4 ? doc.SpinAreaColor : kBlack);
    };
    for (int px = left; px <= right; ++px) {
        plot(px, top);
        plot(px, bottom);
    }
    for (int py = top; py <= bottom; ++py) {
        plot(left, py);
        plot(right, py);
    }
}

}  // namespace

void RedrawView(const Document& doc, LayerBitmap& view, const ViewOptions& options, int x, int y, int width, int height)
{
    if (!doc.loaded()) return;
    const QRect r = QRect(x, y, width, height).intersected(QRect(0, 0, kPictureWidth, kPictureHeight));
    if (r.isEmpty()) {
        if (options.showSpin && options.setupPage && doc.TextPending) drawTextFrame(doc, view);
        return;
    }
    const std::uint32_t spinColor = doc.SpinAreaColor | 0xFF000000u;
    const std::uint64_t* area = doc.SpinAreaLayer->words();
    const bool overlay = options.showSpin;
    const bool pendingText = overlay && options.setupPage && doc.TextPending;
    for (int py = r.top(); py <= r.bottom(); ++py) {
        std::uint32_t* dst = view.scanLine(py);
        const std::uint32_t* pic = doc.InputImage->scanLine(py);
        const std::uint32_t* frame = doc.SpinFrames[0]->scanLine(py);
        const std::uint64_t* areaRow = area + py * MaskBitmap::kWordsPerRow;
        for (int px = r.left(); px <= r.right(); ++px) {
            std::uint32_t v = options.showPicture ? (pic[px] | 0xFF000000u) : 0xFF000000u;
            if (overlay) {
                const bool spin = pendingText ? textSpinPixel(doc, px, py) : ((areaRow[px >> 6] >> (px & 63)) & 1u);
                if (spin) v = options.setupPage ? spinColor : (frame[px] | 0xFF000000u);
            }
            dst[px] = v;
        }
    }
    if (pendingText) drawTextFrame(doc, view);
}

}  // namespace rv
