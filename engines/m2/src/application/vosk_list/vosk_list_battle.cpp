// The party list's upper screen in a link battle selection: the other
// players' parties, the countdown of the time left and the battle's status
// messages, which the battle side writes into the list's parameter while
// the list runs. The partners' parties and names come over the link.
#include <cstdio>
#include <cstring>

#include "fx/fx_trig.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/voskgra.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// The ROW values count palette rows of 32 bytes, sixteen colours of 16 bits, so ROW_BAR begins at
// byte 64 of the palette memory. The P values are parameter ids for VoskParty_GetParam and the STR
// values are message ids.
enum : u32 {
  LIST_ARC = 75,
  ICON_ARC = 7,
  ACTORS = 36,
  ACTOR_PRIORITY = 8,
  SUB_SURFACE = 1,
  LAYER_TEXT = 4,
  LAYER_BAR = 5,
  LAYER_PARTIES = 6,
  ROW_LIST = 1,
  ROW_BAR = 2,
  ROW_TEXT_FRAME = 13,
  ROW_SPRITE_ITEM = 3,
  ROW_SPRITE_ICON = 6,
  PALETTE_NAME = 14,
  PALETTE_SEX = 13,
  COLOUR = 15424,
  COLOUR_MALE = 5312,
  COLOUR_FEMALE = 3200,
  STR_LEVEL = 2,
  STR_MALE = 7,
  STR_FEMALE = 8,
  STR_MESSAGE = 181,
  STR_TIMER_LABEL = 185,
  STR_MINUTES = 186,
  STR_SECONDS = 187,
  TEXT_CHARS = 64,
  TIMER_RIGHT = 36,
  TIMER_Y = 4,
  BLINK_FROM = 10,
  BLINK_FRAMES = 60,
  LIST_STATE_SELECT = 2,
  LAYOUT_ONE = 1,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EGG = 76,
  P_SEX = 110,
  P_LEVEL = 158,
  SEX_MALE = 0,
  SEX_FEMALE = 1,
};
} // namespace

static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }
static u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
// A missing window or a missing print queue counts as not pending, so a flag that waits on one is
// cleared instead of waiting forever.
static BOOL Pending(const VoskListWork *w, BmpWin *b) {
  return b && w->printQueue && PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(b));
}
// Sends a window's characters and map. Call it once Pending is false for the window, or text that
// is still being drawn would go out unfinished.
static void Transfer(BmpWin *b) {
  if (!b) return;
  BmpWin_FlushChar(b);
  BmpWin_FlushMap(b);
}
// Takes the pointer by reference and clears it, so freeing the same window twice does nothing.
static void FreeWindow(BmpWin *&b) {
  if (b) BmpWin_Free(b), b = nullptr;
}

// The displays of the layout: player 1 alone, or players 0-2.
static u32 FirstPlayer(const VoskListWork *w) { return w->param->partnerLayout == LAYOUT_ONE ? 1 : 0; }
// The range is inclusive: for a lone partner both ends are 1 and a loop with <= runs once.
static u32 LastPlayer(const VoskListWork *w) { return w->param->partnerLayout == LAYOUT_ONE ? 1 : 2; }

// A partner's party came over the link: its count is read up to a full
// party.
static u32 PartnerCount(VoskParty *party) {
  // Without a party the count is zero, and the display still gets its name window.
  if (!party) return 0;
  const u32 n = VoskParty_GetVskCount(party);
  // CreatePartner indexes its creatures array with this count, so a larger number from the link
  // must not get through.
  if (n > VOSK_LIST_PARTY_MAX) {
    std::fprintf(stderr, "qzport: a link partner's party of %u creatures is read as %u\n", (unsigned)n,
                 (unsigned)VOSK_LIST_PARTY_MAX);
    return VOSK_LIST_PARTY_MAX;
  }
  return n;
}

// A partner's name, at most 16 characters of its buffer.
static QJL_StrBuf *PartnerName(const VoskListWork *w, u32 player) {
  // The extra place is for the terminator. The caller frees the string, which stays empty when the
  // partner has no name.
  QJL_StrBuf *s = QJL_StrBufCreate(VOSK_LIST_PARTNER_NAME_CHARS + 1, Heap(w));
  const u16 *name = w->param->partners[player].name;
  if (s && name) QJL_StrBufLoadFixedString(s, name, VOSK_LIST_PARTNER_NAME_CHARS + 1);
  return s;
}

static void Print(VoskListWork *w, BmpWin *b, const QJL_StrBuf *s, s32 x, s32 y, QJL_Font *font, u16 colour) {
  if (b && s && font && w->printQueue) PrintQueue_PrintColor(w->printQueue, BmpWin_GetBitmap(b), x, y, s, font, colour);
}

// Returns a string the caller frees, or null without message data. With a word set the raw message
// is formatted into a new buffer of TEXT_CHARS and then released; without one the raw message
// itself is returned.
static QJL_StrBuf *Expand(VoskListWork *w, QJL_WordSet *words, u32 id) {
  if (!w->msgData) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id);
  if (!raw || !words) return raw;
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, Heap(w));
  if (out) QJL_WordSetFormatStrbuf(words, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

// ---------------------------------------------------------------- set-up

static void LoadResources(VoskListWork *w) {
  // Fills the resource table from three archives, each closed as soon as its files are loaded. It
  // has to run before the partners are created, because UpperSprite reads the table and makes no
  // sprite for a negative entry.
  const HeapID heap = Heap(w);
  const VoskListParam *p = w->param;
  s32 *res = w->resources;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(LIST_ARC, heap)) {
    QJL_G2DIOLoadArcVCLR(arc, 1, G2DIO_PLTT_SUB_BG, ROW_LIST * 32, ROW_LIST * 32, 32, heap);
    // The first row of file 0 lands in row 13, at byte 416, which is the row the sex windows use.
    QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_SUB_BG, 0, ROW_TEXT_FRAME * 32, 32, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 9, LAYER_PARTIES, 0, 0, FALSE, heap);
    if (p->showPartners)
      QJL_G2DIOLoadVSCRSync(arc, p->partnerLayout == LAYOUT_ONE ? 17 : 16, LAYER_PARTIES, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    res[VOSK_LIST_RES_PLTT_ITEM_SUB] = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetItemIconPaletteFile(), CLACT_VRAM_SUB,
                                                              ROW_SPRITE_ITEM * 32, 0, 1, heap);
    res[VOSK_LIST_RES_CHARS_ITEM_SUB] =
        ClActSys_LoadChars(ui, AppMenuCommon_GetItemIconCharFile(), FALSE, CLACT_VRAM_SUB, heap);
    res[VOSK_LIST_RES_CELLS_ITEM_SUB] =
        ClActSys_LoadCellAnims(ui, AppMenuCommon_GetItemIconCellFile(2), AppMenuCommon_GetItemIconAnimFile(2), heap);
    // The bar's palette, characters and screen are needed only for the countdown.
    if (p->showTimer) {
      QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, 0, ROW_BAR * 32, 32, heap);
      QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), LAYER_BAR, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(ui, AppMenuCommon_GetBarScreenFile(), LAYER_BAR, 0, 0, 0, FALSE, heap);
      // The bar's palette was put in row 2, so the whole 32 by 32 map is pointed at that row
      // before it is queued for loading.
      QJL_BGSysSetScrPaletteNo(LAYER_BAR, 0, 0, 32, 32, ROW_BAR);
      QJL_BGSysQueueScrLoad(LAYER_BAR);
    }
    QJL_ArcToolFree(ui);
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ICON_ARC, heap)) {
    res[VOSK_LIST_RES_PLTT_ICON_SUB] =
        ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, ROW_SPRITE_ICON * 32, 0, 3, heap);
    QJL_ArcToolFree(icons);
  }
  // Keeps the bar's colours as they are after loading. Blink works out each shade from this copy,
  // so the added red does not build up from frame to frame. The copy must therefore follow the
  // load above.
  std::memcpy(w->barPalette, s_HW_DB_BG_PLTT + ROW_BAR * 32, sizeof w->barPalette);
}

// Gives null when the unit or a resource is missing; the callers check for that before they touch
// the sprite.
static ClActor *UpperSprite(VoskListWork *w, s32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq, u8 pri) {
  const s32 pl = w->resources[pltt], a = w->resources[cells];
  if (!w->battleActorUnit || chars < 0 || pl < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, pri, 2};
  ClActor *actor = ClActor_Create(w->battleActorUnit, (u16)chars, (u16)pl, (u16)a, &s, SUB_SURFACE, Heap(w));
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

// Builds one creature's icon, item mark and text windows at the pixel position px, py. The text is
// only queued here; VoskListBattle_Update sends the windows later.
static VoskListPartnerVsk *CreatePartnerVsk(VoskListWork *w, PartyVsk *c, s32 px, s32 py) {
  VoskListPartnerVsk *d = (VoskListPartnerVsk *)QJL_HeapAlloc(Heap(w), sizeof(VoskListPartnerVsk), TRUE);
  if (!d) return nullptr;
  // Zero is a valid resource index, so -1 marks icon characters that were not loaded, and
  // FreePartnerVsk leaves them alone.
  d->iconChars = -1;
  BoxVsk *box = VoskParty_ToBoxVsk(c);
  // The archive handle is needed only for this one load, so it comes from the tail of the heap,
  // away from the blocks that stay.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, (HeapID)(Heap(w) | HEAPID_TAIL))) {
    d->iconChars = ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(box), FALSE, CLACT_VRAM_SUB, Heap(w));
    QJL_ArcToolFree(arc);
  }
  // LoadResources does not load the icon's cells: the list must have filled that table entry
  // before VoskListBattle_Init.
  d->icon = UpperSprite(w, d->iconChars, VOSK_LIST_RES_PLTT_ICON_SUB, VOSK_LIST_RES_CELLS_ICON, (s16)(px + 16),
                        (s16)(py + 8), 1, 16);
  if (d->icon) ClActor_SetPalette(d->icon, VoskIcon_GetPaletteOfVsk(box), 0);
  d->itemMark = UpperSprite(w, w->resources[VOSK_LIST_RES_CHARS_ITEM_SUB], VOSK_LIST_RES_PLTT_ITEM_SUB,
                            VOSK_LIST_RES_CELLS_ITEM_SUB, (s16)(px + 32), (s16)(py + 16), 0, 8);
  const u32 item = Param(c, P_ITEM);
  if (d->itemMark) {
    // Sequence 1 marks mail and 0 any other item. With no item the mark is hidden.
    if (item) ClActor_SetSequence(d->itemMark, QVL_ItemIsMail(item) ? 1 : 0);
    ClActor_SetVisible(d->itemMark, item != 0);
  }
  // Windows sit on whole tiles, so the remainder of px is added to the text's x. With px = 4 the
  // window starts at tile 3 and the sex is printed 8 pixels into it.
  d->sexWindow = BmpWin_CreateDynamic(LAYER_TEXT, (u8)(px / 8 + 3), (u8)(py / 8), 3, 2, PALETTE_SEX, 0);
  d->levelWindow = BmpWin_CreateDynamic(LAYER_TEXT, (u8)(px / 8), (u8)(py / 8 + 3), 6, 1, PALETTE_NAME, 0);
  // An egg shows neither sex nor level; its windows stay blank but are still sent. A sex other
  // than the two values prints nothing.
  if (!Param(c, P_EGG)) {
    const u32 sex = Param(c, P_SEX);
    if (sex == SEX_MALE || sex == SEX_FEMALE)
      VoskList_PrintString(w, d->sexWindow, sex == SEX_MALE ? STR_MALE : STR_FEMALE, px % 8 + 4, 0,
                           sex == SEX_MALE ? COLOUR_MALE : COLOUR_FEMALE);
    if (QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w))) {
      WordSetNumber(words, 0, (s32)Param(c, P_LEVEL), 3, NUMBER_LEFT, TRUE);
      VoskList_PrintWordSetStringSmall(w, d->levelWindow, words, STR_LEVEL, px % 8, 0, COLOUR);
      QJL_WordSetSystemFree(words);
    }
  }
  d->pending = 1;
  return d;
}

// Lays out one partner from the tile position x, y: the creatures in two columns of three, 6 tiles
// apart in height, with the name above. gap widens the space between the columns.
static VoskListPartnerDisplay *CreatePartner(VoskListWork *w, u32 player, u32 x, u32 y, u32 gap) {
  VoskListPartnerDisplay *d = (VoskListPartnerDisplay *)QJL_HeapAlloc(Heap(w), sizeof(VoskListPartnerDisplay), TRUE);
  if (!d) return nullptr;
  VoskParty *party = w->param->partners[player].party;
  const u32 count = PartnerCount(party);
  for (u32 i = 0; i < count; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // A skipped slot leaves a null entry, which the update and the exit step over.
    if (!c || Param(c, P_SPECIES) == 0) continue;
    // Creature 3 of the display at x = 11 with no gap gets row (0 + 6 + 4) * 8 = 80 and column (11
    // + 0 + 5) * 8 = 128.
    const s32 row = (s32)(y + 6 * (i / 2) + 4) * 8;
    const s32 col = (i % 2 == 0) ? (s32)(x * 8 + 4) : (s32)((x + gap + 5) * 8);
    d->creatures[i] = CreatePartnerVsk(w, c, col, row);
  }
  d->nameWindow = BmpWin_CreateDynamic(LAYER_TEXT, (u8)(x + gap / 2 + 1), (u8)(y + 1), 10, 2, PALETTE_NAME, 0);
  QJL_StrBuf *name = PartnerName(w, player);
  Print(w, d->nameWindow, name, 0, 0, w->font, COLOUR);
  if (name) QJL_StrBufFree(name);
  d->pending = 1;
  return d;
}

// The label is printed once, here. The digits wait for UpdateTimer, so timerPending stays clear.
static void CreateTimer(VoskListWork *w) {
  w->timerLabelWindow = BmpWin_CreateDynamic(LAYER_TEXT, 7, 21, 11, 3, PALETTE_NAME, 0);
  VoskList_PrintString(w, w->timerLabelWindow, STR_TIMER_LABEL, 0, 4, COLOUR);
  w->timerLabelPending = 1;
  w->timerWindow = BmpWin_CreateDynamic(LAYER_TEXT, 20, 21, 5, 3, PALETTE_NAME, 0);
}

// Needs the list's heap, font, print queue and message data in place, since the windows queue
// their first text here. The actor unit comes first because the partners' sprites are created in
// it.
void VoskListBattle_Init(VoskListWork *w) {
  VoskListParam *p = w->param;
  w->battleActorUnit = ClActUnit_Create(ACTORS, ACTOR_PRIORITY, Heap(w));
  if (w->battleActorUnit) ClActUnit_UseSystemRenderer(w->battleActorUnit);
  LoadResources(w);
  // Displays the layout does not use stay null, and the update and the exit skip them.
  for (VoskListPartnerDisplay *&d : w->partnerDisplays) d = nullptr;
  if (p->showPartners) {
    if (p->partnerLayout == LAYOUT_ONE) {
      w->partnerDisplays[1] = CreatePartner(w, 1, 10, 0, 2);
    } else {
      w->partnerDisplays[0] = CreatePartner(w, 0, 0, 0, 0);
      w->partnerDisplays[1] = CreatePartner(w, 1, 11, 0, 0);
      w->partnerDisplays[2] = CreatePartner(w, 2, 22, 0, 0);
    }
  }
  // The current message counts as already shown, so the update prints only a later change.
  // VoskListBattle_ShowMessage prints the current one on request.
  w->shownMessage = p->battleMessage;
  // Zero stands for nothing drawn yet, so any other time left is drawn on the first update.
  w->shownSeconds = 0;
  w->timerLabelWindow = w->timerWindow = nullptr;
  w->timerLabelPending = w->timerPending = 0;
  if (p->showTimer) CreateTimer(w);
  w->blinkFrame = 0;
}

// ---------------------------------------------------------------- messages

static void PrintMessage(VoskListWork *w) {
  VoskListParam *p = w->param;
  // Message 0 means that there is nothing to say.
  if (p->battleMessage == 0 || !w->message) return;
  if (!VoskListMessage_IsOpen(w, w->message)) VoskListMessage_Open(w, w->message, 1);
  // With one partner there is a single text that takes the partner's name as word 0, whatever the
  // message number.
  if (p->partnerLayout == LAYOUT_ONE) {
    VoskListMessage_CreateWordSet(w, w->message);
    QJL_StrBuf *name = PartnerName(w, 1);
    VoskListMessage_SetString(w, w->message, 0, name, p->partners[1].nameForm);
    if (name) QJL_StrBufFree(name);
    VoskListMessage_Print(w, w->message, STR_MESSAGE);
  } else {
    // The number selects the text: message 2 prints 181 + 2 = 183. Message 4 would already reach
    // the timer's label at 185, so the numbers have to stay below that.
    VoskListMessage_Print(w, w->message, STR_MESSAGE + p->battleMessage);
  }
}

void VoskListBattle_ShowMessage(VoskListWork *w) { PrintMessage(w); }

// ---------------------------------------------------------------- every frame

static void DrawTimer(VoskListWork *w, u16 s) {
  // The seconds are word 1 in both texts and the minutes are word 0. 125 seconds gives 2 and 05;
  // 45 seconds uses the shorter text with 45 alone.
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(Heap(w));
  if (!words) return;
  u32 id = STR_SECONDS;
  if (s / 60 != 0) {
    id = STR_MINUTES;
    WordSetNumber(words, 0, s / 60, 2, NUMBER_SPACES, TRUE);
    WordSetNumber(words, 1, s % 60, 2, NUMBER_ZEROS, TRUE);
  } else {
    WordSetNumber(words, 1, s, 2, NUMBER_SPACES, TRUE);
  }
  QJL_StrBuf *text = Expand(w, words, id);
  QJL_WordSetSystemFree(words);
  if (!text) return;
  // The old digits are cleared first, since the new text may be narrower and would leave some of
  // them standing.
  QJL_BitmapFill(BmpWin_GetBitmap(w->timerWindow), 0);
  const s32 width = w->font ? (s32)QJL_FontGetBlockWidth(text, w->font, 0) : 0;
  // The text ends at pixel 36: a width of 30 starts it at x = 6, so the digits keep their right
  // edge as the time shrinks.
  Print(w, w->timerWindow, text, TIMER_RIGHT - width, TIMER_Y, w->font, COLOUR);
  QJL_StrBufFree(text);
  w->timerPending = 1;
}

// Red is the low five bits of a colour. The sum is held at 31 so that it cannot carry into green:
// 20 + 16 gives 31, not 36.
static u16 Reddened(u16 colour, u32 by) {
  u32 red = (colour & 31) + by;
  if (red > 31) red = 31;
  return (u16)((colour & ~31u) | red);
}

static void Blink(VoskListWork *w) {
  // 60 frames make one full turn of the cosine, where 4096 is 1.0. Frame 0 adds 32, which is full
  // red, frame 15 adds 16 and frame 30 adds nothing.
  const s32 cos = FX_CosIdx((s32)(w->blinkFrame * 65536u / BLINK_FRAMES));
  const u32 c = (u32)((cos + 4096) * 32 / 8192);
  for (u32 i = 0; i < 16; i++) w->blinkPalette[i] = Reddened(w->barPalette[i], c);
  // The transfer is only registered here and carried out later, so the colours must sit in the
  // work and not in a local array.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, ROW_BAR * 32, w->blinkPalette, sizeof w->blinkPalette);
  if (++w->blinkFrame >= BLINK_FRAMES) w->blinkFrame = 0;
}

static void UpdateTimer(VoskListWork *w) {
  VoskListParam *p = w->param;
  const u16 s = p->timerSeconds;
  // The last drawn value keeps 8 bits: above 255 seconds the digits are
  // drawn again whenever the last drawing has gone out.
  if (s != w->shownSeconds && w->timerWindow && !Pending(w, w->timerWindow)) {
    DrawTimer(w, s);
    w->shownSeconds = (u8)s;
  }
  // This repeats on each update while the time is zero, so VoskList_TimeUp must bear being called
  // again.
  if (s == 0) VoskList_TimeUp(w);
  if (w->timerPending && !Pending(w, w->timerWindow)) Transfer(w->timerWindow), w->timerPending = 0;
  if (w->timerLabelPending && !Pending(w, w->timerLabelWindow))
    Transfer(w->timerLabelWindow), w->timerLabelPending = 0;
  // The blinking covers the last ten seconds and zero itself.
  if (s <= BLINK_FROM) Blink(w);
}

void VoskListBattle_Update(VoskListWork *w) {
  VoskListParam *p = w->param;
  if (p->showPartners)
    for (u32 player = FirstPlayer(w); player <= LastPlayer(w); player++) {
      VoskListPartnerDisplay *d = w->partnerDisplays[player];
      if (!d) continue;
      // A creature's two windows go out together, once both have been printed.
      for (VoskListPartnerVsk *c : d->creatures)
        if (c && c->pending && !Pending(w, c->sexWindow) && !Pending(w, c->levelWindow))
          Transfer(c->sexWindow), Transfer(c->levelWindow), c->pending = 0;
      if (d->pending && !Pending(w, d->nameWindow)) Transfer(d->nameWindow), d->pending = 0;
    }
  // A change that arrives outside the selection state is not lost: shownMessage keeps the old
  // value until the list is back in that state, and then the newest message is printed. A change
  // to 0 prints nothing but is still recorded.
  if (p->battleMessage != w->shownMessage && w->seq == LIST_STATE_SELECT) {
    PrintMessage(w);
    w->shownMessage = p->battleMessage;
  }
  if (p->showTimer) UpdateTimer(w);
  // The battle side can end the selection through this flag even when no countdown is shown.
  if (p->timeUp == 1) VoskList_TimeUp(w);
}

// ---------------------------------------------------------------- end

static void FreePartnerVsk(VoskListPartnerVsk *d) {
  FreeWindow(d->sexWindow);
  FreeWindow(d->levelWindow);
  if (d->icon) ClActor_Delete(d->icon);
  if (d->itemMark) ClActor_Delete(d->itemMark);
  if (d->iconChars >= 0) ClActSys_FreeChars((u32)d->iconChars);
  QJL_HeapFree(d);
}

// Frees the sprites before the actor unit they were created in. Pointers are cleared on the way,
// so a second call finds nothing left of the displays.
void VoskListBattle_Exit(VoskListWork *w) {
  VoskListParam *p = w->param;
  // showTimer must still have the value it had in VoskListBattle_Init, or the timer's windows
  // would be left behind.
  if (p->showTimer) FreeWindow(w->timerLabelWindow), FreeWindow(w->timerWindow);
  for (VoskListPartnerDisplay *&d : w->partnerDisplays) {
    if (!d) continue;
    for (VoskListPartnerVsk *&c : d->creatures)
      if (c) FreePartnerVsk(c), c = nullptr;
    FreeWindow(d->nameWindow);
    QJL_HeapFree(d);
    d = nullptr;
  }
  // The resource table's sprite resources go with the list's own.
  if (w->battleActorUnit) ClActUnit_Delete(w->battleActorUnit), w->battleActorUnit = nullptr;
}

} // namespace QZ_NS
