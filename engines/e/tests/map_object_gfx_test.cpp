// The map objects' graphics on the running field of map A: shared records,
// resident textures kept, temporary ones freed when unseen, the per-frame
// load limit, billboards made once their texture is in, and the use checks
// that count only objects of a billboard class.
#include <utility>
#include <vector>

#include <cstring>
#include <string>

#include "g3d/g3d_draw.h"
#include "g3d/g3d_res.h"

#include "continued_field.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_object_gfx.h"

using namespace QZ_NS;

namespace e_map_object_gfx_test {

// The case's objects' draw callbacks count their calls.
u32 sDraws, sPops;
// Installed as the second and fifth draw callbacks, these two tell an object drawn afresh from one
// brought back after its drawing was suspended.
void Draw(MapObject *) { sDraws++; }
void Pop(MapObject *) { sPops++; }
void Nothing(MapObject *) {}

// The bike and the plain sprite share model 0 and animation 0 but differ in class. The last id has
// no model number.
constexpr u32 kPerson = 3, kBike = 21, kPlain = ekit::kObjectPlainSprite, kNoRow = 4000;

// Runs the real field and borrows two of its object slots, so the graphics code sees ordinary
// active objects while the test decides which sprite each one shows.
class ObjectGraphics : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    manager_ = fs_->mapObjectManager;
    sys_ = FldObjSys_Of(manager_);
    ASSERT_NE(sys_, nullptr);
    // Two objects of the case's own (free slots taken by hand, no task):
    // what they show is the case's, not the game's renderers'.
    player_ = Spare();
    person_ = Spare();
    ASSERT_TRUE(player_ && person_);
  }
  void TearDown() override {
    // Clearing the flags gives the slots back before the field itself is torn down.
    for (MapObject *o : {player_, person_})
      if (o) o->flags = 0;
    ContinuedOnMapA::TearDown();
  }
  // Takes the first inactive slot. Marking it active here is what makes the second call find a
  // different one.
  MapObject *Spare() {
    MapObject *o = MapObjectManager_GetFirstInactiveObject(manager_);
    if (!o) return nullptr;
    o->manager = manager_;
    o->flags = MAP_OBJ_ACTIVE;
    o->spriteId = 0;
    o->draw = {Nothing, Draw, Nothing, Nothing, Pop};
    sDraws = sPops = 0;
    return o;
  }
  u32 RecordsOf(u32 sprite) const {
    u32 n = 0;
    for (s32 i = 0; i < sys_->capacity; i++) n += sys_->records[i].spriteId == sprite;
    return n;
  }
  // A queued load with no owner is an empty entry, so only owned ones count as waiting.
  u32 QueuedLoads() const {
    u32 n = 0;
    for (u32 i = 0; i < sys_->queue->capacity; i++) n += sys_->queue->loads[i].owner != nullptr;
    return n;
  }
  MapObjectManager *manager_ = nullptr;
  FldObjSys *sys_ = nullptr;
  MapObject *player_ = nullptr, *person_ = nullptr;
};

TEST_F(ObjectGraphics, SetUpLoadsThePreloadedTexturesResident) {
  EXPECT_EQ(sys_->textureResident, 3 + 3) << "the preload list's three objects plus three";
  EXPECT_EQ(sys_->textureTemporary, 32 - 6);
  // The answer is 0 for a resident texture, 1 for a temporary one and 2 for one that isn't loaded.
  EXPECT_EQ(ov01_021F9EC4(sys_, kPerson), 0u) << "the preloaded person is resident";
  EXPECT_EQ(ov01_021F9DA4(sys_, kPerson), (u32)OBJECT_GFX_RESIDENT);
  EXPECT_EQ(ov01_021F9EC4(sys_, 101), 2u) << "a preloaded sprite without a row loads nothing";
  EXPECT_EQ(sys_->queue->loadsPerFrame, 10u);
  EXPECT_NE(ov01_021FA1D0(manager_), nullptr);
}

TEST_F(ObjectGraphics, ObjectsShowingOneSpriteShareItsRecordUntilTheLastLetsGo) {
  // Both sprites are set before the first call, so that each object already counts as showing the
  // bike when the other lets go.
  player_->spriteId = kBike, person_->spriteId = kBike;
  Billboard *a = nullptr, *b = nullptr;
  // The result is the texture's state before the call: unknown for the first object, although its
  // billboard is made at once, and temporary for the second.
  EXPECT_EQ(ov01_021F9510(player_, &a), (u32)OBJECT_GFX_UNKNOWN) << "not loaded: read at once (under the limit)";
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ov01_021F9510(person_, &b), (u32)OBJECT_GFX_TEMPORARY);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(RecordsOf(kBike), 1u);
  BillboardResource copy{};
  ASSERT_TRUE(ov01_021F9744(manager_, kBike, &copy));
  EXPECT_NE(copy.modelFile, nullptr);
  EXPECT_NE(copy.animTexture, nullptr);
  EXPECT_FALSE(ov01_021F9744(manager_, kPlain, &copy));

  ov01_021F95A8(player_, &a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(RecordsOf(kBike), 1u) << "the person still shows the sprite";
  // The player must stop showing the bike first, or the person wouldn't be the last to let go and
  // the record would stay.
  player_->spriteId = 0;
  ov01_021F95A8(person_, &b);
  EXPECT_EQ(RecordsOf(kBike), 0u);
  EXPECT_EQ(ov01_021F9EC4(sys_, kBike), 1u) << "the texture stays until a freeing pass";
  person_->spriteId = kPerson;
  // Letting go of a billboard drops the record only. This separate pass frees temporary textures
  // that no object shows.
  ov01_021F9FB0(manager_, sys_);
  EXPECT_EQ(ov01_021F9EC4(sys_, kBike), 2u) << "no object shows it: freed";
  EXPECT_EQ(ov01_021F9EC4(sys_, kPerson), 0u);
  person_->spriteId = 0;
  ov01_021F9FB0(manager_, sys_);
  EXPECT_EQ(ov01_021F9EC4(sys_, kPerson), 0u) << "a resident texture is never freed";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(ObjectGraphics, ASharedBillboardsFramesOutliveTheTexturesCompleteFile) {
  player_->spriteId = kBike;
  Billboard *b = nullptr;
  ov01_021F9510(player_, &b);
  ASSERT_NE(b, nullptr);
  QJX_3DGfxResObj *tex = QJX3dGfxRawResMan_GetObjById(sys_->textureManager, (s32)kBike);
  ASSERT_NE(tex, nullptr);
  // At this point the entry holds two copies, the complete file and one without images. Only the
  // second may be pointed to for long.
  ASSERT_TRUE(tex->split && tex->fullFile);
  void *full = tex->fullFile;
  u32 fullSize;
  // The file's own size is read so that a block of the same size can be asked for once the file is
  // freed.
  std::memcpy(&fullSize, static_cast<const u8 *>(full) + 8, sizeof fullSize);
  for (u32 i = 0; i < 4 && !tex->fileReleased; i++) MainLoopPass();
  ASSERT_TRUE(tex->fileReleased) << "the images went to VRAM and the complete file was freed";
  // The frames are read from the copy without images, which the entry
  // keeps; the record and the billboard both point there.
  const auto *kept = static_cast<const G3dRes *>(QJX2dGfxRawResObj_GetData(tex->raw));
  EXPECT_EQ(b->animTexture, QVS_G3dGetTex(kept));
  BillboardResource record{};
  ASSERT_TRUE(ov01_021F9744(manager_, kBike, &record));
  EXPECT_EQ(record.animTexture, QVS_G3dGetTex(kept));
  // The freed file's bytes taken again and overwritten: the billboard,
  // drawn, still finds its frames' palettes (the kit's second at 4).
  void *reuse = Heap_Alloc(HEAP_FIELD_MAP, fullSize);
  // The rest proves something only if the new block lies exactly where the freed file was.
  ASSERT_EQ(reuse, full);
  // A pointer left into the old file would now read 0xFF bytes in place of palette data.
  std::memset(reuse, 0xFF, fullSize);
  const void *second = QVS_G3dGetPlttDataByIdx(b->animTexture, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(G3dRd16(second), 4u);
  sub_02023EA4(b, 1);
  // Three frames are drawn with the old bytes overwritten, and none may assert.
  etest::gAsserts = 0;
  for (u32 i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(etest::gAsserts, 0u);
  Heap_Free(reuse);
  ov01_021F95A8(player_, &b);
}

TEST_F(ObjectGraphics, OnlyObjectsOfABillboardClassUseItsModelAndAnimation) {
  player_->spriteId = kBike, person_->spriteId = kPlain;
  Billboard *a = nullptr, *b = nullptr;
  ov01_021F9510(player_, &a);
  ov01_021F9510(person_, &b);
  ASSERT_TRUE(a && b);
  // The first slot after the resident ones is the first temporary slot, the kind that can be
  // emptied when its last user goes.
  ASSERT_EQ(sys_->models[OBJECT_GFX_LIST_RESIDENT], 0) << "model 0 in the temporary part";
  ASSERT_EQ(sys_->anims[OBJECT_GFX_LIST_RESIDENT], 0);
  // The billboards go first: the frees below take their files. The game's
  // own objects show no sprite meanwhile (they are skipped).
  sub_02023DA4(a), sub_02023DA4(b);
  // The sprites are remembered and put back at the end. If the game's own objects kept theirs, one
  // of a billboard class could keep model 0 in use and hide the result.
  std::vector<std::pair<MapObject *, u32>> others;
  for (s32 i = 0; i < manager_->capacity; i++) {
    MapObject *o = &manager_->objects[i];
    if (o == player_ || o == person_ || !(o->flags & MAP_OBJ_ACTIVE)) continue;
    others.push_back({o, o->spriteId});
    o->spriteId = MAP_OBJECT_NO_SPRITE;
  }
  // The object passed last is left out of the search for other users, so its sprite can stay set
  // during the call.
  ov01_021FA108(manager_, kPlain, person_);
  EXPECT_EQ(sys_->anims[OBJECT_GFX_LIST_RESIDENT], 0) << "the player, of a billboard class, uses animation 0";
  EXPECT_EQ(ov01_021F9EC4(sys_, kPlain), 2u) << "no other object shows the person's sprite";
  // With the player left out, only the person remains, and its class doesn't count as a user. The
  // model and the animation both go.
  ov01_021FA108(manager_, kBike, player_);
  EXPECT_EQ(sys_->models[OBJECT_GFX_LIST_RESIDENT], (s32)OBJECT_GFX_NO_ID)
      << "the person's sprite shares model 0 but is of class 1: no user";
  EXPECT_EQ(sys_->anims[OBJECT_GFX_LIST_RESIDENT], (s32)OBJECT_GFX_NO_ID);
  EXPECT_FALSE(ov01_021FC5B8(sys_->animStore, 0));
  for (auto [o, sprite] : others) o->spriteId = sprite;
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(ObjectGraphics, TexturesPastTheLimitLoadOnePerLaterRun) {
  sys_->queue->loadsPerFrame = 1;
  // One pass first, so that the frame's load count starts at zero and the single load allowed is
  // still free.
  MainLoopPass();
  // The first request takes the frame's only load and returns true; the next two are queued. The
  // last argument asks for a temporary texture with 1 and a resident one with 0.
  EXPECT_TRUE(ov01_021FA470(sys_, kBike, ekit::kObjectTextures, 1));
  EXPECT_FALSE(ov01_021FA470(sys_, kPlain, ekit::kObjectTextures, 1));
  EXPECT_FALSE(ov01_021FA470(sys_, 97, ekit::kObjectTextures, 0));
  EXPECT_EQ(ov01_021F9DA4(sys_, kPlain), (u32)OBJECT_GFX_QUEUED_TEMPORARY);
  EXPECT_EQ(ov01_021F9DA4(sys_, 97), (u32)OBJECT_GFX_QUEUED_RESIDENT);
  // The queue empties over three passes: the first finds the limit already used up and loads
  // nothing, the second loads the plain sprite, the third loads 97.
  MainLoopPass();
  EXPECT_EQ(QueuedLoads(), 2u) << "the count of this frame is reset only at the end of the run";
  MainLoopPass();
  EXPECT_EQ(QueuedLoads(), 1u);
  EXPECT_EQ(ov01_021F9DA4(sys_, kPlain), (u32)OBJECT_GFX_TEMPORARY);
  // Sprite 97 waited in second place and moves to the front when the first load is done.
  EXPECT_EQ(sys_->queue->loads[0].spriteId, 97u) << "the queue is compacted";
  MainLoopPass();
  EXPECT_EQ(QueuedLoads(), 0u);
  EXPECT_EQ(ov01_021F9DA4(sys_, 97), (u32)OBJECT_GFX_RESIDENT);
}

TEST_F(ObjectGraphics, AQueuedBillboardIsMadeOnceItsTextureIsIn) {
  sys_->queue->loadsPerFrame = 1;
  MainLoopPass();
  ASSERT_TRUE(ov01_021FA470(sys_, 97, ekit::kObjectTextures, 1)) << "uses up this frame's load";
  player_->spriteId = kBike;
  Billboard *a = nullptr;
  // The request keeps the address of the pointer and fills it in a later frame, so the variable
  // must live until then or the request must be withdrawn.
  EXPECT_EQ(ov01_021F9510(player_, &a), (u32)OBJECT_GFX_UNKNOWN);
  EXPECT_EQ(a, nullptr);
  EXPECT_TRUE(ov01_021FA2D4(player_)) << "graphics pending";
  MainLoopPass();
  EXPECT_EQ(a, nullptr) << "the load waits a run";
  EXPECT_TRUE(ov01_021FA2D4(player_));
  MainLoopPass();
  EXPECT_NE(a, nullptr) << "loaded, then made in the same frame";
  EXPECT_FALSE(ov01_021FA2D4(player_));
  EXPECT_EQ(sDraws, 1u) << "and the object drawn";
  EXPECT_EQ(sPops, 0u);
  QJX_3DGfxResObj *tex = QJX3dGfxRawResMan_GetObjById(sys_->textureManager, kBike);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->fullFile, nullptr) << "uploaded at the vertical blank, then the images dropped";
  // An upload entry is cleared once it is done, so none is left over for a later frame.
  for (u32 i = 0; i < sys_->queue->capacity; i++) EXPECT_EQ(sys_->queue->uploads[i].manager, nullptr);
  ov01_021F95A8(player_, &a);
}

TEST_F(ObjectGraphics, AParkedObjectsQueuedBillboardComesBackThroughItsPop) {
  person_->spriteId = kBike;
  // A suspended object must not be drawn when its billboard arrives; its pop callback runs in
  // place of the draw callback.
  person_->flags |= MAP_OBJ_DRAW_SUSPENDED;
  // With a limit of zero the texture stays queued however many frames pass, until the limit is
  // raised below.
  sys_->queue->loadsPerFrame = 0;
  Billboard *b = nullptr;
  ov01_021F9510(person_, &b);
  EXPECT_EQ(ov01_021F9DA4(sys_, kBike), (u32)OBJECT_GFX_QUEUED_TEMPORARY);
  MainLoopPass();
  EXPECT_EQ(b, nullptr);
  sys_->queue->loadsPerFrame = 1;
  MainLoopPass();
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(sPops, 1u);
  EXPECT_EQ(sDraws, 0u);
  ov01_021F95A8(person_, &b);
}

TEST_F(ObjectGraphics, ASpriteWithoutAModelNumberStaysPending) {
  person_->spriteId = kNoRow;
  Billboard *b = nullptr;
  ov01_021F9510(person_, &b);
  // Several frames pass to show that the request is neither dropped nor completed.
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(b, nullptr);
  EXPECT_TRUE(ov01_021FA2D4(person_));
  // Letting go also withdraws the waiting request. Otherwise the queue would still hold the
  // address of this local pointer after the test returns.
  ov01_021F95A8(person_, &b);
  for (u32 i = 0; i < sys_->queue->capacity; i++) EXPECT_EQ(sys_->queue->requests[i].object, nullptr);
}

// An animation file's frames are checked against its size before they are
// read: a count past it leaves a sequence of none.
TEST(ObjectGraphicsFiles, AnAnimationWhoseFramesDontFitIsCutToNone) {
  // A file needs 4 bytes for the count and 4 for each frame: three frames fit in 16 bytes but not
  // in 15, and none fit in 4. For the largest count that sum wraps round to 0 in 32 bits, so a
  // plain comparison would let it through.
  const struct {
    u32 count, size;
    bool kept;
  } cases[] = {{3, 16, true}, {3, 15, false}, {0, 4, true}, {0xFFFFFFFF, 64, false}};
  std::vector<u8> tooShort(3, 0xFF);
  EXPECT_FALSE(ObjectGfx_CheckAnimation(tooShort.data(), 3)) << "no room for the count";
  for (const auto &c : cases) {
    std::vector<u8> file(c.size, 0);
    std::memcpy(file.data(), &c.count, 4);
    // The check succeeds even when the frames don't fit: it sets the count in the file to zero,
    // and the sequence is then empty. Only a file too short for the count itself is refused.
    EXPECT_TRUE(ObjectGfx_CheckAnimation(file.data(), c.size));
    u32 count;
    std::memcpy(&count, file.data(), 4);
    EXPECT_EQ(count, c.kept ? c.count : 0u) << c.count << " in " << c.size;
  }
}

// A fifth resident model is refused: four are entered, the temporary part
// stays free.
class ResidentModels : public etest::ContinuedOnMapA {};
TEST_F(ResidentModels, AFifthIsRefused) {
  // The field map has to end and start again, because the list of resident models is read while it
  // loads.
  FieldSystem_ClearFieldMapRunning(fs_);
  for (int i = 0; i < 10 && FieldSystem_FieldMapAppExists(fs_); i++) MainLoopPass();
  ASSERT_FALSE(FieldSystem_FieldMapAppExists(fs_));
  // Five entries name the same model and the rest are empty, so the fifth is one more than the
  // resident part can take.
  for (u32 i = 0; i < OBJECT_GFX_RESIDENT_MODELS; i++) ov01_02207260[i] = i < 5 ? 0u : (u32)OBJECT_GFX_NO_ID;
  // The refusal shows only as a message, so the error output is captured for the whole of the
  // load.
  testing::internal::CaptureStderr();
  FieldSystem_LoadFieldOverlayInternal(fs_);
  for (int i = 0; i < 10 && !fs_->fieldMapReady; i++) MainLoopPass();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(fs_->fieldMapReady);
  const std::string refused = "the map objects' graphics list is full; id 0 not entered";
  // The second search starts one character after the first hit, so a repeated message would be
  // found.
  const size_t at = said.find(refused);
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(refused, at + 1), std::string::npos) << "once";
  FldObjSys *s = FldObjSys_Of(fs_->mapObjectManager);
  ASSERT_NE(s, nullptr);
  for (u32 i = 0; i < OBJECT_GFX_LIST_RESIDENT; i++) EXPECT_EQ(s->models[i], 0) << i;
  // Four list entries name model 0, but the store keeps a single file for them and its second slot
  // stays empty.
  EXPECT_EQ(s->modelStore->slots[1].data, nullptr) << "the file is stored once";
  // The refused fifth entry must not spill into the slots kept for temporary models.
  for (u32 i = OBJECT_GFX_LIST_RESIDENT; i < OBJECT_GFX_LIST_SLOTS; i++)
    EXPECT_EQ(s->models[i], (s32)OBJECT_GFX_NO_ID) << "the people's model 0 is resident: " << i;
}

} // namespace e_map_object_gfx_test
