// The main window's controls: the tool panel, the picture area, the bottom panel with the palette
// strip, the status bar, the menus and their actions, the keys beside them and the two timers. Built
// here, wired to the window's handlers by wireMainControls (main_wiring.cpp).
#pragma once

#include "document/document.h"
#include "ui/controls.h"
#include "workspace/tool_modes.h"

#include <QImage>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QMainWindow;
class QMenu;
class QProgressBar;
class QScrollArea;
class QShortcut;
class QTabWidget;
class QTimer;
class TForm1;

namespace rv {
namespace ui {
class PictureArea;
}

struct MainControls {
    QWidget* ToolPanel = nullptr;
    ui::SpeedButton* OpenB = nullptr;
    ui::SpeedButton* SaveB = nullptr;
    ui::SpeedButton* ZinB = nullptr;
    ui::SpeedButton* ZoutB = nullptr;
    ui::SpeedButton* PlayB = nullptr;
    ui::SpeedButton* RefreshB = nullptr;
    ui::SpeedButton* ViewSpinB = nullptr;
    ui::SpeedButton* ViewBMPB = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;         // the setup page
    QWidget* TabSheet2 = nullptr;         // the colouring page
    std::array<ui::SpeedButton*, 5> SB{}; // SB0..SB4
    std::array<ui::SpeedButton*, 6> CB{}; // CB0..CB5 (CB1, CB3 hidden)
    QButtonGroup* SetupTools = nullptr;
    QButtonGroup* ColoringTools = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* SpinAreaCombo = nullptr;

    QWidget* BottomPanel = nullptr;
    ui::ImageControl* PaletteImage = nullptr;
    ui::ImageControl* BMPPalette = nullptr;
    ui::ColorPanel* FGPanel = nullptr;
    ui::ColorPanel* BGPanel = nullptr;
    QLabel* BIdxLabel = nullptr;
    QLabel* EIdxLabel = nullptr;
    QLabel* BLabel = nullptr;
    QLabel* ELabel = nullptr;
    QListWidget* SizeList = nullptr;

    QScrollArea* ScrollBox1 = nullptr;
    ui::PictureArea* ScrollContent = nullptr; // the picture, its progress bar, the empty window's text
    ui::ImageControl* ShowImage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QLabel* ZoomPanel = nullptr; // zoom
    QLabel* PointerPanel = nullptr; // pointer position
    QLabel* HintPanel = nullptr; // long hint (elided where it does not fit, whole in its tooltip)
    // What a save or an export wrote, beside the panels for a few seconds (NoticeTimer hides it).
    QLabel* NoticePanel = nullptr;
    QTimer* NoticeTimer = nullptr;
    // Beside them while the journal cannot be written: a warning icon and "Unsaved work is not being
    // backed up: REASON." (showBackupWarning).
    QWidget* BackupWarning = nullptr;
    QLabel* BackupWarningText = nullptr;

    QMenu* FileMenu = nullptr;
    QAction* Open1 = nullptr;
    QMenu* OpenRecentMenu = nullptr; // the last files opened or saved
    QAction* ImportAction = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* ExportAnimationAction = nullptr;
    QAction* RecoverWorkAction = nullptr; // enabled while there is unsaved work of earlier runs to recover
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    QMenu* EditMenu = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    // Palette Edit on the colour under the strip's Begin; enabled with the strip (the colouring page).
    QAction* PaletteEditAction = nullptr;
    // The keys of Import picture and Export animation while their commands are locked by the spinning
    // palette: they say why nothing happens.
    QShortcut* spinLockedKeys = nullptr;

    QTimer* Timer1 = nullptr; // palette spinning: a tick every 120 ms
    QTimer* Timer2 = nullptr; // the deferred save: a 1 ms one-shot, so the hourglass shows first
};

// Builds the controls into window (its menu bar, central widget and status bar), with their hints.
// Besides the buttons' own clicks: Space clicks PlayB, Ctrl+= (Ctrl++) and Ctrl+- click ZinB and
// ZoutB, as does the wheel with Ctrl held over the picture area (a click a notch), and a hovered
// action shows its hint in HintPanel.
MainControls buildMainControls(QMainWindow& window);

// Connects the controls to form's handlers: the commands, buttons, timers and pointer events.
void wireMainControls(const MainControls& controls, TForm1& form);

// A new picture shows at 100 %, and the commands that need one are enabled.
void showPictureControls(const MainControls& controls);

// Zooms the picture one step in (or out) from percent: ShowImage takes the step's size, and the zoom
// buttons and ZoomPanel follow. Returns the new percent (percent itself at the end of the table).
int showZoomStep(const MainControls& controls, int percent, bool in);

// The editing mode that the page shown, its tool button down and the size list's row give.
ToolModes shownToolModes(const MainControls& controls, std::uint32_t currentToolIndex);

// The status bar's warning that the journal cannot be written, for reason (as the system says it),
// with the full text and the recovery folder in its tooltip; an empty reason hides it.
void showBackupWarning(const MainControls& controls, const QString& reason, const QString& recoveryFolder);

// The swatches, their labels and the palette strip: in use with their hints on the colouring page,
// grey and disabled on the setup page.
void showColoringControls(const MainControls& controls, bool coloring);

// The controls as the palette starts (or stops) spinning: Play's hint, Timer1, the picture's cursor
// and hint, and the file commands and view buttons that are locked while it spins, with the locked
// commands' keys that say why. Starting, Play stays down but disabled until the first cycle's frames
// are built; stopping raises it without a click.
void showSpinning(const MainControls& controls, bool spinning);

// Open Recent lists files ("&1 path", ...), each opening through open and showing its path in
// HintPanel while hovered; enabled when it lists any and unlocked.
void showRecentFiles(const MainControls& controls, const QStringList& files, bool unlocked,
                     const std::function<void(const QString& path)>& open);

// text in NoticePanel, for a few seconds when it fades (the panel then goes until the next notice),
// else until the next notice.
void showNotice(const MainControls& controls, const QString& text, bool fades = true);
// "Saved NAME"; "Exported NAME (N frames)", or "Exported NAME" for an export without frames.
QString savedNotice(const QString& path);
QString exportedNotice(const QString& path, int frames);

// The palette strip's and the picture palette's images, shown by PaletteImage and BMPPalette. On the
// colouring page the strip marks Begin and End, and the swatches and letters under it follow them.
struct PaletteImages {
    QImage strip;
    QImage grid;
    void show(const MainControls& controls, const Document& doc, bool coloring);
};

// The swatches, their index labels and the Begin/End marks under the strip, for a strip of
// spinCount colours.
void showBeginEnd(const MainControls& controls, int spinCount, int begin, unsigned beginColor, int end,
                  unsigned endColor);

} // namespace rv
