// The field's effect manager over the kit's effect archive: the object
// pool (a full pool, reused slots, draw order, objects that end
// themselves, oversized work), kind loading and freeing, the luminance
// filter of the billboard kinds; then the running field: shadows under the
// kit's people, footprints the pacer leaves that fade and go, and the grass
// it stirs on its east tile.
#include <cstring>
#include <set>
#include <vector>

#include "m1_field_run.h"
#include "m1_g3d_test.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/billboard_sys.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_player.h"
#include "m1/field_effects.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_actor.h"
#include "m1/game_system.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_effects_test {

enum : HeapID { HEAP = 0 };

// What the test kind's callbacks saw, by slot.
struct Seen {
  std::vector<int> inits, deletes, draws;
  int endInUpdate = -1;  // the slot whose object ends in its next update
};
Seen &Log() {
  static Seen s;
  return s;
}
int SlotOf(FieldTerrainEffectTCB *o) { return (int)(o - o->store->objects); }
void TestInit(FieldTerrainEffectTCB *o, void *) { Log().inits.push_back(SlotOf(o)); }
void TestDelete(FieldTerrainEffectTCB *o, void *) { Log().deletes.push_back(SlotOf(o)); }
void TestUpdate(FieldTerrainEffectTCB *o, void *) {
  if (SlotOf(o) == Log().endInUpdate) FieldEffects_DeleteObject(o);
}
void TestDraw(FieldTerrainEffectTCB *o, void *) { Log().draws.push_back(SlotOf(o)); }
const FieldEffectObjHeader kTestHeader = {FIELD_EFFECT_WORK_SIZE, TestInit, TestDelete, TestUpdate, TestDraw};

class FieldEffectsTest : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    UseKitArchive(romfix::ArchivePath(m1kit::kEffectArchive).c_str());
    Log() = Seen{};
    blocks_ = QJL_HeapGetAllocationCount(HEAP);
    std::memset((void *)&field_, 0, sizeof field_);
    field_.heapId = HEAP;
    field_.effectBillboards = BlActSys_Create(58, 80, nullptr, HEAP);
    field_.wildBillboards = BlActSys_Create(30, 40, nullptr, HEAP);
  }
  void TearDown() override {
    BlActSys_Free(field_.effectBillboards);
    BlActSys_Free(field_.wildBillboards);
    EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks_) << "everything made is given back";
    KitG3dArchiveTest::TearDown();
  }
  FieldEffects *Manager(u32 handles = FIELD_EFFECT_HANDLES) {
    FieldEffects *m = FieldEffects_Create(&field_, handles, HEAP);
    FieldEffects_TCBManagerInit(m, FIELD_EFFECT_TASKS);
    return m;
  }
  Field field_;
  u16 blocks_ = 0;
};

// 94 objects fill the pool: the next start runs nothing and answers null;
// the lowest freed slot is taken first, and the draw goes by slot, not by
// the order of the starts.
TEST_F(FieldEffectsTest, AFullPoolRefusesAStartAndReusesTheLowestFreedSlot) {
  FieldEffects *m = Manager();
  std::vector<FieldTerrainEffectTCB *> live;
  const VEC_Vec at = {1, 2, 3};
  for (u32 i = 0; i < FIELD_EFFECT_TASKS; i++) live.push_back(FieldEffects_TCBCreate(m, &kTestHeader, &at, 7, nullptr, 0));
  EXPECT_EQ(Log().inits.size(), (size_t)FIELD_EFFECT_TASKS) << "each init ran before its start returned";
  EXPECT_EQ(FieldEffects_TCBCreate(m, &kTestHeader, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(Log().inits.size(), (size_t)FIELD_EFFECT_TASKS) << "a refused start runs no init";
  VEC_Vec pos;
  FieldEffects_GetObjectPos(live[3], &pos);
  EXPECT_EQ(pos.z, 3);
  EXPECT_EQ(FieldEffects_GetObjectMode(live[3]), 7u);

  FieldEffects_DeleteObject(live[40]);
  FieldEffects_DeleteObject(live[9]);
  EXPECT_EQ(Log().deletes, (std::vector<int>{40, 9}));
  EXPECT_EQ(FieldEffects_TCBCreate(m, &kTestHeader, nullptr, 0, nullptr, 0), live[9]);
  EXPECT_EQ(FieldEffects_TCBCreate(m, &kTestHeader, nullptr, 0, nullptr, 0), live[40]);
  FieldEffects_GetObjectPos(live[9], &pos);
  EXPECT_EQ(pos.z, 0) << "a start without a position leaves the slot's cleared";
  FieldEffects_Draw(m);
  std::vector<int> order(FIELD_EFFECT_TASKS);
  for (u32 i = 0; i < FIELD_EFFECT_TASKS; i++) order[i] = (int)i;
  EXPECT_EQ(Log().draws, order);

  // Every object operation takes null.
  FieldEffects_DeleteObject(nullptr);
  FieldEffects_GetObjectPos(nullptr, &pos);
  EXPECT_EQ(FieldEffects_GetObjectWork(nullptr), nullptr);
  Log().deletes.clear();
  FieldEffects_Free(m);
  EXPECT_EQ(Log().deletes.size(), (size_t)FIELD_EFFECT_TASKS) << "the manager's end ends every live object";
}

// An object that ends itself in its update is not drawn that frame; a
// second delete of its slot runs no callback; a header asking for more
// work than the slot holds starts nothing.
TEST_F(FieldEffectsTest, ObjectsThatEndThemselvesAreNotDrawnAndOversizedWorkStartsNothing) {
  FieldEffects *m = Manager();
  FieldTerrainEffectTCB *a = FieldEffects_TCBCreate(m, &kTestHeader, nullptr, 0, nullptr, 0);
  FieldTerrainEffectTCB *b = FieldEffects_TCBCreate(m, &kTestHeader, nullptr, 0, nullptr, 0);
  Log().endInUpdate = SlotOf(a);
  FieldEffects_Update(m);
  FieldEffects_Draw(m);
  EXPECT_EQ(Log().draws, (std::vector<int>{SlotOf(b)}));
  EXPECT_EQ(Log().deletes, (std::vector<int>{SlotOf(a)}));
  FieldEffects_DeleteObject(a);
  EXPECT_EQ(Log().deletes.size(), 1u) << "a free slot is not ended again";

  FieldEffectObjHeader big = kTestHeader;
  big.workSize = FIELD_EFFECT_WORK_SIZE + 1;
  Log().inits.clear();
  EXPECT_EQ(FieldEffects_TCBCreate(m, &big, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_TRUE(Log().inits.empty());
  FieldEffects_Free(m);
}

// Kinds load into the first free handle in list order; a count of 0, an
// id no row carries, a kind loaded already or a full table load nothing;
// freeing a kind never loaded changes nothing.
TEST_F(FieldEffectsTest, LoadTakesFreeHandlesAndRefusesWhatItCannotHold) {
  FieldEffects *m = Manager(2);
  const u32 ids[] = {FLDEFF_RIPPLE, 30, FLDEFF_RIPPLE, FLDEFF_SWAMP, FLDEFF_SHADOW};
  FieldEffects_Load(m, ids, 0);
  EXPECT_EQ(m->handles[0].id, (u32)FLDEFF_NONE);
  FieldEffects_Load(m, ids, 5);
  EXPECT_EQ(m->handles[0].id, (u32)FLDEFF_RIPPLE);
  EXPECT_EQ(m->handles[1].id, (u32)FLDEFF_SWAMP);
  EXPECT_FALSE(FieldEffects_IsLoaded(m, FLDEFF_SHADOW)) << "no handle was left";
  EXPECT_FALSE(FieldEffects_IsLoaded(m, 30));
  EXPECT_NE(FieldEffects_GetHandleData(m, FLDEFF_RIPPLE), nullptr);
  EXPECT_EQ(FieldEffects_GetHandleData(m, FLDEFF_GRASS), nullptr);

  FieldEffects_FreeEffect(m, FLDEFF_GRASS);
  FieldEffects_FreeEffect(m, FLDEFF_RIPPLE);
  EXPECT_FALSE(FieldEffects_IsLoaded(m, FLDEFF_RIPPLE));
  FieldEffects_Load(m, &ids[4], 1);
  EXPECT_EQ(m->handles[0].id, (u32)FLDEFF_SHADOW) << "the freed handle is taken again";
  FieldEffects_Free(m);
}

// The palettes the filter was given since the case began.
std::vector<const u16 *> &Filtered() {
  static std::vector<const u16 *> f;
  return f;
}
}  // namespace m1_field_effects_test

extern "C" u32 __real__ZN3kmv20ColorFilter_ApplyLUTEPtjPKh(u16 *colours, u32 count, const u8 *table);
extern "C" u32 __wrap__ZN3kmv20ColorFilter_ApplyLUTEPtjPKh(u16 *colours, u32 count, const u8 *table) {
  m1_field_effects_test::Filtered().push_back(colours);
  return __real__ZN3kmv20ColorFilter_ApplyLUTEPtjPKh(colours, count, table);
}

namespace m1_field_effects_test {

// With a luminance table the ripple's palette goes through it and the
// shadow's does not; without one nothing does.
TEST_F(FieldEffectsTest, TheLuminanceTableFiltersTheRippleButNotTheShadow) {
  const auto paletteOf = [](BlActSys *bb, u16 texMat) {
    return (const u16 *)QJL_G3DResGetTexPaletteData(
        BlActSys_GetScene(bb)->materials[BlActSys_GetTexMatMaterial(bb, texMat)].resource);
  };
  const u32 ids[] = {FLDEFF_SHADOW, FLDEFF_RIPPLE};
  u8 table[32];
  std::memset(table, 5, sizeof table);
  for (const u8 *t : {(const u8 *)table, (const u8 *)nullptr}) {
    FieldEffects *m = Manager();
    FieldEffects_SetLuminanceTable(m, t);
    Filtered().clear();
    FieldEffects_Load(m, ids, 2);
    const auto *shadow = (FldeffShadowBlock *)FieldEffects_GetHandleData(m, FLDEFF_SHADOW);
    const auto *ripple = (FldeffSpriteBlock *)FieldEffects_GetHandleData(m, FLDEFF_RIPPLE);
    ASSERT_NE(shadow->material, BB_NONE);
    ASSERT_NE(ripple->material, BB_NONE);
    const std::vector<const u16 *> expected = {paletteOf(field_.wildBillboards, ripple->material)};
    EXPECT_EQ(Filtered(), t ? expected : std::vector<const u16 *>{});
    // A grass kind past the table starts nothing.
    EXPECT_EQ(GrassTask_Start(m, nullptr, 0, GRASS_KINDS), nullptr);
    FieldEffects_Free(m);
  }
}

// ---------------------------------------------------------------- the running field

// What the field's effects held after a main frame.
struct Frame {
  int shadows = 0, footprints = 0, grass = 0;
  std::set<s32> footprintXs, grassXs;
  std::set<u32> footprintSlots;
  s32 pacerX = -1;
};

class FieldEffectsRun : public m1test::FieldRunTest {
 protected:
  static std::vector<Frame> Run(int frames) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    u32 at = ACTOR_SAVE_RECORD_SIZE;
    for (const m1kit::KitPerson &p : {m1kit::kZoneAWanderer, m1kit::kZoneAPacer, m1kit::kZoneAWatcher}) {
      const romfix::Bytes record = m1kit::KitSavedPerson(p);
      std::copy(record.begin(), record.end(), save[41].begin() + at);
      at += ACTOR_SAVE_RECORD_SIZE;
    }
    m1test::ResetCaught reset;
    ContinueTheSave(save);
    std::vector<Frame> seen;
    for (int tick = 0; tick < 2400 && (int)seen.size() < frames; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      const bool mainNext = field && Field_CheckMapLoadFinished(field) && field->stage == FIELD_STAGE_RUN &&
                            !GSYS_GetNowEvent(gsys) && field->alternate == 0;
      PressKeys(0);
      QJLAppMainLoopPass();
      if (!mainNext || !(field = (Field *)GSYS_GetField(gsys)) || !field->effects) continue;
      Frame f;
      const FieldEffectTCBStore *s = field->effects->store;
      for (u32 i = 0; i < s->count; i++) {
        const FieldTerrainEffectTCB &o = s->objects[i];
        if (!o.inUse) continue;
        const s32 gx = o.pos.x / (16 * 4096);
        f.shadows += o.header.init == SHADOW_TASK_VTABLE.init;
        if (o.header.init == FOOTMARK_TASK_VTABLE.init) f.footprints++, f.footprintXs.insert(gx), f.footprintSlots.insert(i);
        if (o.header.init == GRASS_TASK_VTABLE.init) f.grass++, f.grassXs.insert(gx);
      }
      FldActor *a = nullptr;
      u32 i = 0;
      while (NextActor(Field_GetActorSystem(field), &a, &i))
        if (GetActorUID(a) == m1kit::kZoneAPacer.uniqueId) f.pacerX = GetGPosX(a);
      seen.push_back(f);
    }
    return seen;
  }
};

// Each of the three people casts one shadow from its first frames on; the
// pacer's footprints lie on the two footprint tiles it leaves and fade out
// and go; the grass of its east tile plays its stir, then lives while the
// pacer stands there and goes a few frames after it leaves.
TEST_F(FieldEffectsRun, ShadowsFootprintsAndGrassAppearWhereThePeopleGoAndAreFreed) {
  const std::vector<Frame> seen = Run(300);
  ASSERT_EQ(seen.size(), 300u) << "the field ran";
  for (size_t n = 0; n < seen.size(); n++) ASSERT_EQ(seen[n].shadows, 3) << "main frame " << n;

  std::set<s32> printed, stirred;
  bool grassWent = false;
  int grassOffTile = 0, faded = 0;
  // A slot's footprint lasts its 16 frames and 16 of fading at most.
  std::vector<int> lasted(FIELD_EFFECT_TASKS, 0);
  for (const Frame &f : seen) {
    printed.insert(f.footprintXs.begin(), f.footprintXs.end());
    stirred.insert(f.grassXs.begin(), f.grassXs.end());
    for (u32 slot = 0; slot < FIELD_EFFECT_TASKS; slot++) {
      if (f.footprintSlots.count(slot)) {
        ASSERT_LE(++lasted[slot], 32) << "a footprint fades and goes";
      } else if (lasted[slot]) {
        faded++;
        lasted[slot] = 0;
      }
    }
    grassWent |= !stirred.empty() && f.grass == 0;
    grassOffTile = f.grass && f.pacerX != m1kit::kZoneAPacer.gx + 2 ? grassOffTile + 1 : 0;
    ASSERT_LE(grassOffTile, (int)m1kit::kKitGrassStirFrames) << "the grass ends once its stir has played";
  }
  EXPECT_EQ(printed, (std::set<s32>{m1kit::kZoneAPacer.gx, m1kit::kZoneAPacer.gx + 1}));
  EXPECT_GE(faded, 4) << "footprints were freed";
  EXPECT_EQ(stirred, (std::set<s32>{m1kit::kZoneAPacer.gx + 2}));
  EXPECT_TRUE(grassWent);
}

}  // namespace m1_field_effects_test

namespace m1_field_effects_test {

// The player's footprint of type 0: facing left or right it lies 2 units
// toward the camera from his initial cell's centre, up or down on it.
TEST_F(FieldEffectsRun, SidewaysFootprintsLieTwoUnitsNearerTheCamera) {
  std::vector<s32> dz;
  RunMainFrames(
      m1test::SavedGame(),
      [&](Field *field) {
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        VEC_Vec centre;
        ConvGXZToVector(FldAct_GetInitGPosX(a), FldAct_GetInitGPosZ(a), &centre);
        for (s32 dir = 0; dir < 4; dir++) {
          SetActorFaceDir(a, dir);
          FieldTerrainEffectTCB *o = Footmark_SetActor(a, field->effects, 0);
          ASSERT_NE(o, nullptr);
          VEC_Vec pos;
          FieldEffects_GetObjectPos(o, &pos);
          EXPECT_EQ(pos.x, centre.x);
          dz.push_back(pos.z - centre.z);
          FieldEffects_DeleteObject(o);
        }
      },
      nullptr, nullptr, 1);
  EXPECT_EQ(dz, (std::vector<s32>{0, 0, -2 * 4096, -2 * 4096}));
}

// The watcher's shadow is hidden while he is, and ends once his slot holds
// somebody else.
TEST_F(FieldEffectsRun, AShadowHidesWithItsActorAndEndsWhenTheSlotIsReused) {
  FieldTerrainEffectTCB *shadow = nullptr;
  std::vector<u32> hidden;
  RunMainFrames(
      SavedGameWithWatcher(),
      [&](Field *field) {
        const FieldEffectTCBStore *s = field->effects->store;
        for (u32 i = 0; i < s->count; i++)
          if (s->objects[i].inUse && s->objects[i].header.init == SHADOW_TASK_VTABLE.init) shadow = &s->objects[i];
        ASSERT_NE(shadow, nullptr);
      },
      [&](Field *field, int n) {
        FldActor *w = Watcher(field);
        if (n == 2) SetActorHidden(w, TRUE);
        if (n == 4) SetActorHidden(w, FALSE);
        if (n == 6) w->uniqueId = 77;  // the slot now holds another actor
      },
      [&](Field *, int) { hidden.push_back(shadow->inUse ? ((const u32 *)shadow->work)[0] : 2u); }, 8);
  EXPECT_EQ(hidden, (std::vector<u32>{0, 0, 1, 1, 0, 0, 2, 2}));
}

}  // namespace m1_field_effects_test
