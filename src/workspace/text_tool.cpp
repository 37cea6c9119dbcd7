/*
 * Carries out the text tool's steps on the document. StartText resets the pending text and its
 * raster, PlaceText moves it, and CommitText or CancelText ends it. RenderText draws the glyphs
 * into the raster's image, and CommitText hands that raster to ApplyText to merge into the spin
 * area.
 */
#include "workspace/text_tool.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace rv {

QFont defaultTextFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void RenderText(TextRaster& raster, const QString& text, const QFont& font)
{
    QImage& image = raster.image.image();
    QFont f(font);
    // Anti-aliasing is switched off so glyph pixels come out pure white on black, with no grey
    // edges to round.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    const QFontMetrics metrics(f, &image);
    // The extent is clamped to the picture size, so a long text never claims more than the raster
    // holds.
    raster.Width = std::min(text.isEmpty() ? 0 : metrics.horizontalAdvance(text), kPictureWidth);
    raster.Height = std::min(metrics.height(), kPictureHeight);
    raster.image.fill(false);
    if (text.isEmpty()) return;
    QPainter p(&image);
    p.setFont(f);
    p.setPen(Qt::white);
    // The baseline sits at the ascent so the top of the text lands on row 0.
    p.drawText(QPoint(0, metrics.ascent()), text);
}

void StartText(Document& doc, bool inSpinColor)
{
    doc.TextPending = true;
    doc.TextX = 0;
    doc.TextY = 0;
    doc.TextInSpinColor = inSpinColor;
    RenderText(doc.TextImage, QString(), defaultTextFont());
}

void PlaceText(Document& doc, QPoint at)
{
    // The pointer moves with the text so both report the same position.
    doc.PointerX = doc.TextX = at.x();
    doc.PointerY = doc.TextY = at.y();
}

void CommitText(Document& doc)
{
    doc.TextPending = false;
    ApplyText(doc, *doc.SpinAreaLayer);
}

void CancelText(Document& doc)
{
    doc.TextPending = false;
    doc.TextImage.Width = 0;
    doc.TextImage.Height = 0;
}

}  // namespace rv
