// The hall-of-fame viewer's step machine: set-up and release, the wipes,
// the page view, the zoom into one creature and out again, and the ring's
// turns toward the chosen creature.
#include "m2/hall_of_fame_pc.h"

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/ovl.h"
#include "m2/snd.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Brought in by this declaration alone; HallOfFamePCSeq_Init is its one caller here, once the
// screens are built but still dark.
void QJL_NetSetIconScreen(u32 screen, HeapID heap);

// By team size - 1: degrees a frame of a turn, and degrees between two
// neighbours on the ring.
QZ_MACHDATA u8 sHallOfFamePCSeqTurnSpeed[HOFPC_MEMBERS] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_seq_sHallOfFamePCSeqTurnSpeed", sHallOfFamePCSeqTurnSpeed, "u8")
QZ_MACHDATA u8 sHallOfFamePCSeqTurnAngle[HOFPC_MEMBERS] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_seq_sHallOfFamePCSeqTurnAngle", sHallOfFamePCSeqTurnAngle, "u8")

namespace {
enum : u32 {
  SE_DECIDE = 1356,
  SE_PAGE = 1355,
  SE_RETURN = 1361,
  SE_LEAVE = 1366,
  SE_TURN = 1403,
  WIPE_DIVISIONS = 6,
  WIPE_FRAMES = 1,
  SEQ_ARROW_LEFT = 12,
  SEQ_ARROW_RIGHT = 13,
  SEQ_LEAVE_PRESSED = 8,
  SEQ_RETURN_PRESSED = 9,
  SEQ_ZOOM_ARROW_LEFT = 18,
  SEQ_ZOOM_ARROW_RIGHT = 19,
  SEQ_ZOOM_LEAVE = 14,
  SEQ_ARROW_LEFT_IDLE = 4,
  SEQ_ARROW_RIGHT_IDLE = 5,
  SEQ_LEAVE_IDLE = 0,
  // Half of the 256-pixel screen width; TurnToward compares a creature's x with it to choose the
  // direction of the turn.
  SCREEN_MIDDLE = 128,
  // The darkest master brightness. The enum is unsigned, so the value is stored as a cast and each
  // use casts it back to s32.
  DARK = (u32)-16,
};
const HeapID kHeap = (HeapID)HOFPC_HEAP;
} // namespace

// Returns the waiting step, not `next`. HallOfFamePCSeq_ButtonAnime polls the stored actor and
// moves to `next` when its animation ends, so the caller must return this value as its own next
// step.
static u32 SetButtonAnime(HallOfFamePCWork *work, u32 actor, u32 sequence, u32 next) {
  HallOfFamePCObj_SetAnime(work, actor, sequence);
  work->buttonActor = actor;
  work->buttonNextSeq = next;
  return HOFPC_SEQ_BUTTON_ANIME;
}

// Works like SetButtonAnime: the wipe begins here, HallOfFamePCSeq_Wipe waits for it, and `next`
// is kept in wipeNextSeq until then. The caller has to return the result.
static u32 StartWipe(HallOfFamePCWork *work, u32 kind, u32 next) {
  QJL_WipeSet(0, kind, kind, 0, WIPE_DIVISIONS, WIPE_FRAMES, kHeap);
  work->wipeNextSeq = next;
  return HOFPC_SEQ_WIPE;
}

static void DarkAndHidden(void) {
  GX_SetMasterBrightness((s32)DARK);
  GXS_SetMasterBrightness((s32)DARK);
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
}

// Steps from `from` by `direction` with wrap until `to`, at most five; 6
// when it is not reached.
static u32 CountTurnSteps(u32 count, u32 from, u32 to, s32 direction) {
  // Signed, so that a step below 0 can be seen and wrapped. With count 6, from 0, to 4 and
  // direction -1, the walk goes 5, 4 and the answer is 2; with direction 1 it goes 1, 2, 3, 4 and
  // the answer is 4.
  s32 at = (s32)from;
  for (u32 n = 1; n <= 5; n++) {
    at += direction;
    if (at < 0) at = (s32)count - 1;
    if (at >= (s32)count) at = 0;
    if ((u32)at == to) return n;
  }
  return 6;
}

// C++ gives a remainder the sign of the dividend, so a negative one is lifted by n: Wrap(-1, 6) is
// 5. n must be above zero.
static s32 Wrap(s32 v, s32 n) {
  v %= n;
  return v < 0 ? v + n : v;
}

// Plans a turn without moving anything. work->cur must already name the creature coming to the
// front, while angle and fadeLevel still describe the ring at rest; `turn` is the signed distance
// from the new front creature back to the old one. HallOfFamePCSeq_VoskTurn then carries the plan
// out.
static void SetTurn(HallOfFamePCWork *work, s32 turn) {
  const s32 n = (s32)HallOfFamePCMain_GetShownCount(work);
  if (n == 0 || turn == 0) return;
  const s32 step = turn < 0 ? -1 : 1;
  // c starts at the old front creature and e at the new one. With 6 creatures, old front 0, new
  // front 2 and turn -2, c is 0 and e is 2, so creature 2 is to take creature 0's angle.
  s32 c = Wrap(work->cur + turn, n), e = work->cur;
  // Both indices move by the same step, so their distance stays the same and each creature gets
  // the angle and fade level of the one `turn` places along. The results go to separate target
  // arrays because the old values are still being read.
  for (s32 i = 0; i < n; i++) {
    work->targetAngle[e] = work->angle[c];
    work->fadeTarget[e] = work->fadeLevel[c];
    e = Wrap(e + step, n);
    c = Wrap(c + step, n);
  }
  const u32 speed = (u32)(work->turnSpeed < 0 ? -work->turnSpeed : work->turnSpeed);
  const u32 steps = (u32)(turn < 0 ? -turn : turn);
  // Frames for one place times the number of places: an angle of 60 at speed 5 would take 12
  // frames a place, 24 for two. The division drops its remainder, which the last frame of the turn
  // makes up for. The product has to fit in an s8.
  work->turnFrames = (s8)((u32)_u32_div_f(sHallOfFamePCSeqTurnAngle[n - 1], speed) * steps);
}

// The ring turns to bring creature `to` to the front: the other way round
// when it stands on the screen's left half.
static u32 TurnToward(HallOfFamePCWork *work, u32 from, u32 to) {
  // The caller must have set work->cur to `to` already, since SetTurn works from it; `from` is the
  // creature that was in front before. The count must not be 0, as the tables are read at n - 1.
  const u32 n = HallOfFamePCMain_GetShownCount(work);
  s16 x = SCREEN_MIDDLE, y = 0;
  HallOfFamePCObj_GetPos(work, HallOfFamePCObj_GetVoskBase(work) + to, &x, &y);
  const s8 speed = (s8)sHallOfFamePCSeqTurnSpeed[n - 1];
  s32 turn;
  if (x < (s16)SCREEN_MIDDLE) {
    work->turnSpeed = (s8)-speed;
    // Counting up from `from` gives the distance to `to`; negated, it leads from the new front
    // creature back to the old one, as SetTurn expects. The other branch counts down and keeps the
    // plus sign for the same reason.
    turn = -(s32)CountTurnSteps(n, from, to, 1);
  } else {
    work->turnSpeed = speed;
    turn = (s32)CountTurnSteps(n, from, to, -1);
  }
  SetTurn(work, turn);
  QJL_SndSEPlay(SE_TURN);
  return HOFPC_SEQ_VOSK_TURN;
}

// ---------------------------------------------------------------- steps

static u32 HallOfFamePCSeq_PageChange(HallOfFamePCWork *work) {
  // Each page starts with its first creature in front. This runs as a step after an arrow's
  // animation and also directly from Init, which ignores the returned step because its wipe comes
  // first.
  work->cur = 0;
  HallOfFamePCObj_LoadVoskel(work);
  HallOfFamePCBmp_PutTitle(work);
  HallOfFamePCBmp_PutPage(work);
  return HOFPC_SEQ_PAGE_MAIN;
}

// Everything is built while both screens are hidden and dark, and the opening wipe is started
// last. HallOfFamePCSeq_Release undoes the set-up in the reverse order, so a new resource here
// needs its counterpart at the mirrored place there.
static u32 HallOfFamePCSeq_Init(HallOfFamePCWork *work) {
  QJL_OvlLoad(HOFPC_OVERLAY);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(0);
  GX_SetMasterBrightness((s32)DARK);
  GXS_SetMasterBrightness((s32)DARK);
  HallOfFamePCMain_LoadTeams(work);
  HallOfFamePCMain_InitVram();
  HallOfFamePCMain_InitBg();
  HallOfFamePCMain_LoadBgGraphic();
  HallOfFamePCMain_InitPaletteFade(work);
  HallOfFamePCMain_InitMsg(work);
  HallOfFamePCBmp_Init(work);
  HallOfFamePCObj_Init(work);
  HallOfFamePCSeq_PageChange(work);
  HallOfFamePCMain_SetBlend();
  QJL_NetSetIconScreen(1, kHeap);
  HallOfFamePCMain_InitVBlank(work);
  return StartWipe(work, 1, HOFPC_SEQ_PAGE_MAIN);
}

// The vblank work stops first, before the objects, windows and palettes are released, and the
// overlay loaded first in Init goes last.
static u32 HallOfFamePCSeq_Release(HallOfFamePCWork *work) {
  HallOfFamePCMain_ExitVBlank(work);
  HallOfFamePCObj_Exit(work);
  HallOfFamePCBmp_Exit(work);
  HallOfFamePCMain_ExitMsg(work);
  HallOfFamePCMain_ExitPaletteFade(work);
  HallOfFamePCMain_ExitBg();
  HallOfFamePCMain_ReleaseTeams(work);
  DarkAndHidden();
  QJL_OvlUnload(HOFPC_OVERLAY);
  return HOFPC_SEQ_END;
}

static u32 HallOfFamePCSeq_Wipe(HallOfFamePCWork *work) {
  // Queued text must be finished as well as the wipe, so the next step does not begin with
  // printing under way. A missing queue counts as finished.
  if (work->printQueue && !PrintQueue_IsEmpty(work->printQueue)) return HOFPC_SEQ_WIPE;
  return QJL_WipeIsFinished() ? work->wipeNextSeq : (u32)HOFPC_SEQ_WIPE;
}

static u32 HallOfFamePCSeq_ButtonAnime(HallOfFamePCWork *work) {
  return HallOfFamePCObj_IsAnimating(work, work->buttonActor) ? (u32)HOFPC_SEQ_BUTTON_ANIME : work->buttonNextSeq;
}

static u32 HallOfFamePCSeq_PageMain(HallOfFamePCWork *work) {
  // Input is not read while text is printing, so a page cannot be turned before the last one is
  // complete.
  if (work->printQueue && !PrintQueue_IsEmpty(work->printQueue)) return HOFPC_SEQ_PAGE_MAIN;
  const u32 code = HallOfFamePCUi_PageMain(work);
  switch (code) {
  case HOFPC_UI_LEFT:
  case HOFPC_UI_RIGHT: {
    if (work->pageCount <= 1) return HOFPC_SEQ_PAGE_MAIN;
    // The pages form a loop: with 3 pages, left from page 0 gives Wrap(-1, 3), which is 2.
    const s32 page = Wrap(work->page + (code == HOFPC_UI_LEFT ? -1 : 1), work->pageCount);
    if (page == work->page) return HOFPC_SEQ_PAGE_MAIN;
    // The new page number is stored at once, but its contents are loaded in HOFPC_SEQ_PAGE_CHANGE,
    // after the arrow's animation.
    work->page = (s8)page;
    QJL_SndSEPlay(SE_PAGE);
    return code == HOFPC_UI_LEFT ? SetButtonAnime(work, HOFPC_OBJ_ARROW_LEFT, SEQ_ARROW_LEFT, HOFPC_SEQ_PAGE_CHANGE)
                                 : SetButtonAnime(work, HOFPC_OBJ_ARROW_RIGHT, SEQ_ARROW_RIGHT, HOFPC_SEQ_PAGE_CHANGE);
  }
  case HOFPC_UI_LEAVE:
    QJL_SndSEPlay(SE_LEAVE);
    // The caller learns from result how the viewer was closed: 1 for leave, 0 for return.
    work->param.result = 1;
    return SetButtonAnime(work, HOFPC_OBJ_LEAVE, SEQ_LEAVE_PRESSED, HOFPC_SEQ_END_SET);
  case HOFPC_UI_RETURN:
    QJL_SndSEPlay(SE_RETURN);
    work->param.result = 0;
    return SetButtonAnime(work, HOFPC_OBJ_RETURN, SEQ_RETURN_PRESSED, HOFPC_SEQ_END_SET);
  case HOFPC_UI_ZOOM:
    // An empty team has no creature to zoom into.
    if (HallOfFamePCMain_GetShownCount(work) == 0) return HOFPC_SEQ_PAGE_MAIN;
    QJL_SndSEPlay(SE_DECIDE);
    // The zoom command takes the creature already in front, so VoskIn will need no turn. A touched
    // creature comes through the default case and may need one.
    work->picked = work->cur;
    return HOFPC_SEQ_VOSK_IN;
  default:
    if (code >= HOFPC_UI_VOSK && code < HOFPC_UI_VOSK + HOFPC_MEMBERS) {
      work->picked = (s8)(code - HOFPC_UI_VOSK);
      QJL_SndSEPlay(SE_DECIDE);
      return HOFPC_SEQ_VOSK_IN;
    }
    return HOFPC_SEQ_PAGE_MAIN;
  }
}

static u32 HallOfFamePCSeq_VoskIn(HallOfFamePCWork *work) {
  // phase splits the step in two: the first call starts the fade, later calls wait for it.
  // HallOfFamePCSeq_VoskOut shares the field, so it must be back at 0 before leaving.
  if (work->phase == 0) {
    HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_ARROW_LEFT, SEQ_ZOOM_ARROW_LEFT);
    HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_ARROW_RIGHT, SEQ_ZOOM_ARROW_RIGHT);
    HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_LEAVE, SEQ_ZOOM_LEAVE);
    QJL_BGSysSetBGEnabledA(PLANE_BG1, 1);
    HallOfFamePCObj_SetVoskFade(work);
    HallOfFamePCMain_BlendVoskPalettes(work);
    work->phase = 1;
    return HOFPC_SEQ_VOSK_IN;
  }
  if (HallOfFamePCMain_IsPaletteFading(work)) return HOFPC_SEQ_VOSK_IN;
  work->phase = 0;
  const s8 old = work->cur;
  // cur changes before TurnToward because SetTurn reads it as the new front creature; the old
  // value is passed separately.
  work->cur = work->picked;
  if (old == work->picked) {
    // Without a turn the information is put up here; otherwise HallOfFamePCSeq_VoskTurn does it
    // when the ring stops.
    HallOfFamePCBmp_PutVoskInfo(work);
    return HOFPC_SEQ_VOSK_MAIN;
  }
  return TurnToward(work, (u32)old, (u32)work->picked);
}

static u32 HallOfFamePCSeq_VoskMain(HallOfFamePCWork *work) {
  if (work->printQueue && !PrintQueue_IsEmpty(work->printQueue)) return HOFPC_SEQ_VOSK_MAIN;
  const u32 code = HallOfFamePCUi_VoskMain(work);
  const s32 n = (s32)HallOfFamePCMain_GetShownCount(work);
  switch (code) {
  case HOFPC_UI_LEFT:
  case HOFPC_UI_RIGHT: {
    // A single creature has nowhere to turn, and an empty team would make the table index below
    // negative.
    if (n <= 1) return HOFPC_SEQ_VOSK_MAIN;
    const s8 speed = (s8)sHallOfFamePCSeqTurnSpeed[n - 1];
    const bool left = code == HOFPC_UI_LEFT;
    // Left brings the next creature forward, and SetTurn gets the opposite sign to point back at
    // the old one. With 6 creatures and cur 5, left makes cur 0, and turn -1 leads back to 5.
    work->cur = (s8)Wrap(work->cur + (left ? 1 : -1), n);
    work->turnSpeed = left ? (s8)-speed : speed;
    SetTurn(work, left ? -1 : 1);
    QJL_SndSEPlay(SE_TURN);
    return HOFPC_SEQ_VOSK_TURN;
  }
  case HOFPC_UI_RETURN:
    QJL_SndSEPlay(SE_RETURN);
    return SetButtonAnime(work, HOFPC_OBJ_RETURN, SEQ_RETURN_PRESSED, HOFPC_SEQ_VOSK_OUT);
  default:
    if (code >= HOFPC_UI_VOSK && code < HOFPC_UI_VOSK + HOFPC_MEMBERS) {
      const s8 a = (s8)(code - HOFPC_UI_VOSK);
      // A touch on the creature already in front, or a number past those shown, does nothing.
      if (a == work->cur || a >= n) return HOFPC_SEQ_VOSK_MAIN;
      const s8 old = work->cur;
      work->cur = a;
      return TurnToward(work, (u32)old, (u32)a);
    }
    return HOFPC_SEQ_VOSK_MAIN;
  }
}

static u32 HallOfFamePCSeq_VoskOut(HallOfFamePCWork *work) {
  if (work->phase == 0) {
    // Both the resting levels and the running ones are cleared before the blend. The ring's angles
    // and cur stay as they are, so the page view keeps the last chosen creature in front.
    for (u32 i = 0; i < HOFPC_MEMBERS; i++) work->fadeLevel[i] = work->fadeNow[i] = 0;
    HallOfFamePCMain_BlendVoskPalettes(work);
    QJL_BGSysSetBGEnabledA(PLANE_BG1, 0);
    work->phase = 1;
    return HOFPC_SEQ_VOSK_OUT;
  }
  if (HallOfFamePCMain_IsPaletteFading(work)) return HOFPC_SEQ_VOSK_OUT;
  HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_ARROW_LEFT, SEQ_ARROW_LEFT_IDLE);
  HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_ARROW_RIGHT, SEQ_ARROW_RIGHT_IDLE);
  HallOfFamePCObj_SetAnime(work, HOFPC_OBJ_LEAVE, SEQ_LEAVE_IDLE);
  HallOfFamePCBmp_ClearVoskInfo(work);
  work->phase = 0;
  return HOFPC_SEQ_PAGE_MAIN;
}

// angle[i] belongs to the actor at base + i. The priorities are sorted after the whole ring has
// moved, not between two positions.
static void PlaceRing(HallOfFamePCWork *work, u32 n) {
  const u32 base = HallOfFamePCObj_GetVoskBase(work);
  for (u32 i = 0; i < n; i++) HallOfFamePCObj_SetVoskPos(work, base + i, work->angle[i]);
  HallOfFamePCObj_SortPriority(work);
}

static u32 HallOfFamePCSeq_VoskTurn(HallOfFamePCWork *work) {
  const u32 n = HallOfFamePCMain_GetShownCount(work);
  if (work->turnFrames != 0) {
    // Wrapped to 0..359 in either direction: 2 with speed -5 gives 357.
    for (u32 i = 0; i < n; i++) work->angle[i] = (s16)Wrap(work->angle[i] + work->turnSpeed, 360);
    PlaceRing(work, n);
    work->turnFrames = (s8)(work->turnFrames - 1);
    for (u32 i = 0; i < n; i++) {
      // The running fade moves one level a frame toward its target, alongside the turn, and stops
      // when it gets there.
      if (work->fadeNow[i] < work->fadeTarget[i]) work->fadeNow[i]++;
      else if (work->fadeNow[i] > work->fadeTarget[i]) work->fadeNow[i]--;
    }
    HallOfFamePCMain_BlendVoskPalettes(work);
    return HOFPC_SEQ_VOSK_TURN;
  }
  // With no frames left, the exact target angles replace the summed ones, so rounding in the frame
  // count cannot build up over several turns. The fade levels are settled too, as the next SetTurn
  // reads both.
  for (u32 i = 0; i < n; i++) work->angle[i] = work->targetAngle[i];
  PlaceRing(work, n);
  for (u32 i = 0; i < n; i++) work->fadeLevel[i] = work->fadeTarget[i];
  if (work->paletteFade) PaletteFade_SetTransferAll(work->paletteFade, FALSE);
  HallOfFamePCBmp_PutVoskInfo(work);
  return HOFPC_SEQ_VOSK_MAIN;
}

static u32 HallOfFamePCSeq_EndSet(HallOfFamePCWork *work) { return StartWipe(work, 0, HOFPC_SEQ_RELEASE); }

typedef u32 (*HallOfFamePCSeqFunc)(HallOfFamePCWork *work);
// Indexed by work->seq, so the order must follow the HOFPC_SEQ_ values. HOFPC_SEQ_END has no entry
// and marks the end.
QZ_MACHDATA HallOfFamePCSeqFunc sHallOfFamePCSeqFuncs[HOFPC_SEQ_END] = {
    HallOfFamePCSeq_Init,       HallOfFamePCSeq_Release,  HallOfFamePCSeq_Wipe,     HallOfFamePCSeq_ButtonAnime,
    HallOfFamePCSeq_PageMain,   HallOfFamePCSeq_PageChange, HallOfFamePCSeq_VoskIn, HallOfFamePCSeq_VoskMain,
    HallOfFamePCSeq_VoskOut,    HallOfFamePCSeq_VoskTurn, HallOfFamePCSeq_EndSet};

// Runs one step per call; the step returns the number of the next one, or its own number to be
// called again. Returns FALSE once the viewer has ended, and goes on doing so if called again.
BOOL HallOfFamePCSeq_Main(HallOfFamePCWork *work) {
  if (work->seq >= HOFPC_SEQ_END) return FALSE;
  work->seq = sHallOfFamePCSeqFuncs[work->seq](work);
  // Release has just freed the objects and windows, so the two updates below must not run.
  if (work->seq == HOFPC_SEQ_END) return FALSE;
  HallOfFamePCObj_Animate(work);
  HallOfFamePCBmp_PrintUpdate(work);
  return TRUE;
}

} // namespace QZ_NS
