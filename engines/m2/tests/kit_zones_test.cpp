// The kit's zones: the set-up zone entered through the field routine (its
// init, reload, new-load and scene-change scripts from its own set-up
// list), the plug-in zone's overlay and commands, and the rail zone's
// network walked by the rail player and a patroller.
#include <filesystem>
#include <string>

#include "qvssnd/qvssnd_testing.h"

#include "core/threads.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_map_control.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail_actor.h"
#include "m2/field_rail_tilemap.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/scr_plugin.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/zone_data.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"
#include "stand_in_field_fixture.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr HeapID kFieldHeap = 32;
constexpr u32 kSetupZone = 8, kPluginZone = 301;

// A running game system as GameSystemTest makes it, but over archives
// copied first: the game data opens its entity and script archives.
class KitZones : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The walk zone's archives, the entities, the scripts and their texts.
    for (const char *a : {"a/0/1/2", "a/0/1/3", "a/0/0/9", "a/0/1/0", "a/0/1/5", "a/0/4/7", "a/0/4/8", "a/0/5/9",
                          "a/0/6/0", "a/3/0/4", "a/0/8/0", "a/0/8/1", "a/1/0/9", "a/1/0/0", "a/1/0/1", "a/1/4/9",
                          "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6", "a/1/2/6", "a/1/2/7", "a/0/5/6", "a/0/0/3"})
      UseKitArchive(a);
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);  // as the field process makes it
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    SaveControl_Create(7);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    // The sound runner: an event's start silences the ringtone.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    m2test::HoldKeys(0);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    CloseField();
    m2test::EndSoundGame(&sys_);
    M2Test::TearDown();
  }
  GameData *GD() { return GSYS_GetGameData(&sys_); }
  u16 Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(GD()), id); }
  // Enters the zone as a map change does: its spawn (which runs the init
  // scripts) at the start tile.
  void Spawn(u32 zone) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = (u16)zone;
    request.direction = 1;
    request.pos = {(4 << 16) + (8 << 12), 0, (4 << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
  }
  // Opens the field on the player's zone and runs its map load to the end.
  void OpenField() {
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    for (u32 i = 0; i < 1 + FIELD_MAP_LOAD_STEPS + 1; i++) ASSERT_FALSE(Field_CallRoutines(&sys_, field_));
    ASSERT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
  }
  // Closes it as a map change does: the unload, the close, then the record.
  void CloseField() {
    if (!field_) return;
    Field_RequestClose(field_);
    bool ended = false;
    for (int i = 0; i < 4 && !ended; i++) ended = Field_CallRoutines(&sys_, field_);
    EXPECT_TRUE(ended);
    GSYS_SetField(&sys_, nullptr);
    Field_Free(field_);
    field_ = nullptr;
  }
  // One frame: the field routine, then the events its provider feeds.
  void Frame() {
    GCTX_HIDUpdate();
    EXPECT_FALSE(Field_CallRoutines(&sys_, field_));
    GSYS_FeedEventsFromProvider(&sys_, sys_.provider, sys_.providerWork);
    GSYS_UpdateEvents(&sys_);
  }
  GameSystem sys_{};
  QJL_FrameWork frame_{};
  Field *field_ = nullptr;
};

TEST_F(KitZones, EnteringTheSetUpZoneRunsItsInitReloadAndSceneChangeScripts) {
  *EventWork_GetWkPtr(GameData_GetEventWork(GD()), 0x4010) = 9;  // map-local: cleared before the init
  Spawn(kSetupZone);
  EXPECT_EQ(Wk(0x4010), 1) << "the init script ran";
  EXPECT_EQ(Wk(0x4033), 8);
  EXPECT_EQ(Wk(0x4030), 0) << "nothing at the spawn itself";
  OpenField();
  EXPECT_EQ(Wk(0x4030), 1) << "a map change: the reload script at the spawn finish";
  EXPECT_EQ(Wk(0x4031), 0);
  EXPECT_EQ(FieldStatus_GetNewLoadFlag(GameData_GetFieldStatus(GD())), 0);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);

  // The first frame's event check finds the scene-change row 0x4010 = 1.
  Frame();
  GameEvent *ev = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(ev, nullptr);
  ScriptWork *work = EventScriptCall_GetWork(ev);
  EXPECT_EQ(ScriptWork_GetSCRID(work), 3);
  EXPECT_EQ(Wk(0x4010), 2);
  // Its message comes from the zone's own text file.
  std::string text;
  const QJL_StrBuf *buf = ScriptWork_GetMainStrBuf(work);
  for (u32 i = 0; buf && i < buf->length; i++) text += (char)buf->chars[i];
  EXPECT_EQ(text, "Welcome to zone 8");
  int frames = 0;
  while (GSYS_GetNowEvent(&sys_) && frames < 20) {
    Frame();
    frames++;
  }
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "the scene-change event ends";
  EXPECT_GE(frames, 2);
  // 0x4010 now 2: no row holds, nothing starts again.
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);

  // Back from a battle (no spawn): the new-load script instead.
  CloseField();
  OpenField();
  EXPECT_EQ(Wk(0x4031), 1);
  EXPECT_EQ(Wk(0x4030), 1);
}

TEST_F(KitZones, ThePlugInZoneLoadsItsOverlayAndDispatchesItsCommands) {
  Spawn(kPluginZone);
  OpenField();
  EXPECT_EQ(GetScrPluginNo(GD()), 1u);
  EXPECT_TRUE(PortOvl_IsLoaded(50));
  // Script 1 of the zone: a battle-train command, then 1004 past its table.
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 1, nullptr));
  for (int i = 0; i < 5 && GSYS_GetNowEvent(&sys_); i++) Frame();
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  EXPECT_EQ(Wk(0x4032), 1) << "the plug-in command ran and 1004 ended the script";
  CloseField();
  EXPECT_EQ(GetScrPluginNo(GD()), 0u);
  EXPECT_FALSE(PortOvl_IsLoaded(50));
}

} // namespace

namespace {

// The kit's rail zone (rail file 0): the player put on line 0 and walked
// with keys as the field's rail controller drives it.
class KitRailZone : public m2test::RailPlayerTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/4/7", "a/0/7/8"}) UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    StartStandInField(&FIELDMAP_CTRL_NOGRID);
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    const RailHeader header{0, RAIL_NONE};
    FieldNoGridMapper_Load(mapper_, &header, 0);
    rails_ = FieldNoGridMapper_GetRailSystem(mapper_);
    PlaceRailPlayer(DIR_RIGHT);  // the zone's tile map is empty
  }
  RailLocation Loc() {
    RailLocation l;
    RailActor_GetNowLocation(Actor(), &l);
    return l;
  }
  // One key press as the controller gives it, then the frames the move takes.
  void Press(u32 keys) {
    FieldPlayer_UpdateRailMovement(player_, 0, keys);
    for (int f = 0; f < 40 && !IsAllActorAcmdFinished(Actor()); f++) FldActSys_Update(actors_);
    ASSERT_TRUE(IsAllActorAcmdFinished(Actor()));
  }
  // Where the player stands: "P<point>" or "L<line>:<front>".
  std::string Where() {
    const RailLocation l = Loc();
    return l.kind == RAIL_LOC_POINT ? "P" + std::to_string(l.line)
                                    : "L" + std::to_string(l.line) + ":" + std::to_string(l.front);
  }
  // Presses the key `most` times; the places passed, each once.
  std::vector<std::string> Walk(u32 keys, int most) {
    std::vector<std::string> seen = {Where()};
    for (int i = 0; i < most; i++) {
      Press(keys);
      if (Where() != seen.back()) seen.push_back(Where());
    }
    return seen;
  }
  FieldRailSystem *rails_ = nullptr;
};

TEST_F(KitRailZone, ThePlayerCrossesTurnsOffAndIsHeldAtADisabledLine) {
  ASSERT_TRUE(FieldRailSystem_HasData(rails_));
  ASSERT_EQ(rails_->data.lineCount, 4u);
  // Right along line 0 to the crossing, where line 1 goes on.
  EXPECT_EQ(Walk(KEY_RIGHT, 2), (std::vector<std::string>{"L0:2", "L0:3", "L1:0"}));
  // The line down is closed: the player stays at the crossing.
  FieldRailSystem_SetLineEnabled(rails_, 3, FALSE);
  const auto held = Walk(KEY_DOWN, 4);
  EXPECT_EQ(held.back(), "L1:0") << ::testing::PrintToString(held);
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_STAND);
  // Up the crossing line to its dead end, refused there.
  EXPECT_EQ(Walk(KEY_UP, 6).back(), "L2:4");
  EXPECT_EQ(Walk(KEY_UP, 3).size(), 1u) << "refused at the dead end";
  // Opened again, the line down takes the player through the crossing to its end.
  FieldRailSystem_SetLineEnabled(rails_, 3, TRUE);
  const auto down = Walk(KEY_DOWN, 10);
  EXPECT_EQ(std::vector<std::string>(down.end() - 5, down.end()),
            (std::vector<std::string>{"L2:0", "L3:3", "L3:2", "L3:1", "L3:0"}))
      << ::testing::PrintToString(down);
}

TEST_F(KitRailZone, TheBendCarriesThePlayerRoundItsArc) {
  Walk(KEY_RIGHT, 2);
  const auto bend = Walk(KEY_RIGHT, 10);
  EXPECT_EQ(bend.back(), "L1:6") << ::testing::PrintToString(bend);
  VEC_Vec pos;
  CopyActorWPos(Actor(), &pos);
  EXPECT_NEAR(pos.x, 8 * 16 << 12, 16 << 12);
  EXPECT_NEAR(pos.z, 4 * 16 << 12, 16 << 12) << "the quarter circle ends below its start";
}

TEST_F(KitRailZone, APatrollerOnTheCrossingLineReversesAtItsAreasEdge) {
  // Up the crossing line from its second step, an area two steps long.
  ZoneNPC e{};
  e.id = 1;
  e.objCode = 3;
  e.movement = 84;
  e.direction = DIR_UP;
  e.areaWidth = 0xFFFF;
  e.areaHeight = 2;
  e.script = 0xFFFF;
  ZoneNPC_SetRailPos(&e, 2, 1, 0);
  FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(actors_, &e, 10);
  ASSERT_NE(a, nullptr);
  FldAct_SetMapAttrDisabled(a, 1);
  auto front = [a] {
    RailLocation l;
    RailActor_GetNowLocation(a, &l);
    return l.front;
  };
  std::vector<s16> path = {front()};
  for (int f = 0; f < 8 * 12 && path.size() < 7; f++) {
    FldActSys_Update(actors_);
    if (front() != path.back()) path.push_back(front());
  }
  EXPECT_EQ(path, (std::vector<s16>{1, 2, 3, 2, 1, 2, 3}));
}

} // namespace
