// The online overlays by their fixed names, and the connection settings
// started as the main menu starts them: both overlays in memory around the
// screen on its own heap, then unloaded and the game reset.
#include <string>
#include <vector>

#include "host/ovl.h"

#include "f/application.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/ytc_overlays.h"

#include "f_frames.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_ytc_overlays_test {

// The settings screen as it starts: its heap and the overlays loaded then.
struct SettingsSeen {
  u32 heapId;
  bool ytc, settings, http;
  u32 heapFree;
};
std::vector<SettingsSeen> gSettingsSeen;

} // namespace f_ytc_overlays_test

extern "C" void __real__ZN3kov28YTCSettings_StartApplicationEj(u32);
extern "C" void __wrap__ZN3kov28YTCSettings_StartApplicationEj(u32 heapId) {
  f_ytc_overlays_test::gSettingsSeen.push_back({heapId, PortOvl_IsLoaded(4),
                                                PortOvl_IsLoaded(18),
                                                PortOvl_IsLoaded(60), HeapExp_FndGetTotalFreeSize(heapId)});
  __real__ZN3kov28YTCSettings_StartApplicationEj(heapId);
}

namespace f_ytc_overlays_test {

class YTCOverlays : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    gSettingsSeen.clear();
  }
};

// A second load of a loaded overlay is refused and keeps it; unloading one
// that is not loaded does nothing; the library and HTTP load side by side.
TEST_F(YTCOverlays, EachPairLoadsItsOverlayOnceAndUnloadsOnlyWhatIsLoaded) {
  const struct {
    void (*load)();
    void (*unload)();
    u32 id;
  } pairs[] = {{Overlay_LoadYTCOverlay, Overlay_UnloadYTCOverlay, 4},
               {Overlay_LoadYTCSettingsOverlay, Overlay_UnloadYTCSettingsOverlay, 18},
               {Overlay_LoadHttpOverlay, Overlay_UnloadHttpOverlay, 60}};
  for (const auto &p : pairs) {
    SCOPED_TRACE(p.id);
    p.unload();
    EXPECT_FALSE(PortOvl_IsLoaded(p.id));
    p.load();
    EXPECT_TRUE(PortOvl_IsLoaded(p.id));
    // Refused as overlapping itself: one record, so one unload clears it.
    p.load();
    EXPECT_TRUE(PortOvl_IsLoaded(p.id));
    p.unload();
    EXPECT_FALSE(PortOvl_IsLoaded(p.id));
    p.unload();
    EXPECT_FALSE(PortOvl_IsLoaded(p.id));
  }
  Overlay_LoadYTCOverlay();
  Overlay_LoadHttpOverlay();
  EXPECT_TRUE(PortOvl_IsLoaded(4) && PortOvl_IsLoaded(60));
  Overlay_UnloadHttpOverlay();
  Overlay_UnloadYTCOverlay();
  EXPECT_FALSE(PortOvl_IsLoaded(4) || PortOvl_IsLoaded(60));
}

TEST_F(YTCOverlays, TheConnectionSettingsRunOnTheirOwnHeapBetweenTheirOverlaysThenReset) {
  ApplicationManager *app = ApplicationManager_New(&gRebootIntoYTCSettingsAppTemplate, nullptr, 0);
  ASSERT_NE(app, nullptr);
  std::string from;
  int steps = 0;
  try {
    while (steps < 10 && !ApplicationManager_Exec(app)) steps++;
  } catch (const ftest::Reset &r) {
    from = r.from;
  }
  EXPECT_EQ(from, "StartYTCSettings");
  EXPECT_EQ(steps, 0);  // the reset comes inside the first step
  ASSERT_EQ(gSettingsSeen.size(), 1u);
  EXPECT_EQ(gSettingsSeen[0].heapId, 49u);
  EXPECT_GT(gSettingsSeen[0].heapFree, 0x40000u);
  EXPECT_TRUE(gSettingsSeen[0].ytc);
  EXPECT_TRUE(gSettingsSeen[0].settings);
  EXPECT_FALSE(gSettingsSeen[0].http);
  EXPECT_FALSE(PortOvl_IsLoaded(4) || PortOvl_IsLoaded(18));
}

} // namespace f_ytc_overlays_test
