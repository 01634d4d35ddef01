// Shots without a window: a requested one is due at once and makes the
// frame-skip rule draw; a request with no name asks for nothing.
#include <gtest/gtest.h>

#include "host/host_services.h"
#include <string>

#include "frontend/sim_frontend.h"
#include "frontend/sim_speed.h"
#include "diag.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;

extern u32 g_v_blank_count;

namespace {
const u8 *NoPicture() { return nullptr; }

TEST(Shots, ARequestedShotIsDueAndItsFrameIsDrawn) {
  s_SIM_configNoSave = 1;
  SIM_Config_LoadDefaults(&s_SIM_config);
  EXPECT_GE(SIM_ShotDueIn(), 1e30);
  SIM_SetFrameRenderer(NoPicture);
  s_SIM_config.FrameSkip = 2;
  std::string plain, shot;
  for (u32 i = 0; i < 6; i++) {
    g_v_blank_count = i;
    plain += SIM_FrameSkipDecide() ? 'd' : 's';
  }
  EXPECT_EQ(plain, "dssdss");
  SIM_ShotRequest("named");
  EXPECT_EQ(SIM_ShotDueIn(), 0);
  for (u32 i = 0; i < 6; i++) {
    g_v_blank_count = i;
    shot += SIM_FrameSkipDecide() ? 'd' : 's';
  }
  EXPECT_EQ(shot, "dddddd");
  SIM_ShotRequest("");
  EXPECT_GE(SIM_ShotDueIn(), 1e30);
  SIM_SetFrameRenderer(nullptr);
  simfe::DiagResetForTests();
}
}  // namespace
