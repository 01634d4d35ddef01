// The compatibility ranking's rows, built once from the trainer log: ties
// share the rank of the first of them, and the row's colour tells the
// partner's sex, the top three and the entry recorded last.
#include "m2/irc_ranking.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_app_bar.h"
#include "m2/irc_compatible.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/trainer_log.h"

namespace QZ_NS {

namespace {

// A row's numbers share one word: score in bits 0 to 6, meetings in 7 to 16, colour in 17 to 24,
// rank in 25 to 31. Score 90, 3 meetings, colour 2 and rank 1 pack to 0x20401DA. A wider field
// needs every shift above it moved as well.
enum : u32 {
  SCORE_MASK = 0x7F,
  MET_SHIFT = 7,
  MET_MASK = 0x3FF,
  COLOUR_SHIFT = 17,
  COLOUR_MASK = 0xFF,
  RANK_SHIFT = 25,
  FEMALE_COLOURS = 5,
  NEWEST_COLOUR = 5,
  OTHER_COLOUR = 1,
};

// The newest entry's colour wins over a top-three rank. Males get 1 for an ordinary row, 2 to 4
// for ranks 1 to 3 and 5 for the newest; females get the same plus 5, so a female at rank 2 gives
// 3 + 5 = 8. The list uses the result directly as a background palette number.
u32 Colour(bool newest, u32 rank, bool male) {
  const u32 c = newest ? (u32)NEWEST_COLOUR : rank >= 1 && rank <= 3 ? rank + 1 : (u32)OTHER_COLOUR;
  return male ? c : c + FEMALE_COLOURS;
}

} // namespace

u32 IrcRankingEntry_GetScore(const IrcRankingEntry *e) { return e->packed & SCORE_MASK; }
u32 IrcRankingEntry_GetMetCount(const IrcRankingEntry *e) { return e->packed >> MET_SHIFT & MET_MASK; }
u32 IrcRankingEntry_GetColour(const IrcRankingEntry *e) { return e->packed >> COLOUR_SHIFT & COLOUR_MASK; }
// Rank is the topmost field, so the shift alone isolates it and no mask is needed.
u32 IrcRankingEntry_GetRank(const IrcRankingEntry *e) { return e->packed >> RANK_SHIFT; }

// Walks the log in its stored order and does not sort, so the ranks make sense when the log runs
// from the highest score to the lowest. The result owns its entry array and name buffers and goes
// back through IrcRankingData_Free.
IrcRankingData *IrcRankingData_Create(GameData *gameData, HeapID heap) {
  IrcRankingData *d = (IrcRankingData *)QJL_HeapAlloc(heap, sizeof(IrcRankingData), FALSE);
  std::memset(d, 0, sizeof *d);
  const TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(gameData));
  u32 n = TrainerLogSave_CountEntries(log);
  if (n > TRAINER_LOG_ENTRIES) n = TRAINER_LOG_ENTRIES;
  d->count = n;
  // With an empty log the entry pointer stays null from the clearing above and the count is 0,
  // which the free function copes with.
  if (n) {
    d->entries = (IrcRankingEntry *)QJL_HeapAlloc(heap, n * sizeof(IrcRankingEntry), FALSE);
    std::memset(d->entries, 0, n * sizeof(IrcRankingEntry));
  }
  // If this slot matches no index below n, no row is marked as newest.
  const u32 last = TrainerLogSave_GetLastSlot(log);
  // 128 is above any 7-bit score, so the first entry passes the test below and gets rank 1.
  u32 previousScore = 128, previousRank = 0;
  for (u32 i = 0; i < n; i++) {
    IrcRankingEntry &e = d->entries[i];
    e.name = QJL_StrBufCreate(TRAINER_LOG_NAME_CHARS, heap);
    QJL_StrBufLoadFixedString(e.name, TrainerLogSave_GetEntryName(log, i), TRAINER_LOG_NAME_CHARS);
    // Masked before the comparison, so ties are judged on the same value that is packed and shown.
    const u32 score = TrainerLogSave_GetEntryValue(log, i) & SCORE_MASK;
    const u32 met = TrainerLogSave_GetEntryCount(log, i) & MET_MASK;
    // Only a drop in score opens a new rank, and it takes the row's position: scores 90, 90, 80
    // get ranks 1, 1, 3.
    const u32 rank = score < previousScore ? i + 1 : previousRank;
    e.newest = i == last ? 1 : 0;
    const u32 colour = Colour(e.newest, rank, TrainerLogSave_IsEntryMale(log, i));
    e.packed = score | met << MET_SHIFT | colour << COLOUR_SHIFT | rank << RANK_SHIFT;
    TrainerLogSave_GetEntryVoskel(log, i, &e.species, &e.form, &e.sex, &e.egg);
    previousScore = score;
    previousRank = rank;
  }
  return d;
}

u32 IrcRankingData_GetCount(const IrcRankingData *data) { return data->count; }

// Names go before the array that holds their pointers. The list's rows point into these entries,
// so the list has to be freed first.
void IrcRankingData_Free(IrcRankingData *data) {
  for (u32 i = 0; i < data->count; i++)
    if (data->entries[i].name) QJL_StrBufFree(data->entries[i].name);
  if (data->entries) QJL_HeapFree(data->entries);
  QJL_HeapFree(data);
}

// ---------------------------------------------------------------- the screen

QZ_MACHDATA PROC_FUNCTIONS IRC_RANKING_PROC_FUNCTIONS = {IrcRanking_Init, IrcRanking_Main, IrcRanking_Exit};

// Four values per label: x, y, width and height, in tiles of 8 pixels.
QZ_MACHDATA u16 sIrcRankingLabelDefs[4][4];
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingLabelDefs", sIrcRankingLabelDefs, "u16")
QZ_MACHDATA QJL_BGSysVRAMBanks sIrcRankingVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingVRAMConfig", sIrcRankingVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysLCDConfig sIrcRankingLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingLCDConfig", sIrcRankingLCDConfig, "s32")
QZ_MACHDATA IrcRankingBGInfo sIrcRankingBGInfos[IRC_RANKING_FRAMES];
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingBGInfos", sIrcRankingBGInfos, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32")
QZ_MACHDATA ClActSysSetup sIrcRankingClActSetup;
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingClActSetup", sIrcRankingClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sIrcRankingUpVector;
QZ_ASSET(QZ_GAME_CODE, "irc_ranking_sIrcRankingUpVector", sIrcRankingUpVector, "s32")

namespace {

// LABEL_PALETTE_BYTE is 14 x 32, the byte offset of palette 14. SHOWN_ABOVE is eight rows of 24
// pixels, the room left above the newest entry by the opening scroll.
enum : u32 {
  HEAP = IRC_RANKING_HEAP,
  FONT_ARCHIVE = 23,
  FONT_PALETTE_FILE = 5,
  MSG_ARCHIVE_ID = 2,
  MSG_FILE = 59,
  MSG_HEADER = 0,
  PALETTE_BYTES = 32,
  TEXT_PALETTE = 14,
  APP_BAR_LAYER = 4,
  APP_BAR_PALETTE = 13,
  ACTORS = 128,
  FLING_FRAMES = 12,
  KEY_FRAMES_SLOW = 20,
  SHOWN_ABOVE = 192,
  FX_ONE_ = 4096,
  LABEL_PALETTE_BYTE = 448,
  ARC_BG = 76,
  FILE_BG_PALETTE = 0,
  FILE_ROW_CHARS = 2,
};
enum : u16 { COLOUR_HEADER = 0x3C40, COLOUR_LABEL = 0x0440 };

// Runs in the vertical blank, when display memory can be changed without tearing. Raising the flag
// at the end lets a wait for this interrupt finish.
void VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// 2.0 for the first 20 frames, then ((n - 20) / 40) x 60.0.
FX_fx32 HoldSpeed(u32 n) {
  // Speeds are fx32 values, 4096 to the pixel. Frame 30 gives 10 / 40 x 60 = 15.0, and frame 60
  // reaches 60.0, the most IrcRankingFling_Start takes into account. Frame 21 falls to about 1.5,
  // still above the 1.0 a fling needs to start.
  if (n <= KEY_FRAMES_SLOW) return 2 * FX_ONE_;
  return FX_MulFunc(FX_Div((FX_fx32)(n - KEY_FRAMES_SLOW) * FX_ONE_, 40 * FX_ONE_), 60 * FX_ONE_);
}

// Brings up the display in order of dependence: background system, window allocator, frames,
// files, header text, then the actor system and its unit. The list, the app bar and the labels
// need the unit, so Init creates them after this.
void Graphics(IrcRankingWork *w) {
  const HeapID heap = w->heap;
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  QJL_BGSysSetVRAMBanks(&sIrcRankingVRAMConfig);
  GX_SetDispSelect(1);
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sIrcRankingLCDConfig);
  for (const IrcRankingBGInfo &b : sIrcRankingBGInfos) {
    // A frame number of 8 or more marks an unused table slot, since the two engines have frames 0
    // to 3 and 4 to 7. FreeGraphics makes the same test.
    if (b.frame >= 8) continue;
    QJL_BGSysCreateBG(b.frame, &b.header, b.mode);
    QJL_BGSysClearScr(b.frame);
    QJL_BGSysSetBGEnabled(b.frame, TRUE);
  }
  w->bgArc = QJL_ArcSysCreateFileHandle(ARC_BG, heap);
  if (QJL_ArcTool *arc = w->bgArc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, FILE_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    // Each triple is a character file, a screen file and the frame they go to. Frames 0 and 7
    // belong to different engines with their own memory, so character file 3 is loaded for both.
    const struct {
      u32 chars, screen, frame;
    } loads[] = {{1, 4, 3}, {3, 6, 0}, {3, 7, 7}};
    for (const auto &l : loads) {
      if (!QJL_BGSysIsScrHeapExists(l.frame)) continue;
      QJL_BGSysLoadArcVCGRStatic(arc, l.chars, l.frame, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, l.screen, l.frame, 0, 0, 0, FALSE, heap);
    }
    const u32 rowFrames[2] = {1, 5};
    for (u32 i = 0; i < 2; i++) {
      if (!QJL_BGSysIsScrHeapExists(rowFrames[i])) continue;
      // Blank tile 0 is what the list's redraw leaves wherever it clears the screen to cell 0.
      QJL_BGSysFillChar(rowFrames[i], 0, 1, 0);
      // The result packs two halves: the low 16 bits are the tile position, which Init passes to
      // the list as a base, and the high 16 bits are the size that FreeGraphics needs to give the
      // memory back.
      w->rowChars[i] = QJL_BGSysLoadArcVCGRDynamic(arc, FILE_ROW_CHARS, rowFrames[i], 0, FALSE, heap);
    }
  }
  // Loaded after the background palettes, so the font colours stand in palette 14 (byte 14 x 32 =
  // 448) even if that file reaches so far.
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, TEXT_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, TEXT_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
  w->header = BmpWin_CreateDynamic(0, 3, 1, 26, 2, TEXT_PALETTE, 0);
  if (w->header) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->header), 15);
    QJL_WordSet *ws = QJL_WordSetSystemCreateDefault(heap);
    // The player's name has to be in word slot 0 before the header message is expanded below.
    if (PlayerInfo *p = GetGameDataPlayerInfo(w->gameData)) {
      QJL_StrBuf *name = copyTrainerNameToNewStrbuf(p, heap);
      QJL_WordSetSetStrbuf(ws, 0, name, 0, TRUE);
      QJL_StrBufFree(name);
    }
    if (QJL_StrBuf *raw = w->messages ? QJL_MsgDataLoadStrbufNew(w->messages, MSG_HEADER) : nullptr) {
      QJL_StrBuf *s = QJL_StrBufCreate(64, heap);
      QJL_WordSetFormatStrbuf(ws, s, raw);
      // The window is 26 x 8 = 208 pixels wide, so a 100-pixel text starts at 54. A text wider
      // than the window would give a negative start and begins at 0 instead.
      const s32 x = (26 * 8 - (s32)QJL_FontGetBlockWidth(s, w->font, 0)) / 2;
      QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w->header), x > 0 ? x : 0, 0, s, w->font, COLOUR_HEADER);
      QJL_StrBufFree(s);
      QJL_StrBufFree(raw);
    }
    QJL_WordSetSystemFree(ws);
    BmpWin_FlushChar(w->header);
    BmpWin_FlushMap(w->header);
  }
  ClActSys_Create(&sIrcRankingClActSetup, &sIrcRankingVRAMConfig, heap);
  w->unit = ClActUnit_Create(ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Registered last, because the callback updates both the background and the actor systems, which
  // must exist by then.
  w->vblank = QJL_VBlankTCBAdd(VBlank, w, 8);
}

// The blank callback goes first, so it cannot run on systems being torn down. Windows go before
// their allocator and frames before the background system. Actors made in the unit by other parts
// must already be gone, which Exit sees to.
void FreeGraphics(IrcRankingWork *w) {
  if (w->vblank) QJL_TCBRemove(w->vblank);
  w->vblank = nullptr;
  if (w->header) BmpWin_Free(w->header);
  w->header = nullptr;
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  ClActSys_Delete();
  const u32 rowFrames[2] = {1, 5};
  // Zero means nothing was loaded for that frame. Otherwise the two halves are the position and
  // size the load returned.
  for (u32 i = 0; i < 2; i++)
    if (w->rowChars[i]) QJL_BGSysFreeCharMemory(rowFrames[i], w->rowChars[i] & 0xFFFF, w->rowChars[i] >> 16);
  if (w->bgArc) QJL_ArcToolFree(w->bgArc);
  w->bgArc = nullptr;
  for (const IrcRankingBGInfo &b : sIrcRankingBGInfos)
    if (b.frame < 8) QJL_BGSysReleaseBG(b.frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

// Queues the text rather than drawing it at once, and marks the label pending so LabelsUpdate
// sends the bitmap when the queue is done. Alignment 1 centres both ways, 2 centres vertically,
// and other values use x and y as they are.
void LabelPrint(IrcRankingWork *w, IrcRankingLabel *l, u32 msg) {
  QJL_BitmapFill(l->bitmap, (u8)(l->colour & 0x1F));
  if (w->messages) QJL_MsgDataLoadStrbuf(w->messages, msg, l->text);
  s32 x = l->x, y = l->y;
  const s32 width = QJL_BitmapGetWidth(l->bitmap), height = QJL_BitmapGetHeight(l->bitmap);
  // With a bitmap 24 pixels high and text 13 high, y is 12 - 13 / 2 = 6, plus the label's own
  // offset.
  if (l->align == 1 || l->align == 2) y = height / 2 + l->y - (s32)QJL_FontGetBlockHeight(l->text, w->font) / 2;
  if (l->align == 1) x = width / 2 + l->x - (s32)QJL_FontGetBlockWidth(l->text, w->font, 0) / 2;
  PrintQueue_PrintColor(l->queue, l->bitmap, x, y, l->text, w->font, (u16)l->colour);
  l->pending = 1;
}

void Labels(IrcRankingWork *w) {
  // -1 stands for "not loaded", because 0 counts as a valid handle in the tests below and in
  // LabelsFree.
  w->labelPalette = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FONT_ARCHIVE, w->heap)) {
    w->labelPalette = ClActSys_LoadPltt(arc, FONT_PALETTE_FILE, CLACT_VRAM_MAIN, LABEL_PALETTE_BYTE, w->heap);
    QJL_ArcToolFree(arc);
  }
  w->bmpOam = BmpOam_Init(w->heap, w->unit);
  for (u32 i = 0; i < 4; i++) {
    IrcRankingLabel &l = w->labels[i];
    const u16 *d = sIrcRankingLabelDefs[i];
    // A zero size in the table becomes one tile, so the bitmap is not empty.
    const u32 cw = d[2] ? d[2] : 1, ch = d[3] ? d[3] : 1;
    l.bitmap = QJL_BitmapCreate(cw, ch, 32, w->heap);
    l.colour = COLOUR_LABEL;
    l.align = 1;
    l.text = QJL_StrBufCreate(128, w->heap);
    l.queue = w->printQueue;
    LabelPrint(w, &l, 1 + i);
    // Without a palette the label keeps its bitmap and text but has no actor, so the update and
    // free code test the actor pointer.
    if (w->labelPalette < 0) continue;
    BmpOamActorDesc desc{};
    desc.bitmap = l.bitmap;
    desc.x = (s16)(d[0] * 8);
    desc.y = (s16)(d[1] * 8);
    desc.paletteRes = (u32)w->labelPalette;
    l.actor = BmpOam_ActorAdd(w->bmpOam, &desc);
  }
}

void LabelsUpdate(IrcRankingWork *w) {
  for (IrcRankingLabel &l : w->labels) {
    // A bitmap still in the print queue is left for a later frame; sending it now would show
    // half-drawn text.
    if (!l.pending || PrintQueue_IsBitmapPending(l.queue, l.bitmap)) continue;
    if (l.actor) BmpOam_ActorBmpTrans(l.actor);
    l.pending = 0;
  }
}

// Actors go before the bitmaps they show and before the system that made them, and the palette
// goes last. Each label is reset, so no stale pointer remains.
void LabelsFree(IrcRankingWork *w) {
  for (IrcRankingLabel &l : w->labels) {
    if (l.actor) BmpOam_ActorDel(l.actor);
    if (l.bitmap) QJL_BitmapFree(l.bitmap);
    if (l.text) QJL_StrBufFree(l.text);
    l = IrcRankingLabel{};
  }
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
  if (w->labelPalette >= 0) ClActSys_FreePltt((u32)w->labelPalette);
  w->labelPalette = -1;
}

// The part of the scroll and input steps after the moves.
void EndFrame(IrcRankingWork *w, BOOL touch) {
  // This moves by the velocity set in an earlier frame, because IrcRankingFling_Update runs near
  // the end. A fling requested in this frame therefore starts moving the list in the next one.
  if (IrcRankingFling_IsActive(&w->fling)) IrcRankingList_Move(&w->list, IrcRankingFling_Step(&w->fling));
  // Set after the step's own change, so leaving through the bar wins even in the frame where the
  // opening scroll hands over to input.
  if (w->appBar && IrcAppBar_GetResult(w->appBar) == 1) IrcRankingStepMan_SetStep(&w->steps, IrcRanking_StepFadeOut);
  // Settling follows all of the frame's moves, so the list is redrawn at most once a frame.
  IrcRankingList_Settle(&w->list);
  // The input step reads the tracker before this update, so it works with the state of the
  // previous frame. The opening scroll passes FALSE and leaves the tracker as it was.
  if (touch) IrcRankingTouch_Update(&w->touch);
  IrcRankingFling_Update(&w->fling);
  if (w->appBar) IrcAppBar_Update(w->appBar);
}

} // namespace

// Resetting the sequence makes the next step begin at its case 0. Steps hold a pointer to that
// same counter, so they must not write it after changing step.
void IrcRankingStepMan_SetStep(IrcRankingStepMan *man, IrcRankingStep step) {
  man->step = step;
  man->seq = 0;
}

void IrcRankingStepMan_Run(IrcRankingStepMan *man) {
  if (!man->done && man->step) man->step(man, &man->seq, man->owner);
}

// One case runs per call, so the fade takes at least three frames before the scroll step is set.
void IrcRanking_StepFadeIn(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *) {
  switch (*seq) {
  case 0: QJL_FadeSet(3, 16, 0, 0), *seq = 1; break;
  case 1: if (!QJL_FadeIsRunning()) *seq = 2; break;
  default: IrcRankingStepMan_SetStep(man, IrcRanking_StepScrollToSelf); break;
  }
}

// Scrolls down from the top until the newest entry has eight rows above it. Row 12 lies at 12 x 24
// = 288, so the target is 96; row 5 gives 120 - 192, which becomes 0, and nothing scrolls. Targets
// are whole rows and a move stops at each row boundary, so the list lands on the target exactly.
void IrcRanking_StepScrollToSelf(IrcRankingStepMan *man, u32 *, IrcRankingWork *w) {
  const s32 self = IrcRankingList_FindSelf(&w->list);
  s32 target = self < 0 ? 0 : self - (s32)SHOWN_ABOVE;
  if (target < 0) target = 0;
  const s32 scroll = IrcRankingList_GetScroll(&w->list);
  // The second test ends the step at the bottom of the list when the target lies beyond it.
  if (target > scroll && scroll < IrcRankingList_GetScrollMax(&w->list)) {
    // This counter stands in for a key's hold time, so the scroll speeds up as if DOWN were held.
    w->autoScroll++;
    IrcRankingFling_Start(&w->fling, HoldSpeed(w->autoScroll), FLING_FRAMES);
  } else {
    IrcRankingFling_Stop(&w->fling);
    IrcRankingStepMan_SetStep(man, IrcRanking_StepInput);
  }
  EndFrame(w, FALSE);
}

void IrcRanking_StepInput(IrcRankingStepMan *, u32 *, IrcRankingWork *w) {
  // While the bar is pressed or done, keys and strokes do not steer the list, but EndFrame still
  // runs.
  if (!w->appBar || !IrcAppBar_IsPressedOrDone(w->appBar)) {
    u32 hold = 0;
    const u32 keys = IrcRankingTouch_GetHeldKeys(&w->touch, &hold);
    s32 dx = 0, dy = 0;
    VEC_Vec v{};
    u32 frames = 0;
    if (keys & KEY_DOWN) {
      IrcRankingFling_Start(&w->fling, HoldSpeed(hold), FLING_FRAMES);
    } else if (keys & KEY_UP) {
      IrcRankingFling_Start(&w->fling, -HoldSpeed(hold), FLING_FRAMES);
    } else if (IrcRankingTouch_GetMove(&w->touch, &dx, &dy)) {
      // A finger moving down gives a positive dy and has to scroll back, hence the sign. Stopping
      // the fling keeps it from adding to the drag.
      IrcRankingList_Move(&w->list, -dy);
      IrcRankingFling_Stop(&w->fling);
    } else if (IrcRankingTouch_GetRelease(&w->touch, &v, &frames)) {
      // The dot product reduces the stroke to a signed speed along the up vector, and the contact
      // time decides how quick it counts.
      IrcRankingFling_Start(&w->fling, VEC_DotProduct(&sIrcRankingUpVector, &v), frames);
    }
  }
  EndFrame(w, TRUE);
}

void IrcRanking_StepFadeOut(IrcRankingStepMan *man, u32 *seq, IrcRankingWork *) {
  switch (*seq) {
  case 0: QJL_FadeSet(3, 0, 16, 0), *seq = 1; break;
  case 1: if (!QJL_FadeIsRunning()) *seq = 2; break;
  // Once done is set, the manager runs no more steps and Main returns 1 to end the process.
  default: man->done = 1; break;
  }
}

int IrcRanking_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Everything the screen creates comes from this child heap, the work structure included.
  QJL_HeapCreateChild(1, IRC_RANKING_HEAP, IRC_RANKING_HEAP_SIZE);
  IrcRankingWork *w = (IrcRankingWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcRankingWork), IRC_RANKING_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = IRC_RANKING_HEAP;
  GameSystem *system = param ? ((IrcRankingParam *)param)->gameSystem : nullptr;
  w->gameData = system ? GSYS_GetGameData(system) : nullptr;
  // Without a caller's game data the screen makes its own, and the flag tells Exit to free it.
  // Borrowed data is left alone.
  if (!w->gameData) {
    w->gameData = GameData_Create(w->heap);
    w->ownGameData = 1;
  }
  w->printQueue = PrintQueue_CreateDefault(w->heap);
  w->font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, w->heap);
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_ID, MSG_FILE, w->heap);
  w->data = IrcRankingData_Create(w->gameData, w->heap);
  Graphics(w);
  w->steps.owner = w;
  IrcRankingStepMan_SetStep(&w->steps, IrcRanking_StepFadeIn);
  // Low halves only: the tile positions, main engine first, that the list adds to its pattern
  // cells.
  const u16 rowBases[2] = {(u16)(w->rowChars[0] & 0xFFFF), (u16)(w->rowChars[1] & 0xFFFF)};
  // Needs the archive, unit and row tiles from Graphics and the rows from IrcRankingData_Create,
  // so it follows both.
  IrcRankingList_Init(&w->list, 1, 2, 5, 6, w->bgArc, rowBases, w->unit, w->messages, w->data, w->font, w->heap);
  w->appBar = IrcAppBar_Create(w->unit, APP_BAR_LAYER, APP_BAR_PALETTE, 0, w->font, w->printQueue, w->heap);
  Labels(w);
  return 1;
}

// The print queue runs before LabelsUpdate, so a label whose text finishes in this frame is sent
// in the same frame.
int IrcRanking_Main(QJL_Proc *, int *, void *, void *work) {
  IrcRankingWork *w = (IrcRankingWork *)work;
  IrcRankingStepMan_Run(&w->steps);
  ClActSys_Draw();
  PrintQueue_Main(w->printQueue);
  LabelsUpdate(w);
  return w->steps.done ? 1 : 0;
}

// Whatever uses the unit or the frames goes first: labels, bar, then the list, whose blank
// callback still touches the frames. The ranking data follows the list because rows point into it.
int IrcRanking_Exit(QJL_Proc *proc, int *, void *, void *work) {
  IrcRankingWork *w = (IrcRankingWork *)work;
  LabelsFree(w);
  if (w->appBar) IrcAppBar_Free(w->appBar);
  IrcRankingList_Free(&w->list);
  FreeGraphics(w);
  IrcRankingData_Free(w->data);
  if (w->messages) QJL_MsgDataFree(w->messages);
  if (w->font) QJL_FontFree(w->font);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  if (w->ownGameData) GameData_Free(w->gameData);
  // The work structure lives in the heap deleted next, so it is released first and w must not be
  // used from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(IRC_RANKING_HEAP);
  return 1;
}

} // namespace QZ_NS
