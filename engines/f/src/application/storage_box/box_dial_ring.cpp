// How the dials' items travel along their ring: the thumbnails on the
// left arc and the markings buttons on its mirror image, entering when a
// dial opens and turning by the dial's scroll step. Every item glides
// from one ring position to another, 6 frames a position.
#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/sys_task.h"

#include "host/asset.h"

namespace QZ_NS {

struct DialArcPoint {
  u16 x, y;
};

enum : u32 { DIAL_ARC_POINTS = 144, DIAL_RING_POSITIONS = 8 };

QZ_MACHDATA static DialArcPoint sDialArcPath[DIAL_ARC_POINTS];
// The layout string spells DialArcPoint out as two u16, so a change to that struct needs the same
// change here.
QZ_ASSET(QZ_GAME_CODE, "storage_box_sDialArcPath", sDialArcPath, "u16*2")
QZ_MACHDATA static u16 sDialRingPathPositions[DIAL_RING_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sDialRingPathPositions", sDialRingPathPositions, "u16")

namespace {

enum : u32 { STEP_FRAMES = 6, ITEMS_CHAR_OFFSET = 192 };

constexpr s32 FX_ONE = 4096;

struct DialRotateAnim;

struct DialSpriteMove {
  DialRotateAnim *anim;
  Sprite *sprite;
  s32 pos, end, step;  // arc index * 4096
  u16 frames, delay;
  // The second leg of a button that leaves one end of the arc and comes back at the other.
  // DialSpriteMove_Task ignores it.
  BOOL hasSecond;
  s32 secondPos, secondEnd, secondStep;
  u16 secondFrames, secondDelay;
};

struct DialRotateAnim {
  BoxDialGraphics *dial;
  Sprite **sprites;
  // Indexed by item number, for buttons as well as thumbnails, so BOX_DIAL_BUTTONS must not exceed
  // BOX_DIAL_THUMBNAILS.
  DialSpriteMove moves[BOX_DIAL_THUMBNAILS];
  u8 appearIndex;
  // Glide tasks still running on this block. The block may not be given up before this is back at
  // 0, because those tasks point into moves.
  u8 activeMoves;
  u8 state;
  u8 wait;
};

// Unlike plain %, this stays in 0 to count - 1 for negative values: with count 8, -1 gives 7.
s32 Mod(s32 value, s32 count) { return ((value % count) + count) % count; }

// Positions below 0 are held at 0 and those above 7 at 7, so a caller's arithmetic can't read
// outside the table.
s32 Ring(s32 position) {
  return FX_ONE * sDialRingPathPositions[position < 0 ? 0 : position >= (s32)DIAL_RING_POSITIONS ? 7 : position];
}

s32 Delta(const BoxDialGraphics *d) { return BoxApp_GetDialScrollDelta(d->boxAppMan); }

void Place(Sprite *sprite, s32 pos, BOOL mirrored) {
  s32 x, y;
  BoxDialGraphics_ArcPoint((u32)(pos >> 12), mirrored, &x, &y);
  const VEC_Vec at = {x * FX_ONE, y * FX_ONE, 0};
  Sprite_SetPosition(sprite, &at);
}

// The count is checked before it drops, as a u8 going below 0 would wrap to 255 and EndWhenStill
// would go on waiting.
void Finish(SysTask *task, DialSpriteMove *m) {
  if (m->anim->activeMoves == 0)
    ErrorHandling_AssertFail();
  else
    m->anim->activeMoves--;
  SysTask_Done(task);
}

// Returns true once the glide stands at its end.
BOOL Glide(DialSpriteMove *m, BOOL mirrored) {
  if (m->delay > 0) {
    m->delay--;
    return FALSE;
  }
  if (m->frames > 0) {
    m->frames--;
    m->pos += m->step;
    Place(m->sprite, m->pos, mirrored);
    return FALSE;
  }
  // One run after the last step the sprite is put exactly on its end, which removes the rounding
  // left by StepOver.
  Place(m->sprite, m->end, mirrored);
  return TRUE;
}

void DialSpriteMove_Task(SysTask *task, void *param) {
  DialSpriteMove *m = (DialSpriteMove *)param;
  if (Glide(m, FALSE)) Finish(task, m);
}

void DialSpriteMove_MirroredTask(SysTask *task, void *param) {
  DialSpriteMove *m = (DialSpriteMove *)param;
  if (!Glide(m, TRUE)) return;
  // The task stays alive for the second leg and activeMoves is left as it is, so the ring still
  // counts as moving.
  if (!m->hasSecond) return Finish(task, m);
  m->frames = m->secondFrames;
  m->pos = m->secondPos;
  m->step = m->secondStep;
  m->end = m->secondEnd;
  m->delay = m->secondDelay;
  m->hasSecond = FALSE;
}

// Division drops the remainder: 20 arc points in 6 frames is 81920 / 6 = 13653 a frame, which adds
// up to 81918 and would show point 19 without the final placement in Glide. Zero frames gives step
// 0 instead of a division by zero.
s32 StepOver(s32 from, s32 to, s32 frames) { return frames ? (to - from) / frames : 0; }

void StartSpriteMove(DialRotateAnim *a, Sprite *sprite, DialSpriteMove *m, s32 from, s32 to, u32 frames, u32 delay,
                     BOOL mirrored) {
  if (!sprite) return ErrorHandling_AssertFail();
  m->anim = a;
  m->sprite = sprite;
  m->frames = (u16)frames;
  // A delay of 6 is stored as 5, so five runs pass idle and the sixth is the first to move. Delays
  // 0 and 1 both move on the first run.
  m->delay = (u16)(delay ? delay - 1 : 0);
  m->pos = Ring(from);
  m->end = Ring(to);
  m->step = StepOver(m->pos, m->end, (s32)frames);
  m->hasSecond = FALSE;
  // Counted only when the task did start, since Finish is what takes the count down again.
  if (BoxGraphics_StartVBlankTask(mirrored ? DialSpriteMove_MirroredTask : DialSpriteMove_Task, m, 0))
    a->activeMoves++;
}

// Call this after StartSpriteMove for the same item, which clears hasSecond. Both have to happen
// in one run, before the first leg can end.
void QueueSecondMove(DialSpriteMove *m, u32 delay, s32 from, s32 to) {
  m->hasSecond = TRUE;
  m->secondDelay = (u16)(delay ? delay - 1 : 0);
  const s32 n = (s32)STEP_FRAMES * (to > from ? to - from : from - to);
  m->secondFrames = (u16)n;
  m->secondPos = Ring(from);
  m->secondEnd = Ring(to);
  m->secondStep = StepOver(m->secondPos, m->secondEnd, n);
}

// Gets the dial and not the DialRotateAnim, because the deferred frees release the block before
// they call this.
void DialRotateAnim_Free(void *argument) {
  BoxDialGraphics *d = (BoxDialGraphics *)argument;
  if (d->animTask) SysTask_Done(d->animTask);
  d->animTask = nullptr;
}

// The ring task's last state: once every glide has ended, the state goes
// to the deferred frees, which end the task.
void EndWhenStill(DialRotateAnim *a) {
  if (a->activeMoves > 0) return;
  // Moves to a state in which the ring tasks do nothing, so the block isn't queued a second time
  // before the frees run.
  a->state++;
  BoxGraphics_DeferFree(a, DialRotateAnim_Free, a->dial);
}

void GlideThumbnail(DialRotateAnim *a, s32 item, s32 from, s32 to, u32 frames, u32 delay = 0) {
  item = Mod(item, BOX_DIAL_THUMBNAILS);
  StartSpriteMove(a, a->dial->thumbnailSprites[item], &a->moves[item], from, to, frames, delay, FALSE);
}

void GlideButton(DialRotateAnim *a, s32 item, s32 from, s32 to, u32 frames, u32 delay = 0) {
  item = Mod(item, BOX_DIAL_BUTTONS);
  StartSpriteMove(a, a->dial->buttonSprites[item], &a->moves[item], from, to, frames, delay, TRUE);
}

void DialRotateAnim_ThumbnailsAppearTask(SysTask *, void *param) {
  DialRotateAnim *a = (DialRotateAnim *)param;
  switch (a->state) {
    case 0: {
      // Thumbnail 5 goes first, to position 6 in 36 frames; the sixth and last is thumbnail 0, to
      // position 1 in 6 frames. All move at the same pace.
      const s32 n = ++a->appearIndex;
      GlideThumbnail(a, 6 - n, 0, 7 - n, (u32)(42 - 6 * n));
      a->wait = 4;
      a->state = n < 6 ? 1 : 2;
      return;
    }
    case 1:
      // 4 goes to 2, then to 0, and the run after that starts the next thumbnail, so they set off
      // three runs apart.
      a->wait -= 2;
      if (a->wait == 0) a->state = 0;
      return;
    case 2:
      return EndWhenStill(a);
    default:
      return;
  }
}

void DialRotateAnim_MarkingButtonsAppearTask(SysTask *, void *param) {
  DialRotateAnim *a = (DialRotateAnim *)param;
  if (a->state == 0) {
    s32 k = a->dial->scroll;
    // Later buttons start 6 frames later but have one position less to go, so the six land within
    // a frame of each other.
    for (s32 i = 0; i < 6; i++, k++) GlideButton(a, k, 0, 6 - i, (u32)(STEP_FRAMES * (6 - i)), (u32)(6 * i));
    a->state = 1;
    return;
  }
  if (a->state == 1) EndWhenStill(a);
}

void DialRotateAnim_ThumbnailsRotateTask(SysTask *, void *param) {
  DialRotateAnim *a = (DialRotateAnim *)param;
  if (a->state == 0) {
    // scroll must still hold its value from before the turn, and incomingCount must already be set
    // by BoxDialGraphics_LoadIncomingThumbnails.
    const s32 delta = Delta(a->dial), n = a->dial->incomingCount, s = a->dial->scroll;
    const BOOL up = delta > 0;
    const s32 d = up ? -1 : 1, exit = up ? 7 : 0;
    s32 e = up ? s + 5 : s, f = up ? 6 : 1;
    // With delta 2, the items at positions 6 and 5 leave to 7, in 6 and 12 frames.
    for (s32 i = 0; i < n; i++, f += d, e += d) GlideThumbnail(a, e, f, exit, (u32)(STEP_FRAMES * (i + 1)));
    // The items that stay shift by n: with delta 2, positions 4, 3, 2 and 1 go to 6, 5, 4 and 3.
    for (s32 i = 0; i <= 5 - n; i++, f += d, e += d) GlideThumbnail(a, e, f, f - d * n, (u32)(STEP_FRAMES * n));
    s32 h = up ? n : 7 - n;
    const s32 from = up ? 0 : 7;
    // With delta 2, the newcomers go from 0 to 2 and from 0 to 1, the second one 6 frames behind
    // the first.
    for (s32 i = 0; i < n; i++, h += d, e += d)
      GlideThumbnail(a, e, from, h, (u32)(STEP_FRAMES * (n - i)), (u32)(STEP_FRAMES * (i + 1)));
    a->state = 1;
    return;
  }
  if (a->state == 1) EndWhenStill(a);
}

void DialRotateAnim_MarkingButtonsRotateTask(SysTask *, void *param) {
  DialRotateAnim *a = (DialRotateAnim *)param;
  if (a->state == 0) {
    const s32 delta = Delta(a->dial);
    const BOOL down = delta < 0;
    const s32 n = down ? -delta : delta, d = down ? -1 : 1;
    // Buttons lie on the ring the other way round from thumbnails: the one at scroll stands at
    // position 6, not 1.
    s32 g = down ? a->dial->scroll + 5 : a->dial->scroll, f = down ? 1 : 6, c = down ? 0 : 7;
    for (s32 i = 0; i < n; i++, f -= d, g += d) GlideButton(a, g, f, c, (u32)(STEP_FRAMES * (i + 1)));
    u32 h = 0;
    for (s32 i = n; i < 8; i++, g += d) {
      c -= d;
      GlideButton(a, g, f, c, (u32)(STEP_FRAMES * n), h);
      // Once f reaches an end of the ring it stays there, and each further button enters from that
      // end 6 frames later.
      if (f != 0 && f != 7)
        f -= d;
      else
        h += STEP_FRAMES;
    }
    f = down ? 7 : 0;
    c = down ? 9 - n : n - 2;
    // Eight glides have been started by now. From n = 3 on, more buttons must enter, and these get
    // a second leg: n = 3 adds one from 0 to 1.
    for (s32 i = 8; i <= n + 5; i++, c -= d, g += d)
      QueueSecondMove(&a->moves[Mod(g, BOX_DIAL_BUTTONS)], STEP_FRAMES, f, c);
    a->state = 1;
    return;
  }
  if (a->state == 1) EndWhenStill(a);
}

void StartRingTask(BoxDialGraphics *d, SysTaskFunc task, BOOL thumbnails) {
  DialRotateAnim *a = (DialRotateAnim *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(DialRotateAnim));
  if (!a) return;
  // Zeroing sets state 0, from which each ring task starts, and no active moves.
  std::memset(a, 0, sizeof *a);
  a->dial = d;
  if (thumbnails) a->sprites = d->thumbnailSprites;
  d->animTask = BoxGraphics_StartVBlankTask(task, a, 0);
  if (!d->animTask) Heap_Free(a);
}

}  // namespace

// An index past the end gives the last point; a negative one, cast to u32, does too. Mirroring
// turns x = 40 into 216.
void BoxDialGraphics_ArcPoint(u32 index, BOOL mirrored, s32 *x, s32 *y) {
  const DialArcPoint &p = sDialArcPath[index < DIAL_ARC_POINTS ? index : DIAL_ARC_POINTS - 1];
  *x = mirrored ? 256 - p.x : p.x;
  *y = p.y;
}

void BoxDialGraphics_StartThumbnailsAppear(BoxDialGraphics *d) {
  StartRingTask(d, DialRotateAnim_ThumbnailsAppearTask, FALSE);
}

void BoxDialGraphics_StartMarkingButtonsAppear(BoxDialGraphics *d) {
  StartRingTask(d, DialRotateAnim_MarkingButtonsAppearTask, FALSE);
}

void BoxDialGraphics_StartThumbnailsRotate(BoxDialGraphics *d) {
  StartRingTask(d, DialRotateAnim_ThumbnailsRotateTask, TRUE);
}

void BoxDialGraphics_StartMarkingButtonsRotate(BoxDialGraphics *d) {
  StartRingTask(d, DialRotateAnim_MarkingButtonsRotateTask, FALSE);
}

void BoxDialGraphics_LoadIncomingThumbnails(BoxDialGraphics *d) {
  BoxPopupGraphics *popup = BoxGraphics_GetPopupGraphics(d->boxGraphics);
  // The offset already includes the turn, so delta is taken off to get back to the one before it.
  const s32 delta = Delta(d), old = (s32)BoxApp_GetDialOffset(d->boxAppMan) - delta;
  const s32 n = delta > 0 ? delta : -delta, step = delta > 0 ? 1 : -1;
  s32 slot = delta > 0 ? d->scroll - 1 : d->scroll + 6;
  s32 box = delta > 0 ? old + 4 : old - 3;
  for (s32 i = 0; i < n; i++, box += step, slot -= step)
    BoxPopupGraphics_LoadBoxThumbnail(popup, (u32)Mod(box, BOX_COUNT),
                                      ITEMS_CHAR_OFFSET + 32 * (u32)Mod(slot, BOX_DIAL_THUMBNAILS), 2, nullptr);
  d->incomingCount = n;
}

// Run this after the ring task's first run, which still reads the old scroll. It leaves scroll
// naming the thumbnail that lands at position 1.
void BoxDialGraphics_UpdateThumbnailRotation(BoxDialGraphics *d) {
  d->scroll = Mod(d->scroll - Delta(d), BOX_DIAL_THUMBNAILS);
}

// The sign is opposite to the thumbnails', because the buttons are laid out in reverse along the
// ring.
void BoxDialGraphics_UpdateMarkingButtonRotation(BoxDialGraphics *d) {
  d->scroll = Mod(d->scroll + Delta(d), BOX_DIAL_BUTTONS);
}

}  // namespace QZ_NS
