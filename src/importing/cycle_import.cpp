#include "importing/cycle_import.h"

#include "document/file_access.h"

#include "document/errors.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace rv {

namespace {

// The colour picture of an IFF source is reduced, by averaging blocks of pixels, to no more pixels.
constexpr qint64 kMaxColorSourcePixels = 4'000'000;

// The largest file read: an uncompressed picture of the most pixels with a mask plane, and its chunks.
constexpr qint64 kMaxIffFileBytes = kMaxImportPixels / 8 * 9 + (qint64(1) << 20);

// A range whose colours move in the file's own player.
bool cycles(const CycleRange& r)
{
    return r.active && r.rate > 0 && r.high > r.low;
}

int component(ColorValue c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// The picture in colours, reduced by a factor of f: each pixel the mean of an f x f block.
QImage colorImage(const IffPicture& picture)
{
    int f = 1;
    while (qint64(picture.width / f) * (picture.height / f) > kMaxColorSourcePixels)
        f *= 2;
    const int w = (picture.width + f - 1) / f, h = (picture.height + f - 1) / f;
    std::array<ColorValue, 256> colors{};
    std::copy(picture.palette.begin(), picture.palette.end(), colors.begin());
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    std::vector<int> sums(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y * f; sy < std::min(picture.height, (y + 1) * f); ++sy) {
            const std::uint8_t* row = picture.indexes.data() + std::size_t(sy) * std::size_t(picture.width);
            for (int sx = 0; sx < picture.width; ++sx) {
                const ColorValue c = colors[row[sx]];
                int* sum = &sums[std::size_t(sx / f) * 4];
                sum[0] += component(c, 0);
                sum[1] += component(c, 8);
                sum[2] += component(c, 16);
                ++sum[3];
            }
        }
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int* sum = &sums[std::size_t(x) * 4];
            const int n = sum[3];
            dst[x] = qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
        }
    }
    return image;
}

IffPicture readIff(QIODevice& file)
{
    if (file.size() > kMaxIffFileBytes) throw RejectedFile(QStringLiteral("Picture data are damaged or incomplete"));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) throw errorFromErrno(EIO);
    return DecodeIff(bytes, kMaxImportPixels);
}

} // namespace

bool isSpinnableRange(const CycleRange& range)
{
    return cycles(range) && range.length() <= kMaxSpinColors;
}

int defaultCycleRange(const std::vector<CycleRange>& cycles)
{
    int best = -1;
    for (int i = 0; i < int(cycles.size()); ++i)
        if (isSpinnableRange(cycles[i]) && (best < 0 || cycles[i].length() > cycles[best].length())) best = i;
    return best;
}

QString unspinnableReason(const CycleRange& range)
{
    if (!range.active) return QStringLiteral("inactive");
    if (range.rate == 0) return QStringLiteral("not spinning");
    if (!isSpinnableRange(range)) return QStringLiteral("not spinnable");
    return QString();
}

QString describeCycleRange(const CycleRange& range)
{
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    QString text = QStringLiteral("entries %1-%2 (%3), %4, %5 steps a second")
                       .arg(range.low)
                       .arg(range.high)
                       .arg(range.length())
                       .arg(range.reverse ? QStringLiteral("reverse") : QStringLiteral("forward"))
                       .arg(numbers.toString(range.rate * 60.0 / 16384, 'f', 1));
    if (const QString reason = unspinnableReason(range); !reason.isEmpty()) text += QStringLiteral(", ") + reason;
    return text;
}

QString cycleRangeCount(qsizetype count, bool other)
{
    return QStringLiteral("%1 %2cycle %3")
        .arg(count)
        .arg(other ? QStringLiteral("other ") : QString())
        .arg(count == 1 ? QStringLiteral("range") : QStringLiteral("ranges"));
}

std::vector<std::uint8_t> FitIndexes(const IffPicture& picture, ImportFit fit, std::uint8_t border)
{
    const QSize frame(kPictureWidth, kPictureHeight);
    if (QSize(picture.width, picture.height) == frame) return picture.indexes; // taken as it is
    const Qt::AspectRatioMode mode = fit == ImportFit::Stretch ? Qt::IgnoreAspectRatio
                                     : fit == ImportFit::Fill  ? Qt::KeepAspectRatioByExpanding
                                                               : Qt::KeepAspectRatio;
    const QSize scaled = QSize(picture.width, picture.height).scaled(frame, mode);
    const int sw = std::max(1, scaled.width()), sh = std::max(1, scaled.height());
    // Where the frame's pixel (0, 0) falls in the scaled picture: negative where a border surrounds it.
    const int left = (sw - kPictureWidth) / 2, top = (sh - kPictureHeight) / 2;
    // The source column under the centre of each frame column, -1 on the border.
    std::array<int, kPictureWidth> columns;
    for (int x = 0; x < kPictureWidth; ++x) {
        const qint64 s = x + left;
        columns[std::size_t(x)] = s < 0 || s >= sw ? -1 : int((2 * s + 1) * picture.width / (2 * qint64(sw)));
    }
    std::vector<std::uint8_t> out(kPixelCount, border);
    for (int y = 0; y < kPictureHeight; ++y) {
        const qint64 s = y + top;
        if (s < 0 || s >= sh) continue;
        const qint64 sy = (2 * s + 1) * picture.height / (2 * qint64(sh));
        const std::uint8_t* row = picture.indexes.data() + sy * picture.width;
        std::uint8_t* dst = out.data() + y * kPictureWidth;
        for (int x = 0; x < kPictureWidth; ++x)
            if (columns[std::size_t(x)] >= 0) dst[x] = row[columns[std::size_t(x)]];
    }
    return out;
}

std::uint8_t nearestOrdinaryEntry(const std::vector<ColorValue>& palette, const CycleRange& range, ColorValue color)
{
    int best = -1, bestDistance = 0;
    for (int i = 0; i < 256; ++i) {
        if (i >= range.low && i <= range.high) continue;
        const ColorValue c = i < int(palette.size()) ? palette[std::size_t(i)] : kBlack;
        int distance = 0;
        for (int shift : {0, 8, 16})
            distance += std::abs(component(c, shift) - component(color, shift));
        if (best < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return std::uint8_t(std::max(best, 0));
}

QuantizedPicture CyclingPicture(const IffPicture& picture, const CycleRange& range, const ImportOptions& options)
{
    const int n = range.length();
    const int first = 256 - n;
    auto entry = [&](int i) { return i < int(picture.palette.size()) ? picture.palette[std::size_t(i)] : kBlack; };
    // Where each source index goes: ordinary entries keep their order below the spin slots; a range
    // entry goes to the slot whose spinning moves its colour as the range does. The spinning moves
    // slot (i + p) mod N to the pixels of slot i at phase p, which is a reverse cycle of the slots.
    std::array<std::uint8_t, 256> to{};
    QuantizedPicture out;
    out.palette.assign(256, kBlack);
    out.spinCount = n;
    for (int i = 0; i < 256; ++i) {
        if (i < range.low)
            to[std::size_t(i)] = std::uint8_t(i);
        else if (i > range.high)
            to[std::size_t(i)] = std::uint8_t(i - n);
        else
            to[std::size_t(i)] = std::uint8_t(first + (range.reverse ? i - range.low : range.high - i));
        out.palette[to[std::size_t(i)]] = entry(i);
    }
    const std::uint8_t border = nearestOrdinaryEntry(picture.palette, range, options.border);
    out.indexes = FitIndexes(picture, options.fit, border);
    for (std::uint8_t& v : out.indexes)
        v = to[v];
    return out;
}

bool isIffFile(const QString& path)
{
    QFile file;
    try {
        openInputFile(file, path);
    } catch (const FileFailure&) {
        return false;
    }
    return looksLikeIff(file.peek(4));
}

IffPicture ReadIffFile(const QString& path)
{
    QFile file;
    openInputFile(file, path);
    return readIff(file);
}

ImportSource ReadIffImportSource(QIODevice& file, const QString& path)
{
    auto picture = std::make_shared<IffPicture>(readIff(file));
    ImportSource source;
    source.path = path;
    source.size = QSize(picture->width, picture->height);
    source.cycling = std::move(picture);
    return source;
}

QuantizedPicture CyclingImportResult(const ImportSource& source, const ImportOptions& options)
{
    const std::vector<CycleRange>& ranges = source.cycling->cycles;
    const int chosen = options.cycleRange == kDefaultCycleRange ? defaultCycleRange(ranges) : options.cycleRange;
    if (chosen < 0 || chosen >= int(ranges.size()) || !isSpinnableRange(ranges[std::size_t(chosen)])) {
        QuantizedPicture result =
            QuantizePicture(FitPicture(colorImage(*source.cycling), options.fit, options.border), options);
        // Ranges that would spin but for their rate of 0 are active ranges of 2 to 32 colours all the same.
        const bool stillOnes = std::any_of(ranges.begin(), ranges.end(), [](const CycleRange& r) {
            return r.active && r.length() >= 2 && r.length() <= kMaxSpinColors;
        });
        if (!ranges.empty())
            result.note =
                defaultCycleRange(ranges) >= 0 ? QStringLiteral("Cycle ranges dropped.")
                : stillOnes
                    ? QStringLiteral("Cycle ranges dropped: none is an active, spinning range of 2 to 32 colors.")
                    : QStringLiteral("Cycle ranges dropped: none is an active range of 2 to 32 colors.");
        return result;
    }
    QuantizedPicture result = CyclingPicture(*source.cycling, ranges[std::size_t(chosen)], options);
    // The ranges whose motion is lost: the other ones that spin in the file's own player.
    const auto others = std::count_if(ranges.begin(), ranges.end(), cycles) - 1;
    if (others > 0) result.note = cycleRangeCount(others, true) + QStringLiteral(" dropped.");
    return result;
}

} // namespace rv
