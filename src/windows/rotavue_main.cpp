#include "rotavue_main.h"

#include "import_options.h"
#include "rotavue_about.h"
#include "ui/first_paint.h"
#include "ui/hint_follower.h"
#include "ui/screen_room.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

using namespace rv;
using rv::ui::setHint;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), dialogs(std::make_unique<WindowDialogs>())
{
    setWindowTitle(QStringLiteral("Rotavue"));
    resize(573, 456);
    controls = buildMainControls(*this);
    controls.ShowImage->setImage(&view.image());
    wireMainControls(controls, *this);
    session.attach(toolHost);
    session.observe(&journal);
    // Until a picture is journalled again; the hints have a panel of their own.
    journal.onFailure([this](const QString& reason) { showBackupWarning(controls, reason, recoveryRoot); });
    hints = std::make_unique<ui::HintFollower>([this](const QString& hint) {
        // The pointer resting on the panel itself keeps its text, for the tooltip of a long one.
        if (!controls.HintPanel->underMouse()) controls.HintPanel->setText(ui::longHint(hint));
    });

    ui::placeMainWindow(*this);
    ui::keepFrameOnScreen(this);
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

void TForm1::setForms(TForm2* f2, TForm3* f3, TAboutBox* about)
{
    forms.handOver(f2, f3, about);
}

void TForm1::setDialogProvider(std::unique_ptr<ui::Dialogs> provider)
{
    dialogs = std::move(provider);
}

void TForm1::FormCreate(const QString& firstArgument)
{
    session.startEditing();
    setShowImageHint(QString());
    controls.SpinAreaCombo->setCurrentIndex(2);
    controls.SizeList->setCurrentRow(0);
    if (!firstArgument.isEmpty() && QFileInfo(firstArgument).isFile()) openPicture(firstArgument);
    // For as long as the settings are not kept: no hint takes its place.
    if (const QString notice = settingsNotice(); !notice.isEmpty()) showNotice(controls, notice, false);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Exit, its shortcut, the close box and the desktop's request all end here. A stroke held
    // meanwhile ends first, so that the question knows of it.
    pointerTakenAway();
    if (!saves.mayReplaceDocument(AfterSave::Close)) {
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
    showSessionUpdate(session.close());
}

void TForm1::changeEvent(QEvent* event)
{
    // The window lost the pointer and the keyboard to another window: a stroke ends there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) pointerTakenAway();
    QMainWindow::changeEvent(event);
}

void TForm1::About1Click()
{
    pointerTakenAway();
    forms.about().exec();
}

void TForm1::openPicture(const QString& path, bool nameFile)
{
    if (replaceDocument([&] { return session.load(path, feedback); }, nameFile ? path : QString()))
        noteRecentFile(path);
}

bool TForm1::replaceDocument(const std::function<std::optional<SessionUpdate>()>& replace, const QString& file)
{
    const QString oldCaption = windowTitle();
    std::optional<SessionUpdate> shown;
    try {
        shown = replace();
    } catch (const FileFailure& e) {
        reportReadFailure(e, oldCaption, file);
        return false;
    }
    if (!shown) return false;
    showSessionUpdate(*shown);
    return true;
}

void TForm1::reportReadFailure(const FileFailure& failure, const QString& oldCaption, const QString& file)
{
    setWindowTitle(oldCaption);
    controls.ProgressBar1->hide();
    const QString text = file.isEmpty() ? failure.text() : QStringLiteral("%1: %2").arg(file, failure.text());
    if (dynamic_cast<const PlatformError*>(&failure))
        dialogs->platformError(this, text);
    else
        dialogs->error(this, text);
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
