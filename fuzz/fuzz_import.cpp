// libFuzzer target for importing a picture: any bytes are either refused with a FileFailure or are
// decoded within the import's bounds, and every fit of what was decoded is quantised into a sound
// 320x200 picture of palette indexes.
#include "fuzz_support.h"
#include "document/errors.h"
#include "importing/import_picture.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using rv::fuzz::require;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return rv::fuzz::startQuietApplication(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No copy: a read past the end of the input lands outside the fuzzer's buffer.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    rv::ImportSource source;
    try {
        source = rv::DecodeImportSource(device, QStringLiteral("fuzz"));
    } catch (const rv::FileFailure&) {
        return 0;
    }
    require(!source.image.isNull() && source.image.format() == QImage::Format_ARGB32_Premultiplied,
            "a decoded picture in 32 bits");
    require(qint64(source.size.width()) * source.size.height() <= rv::kMaxImportPixels, "within the pixel limit");
    for (rv::ImportFit fit : {rv::ImportFit::Inside, rv::ImportFit::Fill, rv::ImportFit::Stretch}) {
        rv::ImportOptions options;
        options.fit = fit;
        options.colors = 16;
        const rv::QuantizedPicture picture = rv::ImportResult(source, options);
        require(picture.indexes.size() == std::size_t(rv::kPixelCount), "64000 indexes");
        require(!picture.palette.empty() && picture.palette.size() <= 16, "the colours asked for at most");
        for (std::uint8_t i : picture.indexes)
            require(i < picture.palette.size(), "every index in the palette");
    }
    return 0;
}
