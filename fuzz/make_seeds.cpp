// Writes the fuzzers' seed corpora, made with the test fixtures: small bitmap files of every kind the
// loader meets, good and bad; with --iff, ILBM and PBM pictures of every kind the IFF reader meets.
//   make_fuzz_seeds [--iff] OUTPUT_DIR
#include "support/fixtures.h"
#include "support/iff_fixture.h"

#include <QDir>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace rv::test;

namespace {

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Pixels with runs, so that compressed files stay small: bands 16 wide, 8 rows high.
std::uint8_t bands(int x, int row)
{
    return std::uint8_t((x / 16 + row / 8) * 37 & 0xFF);
}

// One row in RLE8: runs of equal bytes as (count, index); stretches of differing bytes in absolute
// mode (0, count, bytes, padded to an even length) when 3 or longer.
void encodeRow(const std::vector<std::uint8_t>& row, QByteArray& out)
{
    std::size_t x = 0;
    while (x < row.size()) {
        std::size_t run = 1;
        while (x + run < row.size() && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.append(char(run)).append(char(row[x]));
            x += run;
            continue;
        }
        std::size_t lit = 1;
        while (x + lit < row.size() && lit < 255 && (x + lit + 1 >= row.size() || row[x + lit] != row[x + lit + 1]))
            ++lit;
        if (lit < 3) {
            out.append(char(1)).append(char(row[x]));
            ++x;
            continue;
        }
        out.append(char(0)).append(char(lit));
        for (std::size_t i = 0; i < lit; ++i)
            out.append(char(row[x + i]));
        if (lit % 2) out.append(char(0));
        x += lit;
    }
}

// The file makeBmp(bmp) writes, its pixels compressed with RLE8. skipRows > 0 moves past that many
// rows with a delta escape after the first row, as some writers do for blank areas.
QByteArray rle8(const BmpLayout& bmp, int skipRows)
{
    const QByteArray plain = makeBmp(bmp);
    const int dataAt = int(std::uint8_t(plain[10])) | (int(std::uint8_t(plain[11])) << 8);
    QByteArray data;
    for (int row = 0; row < bmp.height; ++row) {
        if (row == 1 && skipRows > 0) {
            data.append(char(0)).append(char(2)).append(char(0)).append(char(skipRows));
            row += skipRows - 1;
            data.append(char(0)).append(char(0));
            continue;
        }
        std::vector<std::uint8_t> pixels(std::size_t(bmp.width));
        for (int x = 0; x < bmp.width; ++x)
            pixels[std::size_t(x)] = bmp.pixel(x, row);
        encodeRow(pixels, data);
        data.append(char(0)).append(char(0)); // end of line
    }
    data.append(char(0)).append(char(1)); // end of bitmap
    QByteArray b = plain.left(dataAt) + data;
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 30, 1);
    put32(b, 34, std::uint32_t(data.size()));
    return b;
}

// ILBMs of 1, 4 and 8 planes, stored and compressed, with a mask plane, a PBM, cycling ranges.
int writeIffSeeds(const QString& dir)
{
    auto layout = [](int planes, bool compressed, int width, int height) {
        IffLayout l;
        l.planes = planes;
        l.compressed = compressed;
        l.width = width;
        l.height = height;
        l.palette = distinctPalette(1 << planes);
        l.pixel = [planes](int x, int y) { return std::uint8_t((x / 3 + y) & ((1 << planes) - 1)); };
        return l;
    };
    IffLayout cycling = layout(8, true, 64, 40);
    cycling.extraChunks = crngChunk(2276, 1, 16, 47) + crngChunk(16384, 3, 200, 203) + ccrtChunk(1, 60, 70, 0, 120000);
    IffLayout masked = layout(5, true, 37, 9);
    masked.masking = 1;
    IffLayout pbm = layout(8, true, 33, 20);
    pbm.pbm = true;
    pbm.extraChunks = crngChunk(4000, 1, 0, 15);
    IffLayout wide = cycling;
    wide.width = 130;
    wide.height = 4;
    const std::pair<const char*, QByteArray> seeds[] = {
        {"planes1.lbm", makeIff(layout(1, false, 21, 5))},
        {"planes4.lbm", makeIff(layout(4, true, 40, 7))},
        {"planes8.lbm", makeIff(layout(8, false, 24, 6))},
        {"cycling.lbm", makeIff(cycling)},
        {"masked.lbm", makeIff(masked)},
        {"pbm.lbm", makeIff(pbm)},
        {"wide.lbm", makeIff(wide)},
        {"cut.lbm", makeIff(cycling).left(900)},
    };
    for (const auto& [name, bytes] : seeds)
        writeFile(dir + QLatin1Char('/') + QLatin1String(name), bytes);
    std::printf("%zu seeds in %s\n", std::size(seeds), qPrintable(dir));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool iff = argc == 3 && std::strcmp(argv[1], "--iff") == 0;
    if (argc != 2 && !iff) {
        std::fprintf(stderr, "usage: make_fuzz_seeds [--iff] OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[argc - 1]);
    QDir().mkpath(dir);
    if (iff) return writeIffSeeds(dir);

    BmpLayout plain;
    plain.palette = testPalette();
    plain.pixel = bands;
    auto with = [&](auto change) {
        BmpLayout s = plain;
        change(s);
        return makeBmp(s);
    };
    auto spinPixels = [](int n) {
        return [n](int x, int y) { return std::uint8_t((x + y) % 3 ? (x * 5 + y) % (256 - n) : 256 - n + x % n); };
    };
    BmpLayout tall = plain;
    tall.height = 400;

    const std::pair<const char*, QByteArray> seeds[] = {
        {"plain.bmp", makeBmp(plain)},
        {"tall.bmp", makeBmp(tall)},
        {"spin1.bmp", makeSpinBmp(1, 200, spinPixels(1))},
        {"spin16.bmp", makeSpinBmp(16, 200, spinPixels(16))},
        {"spin32_tall.bmp", makeSpinBmp(32, 400, spinPixels(32))},
        {"palette236.bmp", with([](BmpLayout& s) {
             s.clrUsed = 236;
             s.clrImportant = 240;
         })},
        {"important200.bmp", with([](BmpLayout& s) { s.clrImportant = 200; })},
        {"topdown.bmp", with([](BmpLayout& s) { s.height = -200; })},
        {"header108.bmp", with([](BmpLayout& s) { s.headerSize = 108; })},
        {"header124_gap.bmp", with([](BmpLayout& s) {
             s.headerSize = 124;
             s.extraGap = 32;
         })},
        {"deep24.bmp", with([](BmpLayout& s) { s.bitCount = 24; })},
        {"high240.bmp", with([](BmpLayout& s) { s.height = 240; })},
        {"rle8.bmp", rle8(plain, 0)},
        {"rle8_tall_delta.bmp", rle8(tall, 20)},
        {"rle8_spin.bmp", rle8(
                              [] {
                                  BmpLayout s;
                                  s.clrImportant = 240;
                                  s.pixel = [](int x, int r) {
                                      return std::uint8_t(x < 160 ? 240 + r % 16 : bands(x, r));
                                  };
                                  return s;
                              }(),
                              0)},
        {"core12.bmp", makeCoreBmp(plain)},
        {"core12_cut.bmp", makeCoreBmp(plain).left(30000)},
        {"rle8_cut.bmp", makeRle8Bmp(plain).left(20001)},
        {"offset_in_palette_cut.bmp",
         [&] {
             QByteArray b = makeBmp(plain).left(60000);
             put32(b, 10, 54);
             return b;
         }()},
        {"cut.bmp", makeBmp(plain).left(3000)},
    };
    for (const auto& [name, bytes] : seeds)
        writeFile(dir + QLatin1Char('/') + QLatin1String(name), bytes);
    std::printf("%zu seeds in %s\n", std::size(seeds), argv[1]);
    return 0;
}
