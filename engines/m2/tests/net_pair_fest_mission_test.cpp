// One side of a festival mission between two fields over the host's
// wireless manager and link: the parent hosts mission 3 of the kit, the
// child hears its offer and joins from its field, each side's beacons carry
// its score to the other, and the total above the target scores the
// mission on both through the result screen once its clock runs out. Each side then reports its
// records, level counter and medals. With NET_PAIR_LOSE the child dies once
// it is a member (the target is then out of reach), and the parent's hub
// switched off ends its mission through the disconnect event, which waits
// for no one. Run by tests/pair/run_pair.sh (cases "fest_mission" and
// "fest_mission_lost"), each side with its role in NET_PAIR_ROLE.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "sim7/wmsp.h"
#include "beacon_search_rig.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "sound_system_fixture.h"
#include "m2/text_rnd.h"
#include "m2/arc.h"
#include "m2/event_fest_mission.h"
#include "m2/fest_records.h"
#include "m2/field_event_check.h"
#include "m2/field_fest_mission.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/text_rnd.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"

namespace net_pair_fest_mission_test {

using namespace QZ_NS;
using namespace m2pair;

constexpr u32 kTrainerId[2] = {0x00055555, 0x00066666};
constexpr u32 kMission = 3;
constexpr u32 kTarget = 40;
constexpr u16 kScore[2] = {25, 20};  // the parent's, the child's
constexpr u32 kTargetOutOfReach = 1000;
constexpr int kWaitMs = 40000;

bool Losing() {
  const char *l = std::getenv("NET_PAIR_LOSE");
  return l && *l;
}

u64 Put(u64 word, u32 first, u32 width, u64 v) {
  u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

class NetPairFestMission : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    // The missions, read as the festival work reads them at its start.
    if (!std::filesystem::exists("a/2/8/9")) UseKitArchive("a/2/8/9");
    // The lower screen's mission view prints with the font and the text
    // renderer the game's start makes.
    for (const char *a : {"a/0/2/3", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    LinkFestival *fest = GSYS_GetLinkFestival(&sys_);
    fest->archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, GAMESYS_HEAP);
    fest->missionTableSize = QJL_ArcToolGetDataLength(fest->archive, 0);
    fest->missionTable = (u8 *)QJL_ArcToolReadHeapNew(fest->archive, 0, GAMESYS_HEAP);
    QJL_TextRndInit(0);  // the text renderer the game's start makes: the mission screens print
    gd_ = GSYS_GetGameData(&sys_);
    PlayerInfo *player = GetGameDataPlayerInfo(gd_);
    const u16 name[] = {0x131, (u16)(IsParent() ? 0x132 : 0x133), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[IsParent() ? 0 : 1]);
    m2test::StartBeaconSearchServices(&sys_);
    GSYS_SetHaloxOn(&sys_, TRUE);
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(gd_), TRUE);
    sRTCCache.date = {10, 5, 20, 0};  // the mission clock stands still
    sRTCCache.time = {12, 0, 0};
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    m2test::StartSoundLibrary();
    AwaitOtherSide(kWaitMs);
  }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    QJL_SndUpdate();
    FrameWait();
  }
  template <class F> u32 Until(const char *what, F done, u32 frames = ~0u) {
    return FramesUntil(what, [this] { Frame(); }, done, frames, kWaitMs);
  }
  // Runs an event to its end, pressing A now and then for its messages.
  void RunEvent(const char *what, GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    u32 n = 0;
    FramesUntil(what, [&] { Frame(n++ % 8 == 0 ? (u32)KEY_A : 0u); }, [&] { return !GSYS_CheckNowEvent(&sys_); },
                20000, kWaitMs);
  }
  void Side();

  GameData *gd_ = nullptr;
};

void NetPairFestMission::Side() {
  if (!Enter()) Fail("the field does not open");
  GameCommSys *comm = GSYS_GetGameCommSystem(&sys_);
  Until("search", [&] {
    return GameCommSys_BootCheck(comm) == GAMECOMM_KIND_BEACON_SEARCH && !GameCommSys_IsTransitioning(comm);
  });
  LinkFestival *fest = GSYS_GetLinkFestival(&sys_);
  FestMissionStartParam p{};
  if (IsParent()) {
    // The hub has set the hosted mission into the festival work.
    FestMissionConfig c;
    FestMission_Load(LinkFestival_GetArchive(fest), kMission, 0, &c);
    if (!isFesMissionAvailable(&c)) Fail("the kit's mission does not load");
    c.mission = Put(Put(c.mission, 49, 14, Losing() ? kTargetOutOfReach : kTarget), 63, 1, 0);
    LinkFestival_StartMission(fest, &c, FALSE);
    p.config = *GetFestMissionCfg(fest);
    p.join = 0;
    RunEvent("hosted start", EventFestMissionStart_Create(&sys_, &p));
    LinkFestival_StartTimer(fest);
    Say("hosts the mission");
  } else {
    Until("the parent's offer", [&] { return fest->offers.count > 0; });
    p.config = fest->offers.offers[0].config;
    p.join = 1;
    RunEvent("joined start", EventFestMissionStart_Create(&sys_, &p));
    if (LinkFestival_GetState(fest) != FEST_STATE_TIMER) Fail("the joined mission's clock does not run");
    Say("joined the parent's mission from its field");
  }
  // The score goes on air at once: the mission beacon of the start carried
  // none, and the next would come only after the other side may have ended.
  GetFestMissionCfg(fest)->score = kScore[IsParent() ? 0 : 1];
  GameBeaconSys_SendMission();
  Until("the other side's score", [&] { return LinkFestival_GetMemberCount(fest) == 2; });
  Say("counts two members");
  if (Losing() && !IsParent()) {
    Say("dies in the middle of the mission");
    raise(SIGKILL);
  }
  if (Losing()) {
    for (int i = 0; i < 600; i++) Frame();  // the child is gone by now
    GSYS_SetHaloxOn(&sys_, FALSE);
    GameEvent *off = nullptr;
    Until("the disconnect", [&] { return (off = CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_))) != nullptr; }, 2);
    RunEvent("the disconnect event", off);
    if (isFesMissionAvailable(GetFestMissionCfg(fest))) Fail("the mission is still set");
    FestRecords *r = FestRecords_GetFromSave(GameData_GetSaveControl(gd_));
    Say("ended through the disconnect event with the child gone, completed " +
        std::to_string(FestRecords_GetCompleted(r)));
    Done();
  }
  // Both scores counted, each side stays on air a while for the other to
  // count its own, then its clock runs out.
  Until("both scores", [&] { return LinkFestival_GetTotalScore(fest) == kScore[0] + kScore[1]; });
  for (int i = 0; i < 1200; i++) {
    if (i % 100 == 0) GameBeaconSys_SendMission();
    Frame();
  }
  sRTCCache.time.minute += 5;
  // The field's check finds the mission over and runs the result.
  GameEvent *over = nullptr;
  Until("the mission's end", [&] { return (over = CheckRotadaMissionEvent(&sys_, GSYS_GetField(&sys_))) != nullptr; });
  RunEvent("the result", over);
  if (isFesMissionAvailable(GetFestMissionCfg(fest))) Fail("the mission is still set");

  FestRecords *r = FestRecords_GetFromSave(GameData_GetSaveControl(gd_));
  MedalBox *medals = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
  const u32 levels = PassPowerLevel_GetMorvane(GameData_GetMyPassPowerLevels(gd_));
  Say("ended the mission: completed " + std::to_string(FestRecords_GetCompleted(r)) + ", best total " +
      std::to_string(FestRecords_GetMissionCount(r, kMission)) + ", best own " +
      std::to_string(FestRecords_GetMissionBest(r, kMission)) + ", cleared level " +
      std::to_string(FestRecords_GetMissionLevel(r, kMission)) + ", level counter " + std::to_string(levels) +
      ", points " + std::to_string(FestRecords_GetLevelPoints(r, 1)) + ", hosted " +
      std::to_string(FestRecords_GetHosted(r)) + ", joined " + std::to_string(FestRecords_GetJoined(r)) +
      ", medal 227 " + std::to_string(MedalBox_GetMedalStatus(medals, 227) != 0));
  // Both sides stay on air a while, so that the other hears the end too.
  for (int i = 0; i < 300; i++) Frame();
  Done();
}

TEST_F(NetPairFestMission, DISABLED_Parent) { Side(); }
TEST_F(NetPairFestMission, DISABLED_Child) { Side(); }

}  // namespace net_pair_fest_mission_test
