// Keys and the wheel beside the buttons: Space plays and stops the palette, Ctrl+= (Ctrl++) and
// Ctrl+- zoom, as does the wheel over the picture with Ctrl held. A command key whose command is
// locked while the palette spins says why nothing happened.
#include "rotavue_main.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QWheelEvent>

namespace {

// Turns the wheel with Ctrl held over the picture area into zoom steps, one for each notch (a
// notch is 120 units; finer wheels add up to one).
class CtrlWheelZoom : public QObject {
public:
    CtrlWheelZoom(QObject* parent, QAbstractButton* zoomIn, QAbstractButton* zoomOut)
        : QObject(parent), zoomIn_(zoomIn), zoomOut_(zoomOut)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            turned_ = 0;
            return false;
        }
        turned_ += wheel->angleDelta().y();
        for (; turned_ >= kNotch; turned_ -= kNotch)
            zoomIn_->click();
        for (; turned_ <= -kNotch; turned_ += kNotch)
            zoomOut_->click();
        return true; // the picture does not scroll while it zooms
    }

private:
    static constexpr int kNotch = 120;
    QAbstractButton* zoomIn_;
    QAbstractButton* zoomOut_;
    int turned_ = 0;
};

} // namespace

void TForm1::buildKeys()
{
    // Each key does what its button does, and nothing while the button is disabled.
    auto* play = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(play, &QShortcut::activated, PlayB, &QAbstractButton::click);
    auto* zoomIn = new QShortcut(this);
    zoomIn->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    connect(zoomIn, &QShortcut::activated, ZinB, &QAbstractButton::click);
    auto* zoomOut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), this);
    connect(zoomOut, &QShortcut::activated, ZoutB, &QAbstractButton::click);
    ScrollBox1->viewport()->installEventFilter(new CtrlWheelZoom(this, ZinB, ZoutB));

    // The keys of Import picture and Export animation, which are disabled while the palette spins;
    // enabled only then (setSpinLockedControls).
    spinLockedKeys = new QShortcut(this);
    spinLockedKeys->setKeys({Import1->shortcut(), ExportAnimation1->shortcut()});
    spinLockedKeys->setEnabled(false);
    connect(spinLockedKeys, &QShortcut::activated, this,
            [this] { StatusPanel2->setText(QStringLiteral("Stop spinning first.")); });
}
