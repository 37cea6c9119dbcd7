// The content of the picture's scroll box: the picture with the progress bar directly under it, in
// the middle of the area while they are smaller than it, and a line of text while there is no picture.
#pragma once

#include <QWidget>

class QLabel;

namespace rv::ui {

class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent = nullptr);

    // The picture and the bar under it (children of this area); the bar keeps its own size.
    void setParts(QWidget* picture, QWidget* bar);
    // Gives the picture its size; the area is never smaller than the picture and the bar together,
    // so that the scroll box scrolls when they do not fit.
    void setPictureSize(QSize size);
    // The text shown in the middle of the area while the picture is hidden.
    QLabel* emptyText() const { return emptyText_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* picture_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* emptyText_;
};

} // namespace rv::ui
