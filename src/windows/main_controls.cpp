/*
 * Builds every widget and action of the main window into a MainControls value, and provides the
 * show functions that later change their state. buildMainControls calls the builders in a fixed
 * order; the key shortcuts come last because they click buttons and reuse shortcuts made before
 * them. The owner-drawn size list and spin-area colour box get their measure and draw functions
 * here, and Ctrl with the wheel over the picture clicks the zoom buttons. The show functions keep
 * the enabling rules together: spinning disables file work and enables spinLockedKeys in its
 * place, and zooming disables a zoom button at each end of the table.
 */
#include "main_controls.h"

#include "ui/glyphs.h"
#include "ui/hint_panel.h"
#include "ui/owner_draw.h"
#include "ui/picture_area.h"
#include "ui/readout_width.h"
#include "workspace/edit_menu.h"
#include "workspace/palette_strip.h"
#include "workspace/tool_modes.h"
#include "workspace/zoom.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace rv {

using ui::setHint;

namespace {

// Background of the focused item in both owner-drawn lists.
const QColor kNavy(0, 0, 128);

// The owner-drawn size list and spin-area colour list: item heights and drawing.
int SizeListMeasureItem(int)
{
    // Every size row is 11 pixels high; buildBottomPanel sizes the list from this same value.
    return 11;
}

int SpinAreaComboMeasureItem(int)
{
    return 15;
}

void SizeListDrawItem(const QWidget* list, QPainter& canvas, int Index, const QRect& rect, ui::ItemState state)
{
    // The focused row is filled navy and the others with the list's base colour; a selected row
    // also gets a dotted frame.
    canvas.fillRect(rect, state.focused ? kNavy : list->palette().color(QPalette::Base));
    if (state.selected) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so that the frame's right and bottom lines fall inside rect.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // A bar Index + 1 pixels thick, in the inverse of what is under it.
    const int thickness = Index + 1;
    const int middle = rect.top() + rect.height() / 2;
    // NotDestination ignores the brush and inverts what is already there, so the bar shows on navy
    // and on the base colour alike; the painter is restored after DrawItem, so the mode does not
    // reach other rows. Example: item 4 in an 11-pixel row is 5 pixels thick and starts at middle
    // - 2, covering rows top + 3 to top + 7.
    canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    canvas.fillRect(QRect(rect.left() + 5, middle - thickness / 2, 25, thickness), Qt::black);
}

void SpinAreaComboDrawItem(const QWidget* combo, QPainter& canvas, int Index, const QRect& rect, ui::ItemState state)
{
    canvas.fillRect(rect, state.focused ? kNavy : combo->palette().color(QPalette::Base));
    // An index with no colour leaves only the background; a colour is drawn inset by one pixel, so
    // a border of the background stays around it.
    if (const auto color = spinAreaColorOfItem(Index))
        canvas.fillRect(rect.adjusted(1, 1, -1, -1), ui::toQColor(*color));
}

// Turns the wheel with Ctrl held over the picture area into zoom steps, one for each notch (a
// notch is 120 units; finer wheels add up to one).
class CtrlWheelZoom : public QObject {
public:
    CtrlWheelZoom(QObject* parent, QAbstractButton* zoomIn, QAbstractButton* zoomOut)
        : QObject(parent), zoomIn_(zoomIn), zoomOut_(zoomOut)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only wheel events are handled; all others pass on.
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            // A turn without Ctrl drops any remainder, so a part notch left over from an earlier
            // Ctrl turn never adds to the next one.
            turned_ = 0;
            return false;
        }
        // Example: three 40-unit steps add up to 120 and give one zoom in; a single 200 gives one
        // and keeps 80 for the next turn.
        turned_ += wheel->angleDelta().y();
        for (; turned_ >= kNotch; turned_ -= kNotch)
            zoomIn_->click();
        for (; turned_ <= -kNotch; turned_ += kNotch)
            zoomOut_->click();
        return true; // the picture does not scroll while it zooms
    }

private:
    static constexpr int kNotch = 120;
    QAbstractButton* zoomIn_;
    QAbstractButton* zoomOut_;
    int turned_ = 0;
};

// Each action's data holds its hint in the buttons' "short|long" form with an empty short part;
// hovering shows it through longHint (see buildMainControls).
void buildMenus(QMainWindow& window, MainControls& c)
{
    c.FileMenu = window.menuBar()->addMenu(QStringLiteral("&File"));
    c.Open1 = c.FileMenu->addAction(QStringLiteral("&Open..."));
    c.OpenRecentMenu = c.FileMenu->addMenu(QStringLiteral("Open &Recent"));
    c.ImportAction = c.FileMenu->addAction(QStringLiteral("&Import picture..."));
    c.Save1 = c.FileMenu->addAction(QStringLiteral("&Save"));
    c.SaveAs1 = c.FileMenu->addAction(QStringLiteral("Save &As..."));
    c.ExportAnimationAction = c.FileMenu->addAction(QStringLiteral("&Export animation..."));
    c.FileMenu->addSeparator();
    c.RecoverWorkAction = c.FileMenu->addAction(QStringLiteral("Re&cover unsaved work..."));
    // Starts disabled; nothing in this file enables it.
    c.RecoverWorkAction->setEnabled(false);
    c.FileMenu->addSeparator();
    c.Exit1 = c.FileMenu->addAction(QStringLiteral("E&xit"));
    c.EditMenu = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    c.UndoAction = c.EditMenu->addAction(QStringLiteral("&Undo"));
    c.RedoAction = c.EditMenu->addAction(QStringLiteral("&Redo"));
    c.EditMenu->addSeparator();
    c.PaletteEditAction = c.EditMenu->addAction(QStringLiteral("&Palette Edit..."));
    c.About1 = window.menuBar()->addAction(QStringLiteral("&About"));

    c.Open1->setShortcut(QKeySequence::Open);
    c.ImportAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    c.Save1->setShortcut(QKeySequence::Save);
    c.SaveAs1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    c.ExportAnimationAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    c.Exit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    c.UndoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    c.RedoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    c.About1->setShortcut(QKeySequence(Qt::Key_F1));

    c.Open1->setData(QStringLiteral("|Open input BMP. Must be 320x200 or 320x400 pixels 256 colors Bitmap."));
    c.OpenRecentMenu->menuAction()->setData(QStringLiteral("|Open one of the last files opened or saved."));
    c.ImportAction->setData(
        QStringLiteral("|Import any picture: scaled to 320x200 with room in its palette for the spin colors."));
    c.Save1->setData(QStringLiteral("|Save this Rotavue."));
    c.SaveAs1->setData(QStringLiteral("|Save this Rotavue as other name."));
    c.ExportAnimationAction->setData(QStringLiteral("|Export one cycle of the spinning colors as an animated GIF, or the "
                                               "picture with its color cycling as an ILBM or player JSON."));
    c.RecoverWorkAction->setData(QStringLiteral("|Recover the unsaved work of an earlier run that ended without saving."));
    c.Exit1->setData(QStringLiteral("|Exit this program"));
    c.UndoAction->setData(undoHint());
    c.RedoAction->setData(redoHint());
    c.PaletteEditAction->setData(QStringLiteral("|Edit the spin colors, starting at the Begin color."));
    c.About1->setData(QStringLiteral("|About this amazing program."));
    // These need a picture: showPictureControls enables the file actions, and showColoringControls
    // enables Palette Edit.
    for (QAction* a : {c.Save1, c.SaveAs1, c.ExportAnimationAction, c.UndoAction, c.RedoAction, c.PaletteEditAction})
        a->setEnabled(false);
}

void buildToolPanel(QWidget* parent, MainControls& c)
{
    c.ToolPanel = new QWidget(parent);
    // Fixed at 62 pixels: the raised group is 58 high at y 2, and the tab widget is 62 high.
    c.ToolPanel->setFixedHeight(62);
    auto* group = new QFrame(c.ToolPanel);
    group->setGeometry(2, 2, 118, 58);
    group->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Buttons sit at fixed pixel positions inside the group, each with a "short|long" hint.
    auto button = [group](int x, int y, const QIcon& icon, const QString& hint) {
        auto* b = new ui::SpeedButton(group);
        b->move(x, y);
        b->setIcon(icon);
        setHint(b, hint);
        return b;
    };
    c.OpenB = button(4, 5, ui::glyphs::open(),
                     QStringLiteral("Open BMP|Open input BMP. Must be 320x200 or 320x400 pixels 256 colors Bitmap."));
    c.SaveB = button(32, 5, ui::glyphs::save(), QStringLiteral("Save BMP|Save this Rotavue."));
    c.ZinB = button(60, 5, ui::glyphs::zoomIn(), QStringLiteral("Zoom in|Zoom picture in"));
    c.ZoutB = button(88, 5, ui::glyphs::zoomOut(), QStringLiteral("Zoom out|Zoom picture out"));
    c.PlayB =
        button(4, 32, ui::glyphs::play(),
               QStringLiteral("Start/Stop palette spinning|You can spin palette only in \"Coloring spin area\" mode."));
    c.RefreshB = button(32, 32, ui::glyphs::refresh(), QStringLiteral("Refresh|Refresh picture."));
    c.ViewSpinB = button(60, 32, ui::glyphs::viewSpin(), QStringLiteral("View spin area|Toggle spin area visibility."));
    c.ViewBMPB = button(88, 32, ui::glyphs::viewPicture(), QStringLiteral("View BMP|Toggle BMP picture visibility."));
    // Save, both zoom buttons and Play start disabled; showPictureControls enables Save and zoom
    // in, and showZoomStep enables zoom out.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{c.SaveB, c.ZinB, c.ZoutB, c.PlayB})
        b->setEnabled(false);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{c.PlayB, c.ViewSpinB, c.ViewBMPB})
        b->setCheckable(true);
    // Spin area and picture both start visible, so their toggles start checked.
    c.ViewSpinB->setChecked(true);
    c.ViewBMPB->setChecked(true);

    c.PageControl1 = new QTabWidget(c.ToolPanel);
    c.PageControl1->setGeometry(122, 0, 440, 62);
    c.TabSheet1 = new QWidget;
    c.TabSheet2 = new QWidget;
    c.PageControl1->addTab(c.TabSheet1, QStringLiteral("&Setup spin area"));
    c.PageControl1->addTab(c.TabSheet2, QStringLiteral("&Coloring spin area"));

    c.SetupTools = new QButtonGroup(parent);
    c.ColoringTools = new QButtonGroup(parent);
    const char* setupHints[5] = {"Text|Place text.", "Flood|Fill an area within any border.",
                                 "Spray|Set spin area by spraying.", "Line|Draw a straight line.",
                                 "Free hand|Draw a free hand line."};
    // Each button's id in SetupTools equals its index in SB, the order in which shownToolModes
    // reads them.
    for (int i = 0; i < 5; ++i) {
        c.SB[i] = new ui::SpeedButton(c.TabSheet1);
        c.SB[i]->move(8 + 25 * i, 4);
        c.SB[i]->setCheckable(true);
        c.SB[i]->setIcon(ui::glyphs::setupTool(i));
        setHint(c.SB[i], QString::fromUtf8(setupHints[i]));
        c.SetupTools->addButton(c.SB[i], i);
    }
    // Free hand is the setup tool at start.
    c.SB[4]->setChecked(true);
    const char* coloringHints[6] = {
        "Line gradate|Gradate color on straight path from \"Begin color\" to \"End color\".",
        "Free hand gradient|Grade color on free hand line path from \"Begin color\" to \"End color\".",
        "Circular gradate|Gradate color for circular shape from \"Begin color\" outward to \"End color\".",
        "Gradate inward|Gradate color for circular shape from \"Begin color\" inward to \"End color\".",
        "Brush|Paint \"Begin color\" or \"End color\" on spin area.",
        "Color picker|Left click to get color to \"Begin color\" ro right click to get color to \"End color\"."};
    // Positions are not in index order: the visible buttons 0, 2, 4 and 5 sit 25 pixels apart from
    // x 8, while 1 and 3 lie further right and are hidden below.
    const int coloringX[6] = {8, 241, 33, 266, 58, 83};
    for (int i = 0; i < 6; ++i) {
        c.CB[i] = new ui::SpeedButton(c.TabSheet2);
        c.CB[i]->move(coloringX[i], 4);
        c.CB[i]->setCheckable(true);
        c.CB[i]->setIcon(ui::glyphs::coloringTool(i));
        setHint(c.CB[i], QString::fromUtf8(coloringHints[i]));
        c.ColoringTools->addButton(c.CB[i], i);
    }
    c.CB[0]->setChecked(true);
    // Hidden and disabled, yet still in ColoringTools with ids 1 and 3, and still read by
    // shownToolModes.
    for (int hidden : {1, 3}) {
        c.CB[hidden]->setVisible(false);
        c.CB[hidden]->setEnabled(false);
    }

    c.Label1 = new QLabel(QStringLiteral("Spin &area color"), c.TabSheet1);
    c.Label1->move(149, 8);
    c.Label1->adjustSize();
    auto* combo = new ui::OwnerDrawComboBox(c.TabSheet1);
    // The draw lambda captures the combo so that its items use the combo's palette.
    combo->setOwnerDraw(&SpinAreaComboMeasureItem, [combo](QPainter& p, int i, const QRect& r, ui::ItemState st) {
        SpinAreaComboDrawItem(combo, p, i, r, st);
    });
    c.SpinAreaCombo = combo;
    // Right of the whole label, however wide the font makes it.
    c.SpinAreaCombo->setGeometry(std::max(226, c.Label1->geometry().right() + 5), 5, 41, 20);
    c.SpinAreaCombo->addItems({QStringLiteral("R"), QStringLiteral("Y"), QStringLiteral("G"), QStringLiteral("C"),
                               QStringLiteral("B"), QStringLiteral("M")});
    // Index 2 is the "G" item.
    c.SpinAreaCombo->setCurrentIndex(2);
    // The buddy sends the label's Alt+A to the box.
    c.Label1->setBuddy(c.SpinAreaCombo);
    setHint(c.SpinAreaCombo, QStringLiteral("Spin area color|Color to be viewed as spin area."));
}

void buildBottomPanel(QWidget* parent, MainControls& c)
{
    c.BottomPanel = new QWidget(parent);
    c.BottomPanel->setFixedHeight(63);
    c.FGPanel = new ui::ColorPanel(c.BottomPanel);
    c.FGPanel->setGeometry(8, 4, 33, 25);
    c.BGPanel = new ui::ColorPanel(c.BottomPanel);
    c.BGPanel->setGeometry(8, 32, 33, 25);
    // One bold 13-pixel font for the B and E labels, both on the swatches and under the strip.
    QFont bold = parent->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    // Children of the swatches, drawn over their colour; showColoringControls shows them only in
    // coloring mode.
    c.BIdxLabel = new QLabel(QStringLiteral("B"), c.FGPanel);
    c.EIdxLabel = new QLabel(QStringLiteral("E"), c.BGPanel);
    for (QLabel* l : {c.BIdxLabel, c.EIdxLabel}) {
        l->setGeometry(4, 4, 24, 16);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(bold);
        l->hide();
    }
    c.PaletteImage = new ui::ImageControl(c.BottomPanel);
    // 256 wide only until PaletteImages::show resizes it to the strip's width.
    c.PaletteImage->setGeometry(55, 11, 256, 25);
    c.BLabel = new QLabel(QStringLiteral("B"), c.BottomPanel);
    // Starting places only; showBeginEnd moves them under their colours.
    c.BLabel->move(56, 40);
    c.ELabel = new QLabel(QStringLiteral("E"), c.BottomPanel);
    c.ELabel->move(72, 40);
    // Sized where they are first shown: measuring them here would load the bold font at start-up.
    for (QLabel* l : {c.BLabel, c.ELabel}) {
        l->setFont(bold);
        l->hide();
    }
    QListWidget* list = c.SizeList = new QListWidget(c.BottomPanel);
    // Parented to the list, so it is deleted with it; the draw lambda captures the list for its
    // palette.
    list->setItemDelegate(new ui::OwnerDrawDelegate(
        &SizeListMeasureItem,
        [list](QPainter& p, int i, const QRect& r, ui::ItemState st) { SizeListDrawItem(list, p, i, r, st); }, list));
    // Uniform sizes let the view use one item's height for all of them, which holds because the
    // measure ignores the index.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Whole items only: the five items and the frame, no part of an item more.
    list->setGeometry(326, 2, 41, 5 * SizeListMeasureItem(0) + 2 * list->frameWidth());
    // Row 0, the 1-pixel bar, is the starting size; shownToolModes passes the current row on.
    list->setCurrentRow(0);
    setHint(list, QStringLiteral("Tool size|Select size of tool."));
    c.BMPPalette = new ui::ImageControl(c.BottomPanel);
    c.BMPPalette->setGeometry(380, 11, 160, 40);
    setHint(c.BMPPalette, QStringLiteral("|This is palette of your current BMP. Nothing to do with me."));
}

void buildPictureArea(QWidget* parent, MainControls& c)
{
    c.ScrollBox1 = new QScrollArea(parent);
    c.ScrollBox1->setBackgroundRole(QPalette::Dark);
    // The content fills the visible area and centres the picture in it; it grows with the zoom.
    c.ScrollBox1->setWidgetResizable(true);
    c.ScrollContent = new ui::PictureArea;
    c.ScrollContent->emptyText()->setText(
        QStringLiteral("Open a picture (Ctrl+O), import any picture (Ctrl+I) or drop one here."));
    // Hidden until showPictureControls, so the empty text shows in the meantime.
    c.ShowImage = new ui::ImageControl(c.ScrollContent);
    c.ShowImage->hide();
    c.ProgressBar1 = new QProgressBar(c.ScrollContent);
    c.ProgressBar1->setRange(0, 100);
    c.ProgressBar1->setTextVisible(false);
    c.ProgressBar1->resize(320, 16);
    c.ProgressBar1->hide();
    // Must come before setPictureSize, which uses the picture and bar given here.
    c.ScrollContent->setParts(c.ShowImage, c.ProgressBar1);
    c.ScrollBox1->setWidget(c.ScrollContent);
    // Sets the starting minimum of picture plus bar, even while the picture is hidden.
    c.ScrollContent->setPictureSize(QSize(kPictureWidth, kPictureHeight));
}

void buildStatusBar(QMainWindow& window, MainControls& c)
{
    c.ZoomPanel = new QLabel;
    c.ZoomPanel->setFixedWidth(50);
    c.ZoomPanel->setAlignment(Qt::AlignCenter);
    c.PointerPanel = new QLabel;
    c.PointerPanel->setAlignment(Qt::AlignCenter);
    c.HintPanel = new ui::HintPanel;
    for (QLabel* l : {c.ZoomPanel, c.PointerPanel, c.HintPanel})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // 80 pixels, or wider where the font needs more for the position of the picture's last pixel.
    ui::keepWideEnoughFor(c.PointerPanel, QStringLiteral("X=319 Y=199"), 80);
    window.statusBar()->addWidget(c.ZoomPanel);
    window.statusBar()->addWidget(c.PointerPanel);
    // Stretch 1 gives the hint panel all the spare width.
    window.statusBar()->addWidget(c.HintPanel, 1);
    // A permanent widget: a notice never hides the panels, as a status bar message would.
    c.NoticePanel = new QLabel;
    c.NoticePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c.NoticePanel->hide();
    window.statusBar()->addPermanentWidget(c.NoticePanel);
    c.NoticeTimer = new QTimer(&window);
    // Single shot: each fading notice restarts it, so a new notice gets its full five seconds.
    c.NoticeTimer->setSingleShot(true);
    c.NoticeTimer->setInterval(5000);
    QLabel* notice = c.NoticePanel;
    QObject::connect(c.NoticeTimer, &QTimer::timeout, notice, [notice] {
        notice->hide();
        notice->clear();
    });

    c.BackupWarning = new QWidget;
    auto* warning = new QHBoxLayout(c.BackupWarning);
    warning->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    // The icon is as tall as a line of the hint panel's text.
    const int side = c.HintPanel->fontMetrics().height();
    icon->setPixmap(window.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    // Elided at a word where the status bar is too narrow for it (the tooltip has it whole).
    c.BackupWarningText = new ui::HintPanel;
    warning->addWidget(icon);
    warning->addWidget(c.BackupWarningText);
    // Hidden until showBackupWarning gets a reason.
    c.BackupWarning->hide();
    window.statusBar()->addPermanentWidget(c.BackupWarning);
    window.statusBar()->setSizeGripEnabled(true);
}

void buildKeys(QMainWindow& window, MainControls& c)
{
    // Each key does what its button does, and nothing while the button is disabled.
    auto* play = new QShortcut(QKeySequence(Qt::Key_Space), &window);
    QObject::connect(play, &QShortcut::activated, c.PlayB, &QAbstractButton::click);
    auto* zoomIn = new QShortcut(&window);
    // Zoom in answers to both Ctrl+= and Ctrl++.
    zoomIn->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    QObject::connect(zoomIn, &QShortcut::activated, c.ZinB, &QAbstractButton::click);
    auto* zoomOut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), &window);
    QObject::connect(zoomOut, &QShortcut::activated, c.ZoutB, &QAbstractButton::click);
    // The filter sits on the viewport, where the wheel events arrive, and is parented to the
    // window.
    c.ScrollBox1->viewport()->installEventFilter(new CtrlWheelZoom(&window, c.ZinB, c.ZoutB));

    // Enabled only while the palette spins (showSpinning).
    c.spinLockedKeys = new QShortcut(&window);
    // Uses the same keys as Import and Export. While spinning, showSpinning disables those actions
    // and enables this shortcut, which only says why; at other times it is off, so the keys are
    // never claimed twice.
    c.spinLockedKeys->setKeys({c.ImportAction->shortcut(), c.ExportAnimationAction->shortcut()});
    c.spinLockedKeys->setEnabled(false);
    QLabel* status = c.HintPanel;
    QObject::connect(c.spinLockedKeys, &QShortcut::activated, status,
                     [status] { status->setText(QStringLiteral("Stop spinning first.")); });
}

} // namespace

MainControls buildMainControls(QMainWindow& window)
{
    MainControls c;
    buildMenus(window, c);
    // The builders parent their panels to the window; the layout below moves them into this
    // central widget.
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    buildToolPanel(&window, c);
    buildPictureArea(&window, c);
    buildBottomPanel(&window, c);
    buildStatusBar(window, c);
    // Top to bottom: tools, picture, bottom panel; only the picture area stretches.
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(c.ToolPanel);
    layout->addWidget(c.ScrollBox1, 1);
    layout->addWidget(c.BottomPanel);

    QLabel* status = c.HintPanel;
    // The hint is read from the action's data at hover time, so a later change to the data shows
    // at once.
    for (QAction* a : {c.Open1, c.OpenRecentMenu->menuAction(), c.ImportAction, c.Save1, c.SaveAs1, c.ExportAnimationAction,
                       c.RecoverWorkAction, c.Exit1, c.About1, c.UndoAction, c.RedoAction, c.PaletteEditAction})
        QObject::connect(a, &QAction::hovered, status,
                         [status, a] { status->setText(ui::longHint(a->data().toString())); });

    // Timer1 runs only while spinning (showSpinning); Timer2 is not started here.
    c.Timer1 = new QTimer(&window);
    c.Timer1->setInterval(120);
    c.Timer2 = new QTimer(&window);
    c.Timer2->setInterval(1);
    // Last, because the keys click PlayB and the zoom buttons, filter ScrollBox1, write to
    // HintPanel and copy the Import and Export shortcuts.
    buildKeys(window, c);
    return c;
}

void showNotice(const MainControls& c, const QString& text, bool fades)
{
    c.NoticePanel->setText(text);
    c.NoticePanel->show();
    // Without fading the timer stops, so the timeout of an earlier fading notice cannot hide this
    // one.
    if (fades)
        c.NoticeTimer->start();
    else
        c.NoticeTimer->stop();
}

QString savedNotice(const QString& path)
{
    return QStringLiteral("Saved %1").arg(QFileInfo(path).fileName());
}

QString exportedNotice(const QString& path, int frames)
{
    const QString name = QFileInfo(path).fileName();
    // A count of 0 or less leaves the frame count out.
    return frames > 0 ? QStringLiteral("Exported %1 (%2 frames)").arg(name).arg(frames)
                      : QStringLiteral("Exported %1").arg(name);
}

void showPictureControls(const MainControls& c)
{
    c.ShowImage->setCursor(Qt::CrossCursor);
    // The picture's base size, which the "100 %" text below reports.
    c.ScrollContent->setPictureSize(QSize(kPictureWidth, kPictureHeight));
    c.ShowImage->show();
    c.SaveB->setEnabled(true);
    c.Save1->setEnabled(true);
    c.SaveAs1->setEnabled(true);
    c.ExportAnimationAction->setEnabled(true);
    c.ZoomPanel->setText(QStringLiteral("100 %"));
    // Only zoom in is enabled here; zoom out is left as it was.
    c.ZinB->setEnabled(true);
}

int showZoomStep(const MainControls& c, int percent, bool in)
{
    // At the end of the table in the direction asked, nothing changes, not even the zoom text.
    if (in ? percent >= kMaxZoom : percent <= kMinZoom) return percent;
    // With no step the percent stays the same, but the zoom text is still rewritten.
    if (const auto step = in ? zoomedIn(percent) : zoomedOut(percent)) {
        // Leaving an end of the table enables the button towards it, reaching one disables the button
        // beyond.
        if (percent == kMinZoom) c.ZoutB->setEnabled(true);
        if (percent == kMaxZoom) c.ZinB->setEnabled(true);
        percent = step->percent;
        c.ScrollContent->setPictureSize(step->size);
        if (percent == kMaxZoom) c.ZinB->setEnabled(false);
        if (percent == kMinZoom) c.ZoutB->setEnabled(false);
    }
    c.ZoomPanel->setText(zoomText(percent));
    return percent;
}

ToolModes shownToolModes(const MainControls& c, std::uint32_t currentToolIndex)
{
    const bool setup = c.PageControl1->currentWidget() == c.TabSheet1;
    // Sized for the six coloring buttons; the setup page uses only the first five.
    bool down[6] = {};
    const std::size_t buttons = setup ? c.SB.size() : c.CB.size();
    for (std::size_t i = 0; i < buttons; ++i)
        down[i] = (setup ? c.SB[i] : c.CB[i])->isChecked();
    // The span covers just this page's buttons, the hidden coloring ones included; the size is the
    // current row of the size list.
    return deriveToolModes(setup ? kSetupPageMode : kColoringPageMode, std::span<const bool>(down, buttons),
                           currentToolIndex, c.SizeList->currentRow());
}

void showColoringControls(const MainControls& c, bool coloring)
{
    if (!coloring) {
        // Outside coloring mode the swatches turn grey and lose their hints.
        c.FGPanel->setColor(0xC0C0C0);
        c.BGPanel->setColor(0xC0C0C0);
    }
    setHint(c.FGPanel, coloring ? beginColorHint() : QString());
    setHint(c.BGPanel, coloring ? endColorHint() : QString());
    c.FGPanel->setEnabled(coloring);
    c.BGPanel->setEnabled(coloring);
    for (QLabel* label : {c.BLabel, c.ELabel, c.BIdxLabel, c.EIdxLabel})
        label->setVisible(coloring);
    c.PaletteImage->setEnabled(coloring);
    c.PaletteEditAction->setEnabled(coloring);
    setHint(c.PaletteImage, coloring ? paletteStripHint() : QString());
}

void showSpinning(const MainControls& c, bool spinning)
{
    setHint(c.PlayB, spinning ? QStringLiteral("Start/Stop palette spinning|Click to stop spinning.")
                              : QStringLiteral("Start/Stop palette spinning|Click to spin palette."));
    if (spinning) {
        c.Timer1->start();
        setHint(c.ShowImage, QString());
        c.ShowImage->setCursor(Qt::WaitCursor);
        c.PlayB->setEnabled(false);
    } else {
        c.PlayB->setChecked(false); // raises no click
        c.Timer1->stop();
        c.ShowImage->setCursor(Qt::CrossCursor);
    }
    // Spinning disables the file buttons and actions; stopping enables each of them again.
    for (QWidget* w : std::initializer_list<QWidget*>{c.OpenB, c.SaveB, c.RefreshB, c.ViewSpinB, c.ViewBMPB})
        w->setEnabled(!spinning);
    for (QAction* a : {c.Open1, c.Save1, c.SaveAs1, c.ImportAction, c.ExportAnimationAction})
        a->setEnabled(!spinning);
    c.spinLockedKeys->setEnabled(spinning);
}

void showRecentFiles(const MainControls& c, const QStringList& files, bool unlocked,
                     const std::function<void(const QString&)>& open)
{
    // The menu is rebuilt on each call; clear deletes the old actions it owns, and their
    // connections go with them.
    c.OpenRecentMenu->clear();
    QLabel* status = c.HintPanel;
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        QString label = path;
        // Ampersands are doubled so that they show instead of marking a mnemonic, while the
        // leading "&1" to "&9" give number keys. Example: a&b.bmp first in the list reads "&1
        // a&&b.bmp".
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = c.OpenRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label));
        // The path in long-hint form, with an empty short part.
        a->setData(QLatin1Char('|') + path);
        // path is captured by value, so each action opens its own file.
        QObject::connect(a, &QAction::triggered, c.OpenRecentMenu, [open, path] { open(path); });
        QObject::connect(a, &QAction::hovered, status, [status, path] { status->setText(path); });
    }
    // The submenu is enabled only when there are files to list and only while unlocked.
    c.OpenRecentMenu->menuAction()->setEnabled(!files.isEmpty() && unlocked);
}

void showBackupWarning(const MainControls& c, const QString& reason, const QString& recoveryFolder)
{
    // An empty reason hides the warning and leaves the old text in place.
    c.BackupWarning->setVisible(!reason.isEmpty());
    if (reason.isEmpty()) return;
    const QString text = QStringLiteral("Unsaved work is not being backed up: %1.").arg(reason);
    c.BackupWarningText->setText(text);
    // The tooltip adds the recovery folder to the whole sentence.
    c.BackupWarning->setToolTip(
        QStringLiteral("%1\nRecovery folder: %2").arg(text, QDir::toNativeSeparators(recoveryFolder)));
}

namespace {

// A swatch in colour c with its index label, black on a bright colour and white on a dark one.
void showSwatch(ui::ColorPanel* panel, QLabel* label, ColorValue c, int index)
{
    panel->setColor(c);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, blackLabelOn(c) ? Qt::black : Qt::white);
    label->setPalette(pal);
    label->setText(QString::number(index));
}

} // namespace

void showBeginEnd(const MainControls& c, int spinCount, int begin, unsigned beginColor, int end, unsigned endColor)
{
    showSwatch(c.FGPanel, c.BIdxLabel, beginColor, begin);
    showSwatch(c.BGPanel, c.EIdxLabel, endColor, end);
    // Both marks move under their indices on the strip, at kMarkTop.
    c.BLabel->move(stripMarkLeft(spinCount, begin), kMarkTop);
    c.ELabel->move(stripMarkLeft(spinCount, end), kMarkTop);
    // When begin and end are the same index, both marks share a place and E is shown as X.
    c.ELabel->setText(begin == end ? QStringLiteral("X") : QStringLiteral("E"));
    // Resized after the text changes, since X and E may differ in width.
    c.BLabel->adjustSize();
    c.ELabel->adjustSize();
}

void PaletteImages::show(const MainControls& controls, const Document& doc, bool coloring)
{
    // The strip is rendered first, and the control takes its width.
    renderPaletteStrip(doc, coloring, strip);
    controls.PaletteImage->resize(strip.width(), kStripHeight);
    controls.PaletteImage->setImage(&strip);
    renderPictureGrid(doc, grid);
    controls.BMPPalette->setImage(&grid);
    // The begin and end swatches and marks are updated only in coloring mode.
    if (!coloring) return;
    showBeginEnd(controls, doc.SpinColorCount, doc.BeginIndex, doc.spinColor(doc.BeginIndex), doc.EndIndex,
                 doc.spinColor(doc.EndIndex));
}

} // namespace rv
