// The main window: its handlers and the editing session it holds. Handlers read the controls
// (MainControls, built in main_controls.cpp), call the session and the subsystem folders and write
// the controls back. The handlers are split by subsystem over rotavue_main_*.cpp.
#pragma once

#include "animation/spinning.h"
#include "desktop/desktop_files.h"
#include "document/document.h"
#include "document/errors.h"
#include "document/history.h"
#include "document/view.h"
#include "main_controls.h"
#include "main_forms.h"
#include "recovery/journal.h"
#include "save_flow.h"
#include "session/edit_session.h"
#include "text_on_picture.h"
#include "ui/dialogs.h"
#include "window_hosts.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace rv::ui {
class HintFollower;
}
namespace rv::test {
class MainWindowDriver;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The three forms, when they are made elsewhere (tests). Otherwise each is made the first time
    // it is needed, so that starting the program does not build windows it may never show.
    void setForms(TForm2* form2, TForm3* form3, TAboutBox* about);
    // Replaces the message boxes and file dialogs (tests).
    void setDialogProvider(std::unique_ptr<rv::ui::Dialogs> dialogs);

    // Start-up: the defaults, then the picture named by the first command-line argument, if any.
    void FormCreate(const QString& firstArgument);
    // Start-up of the program: from now on every document is journalled in root; the unsaved work
    // of earlier runs there is offered, then firstArgument opens (asking first, after a recovery).
    void StartJournal(const QString& firstArgument, const QString& root);

    const rv::LayerBitmap& viewRaster() const { return view; }
    const rv::History& undoHistory() const { return session.history(); }
    const rv::EditSession& editSession() const { return session; }
    const rv::SpinAnimation& spinAnimation() const { return animation; }
    // The picture's zoom: 100 to 800 percent of its area, 0 before the first picture.
    int zoomPercent() const { return zoom; }
    // The step that waits for the deferred save to succeed. None once the save has run.
    using AfterSave = rv::SaveFlow::AfterSave;
    std::optional<AfterSave> pendingAfterSave() const { return saves.pendingStep(); }

    // ---- Document, files and view ----
    // A failure is reported in a box; with nameFile its text begins with path.
    void openPicture(const QString& path, bool nameFile = false);
    void RedrawView(int x, int y, int width, int height);
    void RedrawWholeView() { RedrawView(0, 0, rv::kPictureWidth, rv::kPictureHeight); }
    void saveNow(const QString& targetPath);

    // ---- Workspace ----
    void UpdateToolState();
    void PageControl1Change();
    void DrawPalettes();
    // The text tool's pending text on the picture (the Text input window types, commits and cancels it).
    rv::TextOnPicture& pictureText() { return text; }

    // ---- Animation ----
    void StartSpinning();
    void StopSpinning();
    void GetSpinColors(std::uint8_t& count, std::array<rv::ColorValue, 32>& colors) const;
    void SetSpinColors(std::uint8_t count, const std::array<rv::ColorValue, 32>& colors);

    // The control that shows the picture (start-up waits for its first paint).
    QWidget* pictureControl() const;

    // The picture control's hint (its long part reaches status panel 2 while the pointer rests on it).
    void setShowImageHint(const QString& hint);
    QString showImageHint() const;

    // ---- Handlers ----
    // Start-up and about
    void About1Click();
    // File commands
    void Open1Click();
    void OpenBClick() { Open1Click(); }
    void OpenRecentClick(const QString& path);
    void Save1Click();
    void SaveBClick() { Save1Click(); }
    void SaveAs1Click();
    void ExportAnimationClick();
    // "Recover unsaved work": the dialog of the start-up again, then the one chosen, after the
    // question about the picture's unsaved changes.
    void RecoverWorkClick();
    void Exit1Click();
    void Timer2Timer();
    void ImportClick();
    // Tool modes and hints
    void ToolButtonClick(int page, int index);
    void SizeListClick();
    void SpinAreaComboChange();
    void DoShowHint();
    // Palette strip
    void PaletteImageMouseUp(Qt::MouseButton button, int x, int y);
    void PaletteImageDblClick();
    // Edit > Palette Edit: the dialog on the colour under Begin, which stays where it is.
    void PaletteEditClick();
    // Zoom, refresh and view toggles
    void ZinBClick();
    void ZoutBClick();
    void RefreshBClick();
    void ViewSpinBClick();
    void ViewBMPBClick();
    // Pointer handling on the picture
    void ShowImageMouseDown(Qt::MouseButton button, bool shift, int x, int y);
    // buttonsHeld: whether the pointer reports a left or right button down; a stroke whose release
    // was lost ends when a move says none is.
    void ShowImageMouseMove(bool shift, int x, int y, bool buttonsHeld = true);
    void ShowImageMouseUp(Qt::MouseButton button, bool shift, int x, int y);
    bool ShowImageDragOver() const;
    void ShowImageEndDrag(int x, int y);
    // Palette spinning
    void PlayBClick();
    void Timer1Timer();
    // Undo and redo
    void UndoClick();
    void RedoClick();

    // The message boxes and dialogs in use (the Text input window asks its font through them).
    rv::ui::Dialogs& dialogProvider() { return *dialogs; }
    // Restarts the spray's pseudo-random dots from seed, so that a recorded session replays exactly.
    void seedSprayRandom(std::uint32_t seed);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The tests and benchmarks reach the controls through their driver.
    friend class rv::test::MainWindowDriver;
    friend class WindowToolHost;
    friend class WindowSaveHost;
    // The widgets, menus, actions, keys and timers, wired to the handlers by wireMainControls.
    rv::MainControls controls;

    void FormClose();
    rv::ViewOptions viewOptions() const;

    // ---- Tool modes, hints, zoom ----
    int zoom = 0;
    // The hint under the pointer, wherever it is on the program's windows, goes to status panel 2.
    std::unique_ptr<rv::ui::HintFollower> hints;

    // ---- Pointer handling and the text tool ----
    // Installs, on first use, the picture's filter for double clicks and for dragging pending text.
    void setUpPictureEvents();
    // The picture pixel under the control's pixel (x, y).
    QPoint pictureAt(int x, int y) const;
    QObject* pictureEvents = nullptr;
    rv::PaletteImages paletteImages;

    // ---- Saving and file commands ----
    // Runs the step that waited for a deferred save.
    void runStepAfterSave(AfterSave step);
    // Open's work after its dialog: the question when the picture has changed, then the load (or
    // the save and then the load).
    void openChosenFile(const QString& path, bool nameFile = false);
    // A file given to the window (dropped, or named on the command line): opened as Open opens it
    // when it is a bitmap the editor opens, else imported; nameFile as for openPicture.
    void openOrImport(const QString& path, bool nameFile);

    // ---- Recent files and dropped files ----
    // path was opened or saved: it goes first in Open Recent (written to the settings once the window
    // has first been painted, when it is noted before).
    void noteRecentFile(const QString& path);
    rv::RecentFiles recent;
    void updateRecentMenu();

    // ---- Importing pictures ----
    // Import's work after its file dialog: the question when the picture has changed, then the
    // import (or the save and then the import).
    void importChosenFile(const QString& path, bool nameFile = false);
    // Reads path, shows the import dialog and makes its result the document; a failure is reported
    // (its text beginning with path when nameFile) and leaves the document as it was.
    void ImportPicture(const QString& path, bool nameFile = false);
    // The window's side of replacing the document (a load, an import, a recovery): the session's
    // call, then what it changed; a failure is reported (its text beginning with file when given)
    // and leaves the window as it was. False when it failed or the user cancelled (replace
    // returned nothing).
    bool replaceDocument(const std::function<std::optional<rv::SessionUpdate>()>& replace,
                         const QString& file = QString());
    // A picture that could not be read: the caption back to oldCaption, the box for the failure
    // ("Rotavue" for the platform's errors, "Error" for a refused file), its text after "file: " when
    // file is given.
    void reportReadFailure(const rv::FileFailure& failure, const QString& oldCaption, const QString& file = QString());
    QString importDialogFileName; // the import file dialog's file name

    // ---- Undo, redo and the session ----
    void updateEditMenu();
    // Shows what a session call changed: the tool state, the view, the palette strip, the Edit menu
    // and the caption.
    void showSessionUpdate(const rv::SessionUpdate& shown);
    // The picture as the page that shows wants it (EditSession::fitToPage).
    rv::SessionUpdate fitToPage();
    // A stroke in progress ends before anything takes the pointer away (a modal box or dialog, a
    // load, the close question).
    void pointerTakenAway();
    // The animation stopped: its frames go, Play comes up, the locked commands come back.
    void animationStopped();
    // Undo or redo, and the window as the picture data it restored leaves it.
    void stepThroughHistory(bool undo);
    // Every event of the history on disk as it happens, for the next start after a crash.
    rv::Journal journal;
    QString recoveryRoot;         // the folder of the journals, once StartJournal named it
    QString recoveryChosen;       // the journal chosen to recover, while the question or a save waits
    bool recoveryOffered = false; // journals of earlier runs were there when last listed
    // Offers the journals of earlier runs in recoveryRoot, and recovers the one chosen.
    void offerRecovery();
    // Lists the journals offered again, for the menu.
    void relistRecovery();
    // File > Recover unsaved work is enabled while journals are offered, and locked with Open while
    // the palette spins.
    void updateRecoverMenu();
    // The work of journal id in root becomes the document, with its history, unsaved.
    void RecoverWork(const QString& root, const QString& id);

    // The document, its history and the picture tools: every change to the picture data goes
    // through the session.
    rv::EditSession session;
    const rv::Document& doc = session.document();
    // The palette spinning: its phase and frames (Play, Timer1).
    rv::SpinAnimation animation;
    WindowToolHost toolHost{*this};
    WindowFeedback feedback{*this, controls};
    rv::LayerBitmap view; // ShowImage's 320x200 surface
    std::unique_ptr<rv::ui::Dialogs> dialogs;
    // The name a save writes, the unsaved-changes question, the deferred save and its next step.
    WindowSaveHost saveHost{*this};
    rv::SaveFlow saves{saveHost, session};
    QString openDialogFileName;   // OpenDialog1's file name
    QString exportDialogFileName; // the last animation exported

    // The text tool's pending text on the picture and its Text input window.
    rv::TextOnPicture text{controls, session, forms,
                           [this](const rv::SessionUpdate& shown) { showSessionUpdate(shown); }};

    // Palette Edit, Text input and About. Last of the members, so that they go first, while the rest
    // of the window they refer to is still whole.
    MainForms forms{this};
};
