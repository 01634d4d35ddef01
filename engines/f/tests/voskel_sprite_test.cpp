// Creature sprites: the pictures' two unscramblers and spots, and the
// manager's texture, palettes, quads, shadows, fades and frame animations,
// from the kit's creature.
#include "system_fixture.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/asset.h"
#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "fkit.h"
#include "g3_seen.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace f_voskel_sprite_test {

Bytes KitPlainPicture() {
  Bytes b(VOSKEL_PICTURE_BYTES);
  for (u32 i = 0; i < b.size(); i++) b[i] = fkit::KitVoskelPictureByte(i);
  return b;
}

// The pixels of a picture member as the kit's writer stored them.
Bytes StoredPixels(const Bytes &member) {
  // The unpacker needs a writable buffer and member is const, so it gets a copy. The pixels are
  // returned in a new Bytes because that copy ends with this function.
  Bytes copy(member);
  G2dCharacterData *chars = nullptr;
  // A member that does not unpack gives an empty result, which the size check in the variant test
  // catches before any byte is decrypted.
  if (!QVS_G2dGetUnpackedCharacterData(copy.data(), &chars)) return {};
  const u8 *p = (const u8 *)chars->pRawData;
  return Bytes(p, p + VOSKEL_PICTURE_BYTES);
}

// Rows are 80 bytes, two pixels to a byte with the left one in the low nibble. Pixel (11, 20) is
// the high nibble of byte 5 + 1600 = 1605.
u32 Pixel(const Bytes &pic, u32 x, u32 y) { return (pic[x / 2 + 80 * y] >> ((x & 1) * 4)) & 0xF; }

class VoskelPicture : public ftest::SystemTest {};

TEST_F(VoskelPicture, EachVariantUndoesItsScrambleAndArchivesPickTheVariant) {
  // Both ends' words read back as 0 whichever way it was scrambled.
  Bytes plain = KitPlainPicture();
  plain[6398] = plain[6399] = 0;
  // The last two rows scramble in one direction and name an archive of the other, so they must not
  // restore the picture; without them a decrypt that ignored the archive could go unnoticed.
  struct Case {
    bool backward;
    u32 archive;
    bool restores;
  } cases[] = {{false, 4, true}, {false, 117, true}, {true, 165, true}, {true, 166, true}, {true, 4, false},
               {false, 165, false}};
  for (const Case &c : cases) {
    Bytes pic = StoredPixels(romfix::FVoskPicture(plain, 0x5151, c.backward));
    ASSERT_EQ(pic.size(), plain.size());
    VoskelSprite_Decrypt(pic.data(), c.archive);
    EXPECT_EQ(pic == plain, c.restores) << c.archive;
  }
  // The first word visited reads back as 0; a second pass scrambles anew.
  Bytes pic = StoredPixels(romfix::FVoskPicture(plain, 0x5151));
  VoskelSprite_DecryptKov(pic.data());
  VoskelSprite_DecryptKov(pic.data());
  EXPECT_EQ(pic[0] | pic[1], 0);
  EXPECT_NE(pic, plain);
  Bytes back = StoredPixels(romfix::FVoskPicture(plain, 0x5151, true));
  VoskelSprite_DecryptQK(back.data());
  // The backward variant starts from the last word, so that is the one which reads 0, where the
  // forward variant has it at bytes 0 and 1.
  EXPECT_EQ(back[6398] | back[6399], 0);
}

TEST_F(VoskelPicture, SpotsMoveWithThePersonalityAndPaintOnlyColoursOneToThree) {
  const Bytes plain = KitPlainPicture();
  // Each spot has one personality byte, its low nibble shifting x and its high nibble y, both less
  // 8. A byte of 0x88 therefore leaves a spot where its table puts it.
  Bytes pic = plain;
  // Spot 0's top left tile: colours 1-3 there become 6-8, 0 stays.
  VoskelSprite_DrawTorofeSpots(pic.data(), 0x88888888, FALSE);
  for (u32 y = 20; y < 23; y++)
    for (u32 x = 10; x < 13; x++) {
      // Painting adds 5 to the colour index, so 2 becomes 7, while 0 and anything above 3 stay as
      // they were.
      const u32 was = Pixel(plain, x, y);
      EXPECT_EQ(Pixel(pic, x, y), was >= 1 && was <= 3 ? was + 5 : was) << x << "," << y;
    }
  // Frame 1 is left alone without the flag.
  for (u32 x = 80; x < 160; x++)
    for (u32 y = 0; y < 80; y++) ASSERT_EQ(Pixel(pic, x, y), Pixel(plain, x, y));
  // Byte 0 = 0x9A moves spot 0 by (+2, +1); both frames paint frame 1 at x - 14 + 80.
  Bytes moved = plain;
  VoskelSprite_DrawTorofeSpots(moved.data(), 0x8888889A, TRUE);
  // The spot's old corner must now be untouched, which shows that it moved rather than grew.
  EXPECT_EQ(Pixel(moved, 10, 20), Pixel(plain, 10, 20));
  const u32 was = Pixel(plain, 12, 21);
  EXPECT_EQ(Pixel(moved, 12, 21), was >= 1 && was <= 3 ? was + 5 : was);
  // The second copy lies 80 - 14 = 66 columns to the right, so x = 12 is looked up at 78 in the
  // same row.
  const u32 was1 = Pixel(plain, 12 - 14 + 80, 21);
  EXPECT_EQ(Pixel(moved, 12 - 14 + 80, 21), was1 >= 1 && was1 <= 3 ? was1 + 5 : was1);
}

// Spot points that the personality shifts past an edge paint nothing, in
// either frame, and nothing past the picture.
TEST_F(VoskelPicture, SpotPointsShiftedPastThePicturesEdgesAreSkipped) {
  // These point at the tables the drawing code itself reads. The test edits them in place and
  // holds the original bytes in kept for the copy back at the end.
  u8 *spots[4];
  std::vector<Bytes> kept;
  for (u32 i = 0; i < 4; i++) {
    const std::string name = "voskel_picture_sTorofeSpot" + std::to_string(i) + "Coords";
    u32 size = 0;
    spots[i] = (u8 *)PORT_AssetTestFind("KXEE", name.c_str(), &size);
    ASSERT_NE(spots[i], nullptr) << name;
    kept.emplace_back(spots[i], spots[i] + size);
    spots[i][0] = 255;  // no points
  }
  // The list is x, y pairs up to the 255 that ends it: the far corner (159, 79), the origin (0, 0)
  // and an inner point (100, 40).
  const u8 edge[] = {159, 79, 0, 0, 100, 40, 255, 0};
  std::memcpy(spots[0], edge, sizeof edge);
  // With 0xFF, (100, 40) moves to (107, 47) and its second copy would be at x = 173, past the 160
  // columns, so one pixel is left. With 0x00 it moves to (92, 32) and the copy at 158 still fits.
  // Each copy is thus clipped on its own.
  struct Case {
    u32 personality;
    std::set<std::pair<u32, u32>> painted;  // both frames' copies
  } const cases[] = {
      {0xFF, {{7, 7}, {107, 47}, {73, 7}}},        // +7, +7: the corner falls off right and bottom
      {0x00, {{151, 71}, {92, 32}, {158, 32}}},    // -8, -8: the origin falls off left and top
  };
  for (const Case &c : cases) {
    // Colour 1 is one that the spots repaint, so a stray point shows wherever it lands, including
    // in the 20000 bytes after the picture.
    Bytes pic(VOSKEL_PICTURE_BYTES + 20000, 0x11);  // colour 1 everywhere, and past the end
    VoskelSprite_DrawTorofeSpots(pic.data(), c.personality, TRUE);
    std::set<std::pair<u32, u32>> painted;
    for (u32 y = 0; y < 80; y++)
      for (u32 x = 0; x < 160; x++)
        if (Pixel(pic, x, y) != 1) painted.insert({x, y});
    EXPECT_EQ(painted, c.painted) << c.personality;
    for (size_t i = VOSKEL_PICTURE_BYTES; i < pic.size(); i++) ASSERT_EQ(pic[i], 0x11) << "byte " << i;
  }
  for (u32 i = 0; i < 4; i++) std::memcpy(spots[i], kept[i].data(), kept[i].size());
}

// ---------------------------------------------------------------- the manager

class VoskelSprites : public ftest::SystemTest {
 protected:
  // The heaps and the two picture archives must be in place before the manager is made. Tests may
  // change tmpl_ before they call Create, which passes it on as it is then.
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
    manager_ = VoskelSpriteManager_New(0);
    ASSERT_NE(manager_, nullptr);
    tmpl_ = {fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
  }
  // The manager is freed while the base fixture is still up, before the base tears itself down.
  void TearDown() override {
    VoskelSpriteManager_Free(manager_);
    SystemTest::TearDown();
  }
  VoskelSprite *Create(s32 x = 128, s32 y = 96, const VoskelSpriteAnimFrame *frames = nullptr) {
    return VoskelSpriteManager_CreateSprite(manager_, &tmpl_, x, y, 0, 1, frames, nullptr);
  }
  struct Quad {
    s32 left, top, depth, width, height;
  };
  // One draw; the quads it sent: each scale with the translate before it.
  std::vector<Quad> Draw() {
    // Cleared first so that the quads come from this draw alone and not from earlier ones.
    ftest::G3SeenMessages().clear();
    VoskelSpriteManager_DrawSprites(manager_);
    std::vector<Quad> quads;
    const auto &seen = ftest::G3SeenMessages();
    // A scale counts only when a translate comes directly before it. Values carry 12 fraction
    // bits, so 80 pixels arrive as 0x50000; the cast to s32 before the shift keeps negative depths
    // such as -1000 negative.
    for (size_t i = 1; i < seen.size(); i++)
      if (seen[i].type == 11 && seen[i - 1].type == 12)
        quads.push_back({(s32)seen[i - 1].words[0] >> 12, (s32)seen[i - 1].words[1] >> 12,
                         (s32)seen[i - 1].words[2] >> 12, (s32)seen[i].words[0] >> 12, (s32)seen[i].words[1] >> 12});
    return quads;
  }
  VoskelSpriteManager *manager_ = nullptr;
  VoskelSpriteTemplate tmpl_{};
};

TEST_F(VoskelSprites, APictureLandsInItsSlotUnscrambledWithItsPalette) {
  VoskelSprite *s = Create();
  ASSERT_NE(s, nullptr);
  // The buffers are checked after a draw because it is the draw that loads a new sprite's picture
  // and palette, not the creation.
  Draw();
  const Bytes plain = KitPlainPicture();
  // The texture is 128 bytes wide and the picture 80, so the rows are compared one at a time, each
  // at its own stride.
  for (u32 j = 0; j < 80; j++)
    ASSERT_EQ(0, std::memcmp(manager_->charBuffer + j * 128, plain.data() + j * 80, 80)) << "row " << j;
  EXPECT_EQ(manager_->charDirty, 1);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(manager_->plttShown[i], fkit::KitVoskelColour(i));
  // The draw only fills the buffers and marks them; this call sends them to texture memory and
  // clears the mark, after which the image has a location.
  VoskelSpriteManager_UpdateCharAndPltt(manager_);
  EXPECT_EQ(manager_->charDirty, 0);
  EXPECT_NE(QVS_G2dGetImageLocation(&manager_->imageProxy, G2D_VRAM_TYPE_3DMAIN), G2D_VRAM_ADDR_NONE);
  // Nothing changed: the next draw leaves both clean.
  Draw();
  EXPECT_EQ(manager_->charDirty, 0);
  EXPECT_EQ(manager_->plttDirty, 0);
  // The shadow picture's area holds its left half.
  EXPECT_EQ(manager_->charBuffer[170 * 128 + 90], 0x44);
}

TEST_F(VoskelSprites, QuadsFollowScaleOffsetAndLift) {
  VoskelSprite *s = Create(128, 96);
  // A scale of 256 is full size and quads are centred on the sprite: 128 - 80 / 2 = 88 and 96 - 80
  // / 2 = 56. At 128 the side is 40, giving 108 and 76. Lift is subtracted from y, so 4 moves the
  // top from 56 to 52.
  struct Case {
    s32 scale, offsetX, lift;
    Quad want;
  } cases[] = {
      {256, 0, 0, {88, 56, 0, 80, 80}},
      {128, 0, 0, {108, 76, 0, 40, 40}},
      {256, 10, 4, {98, 52, 0, 80, 80}},
  };
  for (const Case &c : cases) {
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, c.scale);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, c.scale);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_OFFSET_X, c.offsetX);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT, c.lift);
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u) << c.scale;
    EXPECT_EQ(q[0].left, c.want.left);
    EXPECT_EQ(q[0].top, c.want.top);
    EXPECT_EQ(q[0].width, c.want.width);
    EXPECT_EQ(q[0].height, c.want.height);
  }
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, 128);
  VoskelSprite_CalcScaledYOffset(s, 0);
  // At half height the picture is 40 tall and its bottom edge would rise from 136 to 116; the
  // offset of 20 brings it back down to 136.
  EXPECT_EQ(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_OFFSET_Y), 20);
}

TEST_F(VoskelSprites, HiddenAndSkippedSpritesSendNothingAndDoNotAnimate) {
  VoskelSpriteAnimFrame frames[10] = {{0, 0, 0, 0}, {1, 5, 0, 0}, {-1, 0, 0, 0}};
  VoskelSprite *s = Create(128, 96, frames);
  VoskelSprite_InitAnim(s);
  // The first entry has no wait, so one visible draw would already move on to entry 1. An index
  // still at 0 proves that the draw did not tick the animation.
  for (u32 attr : {VOSKEL_SPRITE_ATTR_HIDE, VOSKEL_SPRITE_ATTR_SKIP}) {
    VoskelSprite_SetAttribute(s, attr, 1);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(s->animIndex, 0);
    VoskelSprite_SetAttribute(s, attr, 0);
  }
  EXPECT_EQ(Draw().size(), 1u);
  EXPECT_EQ(s->animIndex, 1);
  EXPECT_EQ(s->shownFrame, 1);
}

TEST_F(VoskelSprites, AShadowNeedsAPaletteAndASizeAndIsFixedUnlessItScales) {
  VoskelSprite *s = Create(100, 80);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_PALETTE, 1);
  EXPECT_EQ(Draw().size(), 1u);  // no size
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SIZE, 2);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, 128);
  std::vector<Quad> q = Draw();
  ASSERT_EQ(q.size(), 2u);
  // The shadow is 64 wide at full size and follows SCALE_X of 128 down to 32. It is the second
  // quad, and its depth of -1000 sets it apart from the sprite's.
  EXPECT_EQ(q[1].width, 32);
  EXPECT_EQ(q[1].depth, -1000);
  // Shadow palette n is shown in palette 3 + n, so 1 lands in palette 4, whose colours start at
  // entry 64.
  EXPECT_EQ(manager_->plttShown[4 * 16], fkit::KitShadowColour(0));  // palette 3 + 1
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SCALES, 0);
  q = Draw();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1].width, 64);
  EXPECT_EQ(q[1].height, 16);
  // With scaling off the width is the full 64 again, centred on the sprite's x of 100.
  EXPECT_EQ(q[1].left, 100 - 32);
  // Partial draws and the hide mask drop it.
  VoskelSpriteManager_SetHideShadows(manager_, 1);
  EXPECT_EQ(Draw().size(), 1u);
  VoskelSpriteManager_ClearHideShadows(manager_, 1);
  VoskelSprite_SetPartialDraw(s, 8, 8, 16, 16);
  q = Draw();
  ASSERT_EQ(q.size(), 1u);
  // SCALE_X is still 128 here, yet the quad is as wide as the part asked for, 16 and not 8.
  EXPECT_EQ(q[0].width, 16);
  // The seventh palette is the buffers' own: shadow palette 3 fits.
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_PALETTE, 3);
  Draw();
  EXPECT_EQ(manager_->plttShown[6 * 16 + 15], fkit::KitShadowColour(15));
}

TEST_F(VoskelSprites, AFadeStepsOneSixteenthADrawAndEndsAtItsTarget) {
  VoskelSprite *s = Create();
  Draw();
  VoskelSprite_StartFade(s, 0, 16, 0, 0x7FFF);
  // Steps 0 to 16 inclusive take 17 draws. The fade still counts as active before the last one and
  // ends with it.
  for (int step = 0; step <= 16; step++) {
    ASSERT_TRUE(VoskelSprite_IsFadeActive(s)) << step;
    Draw();
    u16 want[16];
    // Each step must blend from the unfaded colours; blending from the last shown ones would add
    // the steps up and reach white too early.
    BlendPalette(manager_->plttUnfaded, want, 16, (u8)step, 0x7FFF);
    EXPECT_EQ(0, std::memcmp(want, manager_->plttShown, sizeof want)) << step;
  }
  EXPECT_FALSE(VoskelSprite_IsFadeActive(s));
  // A finished fade leaves its target colours in place, so it is cleared, and the next draw shows
  // the original palette again.
  VoskelSprite_ClearFade(s);
  Draw();
  EXPECT_EQ(manager_->plttShown[3], fkit::KitVoskelColour(3));
}

TEST_F(VoskelSprites, FrameAnimationsJumpCountAndEnd) {
  // Shown frames are those after a tick, so entry 0 is already left behind in the first value. In
  // the second case the ticks go to entry 1, jump back to 0, to 1, jump back, to 1, and then fall
  // through to the end, which shows frame 0.
  struct Case {
    std::vector<VoskelSpriteAnimFrame> list;
    std::vector<int> shown;  // after each tick
  } cases[] = {
      // -1 first: inactive, frame 0.
      {{{-1, 0, 0, 0}}, {0, 0}},
      // A jump back with count 3 is taken twice, then falls through.
      {{{1, 0, 0, 0}, {0, 0, 0, 0}, {-2, 3, 0, 0}, {-1, 0, 0, 0}}, {0, 1, 0, 1, 0, 0}},
      // Count 0: never taken.
      {{{1, 0, 0, 0}, {-2, 0, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}}, {0, 0, 0}},
      // Ten entries and no end: it ends after the tenth.
      {{{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0},
        {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
       {0, 1, 0, 1, 0, 1, 0, 1, 1, 0}},
  };
  for (const Case &c : cases) {
    VoskelSpriteAnimFrame frames[10] = {};
    for (size_t i = 0; i < c.list.size(); i++) frames[i] = c.list[i];
    // A standalone animation runs the same list in step with the sprite's, so the two
    // implementations are checked against each other as well as against the table.
    VoskelSpriteTaskAnim anim{};
    VoskelSpriteTaskAnim_Init(&anim, frames);
    VoskelSprite *s = Create(128, 96, frames);
    VoskelSprite_InitAnim(s);
    std::vector<int> got;
    for (size_t t = 0; t < c.shown.size(); t++) {
      Draw();
      got.push_back(s->shownFrame);
      if (c.list[0].frame != -1) {
        // A negative tick result means the list has ended, which the sprite shows as frame 0.
        EXPECT_EQ(VoskelSpriteTaskAnim_Tick(&anim) < 0 ? 0 : anim.shownFrame, s->shownFrame);
      }
    }
    EXPECT_EQ(got, c.shown);
    // Deleting the sprite gives its slot back, so each case draws and ticks one sprite.
    VoskelSprite_Delete(s);
  }
}

TEST_F(VoskelSprites, AttributesKeepTheirWidthsAndFlipsReloadMirrored) {
  VoskelSprite *s = Create();
  Draw();
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_DIFFUSE_R, 31);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_DIFFUSE_R, 17);
  // The field keeps five bits: 31 + 17 = 48, and 48 - 32 = 16.
  EXPECT_EQ(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_DIFFUSE_R), 16);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_OFFSET_X, -5);
  EXPECT_EQ(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_OFFSET_X), -5);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_NONE, 7);
  EXPECT_EQ(VoskelSprite_GetAttribute(s, 47), 0);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_FLIP_H, 1);
  EXPECT_EQ(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_FLIP_H), 1);
  Draw();
  const Bytes plain = KitPlainPicture();
  // Byte 39 is the last of frame 0 in row 5, so each 80-pixel frame is mirrored within itself and
  // not the whole sheet. Its two pixels swap as well, which turns a byte of 0x21 into 0x12.
  const u8 b = plain[5 * 80 + 39];
  EXPECT_EQ(manager_->charBuffer[5 * 128 + 0], (u8)((b << 4) | (b >> 4)));
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_FLIP_H, 1);
  // The flag is one bit wide, so adding 1 a second time wraps it back to 0 and turns the flip off.
  EXPECT_EQ(VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_FLIP_H), 0);
}

TEST_F(VoskelSprites, AFullManagerAndABadPictureMakeNoSprite) {
  for (int i = 0; i < 4; i++) ASSERT_NE(Create(), nullptr);
  EXPECT_EQ(Create(), nullptr);
  // Asking for a slot by number does not replace the sprite already in it.
  EXPECT_EQ(VoskelSpriteManager_CreateSpriteAtIndex(manager_, &tmpl_, 0, 0, 0, 0, 2, nullptr, nullptr), nullptr);
  VoskelSpriteManager_DeleteAll(manager_);
  tmpl_.character = fkit::kVoskelPlttMember;  // a palette, not a picture
  VoskelSprite *s = Create();
  // The picture is read when the sprite is drawn, so the capture surrounds the draw. The failure
  // sends no quad, names the archive and member, and leaves the sprite inactive.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Draw().empty());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("archive 4 member 1 is no creature picture"), std::string::npos) << err;
  EXPECT_FALSE(VoskelSprite_IsActive(s));
}

}  // namespace f_voskel_sprite_test
