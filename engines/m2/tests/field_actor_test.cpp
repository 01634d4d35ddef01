// The actor system on a new game's game data: spawning a zone's persons,
// tasks in priority order, the seamless swap, footprints and appearances,
// boulders in their holes, lookups over a tile, suspension and waking, the
// actor save; and grid movement over a small fake terrain.
#include <cstring>
#include <string>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/actor_save.h"
#include "m2/field_acmd.h"
#include "m2/heap.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_chunk_accessor.h"
#include "m2/game_data.h"
#include "m2/map_tile.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// An 8 x 8-tile terrain: every tile plain ground at height 0 unless set.
struct Terrain {
  bool on = false;
  u32 attr[8][8] = {};
  FX_fx32 height[8][8] = {};
  bool hole[8][8] = {};
} gT;

std::vector<std::string> gLog;

void Log(const char *what, FieldActor *a) { gLog.push_back(std::string(what) + std::to_string(GetActorUID(a))); }
void LogInit(FieldActor *a) { Log("init", a); }
void LogMove(FieldActor *a) { Log("move", a); }
void LogDelete(FieldActor *a) { Log("delete", a); }
void LogReturn(FieldActor *a) { Log("return", a); }
void LogDraw(FieldActor *a) { Log("draw", a); }
void LogUndraw(FieldActor *a) { Log("undraw", a); }

MoveCodeFuncs gLogMoves = {2, LogInit, LogMove, LogDelete, LogReturn};
FldActDrawFuncs gLogDraws = {LogDraw, nullptr, LogUndraw, nullptr, nullptr, nullptr};

} // namespace

// Other cases' own terrain (the player's), asked first when set.
namespace m2test {
extern BOOL (*gTerrainHook)(const VEC_Vec *pos, MapTerrainBuf *out);
extern BOOL (*gBoundsHook)(const VEC_Vec *pos);
}

extern "C" {
BOOL __real__ZN3kav25FieldG3DMapper_GetTerrainEPNS_14FieldG3DMapperEPK7VEC_VecPNS_13MapTerrainBufE(
    FieldG3DMapper *, const VEC_Vec *, MapTerrainBuf *);
BOOL __wrap__ZN3kav25FieldG3DMapper_GetTerrainEPNS_14FieldG3DMapperEPK7VEC_VecPNS_13MapTerrainBufE(
    FieldG3DMapper *m, const VEC_Vec *p, MapTerrainBuf *out) {
  if (m2test::gTerrainHook) return m2test::gTerrainHook(p, out);
  if (!gT.on) return __real__ZN3kav25FieldG3DMapper_GetTerrainEPNS_14FieldG3DMapperEPK7VEC_VecPNS_13MapTerrainBufE(m, p, out);
  const s32 x = p->x >> 16, z = p->z >> 16;
  if (x < 0 || x > 7 || z < 0 || z > 7 || gT.hole[z][x]) return FALSE;
  out->attr = gT.attr[z][x];
  out->height = gT.height[z][x];
  return TRUE;
}
BOOL __real__ZN3kav31FieldG3DMapper_IsPosOutOfBoundsEPNS_14FieldG3DMapperEPK7VEC_Vec(FieldG3DMapper *, const VEC_Vec *);
BOOL __wrap__ZN3kav31FieldG3DMapper_IsPosOutOfBoundsEPNS_14FieldG3DMapperEPK7VEC_Vec(FieldG3DMapper *m,
                                                                                     const VEC_Vec *p) {
  if (m2test::gBoundsHook) return m2test::gBoundsHook(p);
  if (!gT.on) return __real__ZN3kav31FieldG3DMapper_IsPosOutOfBoundsEPNS_14FieldG3DMapperEPK7VEC_Vec(m, p);
  return p->x < 0 || p->z < 0 || p->x >= 8 << 16 || p->z >= 8 << 16;
}
}

// The trainers' line of sight as a test sets it: -2 asks the real one.
namespace {
s32 gEyeDistance = -2;
}
extern "C" {
s32 __real__ZN3kav36EventTrainerEyeSub_GetPlayerDistanceEPNS_10FieldActorEjiPNS_12EncountStateE(FieldActor *, u32, s32, EncountState *);
s32 __wrap__ZN3kav36EventTrainerEyeSub_GetPlayerDistanceEPNS_10FieldActorEjiPNS_12EncountStateE(FieldActor *a, u32 d, s32 r,
                                                                                 EncountState *out) {
  if (gEyeDistance == -2) return __real__ZN3kav36EventTrainerEyeSub_GetPlayerDistanceEPNS_10FieldActorEjiPNS_12EncountStateE(a, d, r, out);
  return gEyeDistance;
}
}

namespace {

ZoneNPC Person(u16 id, u16 objCode, u16 x, u16 z, u16 script = 0xFFFF, u16 flag = 0, u16 move = 0) {
  ZoneNPC e{};
  e.id = id;
  e.objCode = objCode;
  e.movement = move;
  e.spawnFlag = flag;
  e.script = script;
  e.direction = DIR_DOWN;
  e.areaWidth = e.areaHeight = 0xFFFF;
  ZoneNPC_SetGridPos(&e, x, z, 0);
  return e;
}

class ActorSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");  // the model infos
    gd_ = StartGameData();
    sys_ = GameData_GetActorSystem(gd_);
    ASSERT_NE(sys_, nullptr);
    gLog.clear();
    gT = Terrain{};
  }
  void TearDown() override {
    gT.on = false;
    M2Test::TearDown();
  }
  void Attach() {
    FldActSys_AttachField(sys_, 0, gd_, nullptr, (FieldG3DMapper *)&gT, nullptr, nullptr);
  }
  // Actors that run their Move every frame without a terrain.
  static void Free(FieldActor *a) {
    FldAct_SetHeightCalcDisabled(a, 1);
    FldAct_SetMapAttrDisabled(a, 1);
  }
  s16 *Rocks() { return (s16 *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), 51); }
  GameData *gd_ = nullptr;
  FldActSys *sys_ = nullptr;
};

TEST_F(ActorSys, SpawnSkipsHiddenScriptedPersonsOnly) {
  EventWork *work = GameData_GetEventWork(gd_);
  EventWork_FlagSet(work, 300);
  const ZoneNPC zone[] = {Person(1, 3, 1, 1, 0xFFFF, 300), Person(2, 3, 2, 1, 50, 300), Person(3, 3, 3, 1, 51, 301)};
  SpawnAllZoneNPCs(sys_, zone, 10, 3, work);
  EXPECT_NE(FindFieldActor(sys_, 1), nullptr);
  EXPECT_EQ(FindFieldActor(sys_, 2), nullptr);
  ASSERT_NE(FindFieldActor(sys_, 3), nullptr);
  EXPECT_EQ(GetActorZoneID(FindFieldActor(sys_, 3)), 10);

  // By id: only a scripted entry whose flag is clear.
  EXPECT_EQ(SpawnZoneNPCByUID(sys_, zone, 10, 3, work, 1), nullptr);
  EXPECT_EQ(SpawnZoneNPCByUID(sys_, zone, 10, 3, work, 2), nullptr);
  FieldActor *again = SpawnZoneNPCByUID(sys_, zone, 10, 3, work, 3);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, FindFieldActor(sys_, 3));  // a second actor, in the next slot

  // The lookup by id skips actors marked so.
  SetActorIsNonInteractibleFlag(FindFieldActor(sys_, 1), 1);
  EXPECT_EQ(FindFieldActor(sys_, 1), nullptr);
}

TEST_F(ActorSys, TasksRunPlayerFirstAndFollowersLast) {
  Attach();
  const struct {
    u16 id, move;
  } made[] = {{7, 0}, {8, MOVE_CODE_FOLLOW_PLAYER}, {FLDACT_PLAYER_ID, 0}, {9, MOVE_CODE_FOLLOW_TRAINER}, {10, 3}};
  for (auto m : made) {
    FieldActor *a = CreateNewActorByParam(sys_, 1, 1, DIR_DOWN, m.id, 3, m.move, 10);
    ASSERT_NE(a, nullptr);
    Free(a);
    FldAct_SetMoveCodeFuncs(a, &gLogMoves);
  }
  gLog.clear();
  FldActSys_Update(sys_);
  EXPECT_EQ(gLog, (std::vector<std::string>{"move255", "move7", "move10", "move8", "move9"}));

  // A command in progress takes the place of the movement code.
  FldAct_SetAcmd(FindFieldActor(sys_, 7), 12);
  gLog.clear();
  FldActSys_Update(sys_);
  EXPECT_EQ(gLog, (std::vector<std::string>{"move255", "move10", "move8", "move9"}));
  // Disabled actors stand too.
  DisableActorMovement(FindFieldActor(sys_, 10));
  gLog.clear();
  FldActSys_Update(sys_);
  EXPECT_EQ(gLog, (std::vector<std::string>{"move255", "move8", "move9"}));
}

TEST_F(ActorSys, SeamlessSwapKeepsPlayerAndKeptActors) {
  Attach();
  for (u32 id : {1u, 2u, (u32)FLDACT_PLAYER_ID, 3u}) {
    FieldActor *a = CreateNewActorByParam(sys_, 1, 1, DIR_DOWN, id, 3, 0, 10);
    FldAct_SetMoveCodeFuncs(a, &gLogMoves);
  }
  SetActorFlag32(FindFieldActor(sys_, 2), 1);
  gLog.clear();
  DeleteAllActors(sys_);
  EXPECT_EQ(gLog, (std::vector<std::string>{"delete1", "delete3"}));
  EXPECT_EQ(FindFieldActor(sys_, 1), nullptr);
  EXPECT_NE(FindFieldActor(sys_, 2), nullptr);
  EXPECT_NE(FindPlayerFieldActor(sys_), nullptr);
  // The map-change delete tells no movement code.
  gLog.clear();
  FldActSys_DeleteAllActors(sys_);
  EXPECT_TRUE(gLog.empty());
  FieldActor *a;
  u32 i = 0;
  EXPECT_FALSE(NextActor(sys_, &a, &i));
  FldActSys_DetachField(sys_);
}

TEST_F(ActorSys, FootprintsAppearancesAndWorkCodes) {
  // A cache of two codes: 185 and 40, each a 3 x 2 footprint offset (1, -2, 3).
  u8 *c = sys_->mdlCache;
  c[0] = 2;
  c[2] = 185;
  c[4] = 40;
  for (u32 r = 0; r < 2; r++) {
    u8 *rec = c + 8 + 28 * r;
    rec[11] = 3;
    rec[12] = 2;
    rec[13] = 1;
    rec[14] = (u8)-2;
    rec[15] = 3;
  }
  ZoneNPC e = Person(1, 185, 2, 2);
  FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
  EXPECT_EQ(GetActorCollWidth(a), 1u);
  EXPECT_EQ(GetActorCollHeight(a), 1u);
  VEC_Vec ofs;
  CopyActorPosOffset(a, &ofs);
  EXPECT_EQ(ofs.y, -2 * 4096);
  e.param[0] = 0x0104;  // only the low byte counts
  e.param[1] = 2;
  e.id = 2;
  FieldActor *b = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
  EXPECT_EQ(GetActorCollWidth(b), 4u);
  EXPECT_EQ(GetActorCollHeight(b), 2u);
  // A new appearance takes the footprint from the model info, 185 included.
  FldAct_UpdateBlInfoForNewObjCode(a, 185);
  EXPECT_EQ(GetActorCollWidth(a), 3u);
  EXPECT_EQ(GetActorCollHeight(a), 2u);

  // Work object codes: without event work 10, with it the work's value.
  EventWork *work = GameData_GetEventWork(gd_);
  *EventWork_GetWkPtr(work, 0x4020 + 3) = 40;
  EXPECT_EQ(ResolvePossibleWKOBJCODE(nullptr, 162), 10u);
  EXPECT_EQ(ResolvePossibleWKOBJCODE(nullptr, 177), 10u);
  EXPECT_EQ(ResolvePossibleWKOBJCODE(work, 165), 40u);
  EXPECT_EQ(ResolvePossibleWKOBJCODE(work, 178), 178u);
  ZoneNPC w = Person(3, 165, 1, 1);
  EXPECT_EQ(FldAct_GetObjCode(CreateNewActorByEntity(sys_, &w, 10, work)), 40);
  EXPECT_EQ(FldAct_GetObjCode(CreateNewActorByEntityNoWKOBJCODE(sys_, &w, 10)), 10);

  // A cache of 26 codes or more is not searched: the live actor answers.
  c[0] = 26;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys_, 40, &info);
  EXPECT_EQ(info.bytes[11], 3);  // from actor 3
  GetNPCMdlInfoForOBJCODE(sys_, 41, &info);
  EXPECT_EQ(info.bytes[11], 0);  // from the kit's archive
}

TEST_F(ActorSys, BoulderComesBackInItsHole) {
  s16 *rocks = Rocks();
  ASSERT_NE(rocks, nullptr);
  ZoneNPC e = Person(5, OBJCODE_STRENGTH_ROCK, 2, 2);
  e.height = 0x10000;
  // Empty slot: where the entry puts it.
  FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
  EXPECT_EQ(GetGPosX(a), 2);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_NO_COLLISION | FLDACT_NO_HEIGHT));
  EXPECT_EQ(CountMovedStrengthRocks(sys_), 0u);
  // Sunk at grid (7, 3, 6): saved into the kit's slot 4.
  VEC_Vec sunk = {7 << 16, 3 << 16, 6 << 16};
  SetActorWPosValue(a, &sunk);
  SaveActorStrengthRockPosition(a);
  EXPECT_EQ(rocks[4], 7);
  EXPECT_EQ(rocks[80 + 4], 3);
  EXPECT_EQ(rocks[160 + 4], 6);
  EXPECT_EQ(CountMovedStrengthRocks(sys_), 1u);
  DeleteActor(a);

  a = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
  EXPECT_EQ(GetActorPosY(a), 3 * 65536 - 14 * 4096 + 131072);
  EXPECT_EQ(GetGPosX(a), 7);
  EXPECT_EQ(GetGPosZ(a), 6);
  EXPECT_EQ(GetActorDefaultGPosX(a), 2);  // the walk area stays the entry's
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_NO_COLLISION));
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_NO_HEIGHT));
  VEC_Vec over = {(7 << 16) + 0x8000, GetActorPosY(a) + 0x1FFFF, (6 << 16) + 0x8000};
  EXPECT_TRUE(IsSavedStrengthRockAtPos(sys_, &over));
  over.y += 1;
  EXPECT_FALSE(IsSavedStrengthRockAtPos(sys_, &over));

  // The same boulder in another zone has no row; resetting empties the slot.
  ZoneNPC other = e;
  other.id = 6;
  EXPECT_EQ(GetGPosX(CreateNewActorByEntityNoWKOBJCODE(sys_, &other, 10)), 2);
  ResetStrengthRockSaveDataPosition(rocks, 10, 5);
  EXPECT_EQ(CountMovedStrengthRocks(sys_), 0u);
  EXPECT_EQ(rocks[4], 0x7FFF);
}

TEST_F(ActorSys, LookupsOverATile) {
  for (u16 id = 0; id < 20; id++) {
    FieldActor *a = CreateNewActorByParam(sys_, 3, 3, DIR_DOWN, id, 3, 0, 10);
    VEC_Vec p = {(3 << 16) + 0x8000, (FX_fx32)id * 0x4000, (3 << 16) + 0x8000};
    SetActorWPosValue(a, &p);
  }
  ActorsOverGPos list;
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 3, 3, FALSE, &list), 16u);
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 4, 3, FALSE, &list), 0u);
  EXPECT_EQ(GetActorUID(GetFirstActorOnGPos(sys_, 3, 3, FALSE)), 0);
  // Actor 4 is 16 units above actor 0: a tolerance of 16 units rejects it.
  EXPECT_EQ(FindActorByGPos(sys_, 3, 3, 0x4000 * 8, 0x10000, FALSE), FindFieldActor(sys_, 5));
  FieldActor *zero = FindFieldActor(sys_, 0);
  EXPECT_EQ(FindActorByGPos_(sys_, 3, 3, 0x10000, 0x10000, FALSE, FindFieldActor(sys_, 4)), FindFieldActor(sys_, 1));
  EXPECT_EQ(FindActorByGPos(sys_, 3, 3, -0x10000, 0x10000, FALSE), nullptr);
  EXPECT_EQ(FindActorByGPos(sys_, 3, 3, -0xFFFF, 0x10000, FALSE), zero);
  // Previous positions count only when asked.
  SetActorGPosX(zero, 5);
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 5, 3, FALSE, &list), 1u);
  SetActorGPosX(zero, 6);
  SetActorInitialGPosX(zero, 5);
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 5, 3, FALSE, &list), 0u);
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 5, 3, TRUE, &list), 1u);
}

TEST_F(ActorSys, SixtyFifthActorIsRefused) {
  for (u32 i = 0; i < FLDACT_LIMIT; i++) ASSERT_NE(CreateNewActorByParam(sys_, 1, 1, 0, i, 3, 0, 10), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateNewActorByParam(sys_, 1, 1, 0, 64, 3, 0, 10), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("all 64 actors are in use"), std::string::npos);
  DeleteActor(FindFieldActor(sys_, 30));
  EXPECT_NE(CreateNewActorByParam(sys_, 1, 1, 0, 64, 3, 0, 10), nullptr);
}

TEST_F(ActorSys, SuspendAndWakeKeepsTheOrderOfReturnAndDrawing) {
  NPCMdlInfo people;  // the drawing kind of code 3, whose sets the log stands for
  GetNPCMdlInfoForOBJCODE(sys_, 3, &people);
  FIELD_ACTOR_MAIN_VTABLES[people.bytes[3]] = &gLogDraws;
  ACTOR_MOVE_CODE_FUNCTION_TABLES[2] = &gLogMoves;
  ACTOR_MOVE_CODE_FUNCTION_TABLES[MOVE_CODE_HIDE_LEAVES] = &gLogMoves;
  Attach();
  const u16 yaw = 0x1234;
  FldActSys_InitDraw(sys_, &yaw);
  EXPECT_EQ(FldActSys_GetCameraAngle(sys_), 0x1234);
  FieldActor *a = CreateNewActorByParam(sys_, 1, 1, DIR_DOWN, 1, 3, 2, 10);
  FieldActor *b = CreateNewActorByParam(sys_, 2, 1, DIR_DOWN, 2, 3, MOVE_CODE_HIDE_LEAVES, 10);
  EXPECT_EQ(gLog, (std::vector<std::string>{"init1", "draw1", "init2", "draw2"}));
  EXPECT_TRUE(FldAct_IsDrawReady(a));

  // The field closes: tasks go, Return and WakeUp are due.
  FldActSys_SuspendAllActors(sys_);
  EXPECT_EQ(a->task, nullptr);
  EXPECT_TRUE(CheckActorMovementFlag(b, FLDACT_MV_RETURN_PENDING | FLDACT_MV_WAKEUP_PENDING));
  FldActSys_DetachField(sys_);
  EXPECT_FALSE(CheckMMSysFlag(sys_, FLDACTSYS_DRAW_INITED | FLDACTSYS_ATTACHED));
  EXPECT_EQ(FldActSys_GetCameraAngle(sys_), 0);

  // Saved and loaded, the actors come back without a drawing.
  void *block = SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), SAVE_BLOCK_ACTORS);
  ActorSave_Save(block, sys_);
  FldActSys_DeleteAllActors(sys_);
  ActorSave_Load(block, sys_);
  a = FindFieldActor(sys_, 1);
  b = FindFieldActor(sys_, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(FldAct_IsDrawCreated(a));

  gLog.clear();
  Attach();
  FldActSys_InitDraw(sys_, &yaw);
  FldActSys_WakeUpAllActors(sys_);
  // Code 85 gets its drawing before its Return; the others after.
  EXPECT_EQ(gLog, (std::vector<std::string>{"return1", "draw1", "draw2", "return2"}));
  EXPECT_NE(a->task, nullptr);
  EXPECT_FALSE(CheckActorMovementFlag(a, FLDACT_MV_RETURN_PENDING | FLDACT_MV_WAKEUP_PENDING));
  gLog.clear();
  DeleteActor(a);
  EXPECT_EQ(gLog, (std::vector<std::string>{"undraw1", "delete1"}));
  FldActSys_DetachField(sys_);
}

TEST_F(ActorSys, SaveLeavesOutMarkedActorsAndPutsActorsOnTileCentres) {
  Attach();
  FieldActor *a = CreateNewActorByParam(sys_, 1, 1, DIR_DOWN, 1, 3, 0, 10);
  FieldActor *b = CreateNewActorByParam(sys_, 2, 1, DIR_DOWN, 2, 3, 0, 10);
  FieldActor *c = CreateNewActorByParam(sys_, 3, 1, DIR_DOWN, 3, 4100, 0, 10);
  FldAct_SetMoveBitAttrEffectOff(b, 1);
  SetActorGPos(c, 5, 2, 6, DIR_LEFT);
  VEC_Vec off = {0x1234, 0x21000, 0x777};  // a world position off the centre
  SetActorWPosValue(c, &off);
  SetActorGPosX(c, 5);
  SetActorAreaW(c, -1);
  SetActorAreaH(c, 3);
  SetActorUserParam(c, -7, 2);
  u8 *block = (u8 *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), SAVE_BLOCK_ACTORS);
  ActorSave_Save(block, sys_);
  EXPECT_EQ(block[8], 1);
  EXPECT_EQ(block[80 + 8], 3);  // actor 2 is left out; 3 moves up
  EXPECT_EQ(block[160], 0);

  FldActSys_DetachField(sys_);
  FldActSys_DeleteAllActors(sys_);
  ActorSave_Load(block, sys_);
  FieldActor *r = FindFieldActor(sys_, 3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(FindFieldActor(sys_, 2), nullptr);
  VEC_Vec p;
  CopyActorWPos(r, &p);
  EXPECT_EQ(p.x, (5 << 16) + 0x8000);
  EXPECT_EQ(p.y, 0x21000);
  EXPECT_EQ(p.z, (6 << 16) + 0x8000);
  EXPECT_EQ(GetActorFaceDir(r), (u32)DIR_LEFT);
  EXPECT_EQ(GetActorWalkAreaW(r), -1);
  EXPECT_EQ(GetActorWalkAreaH(r), 3);
  EXPECT_EQ(GetActorUserParam(r, 2), -7);
  EXPECT_EQ(FldAct_GetObjCode(r), 4100);
  EXPECT_EQ(GetActorMdlInfo(r)->bytes[7], 2);  // the kit's record of code 4100
  EXPECT_TRUE(CheckActorMovementFlag(r, FLDACT_MV_ATTR_INVALID));
  EXPECT_TRUE(CheckActorMovementFlag(r, FLDACT_MV_RETURN_PENDING));
  EXPECT_EQ(sys_->count, 64);
  (void)a;
}

TEST_F(ActorSys, ModelCacheFromTheZonesMember) {
  // Member 1: codes 40 and 7 (padded to an even count), their records
  // marked by byte 11; member 2 too long for the block; member 3 of 27 codes.
  auto cache = [](std::vector<u16> codes, size_t size) {
    romfix::Bytes b(size, 0);
    b[0] = (u8)codes.size();
    for (size_t i = 0; i < codes.size(); i++) b[2 + 2 * i] = (u8)codes[i];
    const size_t recs = 4 + 2 * ((codes.size() + 1) & ~size_t(1));
    for (size_t i = 0; i < codes.size() && recs + 28 * i + 28 <= size; i++) b[recs + 28 * i + 11] = (u8)(i + 1);
    return b;
  };
  std::filesystem::create_directories("a/0/5");
  std::vector<u16> many(27);
  for (u16 i = 0; i < 27; i++) many[i] = 100 + i;
  ASSERT_TRUE(romfix::WriteFile("a/0/5/7", romfix::Varc({{}, cache({40, 7, 9}, 4 + 8 + 3 * 28), cache({1}, 900),
                                                         cache(many, 784)})));
  LoadMModelSystemInfoCache(sys_, 1);
  EXPECT_EQ(GetMMSysMdlInfoCacheEntryCount(sys_), 3u);
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys_, 7, &info);
  EXPECT_EQ(info.bytes[11], 2);
  info.bytes[11] = 99;
  GetMMSysMdlInfoCacheEntry(sys_, 3, &info);  // past the count: unchanged
  EXPECT_EQ(info.bytes[11], 99);

  testing::internal::CaptureStderr();
  LoadMModelSystemInfoCache(sys_, 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more than 784"), std::string::npos);
  EXPECT_EQ(GetMMSysMdlInfoCacheEntryCount(sys_), 1u);

  // 27 codes: not searched; the record past the block is never read.
  LoadMModelSystemInfoCache(sys_, 3);
  GetNPCMdlInfoForOBJCODE(sys_, 100, &info);
  EXPECT_EQ(info.bytes[11], 0);
  GetMMSysMdlInfoCacheEntry(sys_, 0, &info);
  EXPECT_EQ(info.bytes[11], 1);
  info.bytes[11] = 99;
  GetMMSysMdlInfoCacheEntry(sys_, 24, &info);  // the last whole record
  EXPECT_EQ(info.bytes[11], 25);
  info.bytes[11] = 99;
  GetMMSysMdlInfoCacheEntry(sys_, 25, &info);  // at bytes 760-787: past 784
  EXPECT_EQ(info.bytes[11], 99);
  FldActSys_ClearCache(sys_);
  EXPECT_EQ(GetMMSysMdlInfoCacheEntryCount(sys_), 0u);
}

TEST_F(ActorSys, ModelRecordsPastTheFileReadAsTheUnknownCode) {
  romfix::Bytes records(4 + 12 * 28, 0);
  records[4 + 10 * 28 + 11] = 7;  // the unknown code's record
  records[4 + 3 * 28 + 11] = 2;
  QJL_ArcToolFree(sys_->mdlArc);
  ASSERT_TRUE(romfix::WriteFile("a/0/4/7", romfix::Varc({records})));
  sys_->mdlArc = QJL_ArcSysCreateFileHandle(NPC_MDL_ARCHIVE, 0);
  NPCMdlInfo info{};
  for (auto [code, width] : {std::pair{3u, 2}, {300u, 7}, {9000u, 7}, {4100u, 7}}) {
    GetNPCMdlInfoForOBJCODE(sys_, code, &info);
    EXPECT_EQ(info.bytes[11], width) << code;
  }
}

TEST_F(ActorSys, ChangingControlEndsTheOldMovementFirst) {
  Attach();
  ACTOR_MOVE_CODE_FUNCTION_TABLES[2] = &gLogMoves;
  FieldActor *a = CreateNewActorByParam(sys_, 1, 1, DIR_DOWN, 4, 3, 2, 10);
  EXPECT_EQ(gLog, (std::vector<std::string>{"init4"}));
  gLog.clear();
  ChangeActorMoveCodeSeq(a, 2);
  EXPECT_EQ(gLog, (std::vector<std::string>{"delete4", "init4"}));
  // A new entry: its parameters and place, the task kept.
  QJL_TCB *task = a->task;
  ZoneNPC e = Person(9, 3, 6, 7, 0xFFFF, 0, 2);
  e.param[2] = 5;
  gLog.clear();
  FldAct_Transplant(a, &e);
  EXPECT_EQ(gLog, (std::vector<std::string>{"delete4", "init9"}));
  EXPECT_EQ(GetActorUID(a), 9);
  EXPECT_EQ(GetGPosX(a), 6);
  EXPECT_EQ(GetGPosZ(a), 7);
  EXPECT_EQ(GetActorUserParam(a, 2), 5);
  EXPECT_EQ(GetActorUserParam(a, 3), 0);
  EXPECT_EQ(a->task, task);
  // Placing resets the command and takes the grid from the world position.
  FldAct_SetAcmd(a, 12);
  SetActorGPos(a, 3, 1, 2, DIR_LEFT);
  EXPECT_EQ(FldAct_GetAcmd(a), 255);
  EXPECT_EQ(FldAct_GetGPosY(a), 1);
  EXPECT_EQ(FldAct_GetInitGPosX(a), 3);
  EXPECT_EQ(GetActorFaceDir(a), (u32)DIR_LEFT);
  FldActSys_DetachField(sys_);
}

// ---------------------------------------------------------------- on the grid

class ActorGridMove : public ActorSys {
 protected:
  void SetUp() override {
    ActorSys::SetUp();
    gT.on = true;
    Attach();
  }
  void TearDown() override {
    FldActSys_DetachField(sys_);
    ActorSys::TearDown();
  }
  FieldActor *At(u16 id, s32 x, s32 z, u32 w = 1, u32 h = 1) {
    FieldActor *a = CreateNewActorByParam(sys_, x, z, DIR_DOWN, id, 3, 0, 10);
    a->collWidth = (u8)w;
    a->collHeight = (u8)h;
    SetActorAreaW(a, -1);
    SetActorAreaH(a, -1);
    FldActSys_Update(sys_);  // height and tiles taken
    return a;
  }
};

TEST_F(ActorGridMove, CollisionBits) {
  FieldActor *a = At(1, 3, 3);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_RIGHT), 0u);
  // Height: 20 units below blocks, a hair less does not.
  gT.height[3][4] = -0x14000;
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_RIGHT), (u32)ACTOR_COLL_HEIGHT);
  gT.height[3][4] = -0x13FFF;
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_RIGHT), 0u);
  // No terrain: tiles and height.
  gT.hole[3][4] = true;
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_RIGHT), (u32)(ACTOR_COLL_TILES | ACTOR_COLL_HEIGHT));
  // Off the map: bounds, with everything else.
  SetActorAreaW(a, 0);
  SetActorAreaH(a, -1);
  FieldActor *b = At(2, -1, 3);  // standing off the map too
  (void)b;
  a->gpos[0] = 0;
  a->wpos.x = 0x8000;
  EXPECT_EQ(ActorRouteCollCheck(a, -1, 0, 3, DIR_LEFT), 31u);
  // A walk area of 0 keeps the default x; -1 no limit on z.
  a->gpos[0] = 3;
  a->wpos.x = (3 << 16) + 0x8000;
  EXPECT_EQ(ActorRouteCollCheck(a, 3, 0, 7, DIR_DOWN) & ACTOR_COLL_WALK_AREA, 0u);
  EXPECT_TRUE(IsGPosOutsideActorWalkArea(a, 4, 3));
  EXPECT_FALSE(IsGPosOutsideActorWalkArea(a, 3, -100));
  // Ignoring tile attributes blocks by tiles everywhere, other bits still come.
  FldAct_SetMapAttrDisabled(a, 1);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_UP), (u32)ACTOR_COLL_TILES);
}

TEST_F(ActorGridMove, WallsFootprintsAndOneSidedTiles) {
  FieldActor *big = At(1, 2, 5, 2, 2);
  gT.attr[3][4] = TILE_FLAG_BLOCKS << 16;  // (x + 1, z - 1) of the target (3, 4)
  EXPECT_EQ(ActorRouteCollCheck(big, 3, 0, 4, DIR_RIGHT), (u32)ACTOR_COLL_TILES);
  EXPECT_EQ(ActorRouteCollCheck(big, 2, 0, 6, DIR_DOWN), 0u);
  // A tile whose exit up is closed keeps the actor from stepping up.
  FieldActor *a = At(2, 6, 6);
  gT.attr[6][6] = 83;
  FldAct_CacheTerrainInfo(a);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_UP), (u32)ACTOR_COLL_TILES);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_LEFT), 0u);
  // Entering a tile whose exit down is closed, from above.
  gT.attr[6][6] = 0;
  FldAct_CacheTerrainInfo(a);
  gT.attr[5][6] = 84;
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, DIR_UP), (u32)ACTOR_COLL_TILES);
}

TEST_F(ActorGridMove, ActorsInMidStepBlockBothTiles) {
  FieldActor *player = At(FLDACT_PLAYER_ID, 1, 1);
  FieldActor *npc = At(2, 1, 3);
  FieldActor *other = At(3, 5, 5);
  // The actor steps from (3, 3) to (4, 3): both tiles are taken.
  FieldActor *walker = At(4, 3, 3);
  FldAct_StepGPosInDir(walker, DIR_RIGHT);
  EXPECT_EQ(GetGPosX(walker), 4);
  EXPECT_EQ(FldAct_GetInitGPosX(walker), 3);
  EXPECT_TRUE(CheckActorNewPosOtherActorCollision(other, 3, 0, 3));
  EXPECT_TRUE(CheckActorNewPosOtherActorCollision(other, 4, 0, 3));
  EXPECT_FALSE(CheckActorNewPosOtherActorCollision(other, 5, 0, 3));
  // The player passes actors marked so; other actors do not.
  SetActorFlag8000(walker, 0);
  EXPECT_FALSE(CheckActorNewPosOtherActorCollision(player, 4, 0, 3));
  EXPECT_TRUE(CheckActorNewPosOtherActorCollision(npc, 4, 0, 3));
  SetActorCollisionEnabled(walker, 0);
  EXPECT_FALSE(CheckActorNewPosOtherActorCollision(npc, 4, 0, 3));
  // A different height is no obstacle.
  SetActorCollisionEnabled(walker, 1);
  EXPECT_FALSE(CheckActorNewPosOtherActorCollision(npc, 4, 1, 3));
}

TEST_F(ActorGridMove, HeightAndTilesWaitForTheTerrain) {
  gT.height[2][2] = 0x20000;
  gT.attr[2][2] = 0x0042;
  gT.hole[4][4] = true;
  FieldActor *a = CreateNewActorByParam(sys_, 2, 2, DIR_DOWN, 1, 3, 0, 10);
  FieldActor *b = CreateNewActorByParam(sys_, 4, 4, DIR_DOWN, 2, 3, 0, 10);
  FldAct_SetMoveCodeFuncs(a, &gLogMoves);
  FldAct_SetMoveCodeFuncs(b, &gLogMoves);
  gLog.clear();
  FldActSys_Update(sys_);
  EXPECT_EQ(GetActorPosY(a), 0x20000);
  EXPECT_EQ(FldAct_GetGPosY(a), 2);
  EXPECT_EQ(GetCachedTileUnderActor(a), 0x0042u);
  EXPECT_FALSE(CheckActorMovementFlag(a, FLDACT_MV_ATTR_INVALID | FLDACT_MV_HEIGHT_INVALID));
  // The actor over no terrain waits, and is asked again next frame.
  EXPECT_TRUE(CheckActorMovementFlag(b, FLDACT_MV_ATTR_INVALID | FLDACT_MV_HEIGHT_INVALID));
  EXPECT_EQ(gLog, (std::vector<std::string>{"move1"}));
  EXPECT_EQ(FldAct_GetTileTypeInDir(a, DIR_UP), 0u);
  EXPECT_EQ(FldAct_GetTileTypeInDir(b, DIR_UP), 0u);
  gT.hole[3][4] = true;
  EXPECT_EQ(FldAct_GetTileTypeInDir(b, DIR_UP), 0xFFFFFFFFu);
  gT.hole[4][4] = false;
  gLog.clear();
  FldActSys_Update(sys_);
  EXPECT_EQ(gLog, (std::vector<std::string>{"move1", "move2"}));
}

TEST_F(ActorGridMove, NearnessToThePlayer) {
  FieldActor *a = At(1, 3, 3);
  FieldActor *p = At(FLDACT_PLAYER_ID, 3, 3);
  const struct {
    s16 dx, dz;
    bool near;
  } cases[] = {{-18, 0, true}, {-19, 0, false}, {17, 0, true}, {18, 0, false}, {0, -18, true}, {0, 18, false}};
  for (auto c : cases) {
    SetActorGPosX(p, 3 + c.dx);
    SetActorGPosZ(p, 3 + c.dz);
    EXPECT_EQ(FldAct_IsNearPlayer(a), (BOOL)c.near) << c.dx << "," << c.dz;
  }
  DeleteActor(p);
  EXPECT_FALSE(FldAct_IsNearPlayer(a));
}

TEST_F(ActorSys, RailPersonsKeepTheirStartUntilTheRailSideTakesIt) {
  ZoneNPC e = Person(1, 3, 0, 0);
  ZoneNPC_SetRailPos(&e, 4, 9, 0x1002);
  e.direction = DIR_LEFT;
  FieldActor *a = CreateNewActorByEntityNoWKOBJCODE(sys_, &e, 10);
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_RAIL));
  RailLocation loc{};
  ASSERT_TRUE(GetActorInitPositionRail(a, &loc));
  EXPECT_EQ(loc.line, 4);
  EXPECT_EQ(loc.kind, 1);
  EXPECT_EQ(loc.direction, 4);
  EXPECT_EQ(loc.side, 0x1002);
  EXPECT_EQ(loc.front, 9);
  FieldActor *g = CreateNewActorByParam(sys_, 1, 1, 0, 2, 3, 0, 10);
  EXPECT_FALSE(GetActorInitPositionRail(g, &loc));
}

// ---------------------------------------------------------------- action commands

class ActorCommands : public ActorGridMove {
 protected:
  // Frames until the actor's command task reports its list ended.
  int RunToEnd(FieldAcmdTCB *task, int limit = 100) {
    for (int f = 1; f <= limit; f++) {
      FldActSys_Update(sys_);
      if (FieldAcmdTCB_CheckEnded(task)) return f;
    }
    return -1;
  }
};

TEST_F(ActorCommands, AListWalksWithoutPausesAndLeavesItsMemoryAlone) {
  FieldActor *a = At(1, 5, 2);
  const AcmdEntry list[] = {{13, 2}, {254, 0}};
  FieldAcmdTCB *task = FieldAcmdTCB_Create(a, list);
  ASSERT_NE(task, nullptr);
  std::vector<FX_fx32> z;
  for (int f = 0; f < 16; f++) {
    FldActSys_Update(sys_);
    z.push_back(GetMModelWPosPtr(a)->z);
  }
  // Two tiles in 16 frames, 2.0 a frame, no frame standing.
  for (int f = 0; f < 16; f++) EXPECT_EQ(z[f], (2 << 16) + 0x8000 + (f + 1) * 0x2000) << f;
  EXPECT_EQ(GetGPosZ(a), 4);
  FldActSys_Update(sys_);
  EXPECT_TRUE(FieldAcmdTCB_CheckEnded(task));
  FieldAcmdTCB_Remove(task);  // the list is on the stack: not freed
  EXPECT_TRUE(IsAllActorAcmdFinished(a));

  // Repeat 0 runs once, like 1.
  const AcmdEntry once[] = {{15, 0}, {254, 0}};
  task = FieldAcmdTCB_Create(a, once);
  EXPECT_GT(RunToEnd(task), 0);
  FieldAcmdTCB_Remove(task);
  EXPECT_EQ(GetGPosX(a), 6);
}

TEST_F(ActorCommands, OwnedListsAreFreedAndEmptyOrUnknownOnesEndAtOnce) {
  FieldActor *a = At(1, 3, 3);
  for (u16 end : {253, 254}) {
    AcmdEntry *list = (AcmdEntry *)QJL_HeapAlloc(0, 2 * sizeof(AcmdEntry), TRUE);
    list[0] = {0, 1};
    list[1] = {end, 0};
    const u16 before = QJL_HeapGetAllocationCount(0);
    FieldAcmdTCB *task = FieldAcmdTCB_Create(a, list);
    EXPECT_GT(RunToEnd(task), 0);
    FieldAcmdTCB_Remove(task);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), end == 253 ? before - 1 : before) << end;
    if (end == 254) QJL_HeapFree(list);
  }
  // A list that must not be freed, abandoned before its end, stays alone.
  AcmdEntry *kept = (AcmdEntry *)QJL_HeapAlloc(0, 2 * sizeof(AcmdEntry), TRUE);
  kept[0] = {13, 3};
  kept[1] = {254, 0};
  const u16 before = QJL_HeapGetAllocationCount(0);
  FieldAcmdTCB *early = FieldAcmdTCB_Create(a, kept);
  FldActSys_Update(sys_);
  FieldAcmdTCB_Remove(early);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before);
  EXPECT_EQ(kept[0].code, 13);
  QJL_HeapFree(kept);
  while (!FldAct_CheckAcmdEnd(a)) FldActSys_Update(sys_);
  FldAct_EndAcmd(a);
  const AcmdEntry empty[] = {{254, 0}};
  FieldAcmdTCB *task = FieldAcmdTCB_Create(a, empty);
  EXPECT_TRUE(FieldAcmdTCB_CheckEnded(task));
  FieldAcmdTCB_Remove(task);
  // Codes without a row end at once; an actor stays ready.
  for (u16 code : {193, 194, 195, 224, 250}) {
    FldAct_SetAcmd(a, code);
    FldActSys_Update(sys_);
    EXPECT_TRUE(FldAct_CheckAcmdEnd(a)) << code;
    FldAct_EndAcmd(a);
  }
}

TEST_F(ActorCommands, WalkJumpAndWaitTimings) {
  // Walk down 8 frames from (5, 0, 5).
  FieldActor *a = At(1, 5, 5);
  FldAct_SetAcmd(a, 13);
  for (int f = 1; f <= 8; f++) {
    FldActSys_Update(sys_);
    EXPECT_EQ(GetGPosZ(a), 6) << f;
    EXPECT_EQ(GetMModelWPosPtr(a)->z, (5 << 16) + 0x8000 + f * 0x2000);
    EXPECT_EQ(FldAct_CheckAcmdEnd(a), f == 8) << f;
    EXPECT_EQ(FldAct_GetDrawStatus(a), f == 8 ? 0 : 3) << f;
  }
  FldAct_EndAcmd(a);

  // Jump three tiles right in 12 frames: the grid moves at the start, in
  // frame 5 and in frame 9; the arc ends on the ground.
  FieldActor *j = At(2, 0, 1);
  FldAct_SetAcmd(j, 95);
  std::vector<int> xs;
  for (int f = 1; f <= 12; f++) {
    FldActSys_Update(sys_);
    xs.push_back(GetGPosX(j));
  }
  EXPECT_EQ(xs, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_TRUE(FldAct_CheckAcmdEnd(j));
  VEC_Vec off;
  CopyActorWPosOffset(j, &off);
  EXPECT_EQ(off.y, 0);
  FldAct_EndAcmd(j);

  // A jump in place leaves the grid where it was.
  FldAct_SetAcmd(j, 47);
  bool rose = false;
  for (int f = 0; f < 16; f++) {
    FldActSys_Update(sys_);
    CopyActorWPosOffset(j, &off);
    rose |= off.y > 0;
    EXPECT_EQ(GetGPosX(j), 3);
  }
  EXPECT_TRUE(rose);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(j));
  FldAct_EndAcmd(j);

  // Wait 1 frame ends in the next frame.
  FldAct_SetAcmd(a, 60);
  FldActSys_Update(sys_);
  EXPECT_FALSE(FldAct_CheckAcmdEnd(a));
  FldActSys_Update(sys_);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
}

TEST_F(ActorCommands, FasterStepsAndTheirGameCodes) {
  const struct {
    u32 code;
    int speed;
    u32 fast, rail;
  } cases[] = {{12, 4, 20, 20},   {12, 2, 16, 16},   {12, 1, 12, 12},   {17, 4, 205, 21},  {17, 2, 21, 21},
               {38, 4, 42, 38},   {79, 2, 211, 79},  {79, 4, 215, 79},  {90, 2, 198, 198}, {90, 4, 202, 198},
               {164, 2, 217, 164}, {164, 4, 221, 164}, {170, 2, 79, 170}, {170, 4, 211, 170}, {5, 4, 5, 5}};
  for (auto c : cases) {
    EXPECT_EQ(PortAcmd_Faster(c.code, c.speed), c.fast) << c.code << " x" << c.speed;
    EXPECT_EQ(PortAcmd_FasterRail(c.code, c.speed), c.rail) << c.code << " x" << c.speed;
  }
  FieldActor *a = At(1, 3, 3);
  for (auto [host, game] : {std::pair{204u, 20u}, {199u, 91u}, {201u, 89u}, {213u, 77u}, {219u, 166u}, {60u, 60u}}) {
    SetNextActorAcmd(a, (u16)host);
    EXPECT_EQ(PortAcmd_GetGameAcmd(a), game) << host;
  }
  EXPECT_EQ(GetAcmdForDir(DIR_LEFT, 13), 14u);
  EXPECT_EQ(GetAcmdForDir(DIR_UP, 91), 88u);
  EXPECT_EQ(GetAcmdForDir(DIR_LEFT, 250), 250u);

  // A one-frame step is seen once, and only on an actor running one.
  FieldActor *b = At(2, 5, 5);
  FldAct_SetAcmd(a, 204);
  FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosX(a), 3);
  EXPECT_EQ(GetGPosZ(a), 2);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
  EXPECT_TRUE(PortRail_Step1FNow(a));
  EXPECT_FALSE(PortRail_Step1FNow(b));
  EXPECT_FALSE(PortAcmd_TakeStep1F(b));  // clears the mark all the same
  FldAct_SetAcmd(a, 205);
  FldActSys_Update(sys_);
  EXPECT_TRUE(PortAcmd_TakeStep1F(a));
  EXPECT_FALSE(PortAcmd_TakeStep1F(a));
}

TEST_F(ActorCommands, StepsHopsMarksAndRailActors) {
  // The second left / down step and hop behave as the first ones.
  const struct {
    u16 code;
    s32 dx, dy, dz;
    u32 face, motion;
  } cases[] = {{107, -1, 0, 0, DIR_DOWN, DIR_LEFT}, {112, -1, 0, 0, DIR_DOWN, DIR_LEFT},
               {135, 0, 0, 1, DIR_DOWN, DIR_LEFT},  {140, 0, 0, 1, DIR_DOWN, DIR_LEFT},
               {143, -1, 0, 0, DIR_RIGHT, DIR_LEFT}, {133, 0, 2, 0, DIR_LEFT, DIR_UP}};
  for (auto c : cases) {
    FieldActor *a = At(1, 4, 4);
    FldAct_SetHeightCalcDisabled(a, 1);
    FldAct_SetAcmd(a, c.code);
    int frames = 0;
    while (!FldAct_CheckAcmdEnd(a) && frames < 20) {
      FldActSys_Update(sys_);
      frames++;
    }
    EXPECT_EQ(frames, 8) << c.code;
    EXPECT_EQ(GetGPosX(a) - 4, c.dx) << c.code;
    EXPECT_EQ(FldAct_GetGPosY(a), c.dy) << c.code;
    EXPECT_EQ(GetGPosZ(a) - 4, c.dz) << c.code;
    EXPECT_EQ(GetActorFaceDir(a), c.face) << c.code;
    EXPECT_EQ(GetActorMotionDir(a), c.motion) << c.code;
    VEC_Vec off;
    CopyActorWPosOffset(a, &off);
    EXPECT_EQ(off.y, 0) << c.code;
    DeleteActor(a);
  }
  // A mark waits for its effect: with none made it ends in the next frame.
  FieldActor *m = At(2, 2, 2);
  FldAct_SetAcmd(m, 159);
  FldActSys_Update(sys_);
  EXPECT_FALSE(FldAct_CheckAcmdEnd(m));
  FldActSys_Update(sys_);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(m));
  // A rail actor runs the rail table: a command it has no row for ends at once.
  SetRailActorFlag(m);
  FldAct_SetAcmd(m, 100);
  FieldAcmdTCB_RunCmds(m);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(m));
  FldAct_SetAcmd(m, 61);  // a shared wait runs as on the grid
  FieldAcmdTCB_RunCmds(m);
  EXPECT_FALSE(FldAct_CheckAcmdEnd(m));
}

TEST_F(ActorCommands, AnimationCommandsWaitForTheirBillboard) {
  // Frames to the end without a billboard: an animation to its end waits
  // for ever, except 176, which then faces down; a wait until ready, with
  // every actor ready, ends in the next frame; the fly set-up counts 95.
  const struct {
    u16 code;
    int frames;  // -1: still running after 200
  } cases[] = {{100, -1}, {183, -1}, {176, 2}, {177, 2}, {192, 2}, {188, 95}, {174, 94 + 64}};
  for (auto c : cases) {
    FieldActor *a = At(1, 4, 4);
    SetActorFaceDir(a, DIR_UP);
    FldAct_SetAcmd(a, c.code);
    int f = 0;
    while (!FldAct_CheckAcmdEnd(a) && f < 200) {
      FldActSys_Update(sys_);
      f++;
    }
    EXPECT_EQ(FldAct_CheckAcmdEnd(a) ? f : -1, c.frames) << c.code;
    if (c.code == 176) {
      EXPECT_EQ(GetActorFaceDir(a), (u32)DIR_DOWN);
    }
    DeleteActor(a);
  }
}

} // namespace

// ---------------------------------------------------------------- movement codes

class MoveCodes : public ActorGridMove {
 protected:
  void SetUp() override {
    ActorGridMove::SetUp();
    hid_ = m2test::QuietInput();
  }
  // A person with the code, its walk area unlimited, its code started afresh.
  FieldActor *Person(u16 id, s32 x, s32 z, u32 code, u32 evType = 0, u32 dir = DIR_DOWN) {
    FieldActor *a = At(id, x, z);
    SetActorEvType(a, (u16)evType);
    ChangeActorDirection(a, (s32)dir);
    ChangeActorMoveCodeSeq(a, code);
    return a;
  }
  void TearDown() override {
    gEyeDistance = -2;
    ActorGridMove::TearDown();
  }
  void Keys(u32 pressed, u32 held) {
    QJL_HIDSetPressedKeys(hid_, pressed, pressed);
    QJL_HIDSetHeldKeys(hid_, held, held);
  }
  // Frames until the facing changes, or -1.
  int FramesToTurn(FieldActor *a, int limit) {
    const s32 was = GetActorFaceDir(a);
    for (int f = 1; f <= limit; f++) {
      FldActSys_Update(sys_);
      if ((s32)GetActorFaceDir(a) != was) return f;
    }
    return -1;
  }
  QJL_HID *hid_ = nullptr;
};

TEST_F(MoveCodes, EachRecordCarriesItsOwnNumberAndCode47IsEmpty) {
  for (u32 c = 0; c < FLDACT_MOVE_CODES; c++) {
    if (c == 47) {
      EXPECT_EQ(ACTOR_MOVE_CODE_FUNCTION_TABLES[c], nullptr);
      continue;
    }
    ASSERT_NE(ACTOR_MOVE_CODE_FUNCTION_TABLES[c], nullptr) << c;
    EXPECT_EQ(ACTOR_MOVE_CODE_FUNCTION_TABLES[c]->code, c);
  }
  // Code 47 given anyway runs no movement of its own.
  FieldActor *a = Person(1, 3, 3, 47);
  for (int f = 0; f < 200; f++) FldActSys_Update(sys_);
  EXPECT_EQ(GetActorFaceDir(a), (s32)DIR_DOWN);
  EXPECT_EQ(GetGPosX(a), 3);
}

TEST_F(MoveCodes, RotationAndSetLookups) {
  const struct {
    u32 code, dir, next;
  } cases[] = {{2, DIR_UP, DIR_RIGHT}, {2, DIR_LEFT, DIR_UP}, {6, DIR_LEFT, DIR_UP},
               {6, DIR_DOWN, 9},       {99, DIR_UP, 9},         {46, DIR_LEFT, DIR_RIGHT}};
  for (auto c : cases) EXPECT_EQ(FieldActorMovecode_GetNextDirInRotation(c.code, c.dir), c.next) << c.code;
  EXPECT_EQ(FieldActorMovecode_FindTableEnd(FieldActorMovecode_GetDirSet(5), 9), 3u);
  EXPECT_EQ(FieldActorMovecode_GetDirSet(39), nullptr);
  for (int i = 0; i < 50; i++) {
    const u32 d = FieldActorMovecode_GetRandomDirFromSet(FieldActorMovecode_GetDirSet(9), 9);
    EXPECT_TRUE(d == DIR_UP || d == DIR_DOWN) << d;
  }
}

TEST_F(MoveCodes, TrainersSeeOnlyARunningPlayerInRangeOnTheirHeight) {
  FieldActor *a = Person(1, 4, 4, 2, 1);
  SetActorUserParam(a, 3, 0);
  FieldActor *p = At(FLDACT_PLAYER_ID, 2, 4);
  struct Case {
    const char *what;
    u32 evType, acmd;
    s32 px, pz, py;
    u32 dir;
  } cases[] = {
      {"running left", 1, 90, 2, 4, 0, DIR_LEFT},    {"fast run, right", 2, 166, 7, 4, 0, DIR_RIGHT},
      {"below, same x", 1, 88, 4, 6, 0, DIR_DOWN},    {"above", 1, 88, 4, 1, 0, DIR_UP},
      {"walking", 1, 14, 2, 4, 0, 9},                 {"host's run maps back", 1, 197, 2, 4, 0, DIR_LEFT},
      {"out of range", 1, 90, 0, 4, 0, 9},            {"other height", 1, 90, 2, 4, 1, 9},
      {"not a trainer", 3, 90, 2, 4, 0, 9},
  };
  for (const Case &c : cases) {
    SetActorEvType(a, (u16)c.evType);
    SetNextActorAcmd(p, (u16)c.acmd);
    SetActorGPosX(p, c.px);
    SetActorGPosZ(p, c.pz);
    SetActorGPosY(p, c.py);
    EXPECT_EQ(FieldActorMovecode_GetSightDirToPlayer(a), c.dir) << c.what;
  }
  // Within a set: the seen direction when the set has it, else the nearer
  // axis the set has; a one-direction set never turns.
  SetActorEvType(a, 1);
  SetNextActorAcmd(p, 90);
  SetActorGPosY(p, 0);
  SetActorGPosX(p, 2);
  SetActorGPosZ(p, 3);
  u32 upDown[] = {0, 1, 9}, leftOnly[] = {2, 9}, upLeft[] = {0, 2, 9};
  EXPECT_EQ(FieldActorMovecode_GetSightDirToPlayer(a), (u32)DIR_LEFT);
  EXPECT_EQ(FieldActorMovecode_GetDirTowardPlayerInSet(a, upDown, 9), (u32)DIR_UP);
  EXPECT_EQ(FieldActorMovecode_GetDirTowardPlayerInSet(a, leftOnly, 9), 9u);
  EXPECT_EQ(FieldActorMovecode_GetDirTowardPlayerInSet(a, upLeft, 9), (u32)DIR_LEFT);
  DeleteActor(p);
  EXPECT_EQ(FieldActorMovecode_GetSightDirToPlayer(a), 9u);
}

TEST_F(MoveCodes, RandomTurnersTurnAndTheBTypeOnlyOnAPressBeside) {
  FieldActor *a = Person(1, 3, 3, 2);
  std::vector<s32> seen;
  for (int f = 0; f < 1000; f++) {
    FldActSys_Update(sys_);
    if (seen.empty() || seen.back() != (s32)GetActorFaceDir(a)) seen.push_back((s32)GetActorFaceDir(a));
  }
  EXPECT_GE(seen.size(), 3u);
  // Type 11: nothing without B; B pressed beside the player: the next of the
  // code's rotation.
  FieldActor *b = Person(2, 5, 5, 2, 11, DIR_UP);
  FieldActor *p = At(FLDACT_PLAYER_ID, 5, 6);
  EXPECT_EQ(FramesToTurn(b, 300), -1);
  Keys(KEY_B, KEY_B);
  FldActSys_Update(sys_);
  EXPECT_EQ(GetActorFaceDir(b), (s32)DIR_RIGHT);
  FldActSys_Update(sys_);
  EXPECT_EQ(GetActorFaceDir(b), (s32)DIR_DOWN);
  Keys(0, 0);
  SetActorGPosX(p, 5 + 30);
  Keys(KEY_B, KEY_B);
  EXPECT_EQ(FramesToTurn(b, 5), -1);
}

TEST_F(MoveCodes, RandomWalkersStayWhenBlockedAndTheBumpWalkerOnlyAtItsAreaEdge) {
  gT.attr[3][2] = gT.attr[3][4] = TILE_FLAG_BLOCKS << 16;
  FieldActor *a = Person(1, 3, 3, 5);
  for (int f = 0; f < 600; f++) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosX(a), 3);
  // Free ground: it walks.
  gT.attr[3][2] = gT.attr[3][4] = 0;
  bool moved = false;
  for (int f = 0; f < 600 && !moved; f++) {
    FldActSys_Update(sys_);
    moved = GetGPosX(a) != 3;
  }
  EXPECT_TRUE(moved);
  // The bump walker steps although the map blocks, but not past its area.
  gT.attr[5][2] = gT.attr[5][4] = TILE_FLAG_BLOCKS << 16;
  FieldActor *b = Person(2, 3, 5, 67);
  SetActorAreaW(b, 0);
  for (int f = 0; f < 600; f++) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosX(b), 3);
  SetActorAreaW(b, -1);
  moved = false;
  for (int f = 0; f < 600 && !moved; f++) {
    FldActSys_Update(sys_);
    moved = GetGPosX(b) != 3;
  }
  EXPECT_TRUE(moved);
}

TEST_F(MoveCodes, DashTypesWalkTwiceAsFastWhileBIsHeldBeside) {
  At(FLDACT_PLAYER_ID, 6, 6);
  for (bool held : {false, true}) {
    Keys(0, held ? (u32)KEY_B : 0u);
    FieldActor *a = Person(1, 3, 3, 5, 13);
    u32 walk = ACMD_NONE;
    for (int f = 0; f < 300 && walk == ACMD_NONE; f++) {
      FldActSys_Update(sys_);
      const u32 c = FldAct_GetAcmd(a);
      if (c >= 12 && c <= 19) walk = c & ~3u;
    }
    EXPECT_EQ(walk, held ? 16u : 12u);
    DeleteActor(a);
  }
}

TEST_F(MoveCodes, FixedFacersSpinnersAndSwingers) {
  FieldActor *f = Person(1, 1, 1, 16);
  FldActSys_Update(sys_);
  EXPECT_EQ(GetActorFaceDir(f), (s32)DIR_LEFT);
  SetActorFaceDir(f, DIR_UP);
  FldActSys_Update(sys_);
  EXPECT_EQ(GetActorFaceDir(f), (s32)DIR_UP);  // faced once only
  // Clockwise from down: left, up, right, each after the same wait.
  FieldActor *s = Person(2, 3, 3, 19);
  const int first = FramesToTurn(s, 100);
  EXPECT_GE(first, 24);
  EXPECT_LE(first, 26);
  EXPECT_EQ(GetActorFaceDir(s), (s32)DIR_LEFT);
  for (s32 d : {DIR_UP, DIR_RIGHT, DIR_DOWN}) {
    EXPECT_EQ(FramesToTurn(s, 100), first);
    EXPECT_EQ(GetActorFaceDir(s), d);
  }
  // The swinger turns back when it reaches its default facing.
  FieldActor *w = Person(3, 5, 5, 49, 0, DIR_LEFT);
  ASSERT_EQ(GetDefaultActorDir(w), (u16)DIR_DOWN);
  std::vector<s32> faces;
  for (int i = 0; i < 4; i++) {
    ASSERT_GT(FramesToTurn(w, 100), 0);
    faces.push_back(GetActorFaceDir(w));
  }
  EXPECT_EQ(faces, (std::vector<s32>{DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_RIGHT}));
}

TEST_F(MoveCodes, TrainerSpinnersHoldTowardARunningPlayerInSight) {
  FieldActor *s = Person(1, 3, 3, 19, 1);
  SetActorUserParam(s, 3, 0);
  FieldActor *p = At(FLDACT_PLAYER_ID, 1, 3);
  SetNextActorAcmd(p, 90);
  for (int f = 0; f < 100; f++) {
    FldActSys_Update(sys_);
    if (f >= 2) {
      EXPECT_EQ(GetActorFaceDir(s), (s32)DIR_LEFT) << f;
    }
  }
  // The player stops running: the spin goes on.
  SetNextActorAcmd(p, ACMD_NONE);
  EXPECT_GT(FramesToTurn(s, 40), 0);
}

TEST_F(MoveCodes, TriggerWaitGrantsTheParametersStepsPerPress) {
  FieldActor *a = Person(1, 3, 3, 0, 12);
  At(FLDACT_PLAYER_ID, 3, 4);
  u8 counter = 0;
  for (s32 steps : {2, 0}) {
    SetActorUserParam(a, steps, 1);
    Keys(0, 0);
    EXPECT_FALSE(FieldActorMovecode_UpdateTriggerWait(a, &counter));
    Keys(KEY_B, KEY_B);
    EXPECT_TRUE(FieldActorMovecode_UpdateTriggerWait(a, &counter));
    Keys(0, 0);
    for (s32 i = 1; i < steps; i++) EXPECT_TRUE(FieldActorMovecode_UpdateTriggerWait(a, &counter));
    EXPECT_FALSE(FieldActorMovecode_UpdateTriggerWait(a, &counter)) << steps;
  }
  SetActorEvType(a, 0);
  EXPECT_TRUE(FieldActorMovecode_UpdateTriggerWait(a, &counter));
}

TEST_F(MoveCodes, MirrorTurnLocksTheTurnedFacingForTheStep) {
  FieldActor *a = Person(1, 3, 3, 0, 8, DIR_UP);
  MoveCodeMirrorWork m{};
  FieldActorMovecode_InitMirrorSide(a, &m);
  EXPECT_EQ(m.side, 1);
  FieldActorMovecode_StartMirrorTurn(a, &m);
  EXPECT_EQ(GetActorFaceDir(a), (s32)DIR_LEFT);
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  FieldActorMovecode_EndMirrorTurn(a, &m);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  // A lock set before stays.
  SetActorFlag(a, FLDACT_FACE_LOCKED);
  FieldActorMovecode_StartMirrorTurn(a, &m);
  FieldActorMovecode_EndMirrorTurn(a, &m);
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
}

TEST_F(MoveCodes, WalkRepeatersLookOrTurnRoundAfterTheirReturns) {
  // With one return: once back on its old tile and still, it turns four
  // times and faces where it looked before; look-around sways left and right,
  // the turn-round types go round in their own order.
  const struct {
    u32 type;
    s32 first, turns;
  } cases[] = {{4, DIR_LEFT, 4}, {14, DIR_LEFT, 4}, {5, DIR_RIGHT, 4}, {20, DIR_RIGHT, 4}, {6, DIR_LEFT, 4}};
  u16 id = 1;
  for (auto c : cases) {
    FieldActor *a = Person(id++, 3, 3, 0, c.type, DIR_UP);
    SetActorUserParam(a, 1, 1);
    FieldActorMovecode_InitEventTypeProcThunk(a);
    EXPECT_FALSE(FieldActorMovecode_UpdateEventTypeProc(a));
    SetActorInitialGPosX(a, 2);  // left its tile
    EXPECT_FALSE(FieldActorMovecode_UpdateEventTypeProc(a));
    SetActorInitialGPosX(a, 3);  // and back
    EXPECT_FALSE(FieldActorMovecode_UpdateEventTypeProc(a));
    std::vector<s32> faces;
    int frames = 0;
    while (FieldActorMovecode_UpdateEventTypeProc(a) && frames < 200) {
      frames++;
      if (faces.empty() || faces.back() != (s32)GetActorFaceDir(a)) faces.push_back((s32)GetActorFaceDir(a));
    }
    EXPECT_LT(frames, 200) << c.type;
    ASSERT_FALSE(faces.empty()) << c.type;
    EXPECT_EQ(faces.front(), c.first) << c.type;
    EXPECT_GE((s32)faces.size(), c.turns - 1) << c.type;
    EXPECT_EQ(GetActorFaceDir(a), (s32)DIR_UP) << c.type;
    // Back to watching: the next frame's check does not take over.
    EXPECT_FALSE(FieldActorMovecode_UpdateEventTypeProc(a)) << c.type;
    DeleteActor(a);
  }
}

TEST_F(MoveCodes, FollowersStepIntoThePlayersLastTileWalkingAtItsSpeed) {
  FieldActor *p = At(FLDACT_PLAYER_ID, 3, 3);
  const struct {
    const char *what;
    bool steps;
    u16 playerAcmd, followerAcmd;
  } cases[] = {
      {"walk up", true, 12, 12},         {"run up: 4-frame walk", true, 88, 16},
      {"fast run: 6-frame walk", true, 163, 76}, {"turning in place", false, 0, ACMD_NONE},
      {"bumping a wall", false, 32, ACMD_NONE},  {"no command", true, ACMD_NONE, ACMD_NONE},
  };
  for (auto c : cases) {
    SetActorGPosZ(p, 3);
    SetActorInitialGPosZ(p, 3);
    SetNextActorAcmd(p, ACMD_NONE);
    FieldActor *f = Person(2, 3, 4, MOVE_CODE_FOLLOW_PLAYER);
    EXPECT_TRUE(CheckActorFlag(f, FLDACT_PLAYER_PASSES));
    if (c.steps) SetActorGPosZ(p, 2);
    SetNextActorAcmd(p, c.playerAcmd);
    FldActSys_Update(sys_);
    EXPECT_EQ(FldAct_GetAcmd(f), c.followerAcmd) << c.what;
    DeleteActor(f);
  }
}

TEST_F(MoveCodes, BackAndForthWalkersMarkTimeWhenBlockedAndTurnAtTheirAreaEdge) {
  FieldActor *b = At(9, 3, 4);
  FieldActor *a = Person(1, 3, 3, 20);
  SetActorAreaH(a, 1);
  FldActSys_Update(sys_);
  EXPECT_EQ(FldAct_GetAcmd(a), 32 + DIR_DOWN);
  for (int f = 0; f < 20; f++) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosZ(a), 3);
  EXPECT_EQ(FldAct_GetAcmd(a), 32 + DIR_DOWN);  // trying again
  DeleteActor(b);
  int f = 0;
  while (GetGPosZ(a) != 4 && f++ < 50) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosZ(a), 4);
  // z 5 is past its area: back up, and down again from home.
  std::vector<s32> zs;
  for (f = 0; f < 80; f++) {
    FldActSys_Update(sys_);
    if (zs.empty() || zs.back() != GetGPosZ(a)) zs.push_back(GetGPosZ(a));
  }
  EXPECT_GE(zs.size(), 3u);
  EXPECT_EQ(zs[1], 3);
  for (s32 z : zs) EXPECT_TRUE(z >= 2 && z <= 4) << z;
}

TEST_F(MoveCodes, RoutesKeepTheirLegWithinFourWhenTheLastLegMeetsTheEdge) {
  // Set 14 walks up, right, left, down. On leg 3 off home with the area's
  // edge below, the next leg is 0 (up), not a fifth one.
  FieldActor *a = Person(1, 3, 3, 21);
  SetActorAreaW(a, 1);
  SetActorAreaH(a, 1);
  FldActSys_Update(sys_);
  EXPECT_EQ(FldAct_GetAcmd(a), 12 + DIR_UP);
  DeleteActor(a);
  a = Person(1, 3, 3, 21);
  SetActorAreaW(a, 1);
  SetActorAreaH(a, 1);
  SetActorGPosZ(a, 4);
  SetActorInitialGPosZ(a, 4);
  GetNPCRailPosPtrAddr(a)[1] = 3;
  FldActSys_Update(sys_);
  EXPECT_EQ(GetNPCRailPosPtrAddr(a)[1], 0);
  EXPECT_EQ(FldAct_GetAcmd(a), 12 + DIR_UP);
}

// A trigger walker's counter, granted by a press of B beside it: byte 5 of
// a plain route's work, byte 6 of a reversing route's (whose byte 5 is its
// reverse flag).
TEST_F(MoveCodes, RouteWorksKeepTheTriggerCounterWhereTheirLayoutsSay) {
  At(FLDACT_PLAYER_ID, 3, 4);
  const struct {
    u32 code, at;
  } cases[] = {{21, 5}, {36, 5}, {37, 6}, {44, 6}};
  for (auto c : cases) {
    FieldActor *a = Person(1, 3, 3, c.code, 12);
    SetActorUserParam(a, 3, 1);
    Keys(KEY_B, KEY_B);
    FldActSys_Update(sys_);
    Keys(0, 0);
    const u8 *w = GetNPCRailPosPtrAddr(a);
    EXPECT_EQ(w[c.at], 2) << c.code;
    EXPECT_EQ(w[c.at == 5 ? 6 : 5], 0) << c.code;
    DeleteActor(a);
  }
}

TEST_F(MoveCodes, TurnersWithThePlayerAllFaceItsMotion) {
  FieldActor *p = At(FLDACT_PLAYER_ID, 6, 6);
  for (u32 code = 55; code <= 62; code++) {
    FieldActor *a = Person(1, 3, 3, code);
    EXPECT_EQ(GetActorFaceDir(a), (s32)DIR_UP) << code;
    for (u32 d : {DIR_LEFT, DIR_RIGHT, DIR_DOWN}) {
      SetActorMotionDir(p, (s32)d);
      for (int f = 0; f < 6; f++) FldActSys_Update(sys_);
      EXPECT_EQ(GetActorFaceDir(a), (s32)d) << code;
    }
    DeleteActor(a);
  }
}

TEST_F(MoveCodes, HidersKeepOutOfSightUntilBroughtOut) {
  FieldActor *a = Person(1, 3, 3, 51);
  VEC_Vec off;
  CopyActorWPosOffset(a, &off);
  EXPECT_EQ(off.y, -0x20000);
  FldActSys_Update(sys_);
  EXPECT_TRUE(CheckActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN));
  // After a reload the hider hides again, unless it was brought out.
  const VEC_Vec zero = {0, 0, 0};
  SetActorWPosOffset(a, &zero);
  FldAct_CallMoveReturnProc(a);
  CopyActorWPosOffset(a, &off);
  EXPECT_EQ(off.y, -0x20000);
  FieldActorMove_SetHideNoEffect(a);
  SetActorWPosOffset(a, &zero);
  ClearActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
  FldAct_CallMoveReturnProc(a);
  FldActSys_Update(sys_);
  CopyActorWPosOffset(a, &off);
  EXPECT_EQ(off.y, 0);
  EXPECT_FALSE(CheckActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN));
  // Others have no hide work to write into.
  FieldActor *w = Person(2, 5, 5, 3);
  u8 before[16];
  std::memcpy(before, GetNPCRailPosPtrAddr(w), 16);
  FieldActorMove_SetHideNoEffect(w);
  FieldActorMove_SetHideEffect(w, (FldEffTask *)w);
  EXPECT_EQ(std::memcmp(before, GetNPCRailPosPtrAddr(w), 16), 0);
  EXPECT_EQ(FieldActorMove_GetHideEffect(w), nullptr);
}

TEST_F(MoveCodes, ReversingWallWalkerSwitchesHandsAtItsAreaEdge) {
  for (int z = 0; z < 8; z++) gT.attr[z][4] = TILE_FLAG_BLOCKS << 16;
  FieldActor *a = Person(1, 3, 3, 66, 0, DIR_UP);
  SetActorAreaH(a, 1);
  u32 hand;
  std::memcpy(&hand, GetNPCRailPosPtrAddr(a) + 8, 4);
  EXPECT_EQ(hand, 1u);
  // Up along the wall on its right to the edge, then down with it on its left.
  std::vector<s32> zs;
  std::vector<u32> hands;
  for (int f = 0; f < 60; f++) {
    FldActSys_Update(sys_);
    if (!zs.empty() && zs.back() == GetGPosZ(a)) continue;
    zs.push_back(GetGPosZ(a));
    std::memcpy(&hand, GetNPCRailPosPtrAddr(a) + 8, 4);
    hands.push_back(hand);
  }
  ASSERT_GE(zs.size(), 3u);
  EXPECT_EQ(zs[0], 2);
  EXPECT_EQ(hands[0], 1u);
  EXPECT_EQ(zs[1], 3);
  EXPECT_EQ(hands[1], 0u);
  EXPECT_EQ(GetGPosX(a), 3);
  // The plain right-hand walker marks time at the edge instead.
  FieldActor *b = Person(2, 1, 3, 64, 0, DIR_UP);
  for (int z = 0; z < 8; z++) gT.attr[z][2] = TILE_FLAG_BLOCKS << 16;
  SetActorAreaH(b, 1);
  for (int f = 0; f < 60; f++) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosZ(b), 2);
  EXPECT_EQ(FldAct_GetAcmd(b) & ~3u, 28u);
}

TEST_F(MoveCodes, PairedTrainersFindEachOtherByZoneAndTrainer) {
  FieldActor *a = Person(1, 3, 3, 0, 1);
  FieldActor *b = Person(2, 4, 3, 0, 1);
  FieldActor *c = Person(3, 5, 3, 0, 1);
  SetActorSCRID(a, 3001);
  SetActorSCRID(b, 3001);
  SetActorSCRID(c, 3002);
  EXPECT_EQ(FindPairedTrainerActor(a), b);
  EXPECT_EQ(FindPairedTrainerActor(b), a);
  EXPECT_EQ(FindPairedTrainerActor(c), nullptr);
  SetActorEvType(a, 9);
  EXPECT_EQ(FindPairedTrainerActor(a), nullptr);
}

TEST_F(MoveCodes, ASpottingPatrollerHopsAndWalksItsPairedRouteFromTheMirroredLeg) {
  FieldActor *a = Person(1, 3, 3, 37, 10, DIR_UP);
  SetActorUserParam(a, 4, 0);
  gEyeDistance = 2;
  FldActSys_Update(sys_);
  EXPECT_EQ(FldAct_GetAcmd(a), 48 + DIR_UP);
  int f = 0;
  while (GetActorMoveCode(a) == 37 && f++ < 20) FldActSys_Update(sys_);
  gEyeDistance = -2;
  ASSERT_EQ(GetActorMoveCode(a), 38);
  EXPECT_EQ(GetNPCRailPosPtrAddr(a)[1], 3);  // leg 0 mirrored
  EXPECT_EQ(GetNPCRailPosPtrAddr(a)[0], 2);  // walking next
  // Without a sighting (type 0) it only walks its route.
  FieldActor *b = Person(2, 5, 5, 37, 0, DIR_UP);
  gEyeDistance = 2;
  FldActSys_Update(sys_);
  gEyeDistance = -2;
  EXPECT_EQ(GetActorMoveCode(b), 37);
  EXPECT_EQ(FldAct_GetAcmd(b), 12 + DIR_UP);
}

TEST_F(MoveCodes, APairedTrainerFollowsItsPartnerIntoTheTileItLeft) {
  FieldActor *lead = Person(1, 3, 3, 0, 1);
  FieldActor *a = Person(2, 3, 5, 0, 1);
  SetActorSCRID(lead, 3001);
  SetActorSCRID(a, 3001);
  ChangeActorMoveCodeSeq(a, MOVE_CODE_FOLLOW_TRAINER);
  // The partner right ahead: no step into it.
  SetActorGPosZ(lead, 4);
  SetActorInitialGPosZ(lead, 4);
  FldActSys_Update(sys_);
  EXPECT_EQ(FldAct_GetAcmd(a), ACMD_NONE);
  // The partner walked from (3, 3) to (3, 2): step up toward (3, 3).
  SetActorGPosZ(lead, 2);
  SetActorInitialGPosZ(lead, 3);
  FldActSys_Update(sys_);
  EXPECT_EQ(FldAct_GetAcmd(a), 12 + DIR_UP);
}
