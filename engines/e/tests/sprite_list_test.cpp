// Sprite lists over the kit's sprite headers: the pool and its free stack,
// the draw order, the overwrite bits, animation from the list's default
// bank, and sprites or records that are missing. The renderer draws into a
// surface that keeps what it is given.
#include <vector>

#include "gx/gx_g2.h"

#include "sprite_fixture.h"
#include "e/sprite_list.h"

using namespace QZ_NS;

namespace e_sprite_list_test {

// Draws sprites from a pooled list through a renderer and reads the resulting object attributes
// back from this vector. A case calls List once, fills the list with Make and renders it; the
// renderer passes its objects to Keep, which appends them here in draw order. The vector grows
// over successive render calls and is emptied in SetUp, since it outlives the fixture.
std::vector<GXOamAttr> sObjects;

BOOL Keep(const GXOamAttr *object, u16, BOOL) {
  sObjects.push_back(*object);
  return TRUE;
}
u16 NoAffine(const MTX_Mtx22 *) { return 0; }

class SpriteLists : public etest::SpriteResources {
 protected:
  void SetUp() override {
    SpriteResources::SetUp();
    // copy_file throws when the target exists, so the case's folder must not hold the file yet. It
    // runs before List, whose new list is expected to have a default bank.
    CopyDefaultAnim();
    headers_ = KitHeaders();
    ASSERT_NE(headers_, nullptr);
    ASSERT_EQ(headers_->count, 3);
    etest::InitMainRenderer(&renderer_, &surface_, Keep, NoAffine);
    sObjects.clear();
  }
  // Goes from user to owner: the sprites point to banks that the headers name, and those banks
  // belong to the collections, which the base destroys after both.
  void TearDown() override {
    SpriteList_Delete(list_);
    SpriteResourceHeaderList_Destroy(headers_);
    SpriteResources::TearDown();
  }
  // Keeps the list in list_ for Make, Ring and TearDown. A second call in one case would lose the
  // first list's pointer.
  SpriteList *List(s32 count) {
    const SpriteListTemplate t = {count, &renderer_, kHeap};
    return list_ = SpriteList_Create(&t);
  }
  // x is in whole pixels and becomes fixed point with 12 fraction bits: 40 gives 40 << 12 =
  // 163840. The result is null when the list has no record left.
  Sprite *Make(u32 header, s32 x, s32 drawPriority) {
    const SpriteCreateTemplate t = {list_, &headers_->headers[header], {x << 12, 0, 0}, drawPriority,
                                    G2D_VRAM_TYPE_2DMAIN, kHeap};
    return Sprite_Create(&t);
  }
  // The sprites in ring order, by their x.
  std::vector<s32> Ring() const {
    std::vector<s32> xs;
    // The ring closes on the sentinel, which is no sprite: the walk ends on meeting it, so an
    // empty list gives no values.
    for (Sprite *s = list_->sentinel.next; s != &list_->sentinel; s = s->next) xs.push_back(s->matrix.x >> 12);
    return xs;
  }
  SpriteResourceHeaderList *headers_ = nullptr;
  SpriteList *list_ = nullptr;
  G2dRenderer renderer_;
  G2dRenderSurface surface_;
};

TEST_F(SpriteLists, APoolTakesItsCountAndReusesTheRecordGivenBack) {
  List(2);
  Sprite *a = Make(0, 1, 0), *b = Make(0, 2, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Make(0, 3, 0), nullptr) << "full";
  EXPECT_EQ(etest::gAsserts, 0u) << "a full list is no fault";
  Sprite_Delete(a);
  Sprite_Delete(a);
  // stackPos counts the records in use: 2 when full, 1 after the first deletion, and the repeat
  // leaves it at 1.
  EXPECT_EQ(list_->stackPos, 1) << "the second deletion changes nothing";
  EXPECT_EQ(Make(0, 4, 0), a) << "the freed record again";
  // Reusing the first record does not bring back its place: the new sprite goes behind 2, its
  // equal in priority.
  EXPECT_EQ(Ring(), (std::vector<s32>{2, 4}));
  EXPECT_TRUE(SpriteList_DeleteAllSprites(list_));
  EXPECT_EQ(list_->stackPos, 0);
  EXPECT_EQ(Ring(), std::vector<s32>{});
  EXPECT_FALSE(SpriteList_Delete(nullptr));
}

TEST_F(SpriteLists, DrawOrderIsByDrawPriorityEqualsInTheOrderTheyCame) {
  List(4);
  Sprite *first5 = Make(0, 10, 5);
  Make(0, 20, 1);
  Make(0, 30, 5);
  EXPECT_EQ(Ring(), (std::vector<s32>{20, 10, 30}));
  SpriteList_RenderAndAnimateSprites(list_);
  ASSERT_EQ(sObjects.size(), 3u);
  std::vector<u32> drawn;
  for (const GXOamAttr &o : sObjects) drawn.push_back(o.attr1 & 0x1FF);
  EXPECT_EQ(drawn, (std::vector<u32>{20, 10, 30}));
  // Setting the value it already has still moves the sprite: 10 goes behind 30, as if it had just
  // come in.
  Sprite_SetDrawPriority(first5, 5);
  EXPECT_EQ(Ring(), (std::vector<s32>{20, 30, 10})) << "behind its equal";
  Sprite_SetDrawPriority(first5, 0);
  EXPECT_EQ(Ring(), (std::vector<s32>{10, 20, 30}));
}

TEST_F(SpriteLists, CreationTakesPaletteSlotPriorityAndBankFromTheHeader) {
  List(3);
  Sprite *a = Make(0, 0, 0), *b = Make(1, 0, 0), *c = Make(2, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(a->animType, SPRITE_ANIM_CELL);
  EXPECT_EQ(a->overwrite, 0x11);
  EXPECT_EQ(a->animSpeed, 2 << 12);
  EXPECT_EQ(Sprite_GetPalIndex(a), 2u) << "the first palette resource after the second's two";
  EXPECT_EQ(Sprite_GetPalOffset(b), 0u);
  EXPECT_EQ(Sprite_GetPriority(c), 3u);
  EXPECT_EQ(a->animBank, headers_->headers[0].animBank);
  ASSERT_NE(list_->defaultAnimBank, nullptr);
  EXPECT_EQ(b->animBank, list_->defaultAnimBank) << "a header without an animation bank";
  EXPECT_EQ(Sprite_GetNumAnimSeqs(b), 2u);
  SpriteList_RenderAndAnimateSprites(list_);
  ASSERT_EQ(sObjects.size(), 3u);
  // Equal draw priorities keep creation order, so object 0 is a and object 2 is c. Bits 12 to 15
  // of attr2 hold the palette, bits 10 and 11 the priority.
  EXPECT_EQ(sObjects[0].attr2 >> 12, 2) << "palette 0 of the cell + offset 2";
  EXPECT_EQ(sObjects[2].attr2 >> 10 & 3, 3) << "the header's priority";
}

TEST_F(SpriteLists, OverwriteBitsFollowTheLastPaletteCallAndModeFlips) {
  List(1);
  Sprite *s = Make(0, 0, 0);
  Sprite_SetPaletteOverride(s, 4);
  Sprite_SetPalOffset(s, 1);
  // 0x10 goes with an offset and 0x02 with an override, and setting one clears the other's bit;
  // 0x01 is set for both.
  EXPECT_EQ(s->overwrite & 0x13, 0x11);
  Sprite_SetPaletteOverride(s, 4);
  EXPECT_EQ(s->overwrite & 0x13, 0x03);
  Sprite_SetPalIndexRespectVramOffset(s, 1);
  EXPECT_EQ(Sprite_GetPalIndex(s), 3u) << "1 + the sprite's slot 2";
  Sprite_SetOamMode(s, 0);
  EXPECT_EQ(s->overwrite & 0x08, 0x08) << "mode 0 on a new sprite switches the overwrite on";
  Sprite_SetOamMode(s, 0);
  EXPECT_EQ(s->overwrite & 0x08, 0);
  Sprite_SetOamMode(s, 1);
  Sprite_SetOamMode(s, 2);
  // The bit was clear before these two calls, so a flip on each would end at 0; modes 1 and 2
  // leave it set.
  EXPECT_EQ(s->overwrite & 0x08, 0x08);
  Sprite_SetMosaic(s, 1);
  Sprite_SetMosaic(s, 1);
  EXPECT_EQ(s->overwrite & 0x04, 0x04);
  Sprite_SetMosaic(s, 0);
  EXPECT_EQ(s->overwrite & 0x04, 0);
}

TEST_F(SpriteLists, FlipAndAffineExcludeEachOther) {
  List(1);
  Sprite *s = Make(0, 40, 0);
  Sprite_SetAffineOverwriteMode(s, 1);
  Sprite_SetFlipMode(s, 3);
  EXPECT_EQ(s->affineOverwriteMode, 0) << "a flip turns the affine transform off";
  SpriteList_RenderAndAnimateSprites(list_);
  Sprite_SetAffineOverwriteMode(s, 1);
  SpriteList_RenderAndAnimateSprites(list_);
  ASSERT_EQ(sObjects.size(), 2u);
  EXPECT_EQ(sObjects[0].attr1 & 0x3000, 0x3000) << "both flips";
  EXPECT_EQ(sObjects[1].attr0 & 0x0100, 0x0100) << "affine";
  // In an affine object these attr1 bits are part of the matrix index, which NoAffine keeps at 0,
  // so a flip that got through would show here.
  EXPECT_EQ(sObjects[1].attr1 & 0x3000, 0) << "its flip bits ignored";
}

TEST_F(SpriteLists, AnimationAdvancesAfterTheDrawAndSequencesChangeOnlyWhenAsked) {
  List(1);
  Sprite *s = Make(1, 0, 0);  // the default bank: frames of 4, then a loop of 2
  Sprite_SetAnimActiveFlag(s, 1);
  Sprite_SetDrawFlag(s, 0);
  std::vector<u16> frames;
  for (int pass = 0; pass < 3; pass++) {
    SpriteList_RenderAndAnimateSprites(list_);
    // Read after the pass has advanced by 2.0: 2 of 4 leaves frame 0, 4 of 4 gives frame 1, and
    // the third pass is 2 into frame 1.
    frames.push_back(Sprite_GetAnimationFrame(s));
  }
  EXPECT_EQ(frames, (std::vector<u16>{0, 1, 1})) << "a frame of 4 for two passes at 2.0";
  EXPECT_TRUE(sObjects.empty()) << "not drawn, still animated";
  Sprite_SetAnimCtrlSeq(s, 1);
  Sprite_UpdateAnim(s, 2 << 12);
  EXPECT_EQ(Sprite_GetAnimationFrame(s), 1);
  Sprite_TryChangeAnimSeq(s, 1);
  EXPECT_EQ(Sprite_GetAnimationFrame(s), 1) << "the running sequence is kept";
  Sprite_SetAnimCtrlSeq(s, 1);
  EXPECT_EQ(Sprite_GetAnimationFrame(s), 0) << "restarted";
  Sprite_SetAnimCtrlSeq(s, 2);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(Sprite_GetAnimationNumber(s), 1u) << "a sequence past the bank's keeps the current one";
  Sprite_SetAnimationFrame(s, 2);
  Sprite_ResetAnimCtrlState(s);
  EXPECT_EQ(Sprite_GetAnimationFrame(s), 0);
  EXPECT_TRUE(Sprite_IsAnimated(s));
}

TEST_F(SpriteLists, MissingSpritesAndRecordsStopWithTheirFailureValue) {
  List(1);
  Sprite_SetDrawFlag(nullptr, 1);
  EXPECT_EQ(Sprite_GetDrawFlag(nullptr), 0u);
  EXPECT_EQ(Sprite_GetMatrixPtr(nullptr), nullptr);
  EXPECT_EQ(Sprite_GetNumAnimSeqs(nullptr), 0u);
  Sprite_SetDrawPriority(nullptr, 3);
  SpriteList_RenderAndAnimateSprites(nullptr);
  EXPECT_EQ(etest::gAsserts, 6u);
  SpriteResourcesHeader noPalette = headers_->headers[0];
  noPalette.paletteProxy = nullptr;
  const SpriteCreateTemplate t = {list_, &noPalette, {}, 0, G2D_VRAM_TYPE_2DMAIN, kHeap};
  EXPECT_EQ(Sprite_Create(&t), nullptr);
  EXPECT_EQ(list_->stackPos, 0) << "the record went back";
  Sprite *s = Make(0, 0, 0);
  ASSERT_NE(s, nullptr);
  // Cleared first, so that the 1 read back must come from the call with 7.
  Sprite_SetDrawFlag(s, 0);
  Sprite_SetDrawFlag(s, 7);
  Sprite_SetAnimActiveFlag(s, 2);
  EXPECT_EQ(Sprite_GetDrawFlag(s), 1u) << "read as 1";
  EXPECT_EQ(Sprite_GetAnimActiveFlag(s), 1u);
  EXPECT_EQ(etest::gAsserts, 8u);
  const SpriteListTemplate none = {4, nullptr, kHeap};
  EXPECT_EQ(SpriteList_Create(&none), nullptr);
}

} // namespace e_sprite_list_test
