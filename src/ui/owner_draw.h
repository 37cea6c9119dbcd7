// Lists and drop-down lists whose items the window measures and draws itself.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

namespace rv::ui {

struct ItemState {
    bool selected = false;
    bool focused = false;  // the item with the keyboard focus (in a drop-down list: the highlighted one)
};

// Height of item index, in pixels.
using MeasureItem = std::function<int(int index)>;
// Draws item index into rect on the list's painter. The painter's state is restored afterwards.
using DrawItem = std::function<void(QPainter& painter, int index, const QRect& rect, ItemState state)>;

// An item delegate that hands measuring and drawing to the window; nothing of the style is drawn.
class OwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    OwnerDrawDelegate(MeasureItem measure, DrawItem draw, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    MeasureItem measure_;
    DrawItem draw_;
};

// A drop-down list whose items, in the list and in the closed box, are drawn by the window.
class OwnerDrawComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit OwnerDrawComboBox(QWidget* parent = nullptr);
    void setOwnerDraw(MeasureItem measure, DrawItem draw);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawItem draw_;
};

}  // namespace rv::ui
