#include "raster/flood_fill.h"

#include <bit>
#include <vector>

namespace rv {

namespace {

constexpr int kWords = MaskBitmap::kWordsPerRow;
constexpr std::uint64_t kAll = ~std::uint64_t(0);

// One row of the mask seen as "to fill" bits: bit set where a pixel lacks the fill value.
class Row {
public:
    Row(std::uint64_t* words, bool white) : w_(words), white_(white) {}

    std::uint64_t open(int i) const { return white_ ? ~w_[i] : w_[i]; }
    bool isOpen(int x) const { return (open(x >> 6) >> (x & 63)) & 1u; }

    // First x >= from whose pixel is open (wantOpen) or closed; kPictureWidth when none.
    int next(int from, bool wantOpen) const
    {
        for (int i = from >> 6; i < kWords; ++i) {
            std::uint64_t bits = wantOpen ? open(i) : ~open(i);
            if (i == from >> 6) bits &= kAll << (from & 63);
            if (bits) return 64 * i + std::countr_zero(bits);
        }
        return kPictureWidth;
    }
    // Last x <= from whose pixel is closed; -1 when none.
    int previousClosed(int from) const
    {
        for (int i = from >> 6; i >= 0; --i) {
            std::uint64_t bits = ~open(i);
            if (i == from >> 6 && (from & 63) != 63) bits &= (std::uint64_t(1) << ((from & 63) + 1)) - 1;
            if (bits) return 64 * i + 63 - std::countl_zero(bits);
        }
        return -1;
    }
    // Gives pixels left..right the fill value.
    void fill(int left, int right)
    {
        for (int i = left >> 6; i <= right >> 6; ++i) {
            std::uint64_t bits = kAll;
            if (i == left >> 6) bits &= kAll << (left & 63);
            if (i == right >> 6 && (right & 63) != 63) bits &= (std::uint64_t(1) << ((right & 63) + 1)) - 1;
            w_[i] = white_ ? (w_[i] | bits) : (w_[i] & ~bits);
        }
    }

private:
    std::uint64_t* w_;
    bool white_;
};

}  // namespace

QRect FloodFill(MaskBitmap& mask, int x, int y, bool white)
{
    auto row = [&](int r) { return Row(mask.words() + r * kWords, white); };
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight || !row(y).isOpen(x)) return {};
    QRect filled;
    // Scanline fill: each seed grows to the whole open run through it; the runs above and below
    // that touch it get one seed each.
    std::vector<QPoint> seeds{QPoint(x, y)};
    while (!seeds.empty()) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        Row r = row(s.y());
        if (!r.isOpen(s.x())) continue;
        const int left = r.previousClosed(s.x()) + 1;
        const int right = r.next(s.x(), false) - 1;
        r.fill(left, right);
        filled |= QRect(left, s.y(), right - left + 1, 1);
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= kPictureHeight) continue;
            const Row n = row(ny);
            for (int nx = n.next(left, true); nx <= right; nx = n.next(nx, true)) {
                seeds.emplace_back(nx, ny);
                nx = n.next(nx, false);
                if (nx >= kPictureWidth) break;
            }
        }
    }
    return filled;
}

}  // namespace rv
