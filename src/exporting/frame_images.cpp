#include "exporting/frame_images.h"

#include "animation/spinning.h"

#include <QBuffer>

namespace rv {

QString SpinFrameFileName(int phase)
{
    return QStringLiteral("frame-%1.png").arg(phase, 2, 10, QLatin1Char('0'));
}

QByteArray SpinFramePng(const Document& doc, int phase, int scale)
{
    LayerBitmap view;
    ComposeSpinView(doc, phase, view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage frame = view.image().convertToFormat(QImage::Format_RGB888);
    (scale == 1 ? frame : frame.scaled(frame.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .save(&buffer, "PNG");
    return bytes;
}

} // namespace rv
