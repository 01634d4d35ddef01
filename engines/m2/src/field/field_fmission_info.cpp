// The festival mission display: 21 sprite actors of archive 243 showing
// the mission's time left and score, hidden while a field event runs and
// slid back in after it, with the highlights of a rising score or gained
// time counted down by their own tasks.
#include "m2/field_fmission_info.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Shows a festival mission's remaining time, total score and, with more than one member, a group
// row, as a set of sprite actors. FieldFMissionInfo_Update decides from the event flag whether to
// hide or show the display, looks for new score or gained time, and then runs the slide and
// highlight tasks. FieldFMissionInfo_UpdateDisplay redraws the numbers while the display is shown.
// Tasks and main code meet in the flags and the highlight frame counts of FieldFMissionInfo. The
// constants for first actors and digits are indexes into the actor table, so they and the table's
// rows must change together.
enum : u32 {
  PLACES = 8,
  PLTT_OFFSET = 160,
  TASKS = 16,
  TASK_WORK = 128,
  SLIDE_FRAMES = 8,
  LOWER_SLIDE = 48,
  UPPER_FIRST = 13,
  UPPER_COUNT = 8,
  GROUP_ICON = 0,
  GROUP_DIGITS = 1,
  SCORE_FIRST = 5,
  SCORE_DIGITS = 6,
  SCORE_UNIT = 10,
  SCORE_HIGHLIGHT = 11,
  SCORE_MARK = 12,
  MINUTE_DIGITS = 15,
  SECOND_DIGITS = 17,
  TIME_HIGHLIGHT = 19,
  TIME_MARK = 20,
  SCORE_UNIT_X = 80,
  SCORE_DIGITS_X = 44,
  SEQ_SCORE_UNIT = 9,
  SE_COUNTDOWN = 1360,
  SE_SCORE = 2118,
  COUNTDOWN_FROM = 10,
};
// Negative, so the upper group starts above its place and comes down, while the lower group starts
// 48 below and comes up.
constexpr s32 UPPER_SLIDE = -24;

// The digits' place values: ones, tens, hundreds and on.
QZ_MACHDATA static u32 sPlaceValues[PLACES];
QZ_ASSET(QZ_GAME_CODE, "field_fmission_info_sPlaceValues", sPlaceValues, "u32")

struct ActorRow {
  s16 x, y;
  u16 sequence;
  u8 priority;
  u8 autoAnim;
};
// Columns are x, y, sequence, priority and automatic animation. The row number is the actor's
// index: 0 to 4 are the group row, 5 to 12 the score and 13 to 20 the time. The score and time
// groups both end with their two highlight actors, which StartSlide relies on.
QZ_MACHDATA static ActorRow sActorRows[FMISSION_ACTORS] = {
    {0, 144, 3, 2, 0},   {46, 144, 0, 1, 0},  {54, 144, 0, 1, 0},  {62, 144, 0, 1, 0},  {70, 144, 0, 1, 0},
    {0, 168, 4, 2, 0},   {44, 172, 1, 1, 0},  {52, 172, 1, 1, 0},  {60, 172, 1, 1, 0},  {68, 172, 1, 1, 0},
    {80, 180, 9, 1, 0},  {40, 172, 8, 0, 1},  {104, 180, 6, 2, 0}, {176, 0, 5, 2, 0},   {219, 4, 2, 1, 1},
    {204, 4, 1, 1, 0},   {212, 4, 1, 1, 0},   {225, 4, 1, 1, 0},   {233, 4, 1, 1, 0},   {208, 4, 8, 0, 1},
    {104, 4, 7, 2, 0},
};

struct FieldFMissionInfo {
  GameSystem *system;
  QJL_ArcTool *archive;
  s16 heapId;
  LinkFestival *fest;
  u8 flags;
  u8 scoreFrames;
  u8 timeFrames;
  // Starts at 0xFFFF, a value the clock is not expected to show, so that the first comparison
  // finds a change.
  u16 lastSeconds;
  s32 chars, cells, pltt;
  ClActUnit *unit;
  ClActRenderer *renderer;
  ClActor *actors[FMISSION_ACTORS];
  // The resting position of an actor, read back after its creation. Slides are offsets from it, so
  // rounding can't build up from one slide to the next.
  s16 home[FMISSION_ACTORS][2];
  QJL_TCBExMgr *tasks;
};

// Covers the actors from first up to first + count - 1; frames is the number of steps still to go.
struct SlideWork {
  FieldFMissionInfo *info;
  u8 first, count;
  s8 frames;
  u8 spare;
  s32 step;  // fixed point, 12 fraction bits
};

// Holds just the flag that tells score from time. The frame count lives in the display, where a
// new gain can refill it while the task runs.
struct HighlightWork {
  FieldFMissionInfo *info;
  u8 flag;
};

// Null without a festival, which makes Available false and stops both update functions before they
// use the festival or the system.
static FestMissionConfig *Config(const FieldFMissionInfo *d) { return d->fest ? GetFestMissionCfg(d->fest) : nullptr; }

static BOOL Available(const FieldFMissionInfo *d) {
  const FestMissionConfig *c = Config(d);
  return c && isFesMissionAvailable(c);
}

static void SetVisible(FieldFMissionInfo *d, u32 i, BOOL on) {
  if (i < FMISSION_ACTORS && d->actors[i]) ClActor_SetVisible(d->actors[i], on);
}

static void PlaceAt(FieldFMissionInfo *d, u32 i, s16 dy) {
  if (d->actors[i]) ClActor_SetPos(d->actors[i], d->home[i][0], (s16)(d->home[i][1] + dy));
}

// A place value of 0 divides as the handheld does: the remainder is 0 and
// the quotient the dividend.
static u32 Digit(u32 value, u32 place) {
  // The division returns the remainder in the upper 32 bits and the quotient in the lower. For
  // 1234 at place 2, the remainder by 1000 is 234, and 234 / 100 gives the digit 2.
  const u32 below = (u32)(_u32_div_f(value, sPlaceValues[place + 1]) >> 32);
  return (u32)_u32_div_f(below, sPlaceValues[place]);
}

void FieldFMissionInfo_SetNumber(FieldFMissionInfo *d, u32 value, u32 digits, u32 first, BOOL leadingZeros) {
  // Seven digits is the limit, because Digit also reads the place above the highest one and the
  // table has eight.
  if (!d || digits == 0 || digits >= PLACES) return;
  BOOL seen = leadingZeros;
  // Goes from the highest digit to the lowest. Without leading zeros, 40 in four digits hides two
  // actors and shows 4 and 0; a value of 0 still shows its last digit. A value too long loses its
  // upper digits: 12345 becomes 2345.
  for (u32 k = 0; k < digits; k++) {
    const u32 digit = Digit(value, digits - 1 - k);
    if (digit) seen = TRUE;
    ClActor *a = first + k < FMISSION_ACTORS ? d->actors[first + k] : nullptr;
    if (!a) continue;
    ClActor_SetAnimFrame(a, (u16)digit);
    ClActor_SetVisible(a, seen || k + 1 == digits);
  }
}

static void UpdateTime(FieldFMissionInfo *d, BOOL force) {
  // The clock wraps at an hour: 3725 seconds are 62 minutes and 5 seconds, shown as 02 and 05.
  const u32 s = LinkFestival_GetSecondsLeft(d->fest);
  if (s == d->lastSeconds && !force) return;
  d->lastSeconds = (u16)s;
  FieldFMissionInfo_SetNumber(d, s / 60 % 60, 2, MINUTE_DIGITS, TRUE);
  FieldFMissionInfo_SetNumber(d, s % 60, 2, SECOND_DIGITS, TRUE);
  // An unchanged second has already returned above, so the sound plays once for each new value
  // from 10 to 1 and not at 0. A forced redraw stays silent.
  if (!force && s >= 1 && s <= COUNTDOWN_FROM) QJL_SndSEPlay(SE_COUNTDOWN);
}

static void DrawGroupRow(FieldFMissionInfo *d) {
  if (!(d->flags & FMISSION_GROUP_ROW)) return;
  SetVisible(d, GROUP_ICON, TRUE);
  FieldFMissionInfo_SetNumber(d, (u32)LinkFestival_GetShownScore(d->fest), 4, GROUP_DIGITS, FALSE);
}

static void DrawScore(FieldFMissionInfo *d) {
  FieldFMissionInfo_SetNumber(d, (u32)LinkFestival_GetShownTotal(d->fest), 4, SCORE_DIGITS, FALSE);
  if (ClActor *unit = d->actors[SCORE_UNIT]) {
    u16 word = 0;
    if (const FestMissionConfig *c = Config(d)) word = (u16)c->extra;
    // Three bits of the word, 6 to 8, pick the unit's sequence: a word of 0xC0 gives 3 and so
    // sequence 12. Without a configuration it is sequence 9.
    ClActor_SetSequence(unit, (u16)(SEQ_SCORE_UNIT + (word >> 6 & 7)));
    ClActor_RestartAnim(unit);
    ClActor_SetPosAxis(unit, 0, SCORE_UNIT_X);
  }
  for (u32 i = 0; i < 4; i++)
    if (d->actors[SCORE_DIGITS + i]) ClActor_SetPosAxis(d->actors[SCORE_DIGITS + i], 0, (s16)(SCORE_DIGITS_X + 8 * i));
}

static void SetGroupFlag(FieldFMissionInfo *d) {
  if (LinkFestival_GetMemberCount(d->fest) > 1) d->flags |= FMISSION_GROUP_ROW;
  else d->flags &= (u8)~FMISSION_GROUP_ROW;
}

// The frames count down; at 0 the highlight's two actors go and the task
// ends.
static void HighlightTask(QJL_TCBEx *task, void *work) {
  HighlightWork *w = (HighlightWork *)work;
  FieldFMissionInfo *d = w->info;
  // A reference, so the countdown below changes the display's own counter, which CheckScore or
  // CheckTime can set back to full.
  u8 &frames = w->flag == FMISSION_SCORE_HIGHLIGHT ? d->scoreFrames : d->timeFrames;
  // A count already at 0, as Hide leaves it for the score, falls through and ends the highlight on
  // this run.
  if (frames > 0) {
    frames--;
    if (frames > 0) return;
  }
  const u32 first = w->flag == FMISSION_SCORE_HIGHLIGHT ? SCORE_HIGHLIGHT : TIME_HIGHLIGHT;
  SetVisible(d, first, FALSE);
  SetVisible(d, first + 1, FALSE);
  d->flags &= (u8)~w->flag;
  QJL_TCBExRequestEnd(task);
}

static void StartHighlight(FieldFMissionInfo *d, u8 flag) {
  // With the flag set a task is already counting. The caller has just refilled its frames, so the
  // highlight lasts longer without a second task.
  if (d->flags & flag) return;
  QJL_TCBEx *t = d->tasks ? QJL_TCBExMgrAddTask(d->tasks, HighlightTask, sizeof(HighlightWork), 0) : nullptr;
  // The flag is set after the task exists, since the task is what clears it; set without one, it
  // would block later highlights.
  if (!t) return;
  HighlightWork *w = (HighlightWork *)QJL_TCBExGetData(t);
  w->info = d;
  w->flag = flag;
  d->flags |= flag;
  const u32 first = flag == FMISSION_SCORE_HIGHLIGHT ? SCORE_HIGHLIGHT : TIME_HIGHLIGHT;
  SetVisible(d, first, TRUE);
  SetVisible(d, first + 1, TRUE);
}

static void CheckScore(FieldFMissionInfo *d) {
  const u32 total = LinkFestival_GetTotalScore(d->fest);
  // A total that is equal or lower changes nothing here. A higher one is stored as the shown
  // total, so the same rise doesn't sound again at the next update.
  if (total <= (u32)LinkFestival_GetShownTotal(d->fest)) return;
  LinkFestival_SetShownTotal(d->fest, total);
  d->scoreFrames = FMISSION_HIGHLIGHT_FRAMES;
  QJL_SndSEPlay(SE_SCORE);
  StartHighlight(d, FMISSION_SCORE_HIGHLIGHT);
}

static void CheckTime(FieldFMissionInfo *d) {
  if (LinkFestival_GetSecondsGained(d->fest) == 0) return;
  // Cleared at once, so that one gain starts one highlight.
  LinkFestival_ClearSecondsGained(d->fest);
  d->timeFrames = FMISSION_HIGHLIGHT_FRAMES;
  StartHighlight(d, FMISSION_TIME_HIGHLIGHT);
}

static void SlideTask(QJL_TCBEx *task, void *work) {
  SlideWork *w = (SlideWork *)work;
  FieldFMissionInfo *d = w->info;
  // Hidden during the slide: the actors may stay off their places, because the next StartSlide
  // sets their position again.
  if (!(d->flags & FMISSION_SHOWN)) {
    QJL_TCBExRequestEnd(task);
    return;
  }
  if (w->frames == 0) {
    for (u32 i = w->first; i < (u32)w->first + w->count; i++) PlaceAt(d, i, 0);
    QJL_TCBExRequestEnd(task);
    return;
  }
  w->frames--;
  // The step is multiplied by the frames left. The lower group has a step of 48 * 4096 / 8, or 6
  // pixels, so the offsets run 42, 36 and on down to 0, and the call after that ends the task.
  for (u32 i = w->first; i < (u32)w->first + w->count; i++) PlaceAt(d, i, (s16)(w->step * w->frames / 4096));
}

static void StartSlide(FieldFMissionInfo *d, u32 first, u32 count, s32 offset) {
  for (u32 i = first; i < first + count; i++) {
    PlaceAt(d, i, (s16)offset);
    // Leaves out the last two actors of the range, the highlight pair, which StartHighlight turns
    // on.
    if (i + 2 < first + count) SetVisible(d, i, TRUE);
  }
  QJL_TCBEx *t = d->tasks ? QJL_TCBExMgrAddTask(d->tasks, SlideTask, sizeof(SlideWork), 0) : nullptr;
  if (!t) return;
  SlideWork *w = (SlideWork *)QJL_TCBExGetData(t);
  w->info = d;
  w->first = (u8)first;
  w->count = (u8)count;
  w->frames = SLIDE_FRAMES;
  w->step = offset * 4096 / (s32)SLIDE_FRAMES;
}

static void Show(FieldFMissionInfo *d) {
  SetGroupFlag(d);
  // Without the group row the range begins at actor 5, so actors 0 to 4 stay hidden.
  if (d->flags & FMISSION_GROUP_ROW) StartSlide(d, 0, SCORE_MARK + 1, LOWER_SLIDE);
  else StartSlide(d, SCORE_FIRST, SCORE_MARK + 1 - SCORE_FIRST, LOWER_SLIDE);
  StartSlide(d, UPPER_FIRST, UPPER_COUNT, UPPER_SLIDE);
  CheckScore(d);
  CheckTime(d);
  // The numbers come after the slides, because StartSlide turns every digit on and SetNumber then
  // hides the leading zeros. The score check comes before DrawScore so that the new total is the
  // one drawn.
  UpdateTime(d, TRUE);
  DrawGroupRow(d);
  DrawScore(d);
  // Must be set before the tasks next run, or SlideTask would take the display for hidden and end
  // at once.
  d->flags |= FMISSION_SHOWN;
  if (d->unit) ClActUnit_SetActive(d->unit, TRUE);
}

static void Hide(FieldFMissionInfo *d) {
  for (u32 i = 0; i < FMISSION_ACTORS; i++) SetVisible(d, i, FALSE);
  d->flags &= (u8)~FMISSION_SHOWN;
  if (d->unit) ClActUnit_SetActive(d->unit, FALSE);
  // Lets a running score highlight end at its next run instead of counting down behind a hidden
  // display.
  d->scoreFrames = 0;
}

FieldFMissionInfo *FieldFMissionInfo_Create(GameSystem *system, HeapID heap) {
  FieldFMissionInfo *d = (FieldFMissionInfo *)QJL_HeapAlloc(heap, sizeof(FieldFMissionInfo), TRUE);
  d->system = system;
  d->heapId = (s16)heap;
  d->fest = system ? GSYS_GetLinkFestival(system) : nullptr;
  d->lastSeconds = 0xFFFF;
  // -1 marks a resource that isn't loaded; FieldFMissionInfo_Free releases just the handles from 0
  // up.
  d->chars = d->cells = d->pltt = -1;
  d->archive = QJL_ArcSysCreateFileHandle(FMISSION_ARCHIVE, heap);
  if (d->archive) {
    d->pltt = ClActSys_LoadPlttRange(d->archive, 0, CLACT_VRAM_MAIN, PLTT_OFFSET, 0, 1, heap);
    d->chars = ClActSys_LoadChars(d->archive, 1, FALSE, CLACT_VRAM_MAIN, heap);
    d->cells = ClActSys_LoadCellAnims(d->archive, 2, 3, heap);
  }
  d->unit = ClActUnit_Create(FMISSION_ACTORS, 0, heap);
  const ClActSurfaceSetup surface = {0, 0, 256, 192, CLACT_VRAM_MAIN, CLACT_CULL_TRANSFORMED};
  d->renderer = ClActRenderer_Create(&surface, 1, heap);
  if (d->unit) {
    if (d->renderer) ClActUnit_SetRenderer(d->unit, d->renderer);
    ClActUnit_SetVisibleAnimOnly(d->unit, TRUE);
    ClActUnit_SetSharedParams(d->unit, TRUE);
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  for (u32 i = 0; i < FMISSION_ACTORS; i++) {
    // An actor needs the unit and all three resources. If one is missing, the actor pointers stay
    // null and the drawing code passes over them.
    if (!d->unit || d->chars < 0 || d->cells < 0 || d->pltt < 0) break;
    const ActorRow &r = sActorRows[i];
    const ClActorSetup s = {r.x, r.y, r.sequence, r.priority, 1};
    ClActor *a = ClActor_Create(d->unit, (u16)d->chars, (u16)d->pltt, (u16)d->cells, &s, 0, heap);
    d->actors[i] = a;
    if (!a) continue;
    ClActor_SetVisible(a, FALSE);
    ClActor_SetDrawAnim(a, FALSE);
    ClActor_SetAutoAnim(a, r.autoAnim);
    ClActor_GetPos(a, &d->home[i][0], &d->home[i][1]);
  }
  d->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
  if (d->archive) QJL_ArcToolFree(d->archive);
  d->archive = nullptr;
  Hide(d);
  return d;
}

void FieldFMissionInfo_Free(FieldFMissionInfo *d) {
  if (!d) return;
  // The tasks go first, since their work points at this display. The actors follow, before the
  // graphics and the unit they were made from.
  if (d->tasks) {
    QJL_TCBExMgrFreeTasks(d->tasks);
    QJL_TCBExMgrFree(d->tasks);
  }
  for (ClActor *&a : d->actors) {
    if (!a) continue;
    ClActor_SetVisible(a, FALSE);
    ClActor_Delete(a);
    a = nullptr;
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, FALSE);
  if (d->chars >= 0) ClActSys_FreeChars((u32)d->chars);
  if (d->pltt >= 0) ClActSys_FreePltt((u32)d->pltt);
  if (d->cells >= 0) ClActSys_FreeCellAnims((u32)d->cells);
  if (d->renderer) ClActRenderer_Delete(d->renderer);
  if (d->unit) ClActUnit_Delete(d->unit);
  QJL_HeapFree(d);
}

void FieldFMissionInfo_Update(FieldFMissionInfo *d) {
  if (!d || !Available(d)) return;
  const BOOL event = GSYS_GetEventRunningFlag(d->system);
  if (d->flags & FMISSION_SHOWN) {
    if (event) {
      Hide(d);
    } else {
      CheckScore(d);
      CheckTime(d);
    }
  } else if (!event) {
    Show(d);
  }
  // Runs after Hide as well, in the same update, so a slide sees the cleared flag and ends before
  // the display can be shown again.
  if (d->tasks) QJL_TCBExMgrUpdate(d->tasks);
}

// Reads the festival again at each call, but uses the shown totals that CheckScore stores, so a
// rise appears together with its highlight.
void FieldFMissionInfo_UpdateDisplay(FieldFMissionInfo *d) {
  if (!d || !Available(d) || !(d->flags & FMISSION_SHOWN)) return;
  UpdateTime(d, FALSE);
  SetGroupFlag(d);
  DrawGroupRow(d);
  DrawScore(d);
}

u32 FieldFMissionInfo_GetFlags(const FieldFMissionInfo *d) { return d ? d->flags : 0; }
ClActor *FieldFMissionInfo_GetActor(FieldFMissionInfo *d, u32 index) {
  return d && index < FMISSION_ACTORS ? d->actors[index] : nullptr;
}

} // namespace QZ_NS
