// The trade station's sub screen: its four layers and explanation line, the
// player's trainer walking in and out, the figures standing for the last
// search's results, the partner cursor and the return marker.
#include "m2/world_trade.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Rows are x, y pairs indexed by figure; the partner cursor is placed from the same rows.
QZ_MACHDATA static u16 sSubLcdObjPos[12][2];
QZ_ASSET(QZ_GAME_CODE, "world_trade_sublcd_sSubLcdObjPos", sSubLcdObjPos, "u16")
QZ_MACHDATA static u8 sSubLcdObjTouchRects[8][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_sublcd_sSubLcdObjTouchRects", sSubLcdObjTouchRects, "u8")
QZ_MACHDATA static u16 sFieldObjCharOffsets[8];
QZ_ASSET(QZ_GAME_CODE, "world_trade_sublcd_sFieldObjCharOffsets", sFieldObjCharOffsets, "u16")
QZ_MACHDATA static u8 sFieldObjPalettes[WT_FIELDOBJ_LOOKS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_sublcd_sFieldObjPalettes", sFieldObjPalettes, "u8")
static_assert(sizeof sSubLcdObjPos == 48 && sizeof sSubLcdObjTouchRects == 32, "the sub screen's tables");

namespace {

enum : u32 {
  ARC_WORLD_TRADE = 95,
  ARC_FIELDOBJ = 31,
  FIELDOBJ_PLTT = 0,
  FIELDOBJ_CHARS = 49,
  FIELDOBJ_CHAR_BYTES = 512,
  FIELDOBJ_PLTT_BYTES = 32,
  SUB_PLTT_AT = 352,
  SUB_PLTT_BYTES = 160,
  FONT_ARCHIVE = 23,
  FONT_PLTT = 5,
  HERO_X = 128,
  HERO_Y = 130,
  PARTNER_CURSOR_X = 128,
  PARTNER_CURSOR_Y = 82,
  RETURN_X = 55,
  RETURN_Y = 168,
  SEQ_PARTNER_CURSOR = 43,
  SEQ_RETURN = 42,
  HERO_TASK_PRIORITY = 5,
  SE_FIGURES = 1654,
  SE_WALK_IN = 1935,
  SE_WALK_OUT = 1373,
  SE_ARRIVED = 1372,
  SE_TURN = 1936,
};

ClActor *Hero(WorldTradeWork *work) { return work->sublcd_actors[WT_SUBLCD_HERO]; }

// A missing actor counts as ended, so a walk waiting on its animation moves on instead of
// stalling.
BOOL AnimEnded(ClActor *actor) { return !actor || !ClActor_IsAnimActive(actor); }

void PlaceHero(WorldTradeWork *work, s32 y) { SubLcd_ActPos(Hero(work), HERO_X, y); }

// Shared last step of both walks. It frees hero_work, so a caller must not touch its own pointer
// to that block afterwards, and it sets hero_demo_done, which WorldTrade_FreeFieldObjData waits
// for.
void FinishHero(WorldTradeWork *work, QJL_TCBEx *task) {
  work->hero_demo_done = 1;
  if (work->hero_work) QJL_HeapFree(work->hero_work);
  work->hero_work = nullptr;
  work->hero_task = nullptr;
  QJL_TCBExRequestEnd(task);
}

// Entrance walk, one step per call: down by 2, a wait for sequence 1 to end, up by 1 to 138, then
// the arrival sound and the finish.
void SubLcd_HeroDemoTask(QJL_TCBEx *task, void *arg) {
  WorldTradeWork *work = *(WorldTradeWork **)arg;
  WorldTradeHeroWork *h = work->hero_work;
  if (!h) return;
  switch (h->state) {
  case 0:
    // The test comes before the move: from -40 the trainer reaches 162 on call 101, and call 102
    // pulls y back to 160 and adds 2, so it stays at 162 while state 1 runs.
    if (h->y > 160) h->y = 160, h->state = 1, SubLcd_HeroAnimSet(work, 1);
    h->y += 2;
    PlaceHero(work, h->y);
    break;
  case 1:
    if (AnimEnded(Hero(work))) SubLcd_HeroAnimSet(work, 2), h->state = 2;
    break;
  case 2:
    if (h->y > 138) h->y -= 1;
    else h->y = 138, h->state = 3, SubLcd_HeroAnimSet(work, 3);
    PlaceHero(work, h->y);
    break;
  default:
    QJL_SndSEPlay(SE_ARRIVED);
    FinishHero(work, task);
    break;
  }
}

// Exit walk: down by 1 from 138, a wait for sequence 6 to end, then up by 2 until off the top.
void SubLcd_ReturnHeroDemoTask(QJL_TCBEx *task, void *arg) {
  WorldTradeWork *work = *(WorldTradeWork **)arg;
  WorldTradeHeroWork *h = work->hero_work;
  if (!h) return;
  switch (h->state) {
  case 0:
    // As in the entrance, the step still follows the clamp, so the trainer waits at 161 rather
    // than 160.
    if (h->y > 160) h->y = 160, h->state = 1, SubLcd_HeroAnimSet(work, 6);
    h->y += 1;
    PlaceHero(work, h->y);
    break;
  case 1:
    if (AnimEnded(Hero(work))) SubLcd_HeroAnimSet(work, 0), h->state = 2, QJL_SndSEPlay(SE_TURN);
    break;
  case 2:
    // From 161 in steps of 2, y reaches -21; the next call sees it below -20, moves once more to
    // -23, and the call after that finishes.
    if (h->y < -20) h->state = 3, SubLcd_HeroAnimSet(work, 3);
    h->y -= 2;
    PlaceHero(work, h->y);
    break;
  default: FinishHero(work, task); break;
  }
}

// Replaces any earlier walk state with a new one at height y. The task's own data holds just a
// pointer to work, and the walk looks up hero_work through it on each call.
void StartHeroTask(WorldTradeWork *work, QJL_TCBExFunc func, s32 y) {
  if (work->hero_work) QJL_HeapFree(work->hero_work);
  work->hero_work = (WorldTradeHeroWork *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(WorldTradeHeroWork), TRUE);
  *work->hero_work = {0, y, work};
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(work->task_manager, func, sizeof(WorldTradeWork *), HERO_TASK_PRIORITY);
  if (task) *(WorldTradeWork **)QJL_TCBExGetData(task) = work;
  work->hero_task = task;
}

void SubLcd_FieldObjLoad(WorldTradeWork *work) {
  // The palette buffer doubles as the loaded flag, so repeated calls cost nothing until
  // WorldTrade_FreeFieldObjData clears it.
  if (work->fieldobj_pltt) return;
  G2dPaletteData *pltt = nullptr;
  // The returned buffer is what gets freed later; the pointer filled in through pltt is kept
  // separately for the transfers to video memory.
  work->fieldobj_pltt = QJL_G2DIOReadVCLR(ARC_FIELDOBJ, FIELDOBJ_PLTT, &pltt, WORLDTRADE_HEAP);
  work->fieldobj_pltt_data = pltt;
  for (u32 i = 0; i < WT_FIELDOBJ_LOOKS; i++) {
    G2dCharacterData *chars = nullptr;
    work->fieldobj_char[i] = QJL_G2DIOReadOBJVCGR(ARC_FIELDOBJ, FIELDOBJ_CHARS + i, FALSE, &chars, WORLDTRADE_HEAP);
    work->fieldobj_char_data[i] = chars;
  }
}

void LoadSubLayer5(QJL_ArcTool *arc) {
  // Checking the length first skips a member that has no data; the same test guards the other
  // loads from this archive.
  if (arc && QJL_ArcToolGetDataLength(arc, 14)) QJL_BGSysLoadArcVCGRStatic(arc, 14, 5, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (arc && QJL_ArcToolGetDataLength(arc, 33))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 33, 5, 0, 0, FALSE, WORLDTRADE_HEAP);
}

} // namespace

// Each figure owns four sequences in a row: figure 0 has 14 to 17, figure 6 has 38 to 41. Offset 0
// is used for walking on, 1 for standing after a walk, 3 for appearing without one.
u32 SubLcd_ObjAnimBase(u32 figure) { return 14 + 4 * figure; }

// Lifts the actor by 8, so a y of 130 is drawn at 122. Positions read back from an actor already
// include the lift and must go through WorldTrade_ActPos instead.
void SubLcd_ActPos(ClActor *actor, s32 x, s32 y) { WorldTrade_ActPos(actor, x, y - 8); }

void SubLcd_HeroAnimSet(WorldTradeWork *work, u32 sequence) {
  if (ClActor *a = Hero(work)) ClActor_SetSequence(a, (u16)sequence);
}

// ---------------------------------------------------------------- layers and the explanation

void WorldTrade_SubLcdBgInit(WorldTradeWork *work, s32 layer5_y, u32 keep_layer6) {
  // Layers are created once, until WorldTrade_SubLcdBgExit clears the flag. With keep_layer6 set,
  // an existing layer 6 is left as it is.
  if (!work->sublcd_bg_ready) {
    work->sublcd_bg_ready = 1;
    WorldTrade_LayerCreate(4, 0);
    if (!keep_layer6 || !QJL_BGSysIsScrHeapExists(6)) WorldTrade_LayerCreate(6, 0);
    WorldTrade_LayerCreate(5, (u32)layer5_y);
    if (QJL_BGSysIsScrHeapExists(4)) QJL_BGSysFillChar(4, 0, 1, 0);
    WorldTrade_LayerCreate(7, 0);
  }
  // Runs on every call, so layers that were already created are switched on again too.
  for (u32 l : {4u, 5u, 6u, 7u})
    if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(l)) QJL_BGSysSetBGEnabled(l, TRUE);
}

void WorldTrade_SubLcdBgGraphicSet(WorldTradeWork *work) {
  // Needs the layers from WorldTrade_SubLcdBgInit, and leaves the screen alone while keep_sublcd
  // is set.
  if (!work->sublcd_bg_ready || work->keep_sublcd) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  // At 32 bytes a row, offset 352 and length 160 cover palette rows 11 to 15, clear of the font
  // colours loaded into row 1 below.
  if (arc && QJL_ArcToolGetDataLength(arc, 4))
    QJL_G2DIOLoadArcVCLR(arc, 4, G2DIO_PLTT_SUB_BG, 0, SUB_PLTT_AT, SUB_PLTT_BYTES, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(5)) LoadSubLayer5(arc);
  if (arc) QJL_ArcToolFree(arc);
  if (QJL_ArcSysGetDataLength(FONT_ARCHIVE, FONT_PLTT))
    QJL_BGSysLoadVCLRDefault(FONT_ARCHIVE, FONT_PLTT, G2DIO_PLTT_SUB_BG, 32, 32, WORLDTRADE_HEAP);
}

void WorldTrade_SubLcdWinGraphicSet(WorldTradeWork *work) {
  if (work->sublcd_bg_ready && !work->keep_sublcd) {
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
    // Offset 4 * 32 is palette row 4, which the loads in WorldTrade_SubLcdBgGraphicSet do not
    // touch.
    if (arc && QJL_ArcToolGetDataLength(arc, 5))
      QJL_G2DIOLoadArcVCLR(arc, 5, G2DIO_PLTT_SUB_BG, 0, 4 * 32, 32, WORLDTRADE_HEAP);
    if (arc && QJL_BGSysIsScrHeapExists(6)) {
      if (QJL_ArcToolGetDataLength(arc, 15)) QJL_BGSysLoadArcVCGRStatic(arc, 15, 6, 0, 0, FALSE, WORLDTRADE_HEAP);
      if (QJL_ArcToolGetDataLength(arc, 34))
        loadBGScrToVramByFileNoReserveNegAlign(arc, 34, 6, 0, 0, FALSE, WORLDTRADE_HEAP);
    }
    if (arc) QJL_ArcToolFree(arc);
  }
  // Outside the test above, so the return marker is shown even when the graphics are being kept.
  if (ClActor *r = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(r, TRUE);
}

void WorldTrade_SubLcdExplainPut(WorldTradeWork *work, u32 n) {
  // The window is made on first use and then reused; filling it with 0 clears the previous line
  // before the new one is printed.
  if (!work->explain_win) work->explain_win = WorldTrade_WinAdd(4, 12, 19, 18, 4, 1, 0);
  if (!work->explain_win) return;
  QJL_BitmapFill(BmpWin_GetBitmap(work->explain_win), 0);
  WorldTrade_ExplainPrint(work->explain_win, work->msg_main, n, &work->print_work);
}

void WorldTrade_SubLcdBgExit(WorldTradeWork *work) {
  // With keep_sublcd set, the layers, the window and the ready flag all survive, so a later
  // WorldTrade_SubLcdBgInit creates nothing new.
  if (!work->sublcd_bg_ready || work->keep_sublcd) return;
  work->sublcd_bg_ready = 0;
  WorldTrade_WinDel(&work->explain_win);
  for (u32 l : {6u, 5u, 4u, 7u}) WorldTrade_LayerRelease(l);
}

// ---------------------------------------------------------------- actors

void WorldTrade_SubLcdActorAdd(WorldTradeWork *work) {
  // Can be called again: an actor is added only where its slot is empty, while figures, cursor and
  // marker are put back in place and hidden each time.
  SubLcd_FieldObjLoad(work);
  ClActor **a = work->sublcd_actors;
  if (!a[WT_SUBLCD_HERO]) {
    a[WT_SUBLCD_HERO] = WorldTrade_ActorAdd(work, WT_RES_TRAINER, HERO_X, HERO_Y, 3, 2, 1);
    SubLcd_ActPos(a[WT_SUBLCD_HERO], HERO_X, HERO_Y);
  }
  for (u32 i = 0; i < WT_RESULT_FIGURES; i++) {
    ClActor *&f = a[1 + i];
    if (!f) f = WorldTrade_ActorAdd(work, WT_RES_SUB, 0, 0, SubLcd_ObjAnimBase(i), 2, 1);
    if (!f) continue;
    ClActor_SetVisible(f, FALSE);
    // Palette i + 2 matches the row SubLcd_FieldObjTrans fills for slot i, so each figure keeps
    // its own colours.
    ClActor_SetPalette(f, i + 2, 0);
    SubLcd_ActPos(f, sSubLcdObjPos[i][0], sSubLcdObjPos[i][1]);
  }
  if (!a[WT_SUBLCD_PARTNER_CURSOR])
    a[WT_SUBLCD_PARTNER_CURSOR] = WorldTrade_ActorAdd(work, WT_RES_SUB, 0, 0, SEQ_PARTNER_CURSOR, 1, 1);
  if (ClActor *c = a[WT_SUBLCD_PARTNER_CURSOR]) {
    ClActor_SetVisible(c, FALSE);
    SubLcd_ActPos(c, PARTNER_CURSOR_X, PARTNER_CURSOR_Y);
  }
  if (!a[WT_SUBLCD_RETURN])
    a[WT_SUBLCD_RETURN] = WorldTrade_ActorAdd(work, WT_RES_SUB, 0, 0, SEQ_RETURN, 1, 1);
  if (ClActor *r = a[WT_SUBLCD_RETURN]) {
    // Placed without the lift of 8, and shifted by the current slide offset.
    WorldTrade_ActPos(r, RETURN_X, RETURN_Y + work->slide_offset);
    ClActor_SetVisible(r, FALSE);
  }
  // Must come after all placing: the positions saved here are what the two exchange functions
  // restore. An empty slot leaves its saved position unchanged.
  for (u32 i = 0; i < WT_ACTOR_POS; i++)
    if (a[i]) ClActor_GetSurfacePos(a[i], &work->actor_pos[i].x, &work->actor_pos[i].y, CLACT_VRAM_SUB);
}

// Clamps any appearance to a loaded look: negative gives 0, too large gives the last one, so the
// result can index the look tables directly.
u32 SubLcd_FieldObjLook(s32 appearance) {
  if (appearance < 0) return 0;
  return appearance >= (s32)WT_FIELDOBJ_LOOKS ? WT_FIELDOBJ_LOOKS - 1 : (u32)appearance;
}

// Copies one look's characters and colours into a figure's slot. Either half is skipped on its own
// when its data is missing or too short.
void SubLcd_FieldObjTrans(void **chars, void *palette, u32 slot, s32 appearance) {
  const u32 look = SubLcd_FieldObjLook(appearance);
  if (slot >= 8) return;
  const G2dCharacterData *c = chars ? (const G2dCharacterData *)chars[look] : nullptr;
  if (c && c->pRawData && c->szByte >= FIELDOBJ_CHAR_BYTES)
    GXS_LoadOBJ(c->pRawData, sFieldObjCharOffsets[slot], FIELDOBJ_CHAR_BYTES);
  const G2dPaletteData *p = (const G2dPaletteData *)palette;
  const u32 row = sFieldObjPalettes[look];
  // Look row 2 needs at least 96 bytes of palette and reads bytes 64 to 95; for slot 3 they go to
  // offset 160, which is row 5.
  if (p && p->pRawData && (row + 1) * FIELDOBJ_PLTT_BYTES <= p->szByte)
    GXS_LoadOBJPltt((const u8 *)p->pRawData + row * FIELDOBJ_PLTT_BYTES, (slot + 2) * FIELDOBJ_PLTT_BYTES,
                    FIELDOBJ_PLTT_BYTES);
}

void WorldTrade_SubLcdMatchObjAppear(WorldTradeWork *work, s32 count, u32 walk_on) {
  // Keeps i within search_results. A zero or negative count hides every figure.
  if (count > (s32)WORLDTRADE_SEARCH_MAX) count = WORLDTRADE_SEARCH_MAX;
  // The sound needs walk_on to be exactly 1, while any nonzero value selects the walking sequence
  // below.
  if (count > 0 && walk_on == 1) QJL_SndSEPlay(SE_FIGURES);
  for (s32 i = 0; i < (s32)WT_RESULT_FIGURES; i++) {
    ClActor *f = work->sublcd_actors[1 + i];
    if (i < count) {
      SubLcd_FieldObjTrans(work->fieldobj_char_data, work->fieldobj_pltt_data, (u32)i,
                           work->search_results[i].union_view);
      if (f) {
        ClActor_SetSequence(f, (u16)(walk_on ? SubLcd_ObjAnimBase((u32)i) : SubLcd_ObjAnimBase((u32)i) + 3));
        ClActor_SetVisible(f, TRUE);
      }
    } else if (f) {
      ClActor_SetVisible(f, FALSE);
    }
  }
}

// Switches visible figures to their standing sequence and leaves visibility alone. Figures already
// standing are skipped, so their sequence is not set again.
void WorldTrade_SubLcdMatchObjHide(WorldTradeWork *work) {
  for (u32 i = 0; i < WT_RESULT_FIGURES; i++) {
    ClActor *f = work->sublcd_actors[1 + i];
    const u16 stand = (u16)(SubLcd_ObjAnimBase(i) + 1);
    if (f && ClActor_IsVisible(f) && ClActor_GetSequence(f) != stand) ClActor_SetSequence(f, stand);
  }
}

s32 WorldTrade_SubLcdObjHitCheck(s32 count) {
  const int hit = QJL_HIDGetTouchPressedRect(&sSubLcdObjTouchRects[0][0]);
  // A touch on a figure past the current results counts as no hit: with count 3, rectangle 4 gives
  // -1.
  return hit >= 0 && hit < count ? hit : -1;
}

// Puts the cursor 32 below the figure's own position, plus dy. For a table y of 100 and dy 0 the
// figure is drawn at 92 and the cursor at 124.
void WorldTrade_SetPartnerCursorPos(WorldTradeWork *work, s32 index, s32 dy) {
  if (index < 0 || index >= (s32)WT_RESULT_FIGURES) return;
  SubLcd_ActPos(work->sublcd_actors[WT_SUBLCD_PARTNER_CURSOR], sSubLcdObjPos[index][0],
                sSubLcdObjPos[index][1] + dy + 32);
}

// Puts the actors back where WorldTrade_SubLcdActorAdd recorded them, using the plain placement
// because the lift is already in the saved values.
void WorldTrade_SetPartnerExchangePos(WorldTradeWork *work) {
  for (u32 i = 0; i < WT_ACTOR_POS; i++)
    WorldTrade_ActPos(work->sublcd_actors[i], work->actor_pos[i].x, work->actor_pos[i].y);
}

// Same restore, but 32 lower.
void WorldTrade_SetPartnerExchangePosIsReturns(WorldTradeWork *work) {
  for (u32 i = 0; i < WT_ACTOR_POS; i++)
    WorldTrade_ActPos(work->sublcd_actors[i], work->actor_pos[i].x, work->actor_pos[i].y + 32);
}

void WorldTrade_FreeFieldObjData(WorldTradeWork *work) {
  // Nothing is freed while the entrance walk is still running.
  if (!work->hero_demo_done) return;
  if (work->fieldobj_pltt) QJL_HeapFree(work->fieldobj_pltt);
  // Clearing the pointers lets SubLcd_FieldObjLoad read the data again, and makes a second call
  // here harmless.
  work->fieldobj_pltt = work->fieldobj_pltt_data = nullptr;
  for (u32 i = 0; i < WT_FIELDOBJ_LOOKS; i++) {
    if (work->fieldobj_char[i]) QJL_HeapFree(work->fieldobj_char[i]);
    work->fieldobj_char[i] = work->fieldobj_char_data[i] = nullptr;
  }
}

// ---------------------------------------------------------------- the trainer's walks

void WorldTrade_HeroDemo(WorldTradeWork *work) {
  // The actors must exist before the walk starts, since its task moves the trainer's actor. The
  // task begins at -40, above the screen.
  WorldTrade_SubLcdActorAdd(work);
  StartHeroTask(work, SubLcd_HeroDemoTask, -40);
  // Holds back WorldTrade_FreeFieldObjData until FinishHero sets the flag again.
  work->hero_demo_done = 0;
  SubLcd_HeroAnimSet(work, 0);
  QJL_SndSEPlay(SE_WALK_IN);
}

void WorldTrade_ReturnHeroDemo(WorldTradeWork *work) {
  // 138 is the height where the entrance walk stops, so the trainer leaves without a jump.
  StartHeroTask(work, SubLcd_ReturnHeroDemoTask, 138);
  SubLcd_HeroAnimSet(work, 5);
  QJL_SndSEPlay(SE_WALK_OUT);
}

} // namespace QZ_NS
