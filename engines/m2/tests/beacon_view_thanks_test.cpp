// The beacon view's thanks mode through the running field's lower screen:
// the thanks button asks for a line, a touched line sends the thanks beacon
// to that player, the button again cancels, and the list scrolls inside the
// mode without leaving it.
#include "subscreen_field_fixture.h"

#include <cstring>

#include "hid_frames.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/game_beacon.h"

namespace beacon_view_thanks_test {

using namespace QZ_NS;

class BeaconViewThanks : public m2test::SubscreenFieldTest {
 protected:
  void SetUp() override {
    SubscreenFieldTest::SetUp();
    if (GameBeaconSys_GetReceiveCount() == 0 && !GameBeaconSys_GetSendSlot()) GameBeaconSys_Create(kFieldHeap);
    log_ = BeaconStatus_GetInfoTable(GameData_GetBeaconStatus(GSYS_GetGameData(&sys_)));
    for (const char *a : {"a/1/7/1", "a/0/5/0"}) UseKitArchive(a);
  }
  void TearDown() override {
    m2test::TouchAt(-1, 0);
    // The view leaves with its V-blank task before the field goes.
    if (sub_ && FieldSubscreen_GetScreenID(sub_) != 0) FieldSubscreen_ChangeImm(sub_, 0);
    SubscreenFieldTest::TearDown();
  }
  // Senders 1..n logged, the newest (n) on the top line, then the view.
  BeaconView *Open(u32 logged) {
    for (u32 id = 1; id <= logged; id++) {
      GameBeacon b{};
      b.receiverMask = 0xFF;
      b.trainerId = (u16)(100 + id);
      b.type = id % 2 ? 1 : 25;  // gift kinds can be thanked too
      GameBeacon_SetVersion(&b, 23);
      GameBeacon_SetLanguage(&b, 2);
      GameBeacon_SetSerial(&b, id);
      b.name[0] = 0x41;
      b.name[1] = 0xFFFF;
      GameBeaconInfoTable_RingAdd(log_, &b, 0, nullptr);
    }
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_BEACON_VIEW);
    EXPECT_EQ(SUBSCREEN_BEACON_VIEW, FieldSubscreen_GetScreenID(sub_));
    return (BeaconView *)sub_->work;
  }
  // The field updates its lower screen every other frame: a touch is held two.
  void Ticks(int n, int x = -1, int y = 0) {
    for (int i = 0; i < n; i++) {
      m2test::TouchAt(x, y);
      Tick();
    }
  }
  // Touch the thanks button and wait until the mode asks for a line.
  void EnterThanks(BeaconView *v) {
    Ticks(2);  // the first active frame brightens the view
    Ticks(2, 80, 180);
    ASSERT_EQ(BEACON_SEQ_THANKS, v->seq);
    for (int i = 0; i < 60 && v->step != 2; i++) Ticks(1);
    ASSERT_EQ(2u, v->step);
  }
  // Frames until the view is back in its main sequence.
  void UntilMain(BeaconView *v) {
    for (int i = 0; i < 400 && v->seq != BEACON_SEQ_MAIN; i++) Ticks(1);
    ASSERT_EQ(BEACON_SEQ_MAIN, v->seq);
  }
  static void ForgetSent() {
    GameBeaconSendSlot *slot = GameBeaconSys_GetSendSlot();
    ASSERT_NE(slot, nullptr);
    slot->beacon.type = 0;
  }
  static u32 SentType() { return GameBeaconSys_GetSendSlot()->beacon.type; }
  static u32 SentThanked() {
    u16 id;
    std::memcpy(&id, (const u8 *)&GameBeaconSys_GetSendSlot()->beacon + 70, 2);
    return id;
  }
  GameBeaconInfoTable *log_ = nullptr;
};

// A line touched in the mode flashes, shows the thanks message and sends the
// thanks beacon to the player of that line; one thanks ends the mode.
TEST_F(BeaconViewThanks, ATouchedLineIsThankedAndTheModeEnds) {
  BeaconView *v = Open(3);
  ASSERT_NE(v, nullptr);
  ASSERT_NO_FATAL_FAILURE(ForgetSent());
  ASSERT_NO_FATAL_FAILURE(EnterThanks(v));
  for (u32 b : {BEACON_BUTTON_GREETING, BEACON_BUTTON_BACK})
    EXPECT_EQ(BEACON_LOOK_DISABLED, v->buttonLooks[b]) << b;
  // The other buttons don't answer in the mode.
  Ticks(2, 240, 180);
  Ticks(2);
  EXPECT_EQ(BEACON_REQ_NONE, v->request);
  // Line 1 is sender 2, a gift.
  Ticks(2, 100, 60);
  EXPECT_EQ(1, v->selectedLine);
  EXPECT_EQ(4u, v->step);
  EXPECT_EQ(0u, SentType()) << "not before the flash is over";
  for (int i = 0; i < 60 && SentType() == 0; i++) Ticks(1);
  EXPECT_EQ(24u, SentType());
  EXPECT_EQ(102u, SentThanked());
  ASSERT_NO_FATAL_FAILURE(UntilMain(v));
  EXPECT_EQ(BEACON_REQ_NONE, v->request);
  for (u32 b = 0; b < BEACON_VIEW_BUTTONS; b++) EXPECT_EQ(BEACON_LOOK_NORMAL, v->buttonLooks[b]) << b;
}

// The thanks button again leaves the mode without a thanks; the hub going
// off for low battery leaves the view.
TEST_F(BeaconViewThanks, TheButtonAgainCancelsAndLowBatteryLeaves) {
  BeaconView *v = Open(2);
  ASSERT_NE(v, nullptr);
  ASSERT_NO_FATAL_FAILURE(ForgetSent());
  ASSERT_NO_FATAL_FAILURE(EnterThanks(v));
  Ticks(2, 80, 180);
  ASSERT_NO_FATAL_FAILURE(UntilMain(v));
  EXPECT_EQ(0u, SentType());
  for (u32 b = 0; b < BEACON_VIEW_BUTTONS; b++) EXPECT_EQ(BEACON_LOOK_NORMAL, v->buttonLooks[b]) << b;

  ASSERT_NO_FATAL_FAILURE(EnterThanks(v));
  sys_.flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
  Ticks(2);
  EXPECT_EQ(BEACON_REQ_BACK, v->request);
  EXPECT_EQ(6u, v->step);
  GSYS_ClearLowBatteryHaloxOff(&sys_);
}

// With more lines than fit, the arrow scrolls inside the mode; the mode
// goes on after the scroll and thanks the line now shown there.
TEST_F(BeaconViewThanks, ScrollingKeepsTheModeAndTheShiftedLineIsThanked) {
  BeaconView *v = Open(6);
  ASSERT_NE(v, nullptr);
  ASSERT_NO_FATAL_FAILURE(ForgetSent());
  ASSERT_NO_FATAL_FAILURE(EnterThanks(v));
  // The down arrow, held for a moment, then let go.
  Ticks(2, 240, 156);
  EXPECT_EQ(BEACON_SEQ_SCROLL, v->seq);
  for (int i = 0; i < 60 && v->seq != BEACON_SEQ_THANKS; i++) Ticks(1);
  ASSERT_EQ(BEACON_SEQ_THANKS, v->seq);
  ASSERT_GE(v->top, 1);
  for (int i = 0; i < 10 && v->step != 2; i++) Ticks(1);
  ASSERT_EQ(2u, v->step);
  EXPECT_EQ(BEACON_LOOK_NORMAL, v->buttonLooks[BEACON_BUTTON_THANKS]);
  EXPECT_EQ(BEACON_LOOK_DISABLED, v->buttonLooks[BEACON_BUTTON_BACK]);
  const u32 top = v->top;
  // Line 0 now shows the sender top + 1 places below the newest (6).
  Ticks(2, 100, 20);
  for (int i = 0; i < 60 && SentType() == 0; i++) Ticks(1);
  EXPECT_EQ(24u, SentType());
  EXPECT_EQ(100u + 6 - top, SentThanked());
  ASSERT_NO_FATAL_FAILURE(UntilMain(v));
}

} // namespace beacon_view_thanks_test

