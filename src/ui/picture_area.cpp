#include "ui/picture_area.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace rv::ui {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent), emptyText_(new QLabel(this))
{
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setMargin(8);
}

void PictureArea::setParts(QWidget* picture, QWidget* bar)
{
    picture_ = picture;
    bar_ = bar;
    // The text stands in for the picture: it shows exactly while the picture is hidden.
    picture_->installEventFilter(this);
    emptyText_->setVisible(picture_->isHidden());
    place();
}

void PictureArea::setPictureSize(QSize size)
{
    picture_->resize(size);
    setMinimumSize(std::max(size.width(), bar_->width()), size.height() + bar_->height());
    place();
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool PictureArea::eventFilter(QObject* watched, QEvent* event)
{
    // Shown or hidden by the program, whether or not the window is on the screen yet.
    if (watched == picture_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        emptyText_->setVisible(event->type() == QEvent::HideToParent);
    return QWidget::eventFilter(watched, event);
}

void PictureArea::place()
{
    emptyText_->setGeometry(rect());
    if (!picture_) return;
    // Centred, but never so low that the bar would leave the area, nor above or left of its edge.
    const QSize picture = picture_->size();
    const int x = std::max(0, (width() - picture.width()) / 2);
    const int y =
        std::max(0, std::min((height() - picture.height()) / 2, height() - picture.height() - bar_->height()));
    picture_->move(x, y);
    bar_->move(x, y + picture.height());
}

} // namespace rv::ui
