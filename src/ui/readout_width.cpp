#include "ui/readout_width.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace rv::ui {

namespace {

class WidthKeeper : public QObject {
public:
    WidthKeeper(QLabel* label, const QString& text, int least) : QObject(label), text_(text), least_(least)
    {
        fit(label);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) fit(static_cast<QLabel*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    // The label's own size hint for the text: its frame, margins and indent are counted as it counts them.
    void fit(QLabel* label) const
    {
        const QString shown = label->text();
        label->clear(); // setText of the text already shown would keep the size measured in the old font
        label->setText(text_);
        const int needed = label->sizeHint().width();
        label->setText(shown);
        label->setFixedWidth(std::max(least_, needed));
    }

    QString text_;
    int least_;
};

} // namespace

void keepWideEnoughFor(QLabel* label, const QString& text, int least)
{
    new WidthKeeper(label, text, least);
}

} // namespace rv::ui
