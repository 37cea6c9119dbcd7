// Importing a picture of any format and size: File > Import picture.
#include "rotavue_main.h"

#include "importing/import_picture.h"

#include <QLabel>

using namespace rv;

void TForm1::ImportClick()
{
    // Any pending stroke is finished before the file dialog takes the pointer.
    pointerTakenAway();
    const QString chosen = dialogs->importFileName(this, importDialogFileName);
    if (!chosen.isEmpty()) importChosenFile(chosen);
}

void TForm1::importChosenFile(const QString& chosen, bool nameFile)
{
    // The name is kept because, if a save has to run first, runStepAfterSave imports
    // importDialogFileName later.
    importDialogFileName = chosen;
    // If the document may not be replaced yet, nothing is imported here.
    if (saves.mayReplaceDocument(AfterSave::Import)) ImportPicture(chosen, nameFile);
}

void TForm1::ImportPicture(const QString& path, bool nameFile)
{
    pointerTakenAway();
    QString note;
    // If the lambda returns nullopt because the options dialog was refused, the document stays as
    // it was.
    const bool imported = replaceDocument(
        [&]() -> std::optional<SessionUpdate> {
            const ImportSource source = ReadImportSource(path);
            ImportOptions options;
            // Without a loaded document the options start from 16 spin colours.
            if (!dialogs->importOptions(this, source, doc.loaded() ? doc.SpinColorCount : 16, options))
                return std::nullopt;
            QuantizedPicture result = ImportResult(source, options);
            // The picture it replaces hands on its spin colours where the user left room for them.
            if (doc.loaded())
                KeepSpinColors(result, options,
                               std::span<const ColorValue>(doc.PaletteTable.data(), doc.SpinColorCount));
            // The note is copied out so that it can be shown after replaceDocument, and only when
            // the import went through.
            note = result.note;
            return session.adopt(result, path, feedback);
        },
        nameFile ? path : QString());
    if (imported && !note.isEmpty()) controls.HintPanel->setText(note);
}
