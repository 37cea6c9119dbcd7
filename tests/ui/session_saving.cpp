// The session's file commands: Open (with the question about a changed picture), Save, Save As,
// and the document's file disappearing under the program, which a save does not need. A save runs in Timer2's tick,
// right after the command, and is checked against what it had to do: a file that can be written is a valid spin bitmap
// of the document afterwards; one that cannot leaves the document and the disk exactly as they were.
#include "ui/session_driver.h"

#include "document/errors.h"
#include "document/spin_bitmap.h"
#include "support/document_state.h"

#include <QAction>
#include <QFileInfo>
#include <sstream>

namespace rv::test {

namespace {

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// What is wrong with a written file, compared with the document that wrote it.
std::string checkWritten(const QByteArray& bytes, const Document& doc, int n, bool documentIsTheFile)
{
    std::ostringstream why;
    if (bytes.size() != kWrittenFileSize) {
        why << "the written file has " << bytes.size() << " bytes; ";
        return why.str();
    }
    try {
        const BitmapFile file = DecodeBitmapBytes(bytes);
        if (file.sourceHeight != 400 || file.spinColorCount() != n)
            why << "the written file is " << file.sourceHeight << " rows high with " << file.spinColorCount() << " spin colours, not " << n << "; ";
        if (!documentIsTheFile) return why.str();
        // The document holds what was written: its pixels, and its spin area is the spin pixels.
        if (file.pixels != *doc.PixelBuffer) why << "the document's pixel indexes are not the file's; ";
        int mismatches = 0;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                mismatches += (file.pixels[bufferOffset(x, y)] >= 256 - n) != doc.SpinAreaLayer->isWhite(x, y);
        if (mismatches) why << mismatches << " spin pixels of the file are not the document's spin area; ";
        if (doc.PictureChanged) why << "PictureChanged is still set; ";
    } catch (const FileFailure& e) {
        why << "the written file does not read back: " << e.text().toStdString() << "; ";
    }
    return why.str();
}

}  // namespace

void SessionDriver::open(bool byKeyboard)
{
    ScriptedDialogs& d = w_.dialogs;
    d.shown.clear();
    bool vanishes = false;
    const QString chosen = chance(8) ? QString() : files_.choose(rng_, vanishes);
    static constexpr QMessageBox::StandardButton kAnswers[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    static const char* const kAnswerNames[] = {"Yes", "No", "Cancel"};
    const int answer = pick(0, 2);
    d.openAnswers.clear();
    if (!chosen.isEmpty()) d.openAnswers.push_back(chosen);
    d.confirmAnswers = {kAnswers[answer]};
    // The file that vanishes goes between being chosen and being read.
    d.afterOpenChoice = [this, vanishes](const QString&) {
        if (vanishes) files_.vanish();
    };
    note(QStringLiteral("open %1%2, answering %3 if asked")
             .arg(chosen.isEmpty() ? QStringLiteral("nothing (cancelled)") : nameOf(chosen),
                  vanishes ? QStringLiteral(" (removed once chosen)") : QString(), QLatin1String(kAnswerNames[answer])));
    const QString target = doc().FileName;
    if (byKeyboard || chance(50))
        controls().Open1->trigger();
    else
        click(controls().OpenB, "OpenB");
    if (controls().Timer2->isActive()) runDeferredSave(target);
    d.openAnswers.clear();
    d.confirmAnswers.clear();
    d.afterOpenChoice = nullptr;
}

void SessionDriver::save(bool byKeyboard)
{
    w_.dialogs.shown.clear();
    const QString target = doc().FileName;
    if (byKeyboard || chance(50)) {
        note(QStringLiteral("Save"));
        controls().Save1->trigger();
    } else {
        click(controls().SaveB, "SaveB");
    }
    if (controls().Timer2->isActive()) runDeferredSave(target);
}

void SessionDriver::saveAs()
{
    ScriptedDialogs& d = w_.dialogs;
    d.shown.clear();
    const std::vector<QString> targets = files_.saveTargets();
    const QString target = chance(10) ? QString() : targets[std::size_t(pick(0, int(targets.size()) - 1))];
    d.saveAnswers.clear();
    if (!target.isEmpty()) d.saveAnswers.push_back(target);
    note(QStringLiteral("Save As %1").arg(target.isEmpty() ? QStringLiteral("cancelled") : nameOf(target)));
    controls().SaveAs1->trigger();
    // A name without an extension is written with ".bmp".
    if (controls().Timer2->isActive()) runDeferredSave(bitmapSaveName(target).path);
    d.saveAnswers.clear();
}

void SessionDriver::removeDocumentsFile()
{
    note(QStringLiteral("another program removes %1").arg(nameOf(doc().FileName)));
    QFile::remove(doc().FileName);
}

void SessionDriver::runDeferredSave(const QString& target)
{
    const Document& d = doc();
    const bool opening = w_.form1.pendingAfterSave() == TForm1::AfterSave::Open;
    const QFileInfo place(target);
    // Whatever became of the document's file, the target must be a file in an existing folder.
    const bool writable = QFileInfo(place.absolutePath()).isDir() && !place.isDir();
    const DocumentState before(d);
    const int n = d.SpinColorCount;
    const bool existed = place.exists();
    const QByteArray oldBytes = place.isFile() ? readFile(target) : QByteArray();
    const std::size_t boxes = w_.dialogs.shown.size();

    MainWindowDriver::tick(controls().Timer2);

    std::ostringstream why;
    if (controls().Timer2->isActive()) why << "Timer2 is still armed after its tick; ";
    if (w_.form1.pendingAfterSave()) why << "a step after the save is still pending; ";
    const bool reported = w_.dialogs.shown.size() > boxes;
    if (writable) {
        const bool documentIsTheFile = d.FileName == target;
        if (!documentIsTheFile && !opening) why << "the document's file is not the saved one; ";
        why << checkWritten(readFile(target), d, n, documentIsTheFile);
        if (reported && !opening) why << "a save that could be written reported \"" << w_.dialogs.shown[boxes].text.toStdString() << "\"; ";
    } else {
        if (!reported) why << "a save that cannot be written reported nothing; ";
        else if (w_.dialogs.shown[boxes].title != QStringLiteral("Rotavue")) why << "its report is not the platform's; ";
        if (!(DocumentState(d) == before)) why << "the failed save changed the document; ";
        if (QFileInfo::exists(target) != existed || (QFileInfo(target).isFile() && readFile(target) != oldBytes))
            why << "the failed save changed the file on disk; ";
    }
    if (!why.str().empty()) problem_ = "the save to " + nameOf(target).toStdString() + ": " + why.str();
    noteStart(); // what the save rearranged belongs to the state it wrote
}

}  // namespace rv::test
