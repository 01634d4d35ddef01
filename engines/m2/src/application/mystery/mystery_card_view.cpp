// The gift card view: three pages of four cards on a 512-pixel-wide layer
// whose two halves hold the shown page and the one scrolling in; the card
// under the cursor in full below; moving, throwing away and the save.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/gift_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/mystery_card_view.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Drives an interactive card album as a chain of small state machines. Create reads the card
// records, loads graphics and draws the first page; the caller then runs Main and Draw until
// IsEnd, and finishes with Delete. Main steps the current sequence function, which moves on by
// MysterySeq_SetNext, and then acts on the refresh flag the sequences set. The fields page, cursor
// and half together tell which slot is meant and where its tiles lie. Edits go to the gift save
// first, are read back into the cards, and set changed, which makes the exit sequence write the
// save.
struct MysteryCardPosition {
  u8 cardX, cardY;
  u8 dateX, dateY;
  s16 iconX, iconY;
};
// The asset layout string for this table reads four u8 and two s16, 4 + 4 = 8 bytes, so padding or
// a new field here would put the struct out of step with that string.
static_assert(sizeof(MysteryCardPosition) == 8, "a grid position");

// Tile coordinates for the frame and the date, pixel coordinates for the icon. The values describe
// the first 32-tile half of the layer; Locate adds the offset for the second half.
QZ_MACHDATA MysteryCardPosition sCardPositions[4] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_card_view_sCardPositions", sCardPositions, "u8*4,s16*2")
QZ_MACHDATA u32 sCardPalettes[8] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_card_view_sCardPalettes", sCardPalettes, "u32")
QZ_MACHDATA u8 sBgPalTypes[2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_card_view_sBgPalTypes", sBgPalTypes, "u8")
QZ_MACHDATA MysteryTextItem sAlbumTexts[3] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_card_view_sAlbumTexts", sAlbumTexts, "u8*4,u32,ptr,u32,s16*2,u16")
QZ_MACHDATA MysteryTextItem sAlbumEmptyTexts[2] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_card_view_sAlbumEmptyTexts", sAlbumEmptyTexts, "u8*4,u32,ptr,u32,s16*2,u16")

namespace {

enum : u32 {
  LAYER_MSG = 0,
  LAYER_FRAMES = 1,
  LAYER_DATES = 2,
  LAYER_CARDS = 3,
  LAYER_DETAIL_TEXT = 4,
  LAYER_DETAIL_BG = 6,
  LAYER_SUB_BG = 7,
  TEXT_PALETTE = 15,
  FRAME_PALETTE = 13,
  FRAME_CHAR = 1,
  PLAIN_PALETTE = 3,
  CARD_W = 12,
  CARD_H = 7,
  // Tile numbers index a sheet 32 tiles wide: 64 is row 2, column 0, 384 is row 12, column 0, and
  // 88 is row 2, column 24.
  CARD_CHARS = 64,
  EMPTY_CHARS = 384,
  GLYPH_CHARS = 88,
  HALF_TILES = 32,
  HALF_PIXELS = 256,
  SCROLL_FRAMES = 16,
  // The counter runs 0 to 31 while the coefficient is scaled over 30, so full strength is reached
  // at count 30 and held for one more frame.
  FADE_LAST = 31,
  FADE_SPAN = 30,
  PAGE_COLOUR = 14826,
  ARC_FONT = 23,
  TEXT_PALETTE_FILE = 5,
  ARC_CREATURE_ICONS = 7,
  CURSOR_PALETTES = 6,
  MSG_FULL = 13,
  MSG_EXIT_FULL = 14,
  MSG_SAVING = 36,
  MSG_MENU = 37,
  MSG_MOVE = 38,
  MSG_THROW = 39,
  MSG_CANCEL = 40,
  MSG_NOT_DELIVERED = 41,
  MSG_THROWN = 42,
  MSG_HOLDING = 43,
  MSG_THROW_ASK = 44,
  MSG_YES = 45,
  MSG_NO = 46,
  MSG_PAGE = 71,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_PAGE = 1602,
  SE_SWAP = 1648,
  CURSOR_ANIM = 0,
  CURSOR_EXIT_ANIM = 11,
  HELD_ANIM = 2,
  ARROW_ANIM = 9,
  EXIT_X = 176,
  EXIT_Y = 152,
  // Written again on each frame a choice is open, which pins the cursor's colour phase instead of
  // letting it run.
  PHASE_HELD = 32767,
  PHASE_STEP = 1024,
  MOVE_SET_X = 0,
  MOVE_ADD_X = 1,
  MOVE_SET_Y = 3,
  // LAYER_MSG's plane BG0 is left out, so message windows keep their normal brightness while cards
  // fade.
  FADE_PLANES = PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ,
  RES_CHARS = 0,
  RES_CELLS = 1,
  RES_PLTT = 2,
};

MysteryCardView *View(void *work) { return (MysteryCardView *)work; }
HeapID Heap(const MysteryCardView *v) { return (HeapID)v->heap; }

// Bounds loops by both the save's capacity and the size of the cards array. Without a gift save it
// gives 0, so ReadCards never calls into a null save.
u32 CardMax(const MysteryCardView *v) {
  const u32 n = v->setup.giftSave ? MysteryGiftSave_GetCardMax(v->setup.giftSave) : 0;
  return n < MYSTERY_VIEW_CARDS ? n : MYSTERY_VIEW_CARDS;
}

MysteryCardTexts Texts(const MysteryCardView *v) { return {v->setup.words, v->setup.msg, v->setup.font}; }

// Actors may be null when their graphics did not load; going through here lets callers skip that
// test.
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

void ShowArrows(MysteryCardView *v, BOOL on) {
  Show(v->arrows[0], on);
  Show(v->arrows[1], on);
}

void PlaceCursor(MysteryCardView *v) {
  if (!v->cursorActor) return;
  // The exit button has no entry in sCardPositions, so it must be handled before the table is
  // indexed.
  if (v->cursor >= (s32)MYSTERY_VIEW_EXIT) {
    ClActor_SetSurfacePos(v->cursorActor, EXIT_X, EXIT_Y, 0);
    ClActor_SetSequence(v->cursorActor, CURSOR_EXIT_ANIM);
    return;
  }
  const MysteryCardPosition &p = sCardPositions[v->cursor];
  // Tiles become pixels, less a fixed offset: a card at tile column 6 gives 6 * 8 - 24 = 24.
  // PlaceHeld uses the same offsets, so the held marker and the cursor line up on a card.
  ClActor_SetSurfacePos(v->cursorActor, (s16)(p.cardX * 8 - 24), (s16)(p.cardY * 8 - 8), 0);
  ClActor_SetSequence(v->cursorActor, CURSOR_ANIM);
}

// Restarts the colour cycle at 0 and asks Main to update the detail panel, which is done there
// once per frame and not here.
void CursorMoved(MysteryCardView *v) {
  PlaceCursor(v);
  v->cursorPhase = 0;
  v->refresh = 1;
}

// Every card record again from the save.
void ReadCards(MysteryCardView *v) {
  // The whole array is emptied first, so a slot the save no longer uses does not keep its old
  // record after a swap or a removal.
  for (MysteryCard &c : v->cards) MysteryCard_Exit(&c);
  const MysteryCardTexts t = Texts(v);
  for (u32 i = 0; i < CardMax(v); i++) {
    if (!MysteryGiftSave_IsSlotUsed(v->setup.giftSave, i)) continue;
    MysteryGiftCard g;
    if (MysteryGiftSave_GetCard(v->setup.giftSave, i, g.bytes)) MysteryCard_Init(&v->cards[i], &g, &t, Heap(v));
  }
}

// Needs the card records read and cardRes created; otherwise it gives null, which the other
// methods take as a slot with nothing to show.
MysteryAlbum *MakeAlbum(MysteryCardView *v, u32 i) {
  if (i >= MYSTERY_VIEW_CARDS || !MysteryCard_IsUsed(&v->cards[i]) || !v->cardRes) return nullptr;
  return MysteryAlbum_CreateReceived(&v->cards[i].gift, v->cardRes, v->setup.gameData, Heap(v));
}

void DropAlbum(MysteryCardView *v, u32 i) {
  if (i >= MYSTERY_VIEW_CARDS || !v->albums[i]) return;
  // touchedAlbum is a second pointer to one of the albums. It has to be cleared before the delete,
  // or Main and the exit sequence would use a freed album.
  if (v->touchedAlbum == v->albums[i]) v->touchedAlbum = nullptr;
  MysteryAlbum_Delete(v->albums[i]);
  v->albums[i] = nullptr;
}

void Tile(u32 layer, u32 x, u32 y, u32 ch, u32 palette) {
  // A map entry keeps the tile number in bits 0 to 9 and the palette in bits 12 to 15; the flip
  // bits between stay 0. Tile 384 with palette 3 becomes 0x3180.
  QJL_BGSysSetScrTile(layer, (u8)x, (u8)y, (u16)((ch & 0x3FF) | (palette & 15) << 12));
}

void FillFrame(u32 x, u32 y, u32 first, u32 palette) {
  // Copies a 12 by 7 block out of the 32-wide sheet, so each row down adds 32 to the tile number:
  // row 1, column 2 of the empty frame is 384 + 32 + 2 = 418.
  for (u32 j = 0; j < CARD_H; j++)
    for (u32 i = 0; i < CARD_W; i++) Tile(LAYER_CARDS, x + i, y + j, first + 32 * j + i, palette);
}

// Which place and tiles a position uses in a half.
struct Where {
  // Index 0 to 7 into dateWins and the icon arrays: 0 to 3 belong to the first half of the layer,
  // 4 to 7 to the second.
  u32 place;
  u32 cardX, cardY, dateX, dateY;
  BOOL shown;  // in the half that shows the current page
};

// With half at 1 the shown page uses the first 32 columns and the incoming page the second; with
// half at 0 it is the other way round. Position 2 of the shown page is thus place 2 when half is 1
// and place 6 when half is 0.
Where Locate(const MysteryCardView *v, BOOL visible, u32 position) {
  const MysteryCardPosition &p = sCardPositions[position & 3];
  Where w = {position & 3, p.cardX, p.cardY, p.dateX, p.dateY, visible};
  if (!((visible && v->half == 1) || (!visible && v->half == 0))) {
    w.place += 4;
    w.cardX += HALF_TILES;
    w.dateX += HALF_TILES;
  }
  return w;
}

// The actor goes before the characters, cells and palette it draws with. Handles return to -1 so a
// second call frees nothing twice. Creature icons keep -1 in iconPltts, which leaves their shared
// palette loaded.
void FreeIcon(MysteryCardView *v, u32 place) {
  if (v->iconActors[place]) ClActor_Delete(v->iconActors[place]);
  v->iconActors[place] = nullptr;
  if (v->iconPltts[place] >= 0) ClActSys_FreePltt((u32)v->iconPltts[place]);
  if (v->iconChars[place] >= 0) ClActSys_FreeChars((u32)v->iconChars[place]);
  if (v->iconCells[place] >= 0) ClActSys_FreeCellAnims((u32)v->iconCells[place]);
  v->iconPltts[place] = v->iconChars[place] = v->iconCells[place] = -1;
}

void Brightness(u32 coefficient) { G2_SetBlendBrightness(FADE_PLANES, (s32)coefficient); }

// A 32-frame fade step, 0 to 16 or back; true after its last frame.
BOOL FadeStep(MysteryCardView *v, BOOL up) {
  // Integer scaling of the count: 0 gives 0, 15 gives 8, 30 and 31 both give 16. Fading back uses
  // 16 minus that value.
  const u32 c = v->fadeCount * 16 / FADE_SPAN;
  Brightness(up ? c : 16 - c);
  if (v->fadeCount >= FADE_LAST) {
    // Reset here so the next fade, in either direction, starts from its first frame without any
    // set-up by the caller.
    v->fadeCount = 0;
    return TRUE;
  }
  v->fadeCount++;
  return FALSE;
}

// Limits the brightness effect to one card's rectangle, 12 * 8 = 96 by 7 * 8 = 56 pixels. The
// coordinates are screen pixels of the resting page, so this is for use when no scroll is running.
void FrameWindow(u32 window, u32 position) {
  const MysteryCardPosition &p = sCardPositions[position & 3];
  const u32 x1 = p.cardX * 8u, y1 = p.cardY * 8u, x2 = (p.cardX + CARD_W) * 8u, y2 = (p.cardY + CARD_H) * 8u;
  if (window == 0) {
    G2_SetWnd0InsidePlane(FADE_PLANES, TRUE);
    G2_SetWnd0Position(x1, y1, x2, y2);
  } else {
    G2_SetWnd1InsidePlane(FADE_PLANES, TRUE);
    G2_SetWnd1Position(x1, y1, x2, y2);
  }
}

void WindowsOn(u32 mask) {
  // Effects are turned off outside the windows; without this the brightness change would reach the
  // whole of the planes and not just the framed cards. Mask 1 enables window 0, mask 3 enables
  // both.
  G2_SetWndOutsidePlane(FADE_PLANES, FALSE);
  GX_SetVisibleWnd(mask);
}

void WindowsOff() { GX_SetVisibleWnd(0); }

void OpenMsgWin(MysteryCardView *v, BOOL small) {
  // An open window is kept whatever size was asked for. To change between the full and the small
  // one, CloseMsgWin has to come first, as SeqMenu does when a move starts.
  if (v->msgWin) return;
  v->msgWin = small ? MysteryMsgWin_CreateSmall(LAYER_MSG, TEXT_PALETTE, v->setup.queue, v->setup.font, Heap(v))
                    : MysteryMsgWin_Create(LAYER_MSG, TEXT_PALETTE, v->setup.queue, v->setup.font, Heap(v));
  MysteryMsgWin_DrawFrame(v->msgWin, FRAME_CHAR, FRAME_PALETTE);
}

void CloseMsgWin(MysteryCardView *v) {
  MysteryMsgWin_Delete(v->msgWin);
  v->msgWin = nullptr;
}

// Reuses the window left by an earlier message, so a sequence can hand over to another with its
// window still open.
void Print(MysteryCardView *v, u32 message, u32 mode) {
  OpenMsgWin(v, FALSE);
  MysteryMsgWin_Print(v->msgWin, v->setup.msg, message, mode);
}

// No window counts as done, so a state waiting for a message cannot hang when there is none.
BOOL MsgDone(const MysteryCardView *v) { return !v->msgWin || MysteryMsgWin_IsDone(v->msgWin); }

void OpenChoice(MysteryCardView *v, const u32 *options, u32 count) {
  // One choice exists at a time; an earlier one is deleted here because the pointer is about to be
  // overwritten.
  if (v->choice) MysteryYesNo_Delete(v->choice);
  MysteryYesNoSetup s = {};
  s.msg = v->setup.msg;
  s.font = v->setup.font;
  s.queue = v->setup.queue;
  for (u32 i = 0; i < count && i < MYSTERY_YESNO_MAX; i++) s.options[i] = options[i];
  s.count = count;
  s.layer = LAYER_MSG;
  s.textPalette = TEXT_PALETTE;
  s.framePalette = FRAME_PALETTE;
  s.frameChar = FRAME_CHAR;
  v->choice = MysteryYesNo_Create(&s, Heap(v));
}

void CloseChoice(MysteryCardView *v) {
  MysteryYesNo_Delete(v->choice);
  v->choice = nullptr;
}

// Gives the index of the chosen option in the order passed to OpenChoice. Without an open choice
// it gives -1, which matches no branch in the callers, so they stay in their state.
s32 UpdateChoice(MysteryCardView *v) {
  v->cursorPhase = PHASE_HELD;
  return v->choice ? MysteryYesNo_Update(v->choice) : -1;
}

// Advances message printing. The sequences call it on their way out of a step, since states
// waiting on MsgDone depend on it; a new early return needs it too.
void AfterStep(MysteryCardView *v) {
  if (v->msgWin) MysteryMsgWin_Update(v->msgWin);
}

// The shift is in pixels and moves the marker off screen together with a page that is about to
// scroll in.
void PlaceHeld(MysteryCardView *v, u32 position, s32 shift) {
  if (!v->heldActor) return;
  const MysteryCardPosition &p = sCardPositions[position & 3];
  ClActor_SetSurfacePos(v->heldActor, (s16)(p.cardX * 8 - 24 + shift), (s16)(p.cardY * 8 - 8), 0);
}

// Draws the new page into the hidden half and starts the scroll; SeqMain must then go to state 1
// to run it. The hidden half still holds the page that left last time, so it is cleared first,
// which also frees that page's icons.
void ChangePage(MysteryCardView *v, BOOL back) {
  // Adding the page count before subtracting keeps the remainder from going negative: with three
  // pages, back from page 0 is (0 + 3 - 1) % 3 = 2.
  const s32 page = back ? (v->page + MYSTERY_VIEW_PAGES - 1) % MYSTERY_VIEW_PAGES : (v->page + 1) % MYSTERY_VIEW_PAGES;
  QJL_SndSEPlay(SE_PAGE);
  MysteryCardView_StartScroll(v, back);
  MysteryCardView_ClearPage(v, FALSE);
  MysteryCardView_DrawPage(v, FALSE, back ? 1 : 0, page, Heap(v));
  v->page = page;
  Show(v->cursorActor, FALSE);
  ShowArrows(v, FALSE);
  v->cursorPhase = 0;
  // page already names the new page here, so the detail panel changes as the scroll begins, not
  // when it ends.
  v->refresh = 1;
}

}  // namespace

// A kind above the table's range falls back to entry 0. Cards not yet delivered use the palette
// five places further on, which sets them apart in the grid.
u32 MysteryCard_GetFramePalette(const MysteryCard *card) {
  const u32 kind = MysteryCard_GetKind(card);
  return sCardPalettes[kind <= MYSTERY_KIND_MAX ? kind : 0] + (MysteryCard_IsDelivered(card) ? 0 : 5);
}

// ---------------------------------------------------------------- creation and deletion

MysteryCardView *MysteryCardView_Create(const MysteryCardViewSetup *setup, HeapID heap) {
  MysteryCardView *v = (MysteryCardView *)QJL_HeapAlloc(heap, sizeof(MysteryCardView), TRUE);
  // Matches a layer scrolled to 0: the first 32 columns are on screen.
  v->half = 1;
  v->setup = *setup;
  v->heap = heap;
  // Handles are tested with >= 0 throughout, so 0 counts as loaded and an unused one has to be -1.
  for (u32 i = 0; i < MYSTERY_VIEW_PLACES; i++) v->iconChars[i] = v->iconCells[i] = v->iconPltts[i] = -1;
  v->creatureIconPltt = -1;
  for (s32 &r : v->cursorRes) r = -1;
  // Comes before the count of used cards, the first DrawPage and the albums, which all work from
  // these records and not from the save.
  ReadCards(v);
  u32 read = 0;
  for (const MysteryCard &c : v->cards) read += MysteryCard_IsUsed(&c) ? 1 : 0;
  // A nonzero mode starts with a message before the normal grid, and later makes SeqExit ask for
  // confirmation while the save has no free slot.
  v->seq = MysterySeq_Create(v, setup->mode ? MysteryCardView_SeqFull : MysteryCardView_SeqMain, heap);
  MysteryCardView_LoadGraphics(v);
  // Needs LoadGraphics to have run, since drawing uses the date windows, the page line and the
  // shared creature palette made there.
  MysteryCardView_DrawPage(v, TRUE, 0, 0, heap);
  v->albumTexts = read ? MysteryTextWin_Create(MYSTERY_TEXT_IMMEDIATE, sAlbumTexts, 3, LAYER_FRAMES, PLAIN_PALETTE,
                                               setup->queue, setup->msg, setup->font, heap)
                       : MysteryTextWin_Create(MYSTERY_TEXT_IMMEDIATE, sAlbumEmptyTexts, 2, LAYER_FRAMES,
                                               PLAIN_PALETTE, setup->queue, setup->msg, setup->font, heap);
  MysteryCardResSetup rs = {};
  rs.bgLayer = LAYER_DETAIL_BG;
  rs.textLayer = LAYER_DETAIL_TEXT;
  rs.bgPalette = 14;
  rs.textPalette = 15;
  rs.iconSlot = 11;
  rs.creatureSlot = 14;
  rs.unit = setup->unit;
  rs.giftSave = setup->giftSave;
  rs.msg = setup->msg;
  rs.font = setup->font;
  rs.queue = setup->queue;
  rs.words = setup->words;
  // Must exist before the loop below, because MakeAlbum returns null without it.
  v->cardRes = MysteryCardRes_Create(&rs, heap);
  if (read) {
    for (u32 i = 0; i < MYSTERY_VIEW_CARDS; i++) v->albums[i] = MakeAlbum(v, i);
    if (v->albums[0]) MysteryAlbum_SetVisible(v->albums[0], 0);
  }
  QJL_BGSysMoveBGReq(LAYER_CARDS, MOVE_SET_Y, 0);
  QJL_BGSysMoveBGReq(LAYER_SUB_BG, MOVE_SET_Y, 0);
  return v;
}

void MysteryCardView_Delete(MysteryCardView *v) {
  if (!v) return;
  // Albums were created with cardRes, so they are deleted ahead of it.
  for (u32 i = 0; i < MYSTERY_VIEW_CARDS; i++) DropAlbum(v, i);
  MysteryCardRes_Delete(v->cardRes);
  CloseChoice(v);
  CloseMsgWin(v);
  // An odd number of page changes leaves these two layers 256 pixels along; they go back to 0 for
  // whoever uses them next.
  QJL_BGSysMoveBGReq(LAYER_CARDS, MOVE_SET_X, 0);
  QJL_BGSysMoveBGReq(LAYER_DATES, MOVE_SET_X, 0);
  if (v->albumTexts) {
    MysteryTextWin_Clear(v->albumTexts);
    MysteryTextWin_Delete(v->albumTexts);
  }
  // Both halves are cleared to free the icons of the shown page and of the one that last scrolled
  // out. The date windows must still exist, as clearing writes to their bitmaps.
  MysteryCardView_ClearPage(v, TRUE);
  MysteryCardView_ClearPage(v, FALSE);
  QJL_BGSysFreeFilledChar(LAYER_DATES, 1, 0);
  QJL_BGSysFreeFilledChar(LAYER_FRAMES, 1, 0);
  // Actors are deleted before the characters, cells and palette they share are released below.
  for (ClActor *a : {v->arrows[0], v->arrows[1], v->heldActor, v->cursorActor})
    if (a) ClActor_Delete(a);
  if (v->cursorRes[RES_CHARS] >= 0) ClActSys_FreeChars((u32)v->cursorRes[RES_CHARS]);
  if (v->cursorRes[RES_CELLS] >= 0) ClActSys_FreeCellAnims((u32)v->cursorRes[RES_CELLS]);
  if (v->cursorRes[RES_PLTT] >= 0) ClActSys_FreePltt((u32)v->cursorRes[RES_PLTT]);
  MysteryTextLine_Delete(v->pageLine);
  // Held back until ClearPage has deleted the creature icons that draw with this shared palette.
  if (v->creatureIconPltt >= 0) ClActSys_FreePltt((u32)v->creatureIconPltt);
  for (BmpWin *w : v->dateWins)
    if (w) BmpWin_Free(w);
  for (MysteryCard &c : v->cards) MysteryCard_Exit(&c);
  QJL_BGSysClearScr(LAYER_DETAIL_TEXT);
  QJL_BGSysClearScr(LAYER_DETAIL_BG);
  QJL_BGSysQueueScrLoad(LAYER_DETAIL_TEXT);
  QJL_BGSysQueueScrLoad(LAYER_DETAIL_BG);
  MysterySeq_Delete(v->seq);
  QJL_HeapFree(v);
}

void MysteryCardView_LoadGraphics(MysteryCardView *v) {
  const HeapID heap = Heap(v);
  // Each file's length is tested before loading, so an absent or empty one leaves that graphic out
  // instead of failing the whole view.
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MYSTERY_GIFT_ARC, heap)) {
    if (QJL_ArcToolGetDataLength(a, 1)) {
      QJL_G2DIOLoadArcVCLR(a, 1, sBgPalTypes[0], 0, 0, 320, heap);
      QJL_G2DIOLoadArcVCLR(a, 1, sBgPalTypes[1], 0, 0, 320, heap);
    }
    if (QJL_ArcToolGetDataLength(a, 10))
      for (u32 layer : {LAYER_CARDS, LAYER_FRAMES, LAYER_SUB_BG})
        QJL_BGSysLoadArcVCGRStatic(a, 10, layer, 0, 0, FALSE, heap);
    const struct {
      u32 file, layer;
    } screens[] = {{17, LAYER_CARDS}, {19, LAYER_FRAMES}, {18, LAYER_SUB_BG}};
    for (const auto &s : screens)
      if (QJL_ArcToolGetDataLength(a, s.file))
        loadBGScrToVramByFileNoReserveNegAlign(a, s.file, s.layer, 0, 0, FALSE, heap);
    QJL_BGSysLoadScr(LAYER_CARDS);
    QJL_ArcToolFree(a);
  }
  if (QJL_ArcSysGetDataLength(ARC_FONT, TEXT_PALETTE_FILE)) {
    // The offset is in bytes at 32 per 16-colour palette, so palette 15 starts at 480.
    QJL_BGSysLoadVCLRDefault(ARC_FONT, TEXT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * 32, 32, heap);
    QJL_BGSysLoadVCLRDefault(ARC_FONT, TEXT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * 32, 32, heap);
  }
  QJL_BGSysFillChar(LAYER_FRAMES, 0, 1, 0);
  QJL_BGSysFillChar(LAYER_DATES, 0, 1, 0);
  LoadSysMsgBox(LAYER_MSG, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(ARC_CREATURE_ICONS, heap)) {
    if (QJL_ArcToolGetDataLength(a, VoskIcon_GetPaletteFile()))
      v->creatureIconPltt = ClActSys_LoadPltt(a, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, 12 * 32, heap);
    QJL_ArcToolFree(a);
  }
  for (u32 p = 0; p < 4; p++) {
    const MysteryCardPosition &row = sCardPositions[p];
    // Windows p and p + 4 show the same grid position in the two halves, 32 tiles apart. Locate
    // relies on this pairing when it adds 4 to the place.
    v->dateWins[p] = BmpWin_CreateDynamic(LAYER_DATES, row.dateX, row.dateY, 10, 2, TEXT_PALETTE, FALSE);
    v->dateWins[p + 4] =
        BmpWin_CreateDynamic(LAYER_DATES, (u8)(row.dateX + HALF_TILES), row.dateY, 10, 2, TEXT_PALETTE, FALSE);
  }
  for (BmpWin *w : v->dateWins)
    if (w) BmpWin_FlushMap(w);
  v->pageLine = MysteryTextLine_Create(MYSTERY_TEXT_IMMEDIATE, LAYER_FRAMES, 13, 22, 6, 2, PLAIN_PALETTE,
                                       v->setup.queue, heap);
  if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(MYSTERY_GIFT_ARC, heap)) {
    if (QJL_ArcToolGetDataLength(a, 0))
      v->cursorRes[RES_PLTT] = ClActSys_LoadPlttRange(a, 0, CLACT_VRAM_MAIN, 0, 0, CURSOR_PALETTES, heap);
    if (QJL_ArcToolGetDataLength(a, 32) && QJL_ArcToolGetDataLength(a, 35))
      v->cursorRes[RES_CELLS] = ClActSys_LoadCellAnims(a, 32, 35, heap);
    if (QJL_ArcToolGetDataLength(a, 9)) v->cursorRes[RES_CHARS] = ClActSys_LoadChars(a, 9, FALSE, CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(a);
  }
  MysteryPalFade_Init(&v->cursorFades[0], MYSTERY_GIFT_ARC, 0, 0, 1, heap);
  MysteryPalFade_Init(&v->cursorFades[1], MYSTERY_GIFT_ARC, 0, 2, 3, heap);
  // Gives null unless the actor unit and all three shared resources are there; users of these four
  // actors therefore test for null.
  auto make = [&](s16 x, s16 y, u16 anim, u8 priority) -> ClActor * {
    if (!v->setup.unit || v->cursorRes[RES_CHARS] < 0 || v->cursorRes[RES_CELLS] < 0 || v->cursorRes[RES_PLTT] < 0)
      return nullptr;
    const ClActorSetup s = {x, y, anim, priority, 1};
    return ClActor_Create(v->setup.unit, (u16)v->cursorRes[RES_CHARS], (u16)v->cursorRes[RES_PLTT],
                          (u16)v->cursorRes[RES_CELLS], &s, 0, heap);
  };
  v->cursorActor = make(0, 24, CURSOR_ANIM, 1);
  v->heldActor = make(0, 0, HELD_ANIM, 1);
  Show(v->heldActor, FALSE);
  v->arrows[0] = make(16, 16, ARROW_ANIM, 0);
  v->arrows[1] = make(240, 16, ARROW_ANIM, 0);
  for (ClActor *a : v->arrows)
    if (a) ClActor_SetAutoAnim(a, TRUE), ClActor_SetVisible(a, FALSE);
  if (v->arrows[0]) ClActor_SetFlip(v->arrows[0], 0, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_DATES, TRUE);
}

// ---------------------------------------------------------------- drawing

u32 MysteryCardView_GetSlot(const MysteryCardView *v) { return (u32)(v->page * 4 + v->cursor); }

// direction matters for the hidden half alone: 1 means the page comes in from the left, 0 from the
// right. The page number is printed here on LAYER_FRAMES, which does not scroll, so it changes at
// the start of a page change.
void MysteryCardView_DrawPage(MysteryCardView *v, BOOL visible, u32 direction, s32 page, HeapID heap) {
  for (u32 p = 0; p < 4; p++) MysteryCardView_DrawCard(v, visible, direction, page, p, heap);
  if (v->pageLine && v->setup.msg && v->setup.words) {
    QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(v->setup.msg, MSG_PAGE), *out = QJL_StrBufCreate(64, heap);
    WordSetNumber(v->setup.words, 0, page + 1, 1, NUMBER_LEFT, FALSE);
    WordSetNumber(v->setup.words, 1, MYSTERY_VIEW_PAGES, 1, NUMBER_LEFT, FALSE);
    QJL_WordSetFormatStrbuf(v->setup.words, out, raw);
    MysteryTextLine_SetColor(v->pageLine, PAGE_COLOUR);
    MysteryTextLine_SetPos(v->pageLine, 0, 0, MYSTERY_ALIGN_CENTRE);
    MysteryTextLine_PrintStr(v->pageLine, out, v->setup.font);
    QJL_StrBufFree(out);
    QJL_StrBufFree(raw);
  }
  QJL_BGSysLoadScr(LAYER_CARDS);
}

// Sets tiles without sending the map, so the caller follows with QJL_BGSysLoadScr. It also expects
// the position to have been cleared: the path for an empty card leaves an earlier icon in place.
void MysteryCardView_DrawCard(MysteryCardView *v, BOOL visible, u32 direction, s32 page, u32 position,
                              HeapID heap) {
  const u32 n = (u32)page * 4 + (position & 3);
  if (n >= MYSTERY_VIEW_CARDS) return;
  const MysteryCard *card = &v->cards[n];
  const Where w = Locate(v, visible, position);
  for (u32 j = 0; j < 2; j++)
    for (u32 i = 0; i < 2; i++)
      Tile(LAYER_CARDS, w.cardX - 2 + i, w.cardY + j, (n % 3) * 64 + GLYPH_CHARS + (n / 3) * 2 + 32 * j + i,
           PLAIN_PALETTE);
  BmpWin *date = v->dateWins[w.place];
  if (!MysteryCard_IsUsed(card)) {
    FillFrame(w.cardX, w.cardY, EMPTY_CHARS, PLAIN_PALETTE);
    if (date) {
      // Fill 0 wipes the date of whichever card used this window before.
      QJL_BitmapFill(BmpWin_GetBitmap(date), 0);
      BmpWin_FlushChar(date);
    }
    return;
  }
  FillFrame(w.cardX, w.cardY, CARD_CHARS, MysteryCard_GetFramePalette(card));
  if (date && MysteryCard_GetDateBitmap(card)) {
    QJL_BitmapCopy(MysteryCard_GetDateBitmap(card), BmpWin_GetBitmap(date));
    BmpWin_FlushChar(date);
  }
  MysteryCardView_LoadIcon(v, card, w.place, heap);
  const MysteryCardPosition &row = sCardPositions[position & 3];
  const BOOL item = MysteryCard_GetKind(card) == MYSTERY_KIND_ITEM;
  // Actors live in screen space and do not follow the layer, so an icon of the incoming page
  // starts a full screen to the side. From +256, sixteen scroll steps of 16 pixels bring it to its
  // resting place.
  const s32 shift = w.shown ? 0 : direction == 1 ? -(s32)HALF_PIXELS : (s32)HALF_PIXELS;
  const BOOL creature = MysteryCard_GetKind(card) == MYSTERY_KIND_CREATURE;
  // Creature icons draw with the one palette from LoadGraphics; the others use the palette loaded
  // for their place.
  const s32 pltt = creature ? v->creatureIconPltt : v->iconPltts[w.place];
  if (v->setup.unit && v->iconChars[w.place] >= 0 && v->iconCells[w.place] >= 0 && pltt >= 0) {
    const ClActorSetup s = {(s16)(row.iconX + (item ? 4 : 0) + shift), (s16)(row.iconY + (item ? 8 : 0)), 0, 0, 1};
    ClActor *a = ClActor_Create(v->setup.unit, (u16)v->iconChars[w.place], (u16)pltt, (u16)v->iconCells[w.place], &s,
                                0, heap);
    if (a) {
      ClActor_SetPalette(a, MysteryCard_GetVoskIconPalette(card), 0);
      ClActor_SetVisible(a, TRUE);
    }
    v->iconActors[w.place] = a;
  }
  // Page changes carry the held marker off with its page. Setting its position afresh when that
  // page is drawn again discards the offset it has gathered.
  if (v->moveMode && v->heldCard == n) PlaceHeld(v, position, shift);
}

void MysteryCardView_LoadIcon(MysteryCardView *v, const MysteryCard *card, u32 place, HeapID heap) {
  if (place >= MYSTERY_VIEW_PLACES) return;
  FreeIcon(v, place);  // a place redrawn without a clear keeps no second set
  QJL_ArcTool *a = MysteryCard_OpenIconArc(card, heap);
  if (!a) return;
  // Skipped for creatures, leaving the handle at -1, so FreeIcon cannot release the palette other
  // icons still use.
  if (MysteryCard_GetKind(card) != MYSTERY_KIND_CREATURE) {
    const u32 pf = MysteryCard_GetIconPaletteFile(card);
    if (QJL_ArcToolGetDataLength(a, pf))
      v->iconPltts[place] = ClActSys_LoadPlttRange(a, pf, CLACT_VRAM_MAIN, (4 + place) * 32, 0, 1, heap);
  }
  const u32 cell = MysteryCard_GetIconCellFile(card), anim = MysteryCard_GetIconAnimFile(card);
  // The cell and animation files go together; if either is missing the handle stays -1 and
  // DrawCard makes no actor for this place.
  if (QJL_ArcToolGetDataLength(a, cell) && QJL_ArcToolGetDataLength(a, anim))
    v->iconCells[place] = ClActSys_LoadCellAnims(a, cell, anim, heap);
  const u32 chr = MysteryCard_GetIconCharFile(card);
  if (QJL_ArcToolGetDataLength(a, chr)) v->iconChars[place] = ClActSys_LoadChars(a, chr, FALSE, CLACT_VRAM_MAIN, heap);
  QJL_ArcToolFree(a);
}

// Draws the empty frame, wipes the date and frees the icon, but leaves the map unsent; ClearPage
// and SeqMove send it once after their last tile.
void MysteryCardView_ClearCard(MysteryCardView *v, BOOL visible, u32 position) {
  const Where w = Locate(v, visible, position);
  FillFrame(w.cardX, w.cardY, EMPTY_CHARS, PLAIN_PALETTE);
  if (BmpWin *date = v->dateWins[w.place]) {
    QJL_BitmapFill(BmpWin_GetBitmap(date), 0);
    BmpWin_FlushChar(date);
  }
  FreeIcon(v, w.place);
}

void MysteryCardView_ClearPage(MysteryCardView *v, BOOL visible) {
  for (u32 p = 0; p < 4; p++) MysteryCardView_ClearCard(v, visible, p);
  QJL_BGSysLoadScr(LAYER_CARDS);
}

// ---------------------------------------------------------------- page scroll

void MysteryCardView_StartScroll(MysteryCardView *v, BOOL back) {
  // Sets up the movement alone. Scroll does the work, one step per call, and treats a direction of
  // 0 as nothing to do.
  v->scrollDir = back ? -1 : 1;
  v->scrollCount = 0;
}

BOOL MysteryCardView_Scroll(MysteryCardView *v) {
  // The sixteenth step still returns FALSE, so TRUE arrives one call later, when the layers and
  // icons are already at rest.
  if (v->scrollDir == 0) return TRUE;
  // 256 / 16 gives 16 pixels a frame, negative when going back. Layers add the step and actors
  // subtract it, which moves both the same way on screen.
  const s32 step = v->scrollDir * (s32)HALF_PIXELS / (s32)SCROLL_FRAMES;
  for (ClActor *a : v->iconActors) {
    if (!a) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, 0);
    x = (s16)(x - step);
    ClActor_SetSurfacePos(a, x, y, 0);
    // Icons are shown while within 16 pixels of the 256 by 192 screen. This hides the page that
    // has left and keeps its actors until the next ClearPage.
    ClActor_SetVisible(a, x >= -16 && x <= 272 && y >= -16 && y <= 208);
  }
  if (v->moveMode && v->heldActor) {
    s16 x, y;
    ClActor_GetSurfacePos(v->heldActor, &x, &y, 0);
    x = (s16)(x - step);
    ClActor_SetSurfacePos(v->heldActor, x, y, 0);
    // The marker is larger than an icon, so the margin is 96 pixels: 256 + 96 = 352 and 192 + 96 =
    // 288.
    ClActor_SetVisible(v->heldActor, x >= -96 && x <= 352 && y >= -96 && y <= 288);
  }
  QJL_BGSysMoveBGReq(LAYER_CARDS, MOVE_ADD_X, step);
  QJL_BGSysMoveBGReq(LAYER_DATES, MOVE_ADD_X, step);
  if (v->scrollCount++ >= SCROLL_FRAMES - 1) {
    // Either direction ends 256 pixels along on a 512-pixel layer, so the halves just trade roles.
    // Until this flip Locate still treats the old half as the shown one, so nothing should draw to
    // the visible half in mid-scroll.
    v->half = v->half ? 0 : 1;
    v->scrollDir = 0;
  }
  return FALSE;
}

// ---------------------------------------------------------------- save changes

void MysteryCardView_Swap(MysteryCardView *v, u32 a, u32 b) {
  MysteryGiftSave_SwapCards(v->setup.giftSave, a, b);
  ReadCards(v);
  DropAlbum(v, a);
  DropAlbum(v, b);
  if (a < MYSTERY_VIEW_CARDS) v->albums[a] = MakeAlbum(v, a);
  if (b < MYSTERY_VIEW_CARDS) v->albums[b] = MakeAlbum(v, b);
  v->changed = 1;
}

void MysteryCardView_ThrowAway(MysteryCardView *v, u32 index) {
  MysteryGiftSave_RemoveCard(v->setup.giftSave, index);
  ReadCards(v);
  DropAlbum(v, index);
  // Moves later albums down one slot instead of building them again, carrying the gap to the end.
  // Removing slot 2 of 0 to 5 moves albums 3, 4 and 5 to 2, 3 and 4 and leaves 5 empty.
  for (u32 i = index; i + 1 < MYSTERY_VIEW_CARDS; i++)
    if (!v->albums[i]) {
      v->albums[i] = v->albums[i + 1];
      v->albums[i + 1] = nullptr;
    }
  v->changed = 1;
}

// ---------------------------------------------------------------- frames

void MysteryCardView_Main(MysteryCardView *v) {
  // Runs before the refresh test, so a cursor move or an edit made in this step reaches the detail
  // panel in the same frame.
  MysterySeq_Main(v->seq);
  if (v->cardRes) MysteryCardRes_Update(v->cardRes);
  if (v->refresh) {
    // An album opened by touch is closed as soon as the selection or the card data changes.
    if (v->touchedAlbum) {
      MysteryAlbum_Close(v->touchedAlbum);
      v->touchedAlbum = nullptr;
    }
    const u32 slot = MysteryCardView_GetSlot(v);
    if (v->cursor < (s32)MYSTERY_VIEW_EXIT && slot < MYSTERY_VIEW_CARDS && MysteryCard_IsUsed(&v->cards[slot]) &&
        v->albums[slot])
      MysteryAlbum_SetVisible(v->albums[slot], 1);
    else if (v->cardRes)
      MysteryCardRes_Clear(v->cardRes);
    v->refresh = 0;
  }
  // The 16-bit phase wraps by itself: 65536 / 1024 is one colour cycle in 64 frames.
  v->cursorPhase = (u16)(v->cursorPhase + PHASE_STEP);
  MysteryPalFade_Update(&v->cursorFades[0], MYSTERY_PAL_DEST_MAIN_OBJ, 0, v->cursorPhase);
  MysteryPalFade_Update(&v->cursorFades[1], MYSTERY_PAL_DEST_MAIN_OBJ, 2, v->cursorPhase);
}

// Albums off the selection are run as well, so one that is being closed is still stepped.
void MysteryCardView_Draw(MysteryCardView *v) {
  if (v->albumTexts) MysteryTextWin_Update(v->albumTexts);
  if (v->pageLine) MysteryTextLine_Update(v->pageLine);
  for (MysteryAlbum *a : v->albums)
    if (a) MysteryAlbum_Main(a);
}

BOOL MysteryCardView_IsEnd(const MysteryCardView *v) { return MysterySeq_IsEnd(v->seq); }

// ---------------------------------------------------------------- sequences

void MysteryCardView_SeqMain(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  // State 1 is a page scroll in progress. Keys and touch are not read until it ends, which keeps a
  // second page change from starting on top of it.
  if (*state == 1) {
    if (MysteryCardView_Scroll(v)) *state = 0;
    AfterStep(v);
    return;
  }
  // Repeated each frame in state 0; this is what brings back the cursor and arrows that ChangePage
  // or a finished sequence left hidden.
  Show(v->cursorActor, TRUE);
  ShowArrows(v, TRUE);
  PlaceCursor(v);
  const BOOL onCard = v->cursor < (s32)MYSTERY_VIEW_EXIT;
  if (QJL_HIDIsTouchPressed() && onCard) {
    // The index is in range because onCard holds. An empty slot stores null, which also forgets
    // any album touched before.
    v->touchedAlbum = v->albums[MysteryCardView_GetSlot(v)];
    if (v->touchedAlbum) MysteryAlbum_StartOpen(v->touchedAlbum);
  }
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  const s32 c = v->cursor;
  // An exact comparison: L or R typed together with another key does not count here and falls
  // through to the tests below.
  if (typed == KEY_L || typed == KEY_R) {
    ChangePage(v, typed == KEY_L);
    *state = 1;
  } else if (typed & KEY_UP) {
    QJL_SndSEPlay(SE_CURSOR);
    switch (c) {
      // Leaving the grid records the column, 1 for left and 0 for right, so coming back from the
      // exit button lands in the same one. In move mode the column wraps instead and the exit
      // cannot be reached.
      case 0: v->cursor = v->moveMode ? 2 : (s32)MYSTERY_VIEW_EXIT, v->exitColumn = v->moveMode ? v->exitColumn : 1; break;
      case 1: v->cursor = v->moveMode ? 3 : (s32)MYSTERY_VIEW_EXIT, v->exitColumn = v->moveMode ? v->exitColumn : 0; break;
      case 2: v->cursor = 0; break;
      case 3: v->cursor = 1; break;
      default: v->cursor = v->exitColumn ? 2 : 3; break;
    }
    CursorMoved(v);
  } else if (typed & KEY_DOWN) {
    QJL_SndSEPlay(SE_CURSOR);
    switch (c) {
      case 0: v->cursor = 2; break;
      case 1: v->cursor = 3; break;
      case 2: v->cursor = v->moveMode ? 0 : (s32)MYSTERY_VIEW_EXIT, v->exitColumn = v->moveMode ? v->exitColumn : 1; break;
      case 3: v->cursor = v->moveMode ? 1 : (s32)MYSTERY_VIEW_EXIT, v->exitColumn = v->moveMode ? v->exitColumn : 0; break;
      default: v->cursor = v->exitColumn ? 0 : 1; break;
    }
    CursorMoved(v);
  } else if (typed & (KEY_LEFT | KEY_RIGHT)) {
    // The exit button has no neighbours, so left and right do nothing there.
    if (!onCard) {
      AfterStep(v);
      return;
    }
    const BOOL left = (typed & KEY_LEFT) != 0;
    const BOOL edge = left ? (c == 0 || c == 2) : (c == 1 || c == 3);
    // Flipping bit 0 pairs 0 with 1 and 2 with 3. Going left from 0 lands on 1 and also turns the
    // page back, so the cursor enters the new page from its right side.
    v->cursor = c ^ 1;  // across the row, wrapping
    if (edge) {
      ChangePage(v, left);
      *state = 1;
    } else {
      QJL_SndSEPlay(SE_CURSOR);
      CursorMoved(v);
    }
  } else if (pressed & KEY_A) {
    if (!onCard) {
      if (!v->moveMode) {
        ShowArrows(v, FALSE);
        QJL_SndSEPlay(SE_DECIDE);
        MysterySeq_SetNext(seq, MysteryCardView_SeqExit);
      }
    } else if (MysteryCard_IsUsed(&v->cards[MysteryCardView_GetSlot(v)])) {
      ShowArrows(v, FALSE);
      QJL_SndSEPlay(SE_DECIDE);
      MysterySeq_SetNext(seq, v->moveMode ? MysteryCardView_SeqMove : MysteryCardView_SeqMenu);
    }
  } else if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_BACK);
    // Back during a move drops the held marker and stays in the grid; nothing has been written at
    // that point.
    if (v->moveMode) {
      CloseMsgWin(v);
      Show(v->heldActor, FALSE);
      v->moveMode = 0;
    } else {
      ShowArrows(v, FALSE);
      MysterySeq_SetNext(seq, MysteryCardView_SeqExit);
    }
  }
  AfterStep(v);
}

// Shows its message once and then hands over to the normal grid.
void MysteryCardView_SeqFull(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  switch (*state) {
    case 0:
      Print(v, MSG_FULL, MYSTERY_MSG_STREAM);
      *state = 1;
      break;
    case 1:
      if (MsgDone(v)) *state = 2;
      break;
    default:
      CloseMsgWin(v);
      MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      break;
  }
  AfterStep(v);
}

void MysteryCardView_SeqMenu(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  const u32 kMenu[3] = {MSG_MOVE, MSG_THROW, MSG_CANCEL};
  switch (*state) {
    case 0:
      Print(v, MSG_MENU, MYSTERY_MSG_QUEUE);
      *state = 1;
      break;
    case 1:
      OpenChoice(v, kMenu, 3);
      *state = 2;
      break;
    case 2: {
      const s32 r = UpdateChoice(v);
      // Option numbers follow kMenu: 0 moves, 1 throws away, 2 cancels.
      if (r == 0) {
        v->moveMode = 1;
        v->heldCard = (u16)MysteryCardView_GetSlot(v);
        PlaceHeld(v, (u32)v->cursor, 0);
        Show(v->heldActor, TRUE);
        CloseChoice(v);
        // The full window has to go first, since OpenMsgWin would otherwise keep it and ignore the
        // small size.
        CloseMsgWin(v);
        OpenMsgWin(v, TRUE);
        MysteryMsgWin_Print(v->msgWin, v->setup.msg, MSG_HOLDING, MYSTERY_MSG_QUEUE);
        *state = 6;
      } else if (r == 1) {
        *state = MysteryCard_IsDelivered(&v->cards[MysteryCardView_GetSlot(v)]) ? 7 : 3;
      } else if (r == 2) {
        *state = 5;
      }
      break;
    }
    case 3:
      CloseChoice(v);
      Print(v, MSG_NOT_DELIVERED, MYSTERY_MSG_STREAM);
      *state = 4;
      break;
    case 4:
      if (MsgDone(v)) *state = 5;
      break;
    case 5:
      CloseMsgWin(v);
      CloseChoice(v);
      MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      break;
    case 6: MysterySeq_SetNext(seq, MysteryCardView_SeqMain); break;
    default:
      // Closes the choice but not the message window, which the next sequence's Print uses again.
      CloseChoice(v);
      MysterySeq_SetNext(seq, MysteryCardView_SeqThrowAway);
      break;
  }
  AfterStep(v);
}

void MysteryCardView_SeqMove(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  const u32 target = MysteryCardView_GetSlot(v), source = v->heldCard;
  // Tells whether the card picked up is on the page now shown; if not, it gets no window, no fade
  // and no redraw.
  const BOOL sourceShown = source / 4 == (u32)v->page;
  switch (*state) {
    case 0:
      CloseMsgWin(v);
      // Cleared before the redraw in state 3, where DrawCard would otherwise move the held marker
      // to the slot.
      v->moveMode = 0;
      // Putting the card back on its own slot ends the move with no save change.
      if (target == source) {
        Show(v->heldActor, FALSE);
        MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      } else {
        *state = 1;
      }
      break;
    case 1:
      FrameWindow(0, target % 4);
      if (sourceShown) FrameWindow(1, source % 4);
      WindowsOn(sourceShown ? 3 : 1);
      *state = 2;
      break;
    case 2:
      if (FadeStep(v, TRUE)) *state = 3;
      break;
    case 3:
      // Done at full brightness, between the two fades, so the change of pictures is not seen.
      MysteryCardView_Swap(v, target, source);
      QJL_SndSEPlay(SE_SWAP);
      for (u32 n : {target, source})
        if (n / 4 == (u32)v->page) {
          MysteryCardView_ClearCard(v, TRUE, n % 4);
          MysteryCardView_DrawCard(v, TRUE, 0, v->page, n % 4, Heap(v));
        }
      QJL_BGSysLoadScr(LAYER_CARDS);
      v->refresh = 1;
      *state = 4;
      break;
    case 4:
      if (FadeStep(v, FALSE)) *state = 5;
      break;
    case 5:
      WindowsOff();
      *state = 6;
      break;
    default:
      v->moveMode = 0;
      Show(v->heldActor, FALSE);
      CloseMsgWin(v);
      MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      break;
  }
  AfterStep(v);
}

void MysteryCardView_SeqThrowAway(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  const u32 kYesNo[2] = {MSG_YES, MSG_NO};
  switch (*state) {
    case 0:
      Print(v, MSG_THROW_ASK, MYSTERY_MSG_STREAM);
      *state = 1;
      break;
    case 1:
      // The question must finish printing before the choice appears.
      if (MsgDone(v)) {
        OpenChoice(v, kYesNo, 2);
        *state = 2;
      }
      break;
    case 2: {
      const s32 r = UpdateChoice(v);
      if (r == 0) {
        CloseChoice(v);
        *state = 3;
      } else if (r > 0) {
        CloseChoice(v);
        CloseMsgWin(v);
        MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      }
      break;
    }
    case 3:
      // The window covers the chosen card alone, so just that card fades.
      FrameWindow(0, (u32)v->cursor % 4);
      WindowsOn(1);
      *state = 4;
      break;
    case 4:
      if (FadeStep(v, TRUE)) *state = 5;
      break;
    case 5:
      MysteryCardView_ThrowAway(v, MysteryCardView_GetSlot(v));
      // The whole page is redrawn, not one position, because removal can change which cards the
      // later slots hold.
      MysteryCardView_ClearPage(v, TRUE);
      MysteryCardView_DrawPage(v, TRUE, 0, v->page, Heap(v));
      v->refresh = 1;
      *state = 6;
      break;
    case 6:
      if (FadeStep(v, FALSE)) *state = 7;
      break;
    case 7:
      if (!MysteryGiftSave_HasAnyCard(v->setup.giftSave) && v->albumTexts)
        MysteryTextWin_ClearLine(v->albumTexts, 1);
      WindowsOff();
      *state = 8;
      break;
    case 8:
      Print(v, MSG_THROWN, MYSTERY_MSG_STREAM);
      *state = 9;
      break;
    case 9:
      if (MsgDone(v)) *state = 10;
      break;
    default:
      CloseMsgWin(v);
      MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      break;
  }
  AfterStep(v);
}

void MysteryCardView_SeqExit(MysterySeq *seq, u32 *state, void *work) {
  MysteryCardView *v = View(work);
  const u32 kYesNo[2] = {MSG_YES, MSG_NO};
  switch (*state) {
    case 0: *state = 1; break;
    case 1:
      *state = v->setup.mode == 0 || MysteryGiftSave_HasFreeSlot(v->setup.giftSave) ? 5 : 2;
      break;
    case 2:
      Print(v, MSG_EXIT_FULL, MYSTERY_MSG_STREAM);
      *state = 3;
      break;
    case 3:
      if (MsgDone(v)) {
        OpenChoice(v, kYesNo, 2);
        *state = 4;
      }
      break;
    case 4: {
      const s32 r = UpdateChoice(v);
      if (r == 0) {
        CloseChoice(v);
        *state = 5;
      } else if (r > 0) {
        CloseChoice(v);
        CloseMsgWin(v);
        MysterySeq_SetNext(seq, MysteryCardView_SeqMain);
      }
      break;
    }
    // Without a swap or a removal there is nothing to write, so the save states are skipped.
    case 5: *state = v->changed ? 6 : 10; break;
    case 6:
      Print(v, MSG_SAVING, MYSTERY_MSG_WAIT_ICON);
      *state = 7;
      break;
    case 7:
      if (MsgDone(v)) *state = 8;
      break;
    case 8:
      // The write waits until a touched album reports that it has opened. A refresh or DropAlbum
      // clears the pointer, so an album closed or deleted meanwhile does not hold it up.
      if (!v->touchedAlbum || MysteryAlbum_IsOpened(v->touchedAlbum)) {
        MysteryGiftSave_StartSave(v->setup.giftSave, v->setup.gameData);
        *state = 9;
      }
      break;
    case 9: {
      // A failed write has said so already; the view goes on either way.
      const u32 r = MysteryGiftSave_SaveStep(v->setup.giftSave, v->setup.gameData);
      if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) *state = 10;
      break;
    }
    default:
      CloseMsgWin(v);
      MysterySeq_End(seq);
      // Returns without AfterStep, as the window is closed and the sequence has ended; IsEnd now
      // tells the caller to delete the view.
      return;
  }
  AfterStep(v);
}

} // namespace QZ_NS
