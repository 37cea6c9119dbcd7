// The document: the picture being edited, its palette, spin area, spin colours and the off-screen
// layers that hold them. One at a time, owned by the main window; every operation takes it by
// reference so that it runs without a window.
#pragma once

#include "document/spin_bitmap.h"
#include "raster/layer_bitmap.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rv {

constexpr int kMaxSpinColors = 32;
constexpr int kPaletteTableSize = kMaxSpinColors + 256;      // 288

// Picture pixel (x, y), y from the top, in the bottom-up PixelBuffer.
constexpr int bufferOffset(int x, int y) { return (kPictureHeight - 1 - y) * kPictureWidth + x; }

// The default ramp of spin colours for a picture without them: red 100, 120, ..., 240, 250, 230, ..., 110.
constexpr ColorValue defaultSpinColor(int k) { return k < 8 ? ColorValue(100 + 20 * k) : ColorValue(110 + 20 * (15 - k)); }

// The rendered text of the text tool: white glyphs on black, with the text's extent.
struct TextRaster {
    MaskBitmap image;  // 320x200
    int Width = 0;
    int Height = 0;
};

// The picture itself: everything a save writes and an undo step restores.
struct PictureData {
    std::unique_ptr<std::vector<std::uint8_t>> PixelBuffer; // 64000 palette indexes, rows bottom-up
    std::array<ColorValue, kPaletteTableSize> PaletteTable{};
    std::uint8_t SpinColorCount = 0; // N
    std::unique_ptr<MaskBitmap> SpinAreaLayer;
    std::array<std::unique_ptr<MaskBitmap>, kMaxSpinColors> SpinColorLayers;
    KeptHeaderFields FileHeader; // of the file loaded
    bool HasSpinInfo = false;
    // The picture as decoded, 320x200 colours: the source of the picture pixels in the view.
    std::unique_ptr<LayerBitmap> InputImage;

    int spinCount() const { return SpinColorCount; }
    ColorValue spinColor(int k) const { return PaletteTable[k]; }
    ColorValue paletteEntry(int i) const { return PaletteTable[kMaxSpinColors + i]; }
};

// The picture tools, each by its page * 10 + the index of its button on the page. The codes 5 to 9
// name no tool.
enum class ToolCode : std::uint32_t {
    // The setup page's tools.
    Text = 0,
    Flood = 1,
    Spray = 2,
    Line = 3,
    FreeHand = 4,
    // The colouring page's tools; the buttons of Free hand gradient and Gradate inward are hidden.
    LineGradate = 10,
    FreeHandGradient = 11,
    CircularGradate = 12,
    GradateInward = 13,
    Brush = 14,
    ColorPicker = 15,
};

// How the user is editing the picture: page, tool, pen, Begin/End, and the picture pixel where
// the pointer was last seen (by a press, a move, a release or a text's drop).
struct EditingState {
    std::uint32_t PageMode = 0;
    std::uint32_t ToolIndex = 4;
    rv::ToolCode ToolCode = rv::ToolCode::Text;
    ColorValue SpinAreaColor = 0x00FF00;
    int ToolSize = 1;
    int PointerX = 0, PointerY = 0;
    int BeginIndex = 0;
    int EndIndex = 15;
};

// The pending text of the text tool.
struct PendingTextState {
    bool TextPending = false;
    int TextX = 0, TextY = 0;
    bool TextInSpinColor = false;
    // The text tool's rendered text.
    TextRaster TextImage;
};

struct Document : PictureData, EditingState, PendingTextState {
    // Frame 0 of the spin frames: the colouring preview, every coloured pixel in its spin colour.
    // The frames of the later phases belong to the animation while it runs.
    std::unique_ptr<LayerBitmap> PreviewFrame;
    bool PictureChanged = false;
    QString FileName; // the file the picture was loaded from or saved to; empty while it has none
    // A picture imported and not saved yet: the file it was made from, which is never written.
    QString ImportedFrom;

    PictureData& picture() { return *this; }
    const PictureData& picture() const { return *this; }
    EditingState& editing() { return *this; }
    const EditingState& editing() const { return *this; }
    PendingTextState& pendingText() { return *this; }
    const PendingTextState& pendingText() const { return *this; }

    // Begin and End span the whole ramp of spin colours.
    void selectWholeRamp()
    {
        BeginIndex = 0;
        EndIndex = SpinColorCount - 1;
    }

    bool loaded() const { return !FileName.isEmpty() || !ImportedFrom.isEmpty(); }
    // False for an imported picture until it is saved: a save must ask for a name.
    bool hasFile() const { return !FileName.isEmpty(); }
    // The file the picture came from: its own, or the source of an imported picture not yet saved.
    const QString& sourcePath() const { return hasFile() ? FileName : ImportedFrom; }

    // Releases everything the loaded picture owns (layers, frames, buffer, picture).
    void releaseLayers();
};

// Puts the pending text into spin, a copy of the spin area or the area itself: the whole text raster
// at (TextX, TextY), cut at the picture, wherever its glyphs reach (an italic or serif glyph may reach
// past the text's extent). Text in the spin colour adds its pixels, any other takes them out.
void ApplyText(const Document& doc, MaskBitmap& spin);

// The text after the last "/": what the caption shows.
QString fileNamePart(const QString& path);
// "Rotavue (name.bmp)"
QString documentCaption(const QString& path);
// "Rotavue (name.jpg, not saved)": a picture imported from path.
QString importedCaption(const QString& path);

}  // namespace rv
