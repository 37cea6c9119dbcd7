/*
 * Lets a combo box draw its items through two callbacks. A delegate asks measure for each row's
 * height and draw to paint each row of the drop-down list. The box reuses the draw callback to
 * paint the current item in its own edit field. Until setOwnerDraw is called, the box paints as a
 * styled frame with no text.
 */
#include "ui/owner_draw.h"

#include <QListView>
#include <QPainter>
#include <QStylePainter>

namespace rv::ui {

OwnerDrawDelegate::OwnerDrawDelegate(MeasureItem measure, DrawItem draw, QObject* parent)
    : QStyledItemDelegate(parent), measure_(std::move(measure)), draw_(std::move(draw))
{
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width follows the view; only the height comes from measure.
    return QSize(option.rect.width(), measure_(index.row()));
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // save and restore keep the antialiasing change, and anything draw sets, from leaking into the
    // next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    draw_(*painter, index.row(), option.rect,
          ItemState{option.state.testFlag(QStyle::State_Selected), option.state.testFlag(QStyle::State_HasFocus)});
    painter->restore();
}

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent) : QComboBox(parent) {}

void OwnerDrawComboBox::setOwnerDraw(MeasureItem measure, DrawItem draw)
{
    draw_ = draw;
    setItemDelegate(new OwnerDrawDelegate(std::move(measure), std::move(draw), this));
    // Uniform sizes lets the list measure one row for all of them, so rows of different heights
    // from measure would all take one height.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

void OwnerDrawComboBox::paintEvent(QPaintEvent*)
{
    // The box as the style draws it, without its text; the chosen item drawn into the edit field.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the frame and the arrow, leaving the
    // field for draw.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!draw_ || currentIndex() < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // In the closed box the item counts as both selected and focused when the box has focus, and
    // as neither otherwise.
    draw_(painter, currentIndex(), field, ItemState{hasFocus(), hasFocus()});
    painter.restore();
}

}  // namespace rv::ui
