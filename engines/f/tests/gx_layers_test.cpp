// The visible-layer masks and their toggles as the display control sees
// them, the angle and distance helpers, the timer's conversions, and the
// assertion handler with and without communication.
#include "gx/gx_disp.h"
#include "testsupport/capture.h"

#include "f/gx_layers.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_gx_layers_test {

class GxLayers : public SystemTest {};

u32 Shown() { return (GX_GetDispCnt() >> 8) & 0x1F; }

TEST_F(GxLayers, TogglesShowOrHideOnlyWhenTheyChangeSomething) {
  struct Case {
    u8 layers, show;
    u32 after;
    bool written;
  } cases[] = {
      {0b00001, 1, 0b00101, false},  // background 0 is shown already
      {0b00011, 0, 0b00110, true},   // hiding 0 and 1 flips both
      {31, 0, 0b11010, true},
      {0b01000, 0, 0b00101, false},  // nothing of it shown
      {0b01010, 1, 0b01111, true},
  };
  for (const Case &c : cases) {
    GXLayers_EngineASetLayers(0b00101);
    GX_SetVisiblePlane(0);  // tells a write from none
    GXLayers_EngineAToggleLayers(c.layers, c.show);
    EXPECT_EQ(GXLayers_EngineAGetLayers(), c.after) << (int)c.layers;
    EXPECT_EQ(Shown(), c.written ? c.after : 0u) << (int)c.layers;
  }
  GXLayers_EngineASetLayers(0b00101);
  GXLayers_DisableEngineALayers();
  EXPECT_EQ(Shown(), 0b00101u);
  GXLayers_EngineAToggleLayers(0b00010, 1);
  EXPECT_EQ(Shown(), 0b00010u);
  GXLayers_EngineBSetLayers(0b10000);
  GXLayers_EngineBToggleLayers(0b10000, 0);
  EXPECT_EQ((GXS_GetDispCnt() >> 8) & 0x1F, 0u);
}

TEST_F(GxLayers, AnglesAndDistances) {
  const VEC_Vec z = {0, 0, 4096}, x = {4096, 0, 0}, minusX = {-4096, 0, 0}, y = {0, 4096, 0};
  EXPECT_EQ(VEC_AngleBetween(&z, &x), 0x4000);
  EXPECT_EQ(VEC_AngleBetween(&z, &z), 0);
  EXPECT_EQ(VEC_AngleBetween(&z, &minusX), 0xC000);
  EXPECT_EQ(VEC_AngleBetween(&y, &y), 0xC000);
  EXPECT_EQ(CalcDistance2D(3, 4, 0, 0), 5);
  EXPECT_EQ(CalcDistance2D(0, 0, -6, 8), 10);
  EXPECT_EQ(FX_Min(3, 3), 3);
  EXPECT_EQ(FX_Max(-1, 2), 2);
}

TEST_F(GxLayers, TimerTicksInMillisecondsAndSeconds) {
  EXPECT_EQ(Timer_TicksToMilliSeconds(33514), 64u);
  EXPECT_EQ(Timer_TicksToSeconds(33514000), 64u);
  EXPECT_EQ(Timer_TicksToMilliSeconds(523656), 999u);
  Timer_Start();
  const u64 a = Timer_GetCurrentTimestamp();
  EXPECT_GE(Timer_GetCurrentTimestamp(), a);
}

TEST_F(GxLayers, AFailedCheckWithoutCommunicationLetsTheGameGoOn) {
  CaptureStderr();
  ErrorHandling_AssertFail();
  EXPECT_EQ(CapturedStderr().find("error screen"), std::string::npos);
}

} // namespace f_gx_layers_test
