#include "exporting/frame_images.h"

#include "animation/spinning.h"

#include <QBuffer>

namespace rv {

QString SpinFrameFileName(int phase)
{
    return QStringLiteral("frame-%1.png").arg(phase, 2, 10, QLatin1Char('0'));
}

QByteArray SpinFramePng(const Document& doc, int phase)
{
    LayerBitmap view;
    ComposeSpinView(doc, phase, view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    view.image().convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG");
    return bytes;
}

} // namespace rv
