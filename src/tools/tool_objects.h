// The picture tools, one class each, over the drawing functions of the spin-area and colouring
// tools. Which code makes which tool is the tool table's business.
#pragma once

#include "tools/coloring_brush.h"
#include "tools/picture_mapping.h"
#include "tools/tool.h"

#include <random>

namespace rv {

// Text: the release starts text placement.
class TextTool : public Tool {
public:
    void release(ToolContext& ctx, const ToolEvent& e) override;
};

// Flood: the release fills the region at the pointer.
class FloodTool : public Tool {
public:
    void release(ToolContext& ctx, const ToolEvent& e) override;
};

// Spray: dots at the press and at every move.
class SprayTool : public Tool {
public:
    void press(ToolContext& ctx, const ToolEvent& e) override;
    void move(ToolContext& ctx, const ToolEvent& e) override;
    // Restarts the dots' pseudo-random positions from seed, so that a recorded session replays.
    void seed(std::uint32_t seed) { random_.seed(seed); }

private:
    std::mt19937 random_{std::random_device{}()};
};

// Free hand: a dot at the press, then a segment from the last point at every move.
class FreeHandTool : public Tool {
public:
    void press(ToolContext& ctx, const ToolEvent& e) override;
    void move(ToolContext& ctx, const ToolEvent& e) override;

private:
    QPoint last_;
};

// The drag tools: the press anchors a rubber band, which follows the pointer (Shift constrains it)
// until the release, where the tool draws its result from the anchor to the drag's end. The drag
// is the pointer frame's, shared by every drag tool.
class DragTool : public Tool {
public:
    DragTool(DragShape shape, DragSpan& drag) : shape_(shape), drag_(drag) {}
    void press(ToolContext& ctx, const ToolEvent& e) override;
    void move(ToolContext& ctx, const ToolEvent& e) override;
    void release(ToolContext& ctx, const ToolEvent& e) override;

protected:
    virtual void finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons buttons) = 0;

private:
    void setDragEnd(const ToolEvent& e);
    DragShape shape_;
    DragSpan& drag_;
};

// Line: a segment into the spin area.
class LineTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    void finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons buttons) override;
};

// Line gradate: bands of the spin colours along the line.
class LineGradateTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    void finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons buttons) override;
};

// Circular gradate: rings of the spin colours in the dragged box.
class CircularGradateTool : public DragTool {
public:
    using DragTool::DragTool;

protected:
    void finish(ToolContext& ctx, const DragSpan& drag, Qt::MouseButtons buttons) override;
};

// Brush: a disc at the press and segments while the button is held, in the Begin or End colour;
// what the stroke painted is settled when it ends.
class BrushTool : public Tool {
public:
    void press(ToolContext& ctx, const ToolEvent& e) override;
    void move(ToolContext& ctx, const ToolEvent& e) override;
    void endStroke(ToolContext& ctx) override;

private:
    BrushStroke stroke_;
};

// Color picker: the readout follows the pointer; the release picks the colour under it.
class ColorPickerTool : public Tool {
public:
    void hover(ToolContext& ctx, const ToolEvent& e) override;
    void release(ToolContext& ctx, const ToolEvent& e) override;
};

} // namespace rv
