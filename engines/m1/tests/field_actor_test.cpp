// The field's actor system over the kit's model archives: where a model's
// information comes from, the order in which actor tasks run, suspend and
// wake-up around a field, the deletion paths; the actor record's placement,
// directions and queries; actors made from zone records, and the strength
// rocks' saved places.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/actor_save.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"

using namespace QZ_NS;

namespace m1_field_actor_test {

// Runs the field actor system against the kit's model archives, with a new 64-slot system in sys_
// for each test of the fixture. Tests fill actor slots by hand or through zone records, attach a
// field where tasks and draws matter, then wake, suspend or delete and read back ids, flags and
// counts. Attaching and setting up the draw come before the wake-up that gives actors their tasks,
// and an ordinary close suspends before it detaches. The remaining tests place actors, query them
// by id, tile and height, and carry a pushed rock through a save block.
class FieldActorTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    UseKitArchive(romfix::ArchivePath(NPC_MDL_ARCHIVE).c_str());
    UseKitArchive(romfix::ArchivePath(NPC_MDL_CACHE_ARCHIVE).c_str());
    KitArchivePaths();
    // No save block is passed here. The rock test builds a system of its own that has one.
    sys_ = FldActSys_Create(0, 64, nullptr);
  }
  // The system is freed before the base fixture takes down what it was built on, the reverse of
  // SetUp.
  void TearDown() override {
    FldActSys_Free(sys_);
    M1Test::TearDown();
  }
  // A live actor in `slot`, as the zone load leaves one: not yet started.
  FldActor *Live(u32 slot, u16 uid, u16 moveCode = 0, u16 objCode = 11) {
    FldActor *a = &sys_->actors[slot];
    // Assigned, not or-ed, so FLDACT_MOVE_STARTED is clear and the next wake-up with a field
    // attached has to start the actor.
    a->status = FLDACT_IN_USE;
    a->uniqueId = uid;
    a->moveCode = moveCode;
    a->objCode = objCode;
    a->system = sys_;
    // The record is filled in by hand, so the live count must be raised by hand too. DeleteActor
    // lowers it again, and several tests compare liveCount after deletions.
    IncrementMMSysActorCount(sys_);
    return a;
  }
  // The draw is set up only after the field is attached. angle_ is handed over by address and
  // lives as long as the fixture, so it outlasts every attachment a test makes.
  void Attach() {
    FldActSys_AttachField(sys_, 0, nullptr, nullptr, nullptr, nullptr);
    FldActSys_InitDraw(sys_, &angle_);
  }
  // The unique ids of the actor tasks in the order the manager runs them.
  std::vector<u16> TaskOrder() const {
    // Walks the manager's linked list from the node after the head until it meets the head again
    // or a null. The manager is dereferenced unchecked, so call this only while a field is
    // attached.
    std::vector<u16> ids;
    const QJL_TCBMgr *mgr = sys_->tcbMgr;
    for (const QJL_TCB *t = mgr->head.next; t && t != &mgr->head; t = t->next)
      ids.push_back(((FldActor *)t->work)->uniqueId);
    return ids;
  }
  FldActSys *sys_ = nullptr;
  // Nonzero, so that the 0 read after a detach can be told from the angle of an attached field.
  u16 angle_ = 0x1234;
};

TEST_F(FieldActorTest, AModelComesFromTheZoneCacheThenALiveActorThenTheTable) {
  struct Case {
    const char *name;
    int cacheFile;  // -1: cleared
    u16 code;
    u8 drawType, width, height;
  } cases[] = {
      {"no cache: the table", -1, 11, 1, 1, 1},
      {"the cache's record first", 1, 11, 1, 3, 3},
      {"a code only the cache holds", 1, 40, 1, 1, 2},
      {"a code the cache lacks: the table", 1, 33, 16, 2, 1},
      {"a cache claiming 30 records is not searched", 2, 11, 1, 1, 1},
      {"an empty cache member", 0, 33, 16, 2, 1},
      {"a cache file past the buffer is read as far as it goes", 3, 11, 1, 3, 3},
      {"0x1000 is the table's record 223", -1, 0x1000, 2, 1, 1},
      {"an unknown code reads record 10", -1, 0x3000, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.cacheFile < 0)
      FldActSys_ClearCache(sys_);
    else
      LoadMModelSystemInfoCache(sys_, (u32)c.cacheFile);
    NPCMdlInfo info;
    // No case expects 0xEE, so a lookup that writes nothing fails even where zeros are the right
    // answer.
    std::memset(&info, 0xEE, sizeof info);
    GetNPCMdlInfoForOBJCODE(sys_, c.code, &info);
    EXPECT_EQ(info.bytes[NPC_MDL_DRAW_TYPE], c.drawType);
    EXPECT_EQ(info.bytes[NPC_MDL_COLL_W], c.width);
    EXPECT_EQ(info.bytes[NPC_MDL_COLL_H], c.height);
  }
  // A live actor's information serves before the table, not before the cache.
  FldActSys_ClearCache(sys_);
  FldActor *a = Live(5, 1, 0, 33);
  // The table gives code 33 a width of 2, as the cases above show, so a 9 can only have come from
  // the actor in slot 5.
  a->mdlInfo.bytes[NPC_MDL_COLL_W] = 9;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys_, 33, &info);
  EXPECT_EQ(info.bytes[NPC_MDL_COLL_W], 9);
}

TEST_F(FieldActorTest, TheCacheHandsOutOnlyTheRecordsItHolds) {
  LoadMModelSystemInfoCache(sys_, 2);
  EXPECT_EQ(GetMMSysMdlInfoCacheEntryCount(sys_), 30u);
  NPCMdlInfo info;
  // Indexes 0 and 24 are the ends of the 25 records that fit. Index 25 is still below the claimed
  // 30, yet it must leave the caller's buffer as it was.
  for (u32 i : {0u, 24u}) {
    std::memset(&info, 0xEE, sizeof info);
    GetMMSysMdlInfoCacheEntry(sys_, i, &info);
    EXPECT_EQ(info.bytes[NPC_MDL_DRAW_TYPE], 1) << i;
  }
  // 30 claimed, 25 fit in the buffer behind the codes.
  std::memset(&info, 0xEE, sizeof info);
  GetMMSysMdlInfoCacheEntry(sys_, 25, &info);
  EXPECT_EQ(info.bytes[0], 0xEE);
}

TEST_F(FieldActorTest, ThePlayerRunsFirstTheFollowersLastOthersInCreationOrder) {
  Live(0, 1, MOVE_CODE_FOLLOW_A);
  Live(1, 2);
  Live(2, FLDACT_PLAYER_ID);
  Live(3, 3, MOVE_CODE_FOLLOW_B);
  Live(4, 4);
  Attach();
  FldActSys_WakeUpAllActors(sys_);
  // By slot the ids are 1, 2, player, 3, 4. The player moves to the front, 2 and 4 keep their
  // order, and 1 and 3, which have follow codes, go behind them in slot order.
  EXPECT_EQ(TaskOrder(), (std::vector<u16>{FLDACT_PLAYER_ID, 2, 4, 1, 3}));
}

TEST_F(FieldActorTest, AnActorMadeWhileDetachedStartsAtTheWakeUpAndSuspendsWithTheField) {
  FldActor *a = Live(7, 9);
  a->moveFlags = FLDACT_MV_SHADOW | FLDACT_MV_SPLASHED;
  FldActSys_WakeUpAllActors(sys_);  // detached: no task manager yet
  EXPECT_EQ(a->task, nullptr);
  // This call and the next run with no field attached and must get through without a task manager
  // or field resources.
  FldActSys_SuspendAllActors(sys_);
  FldActSys_FreeFieldResources(sys_);
  FldAct_Reset(a);
  a = Live(7, 9);

  Attach();
  EXPECT_EQ(CheckMMSysFlag(sys_, FLDACTSYS_ATTACHED | FLDACTSYS_DRAW_INITED), FLDACTSYS_ATTACHED | FLDACTSYS_DRAW_INITED);
  EXPECT_EQ(FldActSys_GetCameraAngle(sys_), 0x1234);
  // The same call that gave no task while detached now creates the task, starts the movement and
  // creates the draw.
  FldActSys_WakeUpAllActors(sys_);
  EXPECT_NE(a->task, nullptr);
  EXPECT_TRUE(a->status & FLDACT_MOVE_STARTED);
  EXPECT_TRUE(FldAct_IsDrawCreated(a));
  const u32 started = FLDACT_MV_START | FLDACT_MV_TERRAIN_REFRESH;
  EXPECT_EQ(a->moveFlags & started, started);

  // Suspending takes the task away but leaves the actor in its slot. The two flags record that
  // movement and draw are on hold, and the wake-up on the next field clears them.
  FldActSys_SuspendAllActors(sys_);
  EXPECT_EQ(a->task, nullptr);
  EXPECT_EQ(a->moveFlags & (FLDACT_MV_SUSPENDED | FLDACT_MV_DRAW_SUSPENDED),
            (u32)(FLDACT_MV_SUSPENDED | FLDACT_MV_DRAW_SUSPENDED));
  FldActSys_DetachField(sys_);
  EXPECT_EQ(CheckMMSysFlag(sys_, FLDACTSYS_ATTACHED | FLDACTSYS_DRAW_INITED), 0u);
  EXPECT_EQ(FldActSys_GetCameraAngle(sys_), 0);
  Attach();
  // Set by hand just before the wake-up, which must leave no bit of FLDACT_MV_EFFECTS behind.
  a->moveFlags |= FLDACT_MV_REFLECTING;
  FldActSys_WakeUpAllActors(sys_);
  EXPECT_EQ(a->moveFlags & (FLDACT_MV_SUSPENDED | FLDACT_MV_DRAW_SUSPENDED | FLDACT_MV_EFFECTS), 0u);
  EXPECT_NE(a->task, nullptr);
  FldActSys_DetachField(sys_);
}

// A field closed before its draw began never suspends its actors: their
// tasks go with the manager, and the next field gives them new ones.
TEST_F(FieldActorTest, AFieldClosedBeforeItsDrawLeavesNoActorATaskThatIsGone) {
  FldActor *a = Live(0, 1);
  // Attached directly and not through Attach, because this case needs a field whose draw was never
  // set up.
  FldActSys_AttachField(sys_, 0, nullptr, nullptr, nullptr, nullptr);
  FldActSys_WakeUpAllActors(sys_);
  ASSERT_NE(a->task, nullptr);
  FldActSys_SuspendAllActors(sys_);  // draw not initialised: does nothing
  FldActSys_DetachField(sys_);
  // The suspend did nothing, so it is the detach that must clear the pointer. The DeleteActor that
  // follows would otherwise work on a task that went with its manager.
  EXPECT_EQ(a->task, nullptr);
  DeleteActor(a);
  EXPECT_EQ(sys_->liveCount, 0);
}

TEST_F(FieldActorTest, DeletionsAndMovementSwitchesKeepWhatTheyMust) {
  FldActor *kept = Live(0, FLDACT_PLAYER_ID);
  // This status spares the actor from DeleteAllActors, but not from FldActSys_DeleteAllActors at
  // the end of the test.
  kept->status |= FLDACT_KEEP_ON_SWAP;
  FldActor *ignoring = Live(1, 2);
  FldAct_SetIgnoreDisableAll(ignoring, TRUE);
  Live(2, 3);
  Attach();
  FldActSys_WakeUpAllActors(sys_);

  DisableAllActorsMovement(sys_);
  EXPECT_TRUE(IsActorMovementDisabled(kept));
  EXPECT_FALSE(IsActorMovementDisabled(ignoring));
  // The disabling passed this actor over, so the flag is set by hand. Enabling must still clear
  // it: the exemption holds for disabling only.
  ignoring->moveFlags |= FLDACT_MV_DISABLED;
  EnableAllActorsMovement(sys_);
  EXPECT_FALSE(IsActorMovementDisabled(kept));
  EXPECT_FALSE(IsActorMovementDisabled(ignoring));

  DeleteAllActors(sys_);
  EXPECT_TRUE(FldAct_IsInUse(kept));
  EXPECT_FALSE(FldAct_IsInUse(ignoring));
  EXPECT_EQ(sys_->liveCount, 1);
  EXPECT_EQ(TaskOrder(), std::vector<u16>{FLDACT_PLAYER_ID});
  // Slot 0 still holds the player, so the search stops at slot 1, which the deletion has just
  // emptied.
  EXPECT_EQ(GetPtrToFirstFreeActorSlot(sys_), &sys_->actors[1]);
  FldActSys_DeleteAllActors(sys_);
  EXPECT_EQ(sys_->liveCount, 0);
  FldActor *none = nullptr;
  u32 index = 0;
  // With no slot in use, the walk from index 0 ends on its first call.
  EXPECT_FALSE(NextActor(sys_, &none, &index));
  FldActSys_DetachField(sys_);
}

TEST_F(FieldActorTest, PlacingFromWorldUnitsTruncatesTowardZeroAndFreesTheCommand) {
  struct Case {
    FX_fx32 world;
    // A tile is 0x10000 world units. -0x18000 is -1.5 tiles and gives -1, where rounding down
    // would give -2. 0x1FFFFF is just short of 32 tiles and gives 31.
    s16 grid;
  } cases[] = {{-1, 0}, {-0x10000, -1}, {-0x18000, -1}, {0x18000, 1}, {0x1FFFFF, 31}};
  FldActor *a = Live(0, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.world);
    // A command and its flags are planted anew for each case, so the checks below prove that
    // placing drops the command and leaves FLDACT_MV_START as the only movement flag.
    a->acmd = 12;
    a->moveFlags = FLDACT_MV_ACMD_SET | FLDACT_MV_MOVING | FLDACT_MV_END;
    const VEC_Vec pos = {c.world, c.world, c.world};
    SetActorWPosAll(a, &pos, 3);
    EXPECT_EQ(GetGPosX(a), c.grid);
    EXPECT_EQ(FldAct_GetGPosY(a), c.grid);
    EXPECT_EQ(FldAct_GetInitGPosZ(a), c.grid);
    EXPECT_EQ(FldAct_GetAcmd(a), (s32)FLDACT_NO_ACMD);
    EXPECT_EQ(a->moveFlags, (u32)FLDACT_MV_START);
  }
  // Tile -2 is centred at -0x20000 + 0x8000 = -0x18000, or -1.5 tiles, which is why it reads back
  // as -1 below. The height gets no half tile added.
  SetActorGPos(a, -2, 1, 5, 1);
  EXPECT_EQ(a->wpos.x, -2 * 0x10000 + 0x8000);
  EXPECT_EQ(a->wpos.y, 0x10000);
  EXPECT_EQ(a->wpos.z, 5 * 0x10000 + 0x8000);
  EXPECT_EQ(GetGPosX(a), -1);  // the centre of tile -2 truncates toward zero
  // The draw position adds every offset, the model's in whole units.
  a->wposOffset = {1, 2, 3};
  // Each offset has its own decimal place, so a wrong sum shows which one was left out: x is 1 +
  // 10 + 100 = 111. For y, 222 and the model's -2 * 4096 make -7970.
  a->outerDrawOffset = {10, 20, 30};
  a->attrDrawOffset = {100, 200, 300};
  a->posOffset[1] = -2;
  VEC_Vec at;
  CopyActorPosAllAdd(a, &at);
  EXPECT_EQ(at.x, a->wpos.x + 111);
  EXPECT_EQ(at.y, a->wpos.y + 222 - 2 * 4096);
  EXPECT_EQ(at.z, a->wpos.z + 333);
}

TEST_F(FieldActorTest, DirectionsHonourTheFaceLockAndUserParametersTheirRange) {
  FldActor *a = Live(0, 1);
  SetActorFaceDir(a, 2);
  a->status |= FLDACT_FACE_LOCKED;
  // With the face locked, only the motion direction takes the 3. The facing stays 2 and the last
  // facing stays 0.
  ChangeActorDirection(a, 3);
  EXPECT_EQ(GetActorFaceDir(a), 2);
  EXPECT_EQ(GetActorLastFaceDir(a), 0);
  EXPECT_EQ(GetActorMotionDir(a), 3);
  SetActorUserParam(a, 7, 2);
  // Indexes 0 to 2 are valid. The value 9 is nonzero so that a stray write would show in the field
  // checked below.
  SetActorUserParam(a, 9, 3);
  EXPECT_EQ(GetActorUserParam(a, 2), 7);
  EXPECT_EQ(GetActorUserParam(a, 3), 0);
  EXPECT_EQ(a->acmd, 0);  // index 3 wrote nothing past the parameters
}

TEST_F(FieldActorTest, QueriesFindTheLowerSlotAndStopAtSixteen) {
  // Seventeen actors share tile 4, 6 in slots 2 to 18, one more than a list takes. The full list
  // therefore ends with slot 17, and slot 18 is left out.
  for (u32 slot = 0; slot < 17; slot++) {
    FldActor *a = Live(slot + 2, slot == 0 ? 5 : (u16)(100 + slot));
    SetActorGPos(a, 4, 0, 6, 0);
    // Written after SetActorGPos, which sets the height as well. Each actor stands 0x8000 above
    // the one before.
    a->wpos.y = (FX_fx32)slot * 0x8000;
  }
  Live(30, 5);  // the same id in a higher slot
  EXPECT_EQ(FindFieldActor(sys_, 5), &sys_->actors[2]);
  EXPECT_EQ(FindPlayerFieldActor(sys_), nullptr);
  FldActorList list;
  EXPECT_EQ(GetAllActorsOverGPos(sys_, 4, 6, FALSE, &list), 16u);
  EXPECT_EQ(list.actors[15], &sys_->actors[17]);
  // Height 0x18000 is 3 * 0x8000, which is the actor in slot 2 + 3 = 5. The difference must be
  // smaller than the range given: 0x14000 lies exactly 0x4000 from both 0x10000 and 0x18000, and
  // finds nobody.
  EXPECT_EQ(FindActorByGPos(sys_, 4, 6, 0x18000, 0x4000, FALSE), &sys_->actors[5]);
  EXPECT_EQ(FindActorByGPos(sys_, 4, 6, 0x18000, 0x1, FALSE), &sys_->actors[5]);
  EXPECT_EQ(FindActorByGPos(sys_, 4, 6, 0x14000, 0x4000, FALSE), nullptr);  // 0x4000 off both ways
  EXPECT_EQ(GetFirstActorOnGPos(sys_, 5, 6, FALSE), nullptr);
  // A step's tile being left still counts when asked.
  FldActor *walker = &sys_->actors[2];
  // The walker is now on tile 5 with tile 4 as the one it left. Asking for left tiles finds it on
  // tile 4 first, since its slot is the lowest; otherwise the answer there is slot 3.
  adjustXPos(walker, 1);
  EXPECT_EQ(GetFirstActorOnGPos(sys_, 5, 6, FALSE), walker);
  EXPECT_EQ(GetFirstActorOnGPos(sys_, 4, 6, TRUE), walker);
  EXPECT_EQ(GetFirstActorOnGPos(sys_, 4, 6, FALSE), &sys_->actors[3]);
  // Identity and a shared appearance.
  u16 id[3];
  FldAct_GetIdentity(walker, id);
  EXPECT_TRUE(FldAct_CheckIdentity(walker, id));
  // The unique id is unchanged, so a different zone alone is enough to break the identity.
  walker->zoneId = 1;
  EXPECT_FALSE(FldAct_CheckIdentity(walker, id));
  EXPECT_TRUE(FldAct_CheckObjCodeShared(walker, 11));
  EXPECT_FALSE(FldAct_CheckObjCodeShared(walker, 12));
  EXPECT_FALSE(FldAct_CheckObjCodeShared(walker, FLDACT_NO_OBJCODE));
}

TEST_F(FieldActorTest, ANewAppearanceTakesItsSizeAndOffsetsFromTheTable) {
  FldActor *a = Live(0, 1);
  Attach();
  FldActSys_WakeUpAllActors(sys_);
  ASSERT_TRUE(FldAct_IsDrawCreated(a));
  // Code 33 is 2 by 1 with draw type 16. The draw still counts as created although it has no draw
  // functions, so a null drawFuncs does not mean a missing draw.
  FldAct_UpdateBlInfoForNewObjCode(a, 33);
  EXPECT_EQ(a->objCode, 33);
  EXPECT_EQ(GetActorCollWidth(a), 2u);
  EXPECT_EQ(GetActorCollHeight(a), 1u);
  EXPECT_TRUE(FldAct_IsDrawCreated(a));
  EXPECT_EQ(a->drawFuncs, nullptr);  // draw type 16 draws nothing
  FldAct_UpdateBlInfoForNewObjCode(a, 11);
  EXPECT_EQ(a->posOffset[1], 2);
  EXPECT_EQ(a->posOffset[2], -1);
  FldActSys_DetachField(sys_);
}

// Everything not set here is zero, so the script id, spawn flag and parameters are 0 until a test
// changes them. The height 0x20000 reads back as grid height 2.
ZoneNPC Record(u16 uid, u16 objCode, u16 x, u16 z) {
  ZoneNPC r{};
  r.uniqueId = uid;
  r.objCode = objCode;
  r.dir = 2;
  r.walkWidth = r.walkHeight = 0xFFFF;
  ZoneNPC_SetGridPos(&r, x, z, 0x20000);
  return r;
}

TEST_F(FieldActorTest, ZoneRecordsSpawnByTheirFlagsAndScripts) {
  static EventWork work;
  // The work is static and keeps its contents if the test is repeated in one process, so it is
  // zeroed by hand.
  std::memset(&work, 0, sizeof work);
  ZoneNPC records[3] = {Record(1, 11, 3, 4), Record(2, 11, 5, 6), Record(3, 11, 7, 8)};
  records[0].scriptId = FLDACT_NO_SCRIPT;  // shown whatever its flag
  records[0].spawnFlag = records[1].spawnFlag = 100;
  records[2].spawnFlag = 101;
  // Flag 100 hides record 2. Record 1 has the same flag but no script and appears anyway, and
  // record 3 appears because 101 is clear, which makes two live actors.
  EventWork_FlagSet(&work, 100);
  SpawnAllZoneNPCs(sys_, records, 7, 3, &work);
  EXPECT_NE(FindFieldActor(sys_, 1), nullptr);
  EXPECT_EQ(FindFieldActor(sys_, 2), nullptr);
  FldActor *a = FindFieldActor(sys_, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(sys_->liveCount, 2);
  EXPECT_EQ(GetActorZoneID(a), 7);
  EXPECT_EQ(GetActorFaceDir(a), 2);
  EXPECT_EQ(a->wpos.x, (7 << 16) + 0x8000);
  EXPECT_EQ(FldAct_GetGPosY(a), 2);
  EXPECT_EQ(a->moveFlags & (FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH),
            (u32)(FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH));
  EXPECT_EQ(a->task, nullptr) << "detached: no task until the wake-up";
  EXPECT_EQ(GetActorCollWidth(a), 1u);
  EXPECT_EQ(a->posOffset[1], 2) << "the table's model";
  // By id only a record with a script whose flag is clear.
  EXPECT_EQ(SpawnZoneNPCByUID(sys_, records, 7, 3, &work, 1), nullptr);
  EXPECT_EQ(SpawnZoneNPCByUID(sys_, records, 7, 3, &work, 2), nullptr);
  // Nothing else changes between the two calls for id 2, so the flag alone held it back.
  EventWork_FlagReset(&work, 100);
  EXPECT_NE(SpawnZoneNPCByUID(sys_, records, 7, 3, &work, 2), nullptr);
}

TEST_F(FieldActorTest, WorkCodesAndSizedObjectsTakeTheirValues) {
  static EventWork work;
  std::memset(&work, 0, sizeof work);
  *EventWork_GetWkPtr(&work, 0x4028) = 33;
  // Code 170 takes its appearance from work value 0x4028, set to 33 above. The variant that gets
  // no event work answers OBJCODE_UNKNOWN.
  ZoneNPC r = Record(1, 170, 3, 4);
  EXPECT_EQ(CreateNewActorByEntity(sys_, &r, 7, &work)->objCode, 33);
  r.uniqueId = 2;
  EXPECT_EQ(CreateNewActorByEntityNoWKOBJCODE(sys_, &r, 7)->objCode, OBJCODE_UNKNOWN);
  ZoneNPC sized = Record(3, OBJCODE_SIZED, 3, 4);
  // The width is read from the low byte, and a width of 0 becomes 1. The height comes from the
  // next parameter.
  sized.params[0] = 0x100;  // low byte 0
  sized.params[1] = 3;
  FldActor *a = CreateNewActorByEntity(sys_, &sized, 7, &work);
  EXPECT_EQ(GetActorCollWidth(a), 1u);
  EXPECT_EQ(GetActorCollHeight(a), 3u);
  FldActor *made = CreateNewActorByParam(sys_, 9, 10, 1, 4, 11, 0, 7);
  EXPECT_EQ(GetGPosX(made), 9);
  EXPECT_EQ(GetActorFaceDir(made), 1);
  EXPECT_EQ(FldAct_GetSCRID(made), 0);
}

TEST_F(FieldActorTest, APushedRockComesBackWhereItWasLeft) {
  // A block full of 0xFF stands for a save in which no rock was moved. Its 360 bytes make 30 slots
  // of 12.
  std::vector<u8> block(360, 0xFF);
  // The test owns the block, and the system made over it is freed before the block goes out of
  // scope.
  FldActSys *sys = FldActSys_Create(0, 8, block.data());
  ZoneNPC rock = Record(20, OBJCODE_STRENGTH_ROCK, 3, 4);
  FldActor *a = CreateNewActorByEntity(sys, &rock, 7, nullptr);
  EXPECT_FALSE(IsActorLastPositionInSaveData(a)) << "an empty save has no rock moved";
  EXPECT_EQ(GetActorSaveDataPositionSlotID(a), 4u);
  SetActorGPos(a, 6, 2, 4, 0);
  // Saving reads the live actor's position, so it has to come before the deletion.
  SaveActorStrengthRockPosition(a);
  DeleteActor(a);
  // The record still says tile 3, so the 6 read back can only come from the save block.
  a = CreateNewActorByEntity(sys, &rock, 7, nullptr);
  EXPECT_EQ(GetGPosX(a), 6);
  EXPECT_EQ(GetActorDefaultGPosX(a), 3) << "the default stays the record's";
  EXPECT_EQ(a->status & (FLDACT_NO_COLLISION | FLDACT_NO_HEIGHT), (u32)(FLDACT_NO_COLLISION | FLDACT_NO_HEIGHT));
  EXPECT_TRUE(IsSavedStrengthRockAtPos(sys, &a->wpos));
  // A row naming a slot past the save's 30 keeps nothing; another zone's rock has no row.
  ZoneNPC past = Record(21, OBJCODE_STRENGTH_ROCK, 3, 5), other = Record(20, 8195, 3, 6);
  FldActor *b = CreateNewActorByEntity(sys, &past, 7, nullptr);
  EXPECT_EQ(GetActorSaveDataPositionSlotID(b), (u32)STRENGTH_ROCK_NO_SLOT);
  SaveActorStrengthRockPosition(b);
  // The id is again 20, but in zone 8 no row matches, so the actor starts on its record's tile 3.
  EXPECT_EQ(CreateNewActorByEntity(sys, &other, 8, nullptr)->currentGrid[0], 3);
  // Only the first rock wrote its 12-byte slot. The count works because none of the bytes written
  // is 0xFF.
  EXPECT_EQ(std::count(block.begin(), block.end(), 0xFF), 360 - 12);
  FldActSys_Free(sys);
}

TEST(FieldActorRecord, SightTypesAreTheTrainerKinds) {
  for (u32 type = 0; type < 16; type++) {
    // Types 4 to 8 and 11 to 13 all become 1. The others come back unchanged, so type 1 also
    // answers 1.
    const bool trainer = (type >= 4 && type <= 8) || (type >= 11 && type <= 13);
    EXPECT_EQ(EvType_GetSightType(type), trainer ? 1u : type) << type;
  }
}

} // namespace m1_field_actor_test
