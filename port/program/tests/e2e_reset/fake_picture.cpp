// The reset host has no video core bridge: this one shows a known picture.
#include "fake_picture.h"
#include "frontend/sim_frontend.h"

namespace {
const u8 *Picture() {
  static const std::vector<u8> px = FakePicture();
  return px.data();
}
const bool sInstalled = (SIM_SetFrameRenderer(Picture), true);
}  // namespace
