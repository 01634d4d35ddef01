// The picture manager: the shadow image placed in the shared texture, the
// slots, the attribute table's widths and rebuild marks, the palette fade
// and the quads drawn for a picture and its shadow.
#include <vector>

#include "gfx_fixture.h"
#include "e/voskpic.h"
#include "g3_seen.h"

using namespace QZ_NS;

namespace etest {
// Drives the manager through its calls and reads what they leave behind: the texture and palette
// buffers, the upload marks, the picture's flags and the recorded G3 messages. Setting an
// attribute stores it and may mark a rebuild; VoskpicManager_DrawAll then rebuilds what is marked,
// steps the fade and the frame animation and sends the quads, so such changes show after a draw.
// gAsserts counts the asserts raised and is zeroed by the fixture's SetUp, which lets a test tell
// a refused call from an accepted one.
extern u32 gAsserts;
} // namespace etest

namespace e_voskpic_test {

enum : u32 { kTranslate = 12, kScale = 11, kPlttBase = 30 };

class Pictures : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(ekit::kPictureArchive));
    etest::gAsserts = 0;
    free_ = HeapExp_FndGetTotalFreeSize(0);
    m_ = VoskpicManager_Create(0);
    ASSERT_NE(m_, nullptr);
  }
  void TearDown() override {
    VoskpicManager_Delete(m_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_);
    HeapTest::TearDown();
  }
  // The picture uses the same image as the shadow, so both can be checked against KitPictureByte.
  // Tests choose the slot because it decides which part of the texture and which 16 colours the
  // picture gets.
  Voskpic *Make(int slot, int x = 128, int y = 96) {
    const VoskpicTemplate t = {ekit::kPictureArchive, ekit::kShadowImage, ekit::kPicturePalette, 0, 0, 0};
    return VoskpicManager_CreateVoskpicAt(m_, &t, x, y, 0, 5, slot, nullptr, nullptr);
  }
  // Quads drawn, as (x, y, w, h) from each sprite's translate and scale.
  std::vector<std::vector<int>> Quads() {
    std::vector<std::vector<int>> out;
    // The messages pile up until cleared, so a test clears them before the draw it wants to look
    // at.
    const auto &seen = etest::G3Messages();
    // A translate directly followed by a scale is one sprite. The words have 12 fraction bits, and
    // the cast to int comes before the shift so that a negative depth such as the shadow's -1000
    // keeps its sign.
    for (size_t i = 1; i < seen.size(); i++)
      if (seen[i].type == kScale && seen[i - 1].type == kTranslate)
        out.push_back({(int)seen[i - 1].words[0] >> 12, (int)seen[i - 1].words[1] >> 12, (int)seen[i - 1].words[2] >> 12,
                       (int)seen[i].words[0] >> 12, (int)seen[i].words[1] >> 12});
    return out;
  }
  VoskpicManager *m_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Pictures, TheShadowImageIsUnscrambledIntoItsCornerOfTheTexture) {
  // A texture row is 128 bytes, an image row 80, with two pixels to a byte. The corner starts at
  // row 160, byte 80 and takes the image's left 40 bytes: for row 1, byte 0, texture byte 128 *
  // 161 + 80 = 20688 holds image byte 80.
  for (u32 row = 0; row < 80; row++)
    for (u32 b = 0; b < 40; b++) ASSERT_EQ(m_->charBuffer[128 * (160 + row) + 80 + b], ekit::KitPictureByte(80 * row + b));
  EXPECT_EQ(m_->charBuffer[0], 0);  // filled with the image's first byte, which unscrambles to 0
  // Byte 120 is the first one right of the corner, 80 + 40, so the copy must not have run past its
  // width.
  EXPECT_EQ(m_->charBuffer[128 * 160 + 120], 0);
  EXPECT_EQ(m_->charUpload, 1);
  EXPECT_EQ(m_->plttUpload, 1);
}

TEST_F(Pictures, SlotsFillInOrderAndAFifthPictureIsNull) {
  const VoskpicTemplate t = {ekit::kPictureArchive, 0, 0, 0, 0, 0};
  Voskpic *p[4];
  for (int i = 0; i < 4; i++) p[i] = VoskpicManager_CreateVoskpic(m_, &t, 0, 0, 0, 0, nullptr, nullptr);
  for (int i = 0; i < 4; i++) EXPECT_EQ(p[i], &m_->pictures[i]);
  EXPECT_EQ(VoskpicManager_CreateVoskpic(m_, &t, 0, 0, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(etest::gAsserts, 1u);
  // Slot 2 is freed while slot 3 stays in use, so the next picture has to fill the gap.
  Voskpic_Delete(p[2]);
  EXPECT_FALSE(Voskpic_IsActive(p[2]));
  EXPECT_EQ(VoskpicManager_CreateVoskpic(m_, &t, 0, 0, 0, 0, nullptr, nullptr), p[2]);
  VoskpicManager_DeleteAllPics(m_);
  for (Voskpic *q : p) EXPECT_FALSE(Voskpic_IsActive(q));
}

TEST_F(Pictures, AttributesKeepTheirFieldsWidthsAndMarkRebuilds) {
  Voskpic *p = Make(0);
  struct Case {
    int id, defaultValue, set, got, add, afterAdd;
  } cases[] = {
      {0, 128, 0x18000, -32768, -1, 32767},  // s16 wraps
      {7, 0, -1, 65535, 2, 1},               // u16
      {12, 256, 128, 128, 0, 128},
      {6, 0, 1, 1, 3, 0},                    // one bit: an odd add flips it
      {23, 31, 31, 31, 40, 7},               // alpha wraps at 32
      {24, 31, 40, 8, 0, 8},
      {27, 16, 16, 16, 0, 16},
      {41, 0, 200, -56, 56, 0},              // s8
      {40, 0, 17, 1, 15, 0},                 // 4 bits
      {43, 1, 0, 0, 1, 1},
      {45, 1, 1, 1, 0, 1},
      {42, 0, 5, 1, 0, 1},                   // 2 bits
  };
  // The default is checked before the first write, so an id may stand in the table just once. For
  // id 23, 31 + 40 = 71 keeps its low 5 bits, which gives 7.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Voskpic_GetAttr(p, c.id), c.defaultValue);
    Voskpic_SetAttr(p, c.id, c.set);
    EXPECT_EQ(Voskpic_GetAttr(p, c.id), c.got);
    Voskpic_AddAttr(p, c.id, c.add);
    EXPECT_EQ(Voskpic_GetAttr(p, c.id), c.afterAdd);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
  // Nothing is stored for these two ids: set and add leave no trace and get answers 0. The six
  // calls raise two asserts between them.
  for (int id : {39, 47}) {
    Voskpic_SetAttr(p, id, 5);
    Voskpic_AddAttr(p, id, 5);
    EXPECT_EQ(Voskpic_GetAttr(p, id), 0);
  }
  EXPECT_EQ(etest::gAsserts, 2u);
  struct Mark {
    int id;
    u32 bit;
  } marks[] = {{35, 1u << 7}, {40, 1u << 7}, {31, 1u << 8}, {42, 1u << 8}, {0, 0}};
  // Bit 7 marks the image for rebuilding and bit 8 the palettes. Both are cleared first because
  // earlier writes have left them set. Attribute 42 already holds 1 from the table above, so
  // writing an equal value marks a rebuild too; the position in attribute 0 marks none.
  for (const Mark &k : marks) {
    p->flags &= ~((1u << 7) | (1u << 8));
    Voskpic_SetAttr(p, k.id, 1);
    EXPECT_EQ(p->flags & ((1u << 7) | (1u << 8)), k.bit) << k.id;
  }
}

TEST_F(Pictures, PushChangeAndPopRestoreTheTemplateAndShadowAndRebuild) {
  Voskpic *p = Make(1);
  Voskpic_SetAttr(p, 19, 70);
  Voskpic_SetAttr(p, 41, 6);
  Voskpic_Push(p);
  Voskpic_GetTemplate(p)->plttMember = 9;
  Voskpic_SetAttr(p, 19, 3);
  Voskpic_SetAttr(p, 41, -2);
  // Cleared so that the two marks found afterwards can only come from Voskpic_Pop, which has to
  // ask for both rebuilds because the restored template may name another image or palette.
  p->flags &= ~((1u << 7) | (1u << 8));
  Voskpic_Pop(p);
  EXPECT_EQ(Voskpic_GetTemplate(p)->plttMember, ekit::kPicturePalette);
  EXPECT_EQ(Voskpic_GetAttr(p, 19), 70);
  EXPECT_EQ(Voskpic_GetAttr(p, 41), 6);
  EXPECT_EQ(p->flags & ((1u << 7) | (1u << 8)), (1u << 7) | (1u << 8));
}

TEST_F(Pictures, AFadeStepsEachDrawnFrameToItsEndBothWays) {
  Voskpic *p = Make(1);
  Voskpic_SetAttr(p, 42, 3);  // shadow palette 3 has room
  // The palettes are loaded by a draw, so one is needed before the colours can be compared. Slot
  // 1's colours start at 16, shadow palette 3's at 96.
  VoskpicManager_DrawAll(m_);
  EXPECT_EQ(m_->plttUpload, 1);
  for (u32 i = 0; i < 16; i++) {
    EXPECT_EQ(m_->plttOrig[16 + i], ekit::kPicturePaletteBase + i);
    EXPECT_EQ(m_->plttWork[96 + i], ekit::kShadowPaletteBase + i);
  }
  VoskpicManager_DrawAll(m_);
  EXPECT_EQ(m_->plttUpload, 0);  // nothing changed
  Voskpic_StartPaletteFade(p, 0, 16, 0, 0x7FFF);
  int frames = 0;
  while (Voskpic_ResumePaletteFade(p) && frames < 40) VoskpicManager_DrawAll(m_), frames++;
  // With no delay a draw takes one level, and both ends count: 0 to 16 is 17 levels.
  EXPECT_EQ(frames, 17);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(m_->plttWork[16 + i], 0x7FFF);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(m_->plttWork[96 + i], 0x7FFF);
  EXPECT_EQ(m_->plttWork[0], 0);  // slot 0's colours are not touched
  Voskpic_StartPaletteFade(p, 16, 0, 1, 0x7FFF);
  std::vector<u8> steps;
  // The first draw already moves the level from 16 to 15, and the delay of 1 then holds it for a
  // second draw.
  for (int f = 0; f < 6; f++) VoskpicManager_DrawAll(m_), steps.push_back(p->fadeCur);
  EXPECT_EQ(steps, (std::vector<u8>{15, 15, 14, 14, 13, 13}));
}

TEST_F(Pictures, APictureIsAScaledQuadWithItsShadowBelow) {
  Voskpic *p = Make(2, 100, 60);
  Voskpic_SetAttr(p, 12, 128);
  Voskpic_SetAttr(p, 13, 128);
  Voskpic_SetAttr(p, 3, 4);
  Voskpic_SetAttr(p, 41, 10);
  etest::G3Messages().clear();
  VoskpicManager_DrawAll(m_);
  // Scale 128 is half of 256, so 80 pixels become 40. The left edge is 100 + 4 - 20 = 84, and the
  // top is 60 - 20 - 10 = 30 because attribute 41 raises the picture by 10.
  EXPECT_EQ(Quads(), (std::vector<std::vector<int>>{{84, 30, 0, 40, 40}}));  // no shadow: palette and shape 0
  Voskpic_SetAttr(p, 42, 1);
  Voskpic_SetAttr(p, 46, 2);
  Voskpic_SetAttr(p, 22, 30);
  etest::G3Messages().clear();
  VoskpicManager_DrawAll(m_);
  // The shadow shares the picture's centre x, 104 - 16 = 88, but attribute 41 does not lift it:
  // its centre is 60 + 30 = 90, so its top is 86.
  EXPECT_EQ(Quads(), (std::vector<std::vector<int>>{{84, 30, 0, 40, 40}, {88, 86, -1000, 32, 8}}));
  VoskpicManager_SetG3UpdateFlagsMask(m_, 1);
  etest::G3Messages().clear();
  VoskpicManager_DrawAll(m_);
  EXPECT_EQ(Quads().size(), 1u);
  Voskpic_SetVisible(p, 10, 20, 30, 16);  // partial drawing ignores the scale
  etest::G3Messages().clear();
  VoskpicManager_DrawAll(m_);
  // Counted from the corner of the unscaled 80-pixel quad, at 104 - 40 = 64 and 60 - 40 - 10 = 10,
  // the part at 10, 20 lands at 74, 30. The mask set above still holds the shadow back.
  EXPECT_EQ(Quads(), (std::vector<std::vector<int>>{{74, 30, 0, 30, 16}}));
  Voskpic_SetAttr(p, 37, 1);
  etest::G3Messages().clear();
  VoskpicManager_DrawAll(m_);
  EXPECT_TRUE(Quads().empty());
}

// The kit's clear image byte at row j, byte k.
u8 Clear(u32 j, u32 k) { return ekit::KitPictureByte(80 * j + k); }

TEST_F(Pictures, ImagesLandInTheirSlotsRegionsFlippedOrInMosaic) {
  Voskpic *p0 = Make(0), *p3 = Make(3);
  Voskpic_SetAttr(p3, 35, 1);
  VoskpicManager_DrawAll(m_);
  EXPECT_EQ(m_->charUpload, 1);
  const u8 *t = m_->charBuffer;
  for (u32 j = 0; j < 80; j += 7)
    for (u32 k = 0; k < 80; k += 3) {
      ASSERT_EQ(t[128 * j + k], Clear(j, k));
      // Slot 3's frames sit one above the other, each mirrored in its own half.
      const u8 src = k < 40 ? Clear(j, 39 - k) : Clear(j, 119 - k);
      // A byte holds two pixels, so mirroring reverses the order of the bytes and also swaps the
      // nybbles: 0x21 becomes 0x12. The second frame goes 80 rows down, directly above the
      // shadow's corner at row 160.
      ASSERT_EQ(k < 40 ? t[128 * j + 80 + k] : t[128 * (80 + j) + 40 + k], (u8)(src << 4 | src >> 4)) << j << "," << k;
    }
  VoskpicManager_DrawAll(m_);
  EXPECT_EQ(m_->charUpload, 0);  // nothing marked
  Voskpic_SetAttr(p0, 40, 1);
  Voskpic_SetAttr(p0, 36, 0);
  VoskpicManager_DrawAll(m_);
  for (u32 j = 0; j < 80; j++)
    for (u32 k = 0; k < 80; k++) {
      // This mosaic spreads the top left pixel of a block over two by two pixels. The left pixel
      // is the low nybble, so with 0x7A in row 4, rows 4 and 5 both hold 0xAA at that byte.
      const u8 top = (u8)((Clear(j & ~1u, k) & 0xF) * 0x11);
      ASSERT_EQ(t[128 * j + k], top) << j << "," << k;
    }
}

TEST_F(Pictures, UnscramblingBothWaysClearsTheKeyWordAndSpotsRecolourOnlyOneToThree) {
  for (u32 archive : {114u, 6u, 58u, 194u, 195u}) {
    std::vector<u8> image(6400);
    for (u32 i = 0; i < image.size(); i++) image[i] = (u8)(i * 31 + 7);
    const bool backward = archive != 114;
    const u32 first = backward ? 3199 : 0;
    // The word met first is 0 in the clear image, so once scrambled it holds the starting key
    // itself, 0xBEEF. That is where unscrambling can find the key, and why the word comes out as
    // 0.
    image[2 * first] = image[2 * first + 1] = 0;
    std::vector<u8> clear = image;
    u32 key = 0xBEEF;
    for (u32 n = 0; n < 3200; n++) {
      const u32 i = backward ? 3199 - n : n;
      image[2 * i] ^= (u8)key, image[2 * i + 1] ^= (u8)(key >> 8);
      // The key moves on after a word is done, and the same sequence serves both directions; only
      // the order of the words differs. Its low 16 bits depend on nothing but the previous low 16
      // bits, so a 16-bit start is enough.
      key = key * 1103515245u + 24691u;
    }
    UnscanVoskpic(image.data(), archive);
    EXPECT_EQ(image, clear) << archive;
  }
  std::vector<u8> image(6400, 0);
  const u32 x = ekit::kSpotX(0), y = ekit::kSpotY;
  image[x / 2 + 80 * y] = 0x32;          // x even: low nybble 2, then 3 at x + 1
  image[(x + 66) / 2 + 80 * y] = 0x40;  // frame 1: colours 0 and 4 stay
  RawChardata_PlaceTorofeSpots(image.data(), 0x88888888u, TRUE);
  // Both pixels lie in the spot and go up by 5: 2 becomes 7 and 3 becomes 8.
  EXPECT_EQ(image[x / 2 + 80 * y], 0x87);
  EXPECT_EQ(image[(x + 66) / 2 + 80 * y], 0x40);
  image[x / 2 + 80 * y] = 0x11;
  RawChardata_PlaceTorofeSpots(image.data(), 0x88888889u, FALSE);  // spot 0 one pixel right
  // The pixel at x is now left of the spot and stays 1, while the one at x + 1, in the high
  // nybble, becomes 6.
  EXPECT_EQ(image[x / 2 + 80 * y], 0x61);
}

TEST_F(Pictures, TheFrameAnimationPlaysItsSectionThreeTimesWhileDrawn) {
  const u8 script[40] = {0, 10, 0, 0, 1, 10, 4, 0, (u8)-2, 3, 0, 0, (u8)-1};
  Voskpic *p = Make(1);
  Voskpic_SetAnimScript(p, script);
  Voskpic_StartAnim(p, 0);
  std::vector<int> frames, offsets;
  int draws = 0;
  while (Voskpic_IsAnimActive(p) && draws < 200) {
    VoskpicManager_DrawAll(m_);
    frames.push_back(p->frame), offsets.push_back(p->xOffset), draws++;
  }
  // A wait of 10 lasts 11 draws, so the two frames take 22 and three rounds 66. Starting already
  // shows frame 0, so the change to frame 1 comes at the 11th draw, index 10.
  EXPECT_EQ(draws, 66);
  EXPECT_EQ(frames[9], 0);
  EXPECT_EQ(frames[10], 1);
  EXPECT_EQ(offsets[10], 4);
  EXPECT_EQ(frames[21], 0);
  EXPECT_EQ(offsets[21], 0);
  EXPECT_EQ(frames.back(), 0);
  EXPECT_EQ(offsets.back(), 0);
  Voskpic_StartAnim(p, 0);
  Voskpic_SetAttr(p, 37, 1);  // hidden: not drawn, not advanced
  for (int i = 0; i < 30; i++) VoskpicManager_DrawAll(m_);
  EXPECT_EQ(p->animWait, 10);
  const u8 none[40] = {(u8)-1};
  Voskpic_SetAnimScript(p, none);
  // Set to 1 so that the 0 below proves the start puts the frame back even when the script ends at
  // once.
  p->frame = 1;
  Voskpic_StartAnim(p, 0);
  EXPECT_FALSE(Voskpic_IsAnimActive(p));
  EXPECT_EQ(p->frame, 0);
  VoskpicAnim a;
  VoskpicAnim_Init(&a, script);
  // The same script stepped without a picture: frame 1 is returned 11 times in each of three
  // rounds, which adds up to 33. No call is expected to return -5, so it would remain if the loop
  // never ran.
  int shown = 0, last = -5, calls = 0;
  for (int f; (f = VoskpicAnim_Exec(&a)) != -1 && calls < 200; calls++) shown += f, last = f;
  EXPECT_EQ(calls, 66);
  EXPECT_EQ(shown, 33);
  EXPECT_EQ(last, 0);
}

} // namespace e_voskpic_test
