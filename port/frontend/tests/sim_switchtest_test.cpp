// The brightness the switch test judges: the mean channel value of every
// third pixel.
#include <gtest/gtest.h>

#include <vector>

#include "switchtest.h"

namespace {
TEST(SwMean, EveryThirdPixelGivesTheMeanChannelValue) {
  const struct {
    int w, h;
    u8 r, g, b;
    double want;
  } cases[] = {{4, 3, 0, 0, 0, 0}, {4, 3, 255, 255, 255, 255}, {5, 1, 30, 60, 90, 60}};
  for (const auto &c : cases) {
    std::vector<u8> px((size_t)c.w * c.h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = 7;
    simfe::SwMeanRgba(px.data(), c.w, c.h);
    EXPECT_DOUBLE_EQ(simfe::SwMeanNow(), c.want) << c.w << "x" << c.h;
  }
  // Only pixels 0, 3, 6 ... count: a lit pixel between them is not seen.
  std::vector<u8> px(6 * 4, 0);
  px[4] = 255;
  simfe::SwMeanRgba(px.data(), 6, 1);
  EXPECT_DOUBLE_EQ(simfe::SwMeanNow(), 0);
  px[12] = 255;
  simfe::SwMeanRgba(px.data(), 6, 1);
  EXPECT_DOUBLE_EQ(simfe::SwMeanNow(), 255.0 / 6);
  simfe::SwMeanRgba(px.data(), 0, 1);
  EXPECT_DOUBLE_EQ(simfe::SwMeanNow(), 0);
}
}  // namespace
