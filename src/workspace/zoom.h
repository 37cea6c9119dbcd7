// The zoom steps of the picture and the size the picture control takes at each.
#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace rv {

struct ZoomStep {
    int percent;
    QSize size;  // of the picture control
};

// The percentage measures area, so the sides grow roughly with its square root.
inline constexpr std::array<ZoomStep, 8> kZoomSteps{{{100, {320, 200}},
                                                     {200, {452, 282}},
                                                     {300, {554, 346}},
                                                     {400, {640, 400}},
                                                     {500, {715, 447}},
                                                     {600, {783, 489}},
                                                     {700, {864, 529}},
                                                     {800, {905, 565}}}};
constexpr int kMinZoom = 100;
constexpr int kMaxZoom = 800;

// The step after zooming in (out) from percent; none when percent is not a step that has one.
std::optional<ZoomStep> zoomedIn(int percent);
std::optional<ZoomStep> zoomedOut(int percent);

// The status bar's zoom text: "300 %".
QString zoomText(int percent);

}  // namespace rv
