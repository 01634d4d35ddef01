// The battle match cards and the team list shown over the match screens.
#include "m2/wifibattlematch_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/battle_box.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qms_draw.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Builds the player, partner and team cards that slide over the match screens, each from one text
// layer, one picture layer and sprites. A create call queues its text and leaves the sprites 256
// pixels to the right; the flush call is then repeated until the text is drawn, and the slide call
// until it returns TRUE. Sprite handles are -1 when not loaded, which lets creation and cleanup
// skip them. Partner card and team list share main layers 1 and 2, so one must be freed before the
// other is made.
enum : u32 {
  SE_SLIDE = 1595,
  SCROLL_SET_X = 0,
  SCREEN_W = 256,
  COLOUR_LIGHT = 15424,
  COLOUR_DARK = 1088,
  COLOUR_FEMALE = 3200,
  COLOUR_MALE = 5312,
  ARC_MESSAGES = 2,
  MSG_COUNTS = 266,
  ARC_MATCH = 134,
  SCREEN_TEAM = 7,
  SCREEN_PARTNER = 9,
  ARC_BADGES = 31,
  BADGE_PALETTES = 0,
  BADGE_CHARS_FIRST = 49,
  BADGE_CELLS = 65,
  BADGE_ANIMS = 66,
  BADGE_LOOKS = 16,
  ITEM_MAPPING = 2,
  WINDOW_PALETTE = 15,
  STRING_CHARS = 256,
  NAME_CHARS = 73,  // the competition name's room in the card data
  P_ITEM = 6,
  P_GENDER = 110,
  P_LEVEL = 158,
  P_PRESENT = 169,
};

struct WbmCardRect {
  u8 x, y, width, height;
};

// Gives, for each trainer look, where its palette starts in the badge palette file.
QZ_MACHDATA static u8 sBadgePaletteStarts[BADGE_LOOKS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_view_sBadgePaletteStarts", sBadgePaletteStarts, "u8")
QZ_MACHDATA static WbmCardRect sRankCardRects[12] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_view_sRankCardRects", sRankCardRects, "u8*4")
QZ_MACHDATA static WbmCardRect sWifiCardRects[8] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_view_sWifiCardRects", sWifiCardRects, "u8*4")
QZ_MACHDATA static WbmCardRect sLiveCardRects[10] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_view_sLiveCardRects", sLiveCardRects, "u8*4")
QZ_MACHDATA static WbmCardRect sPartnerCardRects[8] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_view_sPartnerCardRects", sPartnerCardRects, "u8*4")

u32 WifiBattleMatchView_GetStarCount(u32, u32 wins, u32) {
  if (wins >= 1000) return 5;
  if (wins >= 500) return 4;
  if (wins >= 200) return 3;
  if (wins >= 100) return 2;
  if (wins >= 50) return 1;
  return 0;
}

// ---------------------------------------------------------------- shared pieces

static HeapID Temp(HeapID heap) { return (HeapID)(heap | HEAPID_TAIL); }

// Frees the handles that are loaded and sets them to -1, so a second call does nothing. A null
// pointer skips that kind. Actors drawing from these resources must be deleted before the call.
static void FreeRes(s32 *chars, s32 *pltt, s32 *cells) {
  if (chars && *chars >= 0) ClActSys_FreeChars((u32)*chars);
  if (pltt && *pltt >= 0) ClActSys_FreePltt((u32)*pltt);
  if (cells && *cells >= 0) ClActSys_FreeCellAnims((u32)*cells);
  if (chars) *chars = -1;
  if (pltt) *pltt = -1;
  if (cells) *cells = -1;
}

// Clears the caller's pointer as well, so the same slot can be deleted twice or filled again.
static void DeleteActor(ClActor **actor) {
  if (*actor) ClActor_Delete(*actor);
  *actor = nullptr;
}

// Blends plane 2, which carries the card, over plane 3, the base picture, with weights in
// sixteenths. Two channels of 16 give (16 * 15 + 16 * 3) / 16 = 18.
static void BlendMain() { G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 3); }
static void BlendSub() { G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 15, 3); }

// The window is emptied and flushed before it goes on the map, so no old characters show while its
// text is still queued. The caller owns the result.
static BmpWin *OpenWindow(u32 frame, const WbmCardRect &r) {
  BmpWin *w = BmpWin_CreateDynamic(frame, r.x, r.y, r.width, r.height, WINDOW_PALETTE, FALSE);
  QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  return w;
}

// A message formatted with the word set as it stands.
static void LoadFormatted(QJL_MsgData *msgData, QJL_WordSet *wordSet, u32 msgId, QJL_StrBuf *out, HeapID heap) {
  QJL_StrBuf *raw = QJL_StrBufCreate(STRING_CHARS, heap);
  QJL_MsgDataLoadStrbuf(msgData, msgId, raw);
  QJL_WordSetFormatStrbuf(wordSet, out, raw);
  QJL_StrBufFree(raw);
}

static void PrintStr(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, QJL_Font *font, const QJL_StrBuf *s,
                     u16 colour) {
  WifiBattleMatchPrintWindow_PrintColor(pw, queue, 0, 0, s, font, colour);
}

// Formats at once and queues the result, so the caller may reuse the same word slot for its next
// message. The string is freed right after queuing, so the queue must not need it any longer by
// then.
static void PrintMsg(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, QJL_Font *font, QJL_MsgData *msgData,
                     QJL_WordSet *wordSet, u32 msgId, u16 colour, HeapID heap) {
  QJL_StrBuf *s = QJL_StrBufCreate(STRING_CHARS, heap);
  LoadFormatted(msgData, wordSet, msgId, s, heap);
  PrintStr(pw, queue, font, s, colour);
  QJL_StrBufFree(s);
}

// Puts the name into word slot 0 together with the trainer's gender, replacing whatever number was
// there.
static void PlayerName(QJL_WordSet *wordSet, const PlayerInfo *info, HeapID heap) {
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(info, heap);
  QJL_WordSetSetStrbuf(wordSet, 0, name, getTrainerGender(info), TRUE);
  QJL_StrBufFree(name);
}

// The badge's palette, characters and cells for a trainer look; a look past
// the table shows look 0's.
static void LoadBadge(u32 look, u32 vram, u32 row, s32 *pltt, s32 *chars, s32 *cells, HeapID heap) {
  if (look >= BADGE_LOOKS) look = 0;
  *pltt = *chars = *cells = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BADGES, Temp(heap));
  // The handles were set to -1 above, so without the archive no badge actor is made and the
  // cleanup has nothing to free.
  if (!arc) return;
  *pltt = ClActSys_LoadPlttRange(arc, BADGE_PALETTES, vram, row * 32, sBadgePaletteStarts[look], 1, heap);
  *chars = ClActSys_LoadChars(arc, BADGE_CHARS_FIRST + look, FALSE, vram, heap);
  *cells = ClActSys_LoadCellAnims(arc, BADGE_CELLS, BADGE_ANIMS, heap);
  QJL_ArcToolFree(arc);
}

// Returns null when a resource is missing, and the callers here accept an empty slot.
static ClActor *CreateActor(ClActUnit *unit, s32 chars, s32 pltt, s32 cells, s16 x, s16 y, u16 seq, u8 priority,
                            u8 bgPriority, u32 surface, HeapID heap) {
  // The check comes before the casts below, since -1 as a u16 would turn into the ordinary-looking
  // id 65535.
  if (chars < 0 || pltt < 0 || cells < 0) return nullptr;
  const ClActorSetup at = {x, y, seq, priority, bgPriority};
  return ClActor_Create(unit, (u16)chars, (u16)pltt, (u16)cells, &at, (u16)surface, heap);
}

// Moves both layers and the actors of a slide by d; the actors' places are
// kept on the first step.
static void SlideStep(u32 counter, u32 frameA, u32 frameB, s32 layerBase, ClActor *const *actors, s16 *stored,
                      u32 count, bool sound) {
  // On the first step each actor's starting place is stored. Later steps work from that place and
  // not from the current one, so rounding does not add up.
  if (counter == 0) {
    for (u32 i = 0; i < count; i++)
      if (actors[i]) stored[i] = ClActor_GetPosAxis(actors[i], 0);
    if (sound) QJL_SndSEPlay(SE_SLIDE);
  }
  // Multiplying before dividing keeps the steps even, and at counter == WBM_SLIDE_STEPS the
  // distance is exactly 256. Halfway through a slide in, d = 128 puts the layers at -256 + 128 =
  // -128, and an actor stored at 288 stands at 160.
  const s32 d = (s32)(counter * SCREEN_W / WBM_SLIDE_STEPS);
  QJL_BGSysMoveBGReq(frameA, SCROLL_SET_X, layerBase + d);
  QJL_BGSysMoveBGReq(frameB, SCROLL_SET_X, layerBase + d);
  for (u32 i = 0; i < count; i++)
    if (actors[i]) ClActor_SetPosAxis(actors[i], 0, (s16)(stored[i] - d));
}

// Call it after the step has been drawn. It tests before it counts, so a slide takes
// WBM_SLIDE_STEPS + 1 calls, from 0 to the full distance, and then the counter is back at 0 for
// the next slide.
static BOOL SlideDone(u32 *counter) {
  if (*counter == WBM_SLIDE_STEPS) {
    *counter = 0;
    return TRUE;
  }
  (*counter)++;
  return FALSE;
}

// ---------------------------------------------------------------- the card's slide and flush

BOOL WifiBattleMatchCard_SlideIn(WifiBattleMatchCard *card) {
  // An offset of 0 means that the card is already in place. Without this test another call would
  // start the slide over from off screen.
  if (QJL_BGSysGetBGOffsetX(card->textFrame) == 0) return TRUE;
  SlideStep(card->slide, card->textFrame, card->textFrame + 1u, -(s32)SCREEN_W, card->actors, card->storedX,
            WBM_CARD_ACTORS, true);
  return SlideDone(&card->slide);
}

// Moves the layers from 0 to 256 and the actors 256 pixels to the left of where they stood.
// Nothing stops a further call after TRUE, which would begin another slide.
BOOL WifiBattleMatchCard_SlideOut(WifiBattleMatchCard *card) {
  SlideStep(card->slide, card->textFrame, card->textFrame + 1u, 0, card->actors, card->storedX, WBM_CARD_ACTORS,
            true);
  return SlideDone(&card->slide);
}

// Returns TRUE when no window waits any more, the reverse of the print window's own flush. The
// loop does not stop at the first busy window, so finished ones appear without waiting for the
// rest.
BOOL WifiBattleMatchCard_Flush(WifiBattleMatchCard *card, PrintQueue *printQueue) {
  BOOL printing = FALSE;
  const u32 n = card->windowCount < WBM_CARD_WINDOWS ? card->windowCount : WBM_CARD_WINDOWS;
  for (u32 i = 0; i < n; i++)
    if (card->windows[i] && WifiBattleMatchPrintWindow_Flush(&card->printWindows[i], printQueue)) printing = TRUE;
  return !printing;
}

// Zeroes the card and then sets the handles to -1, because 0 counts as a loaded resource and would
// be freed by mistake.
static WifiBattleMatchCard *NewCard(HeapID heap) {
  auto *card = (WifiBattleMatchCard *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchCard), TRUE);
  std::memset(card, 0, sizeof *card);
  for (s32 &c : card->iconChars) c = -1;
  card->iconCells = card->iconPalettes = -1;
  card->badgePalette = card->badgeChars = card->badgeCells = -1;
  card->itemPalette = card->itemChars = card->itemCells = -1;
  card->heap = heap;
  return card;
}

// Picks the sprite memory that fits the card's layers: drawType 0 is the main screen and 1 the sub
// screen.
static u32 Surface(const WifiBattleMatchCard *card) { return card->drawType ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN; }

// The count must not exceed WBM_CARD_WINDOWS or the length of the rectangle table. Each print
// window borrows its window, which the card owns.
static void OpenCardWindows(WifiBattleMatchCard *card, const WbmCardRect *rects, u32 count) {
  card->windowCount = count;
  for (u32 i = 0; i < count; i++) {
    card->windows[i] = OpenWindow(card->textFrame, rects[i]);
    card->printWindows[i].window = card->windows[i];
  }
}

// The queue should have finished with these windows first, since a queued text still refers to its
// window's bitmap.
static void FreeCardWindows(WifiBattleMatchCard *card) {
  for (u32 i = 0; i < WBM_CARD_WINDOWS; i++) {
    if (!card->windows[i]) continue;
    BmpWin_Free(card->windows[i]);
    card->windows[i] = nullptr;
  }
}

// Loads the badge for the card's screen into the card's own palette row, then makes the actor from
// it. The priority values put it on the plane order of the text layers.
static void CardBadge(WifiBattleMatchCard *card, u32 look, s16 x, s16 y) {
  LoadBadge(look, Surface(card), card->badgeRow, &card->badgePalette, &card->badgeChars, &card->badgeCells,
            card->heap);
  card->actors[WBM_CARD_BADGE] = CreateActor(card->unit, card->badgeChars, card->badgePalette, card->badgeCells, x,
                                             y, 0, 0, 1, Surface(card), card->heap);
}

// The actor goes first, as it draws from the resources freed after it.
static void FreeCardBadge(WifiBattleMatchCard *card) {
  DeleteActor(&card->actors[WBM_CARD_BADGE]);
  FreeRes(&card->badgeChars, &card->badgePalette, &card->badgeCells);
}

// ---------------------------------------------------------------- the rank card

WifiBattleMatchRankCard *WifiBattleMatchRankCard_Create(const WifiBattleMatchRankData *rankData, BOOL isRating,
                                                        const PlayerInfo *playerInfo, ClActUnit *unit,
                                                        const WifiBattleMatchRes *res, QJL_Font *font,
                                                        PrintQueue *printQueue, QJL_MsgData *msgData,
                                                        QJL_WordSet *wordSet, HeapID heap) {
  // This card is fixed to the sub screen, with text on layer 5 and its picture on layer 6. The
  // picture must be there already through WifiBattleMatchRes_LoadBG, since only its colours are
  // changed here.
  WifiBattleMatchCard *card = NewCard(heap);
  card->textFrame = 5;
  card->windowPalette = WINDOW_PALETTE;
  card->iconRow = 3;
  card->badgeRow = 7;
  card->drawType = 1;
  card->unit = unit;
  BlendSub();
  // Five stars switch the figures to the light text colour; fewer keep the dark one.
  const u32 stars = WifiBattleMatchView_GetStarCount(rankData->battles, rankData->wins, rankData->losses);
  const u16 colour = stars == 5 ? (u16)COLOUR_LIGHT : (u16)COLOUR_DARK;

  OpenCardWindows(card, sRankCardRects, 11);
  auto msg = [&](u32 window, u32 id, u16 c) {
    PrintMsg(&card->printWindows[window], printQueue, font, msgData, wordSet, id, c, heap);
  };
  // The numbers all go through word slot 0. This works because msg formats at once, so a number
  // must be set directly before the message that shows it.
  auto number = [&](u32 value, u32 digits) { WordSetNumber(wordSet, 0, (s32)value, digits, NUMBER_SPACES, TRUE); };
  msg(0, isRating ? 1 : 0, COLOUR_LIGHT);
  msg(1, 2 + rankData->rule, COLOUR_LIGHT);
  PlayerName(wordSet, playerInfo, heap);
  msg(2, 7, COLOUR_LIGHT);
  // Windows 3 and 4 stay empty for a card without a rating.
  if (isRating) {
    msg(3, 8, colour);
    number(rankData->rating, 4);
    msg(4, 9, colour);
  }
  msg(5, 10, colour);
  number(rankData->battles, 6);
  msg(6, 11, colour);
  msg(7, 12, colour);
  number(rankData->wins, 5);
  msg(8, 13, colour);
  msg(9, 14, colour);
  number(rankData->losses, 5);
  msg(10, 15, colour);

  CardBadge(card, rankData->trainerLook, 288, 68);
  // The stars stand 16 pixels apart and use sequences 2 to 6. Three stars are made at 272, 288 and
  // 304, and the slide leaves them at 16, 32 and 48.
  for (u32 i = 0; i < stars; i++)
    card->actors[WBM_CARD_STAR_FIRST + i] =
        CreateActor(unit, (s32)WifiBattleMatchView_GetRes(res, 3), (s32)WifiBattleMatchView_GetRes(res, 1),
                    (s32)WifiBattleMatchView_GetRes(res, 5), (s16)(272 + 16 * i), 16, (u16)(i + 2), 0, 1,
                    CLACT_VRAM_SUB, heap);

  // The top 6 map rows take palette 1, and the 18 below take 3 plus the number of stars, so 0
  // stars give palette 3 and 5 give 8. The change reaches the screen with the load call that
  // follows.
  QJL_BGSysSetScrPaletteNo(6, 0, 0, 32, 6, 1);
  QJL_BGSysSetScrPaletteNo(6, 0, 6, 32, 18, 3 + stars);
  QJL_BGSysLoadScr(6);
  BlendSub();
  return card;
}

// The stars use resources owned by WifiBattleMatchRes, so only their actors are deleted. The loop
// covers all star slots, and unused ones are null.
void WifiBattleMatchRankCard_Free(WifiBattleMatchRankCard *card) {
  if (!card) return;
  G2S_BlendNone();
  for (u32 i = 0; i < WBM_PARTNER_STARS; i++) DeleteActor(&card->actors[WBM_CARD_STAR_FIRST + i]);
  FreeCardBadge(card);
  FreeCardWindows(card);
  QJL_HeapFree(card);
}

// ---------------------------------------------------------------- the online and live cards

static u32 TeamField(const void *team, u32 field, u32 slot) {
  return team ? TournamentTeam_GetField((const TournamentTeam *)team, field, slot) : 0;
}

// Deletes both sets of actors before the resources they share. The handles return to -1, so
// LoadCardIcons can fill the card again.
static void FreeCardIcons(WifiBattleMatchCard *card) {
  for (u32 i = 0; i < 6; i++) {
    DeleteActor(&card->actors[i]);
    DeleteActor(&card->actors[WBM_CARD_ITEM_FIRST + i]);
    FreeRes(&card->iconChars[i], nullptr, nullptr);
  }
  FreeRes(nullptr, &card->iconPalettes, &card->iconCells);
  FreeRes(&card->itemChars, &card->itemPalette, &card->itemCells);
}

// Loads the icons for the card's team and places them from x0, 32 pixels apart. Any earlier set
// must have been freed with FreeCardIcons, because the handles and actors are overwritten here.
static void LoadCardIcons(WifiBattleMatchCard *card, s16 x0) {
  const u32 vram = Surface(card);
  const HeapID heap = card->heap;
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Temp(heap));
  if (icons) {
    card->iconPalettes = ClActSys_LoadPltt(icons, VoskIcon_GetPaletteFile(), vram, card->iconRow * 32u, heap);
    card->iconCells = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), heap);
    for (u32 i = 0; i < 6; i++) {
      u32 species = TeamField(card->team, 0, i);
      // An empty slot loads the characters of species 1, so the file index is still valid. The
      // second loop skips the slot, so that icon is not shown.
      if (species == 0) species = 1;
      card->iconChars[i] = ClActSys_LoadChars(
          icons, VoskParty_GetIconIndex(species, TeamField(card->team, 1, i), 0, TeamField(card->team, 3, i)),
          FALSE, vram, heap);
    }
    QJL_ArcToolFree(icons);
  }
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Temp(heap));
  if (ui) {
    // The item palette goes three rows after the icon palettes and just before the badge. On the
    // sub screen the rows are 3, 6 and 7, on the main screen 5, 8 and 9; moving one means checking
    // the others.
    card->itemPalette =
        ClActSys_LoadPltt(ui, AppMenuCommon_GetItemIconPaletteFile(), vram, (card->iconRow + 3u) * 32u, heap);
    card->itemChars = ClActSys_LoadChars(ui, AppMenuCommon_GetItemIconCharFile(), FALSE, vram, heap);
    card->itemCells = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetItemIconCellFile(ITEM_MAPPING),
                                             AppMenuCommon_GetItemIconAnimFile(ITEM_MAPPING), heap);
    QJL_ArcToolFree(ui);
  }
  for (u32 i = 0; i < 6; i++) {
    const u32 species = TeamField(card->team, 0, i);
    if (species == 0) continue;
    const u32 form = TeamField(card->team, 1, i), egg = TeamField(card->team, 3, i);
    ClActor *icon = CreateActor(card->unit, card->iconChars[i], card->iconPalettes, card->iconCells,
                                (s16)(x0 + 32 * i), 168, 1, 1, 1, vram, heap);
    card->actors[i] = icon;
    // The icons share the loaded palettes, and each one selects its own by species, form and egg
    // state.
    if (icon) ClActor_SetPalette(icon, VoskIcon_GetPalette(species, form, 0, egg), 0);
    // The item mark appears only for a slot whose field 2 is not 0, placed 12 pixels right of the
    // icon and 8 below it.
    if (TeamField(card->team, 2, i))
      card->actors[WBM_CARD_ITEM_FIRST + i] = CreateActor(card->unit, card->itemChars, card->itemPalette,
                                                          card->itemCells, (s16)(x0 + 32 * i + 12), 176, 0, 0, 0,
                                                          vram, heap);
  }
}

static void PrintCompetitionName(WifiBattleMatchCard *card, const u8 *cardData, PrintQueue *queue, QJL_Font *font) {
  u16 chars[NAME_CHARS];
  // The name is stored as bytes in the card data, so it is copied into aligned 16-bit characters
  // before use. The data must hold at least 73 * 2 = 146 bytes.
  std::memcpy(chars, cardData, sizeof chars);
  QJL_StrBuf *s = QJL_StrBufCreate(NAME_CHARS, card->heap);
  QJL_StrBufLoadFixedString(s, chars, NAME_CHARS);
  PrintStr(&card->printWindows[0], queue, font, s, COLOUR_LIGHT);
  QJL_StrBufFree(s);
}

// Unpacks two dates into word slots 0 to 5, as year, month and day of each. The top byte is the
// year from 2000, then month, then day; the lowest byte is not read. 0x0B051400 gives 2011, month
// 5, day 20.
static void DatesToWords(QJL_WordSet *wordSet, u32 first, u32 last) {
  u32 slot = 0;
  for (u32 date : {first, last}) {
    WordSetNumber(wordSet, slot++, (s32)(2000 + (date >> 24)), 4, NUMBER_LEFT, TRUE);
    loadMonthToStrbuf(wordSet, slot++, date >> 16 & 0xFF);
    WordSetNumber(wordSet, slot++, (s32)(date >> 8 & 0xFF), 2, NUMBER_LEFT, TRUE);
  }
}

// Right-aligned in the window: "<first>", message 0 and "<second>".
static void PrintCounts(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, QJL_Font *font, u32 first, u32 second,
                        HeapID heap) {
  // Uses its own messages and word set, so the slots the caller has filled stay as they are.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_COUNTS, heap);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  QJL_StrBuf *s = QJL_StrBufCreate(STRING_CHARS, heap);
  s32 x = (s32)BmpWin_GetSizeX(pw->window) * 8;
  const struct {
    u32 msgId;
    const u32 *value;
  } parts[] = {{2, &second}, {0, nullptr}, {1, &first}};
  // Works from right to left, moving x back by the width of each part before printing it. In a
  // window 80 pixels wide, parts of 20, 6 and 14 pixels start at 60, 54 and 40.
  for (const auto &p : parts) {
    if (p.value) WordSetNumber(words, 0, (s32)*p.value, 8, NUMBER_LEFT, TRUE);
    LoadFormatted(msg, words, p.msgId, s, heap);
    x -= (s32)QJL_FontGetBlockWidth(s, font, 0);
    WifiBattleMatchPrintWindow_Print(pw, queue, x, 0, s, font);
  }
  QJL_StrBufFree(s);
  QJL_WordSetSystemFree(words);
  QJL_MsgDataFree(msg);
}

static WifiBattleMatchCard *NewCompetitionCard(const PlayerInfo *, ClActUnit *unit, const void *team, BOOL isMain,
                                               u32 colour, HeapID heap) {
  // The card keeps the team pointer without copying the team, and page changes read it again, so
  // the team must outlive the card.
  WifiBattleMatchCard *card = NewCard(heap);
  card->team = team;
  card->unit = unit;
  // Either screen can hold the card, and the text layer, palette rows and sprite memory have to be
  // switched together. The picture sits on the layer after the text layer.
  if (isMain) {
    card->textFrame = 1;
    card->iconRow = 5;
    card->badgeRow = 9;
    card->drawType = 0;
    BlendMain();
  } else {
    card->textFrame = 5;
    card->iconRow = 3;
    card->badgeRow = 7;
    card->drawType = 1;
    BlendSub();
  }
  card->windowPalette = WINDOW_PALETTE;
  // Colour 0 gives palette 3 and colour 1 palette 7 below the 5 heading rows. Other values leave
  // the picture's own palettes.
  if (colour <= 1) {
    const u32 frame = card->textFrame + 1u;
    QJL_BGSysSetScrPaletteNo(frame, 0, 0, 32, 5, 1);
    QJL_BGSysSetScrPaletteNo(frame, 0, 5, 32, 18, colour ? 7 : 3);
    QJL_BGSysLoadScr(frame);
  }
  return card;
}

static void FinishCompetitionCard(WifiBattleMatchCard *card, u32 look, const WifiBattleMatchRes *res) {
  // Made at 288, which is 32 after the slide of 256, as the layers are still off screen at this
  // point.
  LoadCardIcons(card, 288);
  CardBadge(card, look, 288, 110);
  // Selects the sub screen's half of each resource pair. A sub screen card takes ids 3, 1 and 5, a
  // main screen card 2, 0 and 4.
  const u32 s = card->drawType ? 1 : 0;
  card->actors[WBM_CARD_MARK] =
      CreateActor(card->unit, (s32)WifiBattleMatchView_GetRes(res, 2 + s), (s32)WifiBattleMatchView_GetRes(res, s),
                  (s32)WifiBattleMatchView_GetRes(res, 4 + s), 280, 152, 7, 0, 1, Surface(card), card->heap);
}

WifiBattleMatchCard *WifiBattleMatchWifiCard_Create(const WifiBattleMatchWifiCardData *cardData, BOOL showCounts,
                                                    const PlayerInfo *playerInfo, ClActUnit *unit,
                                                    WifiBattleMatchRes *res, QJL_Font *font, PrintQueue *printQueue,
                                                    QJL_MsgData *msgData, QJL_WordSet *wordSet, const void *team,
                                                    BOOL isMain, HeapID heap) {
  // Only queues text and makes sprites; the card can be shown once WifiBattleMatchCard_Flush
  // returns TRUE.
  WifiBattleMatchCard *card = NewCompetitionCard(playerInfo, unit, team, isMain, cardData->colour, heap);
  OpenCardWindows(card, sWifiCardRects, 8);
  auto msg = [&](u32 window, u32 id, u16 c) {
    PrintMsg(&card->printWindows[window], printQueue, font, msgData, wordSet, id, c, heap);
  };
  PrintCompetitionName(card, cardData->cardData, printQueue, font);
  // The dates fill slots 0 to 5 and are used by message 16 at once. The rating below then takes
  // over slot 0, so this order has to stay.
  DatesToWords(wordSet, cardData->firstDate, cardData->lastDate);
  msg(1, 16, COLOUR_LIGHT);
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(playerInfo, heap);
  PrintStr(&card->printWindows[2], printQueue, font, name, COLOUR_LIGHT);
  QJL_StrBufFree(name);
  msg(3, 8, COLOUR_DARK);
  WordSetNumber(wordSet, 0, (s32)cardData->rating, 4, NUMBER_SPACES, TRUE);
  msg(4, 9, COLOUR_DARK);
  msg(5, 10, COLOUR_DARK);
  // Either a pair of counts is aligned to the right of window 6, or the battles alone are printed
  // there as a message.
  if (showCounts) {
    PrintCounts(&card->printWindows[6], printQueue, font, cardData->battles, cardData->secondCount, heap);
  } else {
    WordSetNumber(wordSet, 0, (s32)cardData->battles, 6, NUMBER_SPACES, TRUE);
    msg(6, 11, COLOUR_DARK);
  }
  // Window 7 holds the text of page 0; WifiBattleMatchWifiCard_ShowPage replaces it with that of
  // another page.
  msg(7, 17, COLOUR_LIGHT);
  FinishCompetitionCard(card, cardData->unionView, res);
  return card;
}

WifiBattleMatchCard *WifiBattleMatchLiveCard_Create(const WifiBattleMatchLiveCardData *cardData,
                                                    const PlayerInfo *playerInfo, ClActUnit *unit,
                                                    WifiBattleMatchRes *res, QJL_Font *font, PrintQueue *printQueue,
                                                    QJL_MsgData *msgData, QJL_WordSet *wordSet, const void *team,
                                                    BOOL isMain, HeapID heap) {
  // Follows the same steps as the online card, but with wins and losses in place of the rating and
  // with two more windows.
  WifiBattleMatchCard *card = NewCompetitionCard(playerInfo, unit, team, isMain, cardData->variant, heap);
  OpenCardWindows(card, sLiveCardRects, 10);
  auto msg = [&](u32 window, u32 id, u16 c) {
    PrintMsg(&card->printWindows[window], printQueue, font, msgData, wordSet, id, c, heap);
  };
  PrintCompetitionName(card, cardData->cardData, printQueue, font);
  DatesToWords(wordSet, cardData->firstDate, cardData->lastDate);
  msg(1, 16, COLOUR_LIGHT);
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(playerInfo, heap);
  PrintStr(&card->printWindows[2], printQueue, font, name, COLOUR_LIGHT);
  QJL_StrBufFree(name);
  msg(3, 12, COLOUR_DARK);
  WordSetNumber(wordSet, 0, (s32)cardData->wins, 5, NUMBER_SPACES, TRUE);
  msg(4, 13, COLOUR_DARK);
  msg(5, 14, COLOUR_DARK);
  WordSetNumber(wordSet, 0, (s32)cardData->losses, 5, NUMBER_SPACES, TRUE);
  msg(6, 15, COLOUR_DARK);
  msg(7, 10, COLOUR_DARK);
  // The pair of counts goes through its own word set, so the losses still in slot 0 do not show up
  // in it.
  PrintCounts(&card->printWindows[8], printQueue, font, cardData->battles, cardData->allowed, heap);
  msg(9, 17, COLOUR_LIGHT);
  FinishCompetitionCard(card, cardData->unionView, res);
  return card;
}

static void ShowPage(WifiBattleMatchCard *card, u32 window, u32 page, QJL_MsgData *msgData, PrintQueue *printQueue,
                     QJL_Font *font) {
  // A missing card or window makes the page change do nothing.
  if (!card || window >= card->windowCount || !card->windows[window]) return;
  QJL_BitmapFill(BmpWin_GetBitmap(card->windows[window]), 0);
  // Places the icons to match the layer's present offset. At rest the offset is 0 and x0 is 32;
  // with the card still waiting at -256 it is 288, the same place the create call uses.
  const s16 x0 = (s16)(32 - QJL_BGSysGetBGOffsetX(card->textFrame));
  // The old icons must go before the new ones load, because loading overwrites the handles and
  // actor slots.
  FreeCardIcons(card);
  LoadCardIcons(card, x0);
  // Page 0 shows icons, items and the mark, page 1 the icons alone, and later pages none of them.
  // The new actors are set explicitly, since they have just been made.
  const bool icons = page <= 1, items = page == 0, mark = page == 0;
  for (u32 i = 0; i < 6; i++) {
    if (card->actors[i]) ClActor_SetVisible(card->actors[i], icons);
    if (card->actors[WBM_CARD_ITEM_FIRST + i]) ClActor_SetVisible(card->actors[WBM_CARD_ITEM_FIRST + i], items);
  }
  if (card->actors[WBM_CARD_MARK]) ClActor_SetVisible(card->actors[WBM_CARD_MARK], mark);
  QJL_StrBuf *s = QJL_StrBufCreate(STRING_CHARS, card->heap);
  // Pages 0, 1 and 2 use messages 17, 18 and 19, and higher pages stay at 19. The text is only
  // queued, so the card has to be flushed again afterwards.
  QJL_MsgDataLoadStrbuf(msgData, 17 + (page <= 2 ? page : 2), s);
  PrintStr(&card->printWindows[window], printQueue, font, s, COLOUR_LIGHT);
  QJL_StrBufFree(s);
}

void WifiBattleMatchWifiCard_ShowPage(WifiBattleMatchCard *card, u32 page, QJL_MsgData *msgData,
                                      PrintQueue *printQueue, QJL_Font *font) {
  ShowPage(card, 7, page, msgData, printQueue, font);
}

void WifiBattleMatchLiveCard_ShowPage(WifiBattleMatchCard *card, u32 page, QJL_MsgData *msgData,
                                      PrintQueue *printQueue, QJL_Font *font) {
  ShowPage(card, 9, page, msgData, printQueue, font);
}

// Serves both kinds of competition card. Actors go before the resources they draw from, and the
// team is left alone because the card does not own it.
static void FreeCompetitionCard(WifiBattleMatchCard *card) {
  if (!card) return;
  // The sub screen's blending only, as the card has always done; a card on
  // the main screen leaves the main screen's to its screen.
  G2S_BlendNone();
  DeleteActor(&card->actors[WBM_CARD_MARK]);
  FreeCardBadge(card);
  FreeCardIcons(card);
  FreeCardWindows(card);
  QJL_HeapFree(card);
}

void WifiBattleMatchWifiCard_Free(WifiBattleMatchCard *card) { FreeCompetitionCard(card); }
void WifiBattleMatchLiveCard_Free(WifiBattleMatchCard *card) { FreeCompetitionCard(card); }

// ---------------------------------------------------------------- the partner card

WifiBattleMatchPartnerCard *WifiBattleMatchPartnerCard_Create(const WifiBattleMatchLinkPlayer *partnerRecord,
                                                              ClActUnit *unit, WifiBattleMatchRes *res,
                                                              QJL_Font *font, PrintQueue *printQueue,
                                                              QJL_MsgData *msgData, QJL_WordSet *wordSet,
                                                              u32 cardKind, BOOL showRating, u32 cardColour,
                                                              HeapID heap) {
  // This card is fixed to the main screen, with text on layer 1 and its picture on layer 2. It
  // loads that picture itself.
  auto *card = (WifiBattleMatchPartnerCard *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchPartnerCard), TRUE);
  std::memset(card, 0, sizeof *card);
  card->showRating = showRating;
  card->kind = cardKind;
  card->badgePalette = card->badgeChars = card->badgeCells = -1;
  // The record may sit unaligned in a receive buffer: read it by copy.
  WifiBattleMatchLinkPlayer *p = (WifiBattleMatchLinkPlayer *)QJL_HeapAlloc(Temp(heap), sizeof *p, TRUE);
  std::memcpy(p, partnerRecord, sizeof *p);

  card->sentence = QMSDraw_Create(unit, 0, printQueue, font, 5, 1, heap);
  // Lets the sentence follow its layer's offset, so SlideIn does not have to move it with the
  // other actors.
  QMSDraw_SetFollowScroll(card->sentence, TRUE);
  QMSDraw_SetBackColor(card->sentence, 0);
  const u32 stars = WifiBattleMatchView_GetStarCount(0, p->wins, 0);
  // Only kinds 2 and 3 show stars and use the light colour at five of them.
  const bool ranked = cardKind == 2 || cardKind == 3;
  const u16 colour = ranked && stars == 5 ? (u16)COLOUR_LIGHT : (u16)COLOUR_DARK;

  for (u32 i = 0; i < WBM_PARTNER_WINDOWS; i++) {
    card->windows[i] = OpenWindow(1, sPartnerCardRects[i]);
    // The last window has no print window of its own; the sentence drawer writes into it.
    if (i < WBM_PARTNER_PRINT_WINDOWS) card->printWindows[i].window = card->windows[i];
  }
  auto msg = [&](u32 window, u32 id, u16 c) {
    PrintMsg(&card->printWindows[window], printQueue, font, msgData, wordSet, id, c, heap);
  };
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(&p->info, heap);
  PrintStr(&card->printWindows[0], printQueue, font, name, COLOUR_LIGHT);
  QJL_StrBufFree(name);
  // Windows 1 and 2 hold the wins for kind 3, otherwise the rating if it is asked for. With
  // neither they stay empty.
  if (cardKind == 3) {
    msg(1, 12, COLOUR_LIGHT);
    WordSetNumber(wordSet, 0, (s32)p->wins, 5, NUMBER_SPACES, TRUE);
    msg(2, 13, COLOUR_LIGHT);
  } else if (showRating) {
    msg(1, 8, COLOUR_LIGHT);
    WordSetNumber(wordSet, 0, (s32)p->rate, 4, NUMBER_SPACES, TRUE);
    msg(2, 9, COLOUR_LIGHT);
  }
  msg(3, 20, COLOUR_LIGHT);
  const u32 country = RuderEdazuVisitor_GetCountry(&p->info), province = RuderEdazuVisitor_GetProvince(&p->info);
  // Country and area both use slot 0 in turn, so each must be printed before the next is set.
  loadCountryToStrbuf(wordSet, 0, country);
  msg(4, 22, colour);
  loadCountryAreaToStrbuf(wordSet, 0, country, province);
  msg(5, 23, colour);
  msg(6, 21, COLOUR_LIGHT);
  QMSDraw_SetColor(card->sentence, colour);
  QMSDraw_Print(card->sentence, card->windows[7], &p->greeting, 0);

  LoadBadge(PlayerInfo_GetUnionView(&p->info), CLACT_VRAM_MAIN, 10, &card->badgePalette, &card->badgeChars,
            &card->badgeCells, heap);
  card->badge =
      CreateActor(unit, card->badgeChars, card->badgePalette, card->badgeCells, 288, 44, 0, 0, 0, 0, heap);

  loadBGScrToVramByVarcNoReserve(ARC_MATCH, SCREEN_PARTNER, 2, 0, 0, 0, FALSE, Temp(heap));
  u32 palette = 0;
  bool recolour = false;
  if (cardKind <= 1) {
    u16 *scr = QJL_BGSysIsScrHeapExists(2);
    // Copies map rows 24 and 25 over rows 0 and 1, which is 2 * 32 entries, in the layer's memory
    // copy. The load call near the end brings it to the screen.
    if (scr) std::memcpy(scr, scr + 24 * 32, 2 * 32 * sizeof(u16));
    if (cardColour <= 1) {
      palette = cardColour ? 7 : 3;
      recolour = true;
    }
  } else if (ranked) {
    for (u32 i = 0; i < stars; i++)
      card->stars[i] = CreateActor(unit, (s32)WifiBattleMatchView_GetRes(res, 2), (s32)WifiBattleMatchView_GetRes(res, 0),
                                   (s32)WifiBattleMatchView_GetRes(res, 4), (s16)(272 + 16 * i), 16, (u16)(i + 2), 0,
                                   1, 0, heap);
    palette = 3 + stars;
    recolour = true;
  }
  // The order counts here: rows from 3 down get the card's palette first, and then columns 0 and
  // 31 of rows 3 and 4 are set back to palette 1. Row 2 keeps what the picture gave it.
  if (recolour) {
    QJL_BGSysSetScrPaletteNo(2, 0, 0, 32, 2, 1);
    QJL_BGSysSetScrPaletteNo(2, 0, 3, 32, 29, palette);
    QJL_BGSysSetScrPaletteNo(2, 0, 3, 1, 2, 1);
    QJL_BGSysSetScrPaletteNo(2, 31, 3, 1, 2, 1);
  }
  QJL_BGSysLoadScr(2);
  // Both layers wait at -256, matching the badge and stars, which were made 256 pixels too far
  // right.
  QJL_BGSysMoveBGReq(2, SCROLL_SET_X, -(s32)SCREEN_W);
  QJL_BGSysMoveBGReq(1, SCROLL_SET_X, -(s32)SCREEN_W);
  BlendMain();
  QJL_HeapFree(p);
  return card;
}

// Must be called each frame while it returns FALSE, because it also runs the sentence drawer. The
// card is ready once the print windows and the sentence are both finished.
BOOL WifiBattleMatchPartnerCard_Flush(WifiBattleMatchPartnerCard *card, PrintQueue *printQueue) {
  BOOL printing = FALSE;
  for (WifiBattleMatchPrintWindow &pw : card->printWindows)
    if (pw.window && WifiBattleMatchPrintWindow_Flush(&pw, printQueue)) printing = TRUE;
  if (card->sentence) {
    QMSDraw_Main(card->sentence);
    if (!QMSDraw_IsPrintEnd(card->sentence)) printing = TRUE;
  }
  return !printing;
}

BOOL WifiBattleMatchPartnerCard_SlideIn(WifiBattleMatchPartnerCard *card) {
  // The badge and stars are kept in separate fields, so they are gathered into one list for
  // SlideStep. Null entries are skipped there.
  ClActor *actors[1 + WBM_PARTNER_STARS] = {card->badge};
  s16 stored[1 + WBM_PARTNER_STARS] = {card->badgeX};
  for (u32 i = 0; i < WBM_PARTNER_STARS; i++) {
    actors[1 + i] = card->stars[i];
    stored[1 + i] = card->starX[i];
  }
  SlideStep(card->slide, 2, 1, -(s32)SCREEN_W, actors, stored, 1 + WBM_PARTNER_STARS, true);
  // The starting places are written only on the first step, so they are stored back in the card
  // for the steps that follow.
  card->badgeX = stored[0];
  for (u32 i = 0; i < WBM_PARTNER_STARS; i++) card->starX[i] = stored[1 + i];
  // There is no test for a card already in place, so stop calling after TRUE; a further call would
  // begin again from off screen.
  return SlideDone(&card->slide);
}

// The layers go back to -256 at the end, so whatever uses them next starts out of view. Null is
// accepted.
void WifiBattleMatchPartnerCard_Free(WifiBattleMatchPartnerCard *card) {
  if (!card) return;
  G2_BlendNone();
  for (ClActor *&s : card->stars) DeleteActor(&s);
  DeleteActor(&card->badge);
  FreeRes(&card->badgeChars, &card->badgePalette, &card->badgeCells);
  for (BmpWin *&w : card->windows) {
    if (!w) continue;
    BmpWin_ClearScreen(w);
    BmpWin_Free(w);
    w = nullptr;
  }
  if (card->sentence) QMSDraw_Delete(card->sentence);
  QJL_BGSysMoveBGReq(2, SCROLL_SET_X, -(s32)SCREEN_W);
  QJL_BGSysMoveBGReq(1, SCROLL_SET_X, -(s32)SCREEN_W);
  QJL_HeapFree(card);
}

// ---------------------------------------------------------------- the team list

WifiBattleMatchTeamList *WifiBattleMatchTeamList_Create(BattleBoxSave *battleBox, ClActUnit *unit,
                                                        WifiBattleMatchRes *, QJL_Font *font, PrintQueue *printQueue,
                                                        QJL_MsgData *msgData, HeapID heap) {
  auto *list = (WifiBattleMatchTeamList *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchTeamList), TRUE);
  std::memset(list, 0, sizeof *list);
  // Handles start at -1 so that slots that load nothing are skipped by both actor creation and
  // cleanup.
  list->iconPalettes = list->iconCells = list->itemPalette = list->itemChars = list->itemCells = -1;
  for (s32 &c : list->iconChars) c = -1;
  // The party is a temporary copy made for this call and is freed near the end. The count is held
  // to 6, the size of the arrays below.
  VoskParty *party = convertBoxedVoskSetToParty(battleBox, Temp(heap));
  u32 count = VoskParty_GetVskCount(party);
  if (count > 6) count = 6;

  loadBGScrToVramByVarcNoReserve(ARC_MATCH, SCREEN_TEAM, 2, 0, 0, 0, FALSE, Temp(heap));
  bool present[6] = {};
  // Empty places are noted once, and each later loop skips them, so their icons, windows and texts
  // stay unset.
  for (u32 i = 0; i < count; i++) present[i] = VoskParty_GetParam(VoskParty_GetVsk(party, i), P_PRESENT, nullptr);

  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, Temp(heap));
  if (icons) {
    list->iconPalettes = ClActSys_LoadPltt(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 5 * 32, heap);
    list->iconCells = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), heap);
    for (u32 i = 0; i < count; i++)
      if (present[i])
        list->iconChars[i] = ClActSys_LoadChars(icons, VoskIcon_GetFileOfVsk(&VoskParty_GetVsk(party, i)->box), FALSE,
                                                CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(icons);
  }
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Temp(heap));
  if (ui) {
    list->itemPalette = ClActSys_LoadPltt(ui, AppMenuCommon_GetItemIconPaletteFile(), CLACT_VRAM_MAIN, 8 * 32, heap);
    list->itemCells = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetItemIconCellFile(ITEM_MAPPING),
                                             AppMenuCommon_GetItemIconAnimFile(ITEM_MAPPING), heap);
    list->itemChars = ClActSys_LoadChars(ui, AppMenuCommon_GetItemIconCharFile(), FALSE, CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(ui);
  }

  QJL_StrBuf *raw = QJL_StrBufCreate(STRING_CHARS, heap), *text = QJL_StrBufCreate(STRING_CHARS, heap);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  for (u32 i = 0; i < count; i++) {
    if (!present[i]) continue;
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // Icons stand 40 pixels apart, the width of one text window, so column 2 has its icon at 24 +
    // 80 = 104.
    ClActor *icon = CreateActor(unit, list->iconChars[i], list->iconPalettes, list->iconCells, (s16)(24 + 40 * i), 44,
                                1, 1, 0, 0, heap);
    list->actors[i] = icon;
    if (icon) ClActor_SetPalette(icon, VoskIcon_GetPaletteOfVsk(&c->box), 0);
    if (VoskParty_GetParam(c, P_ITEM, nullptr))
      list->actors[WBM_TEAM_ITEM_FIRST + i] =
          CreateActor(unit, list->itemChars, list->itemPalette, list->itemCells, (s16)(36 + 40 * i), 52, 0, 0, 0, 0,
                      heap);

    // Each column is 5 tiles wide and starts at 5 * i + 1, so the sixth covers tiles 26 to 30.
    const WbmCardRect r = {(u8)(5 * i + 1), 4, 5, 6};
    BmpWin *w = OpenWindow(1, r);
    list->windows[i] = w;
    list->printWindows[i].window = w;
    WifiBattleMatchPrintWindow *pw = &list->printWindows[i];
    const u32 gender = VoskParty_GetParam(c, P_GENDER, nullptr);
    // Genders 0 and 1 print messages 100 and 101 in their own colours; other values print nothing.
    if (gender <= 1) {
      QJL_MsgDataLoadStrbuf(msgData, gender ? 101 : 100, raw);
      WifiBattleMatchPrintWindow_PrintColor(pw, printQueue, 32, 0, raw, font,
                                            gender ? (u16)COLOUR_FEMALE : (u16)COLOUR_MALE);
    }
    WordSetNumber(words, 0, (s32)VoskParty_GetParam(c, P_LEVEL, nullptr), 3, NUMBER_SPACES, TRUE);
    LoadFormatted(msgData, words, 99, text, heap);
    // Centres the level on pixel 20, the middle of the 40-pixel window. A text 24 pixels wide
    // starts at 20 - 12 = 8.
    const s32 x = 20 - (s32)QJL_FontGetBlockWidth(text, font, 0) / 2;
    WifiBattleMatchPrintWindow_PrintColor(pw, printQueue, x, 36, text, font, COLOUR_DARK);
  }
  QJL_WordSetSystemFree(words);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);

  // The actors were placed where they should end up, so they are moved 256 pixels right to wait
  // with the layers. The slide then brings an icon from 280 back to 24.
  for (ClActor *a : list->actors)
    if (a) ClActor_SetPosAxis(a, 0, (s16)(ClActor_GetPosAxis(a, 0) + (s16)SCREEN_W));
  QJL_BGSysMoveBGReq(2, SCROLL_SET_X, -(s32)SCREEN_W);
  QJL_BGSysMoveBGReq(1, SCROLL_SET_X, -(s32)SCREEN_W);
  QJL_HeapFree(party);
  BlendMain();
  return list;
}

// Returns TRUE once no window has text waiting. Wait for it before sliding in, or the list may
// arrive without its texts.
BOOL WifiBattleMatchTeamList_Flush(WifiBattleMatchTeamList *list, PrintQueue *printQueue) {
  BOOL printing = FALSE;
  for (WifiBattleMatchPrintWindow &pw : list->printWindows)
    if (pw.window && WifiBattleMatchPrintWindow_Flush(&pw, printQueue)) printing = TRUE;
  return !printing;
}

// Works like the card's slide, including the test for a list already in place, but plays no sound.
BOOL WifiBattleMatchTeamList_SlideIn(WifiBattleMatchTeamList *list) {
  if (QJL_BGSysGetBGOffsetX(2) == 0) return TRUE;
  SlideStep(list->slide, 2, 1, -(s32)SCREEN_W, list->actors, list->storedX, WBM_TEAM_ACTORS, false);
  return SlideDone(&list->slide);
}

// Leaves the layers at 256 and the actors 256 pixels further left. Stop calling after TRUE, as
// another call starts a new slide.
BOOL WifiBattleMatchTeamList_SlideOut(WifiBattleMatchTeamList *list) {
  SlideStep(list->slide, 2, 1, 0, list->actors, list->storedX, WBM_TEAM_ACTORS, false);
  return SlideDone(&list->slide);
}

// Clears the windows from the map before freeing them, then deletes the actors before the icon and
// item resources they share. Null is accepted.
void WifiBattleMatchTeamList_Free(WifiBattleMatchTeamList *list) {
  if (!list) return;
  G2_BlendNone();
  for (BmpWin *&w : list->windows) {
    if (!w) continue;
    BmpWin_ClearScreen(w);
    BmpWin_Free(w);
    w = nullptr;
  }
  for (ClActor *&a : list->actors) DeleteActor(&a);
  FreeRes(&list->itemChars, &list->itemPalette, &list->itemCells);
  for (s32 &c : list->iconChars) FreeRes(&c, nullptr, nullptr);
  FreeRes(nullptr, &list->iconPalettes, &list->iconCells);
  QJL_HeapFree(list);
}

} // namespace QZ_NS
