// The gift card view over the kit's cards: an empty album, paging that
// wraps, L and R alone, touch replaying a card's opening, moving a card
// (and onto itself), throwing away (refused, the last card, the later cards
// moving up) and the save at the exit.
#include <vector>

#include "mystery_fixture.h"
#include "m2/cl_act.h"
#include "m2/mystery_card_view.h"

using namespace QZ_NS;
using m2test::MysteryScreen;
using m2test::gSounds;

namespace {

class MysteryCardViewTest : public MysteryScreen {
 protected:
  MysteryCardView *View(u32 mode = 0) {
    const MysteryCardViewSetup s = {mode, MysteryGraphic_GetClactUnit(graphic_), gifts_, font_, queue_, words_, msg_,
                                    gd_};
    return MysteryCardView_Create(&s, 0);
  }
  void Frame(MysteryCardView *v, u32 keys = 0, bool touch = false) {
    Input(keys, touch);
    MysteryCardView_Main(v);
    Print();
    MysteryCardView_Draw(v);
    VBlank();
  }
  static bool Browsing(const MysteryCardView *v) {
    return v->seq->step == MysteryCardView_SeqMain && v->seq->state == 0;
  }
  // Idle frames until the condition holds; the frames it took, or -1.
  template <class F>
  int Until(MysteryCardView *v, F cond, int cap = 600) {
    for (int i = 0; i < cap; i++) {
      if (cond()) return i;
      Frame(v);
    }
    return cond() ? cap : -1;
  }
  // The choice of a sequence once it takes keys: its opening wait over.
  void Choose(MysteryCardView *v, MysterySeqFunc step, u32 downs) {
    ASSERT_GE(Until(v, [&] { return v->seq->step == step && v->choice != nullptr; }), 0);
    for (int i = 0; i < 3; i++) Frame(v);
    for (u32 i = 0; i < downs; i++) Frame(v, KEY_DOWN);
    Frame(v, KEY_A);
  }
  static u16 Tile(u32 layer, u8 x, u8 y) {
    return QJL_BGSysIsScrHeapExists(layer)[QJL_BGSysConvCoordsToTileIndex(x, y, 3)];
  }
};

TEST_F(MysteryCardViewTest, AnEmptyAlbumShowsEmptyFramesAndStillPages) {
  MysteryCardView *v = View();
  EXPECT_EQ(v->albumTexts->count, 2u);
  for (MysteryAlbum *a : v->albums) EXPECT_EQ(a, nullptr);
  EXPECT_EQ(Tile(3, 3, 3), (u16)(384 | 3 << 12));  // the first place's frame, top left
  EXPECT_EQ(Tile(3, 14, 9), (u16)((384 + 32 * 6 + 11) | 3 << 12));
  Frame(v, KEY_R);
  EXPECT_EQ(v->page, 1);
  EXPECT_EQ(Until(v, [&] { return Browsing(v); }), 17);  // 16 scrolling frames, then the one that reports it
  EXPECT_EQ(v->half, 0u);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(3), 256);
  EXPECT_FALSE(ClActor_IsVisible(v->cardRes->iconActor));
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, PagingWrapsAndKeepsTheRow) {
  Store({0, 1, 2, 3, 4});
  MysteryCardView *v = View();
  const struct {
    u32 keys;
    s32 page, cursor;
  } steps[] = {
      {KEY_LEFT, 2, 1},   // left from the left column of page 0
      {KEY_DOWN, 2, 3},
      {KEY_RIGHT, 0, 2},  // right from the right column of page 2
      {KEY_RIGHT, 0, 3},  // within the row
      {KEY_R | KEY_UP, 0, 1},  // R with another key: the other key acts
      {KEY_L, 2, 1},
  };
  for (const auto &s : steps) {
    gSounds.clear();
    Frame(v, s.keys);
    ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
    EXPECT_EQ(v->page, s.page) << "keys " << s.keys;
    EXPECT_EQ(v->cursor, s.cursor) << "keys " << s.keys;
  }
  // Forward twice from page 2: page 1, the cursor's slot its second.
  Frame(v, KEY_R);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  EXPECT_EQ(v->page, 0);
  Frame(v, KEY_R);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  EXPECT_EQ(MysteryCardView_GetSlot(v), 5u);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, TouchReplaysTheOpeningAndMovingStopsIt) {
  Store({3});  // the egg
  MysteryCardView *v = View();
  Frame(v);
  Frame(v, 0, true);
  ASSERT_EQ(v->touchedAlbum, v->albums[0]);
  for (int i = 0; i < 5; i++) Frame(v);
  EXPECT_FALSE(MysteryAlbum_IsOpened(v->albums[0]));
  Frame(v, KEY_RIGHT);
  EXPECT_EQ(v->touchedAlbum, nullptr);
  EXPECT_TRUE(MysteryAlbum_IsOpened(v->albums[0]));
  EXPECT_EQ(ClActor_GetBgPriority(v->cardRes->creatureActor), 2u);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, AMovedCardChangesPlaceInTheStore) {
  Store({0, 1});
  const auto cards = KitCards();
  MysteryCardView *v = View();
  // Onto itself: out of move mode at once, nothing changed.
  Frame(v, KEY_A);
  Choose(v, MysteryCardView_SeqMenu, 0);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  ASSERT_TRUE(v->moveMode);
  Frame(v, KEY_A);
  Frame(v);
  EXPECT_FALSE(v->moveMode);
  EXPECT_TRUE(Browsing(v));
  EXPECT_FALSE(v->changed);
  // Onto the next card: the two swap.
  Frame(v, KEY_A);
  Choose(v, MysteryCardView_SeqMenu, 0);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  Frame(v, KEY_RIGHT);
  Frame(v, KEY_A);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 60);  // two 32-frame fades
  EXPECT_TRUE(v->changed);
  EXPECT_FALSE(v->moveMode);
  MysteryGiftCard first;
  ASSERT_TRUE(MysteryGiftSave_GetCard(gifts_, 0, first.bytes));
  EXPECT_EQ(0, std::memcmp(first.bytes, cards[1].bytes, sizeof first.bytes));
  EXPECT_EQ(MysteryCard_GetKind(&v->cards[0]), 2u);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, AnUndeliveredCardIsNotThrownAway) {
  Store({0});
  MysteryCardView *v = View();
  Frame(v, KEY_A);
  Choose(v, MysteryCardView_SeqMenu, 1);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  EXPECT_TRUE(MysteryGiftSave_IsSlotUsed(gifts_, 0));
  EXPECT_FALSE(v->changed);
  EXPECT_EQ(v->msgWin, nullptr);
  EXPECT_EQ(v->choice, nullptr);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, ThrowingAwayMovesTheLaterCardsUp) {
  Store({1, 2, 4});
  MysteryCardView *v = View();
  MysteryAlbum *second = v->albums[1], *third = v->albums[2];
  Frame(v, KEY_A);
  Choose(v, MysteryCardView_SeqMenu, 1);       // throw away
  Choose(v, MysteryCardView_SeqThrowAway, 0);  // yes
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 64);
  EXPECT_EQ(v->albums[0], second);
  EXPECT_EQ(v->albums[1], third);
  EXPECT_EQ(v->albums[2], nullptr);
  EXPECT_EQ(MysteryCard_GetKind(&v->cards[0]), 3u);
  EXPECT_FALSE(MysteryCard_IsUsed(&v->cards[2]));
  EXPECT_EQ(Tile(3, (u8)(3 + 32 * (v->half == 0)), 12), (u16)(384 | 3 << 12));  // the third place now empty
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, ThrowingAwayTheLastCardClearsTheLineAndSavesOnLeaving) {
  Store({1});
  MysteryCardView *v = View();
  Frame(v, KEY_A);
  Choose(v, MysteryCardView_SeqMenu, 1);
  Choose(v, MysteryCardView_SeqThrowAway, 0);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  EXPECT_FALSE(MysteryGiftSave_HasAnyCard(gifts_));
  EXPECT_TRUE(v->changed);
  const QJL_Bitmap *line = BmpWin_GetBitmap(v->albumTexts->lines[1].window);
  for (u8 p : Pixels(line)) ASSERT_EQ(p, 0);
  Frame(v, KEY_B);
  ASSERT_GE(Until(v, [&] { return (bool)MysteryCardView_IsEnd(v); }, 3000), 0);
  EXPECT_EQ(v->msgWin, nullptr);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, DeletingTheViewGivesBackWhatItTook) {
  Store({0, 1, 2, 3, 4});
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  const u32 free = QJL_HeapGetFreeSize(0);
  MysteryCardView *v = View();
  Frame(v, 0, true);
  Frame(v, KEY_R);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  Frame(v, KEY_A);  // the menu on card 4, then back
  Choose(v, MysteryCardView_SeqMenu, 2);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  MysteryCardView_Delete(v);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
}

TEST_F(MysteryCardViewTest, OpenedBecauseFullItTellsFirst) {
  Store({0});
  MysteryCardView *v = View(MYSTERY_VIEW_MODE_FULL);
  Frame(v);
  ASSERT_NE(v->msgWin, nullptr);
  EXPECT_EQ(v->msgWin->mode, (u32)MYSTERY_MSG_STREAM);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 1);
  EXPECT_EQ(v->msgWin, nullptr);
  // A free slot: leaving asks nothing and, with nothing changed, saves nothing.
  Frame(v, KEY_B);
  ASSERT_GE(Until(v, [&] { return (bool)MysteryCardView_IsEnd(v); }), 0);
  EXPECT_EQ(v->choice, nullptr);
  MysteryCardView_Delete(v);
}

TEST_F(MysteryCardViewTest, AFullOutsideStoreAsksBeforeLeaving) {
  // No save data: the outside store of three cards, all used.
  MysteryGiftSave_Free(gifts_);
  gifts_ = mysteryGiftBlock(GameData_GetSaveControl(gd_), 1, 0);
  ASSERT_EQ(MysteryGiftSave_GetCardMax(gifts_), 3u);
  Store({0, 1, 2});
  MysteryCardView *v = View(MYSTERY_VIEW_MODE_FULL);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  for (u32 i = 3; i < MYSTERY_VIEW_CARDS; i++) EXPECT_FALSE(MysteryCard_IsUsed(&v->cards[i])) << i;
  // Three pages still: forward twice and back to page 0.
  for (s32 page : {1, 2, 0}) {
    Frame(v, KEY_R);
    ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
    EXPECT_EQ(v->page, page);
  }
  // Leaving asks; "no" returns to browsing, "yes" leaves without a save.
  Frame(v, KEY_B);
  Choose(v, MysteryCardView_SeqExit, 1);
  ASSERT_GE(Until(v, [&] { return Browsing(v); }), 0);
  EXPECT_FALSE(MysteryCardView_IsEnd(v));
  EXPECT_EQ(v->msgWin, nullptr);
  Frame(v, KEY_B);
  Choose(v, MysteryCardView_SeqExit, 0);
  ASSERT_GE(Until(v, [&] { return (bool)MysteryCardView_IsEnd(v); }), 0);
  MysteryCardView_Delete(v);
}

}  // namespace
