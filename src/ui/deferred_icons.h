// The application's style: the desktop's own, except that the toolbar and menu bar overflow arrows
// are read from their image files when first painted, not when a widget asks for them. A menu bar
// asks for its arrow as it is made, and reading that image loads every image format plugin.
#pragma once

#include <QProxyStyle>

namespace rv::ui {

class DeferredIconStyle : public QProxyStyle {
public:
    // A style of the same name as base, which the application otherwise uses.
    explicit DeferredIconStyle(const QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace rv::ui
