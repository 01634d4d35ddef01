// The field effect system on the kit's field: what the map load leaves,
// kinds loaded and freed by id (the bad ids and a full handle array change
// nothing), and objects in their fixed slots: the 95th refused, one that
// deletes itself in its init, tasks by priority, draws by slot, and the
// objects freed before the kinds they use.
#include <cstring>
#include <string>
#include <vector>

#include "g3d_resfix.h"
#include "kit_field_fixture.h"

#include "m2/area_data.h"
#include "m2/billboard_actor.h"
#include "m2/field_effects.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/game_system.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;

namespace field_effects_test {

// What the recording kinds and objects did, in order.
std::vector<std::string> gLog;
// Serves as addresses, not storage: the kinds receive pointers into it, so two kinds can be told
// apart and nothing has to be freed.
u8 gData[8];  // handed out by the recording kinds, one byte each
// Next byte of gData to hand out. SetUp puts it back to 0, and the index wraps after eight
// creations.
u32 gCreated;

void *RecCreate(FieldEffects *, HeapID heap) {
  // The heap goes into the log so that a case can check which heap the load passed on.
  gLog.push_back("create " + std::to_string(heap));
  return &gData[gCreated++ % 8];
}
// Frees nothing, as the data is a byte of gData. The entry carries no id, so a case can count the
// deletions but can't tell the kinds apart by them.
void RecDelete(FieldEffects *, void *) { gLog.push_back("kind delete"); }

// The object callbacks log their mode, so each object is told apart.
void ObjInit(FldEffTask *t, void *work) {
  bool zero = true;
  for (u32 i = 0; i < FIELD_EFFECT_WORK_SIZE; i++) zero &= ((u8 *)work)[i] == 0;
  // Read here because the parameter is reachable while init runs; once the create call has
  // returned, the getter gives null.
  const u32 *param = (const u32 *)FieldEffects_GetObjectParam(t);
  gLog.push_back("init " + std::to_string(FieldEffects_GetObjectMode(t)) + (zero ? " zeroed" : " dirty") +
                 (param ? " param " + std::to_string(*param) : ""));
  // Fills the work with non-zero bytes once the check above is done. If the system handed this
  // slot out again without clearing it, the next init would log "dirty".
  std::memset(work, 0xAB, FIELD_EFFECT_WORK_SIZE);
}
void ObjExit(FldEffTask *t, void *) { gLog.push_back("exit " + std::to_string(FieldEffects_GetObjectMode(t))); }
void ObjUpdate(FldEffTask *t, void *) { gLog.push_back("update " + std::to_string(FieldEffects_GetObjectMode(t))); }
void ObjDraw(FldEffTask *t, void *) { gLog.push_back("draw " + std::to_string(FieldEffects_GetObjectMode(t))); }
// Logs nothing itself. The delete runs the exit callback, so the one entry such an object leaves
// is the "exit" from ObjExit.
void SelfDeletingInit(FldEffTask *t, void *) { FieldEffects_DeleteObject(t); }
const FldEffTaskVTable kObject = {16, ObjInit, ObjExit, ObjUpdate, ObjDraw};
const FldEffTaskVTable kSelfDeleting = {16, SelfDeletingInit, ObjExit, ObjUpdate, ObjDraw};

// Opens a field for each case and works on the effect system the map load made. The field owns
// that system, so the cases don't free effects_; those that build a second system free it
// themselves.
class FieldEffectsTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    // The log and the counter are globals and outlive a case, so what an earlier one left is
    // dropped here.
    gLog.clear();
    gCreated = 0;
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    ASSERT_NE(effects_, nullptr);
  }
  // Kind `id` records its calls (the table is machine memory, restored
  // after the case).
  static void Record(u32 id) {
    // Has to run before the kind is loaded, since the load calls create; a kind loaded earlier
    // would not show up in the log.
    FIELD_EFFECT_VTABLES[id].create = RecCreate;
    FIELD_EFFECT_VTABLES[id].del = RecDelete;
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap leaves gLog empty, so the next Take returns just what happened since this one.
    out.swap(gLog);
    return out;
  }
  u32 InUse() const {
    u32 n = 0;
    // Adds the marks up as a count, which works because a slot in use holds 1 and a free one 0.
    for (u32 i = 0; i < effects_->store->count; i++) n += effects_->store->slots[i].inUse;
    return n;
  }
  FieldEffects *effects_ = nullptr;
};

TEST_F(FieldEffectsTest, TheMapLoadOpensItWithTheStaticKindsAndSetsTheBillboardScene) {
  // One handle for each id from 0 to 24, which makes 25 the first id past the table in the cases
  // below.
  EXPECT_EQ(effects_->handleCount, 25u);
  EXPECT_EQ(effects_->field, field_);
  EXPECT_EQ(effects_->heap, kFieldHeap);
  ASSERT_NE(effects_->store, nullptr);
  EXPECT_EQ(effects_->store->count, 94u);
  EXPECT_EQ(InUse(), 0u);
  EXPECT_NE(FieldEffects_GetArc(effects_), nullptr);
  EXPECT_EQ(FieldEffects_GetField(effects_), field_);
  EXPECT_EQ(FieldEffects_GetFieldMapData(effects_), Field_GetG3DObjSys(field_));
  EXPECT_EQ(FieldEffects_GetSeason(effects_), GameSystem_GetSeason(&sys_));
  EXPECT_EQ(FieldEffects_GetAreaIsExterior(effects_), AreaData_IsExterior(Field_GetAreaData(field_)));
  // Compares pointers: the system refers to the field's own table and holds no copy of it.
  EXPECT_EQ(effects_->luminance, field_->colorPostFX.lut);
  // The kit's static list: 0, 1, 2, 4, 5, 6, 7, 9 and 16.
  const u32 statics = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 9 | 1u << 16;
  // Bit id of statics says whether the kind should be loaded: 16 gives 1, and 3 gives 0 as it
  // isn't in the list.
  for (u32 id = 0; id < FIELD_EFFECT_KINDS; id++)
    EXPECT_EQ(FieldEffects_IsLoaded(effects_, id), (statics >> id & 1) != 0) << id;
  const BillboardActorScene *scene = BillboardActorSys_GetScene(Field_GetEffectBillboardActor(field_));
  EXPECT_EQ(scene->setup.scale.x, 0x1000);
  EXPECT_EQ(scene->setup.scale.y, 0x1000);
  EXPECT_EQ(scene->setup.scale.z, 0x1000);
  EXPECT_EQ(scene->setup.geomOrigin, 0);
  EXPECT_EQ(scene->setup.basePolygonId, 0);
}

TEST_F(FieldEffectsTest, KindsLoadOnceByIdAndFreeByIdWhileBadIdsChangeNothing) {
  Record(3);
  Record(8);
  // The two bad ids stand before 8, so a load that gave up at the first of them would miss 8. The
  // second 3 asks for a kind that is loaded by then. Two creations remain, 3 and then 8.
  const u32 ids[] = {3, 25, 0xFFFFFFFF, 8, 3};
  FieldEffects_Load(effects_, ids, 5);
  EXPECT_EQ(Take(), (std::vector<std::string>{"create " + std::to_string(kFieldHeap), "create " + std::to_string(kFieldHeap)}))
      << "an id past the table is skipped, a loaded kind is not made twice";
  // RecCreate hands out a new byte each time, so equal pointers here would mean that both ids lead
  // to one handle.
  void *three = FieldEffects_GetHandleData(effects_, 3), *eight = FieldEffects_GetHandleData(effects_, 8);
  EXPECT_NE(three, nullptr);
  EXPECT_NE(three, eight);
  EXPECT_TRUE(FieldEffects_IsLoaded(effects_, 8));
  EXPECT_FALSE(FieldEffects_IsLoaded(effects_, 25)) << "the free handles' id is no kind";
  EXPECT_EQ(FieldEffects_GetHandleData(effects_, 25), nullptr);
  EXPECT_EQ(FieldEffects_GetHandleData(effects_, 10), nullptr) << "not loaded";

  // 10 is a valid id that isn't loaded and 99 lies past the table; both must come back without a
  // delete call.
  FieldEffects_FreeEffect(effects_, 10);
  FieldEffects_FreeEffect(effects_, 99);
  EXPECT_TRUE(Take().empty()) << "freeing a kind not loaded does nothing";
  FieldEffects_FreeEffect(effects_, 3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"kind delete"}));
  EXPECT_FALSE(FieldEffects_IsLoaded(effects_, 3));
  // Freeing 3 must not move or clear the data of a neighbouring kind.
  EXPECT_EQ(FieldEffects_GetHandleData(effects_, 8), eight);
  // The count of 1 takes just the first id, 3, out of the list.
  FieldEffects_Load(effects_, ids, 1);
  EXPECT_EQ(Take().size(), 1u) << "loaded again into the freed handle";
  EXPECT_TRUE(FieldEffects_IsLoaded(effects_, 3));
}

TEST_F(FieldEffectsTest, AManagerWithNoFreeHandleLoadsNothingMore) {
  // All three kinds record, although two fit, so a third creation would show as an extra entry.
  for (u32 id : {3u, 8u, 10u}) Record(id);
  // Taken before the create call, so the check at the end covers the manager's own blocks as well.
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  FieldEffects *small = FieldEffects_Create(field_, 2, kFieldHeap);
  const u32 ids[] = {3, 8, 10};
  FieldEffects_Load(small, ids, 3);
  EXPECT_EQ(Take().size(), 2u);
  EXPECT_TRUE(FieldEffects_IsLoaded(small, 8));
  EXPECT_FALSE(FieldEffects_IsLoaded(small, 10));
  FieldEffects_Free(small);  // without a task manager: only the kinds
  EXPECT_EQ(Take(), (std::vector<std::string>{"kind delete", "kind delete"}));
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

TEST_F(FieldEffectsTest, AnObjectStartsFromZeroedWorkWithItsModeParameterAndPosition) {
  u32 param = 77;
  const VEC_Vec at = {1, 2, 3};
  // After the position come the mode (5), the init's parameter and the task priority (0).
  FldEffTask *o = FieldEffects_TCBCreate(effects_, &kObject, &at, 5, &param, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Take(), (std::vector<std::string>{"init 5 zeroed param 77"}));
  EXPECT_EQ(FieldEffects_GetObjectParam(o), nullptr) << "the start's record is only the init's";
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  EXPECT_EQ(std::memcmp(&pos, &at, sizeof pos), 0);
  // The work area lies inside the slot's own record, so the pointer is good for as long as the
  // slot belongs to this object.
  EXPECT_EQ(FieldEffects_GetObjectWork(o), (void *)o->work);
  // Runs the one object's update directly, without the task manager and its priorities.
  FieldEffects_UpdateObject(o);
  EXPECT_EQ(Take(), (std::vector<std::string>{"update 5"}));
  FieldEffects_DeleteObject(o);
  // ObjInit filled this work with 0xAB the first time, so "zeroed" in the log below proves that
  // the slot was cleared again.
  FldEffTask *again = FieldEffects_TCBCreate(effects_, &kObject, nullptr, 6, nullptr, 0);
  EXPECT_EQ(again, o) << "the freed slot is the first free";
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit 5", "init 6 zeroed"})) << "a reused slot starts zeroed again";
  FieldEffects_GetObjectPos(again, &pos);
  // The OR is 0 just when all three coordinates are 0.
  EXPECT_EQ(pos.x | pos.y | pos.z, 0) << "no position given";

  // Null objects are accepted everywhere.
  FieldEffects_DeleteObject(nullptr);
  // The calls without a result are checked by returning at all; the getters below must answer 0 or
  // null.
  FieldEffects_UpdateObject(nullptr);
  FieldEffects_SetObjectPos(nullptr, &at);
  FieldEffects_GetObjectPos(nullptr, &pos);
  EXPECT_EQ(FieldEffects_GetObjectMode(nullptr), 0u);
  EXPECT_EQ(FieldEffects_GetObjectParam(nullptr), nullptr);
  EXPECT_EQ(FieldEffects_GetObjectWork(nullptr), nullptr);
}

TEST_F(FieldEffectsTest, The95thObjectIsRefusedAndTheOthersStay) {
  std::vector<FldEffTask *> made;
  for (u32 i = 0; i < FIELD_EFFECT_OBJECTS; i++) {
    // Mode and x both hold the index, so the loop further down can tell if the refused object
    // disturbed a slot.
    const VEC_Vec at = {(FX_fx32)i, 0, 0};
    made.push_back(FieldEffects_TCBCreate(effects_, &kObject, &at, i, nullptr, 0));
    ASSERT_NE(made.back(), nullptr) << i;
  }
  // Drops the init entries of the objects just made, so that the log is empty before the refused
  // call.
  Take();
  EXPECT_EQ(FieldEffects_TCBCreate(effects_, &kObject, nullptr, 999, nullptr, 0), nullptr);
  EXPECT_TRUE(Take().empty()) << "nothing is called for a refused object";
  for (u32 i = 0; i < FIELD_EFFECT_OBJECTS; i++) {
    EXPECT_TRUE(made[i]->inUse);
    EXPECT_EQ(made[i]->mode, i);
    EXPECT_EQ(made[i]->pos.x, (FX_fx32)i);
  }
  // With the store full, the slot freed in the middle is the one place left, and the next object
  // must land there.
  FieldEffects_DeleteObject(made[40]);
  EXPECT_EQ(FieldEffects_TCBCreate(effects_, &kObject, nullptr, 100, nullptr, 0), made[40]);
}

TEST_F(FieldEffectsTest, AnObjectDeletedByItsOwnInitLeavesItsSlotFree) {
  // The call still returns the slot although the object is already gone, so a caller can't take a
  // non-null result as proof of a live object; inUse tells.
  FldEffTask *gone = FieldEffects_TCBCreate(effects_, &kSelfDeleting, nullptr, 3, nullptr, 0);
  ASSERT_NE(gone, nullptr);
  EXPECT_FALSE(gone->inUse);
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit 3"}));
  EXPECT_EQ(InUse(), 0u);
  FieldEffects_Update(effects_);
  EXPECT_TRUE(Take().empty()) << "its task went with it";
  EXPECT_EQ(FieldEffects_TCBCreate(effects_, &kObject, nullptr, 4, nullptr, 0), gone);
}

TEST_F(FieldEffectsTest, TasksRunByPriorityDrawsBySlotAndTheFieldRunsBoth) {
  // The priorities run against the order of creation: mode 1 has 9, mode 2 has 0 and mode 3 has 4.
  // The lowest value goes first, which gives 2, 3, 1.
  FieldEffects_TCBCreate(effects_, &kObject, nullptr, 1, nullptr, 9);
  FieldEffects_TCBCreate(effects_, &kObject, nullptr, 2, nullptr, 0);
  FieldEffects_TCBCreate(effects_, &kObject, nullptr, 3, nullptr, 4);
  Take();
  FieldEffects_Update(effects_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"update 2", "update 3", "update 1"}));
  // Drawing ignores the priorities. The store was empty, so slot order is the order of creation
  // here.
  FieldEffects_Draw(effects_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"draw 1", "draw 2", "draw 3"}));

  // A field frame updates every object once, its 3D pass draws each once.
  ASSERT_FALSE(Frame(0));
  // No draw entry appears yet: the frame brings the updates, and the draws follow with the render
  // call below.
  EXPECT_EQ(Take(), (std::vector<std::string>{"update 2", "update 3", "update 1"}));
  FieldRenderPhase2_Fieldmap(field_);
  EXPECT_EQ(Take(), (std::vector<std::string>{"draw 1", "draw 2", "draw 3"}));
}

TEST_F(FieldEffectsTest, FreeingTheSystemDeletesItsObjectsBeforeItsKindsAndLeavesNoBlock) {
  // A second system of the field's, so the field's own stays to be freed.
  Record(12);
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  FieldEffects *own = FieldEffects_Create(field_, FIELD_EFFECT_KINDS, kFieldHeap);
  // Objects need this store, which the create call doesn't set up; the system with two handles
  // above did without it.
  FieldEffects_TCBManagerInit(own, FIELD_EFFECT_OBJECTS);
  const u32 id = 12;
  FieldEffects_Load(own, &id, 1);
  FieldEffects_TCBCreate(own, &kObject, nullptr, 1, nullptr, 0);
  FieldEffects_TCBCreate(own, &kObject, nullptr, 2, nullptr, 0);
  // Already deleted when the system goes, so a second "exit 3" in the log below would mean that a
  // free slot was torn down.
  FieldEffects_DeleteObject(FieldEffects_TCBCreate(own, &kObject, nullptr, 3, nullptr, 0));
  Take();
  FieldEffects_Free(own);
  // Objects may still use their kind's data in exit, so the kinds have to go last.
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit 1", "exit 2", "kind delete"}));
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

TEST_F(FieldEffectsTest, TheLuminanceTableRecoloursATexturesPalettesOnlyWhenSet) {
  g3dfix::TexData data;
  // Each 16-bit colour is stored low byte first: 0x7C00 becomes 0x00, 0x7C.
  for (u16 c : {0x7FFF, 0x0000, 0x001F, 0x7C00}) {
    data.palettes.push_back((u8)c);
    data.palettes.push_back((u8)(c >> 8));
  }
  data.paletteNames = {{"pal", 0, 0}};
  const romfix::Bytes file = g3dfix::Btx0({{"tex", 0, 0}}, data);
  void *copy = QJL_HeapAlloc(kFieldHeap, (u32)file.size(), FALSE);
  std::memcpy(copy, file.data(), file.size());
  QJL_G3DRes *res = QJL_G3DResAdopt(copy, kFieldHeap, "luminance case");
  ASSERT_NE(res, nullptr);
  G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  ASSERT_NE(tex, nullptr);
  // Points into the loaded texture data, so the recolouring, which works in place, can be read
  // through it afterwards.
  u16 *colours = (u16 *)QVS_G3dGetPlttData(tex);
  // Makes sure that there is palette data before colours[0] is read.
  ASSERT_GE(tex->plttSize * 4u, 4u);

  FieldEffects_SetLuminanceTable(effects_, nullptr);
  FieldEffects_ApplyLuminanceTable(effects_, res);
  EXPECT_EQ(colours[0], 0x7FFF) << "no table, no change";
  u8 table[32];
  // Entry 31 holds 0 and entry 0 holds 31. No level maps to itself, as 31 - i never equals i for a
  // whole number, so a table that is applied must change the colour.
  for (u32 i = 0; i < 32; i++) table[i] = (u8)(31 - i);  // light turns dark
  FieldEffects_SetLuminanceTable(effects_, table);
  FieldEffects_ApplyLuminanceTable(effects_, res);
  // The expected colour comes from the same filter function, so this checks that the palette went
  // through it. The comparison with 0x7FFF below rules out that both were left unchanged.
  u16 white = 0x7FFF;
  ColorFilter_ApplyLUT(&white, 1, table);
  EXPECT_EQ(colours[0], white);
  EXPECT_NE(colours[0], 0x7FFF);
  FieldEffects_ApplyLuminanceTable(effects_, nullptr);
  QJL_G3DResFree(res);
}

} // namespace field_effects_test
