#include "exporting/frame_images.h"

#include "exporting/smooth_frames.h"

#include <QBuffer>

namespace rv {

QString SpinFrameFileName(int phase)
{
    return QStringLiteral("frame-%1.png").arg(phase, 2, 10, QLatin1Char('0'));
}

QByteArray SpinFramePng(const Document& doc, int frame, int scale, int smooth)
{
    LayerBitmap view;
    ComposeSmoothFrame(doc, frame, smooth, view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage image = view.image().convertToFormat(QImage::Format_RGB888);
    (scale == 1 ? image : image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .save(&buffer, "PNG");
    return bytes;
}

} // namespace rv
