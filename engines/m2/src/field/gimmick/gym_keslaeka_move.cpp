// The statue gym's moves: the player and up to two trainers carried along
// their curves while the statue plays along, the sounds and camera of the
// way, an automatic button press and the new place at the end.
#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/gym_keslaeka.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Runs one move of the statue as an event. The saved tier and column and the wanted direction pick
// a row of sGymKeslaekaSteps, which names the curves and the trainers carried. The event loads the
// curves onto the gym heap, takes every mover one frame along per call, and fires sounds and
// camera changes by comparing a call counter with the length of the player's curve. The saved
// place changes only after the ride and any automatic button press, so code running during the
// ride still sees the starting place. The curves are freed at the end.
enum : u32 {
  MOVERS = 3,
  NO_SLOT = 0xFF,
  SE_START = 2182,
  SE_RUN = 2183,
  SE_RISE = 2184,
  SE_TOP = 2185,
  SE_THUD = 2186,
  SE_ARRIVE = 2188,
  TOP_CAMERA_DEFAULTS = 42,
};

constexpr FX_fx32 ONE = 1 << 12;

QZ_MACHDATA static GymKeslaekaStep sGymKeslaekaSteps[KESLAEKA_STEPS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_move_sGymKeslaekaSteps", sGymKeslaekaSteps, "u16*6,u32*3")
QZ_MACHDATA static GymKeslaekaCurve sCurves[KESLAEKA_CURVES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_move_sCurves", sCurves, "u8*4,u32*2")
QZ_MACHDATA static u32 sCurveFiles[KESLAEKA_CURVE_FILES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_move_sCurveFiles", sCurveFiles, "u32")

namespace {

// One rider on a curve. Frames here are whole numbers, not fixed point; they are scaled only when
// handed to the scene's animations.
struct Mover {
  // Picks the object whose offset is added to the curve's positions.
  u8 slot;
  FieldActor *actor;
  s32 current;
  // The curve's last frame, where its loop closes; where the ride stops is the row's end, which is
  // a different number.
  s32 last;
  QJL_G3DCurve *curve;
  u32 animSlot;  // NO_SLOT: animates nothing
  const GymKeslaekaCurve *row;
  // Also 1 for a mover that is not used or has no curve, so the event does not wait for it.
  u32 finished;
  u32 backward;
};

// Everything the event needs between calls. The pointers are collected when the event is created;
// the movers are filled in step 0.
struct MoveWork {
  GymKeslaekaWork *gimmick;
  Field *field;
  EventWork *eventWork;
  FldActSys *actors;
  FieldExpObj *set;
  FieldPlayer *player;
  u16 direction;
  const GymKeslaekaStep *row;
  GymKeslaekaSave *save;
  // Goes up before the sounds and camera are run, so the first moving call sees 1.
  u32 counter;
  u32 soundCounter;
  u16 savedDefaults;
  Mover movers[MOVERS];
  const VEC_Vec *savedBind;
};

// L: the length of the player's curve row.
s64 GymKeslaeka_GetMoverLength(const MoveWork *m) {
  const GymKeslaekaCurve *r = m->movers[0].row;
  return r ? (r->end > r->start ? (s64)r->end - r->start : (s64)r->start - r->end) : 0;
}

// The save still holds the starting place during the ride, so going up from tier 2 means arriving
// at tier 3, the top.
bool IsRiseToTop(const MoveWork *m) { return m->direction == 0 && m->save->tier == 2; }

const GymKeslaekaCurve *CurveRow(u32 curve) { return curve < KESLAEKA_CURVES ? &sCurves[curve] : nullptr; }

// The row's curve, whole, on the gym heap; none for a row or file past
// their tables, or a curve without frames.
QJL_G3DCurve *GymKeslaeka_LoadMoverCurve(GymKeslaekaWork *w, const GymKeslaekaCurve *row) {
  if (!row || row->file >= KESLAEKA_CURVE_FILES) {
    std::fprintf(stderr, "qzport: statue gym: a move names a curve past the tables; it does not move\n");
    return nullptr;
  }
  QJL_G3DCurve *curve = QJL_G3DCurveLoadFileAll(w->heap, KESLAEKA_CURVE_ARC, sCurveFiles[row->file]);
  // A frame count of 0 would make NextPosition take a remainder by zero.
  if (curve && QJL_G3DCurveGetFrameCount(curve) == 0) {
    std::fprintf(stderr, "qzport: statue gym: curve %u has no frames; not loaded\n", sCurveFiles[row->file]);
    QJL_G3DCurveFree(curve);
    curve = nullptr;
  }
  return curve;
}

// Every animation of the slot's actor.
void ForActorAnms(MoveWork *m, u32 actor, auto &&f) {
  for (u32 a = 0; a < GymKeslaeka_GetAnmCount(actor); a++)
    if (FieldExpObjAnm *anm = GymKeslaeka_GetAnm(m->gimmick, actor, a)) f(a, anm);
}

// The stage animation is released because its frames are still pictures of the stages, not part of
// the ride.
void GymKeslaeka_StartMoveAnimations(MoveWork *m) {
  FieldExpObj_SetAnm(m->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_MOVE, TRUE);
  FieldExpObj_SetAnm(m->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE, FALSE);
}

// Puts the actor's animations on the curve's first frame and releases them; start 100 becomes
// 409600. For the statue the stage animation is skipped, as the ride does not play it.
void PlayFrom(MoveWork *m, u32 actor, u32 start, bool skipStage) {
  ForActorAnms(m, actor, [&](u32 a, FieldExpObjAnm *anm) {
    if (skipStage && a == KESLAEKA_ANM_STAGE) return;
    FieldExpObj_SetAnmFrame(m->set, KESLAEKA_SLOT, actor, a, (FX_fx32)start * ONE);
    FieldExpObjAnm_SetPaused(anm, FALSE);
  });
}

void LoadMover(MoveWork *m, Mover *mv, u32 curve) {
  mv->row = CurveRow(curve);
  mv->curve = GymKeslaeka_LoadMoverCurve(m->gimmick, mv->row);
  if (!mv->curve) {
    mv->finished = 1;
    return;
  }
  mv->current = (s32)mv->row->start;
  mv->last = (s32)QJL_G3DCurveGetFrameCount(mv->curve) - 1;
  // A row whose start equals its end counts as backward and is finished by its first step.
  mv->backward = mv->row->start >= mv->row->end ? 1 : 0;
  mv->finished = 0;
}

// False when the player's curve is missing: then nothing moves.
bool GymKeslaeka_StartMove(MoveWork *m) {
  m->counter = 0;
  m->soundCounter = 0;
  GymKeslaeka_StartMoveAnimations(m);
  const GymKeslaekaStep *row = m->row;

  Mover *p = &m->movers[0];
  p->slot = 0;
  p->animSlot = KESLAEKA_STATUE;
  LoadMover(m, p, row->playerCurve);
  if (!p->curve) return false;
  p->actor = FieldPlayer_GetActor(m->player);
  // A negative step plays the animations backward along with the curve. The step belongs to the
  // whole scene slot, so the first trainer's mover, if loaded, sets it again below.
  FieldExpObj_SetSceneFrameStep(m->set, KESLAEKA_SLOT, p->backward ? -ONE : ONE);
  PlayFrom(m, KESLAEKA_STATUE, p->row->start, true);

  Mover *a = &m->movers[1];
  a->animSlot = NO_SLOT;
  // Set before the row is looked at, so a row without a first trainer leaves this mover finished.
  a->finished = 1;
  if (row->uses1 == 1) {
    a->slot = (u8)row->slot;
    LoadMover(m, a, row->curve1);
    if (a->curve) {
      a->actor = FindFieldActor(m->actors, row->actor1);
      // A slot that names no object animates nothing, but the trainer is still carried, with no
      // offset added.
      a->animSlot = a->slot < KESLAEKA_OBJECTS ? a->slot : (u32)NO_SLOT;
      FieldExpObj_SetSceneFrameStep(m->set, KESLAEKA_SLOT, a->backward ? -ONE : ONE);
      if (a->animSlot != NO_SLOT) PlayFrom(m, a->animSlot, a->row->start, false);
    }
  }

  Mover *b = &m->movers[2];
  b->animSlot = NO_SLOT;
  b->finished = 1;
  if (row->uses2 == 1) {
    b->slot = (u8)row->slot;
    LoadMover(m, b, row->curve2);
    // This mover animates nothing itself: it shares the row's slot with the first trainer, whose
    // mover already plays that object.
    if (b->curve) b->actor = FindFieldActor(m->actors, row->actor2);
  }
  return true;
}

// The next position along the curve, from current + d round the curve.
bool NextPosition(const Mover *mv, VEC_Vec *out) {
  const s64 count = (s64)mv->last + 1;
  const s64 d = mv->backward ? -1 : 1;
  s64 frame = ((s64)mv->current + d) % count;
  // The remainder keeps the sign of the frame. On a curve of 100 frames, going back from 0 gives
  // -1 and then 99; going forward from 99 gives 0.
  if (frame < 0) frame += count;
  if (!QJL_G3DCurveGetNowTranslationLoop(mv->curve, out, (u32)frame)) return false;
  if (const VEC_Vec *offset = GymKeslaeka_GetObjectOffset(mv->slot)) VEC_Add(out, offset, out);
  return true;
}

// The frame is not wrapped here, only when it is read, so it can be compared with the row's end.
// From 0 to 120 the mover finishes on its 120th step, and so does 120 to 0.
void GymKeslaeka_AdvanceMover(Mover *mv) {
  mv->current += mv->backward ? -1 : 1;
  const s32 end = (s32)mv->row->end;
  if (mv->backward ? end >= mv->current : mv->current >= end) mv->finished = 1;
}

void GymKeslaeka_UpdatePlayerMover(MoveWork *m) {
  Mover *mv = &m->movers[0];
  // The mover finishes at the end of a call, so this pause comes on a later one, while another
  // mover or a sound still holds the event in step 1.
  if (mv->finished) {
    ForActorAnms(m, KESLAEKA_STATUE, [](u32, FieldExpObjAnm *anm) { FieldExpObjAnm_SetPaused(anm, TRUE); });
    return;
  }
  VEC_Vec pos;
  if (NextPosition(mv, &pos)) FieldPlayer_SetWPos(m->player, &pos);
  // Advances even when no position could be read, so the ride always reaches its end.
  GymKeslaeka_AdvanceMover(mv);
}

// A trainer who was not found is skipped, but his mover still runs, so the event can finish.
void GymKeslaeka_UpdateActorMover(Mover *mv) {
  if (mv->finished) return;
  VEC_Vec pos;
  if (NextPosition(mv, &pos) && mv->actor) {
    SetActorWPosValue(mv->actor, &pos);
    // From fixed point to whole units, then to cells of 16: 0x58000 is 88 units and lies in cell
    // 5.
    SetActorGPosX(mv->actor, (pos.x >> 12) / 16);
    SetActorGPosY(mv->actor, (pos.y >> 12) / 16);
    SetActorGPosZ(mv->actor, (pos.z >> 12) / 16);
  }
  GymKeslaeka_AdvanceMover(mv);
}

void GymKeslaeka_UpdateOtherMovers(MoveWork *m) {
  // The second trainer is looked at only when the row also uses a first.
  if (m->row->uses1 != 1) return;
  Mover *a = &m->movers[1];
  GymKeslaeka_UpdateActorMover(a);
  if (a->finished && a->animSlot != NO_SLOT)
    ForActorAnms(m, a->animSlot, [](u32, FieldExpObjAnm *anm) { FieldExpObjAnm_SetPaused(anm, TRUE); });
  if (m->row->uses2 == 1) GymKeslaeka_UpdateActorMover(&m->movers[2]);
}

void GymKeslaeka_PlayMoveSounds(MoveWork *m) {
  if (m->counter == 5) QJL_SndSEPlay(SE_START);
  if (m->counter == 10) QJL_SndSEPlay(SE_RUN);
}

void GymKeslaeka_UpdateCamera(MoveWork *m) {
  if (!IsRiseToTop(m)) return;
  // Signed, so for a short curve L - 90 goes below zero and matches nothing instead of wrapping.
  // With L = 300 the cues fall on calls 210, 220, 230 and 270.
  const s64 c = m->counter, L = GymKeslaeka_GetMoverLength(m);
  FieldCamera *camera = Field_GetCameraSystem(m->field);
  if (c == L - 90 && m->soundCounter <= 1) {
    QJL_SndStop();
    QJL_SndSEPlay(SE_RISE);
    m->soundCounter++;
  }
  if (c == L - 80 && camera) {
    // The camera's own settings are read before they are replaced, so the last cue can put them
    // back.
    m->savedDefaults = (u16)FieldCamera_GetDefaultsIndex(camera);
    m->savedBind = FieldCamera_GetRefBind(camera);
    FieldCamera_SetDefaultsIndex(camera, TOP_CAMERA_DEFAULTS);
  }
  if (c == L - 70 && m->soundCounter <= 1) {
    QJL_SndSEPlay(SE_TOP);
    m->soundCounter++;
  }
  if (c == L - 30 && camera) {
    FieldCamera_SetRefBind(camera, m->savedBind);
    FieldCamera_EnableDelay(camera);
    FieldCamera_SetDefaultsIndex(camera, m->savedDefaults);
  }
}

void GymKeslaeka_ShakeCamera(Field *field) {
  FieldCameraShakeParam p{};
  p.amplitudeX = 1;
  p.amplitudeY = 2;
  p.cyclesLeft = 4;
  p.cyclesAtStart = 4;
  p.cycleFrames = 3;
  p.mode = CAMERA_SHAKE_TARGET;
  if (FieldTask *task = FieldCameraShakeTask_Create(field, &p))
    FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

// With L = 200 a thud row shakes at call 185 and thuds at 188; other rows sound at 195. The rise
// to the top thuds without the shake.
void GymKeslaeka_PlayEndSounds(MoveWork *m) {
  const s64 c = m->counter, L = GymKeslaeka_GetMoverLength(m);
  if (m->row->thud) {
    if (c == L - 15 && !IsRiseToTop(m)) GymKeslaeka_ShakeCamera(m->field);
    if (c == L - 12) {
      QJL_SndStop();
      QJL_SndSEPlay(SE_THUD);
    }
  } else if (c == L - 5) {
    QJL_SndStop();
    QJL_SndSEPlay(SE_RISE);
  }
}

// Directions 0 and 1 go up and down a tier and stop at the ends. The other two swap column 2 with
// 0 or with 1.
void GymKeslaeka_MoveState(MoveWork *m) {
  GymKeslaekaSave *s = m->save;
  switch (m->direction) {
  case 0:
    if ((u32)s->tier + 1 < KESLAEKA_TIERS) s->tier++;
    break;
  case 1:
    if (s->tier > 0) s->tier--;
    break;
  case 2: s->column = s->column == 2 ? 0 : 2; break;
  default: s->column = s->column == 2 ? 1 : 2; break;
  }
}

// Each mover's curve must be loaded or null, also when the start failed part of the way. Clearing
// the pointer makes a second call harmless.
void FreeCurves(MoveWork *m) {
  for (Mover &mv : m->movers) {
    if (mv.curve) QJL_G3DCurveFree(mv.curve);
    mv.curve = nullptr;
  }
}

// Every object keeps the statue's frame of animation 0.
void GymKeslaeka_EndMove(MoveWork *m) {
  const FX_fx32 frame = FieldExpObj_GetAnmFrame(m->set, KESLAEKA_SLOT, KESLAEKA_STATUE, 0);
  // These are the frames GymKeslaeka_InitObjects starts from when the gym is next set up.
  for (u32 i = 0; i < KESLAEKA_OBJECTS; i++) m->save->frame[m->gimmick->objects[i].actor] = frame;
  FreeCurves(m);
}

BOOL GymKeslaeka_MoveEventCallback(GameEvent *event, int *seq, void *data) {
  auto *m = (MoveWork *)data;
  // Once the gym has been left, the event ends without using its old pointers; the curves lay on
  // the heap that GymKeslaeka_End deletes.
  if (GymKeslaeka_GetWork(GSYS_GetField(event->system)) != m->gimmick) return TRUE;
  switch (*seq) {
  case 0:
    if (!m->gimmick->heapExists || !GymKeslaeka_StartMove(m)) {
      if (!m->gimmick->heapExists) std::fprintf(stderr, "qzport: statue gym: no gym heap; the move does not start\n");
      FreeCurves(m);
      return TRUE;
    }
    *seq = 1;
    [[fallthrough]];
  case 1:
    m->counter++;
    GymKeslaeka_PlayMoveSounds(m);
    GymKeslaeka_UpdatePlayerMover(m);
    GymKeslaeka_UpdateOtherMovers(m);
    GymKeslaeka_UpdateCamera(m);
    GymKeslaeka_PlayEndSounds(m);
    // All three movers must have finished and no sound may still be playing, so an arrival sound
    // is heard out.
    if (m->movers[0].finished && m->movers[1].finished && m->movers[2].finished && !QJL_SndPlayerIsActiveAny())
      *seq = 2;
    return FALSE;
  case 2: {
    *seq = 3;
    GameSystem *gs = event->system;
    // A work of 1 asks for that tier's button to be pressed on arrival. The step is already 3 by
    // now, so the move goes on from there once the chained event is over. At most one button is
    // pressed in a move, the lower tier's first.
    if (*EventWork_GetWkPtr(m->eventWork, KESLAEKA_BUTTON_WORK + 1) == 1)
      GameEvent_ChainNext(event, GymKeslaeka_CreateButtonEvent(gs, 1));
    else if (*EventWork_GetWkPtr(m->eventWork, KESLAEKA_BUTTON_WORK + 2) == 1)
      GameEvent_ChainNext(event, GymKeslaeka_CreateButtonEvent(gs, 2));
    else
      QJL_SndSEPlay(SE_ARRIVE);
    return FALSE;
  }
  case 3:
    // The place changes first, as the stage and the picture are both worked out from it. A chained
    // press has been recorded by now and counts too.
    GymKeslaeka_MoveState(m);
    GymKeslaeka_SetVarsOfStage(GymKeslaeka_GetStage(m->eventWork, m->save->tier, m->save->column), m->eventWork);
    GymKeslaeka_ShowState(m->gimmick);
    *seq = 4;
    return FALSE;
  default:
    GymKeslaeka_EndMove(m);
    return TRUE;
  }
}

GameEvent *GymKeslaeka_CreateEvent(GameSystem *gameSystem, GymKeslaekaWork *w, u16 direction) {
  GymKeslaekaSave *s = w->save;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GymKeslaeka_MoveEventCallback, sizeof(MoveWork));
  auto *m = (MoveWork *)event->work;
  m->gimmick = w;
  m->field = w->field;
  m->eventWork = w->eventWork;
  m->actors = Field_GetActorSystem(w->field);
  m->set = w->set;
  m->player = Field_GetPlayer(w->field);
  m->direction = direction;
  // Twelve rows a tier, four a column. Tier 1, column 2, direction 3 is row 12 + 8 + 3 = 23; a
  // larger direction would run into the next column's rows.
  m->row = &sGymKeslaekaSteps[s->tier * 12 + s->column * 4 + direction];
  m->save = s;
  return event;
}

}  // namespace

GameEvent *GymKeslaeka_CreateMoveEvent(GameSystem *gameSystem, u16 direction) {
  if (direction >= KESLAEKA_DIRECTIONS) return nullptr;
  GymKeslaekaWork *w = GymKeslaeka_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  // These limits keep the row index inside the step table; null means no move can be made from
  // here.
  if (!w || w->save->tier >= KESLAEKA_TIERS || w->save->column >= KESLAEKA_COLUMNS) return nullptr;
  return GymKeslaeka_CreateEvent(gameSystem, w, direction);
}

}  // namespace QZ_NS
