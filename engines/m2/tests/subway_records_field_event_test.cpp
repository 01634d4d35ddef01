// The records viewer opened by its field event on the kit's zone: the field
// closes, the viewer shows the save's 11 leaders on two pages, B leaves, and
// the field comes back.
#include <cstring>

#include "kit_field_process.h"

#include "host/ovl.h"

#include "m2/bsubway_records.h"
#include "m2/event_bsubway.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/subway_save.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace subway_records_field_event_test {

using namespace QZ_NS;

class RecordsFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    // Copies only the archives that the base fixture has not already put in place.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
  }
  // The keys have to be set before the input update, which must come before the game system so
  // that the event sees them in the same frame.
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
};

TEST_F(RecordsFromTheField, TheLeadersPageOpensAndBReturnsToTheField) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  QJL_TextRndInit(0);
  u8 leaders[BSUBWAY_WIFI_LEADERS][BSUBWAY_LEADER_SIZE] = {};
  // Each name is one letter followed by the end mark 0xFFFF in bytes 2 and 3. Eleven leaders are
  // one more than a page of ten holds.
  for (u32 i = 0; i < 11; i++) leaders[i][0] = (u8)('A' + i), leaders[i][2] = 0xFF, leaders[i][3] = 0xFF;
  GameData *gd = GSYS_GetGameData(&sys_);
  BSubwayWifiData_SetLeaders((BSubwayWifiData *)GameData_GetBSubwayWifiData(gd), leaders, 4, 21);

  LoadFieldGlueOverlay();
  GSYS_SetNowEvent(&sys_, EventBSubwayRecords_Create(&sys_));
  int frames = 0;
  while (!PortOvl_IsLoaded(BSUBWAY_RECORDS_OVERLAY) && frames++ < 200) Tick();
  ASSERT_TRUE(PortOvl_IsLoaded(BSUBWAY_RECORDS_OVERLAY)) << "the viewer never opened";
  for (int i = 0; i < 40; i++) Tick();
  // Drops whatever sounded while opening, so the lists below hold only the answers to these keys.
  m2test::gSounds.clear();
  Tick(KEY_RIGHT);
  // A frame without keys releases Right before B is pressed.
  Tick();
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1352}) << "a second page to turn to";
  Tick(KEY_B);
  // The limit of 400 frames turns an event that never ends into a failure instead of a hang.
  for (frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 400; frames++) Tick();
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the event never ended";
  EXPECT_FALSE(PortOvl_IsLoaded(BSUBWAY_RECORDS_OVERLAY));
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1352, 1361}));
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
}

}  // namespace subway_records_field_event_test
