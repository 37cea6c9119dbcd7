// The application library's entry: a command line that needs Qt Gui, or the title, the main window
// (it makes its dialogs when they are first needed), and the event loop.
#include "cli/application_library.h"
#include "commands/commands.h"
#include "recovery/recovery.h"
#include "ui/deferred_icons.h"
#include "ui/first_paint.h"
#include "ui/glyphs.h"
#include "windows/rotavue_main.h"

#include <QApplication>
#include <cstdio>

extern "C" {

const char rotavue_application_version[] = ROTAVUE_VERSION;

int rotavue_application_main(int argc, char* argv[])
{
    if (rv::cli::wantsCommandLine(argc, argv))
        return rv::cli::runCommandLine(argc, argv, rv::cli::applicationCommands());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "rotavue: no display found (DISPLAY is not set); run it on a desktop or under xvfb-run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new rv::ui::DeferredIconStyle(QApplication::style()));
    QApplication::setApplicationName(QStringLiteral("Rotavue"));
    QApplication::setWindowIcon(QIcon(rv::ui::glyphs::appIcon(32, app.devicePixelRatio())));
    // The installed desktop entry: the desktop shows its name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rotavue.Rotavue"));

    TForm1 form1;
    const QStringList args = QApplication::arguments();
    form1.FormCreate(QString());
    form1.StartJournal(args.size() > 1 ? args.at(1) : QString(), rv::recoveryFolder());
    rv::ui::exitAfterFirstPaintIfAsked(form1.editSession().document().loaded() ? form1.pictureControl() : &form1);
    form1.show();
    return app.exec();
}

} // extern "C"
