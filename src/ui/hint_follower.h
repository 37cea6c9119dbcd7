// Follows the pointer over every window of the program and reports the hint under it: when the
// pointer enters, moves or leaves a control, and when the hint of the control under it changes.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

namespace rv::ui {

class HintFollower : public QObject {
public:
    // show receives the whole hint ("short|long") under the pointer, or an empty one. Watches the
    // whole application from now until it is destroyed.
    explicit HintFollower(std::function<void(const QString& hint)> show);
    ~HintFollower() override;

    // Reports the hint under the pointer where it was last seen.
    void showNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> show_;
    QPoint pointer_{-1, -1};
};

} // namespace rv::ui
