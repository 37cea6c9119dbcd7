#include "exporting/animation_gif.h"
#include "support/ui_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace rv;
using namespace rv::test;

namespace {

class ExportAnimation : public MainWindowTest {
protected:
    // A spin picture of 8 colours: rows 0..9 are spin pixels.
    QString openSpinPicture()
    {
        const QString path =
            put(QStringLiteral("spin.bmp"),
                makeSpinBmp(8, 200, [](int x, int y) { return std::uint8_t(y < 10 ? 248 + x % 8 : (x + y) % 248); }));
        form1->LoadPicture(path);
        return path;
    }
};

TEST_F(ExportAnimation, IsOfferedForALoadedPictureThatIsNotSpinning)
{
    QAction* action = form1->ExportAnimation1;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&Export animation..."));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_TRUE(form1->FileMenu->actions().contains(action));
    EXPECT_FALSE(action->isEnabled());
    openSpinPicture();
    EXPECT_TRUE(action->isEnabled());
    form1->PageControl1->setCurrentIndex(1);
    form1->StartSpinning();
    EXPECT_FALSE(action->isEnabled());
    form1->StopSpinning();
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(ExportAnimation, WritesTheChosenScaleToTheChosenFile)
{
    const QString picture = openSpinPicture();
    const QString target = dir.filePath(QStringLiteral("moving.gif"));
    dialogs->exportScaleAnswers = {2};
    dialogs->exportAnswers = {target};
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    QTest::keyClick(form1.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(dialogs->exportStarts.join(' ').toStdString(), dir.filePath(QStringLiteral("spin.gif")).toStdString())
        << "beside the picture";
    EXPECT_EQ(readFile(target), SpinAnimationGif(doc(), 2));
    EXPECT_FALSE(doc().PictureChanged);

    // Cancelling the options asks for no file and writes nothing; the next file dialog starts at the last GIF.
    form1->ExportAnimation1Click();
    EXPECT_EQ(dialogs->exportStarts.size(), 1);
    dialogs->exportScaleAnswers = {1};
    form1->ExportAnimation1Click();
    EXPECT_EQ(dialogs->exportStarts.last().toStdString(), target.toStdString());
    EXPECT_EQ(readFile(target), SpinAnimationGif(doc(), 2));
}

TEST_F(ExportAnimation, AFailureIsReportedAndWritesNothing)
{
    openSpinPicture();
    dialogs->exportScaleAnswers = {1};
    dialogs->exportAnswers = {dir.filePath(QStringLiteral("missing/moving.gif"))};
    form1->ExportAnimation1Click();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Rotavue"));
    EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("File not found."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ExportAnimation, DialogsOfferTwoSizesAndAGifName)
{
    ui::ExportOptionsDialog options(nullptr);
    EXPECT_EQ(options.scale(), 1);
    options.doubleSize()->setChecked(true);
    EXPECT_EQ(options.scale(), 2);

    ui::ExportAnimationDialog file(nullptr, QString());
    file.setDirectory(dir.path());
    file.show();
    EXPECT_EQ(file.nameFilters(), QStringList{QStringLiteral("GIF animation (*.gif)")});
    auto* name = file.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("moving"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(file.selectedFiles(), QStringList{dir.filePath(QStringLiteral("moving.gif"))});
}

TEST_F(ExportAnimation, NeverProposesNorWritesThePicturesOwnFiles)
{
    // A GIF imported: its name as a GIF is the source itself.
    openSpinPicture();
    const QByteArray gif = SpinAnimationGif(doc(), 1);
    const QString source = put(QStringLiteral("anim.gif"), gif);
    const QString link = dir.filePath(QStringLiteral("link.gif"));
    ASSERT_TRUE(QFile::link(source, link));
    dialogs->importAnswers = {source};
    dialogs->importOptionAnswers = {ImportOptions{}};
    form1->Import1Click();
    ASSERT_EQ(doc().ImportedFrom, source);

    for (const QString& chosen : {source, link}) {
        SCOPED_TRACE(chosen.toStdString());
        dialogs->shown.clear();
        dialogs->exportScaleAnswers = {1};
        dialogs->exportAnswers = {chosen};
        form1->ExportAnimation1Click();
        EXPECT_EQ(dialogs->exportStarts.last(), dir.filePath(QStringLiteral("anim-spin.gif")));
        ASSERT_FALSE(dialogs->shown.empty());
        EXPECT_EQ(dialogs->shown.back().title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("Output is the input file"));
        EXPECT_EQ(readFile(source), gif);
    }

    // Saved, the picture's own file is refused too, under any name.
    const QString saved = dir.filePath(QStringLiteral("anim.bmp"));
    dialogs->saveAnswers = {saved};
    form1->SaveAs1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc().FileName == saved; }, 5000));
    const QByteArray savedBytes = readFile(saved);
    dialogs->shown.clear();
    dialogs->exportScaleAnswers = {1};
    dialogs->exportAnswers = {dir.path() + QStringLiteral("/./anim.bmp")};
    form1->ExportAnimation1Click();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, QStringLiteral("Output is the input file"));
    EXPECT_EQ(readFile(saved), savedBytes);
}

TEST_F(ExportAnimation, TheStatusBarSaysWhenNothingMoves)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        bool still;
    };
    const Case cases[] = {
        {"an ordinary picture", [this] { form1->LoadPicture(plainPicture()); }, true},
        {"spin colours and no spin area",
         [this] {
             form1->LoadPicture(put(QStringLiteral("bare.bmp"),
                                    makeSpinBmp(8, 200, [](int x, int y) { return std::uint8_t((x + y) % 248); })));
         },
         true},
        {"a spin area", [this] { openSpinPicture(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        dialogs->exportScaleAnswers = {1};
        dialogs->exportAnswers = {dir.filePath(QStringLiteral("out.gif"))};
        form1->ExportAnimation1->trigger();
        const QString status = form1->StatusPanel2->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("Exported "))) << status.toStdString();
        EXPECT_EQ(status.endsWith(QStringLiteral("; nothing moves: the picture has no spin area")), c.still)
            << status.toStdString();
    }
}

} // namespace
