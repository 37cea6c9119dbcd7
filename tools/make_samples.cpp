// Writes the bundled sample pictures: waterfall.bmp, a 320x200 256-colour scene with sky, cliffs, a
// waterfall and a pool, whose palette has ramps that are pleasant to spin; and waterfall-spin.bmp,
// the same scene saved by the program's own saving code with the waterfall and its foam as the spin
// area, painted in bands of a water-coloured ramp, ready to play.
//   make_samples OUTPUT_DIR
#include "document/errors.h"
#include "document/loading.h"
#include "document/saving.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using Palette = std::array<std::uint32_t, 256>;  // 0x00BBGGRR

std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16); }

// Palette: 0..63 sky, 64..127 rock and grass, 128..191 water, 192..223 foam, 224..255 unused grey.
Palette makePalette()
{
    Palette p{};
    for (int i = 0; i < 64; ++i) p[i] = rgb(40 + i * 2, 90 + i * 2, 170 + i);
    for (int i = 0; i < 32; ++i) p[64 + i] = rgb(60 + i * 3, 50 + i * 3, 40 + i * 2);
    for (int i = 0; i < 32; ++i) p[96 + i] = rgb(20 + i * 2, 90 + i * 3, 20 + i);
    for (int i = 0; i < 64; ++i) p[128 + i] = rgb(10 + i, 60 + i * 2, 120 + i * 2);
    for (int i = 0; i < 32; ++i) p[192 + i] = rgb(180 + i * 2, 210 + i, 230 + i / 2);
    for (int i = 0; i < 32; ++i) p[224 + i] = rgb(i * 8, i * 8, i * 8);
    return p;
}

bool inFall(int x, int y) { return x >= 150 && x < 176 && y >= 60 && y < 150; }
bool inFoam(int x, int y) { return x >= 140 && x < 186 && y >= 150 && y < 162; }

std::uint8_t pixelAt(int x, int y)
{
    const double ridge = 70 + 18 * std::sin(x * 0.045) + 9 * std::sin(x * 0.13 + 1.0);
    const double noise = std::sin(x * 12.9898 + y * 78.233) * 43758.5453;
    const int grain = int((noise - std::floor(noise)) * 6);
    if (inFall(x, y)) return std::uint8_t(192 + ((y * 3 + x) % 32));
    if (y < ridge) return std::uint8_t(std::min(63, y * 63 / 80));
    if (y < 150) {
        const bool grass = y < ridge + 8 || (x < 60 && y > 120);
        return grass ? std::uint8_t(96 + std::min(31, (y - int(ridge)) * 2 + grain))
                     : std::uint8_t(64 + std::min(31, (y % 37) + grain));
    }
    if (inFoam(x, y)) return std::uint8_t(192 + ((x + y * 5) % 32));
    return std::uint8_t(128 + std::min(63, (y - 150) + grain * 2));
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
}

// Loads the scene, marks the waterfall and its foam as the spin area, paints it in bands two rows
// high whose colours move downwards as the palette turns, and saves it as a spin bitmap.
void writeSpinSample(const QString& scene, const QString& target)
{
    rv::Feedback quiet;
    rv::Document doc;
    rv::LoadPicture(doc, scene, quiet);
    const int n = doc.SpinColorCount;
    // From foam white to deep blue and back, so that the turning ramp has no seam.
    for (int k = 0; k < n; ++k) {
        const int t = k < n / 2 ? k : n - k;
        doc.PaletteTable[k] = rgb(225 - 22 * t, 240 - 16 * t, 250 - 8 * t);
    }
    for (int y = 0; y < rv::kPictureHeight; ++y)
        for (int x = 0; x < rv::kPictureWidth; ++x) {
            if (!inFall(x, y) && !inFoam(x, y)) continue;
            doc.SpinAreaLayer->setPixel(x, y, true);
            doc.SpinColorLayers[(n - (y / 2) % n) % n]->setPixel(x, y, true);
        }
    rv::SavePicture(doc, target, quiet);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const Palette pal = makePalette();
    QByteArray b(1078 + 64000, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, 1078);
    put32(b, 14, 40);
    put32(b, 18, 320);
    put32(b, 22, 200);
    b[26] = 1;
    b[28] = 8;
    put32(b, 34, 64000);
    put32(b, 38, 2835);
    put32(b, 42, 2835);
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = char((pal[i] >> 16) & 0xFF);
        b[55 + 4 * i] = char((pal[i] >> 8) & 0xFF);
        b[56 + 4 * i] = char(pal[i] & 0xFF);
    }
    for (int row = 0; row < 200; ++row)
        for (int x = 0; x < 320; ++x) b[1078 + row * 320 + x] = char(pixelAt(x, 199 - row));
    QFile f(dir + QStringLiteral("/waterfall.bmp"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size()) {
        std::fprintf(stderr, "make_samples: cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    f.close();
    try {
        writeSpinSample(f.fileName(), dir + QStringLiteral("/waterfall-spin.bmp"));
    } catch (const rv::FileFailure& e) {
        std::fprintf(stderr, "make_samples: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
