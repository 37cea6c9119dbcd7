/*
 * Tests the picture file dialogs as widgets on their own, outside the main window, on files
 * written into a temporary folder. The Open dialog's preview is driven by emitting currentChanged,
 * and the Save dialog by typing into Qt's name edit and pressing Return, with a zero-delay timer
 * answering the replace question.
 */
#include "support/fixtures.h"
#include "support/temp_files.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace rv;
using namespace rv::test;

namespace {

using FileDialogs = TempFilesTest;

}  // namespace

TEST_F(FileDialogs, OpenPreviewsTheSelectedPicture)
{
    BmpLayout tall;
    // The width keeps the layout's default; the label shows 320 with the height of 400, the file's
    // own size.
    tall.height = 400;
    const QString picture = put(QStringLiteral("tall.BMP"), makeBmp(tall));
    // A .bmp name over plain text: the preview goes by the contents, not the extension.
    const QString text = put(QStringLiteral("notes.bmp"), QByteArray("not a picture"));
    ui::OpenPictureDialog dialog(nullptr, picture);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Bitmaps (*.bmp)")});
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);

    emit dialog.currentChanged(picture);
    EXPECT_FALSE(dialog.previewLabel()->pixmap().isNull());
    EXPECT_EQ(dialog.sizeLabel()->text(), QStringLiteral("320 x 400"));
    // A file that is not a picture and a folder both clear the preview and the size.
    for (const QString& nothing : {text, dir.path()}) {
        emit dialog.currentChanged(nothing);
        EXPECT_TRUE(dialog.previewLabel()->pixmap().isNull());
        EXPECT_TRUE(dialog.sizeLabel()->text().isEmpty());
    }
}

TEST_F(FileDialogs, SaveAsAddsTheBitmapExtensionToATypedNameWithoutOneAndAsksBeforeReplacing)
{
    ui::SavePictureDialog dialog(nullptr, QString());
    dialog.setDirectory(dir.path());
    dialog.show();
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Bitmap (*.bmp)")});
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);

    name->setText(QStringLiteral("no extension"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("no extension.bmp"))});
    // Another extension is the save flow's question: the dialog hands the name over as typed.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    name->setText(QStringLiteral("pic.png"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{dir.filePath(QStringLiteral("pic.png"))});

    // An existing name: the question comes first, and No keeps the dialog open.
    put(QStringLiteral("there.bmp"), QByteArray("old"));
    QString question;
    // The replace question is modal and blocks inside keyClick; this timer fires in the box's
    // event loop, saves its text and presses No.
    QTimer::singleShot(0, [&question] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    name->setText(QStringLiteral("there.bmp"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(question.contains(QStringLiteral("there.bmp"))) << question.toStdString();
    // After No the dialog has not accepted, so no name is handed over.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}
