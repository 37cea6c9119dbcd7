#include "rotavue_main.h"

#include "desktop/desktop_files.h"
#include "document/color_layers.h"
#include "document/errors.h"
#include "document/loading.h"
#include "rotavue_about.h"
#include "rotavue_palette.h"
#include "rotavue_text.h"
#include "ui/first_paint.h"
#include "ui/hint_follower.h"
#include "ui/owner_draw.h"
#include "ui/picture_area.h"
#include "ui/readout_width.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace rv;
using rv::ui::setHint;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), dialogs(std::make_unique<ui::Dialogs>())
{
    setWindowTitle(QStringLiteral("Rotavue"));
    resize(573, 456);
    controls = buildMainControls(*this);
    controls.ShowImage->setImage(&view.image());
    wireHandlers();
    session.attach(toolWindow);
    session.observe(&journal);
    journal.onFailure([this](const QString& reason) {
        controls.StatusPanel2->setText(QStringLiteral("Unsaved work is not being backed up: %1.").arg(reason));
    });
    hints = std::make_unique<ui::HintFollower>(
        [this](const QString& hint) { controls.StatusPanel2->setText(ui::longHint(hint)); });

    // Centred, its title bar kept on the screen even where the window is taller than the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.center().x() - width() / 2, std::max(free.top(), free.center().y() - height() / 2));
    }
    restoreWindowGeometry();
    updateRecentMenu();
    setAcceptDrops(true);
    // A recent file noted at start-up is written once the window is on the screen, after what its
    // first paint queued.
    ui::afterFirstPaint(this, [this] { QTimer::singleShot(0, this, [this] { recent.storeNoted(); }); });
}

TForm1::~TForm1()
{
    recent.storeNoted();
}

void TForm1::setDialogs(TForm2* f2, TForm3* f3, TAboutBox* about)
{
    ownDialogs.handOver(f2, f3, about);
}

void TForm1::setDialogProvider(std::unique_ptr<ui::Dialogs> provider)
{
    dialogs = std::move(provider);
}

void TForm1::wireHandlers()
{
    connect(controls.Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(controls.OpenB, &QToolButton::clicked, this, &TForm1::OpenBClick);
    connect(controls.Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(controls.SaveB, &QToolButton::clicked, this, &TForm1::SaveBClick);
    connect(controls.SaveAs1, &QAction::triggered, this, &TForm1::SaveAs1Click);
    connect(controls.Import1, &QAction::triggered, this, &TForm1::Import1Click);
    connect(controls.ExportAnimation1, &QAction::triggered, this, &TForm1::ExportAnimation1Click);
    connect(controls.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(controls.About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(controls.Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
    connect(controls.Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
    connect(controls.Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(controls.Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(controls.ZinB, &QToolButton::clicked, this, &TForm1::ZinBClick);
    connect(controls.ZoutB, &QToolButton::clicked, this, &TForm1::ZoutBClick);
    connect(controls.RefreshB, &QToolButton::clicked, this, &TForm1::RefreshBClick);
    connect(controls.ViewSpinB, &QToolButton::clicked, this, &TForm1::ViewSpinBClick);
    connect(controls.ViewBMPB, &QToolButton::clicked, this, &TForm1::ViewBMPBClick);
    connect(controls.PlayB, &QToolButton::clicked, this, &TForm1::PlayBClick);
    connect(controls.PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(controls.SetupTools, &QButtonGroup::idClicked, this, [this](int id) { ToolButtonClick(0, id); });
    connect(controls.ColoringTools, &QButtonGroup::idClicked, this, [this](int id) { ToolButtonClick(1, id); });
    connect(controls.SizeList, &QListWidget::currentRowChanged, this, [this] { SizeListClick(); });
    connect(controls.SpinAreaCombo, &QComboBox::currentIndexChanged, this, [this] { SpinAreaComboChange(); });
    connect(controls.ShowImage, &ui::ImageControl::mousePressed, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseDown(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    connect(controls.ShowImage, &ui::ImageControl::mouseMoved, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseMove(e->modifiers() & Qt::ShiftModifier, p.x(), p.y(),
                           e->buttons() & (Qt::LeftButton | Qt::RightButton));
    });
    connect(controls.ShowImage, &ui::ImageControl::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        ShowImageMouseUp(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    connect(controls.PaletteImage, &ui::ImageControl::mouseReleased, this, [this](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        PaletteImageMouseUp(e->button(), p.x(), p.y());
    });
    // Only the left button's double click opens Palette Edit; the others' clicks set Begin and End.
    connect(controls.PaletteImage, &ui::ImageControl::doubleClicked, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) PaletteImageDblClick();
    });
}

void TForm1::FormCreate(const QString& firstArgument)
{
    doc.PageMode = 0;
    doc.ToolIndex = 4;
    setShowImageHint(QString());
    controls.SpinAreaCombo->setCurrentIndex(2);
    doc.SpinAreaColor = 0x00FF00;
    controls.SizeList->setCurrentRow(0);
    doc.ToolSize = 1;
    doc.BeginIndex = 0;
    doc.EndIndex = 15;
    doc.HasSpinInfo = false;
    if (!firstArgument.isEmpty() && QFileInfo(firstArgument).isFile()) LoadPicture(firstArgument);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Exit, its shortcut, the close box and the desktop's request all end here. A stroke held
    // meanwhile ends first, so that the question knows of it.
    endStroke();
    if (!mayClose()) {
        event->ignore();
        return;
    }
    storeWindowGeometry(saveGeometry());
    // Nothing is left unsaved, or the user said to drop it.
    journal.discard();
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    if (doc.Spinning) StopSpinning();
    if (doc.TextPending) {
        endPendingText();
    }
    session.close();
}

void TForm1::changeEvent(QEvent* event)
{
    // The window lost the pointer and the keyboard to another window: a stroke ends there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endStroke();
    QMainWindow::changeEvent(event);
}

void TForm1::About1Click()
{
    endStroke();
    ownDialogs.about().exec();
}

void TForm1::LoadPicture(const QString& path)
{
    const QString oldCaption = windowTitle();
    const bool textWasPending = doc.TextPending;
    endStroke();
    SessionUpdate shown;
    try {
        shown = session.load(path, *this);
    } catch (const FileFailure& e) {
        reportReadFailure(e, oldCaption);
        return;
    }
    noteRecentFile(path);
    showNewPicture(textWasPending, shown);
}

void TForm1::reportReadFailure(const FileFailure& failure, const QString& oldCaption)
{
    setWindowTitle(oldCaption);
    controls.ProgressBar1->hide();
    if (dynamic_cast<const PlatformError*>(&failure))
        dialogs->platformError(this, failure.text());
    else
        dialogs->error(this, failure.text());
}

void TForm1::showNewPicture(bool textWasPending, const SessionUpdate& shown)
{
    // A pending text ends with the picture it was meant for.
    if (textWasPending) {
        endPendingText();
    }
    zoom = 100;
    showPictureControls(controls);
    showSessionUpdate(shown);
}

ViewOptions TForm1::viewOptions() const
{
    return ViewOptions{controls.ViewBMPB->isChecked(), controls.ViewSpinB->isChecked(),
                       controls.PageControl1->currentIndex() == 0};
}

void TForm1::RedrawView(int x, int y, int width, int height)
{
    if (!doc.loaded()) return;
    rv::RedrawView(doc, view, viewOptions(), x, y, width, height);
    // Only the screen area of the recomposed rectangle, and the text frame, which is drawn whole.
    if (doc.TextPending)
        controls.ShowImage->update();
    else
        controls.ShowImage->updateImageRect(QRect(x, y, width, height));
}

// ---- Feedback ----

void TForm1::setCaption(const QString& text)
{
    setWindowTitle(text);
}

void TForm1::showProgress(bool visible)
{
    controls.ProgressBar1->setVisible(visible);
    if (visible) controls.ProgressBar1->repaint();
}

void TForm1::setProgress(int percent)
{
    controls.ProgressBar1->setValue(percent);
    if (controls.ProgressBar1->isVisible()) controls.ProgressBar1->repaint();
}

// ---- Hints ----

QWidget* TForm1::pictureControl() const
{
    return controls.ShowImage;
}

void TForm1::setShowImageHint(const QString& hint)
{
    setHint(controls.ShowImage, hint);
}

QString TForm1::showImageHint() const
{
    return ui::hintOf(controls.ShowImage);
}

bool TForm1::event(QEvent* event)
{
    // Qt's status tips would replace the three panels; the hint handling writes panel 2 itself.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

void TForm1::DoShowHint()
{
    hints->showNow();
}
