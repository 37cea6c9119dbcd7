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
#include <cstdint>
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

// The whole of a part: every row, every byte of a row.
GridRect partBounds(int part);
// Puts the after side of patches and the scalars into pic: a part not present after is dropped.
void applyAfter(PictureData& pic, const std::vector<PartPatch>& patches, const PictureScalars& after);
// The fields of pic that a step keeps whole.
PictureScalars scalarsOf(const PictureData& pic);

// Where the picture of a history came from: its file, or the file it was imported from.
struct HistoryOrigin {
    QString fileName;
    QString importedFrom;
};

class History;

// Told of every change to a history as it happens, after the history has taken it.
class HistoryObserver {
public:
    // A new history starting from base.
    virtual void historyReset(const History& history, const PictureData& base, bool clean,
                              const HistoryOrigin& origin) = 0;
    virtual void stepRecorded(const History& history, const HistoryStep& step) = 0;
    virtual void stepUndone(const History& history) = 0;
    virtual void stepRedone(const History& history) = 0;
    // changes: the parts as they are now, where they changed; now: the scalars as they are now;
    // redoOnTop: the step that can be redone puts its own change on top of them (RedoAfterAbsorb::OnTop).
    virtual void changeAbsorbed(const History& history, const std::vector<PartPatch>& changes,
                                const PictureScalars& now, bool redoOnTop) = 0;
    // The picture was written to fileName; atState: the history's current state is what it holds.
    virtual void stateSaved(const History& history, const QString& fileName, bool atState) = 0;

protected:
    ~HistoryObserver() = default;
};

class History {
public:
    explicit History(std::size_t budget = kDefaultHistoryBudget) : budget_(budget) {}

    // A new picture: no steps; pic is where the first step starts. clean tells whether pic is what
    // its file holds.
    void reset(const PictureData& pic, bool clean, const HistoryOrigin& origin = {});
    // What changed in pic since the last record becomes one step called name, and the steps that
    // could be redone go. Returns false, and keeps them, when nothing changed (unless keepEmpty: then
    // an unchanged picture is a step too, one that changes nothing).
    bool record(const PictureData& pic, const QString& name, bool keepEmpty = false);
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

    // The current state is what the file holds now (fileName, when given, is where it went).
    void markSaved(const QString& fileName = {});
    // The file holds a state that no undo or redo comes back to (one saved in the middle of a stroke).
    void forgetSavedState(const QString& fileName = {});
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

    // The steps as kept: the oldest first; the next to undo is undoSteps().back(), the next to redo
    // redoSteps().back().
    const std::deque<HistoryStep>& undoSteps() const { return undo_; }
    const std::deque<HistoryStep>& redoSteps() const { return redo_; }
    // Whether the state after step (before the oldest step kept, for none) is the one last saved.
    bool savedAfter(const HistoryStep* step) const { return savedId_ == (step ? step->id : baseId_); }
    // The state before the oldest step kept, every part and scalar of it, into pic.
    void baseState(PictureData& pic) const;

    // Told of every change from now on; null for none.
    void setObserver(HistoryObserver* observer) { observer_ = observer; }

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
    HistoryObserver* observer_ = nullptr;
};

} // namespace rv
