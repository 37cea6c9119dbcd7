// The floor for the editor's start-up: a bare Qt main window with one label showing the picture
// named on the command line. bench/startup/measure launches it beside the editor.
//
//     bare_window [--text] PICTURE
//
// --text: a status bar shows one line of text as well, so that the window starts the font system.
#include "ui/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withText = args.removeAll(QStringLiteral("--text")) > 0;
    QMainWindow window;
    auto* label = new QLabel(&window);
    if (!args.isEmpty()) label->setPixmap(QPixmap(args.first()));
    window.setCentralWidget(label);
    if (withText) window.statusBar()->showMessage(QStringLiteral("X=0 Y=0"));
    rv::ui::exitAfterFirstPaintIfAsked(label);
    window.show();
    return app.exec();
}
