// The beacon view as the field's lower screen: beacons the beacon system
// receives while the field runs are queued, logged and counted by the view,
// and what is still queued when the view goes is marked new again.
#include "subscreen_field_fixture.h"

#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"

namespace beacon_view_field_test {

using namespace QZ_NS;

class BeaconViewField : public m2test::SubscreenFieldTest {
 protected:
  static GameBeacon Sender(u32 trainerId) {
    GameBeacon b{};
    b.receiverMask = 0xFF;
    b.trainerId = (u16)trainerId;
    b.type = 1;
    GameBeacon_SetVersion(&b, 23);
    GameBeacon_SetLanguage(&b, 2);
    GameBeacon_SetSerial(&b, trainerId);
    return b;
  }
};

TEST_F(BeaconViewField, ReceivedBeaconsAreLoggedAndCountedAFewFramesApart) {
  if (GameBeaconSys_GetReceiveCount() == 0 && !GameBeaconSys_GetSendSlot()) GameBeaconSys_Create(kFieldHeap);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_BEACON_VIEW);
  ASSERT_EQ(SUBSCREEN_BEACON_VIEW, FieldSubscreen_GetScreenID(sub_));
  BeaconView *view = (BeaconView *)sub_->work;
  ASSERT_NE(nullptr, view);
  const u32 before = view->passerbyTotal;
  for (u32 id = 501; id <= 503; id++) {
    const GameBeacon b = Sender(id);
    ASSERT_TRUE(GameBeaconSys_Receive(&b)) << id;
  }
  GameBeaconInfoTable *log = BeaconStatus_GetInfoTable(GameData_GetBeaconStatus(GSYS_GetGameData(&sys_)));
  for (int i = 0; i < 5; i++) Tick();
  EXPECT_EQ(1u, GameBeaconInfoTable_GetCount(log));
  for (int i = 0; i < 900 && GameBeaconInfoTable_GetCount(log) < 3; i++) Tick();
  EXPECT_EQ(3u, GameBeaconInfoTable_GetCount(log));
  EXPECT_EQ(before + 3, view->passerbyTotal);
  EXPECT_EQ(3, view->visible);
  FieldSubscreen_ChangeImm(sub_, 0);
}

} // namespace beacon_view_field_test
