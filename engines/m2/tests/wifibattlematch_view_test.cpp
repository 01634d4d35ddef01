// The match cards over the kit's screens: their stars, colours, windows and
// sprites; the competition card's pages; the partner card's kinds; the team
// list of the battle box and its slides.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "gx/gx_hw.h"
#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"
#include "m2/wordset.h"

namespace wifibattlematch_view_test {

using m2test::M2Test;
using namespace QZ_NS;

// Bits 2, 6 and 11 of the blend control register: BG2 is the first target, alpha blending is the
// effect and BG3 is the second target.
constexpr u16 kBlendBg2OverBg3 = 0x0844;

// Builds what every card constructor here takes: the player's data, sprite unit, shared resources,
// font, print queue, messages and word set. Cards borrow these, so a test frees its card before
// TearDown releases them.
class WbmCards : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Archives already present are left alone; only the absent ones are taken from the kit.
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/7", "a/0/8/2", "a/0/3/1", "a/0/4/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    unit_ = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    res_ = WifiBattleMatchRes_Create(unit_, 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    msg_ = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 417, 0);
    words_ = QJL_WordSetSystemCreateDefault(0);
  }
  // Releases in the reverse order of SetUp, so the resources go before the graphic whose sprite
  // unit they were created on. unit_ comes from graphic_ and gets no free of its own.
  void TearDown() override {
    QJL_WordSetSystemFree(words_);
    QJL_MsgDataFree(msg_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    WifiBattleMatchRes_Free(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  const PlayerInfo *Me() { return GetGameDataPlayerInfo(gd_); }
  // A screen is read as rows of 32 entries of 16 bits, with the palette number in the top four.
  // Row 6, column 4 is entry 196, and a value of 0x3xxx there gives 3.
  static u32 Palette(u32 frame, u32 row, u32 col = 4) { return QJL_BGSysIsScrHeapExists(frame)[row * 32 + col] >> 12; }
  static u16 MainBlend() { return GXi_Reg16(GX_REG_BLDCNT); }
  static u16 SubBlend() { return GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT); }
  // Positions are relative to the surface asked for, so a card on the sub screen has to be read
  // with CLACT_VRAM_SUB to give plain screen coordinates.
  static s16 X(const ClActor *a, u32 surface) { return ClActor_GetSurfacePosAxis(a, 0, (u16)surface); }
  // Flushes until every window's text is out (or a bound of frames).
  template <typename F>
  void FlushAll(F flush) {
    for (int f = 0; f < 200; f++) {
      PrintQueue_Main(queue_);
      if (flush()) return;
    }
    // This failure is not fatal, so the test still goes on to free its card.
    ADD_FAILURE() << "the card never finished printing";
  }
  GameData *gd_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  ClActUnit *unit_ = nullptr;
  WifiBattleMatchRes *res_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  QJL_MsgData *msg_ = nullptr;
  QJL_WordSet *words_ = nullptr;
};

TEST_F(WbmCards, TheRankCardsStarsWindowsAndColoursFollowItsWinsAndMode) {
  // The wins lie on both sides of two thresholds: 49 gives no star and 50 the first, 999 gives
  // four and 1000 the fifth.
  struct Case {
    BOOL rating;
    u16 wins;
    u32 stars;
  } cases[] = {{TRUE, 1000, 5}, {FALSE, 49, 0}, {TRUE, 50, 1}, {FALSE, 999, 4}};
  for (const Case &c : cases) {
    WifiBattleMatchRankData d = {1, 1500, 2, 3000u, c.wins, 7};
    WifiBattleMatchRankCard *card =
        WifiBattleMatchRankCard_Create(&d, c.rating, Me(), unit_, res_, font_, queue_, msg_, words_, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowCount, 11u);
    EXPECT_EQ(card->textFrame, 5);
    // Free mode prints nothing into the rating's two windows.
    EXPECT_EQ(card->printWindows[3].printing, c.rating) << c.wins;
    EXPECT_EQ(card->printWindows[4].printing, c.rating) << c.wins;
    // Only earned stars have an actor; the other slots stay null. Star i stands 16 pixels after
    // the one before and plays sequence i + 2, so the fifth is at 336 with sequence 6. All start
    // beyond the 256-pixel screen.
    for (u32 i = 0; i < 5; i++) {
      const ClActor *star = card->actors[WBM_CARD_STAR_FIRST + i];
      ASSERT_EQ(star != nullptr, i < c.stars) << c.wins << " star " << i;
      if (star) {
        EXPECT_EQ(X(star, CLACT_VRAM_SUB), 272 + 16 * (s32)i);
        EXPECT_EQ(ClActor_GetSequence(star), i + 2);
      }
    }
    ASSERT_NE(card->actors[WBM_CARD_BADGE], nullptr);
    EXPECT_EQ(X(card->actors[WBM_CARD_BADGE], CLACT_VRAM_SUB), 288);
    EXPECT_EQ(Palette(6, 5), 1u);
    // The colour follows the star count: 49 wins give palette 3, 50 wins give 4 and 1000 wins give
    // 8.
    EXPECT_EQ(Palette(6, 6), 3 + c.stars) << c.wins;
    EXPECT_EQ(SubBlend(), kBlendBg2OverBg3);
    FlushAll([&] { return WifiBattleMatchCard_Flush(card, queue_); });
    WifiBattleMatchRankCard_Free(card);
    // Freeing the card must also clear the blend register, or the effect would stay on for
    // whatever is drawn next.
    EXPECT_EQ(SubBlend(), 0);
  }
}

// Adds a registered team to the card fixture, stored in the save's tournament block, from which
// the competition cards take their creature and item icons.
class WbmCompetitionCards : public WbmCards {
 protected:
  void SetUp() override {
    WbmCards::SetUp();
    // Two creatures in the registered team, the first holding an item.
    PartyVsk a, b;
    VoskParty_CreateVsk(&a, 4, 30, 1, 0, 0x300);
    VoskParty_CreateVsk(&b, 7, 30, 1, 0, 0x301);
    const u32 item = 1;
    VoskParty_SetParam(&a, 6, &item);
    VoskParty *party = VoskParty_Create(0);
    VoskParty_AddVsk(party, &a);
    VoskParty_AddVsk(party, &b);
    team_ = TournamentBlock_GetTeam(getTournamentBlockAddress(GameData_GetSaveControl(gd_)), 0);
    TournamentTeam_SetFromParty(team_, party);
    // The party is gone before a card is made, so the cards have to draw from team_ alone.
    QJL_HeapFree(party);
  }
  WifiBattleMatchCard *Online(BOOL isMain, u16 colour) {
    WifiBattleMatchWifiCardData d{};
    const u16 name[] = {'C', 'u', 'p', 0xFFFF};
    std::memcpy(d.cardData, name, sizeof name);
    // Dates are packed as year, month and day from the top byte down, with the low byte zero: 9
    // March 2011 becomes 0x0B030900.
    d.firstDate = 11u << 24 | 3u << 16 | 9u << 8;
    d.lastDate = 11u << 24 | 4u << 16 | 1u << 8;
    d.rating = 1500;
    d.battles = 4;
    d.colour = colour;
    return WifiBattleMatchWifiCard_Create(&d, FALSE, Me(), unit_, res_, font_, queue_, msg_, words_, team_, isMain, 0);
  }
  // Points into the save's tournament block, so the fixture does not free it.
  TournamentTeam *team_ = nullptr;
};

TEST_F(WbmCompetitionCards, PageTwoHidesTheIconsAndMarkAndPageZeroShowsThemWhereTheCardStands) {
  WifiBattleMatchCard *card = Online(FALSE, 0);
  // The dates' words: the end year is 2000 + its stored 11, the day unpadded.
  for (const auto &[slot, value, digits] : {std::tuple{3u, 2011, 4u}, std::tuple{5u, 1, 2u}}) {
    // The expected text is made with the number formatter, so the comparison covers digits and
    // alignment. The first date's day is 9, so slot 5 also tells the two dates apart.
    QJL_StrBuf *want = QJL_StrBufCreate(16, 0);
    QJL_WordSetFormatNumber(want, value, digits, NUMBER_LEFT, TRUE);
    EXPECT_TRUE(QJL_StrBufCmp(words_->slots[slot].text, want)) << slot;
    QJL_StrBufFree(want);
  }
  ASSERT_NE(card->actors[0], nullptr);
  ASSERT_NE(card->actors[1], nullptr);
  EXPECT_EQ(card->actors[2], nullptr);  // an empty slot shows no icon
  // Item icons are indexed by team slot: the first creature holds an item and gets one, the second
  // has none and its place stays null.
  ASSERT_NE(card->actors[WBM_CARD_ITEM_FIRST], nullptr);
  EXPECT_EQ(card->actors[WBM_CARD_ITEM_FIRST + 1], nullptr);
  ASSERT_NE(card->actors[WBM_CARD_MARK], nullptr);
  EXPECT_EQ(X(card->actors[1], CLACT_VRAM_SUB), 288 + 32);
  EXPECT_EQ(X(card->actors[WBM_CARD_ITEM_FIRST], CLACT_VRAM_SUB), 300);
  EXPECT_EQ(X(card->actors[WBM_CARD_MARK], CLACT_VRAM_SUB), 280);
  EXPECT_EQ(Palette(6, 4), 1u);
  EXPECT_EQ(Palette(6, 5), 3u);
  // The count starts at 1 because the call that reports the end never reaches the increment: 20
  // unfinished calls and the last make 21. The limit of 40 turns a slide that never ends into a
  // failed check instead of a hang.
  int calls = 1;
  while (!WifiBattleMatchCard_SlideIn(card) && calls < 40) calls++;
  EXPECT_EQ(calls, 21);
  EXPECT_EQ(X(card->actors[1], CLACT_VRAM_SUB), 32 + 32);

  WifiBattleMatchWifiCard_ShowPage(card, 2, msg_, queue_, font_);
  for (u32 i : {0u, 1u, (u32)WBM_CARD_ITEM_FIRST, (u32)WBM_CARD_MARK})
    if (card->actors[i]) {
      EXPECT_FALSE(ClActor_IsVisible(card->actors[i])) << i;
    }
  // Page 1 is the mixed case: the creature icons return while the item icon and the mark stay
  // hidden.
  WifiBattleMatchWifiCard_ShowPage(card, 1, msg_, queue_, font_);
  EXPECT_TRUE(ClActor_IsVisible(card->actors[0]));
  EXPECT_FALSE(ClActor_IsVisible(card->actors[WBM_CARD_ITEM_FIRST]));
  EXPECT_FALSE(ClActor_IsVisible(card->actors[WBM_CARD_MARK]));
  WifiBattleMatchWifiCard_ShowPage(card, 0, msg_, queue_, font_);
  for (u32 i : {0u, 1u, (u32)WBM_CARD_ITEM_FIRST, (u32)WBM_CARD_MARK})
    ASSERT_TRUE(card->actors[i] && ClActor_IsVisible(card->actors[i])) << i;
  // Showing the icons again must keep the place the slide reached. The first was created at 288
  // and moved 256 left to 32; going back to 288 would put it off the screen.
  EXPECT_EQ(X(card->actors[0], CLACT_VRAM_SUB), 32);
  EXPECT_EQ(X(card->actors[1], CLACT_VRAM_SUB), 64);
  EXPECT_EQ(X(card->actors[WBM_CARD_ITEM_FIRST], CLACT_VRAM_SUB), 44);
  FlushAll([&] { return WifiBattleMatchCard_Flush(card, queue_); });
  WifiBattleMatchWifiCard_Free(card);
  EXPECT_EQ(SubBlend(), 0);
}

TEST_F(WbmCompetitionCards, TheCardColourPicksTheBackgroundPaletteOnTheCardsScreen) {
  // The background frame is the one after the text frame, 2 after 1 on the main screen and 6 after
  // 5 on the sub screen. On either, colour 0 gives palette 3 and colour 1 gives 7.
  struct Case {
    BOOL isMain;
    u16 colour;
    u32 frame, palette;
  } cases[] = {{FALSE, 1, 6, 7}, {TRUE, 0, 2, 3}, {TRUE, 1, 2, 7}};
  for (const Case &c : cases) {
    WifiBattleMatchCard *card = Online(c.isMain, c.colour);
    EXPECT_EQ(card->textFrame, c.isMain ? 1 : 5);
    EXPECT_EQ(Palette(c.frame, 4), 1u);
    EXPECT_EQ(Palette(c.frame, 22), c.palette) << c.isMain << c.colour;
    EXPECT_EQ(X(card->actors[WBM_CARD_BADGE], c.isMain ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB), 288);
    if (c.isMain) {
      EXPECT_EQ(MainBlend(), kBlendBg2OverBg3);
    }
    WifiBattleMatchWifiCard_Free(card);
  }
}

TEST_F(WbmCompetitionCards, TheLiveCardPrintsTenWindowsAndShowsItsPages) {
  WifiBattleMatchLiveCardData d{};
  d.wins = 2;
  d.losses = 1;
  d.battles = 3;
  d.allowed = 3;
  WifiBattleMatchCard *card =
      WifiBattleMatchLiveCard_Create(&d, Me(), unit_, res_, font_, queue_, msg_, words_, team_, FALSE, 0);
  EXPECT_EQ(card->windowCount, 10u);
  for (u32 i = 0; i < 10; i++) EXPECT_TRUE(card->printWindows[i].printing) << i;
  FlushAll([&] { return WifiBattleMatchCard_Flush(card, queue_); });
  // Turning to page 2 prints into window 9 again, hence the second round of flushing before the
  // card is freed.
  WifiBattleMatchLiveCard_ShowPage(card, 2, msg_, queue_, font_);
  EXPECT_TRUE(card->printWindows[9].printing);
  EXPECT_FALSE(ClActor_IsVisible(card->actors[0]));
  FlushAll([&] { return WifiBattleMatchCard_Flush(card, queue_); });
  WifiBattleMatchLiveCard_Free(card);
}

TEST_F(WbmCards, ThePartnerCardsKindDecidesItsStarsAndColours) {
  // Kinds 0 and 1 show no stars in spite of 1000 wins, and use the competition card's palettes for
  // colours 0 and 1. Kinds 2 and 3 follow the wins like the rank card, with palette 3 plus the
  // stars: 100 wins give two stars and palette 5.
  struct Case {
    u32 kind, colour, wins;
    u32 stars, palette;
  } cases[] = {{0, 0, 1000, 0, 3}, {1, 1, 1000, 0, 7}, {2, 0, 1000, 5, 8}, {3, 0, 100, 2, 5}};
  for (const Case &c : cases) {
    WifiBattleMatchLinkPlayer p{};
    PlayerInfo_Copy(Me(), &p.info);
    p.wins = c.wins;
    p.rate = 1234;
    WifiBattleMatchPartnerCard *card = WifiBattleMatchPartnerCard_Create(&p, unit_, res_, font_, queue_, msg_,
                                                                         words_, c.kind, TRUE, c.colour, 0);
    ASSERT_NE(card, nullptr);
    u32 stars = 0;
    for (ClActor *s : card->stars) stars += s != nullptr;
    EXPECT_EQ(stars, c.stars) << c.kind;
    ASSERT_NE(card->badge, nullptr);
    EXPECT_EQ(X(card->badge, CLACT_VRAM_MAIN), 288);
    EXPECT_EQ(Palette(2, 1), 1u);
    EXPECT_EQ(Palette(2, 10), c.palette) << c.kind;
    EXPECT_EQ(Palette(2, 3, 0), 1u);
    // A scroll of -256 moves the picture one screen width to the right, so the card waits out of
    // sight together with its badge at 288.
    EXPECT_EQ(QJL_BGSysGetBGOffsetX(1), -256);
    // No early return: a full slide always takes 21 calls.
    int calls = 1;
    while (!WifiBattleMatchPartnerCard_SlideIn(card) && calls < 40) calls++;
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(QJL_BGSysGetBGOffsetX(2), 0);
    EXPECT_EQ(X(card->badge, CLACT_VRAM_MAIN), 32);
    FlushAll([&] { return WifiBattleMatchPartnerCard_Flush(card, queue_); });
    WifiBattleMatchPartnerCard_Free(card);
    EXPECT_EQ(MainBlend(), 0);
  }
}

TEST_F(WbmCards, TheTeamListShowsTheBattleBoxsLeadingCreaturesAndSlidesWithoutSound) {
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd_));
  BattleBoxSave_Init(box);
  for (u32 s = 0; s < 2; s++) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, (u16)(4 + 3 * s), 30, 1, 0, 0x400 + s);
    // Here the second creature holds the item, so the checks below show that an item icon keeps
    // its creature's slot and does not move up to the first free one.
    if (s == 1) {
      const u32 item = 1;
      VoskParty_SetParam(&c, 6, &item);
    }
    copyVskIntoBattleBox(box, 0, s, VoskParty_ToBoxVsk(&c));
  }
  WifiBattleMatchTeamList *list = WifiBattleMatchTeamList_Create(box, unit_, res_, font_, queue_, msg_, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->actors[0], nullptr);
  ASSERT_NE(list->actors[1], nullptr);
  EXPECT_EQ(list->actors[2], nullptr);
  EXPECT_EQ(list->actors[WBM_TEAM_ITEM_FIRST], nullptr);
  ASSERT_NE(list->actors[WBM_TEAM_ITEM_FIRST + 1], nullptr);
  EXPECT_NE(list->windows[1], nullptr);
  EXPECT_EQ(list->windows[2], nullptr);
  EXPECT_EQ(X(list->actors[1], CLACT_VRAM_MAIN), 256 + 64);
  EXPECT_EQ(X(list->actors[WBM_TEAM_ITEM_FIRST + 1], CLACT_VRAM_MAIN), 256 + 76);
  EXPECT_EQ(MainBlend(), kBlendBg2OverBg3);
  // Sounds from the set-up are dropped, so the check at the end covers the slides alone.
  m2test::gSounds.clear();
  int calls = 1;
  while (!WifiBattleMatchTeamList_SlideIn(list) && calls < 40) calls++;
  EXPECT_EQ(calls, 21);
  EXPECT_EQ(X(list->actors[0], CLACT_VRAM_MAIN), 24);
  EXPECT_TRUE(WifiBattleMatchTeamList_SlideIn(list));  // in place: at once
  calls = 1;
  while (!WifiBattleMatchTeamList_SlideOut(list) && calls < 40) calls++;
  EXPECT_EQ(calls, 21);
  // A positive scroll moves the picture left: the list came in from the right edge and leaves over
  // the left one.
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(2), 256);
  EXPECT_TRUE(m2test::gSounds.empty());
  FlushAll([&] { return WifiBattleMatchTeamList_Flush(list, queue_); });
  WifiBattleMatchTeamList_Free(list);
  EXPECT_EQ(MainBlend(), 0);
}

}  // namespace wifibattlematch_view_test
