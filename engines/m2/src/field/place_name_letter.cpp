/*
 * Runs the two halves of the place-name banner, a panel with the printed name and a frame, each
 * held in its own PlaceNameLetter. The public calls only store parameters and a state;
 * PlaceNameLetter_Update then hands that state to the update function of the letter's kind, until
 * it returns FALSE and busy clears. Both kinds keep one slide offset that is added to table
 * positions, so their parts move together. A slide-in is a linear move followed by a sine swing,
 * and a slide-out is the linear move alone. A letter is created first, then given its parameters,
 * slid in and out, and deleted at the end.
 */
#include "m2/place_name_letter.h"
#include <cstdio>
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/field_helpers.h"
#include "m2/print_queue.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {
void Text_Init(PlaceNameLetter *, void *, const void *);
void Text_Exit(PlaceNameLetter *, void *);
void Text_SetParam(PlaceNameLetter *, void *, const void *);
BOOL Text_Update(PlaceNameLetter *, void *);
void Frame_Init(PlaceNameLetter *, void *, const void *);
void Frame_Exit(PlaceNameLetter *, void *);
void Frame_SetSeason(PlaceNameLetter *, void *, const void *);
BOOL Frame_Update(PlaceNameLetter *, void *);
} // namespace

// Indexed by letter kind, so the order of the rows must follow the kind constants. The work size
// of 0 is no problem, because PlaceNameLetter_Create takes the larger of this and the size of the
// kind's work struct.
QZ_MACHDATA PlaceNameLetterOps PLACE_NAME_LETTER_OPS[PLACE_NAME_LETTER_KINDS] = {
    {0, Text_Init, Text_Exit, Text_SetParam, Text_Update},
    {0, Frame_Init, Frame_Exit, Frame_SetSeason, Frame_Update},
};
QZ_ASSET(QZ_GAME_CODE, "place_name_letter_PLACE_NAME_LETTER_OPS", PLACE_NAME_LETTER_OPS, "u32,ptr*4")
QZ_MACHDATA s16 PLACE_NAME_LETTER_POSITIONS[PLACE_NAME_LETTER_POSITION_COUNT][2];
QZ_ASSET(QZ_GAME_CODE, "place_name_letter_PLACE_NAME_LETTER_POSITIONS", PLACE_NAME_LETTER_POSITIONS, "u16*2")
QZ_MACHDATA PlaceNameSlideOut PLACE_NAME_LETTER_SLIDE_OUTS[PLACE_NAME_LETTER_KINDS];
QZ_ASSET(QZ_GAME_CODE, "place_name_letter_PLACE_NAME_LETTER_SLIDE_OUTS", PLACE_NAME_LETTER_SLIDE_OUTS, "s32*4,u16*2")
QZ_MACHDATA float PLACE_NAME_LETTER_SLIDE_IN_RATIOS[PLACE_NAME_LETTER_KINDS][2];
QZ_ASSET(QZ_GAME_CODE, "place_name_letter_PLACE_NAME_LETTER_SLIDE_IN_RATIOS", PLACE_NAME_LETTER_SLIDE_IN_RATIOS,
         "u32")

// ---- the mover, the swing and the slide-in made of both

void PlaceNameMover_Init(PlaceNameMover *m, s32 fromX, s32 fromY, s32 toX, s32 toY, s16 start, s16 duration) {
  m->fromX = fromX;
  m->fromY = fromY;
  m->toX = toX;
  m->toY = toY;
  m->start = start;
  m->duration = duration;
  // The counter begins at start, so a start above 0 skips the first part of the path: with start 4
  // and duration 16 the first update lands at 5/16 of the way.
  m->counter = start;
  m->x = (s16)fromX;
  m->y = (s16)fromY;
}

// Moves one frame on and returns TRUE one call after the target is reached. With start 0 and
// duration 4 the calls give 1/4, 2/4, 3/4 and 4/4, and the fifth returns TRUE. A duration of 0
// goes straight to the target, without the division.
BOOL PlaceNameMover_Update(PlaceNameMover *m) {
  const s32 before = m->counter++;
  if (before < m->duration) {
    // Uses the counter after its increment, so the last fraction is a whole one. Multiplying
    // before dividing keeps the integer maths from rounding each fraction down to 0.
    m->x = (s16)(m->fromX + (m->toX - m->fromX) * m->counter / m->duration);
    m->y = (s16)(m->fromY + (m->toY - m->fromY) * m->counter / m->duration);
  } else {
    m->x = (s16)m->toX;
    m->y = (s16)m->toY;
  }
  return m->counter > m->duration;
}

void PlaceNameSwing_Init(PlaceNameSwing *s, u16 fromAngle, u16 toAngle, s32 start, s32 duration, s16 baseX,
                         s16 baseY, s16 ampX, s16 ampY, s8 direction) {
  s->fromAngle = fromAngle;
  s->toAngle = toAngle;
  s->start = start;
  s->duration = duration;
  s->baseX = baseX;
  s->baseY = baseY;
  s->ampX = ampX;
  s->ampY = ampY;
  s->direction = direction;
  s->counter = start;
  // Set here so that PlaceNameSwing_GetPos gives a valid position before the first update.
  s->value = FX_SinIdx(fromAngle);
}

BOOL PlaceNameSwing_Update(PlaceNameSwing *s) {
  const s32 before = s->counter++;
  // The test for 0 is needed beside the first one: a negative start with a duration of 0 would
  // pass the first test and reach the division.
  if (before >= s->duration || s->duration == 0) {
    s->value = FX_SinIdx(s->toAngle);
  } else {
    const s32 n = s->counter, d = s->duration;
    // A positive direction runs straight from the first angle to the second. Otherwise the angle
    // falls and passes below 0: from 0x1000 to 0xF000 it covers 0x1FFF units and not 0xE000.
    const s32 angle = s->direction > 0 ? s->fromAngle + (s->toAngle - s->fromAngle) * n / d
                                       : s->fromAngle - (0xFFFF - s->toAngle + s->fromAngle) * n / d;
    s->value = FX_SinIdx(angle);
  }
  return s->counter > s->duration;
}

// The sine is fixed point with 4096 as 1, hence the shift by 12. An amplitude of -3 at a sine of
// 2048 gives -6144 >> 12 = -2, since the shift rounds down.
void PlaceNameSwing_GetPos(const PlaceNameSwing *s, s16 *x, s16 *y) {
  *x = (s16)(s->baseX + ((s->ampX * s->value) >> 12));
  *y = (s16)(s->baseY + ((s->ampY * s->value) >> 12));
}

// Only the mover is set up here. The swing has to wait, because its base is the place where the
// mover ends.
void PlaceNameAnim_Init(PlaceNameAnim *a, const PlaceNameAnimParam *param) {
  a->param = *param;
  a->phase = 0;
  a->done = 0;
  PlaceNameMover_Init(&a->mover, param->fromX, param->fromY, param->toX, param->toY, param->moverStart,
                      param->moverDuration);
}

// Phase 0 moves, phase 1 swings and phase 2 is the end. The call that finishes the swing still
// returns FALSE, and the next one sets done, so the caller sees the resting position for a frame
// before the end is reported.
BOOL PlaceNameAnim_Update(PlaceNameAnim *a) {
  const PlaceNameAnimParam &p = a->param;
  switch (a->phase) {
  case 0:
    if (PlaceNameMover_Update(&a->mover)) {
      // Takes the mover's final position as the base, so the picture doesn't jump between the
      // phases as long as the swing starts at a sine of 0. It also has to happen in this call, as
      // PlaceNameAnim_GetPos reads the swing as soon as the phase is 1.
      PlaceNameSwing_Init(&a->swing, p.swingFrom, p.swingTo, p.swingStart, p.swingDuration, a->mover.x, a->mover.y,
                          p.ampX, p.ampY, (s8)p.direction);
      a->phase = 1;
    }
    break;
  case 1:
    if (PlaceNameSwing_Update(&a->swing)) a->phase = 2;
    break;
  default: a->done = 1; break;
  }
  return a->done;
}

void PlaceNameAnim_GetPos(const PlaceNameAnim *a, s16 *x, s16 *y) {
  if (a->phase == 0) {
    *x = a->mover.x;
    *y = a->mover.y;
  } else {
    PlaceNameSwing_GetPos(&a->swing, x, y);
  }
}

namespace {

// The slide-in of a kind: from the given start, bouncing by the amplitude.
void StartSlideIn(PlaceNameLetter *l, u32 kind, PlaceNameAnim *anim, s32 fromY, s16 ampY) {
  PlaceNameAnimParam p{};
  p.fromX = 0;
  p.fromY = fromY;
  p.toX = 0;
  p.toY = 0;
  p.swingFrom = 0;
  // Half a turn: the sine rises from 0 to 1 and falls back to about 0, so the part leaves its rest
  // position once by ampY and returns to it.
  p.swingTo = 0x7FFF;
  p.ampX = 0;
  p.ampY = ampY;
  p.direction = 1;
  p.moverStart = l->start;
  // The two ratios of the kind share the duration out between move and swing; the casts drop
  // fractions of a frame.
  p.moverDuration = (s16)(l->duration * PLACE_NAME_LETTER_SLIDE_IN_RATIOS[kind][0]);
  // A start that lies beyond the move is carried on into the swing: start 12 with a move of 8
  // frames begins the swing at 4. With start 0 both begin at 0.
  p.swingStart = (s16)(l->start >= p.moverDuration ? l->start - p.moverDuration : l->start);
  p.swingDuration = (s16)(l->duration * PLACE_NAME_LETTER_SLIDE_IN_RATIOS[kind][1]);
  PlaceNameAnim_Init(anim, &p);
}

// Starts from the offset passed in and not from the rest position, so a slide-in that is cut short
// leaves from where it stands.
void StartSlideOut(PlaceNameLetter *l, u32 kind, PlaceNameMover *m, s16 x, s16 y) {
  const PlaceNameSlideOut &o = PLACE_NAME_LETTER_SLIDE_OUTS[kind];
  PlaceNameMover_Init(m, x, y, o.toX, o.toY, l->start, l->duration);
}

// Asking for the current state again does nothing, even after it has finished. New parameters
// given twice in a row are therefore stored but not set up again unless another state came
// between.
void SetState(PlaceNameLetter *l, u32 state) {
  if (l->state == state) return;
  l->state = state;
  l->step = 0;
  l->busy = 1;
}

// Actors are made hidden and are shown by step 0 of a slide-in, once a position is known. The
// result may be null, which Show and Place accept.
ClActor *MakeActor(PlaceNameLetter *l, u32 chars, u32 pltt, u32 cells) {
  const ClActorSetup setup{0, 0, 0, 3, 1};
  ClActor *a = ClActor_Create(l->unit, (u16)chars, (u16)pltt, (u16)cells, &setup, (u16)l->surface, l->heapId);
  if (a) ClActor_SetVisible(a, FALSE);
  return a;
}

void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

const s16 *Pos(u32 i) { return PLACE_NAME_LETTER_POSITIONS[i]; }

// Adds the slide offset to the part's fixed table position. Entries 4, 0 and 2 serve the panel's
// window, icon and text, and 1 and 3 the frame's window and icon.
void Place(ClActor *a, u32 i, s16 x, s16 y) {
  if (a) ClActor_SetPos(a, (s16)(Pos(i)[0] + x), (s16)(Pos(i)[1] + y));
}

// ---- the name panel

PlaceNameText *T(void *w) { return (PlaceNameText *)w; }

void Text_SetPos(PlaceNameLetter *l, PlaceNameText *t) {
  Place(l->window, 4, t->x, t->y);
  Place(t->icon, 0, t->x, t->y);
  if (t->bmpActor) BmpOam_ActorSetPos(t->bmpActor, (s16)(Pos(2)[0] + t->x), (s16)(Pos(2)[1] + t->y));
}

void Text_Show(PlaceNameLetter *l, PlaceNameText *t, BOOL on) {
  Show(l->window, on);
  Show(t->icon, on);
  if (t->bmpActor) BmpOam_ActorSetDrawEnable(t->bmpActor, on);
}

// A part that can't be made is left null or at -1, and the later calls skip it, so the banner
// still runs with the parts it has.
void Text_Init(PlaceNameLetter *l, void *work, const void *setup) {
  PlaceNameText *t = T(work);
  const PlaceNameTextSetup *s = (const PlaceNameTextSetup *)setup;
  // Sequence 0 is the panel's window shape; Frame_Init picks sequence 1 for the frame.
  if (l->window) ClActor_SetSequence(l->window, 0);
  t->printQueue = s->printQueue;
  t->bitmap = QJL_BitmapCreate(25, 2, 32, l->heapId);
  if (s->bmpOam && t->bitmap) {
    BmpOamActorDesc d{};
    d.bitmap = t->bitmap;
    d.paletteRes = s->paletteRes;
    d.softPriority = 3;
    d.bgPriority = 1;
    d.surface = (u16)l->surface;
    t->bmpActor = BmpOam_ActorAdd(s->bmpOam, &d);
    if (t->bmpActor) BmpOam_ActorSetDrawEnable(t->bmpActor, FALSE);
  }
  // A value of -1 means not loaded. Each of the three is kept apart, so that Text_Exit can release
  // the ones that did load when another failed.
  t->iconPltt = l->archive ? ClActSys_LoadPlttRange(l->archive, 26, CLACT_VRAM_MAIN, 96, 0, 1, l->heapId) : -1;
  t->iconChars = l->archive ? ClActSys_LoadChars(l->archive, 25, FALSE, CLACT_VRAM_MAIN, l->heapId) : -1;
  t->iconCells = l->archive ? ClActSys_LoadCellAnims(l->archive, 24, 23, l->heapId) : -1;
  if (t->iconPltt >= 0 && t->iconChars >= 0 && t->iconCells >= 0) {
    t->icon = MakeActor(l, (u32)t->iconChars, (u32)t->iconPltt, (u32)t->iconCells);
  } else {
    std::fprintf(stderr, "qzport: archive %u: the place-name icon files did not load; the banner has no icon\n",
                 PLACE_NAME_ARC);
  }
}

// The actors go before the palette, characters, cells and bitmap they draw with. The window isn't
// touched here, as PlaceNameLetter_Delete removes it for both kinds.
void Text_Exit(PlaceNameLetter *, void *work) {
  PlaceNameText *t = T(work);
  if (t->icon) ClActor_Delete(t->icon);
  if (t->iconPltt >= 0) ClActSys_FreePltt((u32)t->iconPltt);
  if (t->iconChars >= 0) ClActSys_FreeChars((u32)t->iconChars);
  if (t->iconCells >= 0) ClActSys_FreeCellAnims((u32)t->iconCells);
  if (t->bmpActor) BmpOam_ActorDel(t->bmpActor);
  if (t->bitmap) QJL_BitmapFree(t->bitmap);
}

void Text_SetParam(PlaceNameLetter *l, void *work, const void *param) {
  PlaceNameText *t = T(work);
  const PlaceNameTextParam *p = (const PlaceNameTextParam *)param;
  // Font and name are kept as given and first read in print step 1 of a later update, so what they
  // refer to must live until then.
  t->font = p->font;
  t->zone = p->zone;
  t->name = p->name;
  SetState(l, PLACE_NAME_LETTER_SETUP);
}

// The area icon's characters: file (icon + 2) of the archive.
void LoadIconChars(PlaceNameLetter *l, PlaceNameText *t) {
  // The new characters go into the slot loaded by Text_Init, so without that slot there is nothing
  // to replace.
  if (!l->archive || t->iconChars < 0) return;
  const u32 member = t->iconNumber + 2u;
  if (member >= QJL_ArcToolGetDataMax(l->archive)) {
    std::fprintf(stderr, "qzport: archive %u: no icon file %u; the icon is left as it was\n", PLACE_NAME_ARC, member);
    return;
  }
  void *file = QJL_ArcToolReadHeapNew(l->archive, member, l->heapId);
  G2dCharacterData *chars = nullptr;
  // Replacing the data in place keeps the icon's actor and its resource numbers as they are. The
  // file is freed right after, so the replacement has to be done with it on return.
  if (file && QVS_G2dGetUnpackedCharacterData(file, &chars)) ClActSys_ReplaceCharData((u32)t->iconChars, chars);
  if (file) QJL_HeapFree(file);
}

// Does one step per update: look up the icon and clear the bitmap, queue the print, wait and
// transfer, pause for a frame, load the icon. The call that finds step 5 returns FALSE, which
// clears busy.
BOOL Text_Print(PlaceNameLetter *l, PlaceNameText *t) {
  switch (l->step) {
  case 0:
    t->iconNumber = (u16)GetZoneNameIcon(t->zone);
    if (t->bitmap) QJL_BitmapFill(t->bitmap, 0);
    break;
  case 1:
    if (t->printQueue && t->bitmap && t->name && t->font)
      PrintQueue_PrintColor(t->printQueue, t->bitmap, 0, 0, t->name, t->font, isGameVerLunvane2() ? 0x3C40 : 0x0440);
    break;
  case 2:
    // Returning without raising the step repeats this one until the queue has finished the bitmap;
    // a transfer before that would send an incomplete name.
    if (t->printQueue && t->bitmap && PrintQueue_IsBitmapPending(t->printQueue, t->bitmap)) return TRUE;
    if (t->bmpActor) BmpOam_ActorBmpTrans(t->bmpActor);
    break;
  case 3: break;
  case 4: LoadIconChars(l, t); break;
  default: return FALSE;
  }
  l->step++;
  return TRUE;
}

BOOL Text_SlideIn(PlaceNameLetter *l, PlaceNameText *t) {
  if (l->step == 0) {
    // The panel starts 32 pixels above its place, comes down to it and then swings up by 3 pixels
    // and back. Showing it here is fine, because the position is set below in the same call.
    StartSlideIn(l, PLACE_NAME_TEXT, &t->slideIn, -32, -3);
    Text_Show(l, t, TRUE);
    l->step = 1;
  } else if (l->step == 1) {
    if (PlaceNameAnim_Update(&t->slideIn)) l->step = 2;
  } else {
    // Reached one update after the animation ended, which lets busy clear with the final position
    // already set.
    return FALSE;
  }
  PlaceNameAnim_GetPos(&t->slideIn, &t->x, &t->y);
  Text_SetPos(l, t);
  return TRUE;
}

// Hides the parts in the same call in which the mover ends and finishes one call later. The offset
// stays at the end point, where a following slide-in overwrites it.
BOOL Text_SlideOut(PlaceNameLetter *l, PlaceNameText *t) {
  if (l->step == 0) {
    StartSlideOut(l, PLACE_NAME_TEXT, &t->slideOut, t->x, t->y);
    l->step = 1;
  } else if (l->step == 1) {
    if (PlaceNameMover_Update(&t->slideOut)) {
      Text_Show(l, t, FALSE);
      l->step = 2;
    }
  } else {
    return FALSE;
  }
  t->x = t->slideOut.x;
  t->y = t->slideOut.y;
  Text_SetPos(l, t);
  return TRUE;
}

// The return value becomes the letter's busy flag: TRUE asks for another update, FALSE ends the
// state. Hiding needs one update only.
BOOL Text_Update(PlaceNameLetter *l, void *work) {
  PlaceNameText *t = T(work);
  switch (l->state) {
  case PLACE_NAME_LETTER_SLIDE_IN: return Text_SlideIn(l, t);
  case PLACE_NAME_LETTER_SLIDE_OUT: return Text_SlideOut(l, t);
  case PLACE_NAME_LETTER_HIDE: Text_Show(l, t, FALSE); return FALSE;
  case PLACE_NAME_LETTER_SETUP: return Text_Print(l, t);
  default: return FALSE;
  }
}

// ---- the frame

PlaceNameFrame *F(void *w) { return (PlaceNameFrame *)w; }

void Frame_SetPos(PlaceNameLetter *l, PlaceNameFrame *f) {
  Place(l->window, 1, f->x, f->y);
  Place(f->icon, 3, f->x, f->y);
}

void Frame_Show(PlaceNameLetter *l, PlaceNameFrame *f, BOOL on) {
  Show(l->window, on);
  Show(f->icon, on);
}

void Frame_Init(PlaceNameLetter *l, void *work, const void *setup) {
  const PlaceNameFrameSetup *s = (const PlaceNameFrameSetup *)setup;
  if (l->window) ClActor_SetSequence(l->window, 1);
  // Uses the character, palette and cell numbers passed in by the caller, so Frame_Exit deletes
  // just the actor and leaves these resources alone.
  F(work)->icon = MakeActor(l, s->charRes, s->paletteRes, s->cellRes);
}

void Frame_Exit(PlaceNameLetter *, void *work) {
  if (F(work)->icon) ClActor_Delete(F(work)->icon);
}

void Frame_SetSeason(PlaceNameLetter *l, void *work, const void *param) {
  F(work)->season = ((const PlaceNameFrameParam *)param)->season;
  SetState(l, PLACE_NAME_LETTER_SETUP);
}

// The mirror of Text_SlideIn: it starts 32 pixels below, rises to its place and swings down by 3.
BOOL Frame_SlideIn(PlaceNameLetter *l, PlaceNameFrame *f) {
  if (l->step == 0) {
    StartSlideIn(l, PLACE_NAME_FRAME, &f->slideIn, 32, 3);
    Frame_Show(l, f, TRUE);
    l->step = 1;
  } else if (l->step == 1) {
    if (PlaceNameAnim_Update(&f->slideIn)) l->step = 2;
  } else {
    return FALSE;
  }
  PlaceNameAnim_GetPos(&f->slideIn, &f->x, &f->y);
  Frame_SetPos(l, f);
  return TRUE;
}

BOOL Frame_SlideOut(PlaceNameLetter *l, PlaceNameFrame *f) {
  if (l->step == 0) {
    StartSlideOut(l, PLACE_NAME_FRAME, &f->slideOut, f->x, f->y);
    l->step = 1;
  } else if (l->step == 1) {
    if (PlaceNameMover_Update(&f->slideOut)) {
      Frame_Show(l, f, FALSE);
      l->step = 2;
    }
  } else {
    return FALSE;
  }
  f->x = f->slideOut.x;
  f->y = f->slideOut.y;
  Frame_SetPos(l, f);
  return TRUE;
}

BOOL Frame_Update(PlaceNameLetter *l, void *work) {
  PlaceNameFrame *f = F(work);
  switch (l->state) {
  case PLACE_NAME_LETTER_SLIDE_IN: return Frame_SlideIn(l, f);
  case PLACE_NAME_LETTER_SLIDE_OUT: return Frame_SlideOut(l, f);
  case PLACE_NAME_LETTER_HIDE: Frame_Show(l, f, FALSE); return FALSE;
  case PLACE_NAME_LETTER_SETUP:
    // The first two sequences are passed over, so season 1 shows sequence 3.
    if (f->icon) ClActor_SetSequence(f->icon, (u16)(f->season + 2));
    return FALSE;
  default: return FALSE;
  }
}

} // namespace

// ---- the letter

PlaceNameLetter *PlaceNameLetter_Create(HeapID heapId, u32 kind, const void *setup, ClActUnit *unit,
                                        QJL_ArcTool *archive, u32 surface, u32 paletteRes, u32 charRes,
                                        u32 cellRes) {
  if (kind >= PLACE_NAME_LETTER_KINDS) {
    std::fprintf(stderr, "qzport: place-name letter kind %u: there are only two kinds\n", kind);
    return nullptr;
  }
  const PlaceNameLetterOps *ops = &PLACE_NAME_LETTER_OPS[kind];
  // The ROM's work size may be short of what this build's work needs.
  const u32 need = kind == PLACE_NAME_TEXT ? sizeof(PlaceNameText) : sizeof(PlaceNameFrame);
  const u32 size = ops->workSize > need ? ops->workSize : need;
  // Letter and work share one block, with the work right behind the struct, so one free releases
  // both. State, step, busy and the work's pointers are not set here but are read later, so the
  // block must come back zeroed.
  auto *l = (PlaceNameLetter *)QJL_HeapAlloc(heapId, sizeof(PlaceNameLetter) + size, TRUE);
  if (!l) return nullptr;
  l->surface = surface;
  l->heapId = heapId;
  l->unit = unit;
  l->archive = archive;
  l->ops = ops;
  l->work = l + 1;
  const ClActorSetup s{0, 0, 0, 0, 0};
  l->window = unit ? ClActor_Create(unit, (u16)charRes, (u16)paletteRes, (u16)cellRes, &s, (u16)surface, heapId)
                   : nullptr;
  if (l->window) {
    // An actor in this mode isn't drawn itself; its solid pixels form the object window, a mask
    // for the other layers.
    ClActor_SetObjMode(l->window, GX_OAM_MODE_OBJWND);
    ClActor_SetVisible(l->window, FALSE);
  }
  if (kind == PLACE_NAME_TEXT) {
    PlaceNameText *t = T(l->work);
    // Must come before init and exit see the work, because a zero would count as a loaded
    // resource.
    t->iconChars = t->iconPltt = t->iconCells = -1;
  }
  if (ops->init) ops->init(l, l->work, setup);
  return l;
}

// The exit function runs first, since it still reads the work, which lies inside the block freed
// last.
void PlaceNameLetter_Delete(PlaceNameLetter *letter) {
  if (!letter) return;
  if (letter->ops->exit) letter->ops->exit(letter, letter->work);
  if (letter->window) ClActor_Delete(letter->window);
  QJL_HeapFree(letter);
}

void PlaceNameLetter_SetParam(PlaceNameLetter *letter, const void *param) {
  if (letter && letter->ops->setParam) letter->ops->setParam(letter, letter->work, param);
}

void PlaceNameLetter_Update(PlaceNameLetter *letter) {
  if (letter && letter->busy && letter->ops->update) letter->busy = letter->ops->update(letter, letter->work);
}

// Start and duration are read at step 0 of the next update. A repeated call during the slide
// doesn't restart it.
void PlaceNameLetter_SlideIn(PlaceNameLetter *letter, s16 start, s16 duration) {
  if (!letter) return;
  letter->start = start;
  letter->duration = duration;
  SetState(letter, PLACE_NAME_LETTER_SLIDE_IN);
}

void PlaceNameLetter_SlideOut(PlaceNameLetter *letter, s16 start, s16 duration) {
  if (!letter) return;
  letter->start = start;
  letter->duration = duration;
  SetState(letter, PLACE_NAME_LETTER_SLIDE_OUT);
}

void PlaceNameLetter_Hide(PlaceNameLetter *letter) {
  if (letter) SetState(letter, PLACE_NAME_LETTER_HIDE);
}

// A null letter counts as finished, so a caller waiting on a letter that couldn't be made doesn't
// wait forever.
BOOL PlaceNameLetter_IsFinished(const PlaceNameLetter *letter) { return !letter || !letter->busy; }

} // namespace QZ_NS
