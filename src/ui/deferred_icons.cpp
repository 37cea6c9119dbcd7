#include "ui/deferred_icons.h"

#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace rv::ui {

namespace {

// An icon made by make when it is first painted or measured.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Sizes here are in device pixels: the icon is asked at a ratio of 1 to keep them so.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

private:
    const QIcon& icon()
    {
        if (!icon_) icon_ = make_();
        return *icon_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(const QStyle* base) : QProxyStyle(QStyleFactory::create(base->name())) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    const bool overflowArrow =
        standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton;
    // The option lives no longer than this call: only icons asked for without one wait.
    if (!overflowArrow || option) return QProxyStyle::standardIcon(standardIcon, option, widget);
    return QIcon(new DeferredIconEngine(
        [base = QPointer<QStyle>(baseStyle()), standardIcon, w = QPointer<const QWidget>(widget)] {
            return base ? base->standardIcon(standardIcon, nullptr, w.data()) : QIcon();
        }));
}

} // namespace rv::ui
