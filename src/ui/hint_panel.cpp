#include "ui/hint_panel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace rv::ui {

QString elidedAtWord(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    const QChar ellipsis(0x2026);
    // The part kept, less the ellipsis that elidedText put after it.
    QString kept = cut.endsWith(ellipsis) ? cut.chopped(1) : cut;
    // The word cut in two goes: the text breaks after the last whole word (a space follows it).
    if (kept.size() < text.size() && !text.at(kept.size()).isSpace()) {
        const qsizetype space = kept.lastIndexOf(QLatin1Char(' '));
        if (space > 0) kept.truncate(space);
    }
    while (kept.endsWith(QLatin1Char(' ')) || kept.endsWith(QLatin1Char(',')) || kept.endsWith(QLatin1Char(';')) ||
           kept.endsWith(QLatin1Char(':')))
        kept.chop(1);
    return kept.isEmpty() ? QString() : kept + ellipsis;
}

HintPanel::HintPanel(QWidget* parent) : QLabel(parent) {}

QRect HintPanel::textRoom() const
{
    // As a label indents its text: by half an "x" inside a frame unless told otherwise.
    const int indented = indent() >= 0      ? indent()
                         : frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                            : 0;
    const int m = std::max(0, margin());
    return contentsRect().adjusted(m + indented, m, -m, -m);
}

QString HintPanel::shownText() const
{
    return elidedAtWord(text(), fontMetrics(), textRoom().width());
}

QSize HintPanel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    return QSize(std::min(whole.width(), fontMetrics().horizontalAdvance(QChar(0x2026)) + frameWidth() * 2),
                 whole.height());
}

bool HintPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Only a text the panel cannot show whole has a tooltip: the whole text.
        if (shownText() != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            event->accept();
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void HintPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRoom(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace rv::ui
