/*
 * Text tool tests. A click with the tool makes the text pending and opens `form3`. Typing in its
 * edit box renders into `doc().TextImage`. Dragging in the picture moves `TextX`/`TextY`. OK
 * merges the glyphs into `SpinAreaLayer`, set white for a left-button text and cleared for a
 * right-button one. Cancel, Escape, the close box, a page switch, loading and closing all drop the
 * pending text. Fixture helpers start a text, pick a font through a queued dialog answer, drag the
 * text, and check the committed spin area pixel by pixel.
 */
#include "support/picture_fixture.h"
#include "workspace/text_tool.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace rv;
using namespace rv::test;

namespace {

class TextTool : public PictureTest {
protected:
    // A text started by a click of the Text tool with that button, then typed.
    void startText(Qt::MouseButton button, const QString& text = QString())
    {
        useTool(0);
        click(QPoint(30, 30), button);
        // This ASSERT ends only the helper; the calling test carries on after a failed start.
        ASSERT_TRUE(doc().TextPending);
        if (!text.isEmpty()) QTest::keyClicks(form3->Edit1, text);
    }
    void chooseFont(int pixels)
    {
        QFont font = defaultTextFont();
        font.setPixelSize(pixels);
        // The queued font is what the font dialog answers when `Button3` opens it. With nothing
        // queued, the dialog counts as cancelled.
        dialogs->fontAnswers.push_back(font);
        QTest::mouseClick(form3->Button3, Qt::LeftButton);
    }
    // Drags the text from one control point to another with the left button.
    void dragText(QPoint from, QPoint to)
    {
        press(from);
        // The midpoint step moves the pointer past the drag threshold before it reaches the
        // target.
        drag(from + (to - from) / 2);
        drag(to);
        release(to);
    }
    // The spin area expected after committing the rendered text at (TextX, TextY) onto `before`.
    void expectCommitted(const MaskBitmap& before, bool joins)
    {
        // Glyph coordinates are picture coordinates shifted by (`TextX`, `TextY`).
        const MaskBitmap& glyphs = doc().TextImage.image;
        int glyphPixels = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const bool glyph = glyphs.isWhite(x - doc().TextX, y - doc().TextY);
                glyphPixels += glyph;
                // Under a glyph the spin area must equal `joins` (true for a left-button text,
                // false for a right-button one). Elsewhere it keeps `before`. ASSERT stops at the
                // first wrong pixel rather than reporting thousands.
                ASSERT_EQ(doc().SpinAreaLayer->isWhite(x, y), glyph ? joins : before.isWhite(x, y)) << x << "," << y;
            }
        // More than 20 glyph pixels, so an empty rendering cannot pass.
        EXPECT_GT(glyphPixels, 20);
    }
};

}  // namespace

TEST_F(TextTool, ALeftClickStartsATextWhichOKMergesIntoTheSpinArea)
{
    startText(Qt::LeftButton);
    EXPECT_TRUE(form3->isVisible());
    EXPECT_TRUE(doc().TextInSpinColor);
    // The text starts at (0, 0), not at the click point (30, 30).
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(0, 0));
    EXPECT_EQ(form1->showImageHint(), QStringLiteral("|Click on image to set text position."));
    EXPECT_EQ(picture()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(doc().TextImage.Width, 0);
    EXPECT_TRUE(form3->Edit1->text().isEmpty());

    QTest::keyClicks(form3->Edit1, QStringLiteral("Spin"));
    // The rendering follows each key: its width equals the advance of "Spin" in the edit box's
    // font.
    EXPECT_EQ(doc().TextImage.Width, QFontMetrics(form3->Edit1->font()).horizontalAdvance(QStringLiteral("Spin")));
    EXPECT_TRUE(form1->viewRaster() == composed());  // the preview follows each key
    // A pending text changes nothing in the spin area.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);

    const MaskBitmap before = *doc().SpinAreaLayer;
    QTest::keyClick(form3->Edit1, Qt::Key_Return);  // OK is the default button
    EXPECT_FALSE(doc().TextPending);
    EXPECT_FALSE(form3->isVisible());
    EXPECT_EQ(picture()->cursor().shape(), Qt::CrossCursor);
    // The text sat at (0, 0) and the left button was used, so glyph pixels become white.
    expectCommitted(before, true);  // at the top-left corner
    EXPECT_TRUE(form1->viewRaster() == composed());
}

TEST_F(TextTool, ARightButtonTextLeavesHolesExactlyAtItsGlyphs)
{
    // The spin area is full except for a 10 by 10 hole at (150, 80), so the check sees both the
    // glyph holes and the existing hole kept.
    setSpinArea(true);
    doc().SpinAreaLayer->fillRect(QRect(150, 80, 10, 10), false);
    const MaskBitmap before = *doc().SpinAreaLayer;
    startText(Qt::RightButton, QStringLiteral("Holes"));
    chooseFont(40);
    EXPECT_FALSE(doc().TextInSpinColor);
    dragText(QPoint(10, 10), QPoint(100, 60));
    // The text's corner goes to the release point, not to the release point minus the grab offset.
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(100, 60));
    const LayerBitmap preview = form1->viewRaster();
    EXPECT_TRUE(preview == composed());
    // The glyphs show the picture again while the text is pending.
    EXPECT_EQ(preview.pixel(130, 100) == doc().SpinAreaColor, !doc().TextImage.image.isWhite(30, 40));

    QTest::mouseClick(form3->Button1, Qt::LeftButton);
    expectCommitted(before, false);
}

TEST_F(TextTool, ADropAtZoom200PutsTheTextAtThePicturePixelUnderIt)
{
    picture()->resize(452, 282);
    startText(Qt::LeftButton, QStringLiteral("Drop"));
    const QString status = controls().PointerPanel->text();
    press(QPoint(20, 20));
    // A move of 2 and 3 pixels stays under the drag threshold.
    drag(QPoint(22, 23));  // below the threshold: no drag yet
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    drag(QPoint(100, 100));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    drag(QPoint(226, 141));
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(0, 0));  // the text waits for the drop
    EXPECT_EQ(controls().PointerPanel->text(), status);         // the drawing tools see nothing
    release(QPoint(226, 141));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(160, 100));
    EXPECT_EQ(QPoint(doc().PointerX, doc().PointerY), QPoint(160, 100));
    // The drop does not start a drawing stroke.
    EXPECT_FALSE(form1->editSession().strokeButtons() & Qt::LeftButton);
    EXPECT_TRUE(form1->viewRaster() == composed());
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
}

TEST_F(TextTool, AClickOrADropOffThePictureLeavesTheTextWhereItWas)
{
    startText(Qt::LeftButton, QStringLiteral("Stay"));
    dragText(QPoint(10, 10), QPoint(50, 40));
    ASSERT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(50, 40));
    // A plain click moves nothing. Then come a 3 by 4 move under the threshold, a drop left of the
    // picture and a drop below its 200 rows.
    click(QPoint(200, 150));
    dragText(QPoint(200, 150), QPoint(203, 146));
    dragText(QPoint(200, 150), QPoint(-40, 60));
    dragText(QPoint(200, 150), QPoint(200, 260));
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(50, 40));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(doc().TextPending);
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
}

TEST_F(TextTool, ATextWiderThanThePictureIsCutAtItsEdge)
{
    startText(Qt::LeftButton, QStringLiteral("WWWWWWWW"));
    chooseFont(120);
    // The rendering is cut to the picture's 320-pixel width.
    EXPECT_EQ(doc().TextImage.Width, 320);
    // Dropped at x = 200, only its first 120 columns land in the picture.
    dragText(QPoint(10, 10), QPoint(200, 0));
    ASSERT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(200, 0));
    const MaskBitmap before = *doc().SpinAreaLayer;
    QTest::mouseClick(form3->Button1, Qt::LeftButton);
    expectCommitted(before, true);
    // Nothing may appear left of the drop column.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_FALSE(doc().SpinAreaLayer->isWhite(x, y));
}

TEST_F(TextTool, CancelEscapeAndTheCloseBoxDropTheText)
{
    // A filled corner lets each way of cancelling show it left the spin area as it was.
    doc().SpinAreaLayer->fillRect(QRect(0, 0, 60, 60), true);
    const MaskBitmap before = *doc().SpinAreaLayer;
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(form3->Button2, Qt::LeftButton); },
        [&] { QTest::keyClick(form3->Edit1, Qt::Key_Escape); },
        [&] { form3->close(); },
    };
    for (const auto& cancel : ways) {
        startText(Qt::RightButton, QStringLiteral("Never"));
        cancel();
        EXPECT_FALSE(doc().TextPending);
        EXPECT_FALSE(form3->isVisible());
        EXPECT_EQ(doc().TextImage.Width, 0);
        EXPECT_EQ(doc().TextImage.Height, 0);
        EXPECT_EQ(picture()->cursor().shape(), Qt::CrossCursor);
        EXPECT_TRUE(*doc().SpinAreaLayer == before);
        EXPECT_TRUE(form1->viewRaster() == composed());
        dragText(QPoint(10, 10), QPoint(80, 80));  // the left button draws again (Text tool: nothing)
        EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(0, 0));
        EXPECT_TRUE(doc().TextPending);  // that release started a new text
        // Cancel the text that release started, so the next round begins clean.
        QTest::mouseClick(form3->Button2, Qt::LeftButton);
    }
}

TEST_F(TextTool, TheColouringPageAndLoadingAndClosingEndThePendingText)
{
    // The ways to end a text: switching to the colouring page, loading another picture, and
    // closing the window.
    const std::function<void()> ends[] = {
        [&] { controls().PageControl1->setCurrentIndex(1); },
        [&] { form1->openPicture(plainPicture(QStringLiteral("other.bmp"))); },
        [&] {
            dialogs->confirmAnswers = {QMessageBox::No}; // if asked, the changes go with the window
            form1->close();
        },
    };
    for (const auto& end : ends) {
        // Back on the first page each round, since the first way leaves page 1 showing.
        controls().PageControl1->setCurrentIndex(0);
        startText(Qt::LeftButton, QStringLiteral("Gone"));
        end();
        EXPECT_FALSE(doc().TextPending);
        EXPECT_FALSE(form3->isVisible());
        if (doc().SpinAreaLayer) {  // closing released the document
            EXPECT_EQ(doc().SpinAreaLayer->countWhite(), 0);
            EXPECT_TRUE(form1->viewRaster() == composed());
        }
    }
}

TEST_F(TextTool, TheWindowReopensEmptyInTheFontChosenBefore)
{
    startText(Qt::LeftButton, QStringLiteral("First"));
    chooseFont(30);
    const QFont chosen = form3->Edit1->font();
    EXPECT_EQ(chosen.pixelSize(), 30);
    QTest::mouseClick(form3->Button1, Qt::LeftButton);

    startText(Qt::LeftButton);
    EXPECT_TRUE(form3->Edit1->text().isEmpty());
    EXPECT_EQ(form3->Edit1->font(), chosen);
    QTest::keyClicks(form3->Edit1, QStringLiteral("x"));
    // With no font queued, the dialog is cancelled.
    QTest::mouseClick(form3->Button3, Qt::LeftButton);  // the font dialog cancelled: same font, rendered again
    EXPECT_EQ(form3->Edit1->font(), chosen);
    // The text was rendered again in the kept font: its height equals that font's line height.
    EXPECT_EQ(doc().TextImage.Height, QFontMetrics(chosen).height());
    QTest::mouseClick(form3->Button2, Qt::LeftButton);
}

TEST_F(TextTool, WhilePendingTheLeftButtonKeepsDraggingAndTheRightUsesTheTool)
{
    startText(Qt::LeftButton, QStringLiteral("Both"));
    click(QPoint(40, 40), Qt::RightButton);  // the Text tool again: only the cursor changes
    // The picture widget no longer sets a cursor of its own.
    EXPECT_FALSE(picture()->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(doc().TextInSpinColor);
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(0, 0));

    setSpinArea(true);
    useTool(4, 4);
    dragText(QPoint(10, 10), QPoint(100, 120));
    EXPECT_EQ(QPoint(doc().TextX, doc().TextY), QPoint(100, 120));
    // Every pixel is still white, so the left-button drag moved the text and painted nothing.
    EXPECT_EQ(doc().SpinAreaLayer->countWhite(), kPixelCount);
    press(QPoint(200, 100), Qt::RightButton);
    drag(QPoint(250, 100));
    release(QPoint(250, 100), Qt::RightButton);
    // The right button used tool (4, 4) and cleared the spin area along its path, while the text
    // stayed pending.
    EXPECT_FALSE(doc().SpinAreaLayer->isWhite(220, 100));
    EXPECT_TRUE(doc().TextPending);
}
