// How the side strip divides between the metrics panel and the controller
// picture.
#pragma once
#include <string>

namespace SIM::GUI {
struct SideLayout {
  float metricsH, controllerH;
};
SideLayout SideSplit(float height, int metrics, int controller);
// The short binding text of the pad and face buttons.
std::string SideShort(const std::string &text, bool joy);
void SideController(float x, float y, float w, float h, unsigned held);
}  // namespace SIM::GUI
