// A status panel for texts longer than it may be: what does not fit ends in an ellipsis after the
// last whole word that does, and the tooltip shows the whole text.
#pragma once

#include <QLabel>

class QFontMetrics;

namespace rv::ui {

// text as it fits width pixels in metrics' font: whole, or the words that fit followed by "…" (a
// first word longer than the room is cut where the room ends).
QString elidedAtWord(const QString& text, const QFontMetrics& metrics, int width);

class HintPanel : public QLabel {
    Q_OBJECT
public:
    explicit HintPanel(QWidget* parent = nullptr);
    // The text as the panel shows it at its width now.
    QString shownText() const;
    // A long text never asks for a wider window.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text goes: inside the frame, less the margin and the indent.
    QRect textRoom() const;
};

} // namespace rv::ui
