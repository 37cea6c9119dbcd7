/*
 * Frees a document's owned layers, stamps the pending text into a spin mask, and builds window
 * captions from the file name in a path.
 */
#include "document/document.h"

namespace rv {

void Document::releaseLayers()
{
    PixelBuffer.reset();
    SpinAreaLayer.reset();
    for (auto& layer : SpinColorLayers) layer.reset();
    PreviewFrame.reset();
    InputImage.reset();
}

void ApplyText(const Document& doc, MaskBitmap& spin)
{
    const QPoint at(doc.TextX, doc.TextY);
    if (doc.TextInSpinColor) {
        spin.drawAt(doc.TextImage.image, at, RasterOp::Or);
        return;
    }
    // Inverting a copy leaves the text raster untouched, and the AND then clears the pixels the
    // glyphs set.
    MaskBitmap holes = doc.TextImage.image;
    holes.invert();
    spin.drawAt(holes, at, RasterOp::And);
}

QString fileNamePart(const QString& path)
{
    // With no slash lastIndexOf gives -1, so "a.bmp" comes back whole; "x/a.bmp" gives "a.bmp".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString documentCaption(const QString& path) { return QStringLiteral("Rotavue (%1)").arg(fileNamePart(path)); }

QString importedCaption(const QString& path)
{
    return QStringLiteral("Rotavue (%1, not saved)").arg(fileNamePart(path));
}

}  // namespace rv
