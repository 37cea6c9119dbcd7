// A long random session on the real main window: one legal user action at a time, drawn from a
// seeded generator, sent as real mouse and key events where the user would make them. Saves run in
// Timer2's tick and are checked on the spot; the latest actions are kept for a report.
#pragma once

#include "support/picture_state.h"
#include "support/ui_fixture.h"
#include "ui/session_files.h"

#include <QPoint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>

class QAbstractButton;

namespace rv::test {

struct SessionWindows {
    TForm1& form1;
    TForm2& form2;
    TForm3& form3;
    TAboutBox& about;
    ScriptedDialogs& dialogs;
};

class SessionDriver {
public:
    SessionDriver(SessionWindows windows, SessionFiles& files, std::uint32_t seed);

    // One action. Returns what went wrong on the spot (a save that did not do what it should, a
    // modal dialog that did not open or close), or an empty text.
    std::string step();
    // The latest actions, oldest first, one a line.
    std::string recentActions() const;
    // A mouse button is held on the picture now.
    bool buttonHeld() const { return held_ != Qt::NoButton; }
    // Lets go of every button held on the picture.
    void releaseButtons();

private:
    const Document& doc() const { return w_.form1.editSession().document(); }
    const MainControls& controls() const { return MainWindowDriver::controls(w_.form1); }
    int pick(int lo, int hi);
    bool chance(int percent);
    Qt::KeyboardModifiers shiftOrNot();
    void note(const QString& text);
    void click(QAbstractButton* button, const char* name);
    // Runs one of the choices, each as likely as its weight.
    using Choice = std::pair<int, std::function<void()>>;
    void runOne(std::span<const Choice> choices);

    // The picture (session_picture.cpp).
    QPoint pointOnPicture(bool inside);
    void pressPicture();
    void movePicture(int moves);
    void releasePicture();
    void sendMove(QWidget* target, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void actWhileHeld();

    // The controls around the picture (session_controls.cpp).
    void switchPage(bool byKeyboard);
    void chooseTool();
    void chooseSize();
    void chooseSpinAreaColor();
    void clickStrip();
    void deliverTicks();
    void showAbout();

    // The dialogs (session_dialogs.cpp).
    void editPalette();
    void randomPaletteEdits();
    void typeText();
    void styleText();
    void endText(bool byKeyboard);

    // Undo and redo (session_history.cpp).
    void undoOrRedo(bool redo, bool byKeyboard);
    void undoEverything();
    // Keeps the picture as it is now as where undoing every step ends, when there is no step to undo.
    void noteStart();

    // Files (session_files.cpp).
    void open(bool byKeyboard);
    void save(bool byKeyboard);
    void saveAs();
    void removeDocumentsFile();
    // Runs the tick Timer2 waits for, then checks the save against what it had to do.
    void runDeferredSave(const QString& target);

    SessionWindows w_;
    SessionFiles& files_;
    std::mt19937 rng_;
    Qt::MouseButtons held_;
    QPoint lastPoint_;
    std::deque<std::string> recent_;
    std::string problem_;
    std::optional<PictureState> start_; // the picture as loaded (and saved while nothing is to undo)
    int startReset_ = 0;                // the history's reset that start_ belongs to
    bool trace_;  // ROTAVUE_SESSION_TRACE set: every action is printed as it is taken
};

}  // namespace rv::test
