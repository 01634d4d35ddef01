// The field move's cut-in: a main-queue task that runs its steps, some of
// them in the same frame, and a V-blank task that hands the band's window
// to the hardware. The task never ends itself; it stays on its last step
// until its caller ends it.
#include "e/hm_cut_in.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/player_avatar.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 {
  WORK_HEAP = 4,
  TASK_PRIORITY = 134,
  WINDOW_TASK_PRIORITY = 129,
  BG_TEXT = 0,
  BG_MESSAGE = 1,
  BG_BAND = 3,
  // The masks have one bit per layer, 8 for layer 3. 24 is 16 + 8 and shows the band's layer; 23
  // is 16 + 4 + 2 + 1 and 17 is 16 + 1, and neither shows it.
  PLANES_BAND = 24,
  PLANES_OUTSIDE = 23,
  PLANES_CLOSED = 17,
  WINDOWS_ALL = 7,
};

constexpr s32 FX_SHIFT = 12;
// Multiplies instead of shifting, so negative distances such as Px(-64) = -262,144 are well
// defined.
constexpr FX_fx32 Px(s32 pixels) { return pixels * (1 << FX_SHIFT); }

constexpr s32 SPEED_IN_FRAME = 15, SPEED_OUT_FRAME = 8;
// Both bands are centred on row 96, the middle of the 192 rows: closed, the band is 2 pixels high;
// open, 80.
constexpr FX_fx32 BAND_MIDDLE_TOP = Px(95), BAND_MIDDLE_BOTTOM = Px(97);
constexpr FX_fx32 BAND_OPEN_TOP = Px(56), BAND_OPEN_BOTTOM = Px(136);
constexpr FX_fx32 SWEEP_SPEED = Px(-64), OPEN_ACCEL = Px(2), OPEN_TOP_SPEED = Px(32);
constexpr FX_fx32 CLOSE_ACCEL = Px(4), CLOSE_TOP_SPEED = Px(16);
constexpr FX_fx32 SLIDE_FAST = Px(-64), SLIDE_SLOW = Px(-2), SLIDE_START_OUT = Px(-1);
constexpr FX_fx32 SLIDE_IN_STOP = Px(160), SLIDE_IN_CATCH = Px(192), SLIDE_OUT_GONE = Px(-40);
// The creature enters from past the right edge.
constexpr FX_fx32 CREATURE_ENTRY_X = Px(296);

using Step = BOOL (*)(HMCutIn *);

// A fault the hardware's version would stop on ends the cut-in instead:
// its caller sees it done and frees it.
BOOL Abandon(HMCutIn *w, const char *why) {
  std::fprintf(stderr, "qzport: vaz: the field-move cut-in %s; it ends\n", why);
  // Jumps to the table's last step, Done, so no later step runs on the state that failed. FALSE
  // also ends the loop of this frame.
  w->step = HM_CUT_IN_STEPS - 1;
  w->done = TRUE;
  return FALSE;
}

// Advances to the next step, run now or in the next frame.
BOOL Advance(HMCutIn *w, BOOL now) {
  // The returned value is the loop condition in Task_HMCutIn: TRUE runs the next step at once,
  // FALSE leaves it to the next frame.
  w->step++;
  return now;
}
BOOL Next(HMCutIn *w) { return Advance(w, FALSE); }

void SetInsidePlanes(HMCutIn *w, s32 planes) {
  // The flag is down while the planes change, so the V-blank task doesn't pass on a half-made
  // change.
  w->windowUpdate = FALSE;
  w->insidePlanes = planes;
  w->windowUpdate = TRUE;
}

void WindowTask(SysTask *, void *data) {
  auto *w = static_cast<HMCutIn *>(data);
  if (!w->windowUpdate) return;
  // Replaces only the bit of window 0 and keeps the other windows as they are.
  GX_SetVisibleWnd((GX_GetVisibleWnd() & ~1u) | (w->windowVisible ? 1u : 0u));
  G2_SetWnd0InsidePlane((u32)w->insidePlanes, w->insideEffect);
  G2_SetWndOutsidePlane((u32)w->outsidePlanes, w->outsideEffect);
  G2_SetWnd0Position((u32)(w->windowLeft >> FX_SHIFT), (u32)(w->windowTop >> FX_SHIFT),
                     (u32)(w->windowRight >> FX_SHIFT), (u32)(w->windowBottom >> FX_SHIFT));
}

BOOL InitSprites(HMCutIn *w) {
  if (w->windowTask) return Abandon(w, "asked for a second window task");
  w->windowLeft = 0;
  w->windowRight = Px(1);
  // Parks the window with no height just below the last visible row, 191, until InitWindow places
  // it.
  w->windowTop = w->windowBottom = Px(192);
  w->windowTask = SysTask_CreateOnVBlankQueue(WindowTask, w, WINDOW_TASK_PRIORITY);
  w->windowUpdate = FALSE;
  w->windowVisible = FALSE;
  w->insidePlanes = PLANES_BAND;
  w->insideEffect = FALSE;
  w->outsidePlanes = PLANES_OUTSIDE;
  w->outsideEffect = TRUE;
  w->windowVisible = TRUE;
  // Raised last, once the fields that WindowTask copies hold their values.
  w->windowUpdate = TRUE;

  BgConfig *bg = w->fieldSystem->bgConfig;
  // DeleteSprites writes these two priorities back, so they must be read before the band's layer
  // is moved to the front.
  w->savedBg0Priority = GetBgPriority(bg, BG_TEXT);
  w->savedBg3Priority = GetBgPriority(bg, BG_BAND);
  SetBgPriority(BG_MESSAGE, 1);
  SetBgPriority(BG_BAND, 0);
  ToggleBgLayer(BG_BAND, FALSE);
  ToggleBgLayer(BG_BAND, TRUE);
  return Next(w);
}

BOOL InitPlayerAndVrenSprites(HMCutIn *w) {
  w->creatureX = CREATURE_ENTRY_X;
  w->spritesActive = TRUE;
  return Advance(w, TRUE);
}

BOOL InitWindow(HMCutIn *w) {
  w->windowLeft = Px(254);
  w->windowRight = Px(255);
  w->windowTop = BAND_MIDDLE_TOP;
  w->windowBottom = BAND_MIDDLE_BOTTOM;
  w->bandSpeed = SWEEP_SPEED;
  return Next(w);
}

BOOL WindowExpandX(HMCutIn *w) {
  // The left edge goes 254, 190, 126, 62, -2 and is set to 0 on the fourth run. bandSpeed then
  // changes its meaning from the sweep to the opening.
  w->windowLeft += w->bandSpeed;
  if (w->windowLeft > 0) return FALSE;
  w->windowLeft = 0;
  w->bandSpeed = OPEN_ACCEL;
  return Next(w);
}

BOOL WindowExpandY(HMCutIn *w) {
  // The speed grows by 2 each run: the top goes 93, 89, 83, 75, 65, then 53, which is held at 56.
  // The bottom mirrors it and reaches 136 on the same sixth run.
  w->windowTop -= w->bandSpeed;
  w->windowBottom += w->bandSpeed;
  w->bandSpeed += OPEN_ACCEL;
  if (w->bandSpeed > OPEN_TOP_SPEED) w->bandSpeed = OPEN_TOP_SPEED;
  if (w->windowTop < BAND_OPEN_TOP) w->windowTop = BAND_OPEN_TOP;
  if (w->windowBottom > BAND_OPEN_BOTTOM) w->windowBottom = BAND_OPEN_BOTTOM;
  if (w->windowTop != BAND_OPEN_TOP || w->windowBottom != BAND_OPEN_BOTTOM) return FALSE;
  return Next(w);
}

BOOL SlideInSpeedUp(HMCutIn *w) {
  if (++w->timer < SPEED_IN_FRAME) return FALSE;
  w->slideSpeed = SLIDE_FAST;
  // SlideOutSpeedUp counts with the same timer and needs it to start from 0.
  w->timer = 0;
  return Next(w);
}

BOOL SlideVrenIn(HMCutIn *w) {
  // From 296 the creature goes to 232, 168 and 104, past the stop at 160, and is then put back to
  // 192, where the slowing slide begins.
  w->creatureX += w->slideSpeed;
  if (w->creatureX > SLIDE_IN_STOP) return FALSE;
  w->creatureX = SLIDE_IN_CATCH;
  return Next(w);
}

BOOL SlideVrenToCenter(HMCutIn *w) {
  // The speed halves before each move: from 192 the steps are 32, 16, 8, 4, 2, and when the next
  // half would be 1 it is held at 2. That ends at 128, the middle of the 256 columns.
  w->slideSpeed /= 2;
  if (w->slideSpeed > SLIDE_SLOW) {
    w->slideSpeed = SLIDE_SLOW;
    // The step is moved by hand, because this last run still has to move the creature below.
    w->step++;
    PlayCry((u16)GetVrenData(w->creature, BOX_VREN_SPECIES, nullptr), (u8)GetVrenData(w->creature, VREN_FORM, nullptr));
  }
  w->creatureX += w->slideSpeed;
  return FALSE;
}

BOOL SlideOutSpeedUp(HMCutIn *w) {
  if (++w->timer < SPEED_OUT_FRAME) return FALSE;
  w->slideSpeed = SLIDE_START_OUT;
  return Next(w);
}

BOOL SlideVrenOut(HMCutIn *w) {
  // Starting at -1 and doubled before use, the speed runs 2, 4, 8, 16, 32, 64, 64 to the left, so
  // from 128 the creature reaches -62 on the seventh run.
  w->slideSpeed *= 2;
  if (w->slideSpeed < SLIDE_FAST) w->slideSpeed = SLIDE_FAST;
  w->creatureX += w->slideSpeed;
  if (w->creatureX > SLIDE_OUT_GONE) return FALSE;
  w->bandSpeed = Px(1);
  return Next(w);
}

BOOL WindowShrinkY(HMCutIn *w) {
  // With speeds 1, 5, 9, 13 and 16 the top goes 57, 62, 71, 84, then 100, which is held at 95. Top
  // and bottom arrive on the fifth run.
  w->windowTop += w->bandSpeed;
  w->windowBottom -= w->bandSpeed;
  w->bandSpeed += CLOSE_ACCEL;
  if (w->bandSpeed > CLOSE_TOP_SPEED) w->bandSpeed = CLOSE_TOP_SPEED;
  if (w->windowTop > BAND_MIDDLE_TOP) w->windowTop = BAND_MIDDLE_TOP;
  if (w->windowBottom < BAND_MIDDLE_BOTTOM) w->windowBottom = BAND_MIDDLE_BOTTOM;
  if (w->windowTop != BAND_MIDDLE_TOP || w->windowBottom != BAND_MIDDLE_BOTTOM) return FALSE;
  SetInsidePlanes(w, PLANES_CLOSED);
  return Next(w);
}

BOOL DeleteSprites(HMCutIn *w) {
  // The layer is hidden while its priority and the text palettes change back, so the change is not
  // seen halfway.
  ToggleBgLayer(BG_BAND, FALSE);
  SetBgPriority(BG_TEXT, (u8)w->savedBg0Priority);
  SetBgPriority(BG_BAND, (u8)w->savedBg3Priority);
  FieldMessage_LoadTextPalettes(0, FALSE);
  ToggleBgLayer(BG_BAND, TRUE);
  w->spritesActive = FALSE;
  return Next(w);
}

BOOL WindowTaskDone(HMCutIn *w) {
  if (!w->windowTask) return Abandon(w, "has no window task to delete");
  // The window task goes before the windows are switched off, since it would switch window 0 on
  // again at the next V-blank. The cleared pointer keeps ov02_02249548 from destroying it twice.
  SysTask_Destroy(w->windowTask);
  w->windowTask = nullptr;
  GX_SetVisibleWnd(GX_GetVisibleWnd() & ~(u32)WINDOWS_ALL);
  return Next(w);
}

BOOL Done(HMCutIn *w) {
  w->done = TRUE;
  return FALSE;
}

QZ_MACHDATA constinit Step sStandardSteps[HM_CUT_IN_STEPS] = {
    InitSprites,    InitPlayerAndVrenSprites, InitWindow,   WindowExpandX,  WindowExpandY,
    SlideInSpeedUp, SlideVrenIn,              SlideVrenToCenter, SlideOutSpeedUp, SlideVrenOut,
    WindowShrinkY,  DeleteSprites,            WindowTaskDone, Done,
};

void Task_HMCutIn(SysTask *, void *data) {
  auto *w = static_cast<HMCutIn *>(data);
  while (sStandardSteps[w->step](w)) {
  }
}

} // namespace

SysTask *ov02_02249458(FieldSystem *fs, s32 kind, Vren *creature, u32 gender) {
  auto *w = static_cast<HMCutIn *>(Heap_AllocAtEnd(WORK_HEAP, sizeof(HMCutIn)));
  std::memset(w, 0, sizeof(*w));
  w->fieldSystem = fs;
  // The creature is kept as a pointer and read again for its cry, so it must live at least until
  // SlideVrenToCenter is through.
  w->creature = creature;
  w->gender = w->trainerVariant = (u16)gender;
  w->kind = kind;
  w->playerObject = fs->playerAvatar ? PlayerAvatar_GetMapObjectConst(fs->playerAvatar) : nullptr;
  return SysTask_CreateOnMainQueue(Task_HMCutIn, w, TASK_PRIORITY);
}

BOOL ov02_0224953C(SysTask *task) { return static_cast<HMCutIn *>(SysTask_GetData(task))->done; }

void ov02_02249548(SysTask *task) {
  auto *w = static_cast<HMCutIn *>(SysTask_GetData(task));
  // Ended early, the cut-in still has its V-blank task, which reads the work; it must go before
  // the work is freed.
  if (w->windowTask) SysTask_Destroy(w->windowTask);
  Heap_Free(w);
  SysTask_Destroy(task);
}

} // namespace QZ_NS
