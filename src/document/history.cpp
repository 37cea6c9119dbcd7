/*
 * Keeps undo and redo for a picture as patches on its parts: the pixel buffer, the palette, the
 * spin area and the spin colour layers are each a grid of rows of bytes, and History holds a copy
 * of each as last seen. record compares every part with its copy, stores only the smallest changed
 * rectangle at both ends, and brings the copy up to date; undo and redo paste one end of a step
 * into both the picture and the copies. absorb folds a change made outside any step into the
 * neighbouring steps, and baseState rebuilds the oldest state still held. bytes_ counts the steps
 * of both stacks, and the oldest are dropped once it passes the budget.
 */
#include "document/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rv {

namespace {

// One part laid out as a grid, rows of rowBytes bytes each, which is what changedRect, extract and
// paste walk.
struct Shape {
    int rows;
    int rowBytes;
};

constexpr Shape shapeOf(int part)
{
    switch (part) {
    case kPixelsPart:
        return {kPictureHeight, kPictureWidth};
    case kPalettePart:
        return {1, int(kPaletteTableSize * sizeof(ColorValue))};
    default:
        // Rows are counted in bytes, so a mask row is taken as kWordsPerRow * 8 bytes and compared
        // bytewise like the pixels.
        return {kPictureHeight, MaskBitmap::kWordsPerRow * 8}; // the spin area and the colour layers
    }
}

// Meant for mask parts only: any part other than the spin area is read as a colour layer counted
// from kFirstLayerPart.
std::unique_ptr<MaskBitmap>& maskOf(PictureData& pic, int part)
{
    return part == kSpinAreaPart ? pic.SpinAreaLayer : pic.SpinColorLayers[part - kFirstLayerPart];
}

// The bytes of a part, or null when the picture has none.
const std::uint8_t* partBytes(const PictureData& pic, int part)
{
    switch (part) {
    case kPixelsPart:
        // Pixels and masks may be absent and give null; the palette lives inside the picture and
        // always has bytes.
        return pic.PixelBuffer ? pic.PixelBuffer->data() : nullptr;
    case kPalettePart:
        return reinterpret_cast<const std::uint8_t*>(pic.PaletteTable.data());
    default: {
        const MaskBitmap* mask =
            part == kSpinAreaPart ? pic.SpinAreaLayer.get() : pic.SpinColorLayers[part - kFirstLayerPart].get();
        return mask ? reinterpret_cast<const std::uint8_t*>(mask->words()) : nullptr;
    }
    }
}

// The bytes of a part to write to, made when missing.
std::uint8_t* writablePart(PictureData& pic, int part)
{
    switch (part) {
    case kPixelsPart:
        // A missing pixel buffer or mask is made at full size before a patch is pasted into it.
        if (!pic.PixelBuffer)
            pic.PixelBuffer = std::make_unique<std::vector<std::uint8_t>>(kPictureWidth * kPictureHeight);
        return pic.PixelBuffer->data();
    case kPalettePart:
        return reinterpret_cast<std::uint8_t*>(pic.PaletteTable.data());
    default: {
        auto& mask = maskOf(pic, part);
        if (!mask) mask = std::make_unique<MaskBitmap>();
        return reinterpret_cast<std::uint8_t*>(mask->words());
    }
    }
}

void dropPart(PictureData& pic, int part)
{
    // Only colour layers are released here; a pixels, palette or spin area part marked absent is
    // left as it is.
    if (part >= kFirstLayerPart) pic.SpinColorLayers[part - kFirstLayerPart].reset();
}

GridRect fullRect(int part)
{
    const Shape s = shapeOf(part);
    return {0, s.rows, 0, s.rowBytes};
}

// Example: rows 10 to 19 by bytes 0 to 49 and rows 15 to 29 by bytes 40 to 99 unite to top 10, 20
// rows, left 0, width 100.
GridRect unite(const GridRect& a, const GridRect& b)
{
    const int top = std::min(a.top, b.top), left = std::min(a.left, b.left);
    const int bottom = std::max(a.top + a.rows, b.top + b.rows), right = std::max(a.left + a.width, b.left + b.width);
    return {top, bottom - top, left, right - left};
}

// The smallest rectangle outside which the two grids are equal; no rows when they are equal.
GridRect changedRect(const std::uint8_t* a, const std::uint8_t* b, Shape s)
{
    // left starts at the row width and right at 0 so that the first changed row sets both; top
    // stays -1 until a row differs.
    int left = s.rowBytes, right = 0, top = -1, bottom = 0;
    for (int y = 0; y < s.rows; ++y) {
        const std::uint8_t* ra = a + std::size_t(y) * s.rowBytes;
        const std::uint8_t* rb = b + std::size_t(y) * s.rowBytes;
        if (std::memcmp(ra, rb, s.rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y + 1;
        int l = 0;
        // The scan stops at the current left (and below at the current right), since later rows
        // can only widen the rectangle. Example: row 3 changing bytes 10 to 12 and row 5 bytes 4
        // to 6 give top 3, 3 rows (unchanged row 4 included), left 4, width 9.
        while (l < left && ra[l] == rb[l])
            ++l;
        left = l;
        int e = s.rowBytes;
        while (e > right && ra[e - 1] == rb[e - 1])
            --e;
        right = e;
    }
    if (top < 0) return {};
    return {top, bottom - top, left, right - left};
}

std::vector<std::uint8_t> extract(const std::uint8_t* grid, int rowBytes, const GridRect& r)
{
    // The rectangle is packed row after row, width bytes each with no gaps, the layout paste reads
    // back.
    std::vector<std::uint8_t> out(std::size_t(r.rows) * r.width);
    for (int y = 0; y < r.rows; ++y)
        std::memcpy(out.data() + std::size_t(y) * r.width, grid + std::size_t(r.top + y) * rowBytes + r.left, r.width);
    return out;
}

void paste(std::uint8_t* grid, int rowBytes, const GridRect& r, const std::uint8_t* from)
{
    for (int y = 0; y < r.rows; ++y)
        std::memcpy(grid + std::size_t(r.top + y) * rowBytes + r.left, from + std::size_t(y) * r.width, r.width);
}

// The palette travels as a part with its own patches, so only these three fields are scalars.
void applyScalars(PictureData& pic, const PictureScalars& s)
{
    pic.SpinColorCount = s.SpinColorCount;
    pic.FileHeader = s.FileHeader;
    pic.HasSpinInfo = s.HasSpinInfo;
}

} // namespace

PictureScalars scalarsOf(const PictureData& pic)
{
    return {pic.SpinColorCount, pic.FileHeader, pic.HasSpinInfo};
}

GridRect partBounds(int part)
{
    return fullRect(part);
}

std::size_t HistoryStep::bytes() const
{
    // An estimate of the memory a step holds, counted against the budget: the struct, the name's
    // UTF-16 units, and both ends of every patch.
    std::size_t n = sizeof(HistoryStep) + std::size_t(name.size()) * sizeof(QChar);
    for (const PartPatch& p : patches)
        n += sizeof(PartPatch) + p.before.size() + p.after.size();
    return n;
}

// Makes the picture the new starting point: every part is copied (an absent one as an empty copy),
// both stacks are emptied and the state gets a fresh id.
void History::reset(const PictureData& pic, bool clean, const HistoryOrigin& origin)
{
    for (int part = 0; part < kPictureParts; ++part) {
        const std::uint8_t* bytes = partBytes(pic, part);
        const Shape s = shapeOf(part);
        if (bytes)
            grids_[part].assign(bytes, bytes + std::size_t(s.rows) * s.rowBytes);
        else
            grids_[part].clear();
    }
    scalars_ = scalarsOf(pic);
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    // Both take the fresh id; dropOldest later moves baseId_ on while resetId_ stays.
    resetId_ = baseId_ = nextId_++;
    // With clean the new state counts as saved; otherwise -1 marks no saved state, as
    // forgetSavedState also sets.
    savedId_ = clean ? baseId_ : -1;
    if (observer_) observer_->historyReset(*this, pic, clean, origin);
}

void History::markSaved(const QString& fileName)
{
    savedId_ = currentId();
    if (observer_) observer_->stateSaved(*this, fileName, true);
}

void History::forgetSavedState(const QString& fileName)
{
    savedId_ = -1;
    if (observer_) observer_->stateSaved(*this, fileName, false);
}

namespace {

// What changed in one part since the copy, as a patch; the copy takes the change.
bool takeChange(std::vector<std::uint8_t>& grid, const PictureData& pic, int part, PartPatch& patch)
{
    const std::uint8_t* now = partBytes(pic, part);
    const Shape s = shapeOf(part);
    patch = PartPatch{};
    patch.part = part;
    // A part absent both in the copy and now has nothing to record.
    if (!now && grid.empty()) return false;
    // With one side absent there is no common grid to take a rectangle from, so the patch holds
    // the whole part and the presence flags.
    if (!now || grid.empty()) {
        patch.rect = fullRect(part);
        patch.presentBefore = !grid.empty();
        patch.presentAfter = now != nullptr;
        patch.before = std::move(grid);
        // A moved-from vector is in a valid but unspecified state, so it is cleared before it
        // takes the current bytes.
        grid.clear();
        if (now) grid.assign(now, now + std::size_t(s.rows) * s.rowBytes);
        // after is copied, so grid keeps the current part as the base for the next comparison.
        patch.after = grid;
        return true;
    }
    const GridRect r = changedRect(grid.data(), now, s);
    if (r.rows == 0) return false;
    patch.rect = r;
    patch.before = extract(grid.data(), s.rowBytes, r);
    patch.after = extract(now, s.rowBytes, r);
    // Pasting after into the copy brings it to the current state without copying the whole part
    // again.
    paste(grid.data(), s.rowBytes, r, patch.after.data());
    return true;
}

} // namespace

bool History::record(const PictureData& pic, const QString& name, bool keepEmpty)
{
    HistoryStep step;
    step.name = name;
    for (int part = 0; part < kPictureParts; ++part) {
        PartPatch patch;
        if (takeChange(grids_[part], pic, part, patch)) step.patches.push_back(std::move(patch));
    }
    const PictureScalars now = scalarsOf(pic);
    // Without a changed part or scalar nothing is pushed, unless keepEmpty asks for the named step
    // anyway.
    if (step.patches.empty() && now == scalars_ && !keepEmpty) return false;
    step.before = scalars_;
    step.after = scalars_ = now;
    step.id = nextId_++;
    // A new step ends the redo branch, and the bytes of its steps leave the total.
    for (const HistoryStep& dropped : redo_)
        bytes_ -= dropped.bytes();
    redo_.clear();
    bytes_ += step.bytes();
    undo_.push_back(std::move(step));
    // At least one step always stays, even one that alone exceeds the budget.
    while (bytes_ > budget_ && undo_.size() > 1)
        dropOldest();
    if (observer_) observer_->stepRecorded(*this, undo_.back());
    return true;
}

void History::dropOldest()
{
    bytes_ -= undo_.front().bytes();
    // The oldest reachable state is now the after end of the dropped step, so its id becomes the
    // base.
    baseId_ = undo_.front().id;
    undo_.pop_front();
}

namespace {

// A change of the state a step undone starts from: redoing the step then puts its own change on
// top of the changed state, as doing the step again would. A part the step left alone keeps the
// change; in a part it changed, what the step changed (a mask's pixel, a pixel's index, a byte of
// the palette) takes the step's value, and everything else the changed state's.
void redoOnTopOf(HistoryStep& step, const PartPatch& change, const std::vector<std::uint8_t>& grid)
{
    // Only the step's patch for the changed part needs rework; a part the step leaves alone keeps
    // the change as it is.
    const auto done = std::find_if(step.patches.begin(), step.patches.end(),
                                   [&change](const PartPatch& p) { return p.part == change.part; });
    if (done == step.patches.end()) return;
    const Shape s = shapeOf(change.part);
    // Both present: the rectangle stays, before becomes the current bytes there, and after is
    // merged with them.
    if (change.presentAfter && done->presentBefore) {
        std::vector<std::uint8_t> now = extract(grid.data(), s.rowBytes, done->rect);
        // Parts from kSpinAreaPart on are merged bit by bit, the pixels and palette byte by byte.
        const bool bits = change.part >= kSpinAreaPart;
        for (std::size_t i = 0; i < now.size(); ++i) {
            // Example for a mask byte: before 1100 and after 1010 give changed 0110; with the
            // current 0001 the new after is 0011, the step's two bits over the current rest. A
            // pixel or palette byte the step did not change takes the current value.
            const std::uint8_t changed = done->before[i] ^ done->after[i];
            if (bits)
                done->after[i] = std::uint8_t((now[i] & ~changed) | (done->after[i] & changed));
            else if (!changed)
                done->after[i] = now[i];
        }
        done->before = std::move(now);
        return;
    }
    // The change made or dropped the part: the step holds it whole.
    std::vector<std::uint8_t> after;
    // If the step ends with the part present, its after is rebuilt in full: the current grid, or
    // the grid the change dropped, with the step's own rectangle pasted on.
    if (done->presentAfter) {
        after = change.presentAfter ? grid : change.before;
        after.resize(std::size_t(s.rows) * s.rowBytes);
        paste(after.data(), s.rowBytes, done->rect, done->after.data());
    }
    // The patch now covers the whole part and starts from the current state.
    done->rect = fullRect(change.part);
    done->presentBefore = change.presentAfter;
    done->before = change.presentAfter ? grid : std::vector<std::uint8_t>{};
    done->after = std::move(after);
}

// A change of the state at one end of a step becomes part of the step: the step keeps its other
// end (atAfter: the change is at the step's after end, so its before stays) and takes the changed
// state at this end. grid is the part now, change what it was before the change.
void mergeChange(HistoryStep& step, const PartPatch& change, const std::vector<std::uint8_t>& grid, bool atAfter)
{
    const int part = change.part;
    const Shape s = shapeOf(part);
    auto done =
        std::find_if(step.patches.begin(), step.patches.end(), [part](const PartPatch& p) { return p.part == part; });
    // With no patch of the step's own, the change becomes one; at the before end its ends swap,
    // since the step then leads from the changed state back to the old one.
    if (done == step.patches.end()) {
        // The step left this part alone: its other end is as the part was before the change.
        PartPatch added = change;
        if (!atAfter) {
            std::swap(added.before, added.after);
            std::swap(added.presentBefore, added.presentAfter);
        }
        step.patches.push_back(std::move(added));
        return;
    }
    // The part at the step's other end: now, with the change and then the step taken back.
    bool& keptPresent = atAfter ? done->presentBefore : done->presentAfter;
    std::vector<std::uint8_t>& keptBytes = atAfter ? done->before : done->after;
    // kept rebuilds the step's other end in full: the current grid, the change's before pasted
    // back to undo the change, then the step's stored end over its rectangle.
    std::vector<std::uint8_t> kept = grid;
    kept.resize(std::size_t(s.rows) * s.rowBytes);
    if (change.presentBefore) paste(kept.data(), s.rowBytes, change.rect, change.before.data());
    if (keptPresent) paste(kept.data(), s.rowBytes, done->rect, keptBytes.data());
    // If the other end or the current state lacks the part both ends are stored whole; otherwise
    // the rectangle grows to cover both, as in unite's example.
    const bool whole = !keptPresent || !change.presentAfter;
    const GridRect r = whole ? fullRect(part) : unite(done->rect, change.rect);
    done->rect = r;
    keptBytes = keptPresent ? extract(kept.data(), s.rowBytes, r) : std::vector<std::uint8_t>{};
    bool& changedPresent = atAfter ? done->presentAfter : done->presentBefore;
    std::vector<std::uint8_t>& changedBytes = atAfter ? done->after : done->before;
    // The end that met the change takes the current bytes over the same rectangle.
    changedPresent = change.presentAfter;
    changedBytes = changedPresent ? extract(grid.data(), s.rowBytes, r) : std::vector<std::uint8_t>{};
}

} // namespace

void History::absorb(const PictureData& pic, RedoAfterAbsorb redo)
{
    // The state changed is the after end of the last step done and the before end of the last
    // step undone.
    for (auto* step : {undo_.empty() ? nullptr : &undo_.back(), redo_.empty() ? nullptr : &redo_.back()})
        if (step) bytes_ -= step->bytes();
    std::vector<PartPatch> changes;
    for (int part = 0; part < kPictureParts; ++part) {
        PartPatch change;
        if (!takeChange(grids_[part], pic, part, change)) continue;
        // Both neighbours get the same change, read without altering it, while grids_[part]
        // already holds the current part.
        if (!undo_.empty()) mergeChange(undo_.back(), change, grids_[part], true);
        if (!redo_.empty()) {
            // OnTop keeps what the undone step changes over the new state; otherwise it keeps its
            // after end and starts from the new state.
            if (redo == RedoAfterAbsorb::OnTop)
                redoOnTopOf(redo_.back(), change, grids_[part]);
            else
                mergeChange(redo_.back(), change, grids_[part], false);
        }
        // Changes are kept only to be reported.
        if (observer_) changes.push_back(std::move(change));
    }
    const PictureScalars before = scalars_;
    scalars_ = scalarsOf(pic);
    if (!undo_.empty()) undo_.back().after = scalars_;
    if (!redo_.empty()) redo_.back().before = scalars_;
    for (auto* step : {undo_.empty() ? nullptr : &undo_.back(), redo_.empty() ? nullptr : &redo_.back()})
        if (step) bytes_ += step->bytes();
    // The observer hears only when a part or a scalar changed.
    if (observer_ && (!changes.empty() || !(before == scalars_)))
        observer_->changeAbsorbed(*this, changes, scalars_, redo == RedoAfterAbsorb::OnTop);
}

// Applies the after ends of patches to a picture with no copies involved, making missing parts,
// dropping those marked absent, then setting the scalars.
void applyAfter(PictureData& pic, const std::vector<PartPatch>& patches, const PictureScalars& after)
{
    for (const PartPatch& p : patches) {
        if (!p.presentAfter) {
            dropPart(pic, p.part);
            continue;
        }
        paste(writablePart(pic, p.part), shapeOf(p.part).rowBytes, p.rect, p.after.data());
    }
    applyScalars(pic, after);
}

// Rebuilds the oldest state still held: each part starts from its current copy and takes the
// before ends of its patches from the newest step back to the oldest.
void History::baseState(PictureData& pic) const
{
    std::vector<std::uint8_t> grid;
    for (int part = 0; part < kPictureParts; ++part) {
        grid = grids_[part];
        bool present = !grid.empty();
        const Shape s = shapeOf(part);
        for (auto step = undo_.rbegin(); step != undo_.rend(); ++step)
            for (const PartPatch& p : step->patches) {
                if (p.part != part) continue;
                // Presence follows the latest patch applied; an absent part skips pasting, and an
                // older present one grows the grid zero-filled to full size first.
                present = p.presentBefore;
                if (!present) continue;
                grid.resize(std::size_t(s.rows) * s.rowBytes);
                paste(grid.data(), s.rowBytes, p.rect, p.before.data());
            }
        if (!present) {
            dropPart(pic, part);
            continue;
        }
        std::memcpy(writablePart(pic, part), grid.data(), grid.size());
    }
    // Without steps the scalars are the current ones; otherwise the oldest step's before.
    applyScalars(pic, undo_.empty() ? scalars_ : undo_.front().before);
}

namespace {

// Brings one part to one end of a patch in both the copy and the picture, keeping the copy as the
// base for the next comparison.
void applyPatch(std::vector<std::uint8_t>& grid, PictureData& pic, const PartPatch& patch, bool forward)
{
    const bool present = forward ? patch.presentAfter : patch.presentBefore;
    if (!present) {
        dropPart(pic, patch.part);
        grid.clear();
        return;
    }
    const Shape s = shapeOf(patch.part);
    // An empty copy of an absent part grows zero-filled before the rectangle is pasted.
    grid.resize(std::size_t(s.rows) * s.rowBytes);
    const std::vector<std::uint8_t>& bytes = forward ? patch.after : patch.before;
    const GridRect& r = patch.rect;
    paste(grid.data(), s.rowBytes, r, bytes.data());
    paste(writablePart(pic, patch.part), s.rowBytes, r, bytes.data());
}

} // namespace

bool History::undo(PictureData& pic)
{
    if (undo_.empty()) return false;
    HistoryStep step = std::move(undo_.back());
    undo_.pop_back();
    // Undo pastes before ends in reverse patch order, while redo pastes after ends in order.
    for (auto p = step.patches.rbegin(); p != step.patches.rend(); ++p)
        applyPatch(grids_[p->part], pic, *p, false);
    // The step only moves between the stacks, so bytes_, which counts both, is unchanged.
    applyScalars(pic, scalars_ = step.before);
    redo_.push_back(std::move(step));
    if (observer_) observer_->stepUndone(*this);
    return true;
}

bool History::redo(PictureData& pic)
{
    if (redo_.empty()) return false;
    HistoryStep step = std::move(redo_.back());
    redo_.pop_back();
    for (const PartPatch& p : step.patches)
        applyPatch(grids_[p.part], pic, p, true);
    applyScalars(pic, scalars_ = step.after);
    undo_.push_back(std::move(step));
    if (observer_) observer_->stepRedone(*this);
    return true;
}

} // namespace rv
