// The card album over the kit's cards: only creature gifts open, the egg
// opens silently through the kit's shake, the shake's steps, the item icon's
// place, the description chosen by the delivered bit, the title read within
// its 36 characters, and a close mid-way.
#include <cstring>
#include <string>
#include <vector>

#include "mystery_fixture.h"
#include "m2/cl_act.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::MysteryScreen;

namespace {

class MysteryAlbumTest : public MysteryScreen {
 protected:
  void SetUp() override {
    MysteryScreen::SetUp();
    cards_ = KitCards();
    ASSERT_EQ(cards_.size(), 5u);
    MysteryCardResSetup s = {6, 4, 14, 15, 11, 14, MysteryGraphic_GetClactUnit(graphic_), gifts_, msg_, font_,
                             queue_, words_};
    res_ = MysteryCardRes_Create(&s, 0);
  }
  void TearDown() override {
    MysteryCardRes_Delete(res_);
    MysteryScreen::TearDown();
  }
  MysteryAlbum *Album(const MysteryGiftCard &card) { return MysteryAlbum_CreateReceived(&card, res_, gd_, 0); }
  // Shown, then opened: the frames until it rests again.
  int OpenAll(MysteryAlbum *a) {
    MysteryAlbum_SetVisible(a, 0);
    VBlank();
    MysteryAlbum_Main(a);
    MysteryAlbum_StartOpen(a);
    int frames = 0;
    do {
      MysteryAlbum_Main(a);
      frames++;
    } while (!MysteryAlbum_IsOpened(a) && frames < 1000);
    return frames;
  }
  // One text line of an album's copies, and the same line printed from a
  // message or a text of its own.
  std::vector<u8> Line(MysteryAlbum *a, u32 line) {
    Print();
    return Pixels(a->texts->bitmaps[line]);
  }
  std::vector<u8> Printed(u32 line, u32 message, QJL_StrBuf *text) {
    MysteryPrintItem items[MYSTERY_DETAIL_LINES] = {};
    items[line] = {1, message, text, 0, 0, 0, 1088};
    MysteryTextWinCopy *c = MysteryTextWinCopy_Create(res_->textLines, 0);
    MysteryTextWinCopy_Print(c, items, queue_);
    Print();
    std::vector<u8> out = Pixels(c->bitmaps[line]);
    MysteryTextWinCopy_Delete(c);
    return out;
  }
  std::vector<MysteryGiftCard> cards_;
  MysteryCardRes *res_ = nullptr;
};

TEST_F(MysteryAlbumTest, OnlyCreatureGiftsOpen) {
  for (u32 i : {1u, 2u}) {
    MysteryAlbum *a = Album(cards_[i]);
    MysteryAlbum_StartOpen(a);
    MysteryAlbum_Main(a);
    EXPECT_TRUE(MysteryAlbum_IsOpened(a)) << "card " << i;
    MysteryAlbum_Delete(a);
  }
  // An album already opening goes on where it was.
  MysteryAlbum *a = Album(cards_[3]);
  MysteryAlbum_StartOpen(a);
  for (int i = 0; i < 10; i++) MysteryAlbum_Main(a);
  const u16 state = a->openState, counter = a->openCounter;
  MysteryAlbum_StartOpen(a);
  EXPECT_EQ(a->openState, state);
  EXPECT_EQ(a->openCounter, counter);
  MysteryAlbum_Delete(a);
}

TEST_F(MysteryAlbumTest, AnEggOpensSilentlyAndRestsWhereTheShakeEnds) {
  MysteryAlbum *a = Album(cards_[3]);
  ASSERT_NE(res_->creatureActor, nullptr);
  EXPECT_TRUE(a->silent);
  MysteryAlbum_SetVisible(a, 0);
  VBlank();
  EXPECT_TRUE(a->loaded);
  EXPECT_TRUE(ClActor_IsVisible(res_->creatureActor));
  MysteryAlbum_StartOpen(a);
  MysteryAlbum_Main(a);
  EXPECT_EQ(ClActor_GetBgPriority(res_->creatureActor), 0u);  // the text layer's while opening
  int frames = 1;
  while (!MysteryAlbum_IsOpened(a) && frames < 1000) MysteryAlbum_Main(a), frames++;
  // 1 + 62 fading in + 2 + the kit's shake (ten 2-frame steps of 5 calls, a
  // 0-frame step of 3, the finished call) + 62 fading back + 2.
  EXPECT_EQ(frames, 1 + 62 + 2 + 54 + 62 + 2);
  EXPECT_EQ(a->cry, 0u);
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(res_->creatureActor, &x, &y, 1);
  EXPECT_EQ(x, 184);
  EXPECT_EQ(y, 112);
  EXPECT_EQ(ClActor_GetBgPriority(res_->creatureActor), 2u);
  MysteryAlbum_Delete(a);
}

TEST_F(MysteryAlbumTest, ACreatureOpensWithItsCry) {
  MysteryAlbum *a = Album(cards_[0]);
  EXPECT_FALSE(a->silent);
  EXPECT_EQ(a->species, 1u);
  const int frames = OpenAll(a);
  EXPECT_TRUE(MysteryAlbum_IsOpened(a));
  EXPECT_GE(frames, 1 + 62 + 2 + 54 + 62 + 2);
  EXPECT_LT(frames, 1000);
  MysteryAlbum_Delete(a);
}

TEST_F(MysteryAlbumTest, CloseStopsAnOpeningAtOnce) {
  MysteryAlbum *a = Album(cards_[3]);
  MysteryAlbum_SetVisible(a, 0);
  VBlank();
  MysteryAlbum_StartOpen(a);
  for (int i = 0; i < 70; i++) MysteryAlbum_Main(a);
  ASSERT_FALSE(MysteryAlbum_IsOpened(a));
  MysteryAlbum_Close(a);
  EXPECT_TRUE(MysteryAlbum_IsOpened(a));
  EXPECT_EQ(a->openCounter, 0u);
  EXPECT_EQ(ClActor_GetBgPriority(res_->creatureActor), 2u);
  for (u16 c : res_->darkPalette) EXPECT_EQ(c, 0u);
  MysteryAlbum_Delete(a);
}

TEST_F(MysteryAlbumTest, ShakeStepsTowardsEachTarget) {
  MysteryAlbumShake s;
  MysteryAlbumShake_Init(&s, 184, 112);
  // Step 0 of the kit: 2 frames to (188, 108).
  const s32 want[][2] = {{184, 112}, {184, 112}, {186, 110}, {188, 108}, {188, 108}};
  for (const auto &w : want) {
    s32 x = 0, y = 0;
    EXPECT_FALSE(MysteryAlbumShake_Update(&s, &x, &y));
    EXPECT_EQ(x, w[0]);
    EXPECT_EQ(y, w[1]);
  }
  EXPECT_EQ(s.step, 1u);
  int calls = 0;
  s32 x, y;
  while (!MysteryAlbumShake_Update(&s, &x, &y) && calls < 200) calls++;
  EXPECT_EQ(calls, 9 * 5 + 3);  // nine more 2-frame steps, the 0-frame step
  EXPECT_EQ(x, 184);
  EXPECT_EQ(y, 112);
}

TEST_F(MysteryAlbumTest, TheItemIconSitsLowerRight) {
  const struct {
    u32 card;
    s16 x, y;
  } cases[] = {{1, 220, 30}, {2, 216, 22}, {0, 216, 22}};
  for (const auto &c : cases) {
    MysteryAlbum *a = Album(cards_[c.card]);
    MysteryAlbum_SetVisible(a, 1);
    VBlank();
    ASSERT_NE(res_->iconActor, nullptr);
    s16 x = 0, y = 0;
    ClActor_GetSurfacePos(res_->iconActor, &x, &y, 1);
    EXPECT_EQ(x, c.x) << "card " << c.card;
    EXPECT_EQ(y, c.y) << "card " << c.card;
    EXPECT_TRUE(ClActor_IsVisible(res_->iconActor));
    EXPECT_EQ(ClActor_IsVisible(res_->creatureActor), c.card == 0) << "card " << c.card;
    MysteryAlbum_Delete(a);
  }
}

TEST_F(MysteryAlbumTest, TheDescriptionFollowsTheDeliveredBit) {
  MysteryGiftCard card = cards_[0];  // not delivered, description 0
  MysteryAlbum *before = Album(card);
  card.bytes[180] |= 2;
  MysteryAlbum *after = Album(card);
  const std::vector<u8> b = Line(before, 2), a = Line(after, 2);
  EXPECT_EQ(b, Printed(2, 78, nullptr));
  EXPECT_EQ(a, Printed(2, 334, nullptr));
  EXPECT_NE(a, b);
  EXPECT_EQ(Line(before, 2), b);  // the album made earlier keeps its text
  MysteryAlbum_Delete(before);
  MysteryAlbum_Delete(after);
}

TEST_F(MysteryAlbumTest, ATitleWithoutEndIsReadToItsThirtySixCharacters) {
  MysteryAlbum *a = Album(cards_[4]);
  QJL_StrBuf *title = QJL_StrBufCreate(40, 0);
  for (char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) QJL_StrBufAppend(title, (u16)ch);
  EXPECT_EQ(Line(a, 1), Printed(1, 0, title));
  QJL_StrBufFree(title);
  MysteryAlbum_Delete(a);
}

}  // namespace
