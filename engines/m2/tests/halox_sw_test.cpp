// The communication hub on the running field's lower screen: the beacon
// search the idle field boots brings the network layer up (the hub is lit),
// the scripted radio and the beacon log drive its lamps and dots, touches
// start its events, and its power panel switches the background
// communication off and on.
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "kit_net.h"
#include "kit_halox.h"
#include "kit_roster.h"
#include "wm_radio.h"
#include "host/asset.h"
#include "os/os_system.h"
#include "xnc/xnc_offline.h"
#include "gx/gx_hw.h"
#include "gx/gx_disp.h"

#include "m2/app_task_menu.h"
#include "m2/beacon_status.h"
#include "m2/cl_act.h"
#include "m2/comm_vrd_field.h"
#include "m2/fade.h"
#include "m2/field_event_check.h"
#include "m2/field_subscreen.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/halox_power.h"
#include "m2/halox_save.h"
#include "m2/halox_sw.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/qy_help.h"
#include "m2/research_radar.h"
#include "m2/survey_save.h"
#include "m2/wordset.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/wifi_list.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/main.h"
#include "m2/wipe.h"

namespace m2test {
extern bool gQuietRing;
}  // namespace m2test

namespace halox_sw_test {
int gRings;  // the ringtone's rings while the quiet ring is on
}  // namespace halox_sw_test

extern "C" void __real__ZN3kav21FieldSnd_RingRingtoneEPNS_8FieldSndE(QZ_NS::FieldSnd *);
extern "C" void __wrap__ZN3kav21FieldSnd_RingRingtoneEPNS_8FieldSndE(QZ_NS::FieldSnd *snd) {
  if (!m2test::gQuietRing) return __real__ZN3kav21FieldSnd_RingRingtoneEPNS_8FieldSndE(snd);
  halox_sw_test::gRings++;
}

namespace halox_sw_test {

using namespace QZ_NS;
using net_wireless_test::RunRadio;

class HubField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    m2test::StartBeaconSearchServices(&sys_);
    // The lower screen's graphics, the messages, fonts and window frames.
    for (const char *a : {"a/2/8/7", "a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/3", "a/0/2/9", "a/0/0/5",
                          "a/1/8/9", "a/0/8/2", "a/0/5/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);  // the renderer the game's start makes, for the menu's texts
    QJL_FadeCreate(0);   // the brightness fade the field's transitions step
    m2test::gQuietRing = true;
    m2test::TouchAt(-1, 0);
    GSYS_SetHaloxOn(&sys_, TRUE);
    HaloxSettings_SetOn(Settings(), TRUE);
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  HaloxSettings *Settings() { return HaloxSettings_GetFromGameData(GSYS_GetGameData(&sys_)); }
  FieldSubscreen *Sub() { return Field_GetSubscreen(GSYS_GetField(&sys_)); }
  HaloxSw *Hub() { return (HaloxSw *)FieldSubscreen_GetHalox(Sub()); }
  // One of the field's frames: the field runs every other pass of the main
  // loop (30 frames a second), which latches the input of both passes.
  void Frame() {
    for (int pass = 0; pass < 2; pass++) {
      GCTX_HIDUpdate();
      NetDefine_Update();
      RunRadio();
      QJL_NetErrUpdate();
      GSYS_Update(&sys_);
      QJL_WipeMain();
      QJL_VBlankUpdate();
    }
  }
  template <class F>
  int Until(F done, int most = 400) {
    int n = 0;
    while (!done() && n < most) {
      Frame();
      n++;
    }
    return n;
  }
  // Enters the zone and runs until the hub is lit and idle.
  Field *EnterLit() {
    Field *field = Enter();
    EXPECT_NE(field, nullptr);
    Until([&] { return Hub() && QJL_NetIsInitialized() && HaloxSw_IsIdle(Hub()) && !HaloxSw_IsDark(Hub()); });
    EXPECT_TRUE(Hub() && HaloxSw_IsIdle(Hub()) && !HaloxSw_IsDark(Hub()));
    return field;
  }
  // A tap: pressed for one frame, then lifted.
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  u16 Obj(u32 colour) { return PaletteFade_GetFadedBuffer(Hub()->fade, HALOX_FADE_OBJ)[colour]; }
  u16 ObjUnfaded(u32 colour) { return PaletteFade_GetUnfadedBuffer(Hub()->fade, HALOX_FADE_OBJ)[colour]; }
  static u16 Blended(u16 from, u8 strength, u16 to) {
    u16 out;
    BlendColors(&from, &out, 1, strength, to);
    return out;
  }
  // The help's work while its process runs.
  QYHelp *Help() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    return p && p->funcs.init == QYHelp_Init ? (QYHelp *)p->work : nullptr;
  }
  // Waits for the help to take touches with its page shown.
  QYHelp *OpenHelp() {
    Until([&] { return Help() && Help()->state == QY_HELP_INPUT && !Help()->pagePending; });
    return Help() && Help()->state == QY_HELP_INPUT ? Help() : nullptr;
  }
  // The video-call device screen's work while its process runs.
  CommVrdField *Device() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    return p && p->funcs.init == CommVrdFieldApp_Init ? (CommVrdField *)p->work : nullptr;
  }
  // Waits for the device screen to take touches.
  CommVrdField *OpenDevice() {
    Until([&] { return Device() && Device()->step == CommVrdField_Run && QJL_WipeIsFinished(); });
    return Device() && Device()->step == CommVrdField_Run ? Device() : nullptr;
  }
  void TapDeviceButton(u32 button) {
    int x, y;
    Centre(m2kit::kCommVrdButtons[button], &x, &y);
    Tap(x, y);
  }
  // Runs `frames` frames and checks each lamp's colour against its pattern's
  // curve: inside the pattern's window of counts the count picks a fraction
  // (0-31) of the way from the lamp's rest colour to its chosen colour, each
  // channel rest + (chosen - rest) * f / 31 toward zero; outside it the
  // colour stays. Returns the frames each pattern set a colour on.
  std::vector<int> ExpectLampsOnTheirCurves(int frames) {
    u32 size = 0;
    const u8 *blink = (const u8 *)PORT_AssetTestFind("KXCO", "halox_lamp_sBlinkFractions", &size);
    const u8 *twice = (const u8 *)PORT_AssetTestFind("KXCO", "halox_lamp_sDoubleBlinkFractions", &size);
    const u8 *light = (const u8 *)PORT_AssetTestFind("KXCO", "halox_lamp_sLightFractions", &size);
    std::vector<int> set(5, 0);
    if (!blink || !twice || !light) {
      ADD_FAILURE() << "the lamps' curves are not in the table registry";
      return set;
    }
    HaloxSw *w = Hub();
    u16 was[3];
    for (u32 l = 0; l < 3; l++) was[l] = Obj(45 + 16 * l);
    for (int i = 0; i < frames; i++) {
      Frame();
      for (u32 l = 0; l < 3; l++) {
        const u32 p = w->lampPattern[l], n = w->patterns[p].counters[l];
        int f = -1;
        if (p == 0 && n <= 20) f = blink[(n % 10) * 28 / 10];
        if (p == 1 && n >= 12 && n <= 112) f = blink[(n - 12) * 28 / 100];
        if (p == 2 && n >= 8 && n <= 78) f = twice[(n - 8) * 32 / 70];
        if (p == 3 && n >= 4 && n <= 36) f = blink[((n - 4) % 8) * 28 / 8];
        if (p == 4 && n <= 15) f = light[n * 12 / 15];
        u16 want = was[l];
        if (f >= 0) {
          set[p]++;
          const u16 rest = w->lampRest[l], to = m2kit::kHaloxLampColours[w->lampChosen[l]];
          want = 0;
          for (u32 shift : {0u, 5u, 10u}) {
            const int r = (rest >> shift) & 31, c = (to >> shift) & 31;
            want = (u16)(want | (r + (c - r) * f / 31) << shift);
          }
        }
        EXPECT_EQ(Obj(45 + 16 * l), want) << "lamp " << l << ", pattern " << p << ", count " << n << ", frame " << i;
        was[l] = Obj(45 + 16 * l);
      }
    }
    return set;
  }
  m2kit::HaloxKitSpot MarkerSpot(u32 m) { return m2kit::HaloxSpot(HaloxSettings_GetColor(Settings(), m)); }
  static void Centre(const m2kit::HaloxKitRect &r, int *x, int *y) {
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
  }
};

GameBeacon Beacon(u16 trainerId, u32 colour) {
  m2kit::GameBeaconRecord r;
  r.trainerId = trainerId;
  r.name = {0x135};
  r.type = 2;
  r.subject = 25;
  r.favoriteColor = colour;
  const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(r);
  GameBeacon b;
  static_assert(sizeof(GameBeacon) == 96, "the beacon's bytes");
  std::memcpy(&b, bytes.data(), sizeof b);
  return b;
}

// A friend's invitation on the air: a beacon of the invitation service
// holding the friend's player record and this machine's address.
void InviteFrom(GameData *gd) {
  WifiList *list = GameData_GetWifiList(gd);
  const u32 game = ((StubUserData *)WifiList_GetMyUserData(list))->gameCode;
  PlayerInfo p{};
  const u16 name[] = {0x41, 0x42, QJL_StrBufGetTerminator()};
  std::memcpy(p.name, name, sizeof name);
  p.id = 321, p.profileId = 900, p.sex = 1, p.version = 23;
  ASSERT_TRUE(WifiList_AddFriend(gd, &p, m2kit::FriendRecord(2, StubXnc_MakeFriendKey(900, game)).data(), 0));
  m2kit::WirelessBeacon b;
  b.mac[5] = 7;
  b.ggid = m2kit::kBeaconSearchGgid;
  b.service = 32;
  b.payload.assign(CVRD_BEACON_SIZE, 0);
  std::memcpy(b.payload.data(), &p, sizeof p);
  u8 own[CVRD_MAC_SIZE];
  OS_GetMacAddress(own);
  std::memcpy(&b.payload[CVRD_BEACON_ADDRESSES], own, CVRD_MAC_SIZE);
  net_wireless_test::gRadio.parents = {m2kit::WirelessParentDesc(b)};
}

// With nothing heard the lamps blink slowly in their rest colours 6, 8 and
// 7; lamp 0 swings between its rest colour and colour 6. Fewer than ten
// beacons fill the first dots from the newest and leave the rest empty, and
// the beacon indicator shows with the first.
TEST_F(HubField, LampsAndDotsFollowTheBeaconsHeard) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  Until([&] { return !w->patterns[0].active; }, 60);  // the start-up blink has ended
  const u8 slow = 1;
  EXPECT_EQ(w->lampChosen[0], 6);
  EXPECT_EQ(w->lampChosen[1], 8);
  EXPECT_EQ(w->lampChosen[2], 7);
  for (u32 l = 0; l < 3; l++) EXPECT_EQ(w->lampPattern[l], slow) << l;
  EXPECT_GT(ExpectLampsOnTheirCurves(130)[slow], 200) << "a whole slow blink of the three lamps";
  std::set<u16> seen;
  for (int i = 0; i < 130; i++) {
    Frame();
    seen.insert(Obj(45));
  }
  EXPECT_TRUE(seen.count(m2kit::kHaloxLampRest[0]));
  EXPECT_TRUE(seen.count(m2kit::kHaloxLampColours[6]));

  ClActor *indicator = w->sprites[HALOX_SPR_BEACON];
  ASSERT_NE(indicator, nullptr);
  EXPECT_FALSE(ClActor_IsVisible(indicator));
  for (u32 d = 0; d < HALOX_DOTS; d++) EXPECT_EQ(Obj(81 + d), m2kit::HaloxDotColour(16)) << d;
  const GameBeacon a = Beacon(101, 3), b = Beacon(102, 9), c = Beacon(103, 15);
  for (const GameBeacon *x : {&a, &b, &c}) ASSERT_TRUE(GameBeaconSys_Receive(x));
  Frame();
  EXPECT_EQ(Obj(81), m2kit::HaloxDotColour(15));
  EXPECT_EQ(Obj(82), m2kit::HaloxDotColour(9));
  EXPECT_EQ(Obj(83), m2kit::HaloxDotColour(3));
  for (u32 d = 3; d < HALOX_DOTS; d++) EXPECT_EQ(Obj(81 + d), m2kit::HaloxDotColour(16)) << d;
  EXPECT_TRUE(ClActor_IsVisible(indicator));
  EXPECT_TRUE(w->newBeacon) << "new slots in the log mark a new beacon";
  Leave(field);
}

// A field event darkens the hub on the eighth frame after it starts and a
// touch meanwhile is ignored; the hub lights again eight frames after the
// event has ended.
TEST_F(HubField, AnEventDarkensTheHubEightFramesLater) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  const u32 colour = 1;  // a colour of panel 4's sprites
  const u16 lit = ObjUnfaded(colour);
  const u16 dark = Blended(lit, 8, m2kit::kHaloxDark[0]);
  ASSERT_NE(lit, dark);
  int left = 40;
  GSYS_SetNowEvent(&sys_, GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *work) -> BOOL {
                     return --*(int *)*(void **)work <= 0;
                   }, sizeof(void *)));
  *(int **)GameEvent_GetData(GSYS_GetNowEvent(&sys_)) = &left;
  Until([&] { return w->eventDark != 0; }, 10);
  ASSERT_TRUE(w->eventDark);
  auto darkening = [&](u16 before) {
    int counted = 0;
    for (int i = 0; w->darkChanging && i < 40; i++) {
      EXPECT_EQ(Obj(colour), before);
      counted = w->darkCounter;
      Frame();
    }
    return counted + 1;
  };
  EXPECT_EQ(darkening(lit), 8);
  EXPECT_EQ(Obj(colour), dark);
  int x, y;
  Centre(m2kit::kHaloxButtons[2], &x, &y);
  Tap(x, y);
  EXPECT_EQ(w->touchedAction, 0u) << "no touch is read while dark";

  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 60);
  Until([&] { return w->eventDark == 0; }, 10);
  EXPECT_EQ(darkening(dark), 8);
  EXPECT_EQ(Obj(colour), lit);
  Leave(field);
}

// Closing the lid while the panels open frees their tasks; after waking the
// panels open again 16 frames later. Woken while dark, the hub goes back to
// its main state at once.
TEST_F(HubField, TheLidClosedDuringAPanelTask) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  QJL_HID *hid = GCTX_HIDGetInstance();
  auto sleep = [&] { hid->sleep(hid->sleepArg); };
  auto wake = [&] { hid->wake(hid->sleepArg); };
  ASSERT_NE(hid->sleep, nullptr);
  sleep();
  EXPECT_EQ(w->sleep, HALOX_ASLEEP);
  Frame();
  wake();
  Frame();  // handled: the wake state counts
  const int frames = Until([&] { return w->panelTasks > 0; }, 40);
  EXPECT_EQ(frames, 16);
  ASSERT_GT(w->panelTasks, 0);
  sleep();
  EXPECT_EQ(w->panelTasks, 0);
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[HALOX_SPR_POWER]));
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(w->sleep, HALOX_ASLEEP) << "nothing runs while asleep";
  wake();
  Until([&] { return HaloxSw_IsIdle(w); }, 80);
  EXPECT_TRUE(HaloxSw_IsIdle(w));
  EXPECT_TRUE(ClActor_IsVisible(w->sprites[HALOX_SPR_POWER]));

  // Dark (an event runs) while asleep: awake in the main state at once.
  int left = 30;
  GSYS_SetNowEvent(&sys_, GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *work) -> BOOL {
                     return --*(int *)*(void **)work <= 0;
                   }, sizeof(void *)));
  *(int **)GameEvent_GetData(GSYS_GetNowEvent(&sys_)) = &left;
  Until([&] { return w->eventDark != 0; }, 10);
  sleep();
  wake();
  Frame();
  EXPECT_TRUE(HaloxSw_IsIdle(w));
  EXPECT_EQ(w->panelTasks, 0);
  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 60);
  Leave(field);
}

// Notices 1 and 2 together: the mission glow wins and pulses panel 0's
// colours; when notice 2 goes the information notice shows, and with none
// the notice is off and the colours are back.
TEST_F(HubField, TheMissionNoticeWinsOverTheInformationNotice) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  ClActor *indicator = w->sprites[HALOX_SPR_BEACON];
  ASSERT_NE(indicator, nullptr);
  u16 *bgFaded = PaletteFade_GetFadedBuffer(w->fade, HALOX_FADE_BG);
  u16 *bgUnfaded = PaletteFade_GetUnfadedBuffer(w->fade, HALOX_FADE_BG);
  GameBeaconSys_SetNotice(1);
  GameBeaconSys_SetNotice(2);
  Frame();
  EXPECT_TRUE(w->glowing);
  EXPECT_EQ(ClActor_GetSequence(indicator), 18);
  std::set<u16> glow;
  for (int i = 0; i < 20; i++) {
    Frame();
    glow.insert(bgFaded[17]);
  }
  EXPECT_GT(glow.size(), 5u) << "the glow pulses";
  GameBeaconSys_ClearNotice(2);
  Frame();
  EXPECT_FALSE(w->glowing);
  EXPECT_TRUE(w->infoNotice);
  EXPECT_EQ(ClActor_GetSequence(indicator), 20);
  for (u32 c = 17; c < 20; c++) EXPECT_EQ(bgFaded[c], bgUnfaded[c]) << c;
  GameBeaconSys_ClearNotice(1);
  Frame();
  EXPECT_FALSE(w->infoNotice);
  EXPECT_EQ(ClActor_GetSequence(indicator), 16);
  Leave(field);
}

// In editing mode a dragged marker lands on the nearest free spot within
// 32 pixels; dropped far from every spot, or where only spots near another
// marker lie, it goes back and the settings stay as they were.
TEST_F(HubField, ADraggedMarkerLandsOnlyOnANearFreeSpot) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  int x, y;
  Centre(m2kit::kHaloxButtons[4], &x, &y);
  Tap(x, y);
  ASSERT_TRUE(w->editing);
  const m2kit::HaloxKitSpot other = MarkerSpot(2);
  struct Case {
    int x, y;
    u32 spot;  // where marker 0 stands afterwards
  } cases[] = {
      {8, 186, 12},              // far from every spot
      {other.x, other.y, 12},    // on marker 2: only spots near it are close
      {34, 23, 0},               // near spot 0, which is free
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    const m2kit::HaloxKitSpot from = MarkerSpot(0);
    m2test::TouchAt(from.x, from.y);
    Frame();
    EXPECT_TRUE(w->dragging);
    m2test::TouchAt(c.x, c.y);
    Frame();
    s16 sx, sy;
    ClActor_GetPos(w->sprites[HALOX_SPR_MARKER + 1], &sx, &sy);
    EXPECT_EQ(sx, c.x);
    m2test::TouchAt(-1, 0);
    Frame();
    EXPECT_FALSE(w->dragging);
    EXPECT_EQ(HaloxSettings_GetColor(Settings(), 0), c.spot);
    const m2kit::HaloxKitSpot at = m2kit::HaloxSpot(c.spot);
    ClActor_GetPos(w->sprites[HALOX_SPR_MARKER], &sx, &sy);
    EXPECT_EQ(sx, at.x);
    EXPECT_EQ(sy, at.y);
    EXPECT_EQ(w->touchedAction, 0u) << "a marker touched while editing starts nothing";
  }
  Leave(field);
}

// A friend's invitation while the player looks at the hub: the lamps go
// out and take the call's colours, 8 frames later the research button shows
// the call and the beacon dots dim; the infrared marker is refused with a
// touch effect, the video-call marker starts the device.
TEST_F(HubField, AFriendsCallRefusesAllButTheVideoCall) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  InviteFrom(GSYS_GetGameData(&sys_));
  gRings = 0;
  Until([&] { return w->ringing != 0; }, 300);
  ASSERT_TRUE(w->ringing);
  EXPECT_EQ(gRings, 1);
  EXPECT_TRUE(HaloxSw_IsCalled(w));
  for (u32 l = 0; l < 3; l++) EXPECT_EQ(w->lampCurrent[l], m2kit::kHaloxLampRest[0]) << "all lamps out";
  const u16 dot = ObjUnfaded(81);
  int frames = 0;
  for (; w->alertPending && frames < 20; frames++) Frame();
  EXPECT_EQ(frames, 7) << "shown on the 8th frame";
  EXPECT_EQ(ClActor_GetSequence(w->sprites[HALOX_SPR_RADAR]), 14);
  EXPECT_EQ(Obj(81), Blended(dot, 8, m2kit::kHaloxDark[0]));
  Frame();
  EXPECT_EQ(gRings, frames + 2) << "it rings every frame";
  EXPECT_EQ(w->lampChosen[1], 2);
  EXPECT_EQ(w->lampPattern[1], 3) << "fast";
  for (u32 l : {0u, 2u}) {
    EXPECT_EQ(w->lampChosen[l], 5) << l;
    EXPECT_EQ(w->lampPattern[l], 4) << "light";
  }
  const std::vector<int> set = ExpectLampsOnTheirCurves(40);
  EXPECT_GT(set[3], 20) << "lamp 1's fast blink";
  EXPECT_GT(set[4], 0) << "the light of lamps 0 and 2";

  const m2kit::HaloxKitSpot irc = MarkerSpot(0), vrd = MarkerSpot(1);
  Tap(irc.x, irc.y);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_NE(w->touchEffects[0].sprite, nullptr);
  EXPECT_EQ(w->touchEffects[0].x, irc.x);
  Until([&] { return HaloxSw_IsIdle(w) && !w->touchEffects[0].sprite; }, 60);
  EXPECT_EQ(w->touchEffects[0].sprite, nullptr) << "freed once the effect ends";
  Tap(vrd.x, vrd.y);
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_));
  EXPECT_TRUE(HaloxSw_IsStartingVrd(w));
  EXPECT_TRUE(Halox_IsVideoCallStarting(w));
  EXPECT_TRUE(w->ringing) << "the device's start leaves the call ringing";
  net_wireless_test::gRadio.parents.clear();
  ASSERT_NE(OpenDevice(), nullptr);
  TapDeviceButton(2);
  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 600);
  Leave(GSYS_GetField(&sys_));
  (void)field;
}

// The power button through the field: the hub's event runs the power
// panel, which on yes ends the background communication before the hub
// goes off; pressed again with the hub off, yes switches it on and the
// communication starts again.
TEST_F(HubField, ThePowerPanelSwitchesTheCommunicationOffAndOn) {
  Field *field = EnterLit();
  GameCommSys *comm = GSYS_GetGameCommSystem(&sys_);
  Until([&] { return GameCommSys_BootCheck(comm) == 1 && !GameCommSys_IsTransitioning(comm); }, 100);
  ASSERT_EQ(GameCommSys_BootCheck(comm), 1u);
  int px, py;
  Centre(m2kit::kHaloxButtons[2], &px, &py);
  auto answer = [&](u32 item) {
    Until([&] { return FieldSubscreen_GetScreenID(Sub()) == 9 && FieldSubscreen_IsReady(Sub()); }, 200);
    ASSERT_EQ(FieldSubscreen_GetScreenID(Sub()), 9u);
    auto *panel = (HaloxPowerOnOff *)Sub()->work;
    ASSERT_NE(panel->menu, nullptr);
    const u8 *r = panel->menu->touchTable + 4 * item;
    Frame();
    Tap((r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
  };
  Tap(px, py);
  answer(0);
  Until([&] { return FieldSubscreen_GetScreenID(Sub()) == 0 && !GSYS_CheckNowEvent(&sys_); }, 300);
  EXPECT_FALSE(GSYS_IsHaloxOn(&sys_));
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u) << "the hub went off after the communication ended";
  ASSERT_NE(Hub(), nullptr);
  EXPECT_FALSE(Hub()->hubOn);

  // Touches count once the lower screen's wipe has ended.
  Until([&] { return HaloxSw_IsIdle(Hub()) && FieldSubscreen_IsReady(Sub()); }, 60);
  Tap(px, py);
  answer(0);
  Until([&] { return ((HaloxPowerOnOff *)Sub()->work)->step == 4; }, 100);
  EXPECT_TRUE(GSYS_IsHaloxOn(&sys_));
  Tap(128, 96);  // the switched-on notice waits for a touch
  Until([&] { return FieldSubscreen_GetScreenID(Sub()) == 0 && !GSYS_CheckNowEvent(&sys_); }, 300);
  ASSERT_NE(Hub(), nullptr);
  EXPECT_TRUE(Hub()->hubOn);
  Until([&] { return GameCommSys_BootCheck(comm) == 1; }, 200);
  EXPECT_EQ(GameCommSys_BootCheck(comm), 1u);
  Leave(field);
}

// With the hub off only the power button reacts, and answering no to
// switching on changes nothing: the panel is done at once.
TEST_F(HubField, WithTheHubOffOnlyPowerReactsAndNoChangesNothing) {
  GSYS_SetHaloxOn(&sys_, FALSE);
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  // Made while the field opened, the hub lights once the field is free.
  auto lit = [&] { return Hub() && HaloxSw_IsIdle(Hub()) && FieldSubscreen_IsReady(Sub()) && !HaloxSw_IsDark(Hub()); };
  Until(lit, 100);
  HaloxSw *w = Hub();
  ASSERT_TRUE(lit()) << "no network layer is needed with the hub off";
  EXPECT_FALSE(w->hubOn);
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[HALOX_SPR_MARKER]));
  int x, y;
  const m2kit::HaloxKitSpot irc = MarkerSpot(0);
  Tap(irc.x, irc.y);
  for (u32 button : {3u, 4u, 6u}) {  // help, edit, beacon view
    Centre(m2kit::kHaloxButtons[button], &x, &y);
    Tap(x, y);
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_FALSE(w->editing);
  Centre(m2kit::kHaloxButtons[2], &x, &y);
  Tap(x, y);
  ASSERT_TRUE(GSYS_CheckNowEvent(&sys_));
  Until([&] { return FieldSubscreen_GetScreenID(Sub()) == 9 && FieldSubscreen_IsReady(Sub()); }, 200);
  ASSERT_EQ(FieldSubscreen_GetScreenID(Sub()), 9u);
  auto *panel = (HaloxPowerOnOff *)Sub()->work;
  EXPECT_EQ(panel->sequence, HALOX_POWER_ON);
  ASSERT_NE(panel->menu, nullptr);
  const u8 *no = panel->menu->touchTable + 4;
  Frame();
  Tap((no[2] + no[3]) / 2, (no[0] + no[1]) / 2);
  Until([&] { return FieldSubscreen_GetScreenID(Sub()) == 0 && !GSYS_CheckNowEvent(&sys_); }, 300);
  EXPECT_FALSE(GSYS_IsHaloxOn(&sys_));
  EXPECT_EQ(GameCommSys_BootCheck(GSYS_GetGameCommSystem(&sys_)), 0u);
  Leave(field);
}

// Each button's event plays the button's effect and then opens its
// screen; the field is back afterwards. The beacon view clears the new
// information notice and asks the lower screen for the beacon view.
TEST_F(HubField, EachButtonStartsItsScreen) {
  struct Case {
    u32 button, action, sprite, anim;
  } cases[] = {{3, HALOX_ACTION_HELP, HALOX_SPR_HELP, 9},
               {5, HALOX_ACTION_RADAR, HALOX_SPR_RADAR, 13},
               {6, HALOX_ACTION_BEACON_VIEW, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.action);
    EnterLit();
    HaloxSw *w = Hub();
    GameBeaconSys_SetNotice(1);
    int x, y;
    Centre(m2kit::kHaloxButtons[c.button], &x, &y);
    Tap(x, y);
    ASSERT_TRUE(GSYS_CheckNowEvent(&sys_));
    EXPECT_EQ(w->startedAction, c.action);
    if (c.anim) {
      EXPECT_EQ(ClActor_GetSequence(w->sprites[c.sprite]), c.anim);
    }
    // The help stays open until its close button is touched.
    if (c.action == HALOX_ACTION_HELP) {
      ASSERT_NE(OpenHelp(), nullptr);
      Tap(200, 180);
    }
    // The radar opens on its top page; keys show the cursor, move it to
    // the results and choose them, the page comes back with the cursor
    // there, and its return button leaves.
    if (c.action == HALOX_ACTION_RADAR) {
      auto top = [&]() -> ResearchTop * {
        QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
        return p && p->funcs.init == ResearchRadar_Init && p->state == PROC_STATE_MAIN && p->work
                   ? ((ResearchRadarWork *)p->work)->top
                   : nullptr;
      };
      auto press = [&](u32 keys) {
        m2test::HoldKeys(keys);
        Frame();
        m2test::HoldKeys(0);
        Frame();
      };
      auto list = [&]() -> ResearchList * {
        QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
        return p && p->funcs.init == ResearchRadar_Init && p->state == PROC_STATE_MAIN && p->work
                   ? ((ResearchRadarWork *)p->work)->list
                   : nullptr;
      };
      EventWork_FlagSet(GameData_GetEventWork(GSYS_GetGameData(&sys_)), 191);
      Until([&] { return top() && top()->step == 1; }, 600);
      ASSERT_NE(top(), nullptr);
      EXPECT_EQ(top()->common->prevSeq, 0u);
      press(KEY_A);
      ASSERT_EQ(top()->step, 2u);
      // The list: the second survey chosen and confirmed goes into the save.
      press(KEY_A);
      Until([&] { return list() && list()->step == 2; }, 600);
      ASSERT_NE(list(), nullptr);
      press(KEY_DOWN);
      Until([&] { return list() && list()->step == 2; }, 600);
      press(KEY_A);
      Until([&] { return list() && list()->step == 10; }, 600);
      press(KEY_A);
      Until([&] { return top() && top()->step == 2; }, 600);
      ASSERT_NE(top(), nullptr);
      SurveySave *survey = SurveySave_Get(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
      for (u32 p = 0; p < 3; p++) EXPECT_EQ(SurveySave_GetQuestion(survey, p), 3 + p);
      // Answers seen today for the carried survey's first question (3):
      // 1, 2 and 3 for its first three answers.
      SurveySave_AddTodayCount(survey, 3, 6);
      for (u32 a = 1; a <= 3; a++) SurveySave_AddTodayAnswerCount(survey, 3, a, a);
      press(KEY_DOWN);
      press(KEY_A);
      EXPECT_EQ(top()->next, 1u);
      // The graph opens for keys on the question; A opens its result.
      auto graph = [&]() -> ResearchGraph * {
        QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
        return p && p->funcs.init == ResearchRadar_Init && p->state == PROC_STATE_MAIN && p->work
                   ? ((ResearchRadarWork *)p->work)->graph
                   : nullptr;
      };
      Until([&] { return graph() && graph()->step == 3; }, 600);
      ASSERT_NE(graph(), nullptr);
      EXPECT_EQ(graph()->data.survey, 1);
      EXPECT_EQ(graph()->data.questions[0].id, 3);
      EXPECT_EQ(ResearchGraph_QuestionTotal(graph()), 6u);
      press(KEY_A);
      Until([&] { return graph() && graph()->open && graph()->step == 3; }, 600);
      ASSERT_NE(graph(), nullptr);
      const CircleGraph *pie = ResearchGraph_CurrentGraph(graph());
      const u8 count = graph()->data.questions[0].count;
      u32 sum = 0;
      for (u8 k = 0; k < count; k++) sum += CircleGraph_GetPercent(pie, k);
      EXPECT_EQ(sum, 100u);
      EXPECT_EQ(CircleGraph_GetPercent(pie, 0), 51) << "the remainder goes to the largest";
      EXPECT_EQ(CircleGraph_GetPercent(pie, 1), 33);
      EXPECT_EQ(CircleGraph_GetPercent(pie, 2), 16);
      EXPECT_EQ(CircleGraph_GetItemId(pie, 0), GetSurveyAnswerMsgID(3, 2)) << "the largest slice first";
      EXPECT_EQ(graph()->cursor, 1);
      EXPECT_EQ(graph()->labelCount, 3) << "every slice is 10 percent or more";
      press(KEY_B);
      Until([&] { return top() && top()->common->prevSeq == 3 && top()->step == 2; }, 600);
      ASSERT_NE(top(), nullptr);
      EXPECT_EQ(top()->cursor, 1u);
      Tap(240, 180);
    }
    Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 600);
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
    ASSERT_NE(GSYS_GetField(&sys_), nullptr);
    if (c.action == HALOX_ACTION_BEACON_VIEW) {
      EXPECT_FALSE(GameBeaconSys_CheckNotice(1));
      EXPECT_EQ(FieldSubscreen_GetScreenID(Sub()), 4u);
    }
    GameBeaconSys_ClearNotice(1);
    Leave(GSYS_GetField(&sys_));
  }
}

// The clock's digits and colon follow the cached time: the colon's
// animation by half day, its frame by the second.
TEST_F(HubField, TheClockShowsTheCachedTime) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  struct Case {
    u32 hour, minute, second;
    u16 digits[4], colon, frame;
  } cases[] = {{23, 59, 59, {2, 3, 5, 9}, 2, 1}, {9, 5, 0, {0, 9, 0, 5}, 1, 0}, {12, 30, 1, {1, 2, 3, 0}, 2, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hour * 100 + c.minute);
    sRTCCache.time = {c.hour, c.minute, c.second};
    Frame();
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ClActor_GetAnimFrame(w->sprites[i]), c.digits[i]) << i;
    EXPECT_EQ(ClActor_GetSequence(w->sprites[HALOX_SPR_COLON]), c.colon);
    EXPECT_EQ(ClActor_GetAnimFrame(w->sprites[HALOX_SPR_COLON]), c.frame);
  }
  Leave(field);
}

// In editing mode a colour button steps its panel through the six colour
// sets, stored at once, and back to the first; the skin button steps the
// skin. Out of editing mode the colour buttons do nothing.
TEST_F(HubField, ColourAndSkinButtonsStepThroughTheirChoices) {
  Field *field = EnterLit();
  HaloxSw *w = Hub();
  const u32 panel = 2;
  int x, y;
  Centre(m2kit::kHaloxColourButtons[panel], &x, &y);
  const u32 first = HaloxSettings_GetPanel(Settings(), panel);
  Tap(x, y);
  EXPECT_EQ(HaloxSettings_GetPanel(Settings(), panel), first) << "not editing";
  int ex, ey;
  Centre(m2kit::kHaloxButtons[4], &ex, &ey);
  Tap(ex, ey);
  ASSERT_TRUE(w->editing);
  u16 *bg = PaletteFade_GetUnfadedBuffer(w->fade, HALOX_FADE_BG);
  for (u32 press = 1; press <= 6; press++) {
    Tap(x, y);
    const u32 now = (first + press) % 6;
    EXPECT_EQ(HaloxSettings_GetPanel(Settings(), panel), now) << press;
    EXPECT_EQ(bg[17 + 3 * panel], m2kit::HaloxPanelColour(0, now, 0)) << press;
  }
  EXPECT_EQ(HaloxSettings_GetPanel(Settings(), panel), first);
  const u32 skin = HaloxSettings_GetSkin(Settings());
  int sx, sy;
  Centre(m2kit::kHaloxButtons[7], &sx, &sy);
  Tap(sx, sy);
  EXPECT_EQ(HaloxSettings_GetSkin(Settings()), (skin + 1) % 5);
  Leave(field);
}

// The custom skin saved in extra block 4 shows on layer 5 with palette 13
// and blends over the hub; with a checksum that does not match the
// settings' the picture is left out and the hub is shown without it.
TEST_F(HubField, TheCustomSkinShowsOnlyWhenItsChecksumMatches) {
  for (bool match : {true, false}) {
    SCOPED_TRACE(match);
    SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(&sys_));
    SaveControl_InitExtraBlock(save, 4, kSaveHeap, nullptr, 0);
    auto *picture = (u8 *)getAddressOfExtraSaveBlk(save, 4, 0);
    ASSERT_NE(picture, nullptr);
    const u16 colour = match ? 0x1234 : 0x4321;
    std::memset(picture, 0x11, 8160);
    for (u32 i = 0; i < 16; i++) std::memcpy(picture + 8160 + 2 * i, &colour, 2);
    std::memset(picture + 8192, 0, 1536);
    const u16 crc = getCRC16(picture, 9728);
    SaveControl_StartExtraSave(save, 4);
    u32 r = SAVE_STEP_CONTINUE;
    for (int n = 0; n < 10000 && (r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN); n++)
      r = SaveControl_ContinueExtraSave(save, 4);
    ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
    freeIntermediateSaveExtraBlksAfterLoad(save, 4);
    HaloxSettings_SetSkinValid(Settings(), TRUE);
    HaloxSettings_SetSkinCrc(Settings(), match ? crc : (u16)(crc ^ 1));
    std::memset(s_HW_DB_BG_PLTT + 13 * 32, 0, 32);
    Field *field = EnterLit();
    u16 shown;
    std::memcpy(&shown, s_HW_DB_BG_PLTT + 13 * 32 + 2, 2);
    EXPECT_EQ(shown == colour, match);
    Leave(field);
  }
}

}  // namespace halox_sw_test

namespace halox_sw_test {

// The help opened from the hub's help button, read by touch alone.
class HubHelp : public HubField {
 protected:
  static constexpr int kPrevious = 40, kNext = 130, kClose = 200, kRow = 180;
  QYHelp *Start() {
    EnterLit();
    int x, y;
    Centre(m2kit::kHaloxButtons[3], &x, &y);
    Tap(x, y);
    return OpenHelp();
  }
  // The figure and sequence a page's pose shows.
  static void Pose(u32 page, u32 *figure, u16 *seq) {
    const u16 entry = m2kit::kHelpPoses[m2kit::kHelpPageIndex[page]];
    *figure = entry & 0x100 ? 1 : 0;
    *seq = entry & 0xFF;
  }
  void ExpectPage(QYHelp *w, u32 page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(w->page, page);
    EXPECT_FALSE(w->pagePending);
    u32 figure;
    u16 seq;
    Pose(page, &figure, &seq);
    ASSERT_NE(w->figures[figure], nullptr);
    EXPECT_TRUE(ClActor_IsVisible(w->figures[figure]));
    EXPECT_FALSE(ClActor_IsVisible(w->figures[1 - figure]));
    EXPECT_EQ(ClActor_GetSequence(w->figures[figure]), seq);
  }
  // Whether a button's tiles stand in the bottom row of layer 4.
  static bool ButtonShown(u32 x, u32 width) {
    const u16 *screen = QJL_BGSysIsScrHeapExists(4);
    if (!screen) return false;
    for (u32 i = x; i < x + width; i++)
      if (screen[21 * 32 + i]) return true;
    return false;
  }
  // The title's bitmap holds the page's printed title: more than its fill.
  static bool TitlePrinted(QYHelp *w) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(w->titleWindow);
    const u32 bytes = (u32)b->width * b->height / 2;
    for (u32 i = 0; i < bytes; i++)
      if (b->pixels[i] != 0x11) return true;
    return false;
  }
};

// The first page is shown as soon as it has printed, with no button's
// flash; previous does nothing on page 0 and next nothing on page 14; a page
// turn shows the new texts only after the pressed button's flash, and
// touches in the meantime are ignored; close fades out and the field is back
// with the help's heap gone.
TEST_F(HubHelp, TouchesTurnThePagesAndCloseTheHelp) {
  QYHelp *w = Start();
  ASSERT_NE(w, nullptr);
  ExpectPage(w, 0);
  EXPECT_TRUE(TitlePrinted(w));
  EXPECT_FALSE(ButtonShown(0, 11));  // no previous page
  EXPECT_TRUE(ButtonShown(11, 11));
  EXPECT_TRUE(ButtonShown(22, 10));
  EXPECT_FALSE(w->firstDraw);
  Tap(kPrevious, kRow);
  EXPECT_EQ(w->page, 0);
  EXPECT_FALSE(w->pagePending);

  m2test::TouchAt(kNext, kRow);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_EQ(w->page, 1);
  EXPECT_TRUE(w->pagePending);  // printed, but the next button still flashes
  Frame();
  EXPECT_TRUE(w->pagePending);
  Tap(kNext, kRow);  // ignored while the page is pending
  Until([&] { return !w->pagePending; });
  ExpectPage(w, 1);

  for (u32 page = 2; page <= 14; page++) {
    Tap(kNext, kRow);
    Until([&] { return !w->pagePending; });
    ExpectPage(w, page);
  }
  EXPECT_FALSE(ButtonShown(11, 11));  // no next page
  EXPECT_TRUE(ButtonShown(0, 11));
  Tap(kNext, kRow);
  EXPECT_EQ(w->page, 14);
  EXPECT_FALSE(w->pagePending);
  Tap(kPrevious, kRow);
  Until([&] { return !w->pagePending; });
  ExpectPage(w, 13);

  // No keys turn pages or close the help.
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), KEY_A | KEY_B | KEY_RIGHT, KEY_A | KEY_B | KEY_RIGHT);
  GSYS_Update(&sys_);
  EXPECT_EQ(w->page, 13);
  EXPECT_EQ(w->state, QY_HELP_INPUT);

  Tap(kClose, kRow);
  EXPECT_EQ(w->state, QY_HELP_CLOSING);
  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 600);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(Help(), nullptr);
  ASSERT_NE(GSYS_GetField(&sys_), nullptr);
  EXPECT_EQ(GXS_GetMasterBrightness(), 0);  // the field's return lights the hub again
  Leave(GSYS_GetField(&sys_));
}

// A network error closes the help through the close button's flash and the
// fade, once; the hub switched off for low battery closes it the same way.
class HubHelpCloses : public HubHelp, public ::testing::WithParamInterface<int> {};

TEST_P(HubHelpCloses, WithoutATouch) {
  QYHelp *w = Start();
  ASSERT_NE(w, nullptr);
  if (GetParam() == 0) {
    QJL_NetErrRecord();
    ASSERT_NE(QJL_NetErrCheck(), 0u);
  } else {
    QJL_HID *hid = GCTX_HIDGetInstance();
    ASSERT_NE(hid->lowBattery, nullptr);
    hid->lowBattery(hid->lowBatteryArg);
  }
  Frame();
  EXPECT_EQ(w->state, QY_HELP_CLOSING);
  EXPECT_TRUE(AppTaskMenuWin_IsFlashing(w->closeButton));
  EXPECT_EQ(w->netErrorSeen, GetParam() == 0);
  Until([&] { return !Help(); }, 600);
  EXPECT_EQ(Help(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(NetErrorAndLowBattery, HubHelpCloses, ::testing::Values(0, 1));

}  // namespace halox_sw_test

namespace halox_sw_test {

// The video-call device screen opened from the hub's device marker.
class HubDevice : public HubField {
 protected:
  CommVrdField *Start() {
    EnterLit();
    const m2kit::HaloxKitSpot vrd = MarkerSpot(1);
    Tap(vrd.x, vrd.y);
    return OpenDevice();
  }
  // A device announcing its calls on the air.
  static std::vector<uint8_t> Caller(uint8_t macLast, uint8_t service, uint8_t calls) {
    m2kit::WirelessBeacon b;
    b.mac[5] = macLast;
    b.ggid = m2kit::kBeaconSearchGgid;
    b.service = service;
    b.machines = calls;
    return m2kit::WirelessParentDesc(b);
  }
  static int LiveCallers(const CommVrdField *w) {
    int n = 0;
    for (const CommVrdCaller &c : w->callers) n += c.life != 0;
    return n;
  }
};

// Callers of the services 20-27 are summed, others ignored; a friend's
// invitation rings every frame and turns the parameter to answer mode with
// the caller's address, and its end turns it back; callers unheard for 600
// frames drop out; the call button ends the screen with exit kind 1.
TEST_F(HubDevice, CallsAreCountedAndAFriendsInvitationIsAnswered) {
  CommVrdField *w = Start();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->call.mode, COMM_VRD_MODE_CALL);
  net_wireless_test::gRadio.parents = {Caller(1, 21, 2), Caller(2, 27, 3), Caller(3, 5, 9), Caller(4, 28, 9)};
  Until([&] { return w->callCount == 5; }, 120);
  EXPECT_EQ(w->callCount, 5);
  EXPECT_EQ(LiveCallers(w), 2);

  InviteFrom(GSYS_GetGameData(&sys_));
  Until([&] { return w->param->call.mode == COMM_VRD_MODE_ANSWER; }, 120);
  ASSERT_EQ(w->param->call.mode, COMM_VRD_MODE_ANSWER);
  const u8 friendMac[6] = {2, 0, 0, 0, 0, 7};
  EXPECT_EQ(std::memcmp(w->param->call.address, friendMac, 6), 0);
  EXPECT_TRUE(ClActor_IsVisible(w->sprites[4]));
  EXPECT_EQ(ClActor_GetSequence(w->sprites[3]), 16);
  const int rings = gRings;
  Frame();
  EXPECT_EQ(gRings, rings + 2) << "rung every frame of the invitation";

  // The friend struck off the roster: the beacon carries no friend's
  // invitation any more.
  WifiList_RemoveFriend(GameData_GetWifiList(GSYS_GetGameData(&sys_)), 0);
  net_wireless_test::gRadio.parents.clear();
  Frame();
  EXPECT_EQ(w->param->call.mode, COMM_VRD_MODE_CALL);
  EXPECT_EQ(std::memcmp(w->param->call.address, "\0\0\0\0\0\0", 6), 0);
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[4]));
  EXPECT_EQ(ClActor_GetSequence(w->sprites[3]), 15);
  const int rang = gRings;
  Frame();
  EXPECT_EQ(gRings, rang) << "no ring without an invitation";
  Until([&] { return w->callCount == 0; }, 700);
  EXPECT_EQ(w->callCount, 0) << "callers unheard for 600 frames";
  EXPECT_EQ(LiveCallers(w), 0);

  TapDeviceButton(1);
  EXPECT_EQ(w->exitKind, COMM_VRD_EXIT_CALL);
  TapDeviceButton(4);  // the manager takes one choice only
  EXPECT_EQ(w->lastButton, 1);
  Until([&] { return !Device(); }, 300);
  EXPECT_EQ(Device(), nullptr);
  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 600);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  ASSERT_NE(GSYS_GetField(&sys_), nullptr);
  Leave(GSYS_GetField(&sys_));
}

// Sixteen callers fill the slots; a seventeenth is not counted while they
// live, and a caller heard again keeps its one slot.
TEST_F(HubDevice, ASeventeenthCallerWaitsForAFreeSlot) {
  CommVrdField *w = Start();
  ASSERT_NE(w, nullptr);
  // A scan hears a few devices at a time: four by four.
  for (uint8_t n = 1; n <= 16; n += 4) {
    net_wireless_test::gRadio.parents = {Caller(n, 20, 1), Caller(n + 1, 20, 1), Caller(n + 2, 20, 1),
                                         Caller(n + 3, 20, 1)};
    Until([&] { return LiveCallers(w) == n + 3; }, 100);
  }
  ASSERT_EQ(LiveCallers(w), 16);
  net_wireless_test::gRadio.parents = {Caller(1, 20, 4), Caller(17, 20, 7)};
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_EQ(LiveCallers(w), 16);
  Frame();
  EXPECT_EQ(w->callCount, 15 + 4) << "the seventeenth's 7 is not counted";
  net_wireless_test::gRadio.parents.clear();
  TapDeviceButton(2);
  EXPECT_EQ(w->exitKind, COMM_VRD_EXIT_BACK);
  Until([&] { return !GSYS_CheckNowEvent(&sys_); }, 600);
  ASSERT_NE(GSYS_GetField(&sys_), nullptr);
  Leave(GSYS_GetField(&sys_));
}

}  // namespace halox_sw_test
