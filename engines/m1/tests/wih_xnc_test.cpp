// The beacon scanner on the running field: access points the wireless
// layer reports become hold timers and status bits, and a better link
// level is shown at most once per 400 status reads.
#include <cstring>
#include <string>

#include "m1_field_run.h"
#include "m1kit.h"
#include "m1/wih_xnc.h"

using namespace QZ_NS;

namespace m1_wih_xnc_test {

// A scan report with only three things filled in: the name's length at byte 10, the name itself
// from byte 12 and flag 0x10 at byte 44. All else stays zero. The copy has no bound, and a name
// over 32 bytes would run into byte 44.
struct Desc {
  u8 bytes[WH_BSS_DESC_SIZE] = {};
  Desc(const std::string &name, bool locked) {
    bytes[10] = (u8)name.size();
    std::memcpy(bytes + 12, name.data(), name.size());
    if (locked) bytes[44] = 0x10;
  }
};

class BeaconScanner : public m1test::FieldRunTest {};

TEST_F(BeaconScanner, AccessPointsAreHeldAsTheirKindsAndTheLevelRisesSlowly) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        EXPECT_EQ(WihXnc_GetStatus(nullptr), 0u) << "no scanner";
        EXPECT_EQ(WihXnc_GetLinkLevel(), 0);
        WihXnc *s = WihXnc_Create(4, ((Field *)GSYS_GetField(gsys))->heapId);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->config, nullptr) << "the start-up's configuration block";
        // Written one stride in, so a match has to come from the second name entry. The first case
        // below is "HOME-5G" and locked, yet expects the configured bit: the beginning of the name
        // is enough, and it outranks the lock.
        std::strcpy((char *)s->config + WIHXNC_CONFIG_NAMES + WIHXNC_CONFIG_NAME_STRIDE, "HOME");

        struct Case {
          const char *what;
          Desc desc;
          u32 bit;
          s32 hold;
        } cases[] = {
            {"a configured one", Desc("HOME-5G", true), WIHXNC_AP_CONFIGURED, 600},
            {"an open one of 8", Desc("CAFESPOT", false), WIHXNC_AP_FREE_SPOT, 600},
            {"the ROM's own name", Desc(std::string((const char *)m1kit::kKitFreeSpotName, 8), false),
             WIHXNC_AP_OTHER, 400},
            {"a locked one", Desc("NEIGHBOUR", true), WIHXNC_AP_LOCKED, 400},
            {"a nameless one", Desc("", false), 0, 0},
        };
        for (const Case &c : cases) {
          SCOPED_TRACE(c.what);
          scanInfoCallback(c.desc.bytes, nullptr, 0);
          EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_PRESENT | c.bit);
          // Stops one tick short: a hold of 600 gets 599 ticks here. A hold of 0 skips the loop,
          // and its bit of 0 makes each check expect the present bit alone.
          for (s32 tick = 1; tick < c.hold; tick++) WihXnc_TickTimers();
          EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_PRESENT | c.bit) << "held to its last frame";
          WihXnc_Pause();
          // This tick must not use up the last one left; the tick after the resume does, which
          // also clears the bit before the next case.
          WihXnc_TickTimers();
          EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_PRESENT | c.bit) << "paused";
          WihXnc_Resume();
          WihXnc_TickTimers();
          EXPECT_EQ(WihXnc_GetStatus(nullptr), WIHXNC_PRESENT);
        }

        const Desc home("HOME", false);
        for (int i = 0; i < 6; i++) scanInfoCallback(home.bytes, nullptr, 0);
        EXPECT_EQ(s->stored, 4) << "at most four a period";
        WihXnc_SetBestLinkLevel(2);
        WihXnc_SetBestLinkLevel(1);  // not above the pending one
        WihXnc_SetBestLinkLevel(4);  // no such level
        EXPECT_EQ(s->pendingLevel, 2);
        WihXnc_GetStatus(nullptr);
        EXPECT_EQ(WihXnc_GetLinkLevel(), 2);
        WihXnc_SetBestLinkLevel(3);
        // The read that showed level 2 starts the count: 399 more leave it, and the 400th shows 3.
        for (int call = 1; call < 400; call++) WihXnc_GetStatus(nullptr);
        EXPECT_EQ(WihXnc_GetLinkLevel(), 2) << "held for 400 reads";
        WihXnc_GetStatus(nullptr);
        EXPECT_EQ(WihXnc_GetLinkLevel(), 3);
        // Outlasts the 600-tick hold of "HOME"; the drop to 0 then needs one read, not 400.
        for (int tick = 0; tick < 600; tick++) WihXnc_TickTimers();
        WihXnc_GetStatus(nullptr);
        EXPECT_EQ(WihXnc_GetLinkLevel(), 0) << "nothing seen: no level";
        WihXnc_Destroy(s);
        EXPECT_EQ(WihXnc_GetStatus(nullptr), 0u);
      },
      0));
}

} // namespace m1_wih_xnc_test
