#pragma once

#include <QString>

// The zoom of a map window: its steps, its limits and how the scroll offset
// follows a change so that a point of the map stays where it was.
namespace MMapZoom {

inline constexpr double kSmallest = 0.25;
inline constexpr double kLargest = 32;

// The zoom held to kSmallest .. kLargest (1 for a value that is no number).
double Clamped(double zoom);
// The next step up or down from the zoom: 25 %, 33 %, 50 %, 67 %, 100 %,
// 150 %, 200 %, 300 %, 400 % and so on, doubling every two steps, to 3200 %.
double StepIn(double zoom);
double StepOut(double zoom);
bool CanZoomIn(double zoom);
bool CanZoomOut(double zoom);

// The length of a map of mapLength units at the zoom, in pixels.
int ZoomedLength(int mapLength, double zoom);
// The scroll offset after a change of zoom that keeps the map point at
// `anchor` pixels into the window where it was: held to 0 .. the new
// content length less the window's length along that axis.
int KeptOffset(int offset, double anchor, double oldZoom, double newZoom, int mapLength, int windowLength);

// "400 %", for the window's title and status.
QString Percent(double zoom);

}  // namespace MMapZoom
