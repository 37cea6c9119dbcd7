// The floor for the editor's start-up: a bare Qt main window with one label showing the picture
// named on the command line. bench/startup/measure launches it beside the editor.
#include "ui/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(&window);
    if (argc > 1) label->setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    window.setCentralWidget(label);
    rv::ui::exitAfterFirstPaintIfAsked(label);
    window.show();
    return app.exec();
}
