// The wireless net on the continued field, started as the beacon mode
// starts it: the wireless icon takes its characters by the field's sprite
// mapping, the beacon system ages what it heard every frame while the net
// runs, and a peer's packet with a broken check word is a net error that
// the communication error screen shows on the next map change, after
// which the net has ended and the field comes back.
#include <cstdio>
#include <string>

#include "os/os_irq.h"
#include "romfix/romfix.h"
#include "wm_script.h"

#include "m1_field_run.h"
#include "m1_heard_beacon.h"
#include "m1_net_test.h"
#include "m1/bmp_oam.h"
#include "m1/event_mapchange.h"
#include "m1/fieldmap.h"
#include "m1/game_beacon_sys.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/net_err.h"
#include "m1/qjl_net.h"

using namespace QZ_NS;

namespace m1_net_field_test {

constexpr u16 kPeer = 321;

const GameBeaconSlot *HeardSlot() {
  for (const GameBeaconSlot &s : game_beacon_sys_sInstance->log)
    if (s.beacon.editions && s.beacon.trainerId == kPeer) return &s;
  return nullptr;
}

OSIrqFunction gField;
u32 gScreenFrames, gHookFrames;
bool gAnswering;

class NetOnTheField : public m1test::FieldRunTest {
 public:
  // Every V-blank, screens' own loops included: the radio's answers, fresh
  // A presses while the error screen waits, and the reset keys should a
  // screen never end.
  static void ScreenFrame() {
    if (gField) gField();
    wmscript::Run();
    if (++gHookFrames > 3000) PressKeys(KEY_SOFT_RESET);
    else if (gAnswering) PressKeys(++gScreenFrames % 2 ? (u32)KEY_A : 0u);
  }
  void TearDown() override {
    if (OS_GetIrqFunction(OS_IE_V_BLANK) == ScreenFrame) OS_SetIrqFunction(OS_IE_V_BLANK, gField);
    FieldRunTest::TearDown();
  }
};

TEST_F(NetOnTheField, TheBeaconsAgeAndAPeersBrokenPacketEndsInTheErrorScreen) {
  static QJL_NetInitParam record;
  static GSYS *gsys;
  static int phase, frames;
  static u16 ageAtHearing;
  static u32 iconChar, iconLevel;
  static int ageSeen, ageWanted;
  wmscript::gRadio = {};
  phase = frames = 0;
  ageSeen = ageWanted = -1;
  gScreenFrames = gHookFrames = 0;
  gAnswering = false;
  testing::internal::CaptureStderr();
  bool up = false;
  try {
    up = ContinueIntoTheField(
        [](GSYS *g) {
          gsys = g;
          gField = OS_GetIrqFunction(OS_IE_V_BLANK);
          OS_SetIrqFunction(OS_IE_V_BLANK, ScreenFrame);
          record = m1test::KitNetRecord(0);
          QJL_NetInit(&record, nullptr, nullptr);
        },
        0, [] {
          if (!gsys) return false;
          wmscript::Run();
          frames++;
          switch (phase) {
            case 0:
              if (!QJL_NetIsInitialized()) return false;
              if (sWmIcon) iconChar = WmIcon_GetCharNo(sWmIcon), iconLevel = sWmIcon->level;
              {
                const GameBeacon b = m1test::Heard(kPeer, GBTYPE_CAPTURE_WILD, 1);
                EXPECT_TRUE(GameBeaconSys_Receive(&b));
              }
              ageAtHearing = HeardSlot() ? HeardSlot()->timer : 0;
              frames = 0;
              QJL_NetStartServer();
              phase = 1;
              return false;
            case 1:
              // Each frame since the hearing has run the update once.
              if (frames < 30 || !wmscript::gRadio.port) return false;
              ageSeen = HeardSlot() ? HeardSlot()->timer : -1;
              ageWanted = ageAtHearing + frames;
              {
                romfix::Bytes broken = romfix::NetPacket(40, romfix::NetCommand(16, 255, {}), 1);
                broken[20] ^= 1;
                wmscript::Receive(1, broken);
              }
              phase = 2;
              return false;
            case 2: {
              if (QJL_NetErrCheck() != 2) return frames > 400;
              // The communication mode that sees it has it shown; the next
              // map change leaves no application running.
              QJL_NetErrMarkShown();
              gAnswering = true;
              const VEC_Vec pos = {(5 << 16) + 0x8000, 0, (5 << 16) + 0x8000};
              GSYS_SetNowEvent(gsys, EventMapChange_CreateGridDefault(gsys, (Field *)GSYS_GetField(gsys), 7, &pos, 1));
              phase = 3;
              return false;
            }
            default: {
              auto *field = (Field *)GSYS_GetField(gsys);
              return gScreenFrames > 0 && !GSYS_GetNowEvent(gsys) && field && Field_CheckMapLoadFinished(field);
            }
          }
        });
  } catch (const m1test::Terminated &) {
    ADD_FAILURE() << "a screen that never ended was left by the reset";
  }
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(up) << err;
  EXPECT_EQ(err.find("qzport: assertion"), std::string::npos) << err;
  EXPECT_EQ(iconChar, iconLevel * 2) << "1D mapping in 64-byte units on the field's main sprites";
  EXPECT_EQ(ageSeen, ageWanted) << "the beacon's age counts the net's frames";
  ASSERT_EQ(phase, 3) << err;
  EXPECT_GT(gScreenFrames, 0u);
  EXPECT_NE(err.find("qzport: the communication error screen: message 0 of file"), std::string::npos) << err;
  EXPECT_EQ(err.find("fatal communication error"), std::string::npos) << err;
  EXPECT_EQ(QJL_NetErrCheck(), 0) << "shown and cleared";
  EXPECT_TRUE(QJL_NetIsEnded()) << "the screen ended the net";
}

}  // namespace m1_net_field_test
