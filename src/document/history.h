// Undo and redo of the picture data. The history keeps a copy of the picture data as it stands
// after the last step; a step is recorded by comparing the document with that copy, so it stores
// only the rectangles that changed, before and after, of the pixels, the palette, the spin area and
// the colour layers, and the small fields whole. The decoded picture (InputImage) is made only when
// a picture is loaded, which starts a new history, so the history holds no copy of it.
#pragma once

#include "document/document.h"

#include <QString>
#include <array>
#include <cstddef>
#include <deque>
#include <vector>

namespace rv {

// The parts of the picture data held as grids of bytes: rows of a fixed number of bytes each.
enum PicturePart : int {
    kPixelsPart,
    kPalettePart,
    kSpinAreaPart,
    kFirstLayerPart,
    kPictureParts = kFirstLayerPart + kMaxSpinColors
};

// The picture data's fields that are kept whole by every step.
struct PictureScalars {
    std::uint8_t SpinColorCount = 0;
    KeptHeaderFields FileHeader;
    bool HasSpinInfo = false;
    bool operator==(const PictureScalars&) const = default;
};

// Rows [top, top + rows) of a grid, bytes [left, left + width) of each.
struct GridRect {
    int top = 0, rows = 0, left = 0, width = 0;
};

// The changed rectangle of one part, as it was and as it became. A part that is missing on one
// side (a colour layer beyond N) is held whole on the other.
struct PartPatch {
    int part = 0;
    GridRect rect;
    bool presentBefore = true, presentAfter = true;
    std::vector<std::uint8_t> before, after;
};

struct HistoryStep {
    QString name; // what the Edit menu calls it: "Flood", "Palette Edit", ...
    std::vector<PartPatch> patches;
    PictureScalars before, after;
    int id = 0; // tells the saved state apart
    std::size_t bytes() const;
};

constexpr std::size_t kDefaultHistoryBudget = std::size_t(64) << 20;

class History {
public:
    explicit History(std::size_t budget = kDefaultHistoryBudget) : budget_(budget) {}

    // A new picture: no steps; pic is where the first step starts. clean tells whether pic is what
    // its file holds.
    void reset(const PictureData& pic, bool clean);
    // What changed in pic since the last record becomes one step called name, and the steps that
    // could be redone go. Returns false, and keeps them, when nothing changed.
    bool record(const PictureData& pic, const QString& name);
    // How the last step undone is redone after a change was absorbed: back to the state it gave
    // (Restores: undo and redo of every step come back to where they began), or its own change on
    // top of the changed state, as doing the step again would (OnTop: a save's rearranging, so that
    // the next save writes what the same steps done by hand write).
    enum class RedoAfterAbsorb { Restores, OnTop };
    // A change that is no edit of its own (a save rearranging the palette, layers trimmed to the
    // spin area) becomes part of the current state: of the last step done (undoing it goes back to
    // before both) and of the last step undone, or of the starting point.
    void absorb(const PictureData& pic, RedoAfterAbsorb redo = RedoAfterAbsorb::Restores);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    const QString& undoName() const { return undo_.back().name; }
    const QString& redoName() const { return redo_.back().name; }
    // Puts pic back to before the last step done (after the last step undone). False without one.
    bool undo(PictureData& pic);
    bool redo(PictureData& pic);

    // The current state is what the file holds now.
    void markSaved() { savedId_ = currentId(); }
    // The file holds a state that no undo or redo comes back to (one saved in the middle of a stroke).
    void forgetSavedState() { savedId_ = -1; }
    // Whether the current state is the one last saved (or loaded, when clean).
    bool atSavedState() const { return savedId_ == currentId(); }
    // Whether undoing every step gives back the state of the last reset: no step has been dropped.
    bool startKept() const { return baseId_ == resetId_; }
    // Tells one reset (one picture loaded) from another.
    int resetId() const { return resetId_; }

    // The bytes the steps hold (the copy of the current state not counted); the oldest steps go
    // when a new one takes it over the budget.
    std::size_t bytes() const { return bytes_; }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

private:
    int currentId() const { return undo_.empty() ? baseId_ : undo_.back().id; }
    void dropOldest();

    // The current state, every part as a grid of bytes (empty: a layer that is not there).
    std::array<std::vector<std::uint8_t>, kPictureParts> grids_;
    PictureScalars scalars_;
    std::deque<HistoryStep> undo_, redo_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    int nextId_ = 1;
    int baseId_ = 0; // the state before the oldest step kept
    int resetId_ = 0;
    int savedId_ = 0;
};

} // namespace rv
