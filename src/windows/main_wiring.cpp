// The main window's controls wired to its handlers.
#include "main_controls.h"
#include "rotavue_main.h"
#include "ui/picture_area.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

namespace rv {

// Each connection has form as its context object, so Qt drops it when form is destroyed; all the
// handlers are TForm1 members, called on the GUI thread.
void wireMainControls(const MainControls& controls, TForm1& form)
{
    QObject::connect(controls.Open1, &QAction::triggered, &form, &TForm1::Open1Click);
    QObject::connect(controls.OpenB, &QToolButton::clicked, &form, &TForm1::OpenBClick);
    QObject::connect(controls.Save1, &QAction::triggered, &form, &TForm1::Save1Click);
    QObject::connect(controls.SaveB, &QToolButton::clicked, &form, &TForm1::SaveBClick);
    QObject::connect(controls.SaveAs1, &QAction::triggered, &form, &TForm1::SaveAs1Click);
    QObject::connect(controls.ImportAction, &QAction::triggered, &form, &TForm1::ImportClick);
    QObject::connect(controls.ExportAnimationAction, &QAction::triggered, &form, &TForm1::ExportAnimationClick);
    QObject::connect(controls.RecoverWorkAction, &QAction::triggered, &form, &TForm1::RecoverWorkClick);
    QObject::connect(controls.Exit1, &QAction::triggered, &form, &TForm1::Exit1Click);
    QObject::connect(controls.About1, &QAction::triggered, &form, &TForm1::About1Click);
    // Undo and Redo are called through lambdas with no arguments, so triggered's checked flag is
    // not passed on.
    QObject::connect(controls.UndoAction, &QAction::triggered, &form, [&form] { form.UndoClick(); });
    QObject::connect(controls.RedoAction, &QAction::triggered, &form, [&form] { form.RedoClick(); });
    QObject::connect(controls.PaletteEditAction, &QAction::triggered, &form, &TForm1::PaletteEditClick);
    QObject::connect(controls.Timer1, &QTimer::timeout, &form, &TForm1::Timer1Timer);
    QObject::connect(controls.Timer2, &QTimer::timeout, &form, &TForm1::Timer2Timer);
    QObject::connect(controls.ZinB, &QToolButton::clicked, &form, &TForm1::ZinBClick);
    QObject::connect(controls.ZoutB, &QToolButton::clicked, &form, &TForm1::ZoutBClick);
    QObject::connect(controls.RefreshB, &QToolButton::clicked, &form, &TForm1::RefreshBClick);
    QObject::connect(controls.ViewSpinB, &QToolButton::clicked, &form, &TForm1::ViewSpinBClick);
    QObject::connect(controls.ViewBMPB, &QToolButton::clicked, &form, &TForm1::ViewBMPBClick);
    QObject::connect(controls.PlayB, &QToolButton::clicked, &form, &TForm1::PlayBClick);
    // The new page index is not passed on; the handler learns the page some other way.
    QObject::connect(controls.PageControl1, &QTabWidget::currentChanged, &form, [&form] { form.PageControl1Change(); });
    // One handler serves both tool groups: the first argument is 0 for the setup group and 1 for
    // the colouring group, the second is the clicked button's id within that group.
    QObject::connect(controls.SetupTools, &QButtonGroup::idClicked, &form,
                     [&form](int id) { form.ToolButtonClick(0, id); });
    QObject::connect(controls.ColoringTools, &QButtonGroup::idClicked, &form,
                     [&form](int id) { form.ToolButtonClick(1, id); });
    // currentRowChanged fires on any change of the current row, made in code as well as by a
    // click, and the row number is not passed on.
    QObject::connect(controls.SizeList, &QListWidget::currentRowChanged, &form, [&form] { form.SizeListClick(); });
    // As with the size list, this fires for changes made in code too, and the index is dropped.
    QObject::connect(controls.SpinAreaCombo, &QComboBox::currentIndexChanged, &form,
                     [&form] { form.SpinAreaComboChange(); });
    QObject::connect(controls.ShowImage, &ui::ImageControl::mousePressed, &form, [&form](QMouseEvent* e) {
        // Each pointer event reaches the form only as plain values: ui::pointerPixel's point, the
        // button and a Shift flag.
        const QPoint p = ui::pointerPixel(e);
        form.ShowImageMouseDown(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    QObject::connect(controls.ShowImage, &ui::ImageControl::mouseMoved, &form, [&form](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        // During a move button() is NoButton, so the held buttons come from buttons(), masked to
        // left and right; a middle button held alone passes none.
        form.ShowImageMouseMove(e->modifiers() & Qt::ShiftModifier, p.x(), p.y(),
                                e->buttons() & (Qt::LeftButton | Qt::RightButton));
    });
    QObject::connect(controls.ShowImage, &ui::ImageControl::mouseReleased, &form, [&form](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        form.ShowImageMouseUp(e->button(), e->modifiers() & Qt::ShiftModifier, p.x(), p.y());
    });
    // The palette strip reacts only on release, with the button and point but no Shift flag.
    QObject::connect(controls.PaletteImage, &ui::ImageControl::mouseReleased, &form, [&form](QMouseEvent* e) {
        const QPoint p = ui::pointerPixel(e);
        form.PaletteImageMouseUp(e->button(), p.x(), p.y());
    });
    // Only the left button's double click opens Palette Edit; the others' clicks set Begin and End.
    QObject::connect(controls.PaletteImage, &ui::ImageControl::doubleClicked, &form, [&form](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) form.PaletteImageDblClick();
    });
}

} // namespace rv
