// A main window with its three dialogs, as the program builds them, with scripted message boxes and
// file dialogs in place of the modal ones.
#pragma once

#include "recovery/recovery.h"
#include "support/fixtures.h"
#include "support/main_window_driver.h"
#include "support/temp_files.h"
#include "windows/rotavue_about.h"
#include "windows/rotavue_main.h"
#include "windows/rotavue_palette.h"
#include "windows/rotavue_text.h"

#include <QFont>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace rv::test {

// Records every box shown; answers questions and file dialogs from queues.
class ScriptedDialogs : public rv::ui::Dialogs {
public:
    struct Shown {
        QString title;
        QString text;
    };
    std::vector<Shown> shown;
    std::deque<QMessageBox::StandardButton> confirmAnswers;  // empty: Cancel
    std::deque<bool> questionAnswers;                        // Yes or No; empty: No
    std::deque<QString> openAnswers;                         // empty: cancelled
    std::deque<QString> saveAnswers;                         // empty: cancelled
    std::deque<QFont> fontAnswers;                           // empty: cancelled
    QStringList openStarts, saveStarts;                      // where each Open and Save As dialog started
    std::deque<int> exportScaleAnswers;                      // empty: cancelled
    std::deque<ui::ExportChoice> exportOptionAnswers;        // taken before exportScaleAnswers
    std::deque<QString> exportAnswers;                       // empty: cancelled
    QStringList exportStarts;                                // where the export file dialog started
    std::deque<QString> importAnswers;                       // empty: cancelled
    std::deque<ImportOptions> importOptionAnswers;           // empty: cancelled
    int importSpinCount = -1;                                // what the last import dialog was given
    // Runs once the Open dialog has handed out a file, before the program reads it.
    std::function<void(const QString&)> afterOpenChoice;
    std::deque<QString> recoverAnswers;                  // empty: Later
    std::vector<std::vector<JournalInfo>> recoverOffers; // what each start offered

    void error(QWidget*, const QString& text) override { shown.push_back({QStringLiteral("Error"), text}); }
    void platformError(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("Rotavue"), text + QLatin1Char('.')});
    }
    QMessageBox::StandardButton confirm(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("Confirm"), text});
        if (confirmAnswers.empty()) return QMessageBox::Cancel;
        const auto a = confirmAnswers.front();
        confirmAnswers.pop_front();
        return a;
    }
    bool question(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("Confirm"), text});
        if (questionAnswers.empty()) return false;
        const bool yes = questionAnswers.front();
        questionAnswers.pop_front();
        return yes;
    }
    QString openFileName(QWidget*, const QString& current) override
    {
        openStarts.push_back(current);
        const QString chosen = take(openAnswers);
        if (afterOpenChoice && !chosen.isEmpty()) afterOpenChoice(chosen);
        return chosen;
    }
    QString saveFileName(QWidget*, const QString& current) override
    {
        saveStarts.push_back(current);
        return take(saveAnswers);
    }
    ui::ExportChoice exportOptions(QWidget*, const Document&) override
    {
        shown.push_back({QStringLiteral("Export animation"), QString()});
        ui::ExportChoice choice;
        if (!exportOptionAnswers.empty()) {
            choice = exportOptionAnswers.front();
            exportOptionAnswers.pop_front();
        } else if (!exportScaleAnswers.empty()) {
            choice.scale = exportScaleAnswers.front();
            exportScaleAnswers.pop_front();
        }
        return choice;
    }
    QString exportFileName(QWidget*, const QString& current) override
    {
        exportStarts << current;
        return take(exportAnswers);
    }
    bool chooseFont(QWidget*, QFont& font) override
    {
        if (fontAnswers.empty()) return false;
        font = fontAnswers.front();
        fontAnswers.pop_front();
        return true;
    }

    QString importFileName(QWidget*, const QString&) override { return take(importAnswers); }
    bool importOptions(QWidget*, const ImportSource&, int spinCount, ImportOptions& options) override
    {
        importSpinCount = spinCount;
        if (importOptionAnswers.empty()) return false;
        options = importOptionAnswers.front();
        importOptionAnswers.pop_front();
        return true;
    }

    QString recoverWork(QWidget*, const QString& root) override
    {
        recoverOffers.push_back(listRecoverable(root));
        return take(recoverAnswers);
    }

private:
    static QString take(std::deque<QString>& q)
    {
        if (q.empty()) return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

class MainWindowTest : public TempFilesTest {
protected:
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TAboutBox> about;
    ScriptedDialogs* dialogs = nullptr;  // owned by form1

    void SetUp() override { start(QString()); }

    void TearDown() override
    {
        if (form1) form1->close();
        about.reset();
        form3.reset();
        form2.reset();
        form1.reset();
    }

    // Builds the windows as the program does, with firstArgument on the command line.
    void start(const QString& firstArgument)
    {
        TearDown();
        form1 = std::make_unique<TForm1>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        form1->setDialogProvider(std::move(scripted));
        form1->FormCreate(firstArgument);
        form2 = std::make_unique<TForm2>(form1.get());
        form3 = std::make_unique<TForm3>(form1.get());
        about = std::make_unique<TAboutBox>(form1.get());
        form1->setForms(form2.get(), form3.get(), about.get());
        form1->show();
    }

    // The document as the window's session holds it, to read; a test changes it as a user does.
    const Document& doc() const { return form1->editSession().document(); }
    // The window's controls, as the driver hands them out.
    const MainControls& controls() const { return MainWindowDriver::controls(*form1); }
    // Real events on the window that shows now: presses on the picture, clicks, keys, ticks.
    MainWindowDriver& driver()
    {
        if (!driver_ || driverFor_ != form1.get()) {
            driver_.emplace(*form1);
            driverFor_ = form1.get();
        }
        return *driver_;
    }

    // An edit as a user makes one, so that the picture has unsaved changes: a Free hand dot on the
    // setup page at the picture control's pixel `at` (the picture's pixel at the first zoom), marking
    // the spin area there, or clearing it where it is marked already, so that the picture changes
    // each time.
    void editPicture(QPoint at = QPoint(20, 20))
    {
        ASSERT_EQ(controls().PageControl1->currentWidget(), controls().TabSheet1) << "Free hand is on the setup page";
        MainWindowDriver::click(controls().SB[4]);
        const Qt::MouseButton button = doc().SpinAreaLayer->isWhite(at.x(), at.y()) ? Qt::RightButton : Qt::LeftButton;
        driver().press(at, button);
        driver().release(at, button);
        ASSERT_TRUE(doc().PictureChanged);
    }

    // A pending text, as the Text tool starts one: its button on the setup page, then a click on the
    // picture, which opens the Text input window.
    void startPendingText(QPoint at = QPoint(30, 30))
    {
        ASSERT_EQ(controls().PageControl1->currentWidget(), controls().TabSheet1) << "Text is on the setup page";
        MainWindowDriver::click(controls().SB[0]);
        driver().press(at);
        driver().release(at);
        ASSERT_TRUE(doc().TextPending);
    }

    // The spinning stopped by a click on Play, once the first cycle's frames are built: Play is
    // disabled until then, a frame a tick of Timer1.
    void stopPlay()
    {
        for (int i = 0; i <= kMaxSpinColors && !controls().PlayB->isEnabled(); ++i)
            MainWindowDriver::tick(controls().Timer1);
        MainWindowDriver::click(controls().PlayB);
        ASSERT_FALSE(form1->spinAnimation().Spinning);
    }

    // A pixel of the palette strip in the cell of spin colour k (the strip shows on the colouring page).
    QPoint stripCell(int k) const
    {
        const int n = std::max(int(doc().SpinColorCount), 1);
        return QPoint(k * (controls().PaletteImage->width() / n) + 2, 10);
    }
    // Begin and End chosen as a user chooses them: a click on the strip, and a right click.
    void chooseBeginEnd(int begin, int end)
    {
        QTest::mouseClick(controls().PaletteImage, Qt::LeftButton, {}, stripCell(begin));
        QTest::mouseClick(controls().PaletteImage, Qt::RightButton, {}, stripCell(end));
        ASSERT_EQ(doc().BeginIndex, begin);
        ASSERT_EQ(doc().EndIndex, end);
    }
    // Palette Edit opened by a double click on the strip's cell of colour k; its modal loop runs
    // before this returns.
    void doubleClickStrip(int k = 0) { MainWindowDriver::doubleClick(controls().PaletteImage, stripCell(k)); }

    // An ordinary 320x200 picture with the test palette.
    QString plainPicture(const QString& name = QStringLiteral("plain.bmp"))
    {
        BmpLayout layout;
        layout.palette = testPalette();
        return put(name, makeBmp(layout));
    }

private:
    std::optional<MainWindowDriver> driver_;
    const TForm1* driverFor_ = nullptr;
};

}  // namespace rv::test
