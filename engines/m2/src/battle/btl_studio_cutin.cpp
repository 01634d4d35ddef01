// The film studio's cut-ins. A script is outside input: one too short for
// its header and a step, or none found, plays nothing; a step naming a
// command, motion, nudge, actor or direction past its table ends the script
// there; a move of 0 frames puts the picture at its end at once.
#include "m2/btl_studio_cutin.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"

namespace QZ_NS {

// Bits 0-11 the film, 12-21 the scene, 22-31 the variant; the position is
// the script's member.
QZ_MACHDATA static u32 sCutins[CUTIN_INDEX_ENTRIES] = {};
// Cutin_FindScript returns a position in this table as the archive member to load, so moving an
// entry makes it play another script.
QZ_ASSET(QZ_GAME_CODE, "btl_studio_cutin_sCutins", sCutins, "u32")
QZ_MACHDATA static ClActSurfaceSetup sSurfaceSetup = {};
QZ_ASSET(QZ_GAME_CODE, "btl_studio_cutin_sSurfaceSetup", sSurfaceSetup, "s16*4,u32*2")

namespace {

enum : u32 {
  CENTRE_X = 128,
  CENTRE_Y = 96,
  CENTRE_MOVE = 256,
  // Cutin_GetDistMove divides by this after multiplying by 4096, which keeps the sum in whole
  // numbers.
  DIAGONAL_DIVISOR = 4675,  // d / (4675 / 4096), about 0.876 d
  ACCEL_SPEED = 204800,     // 50 pixels a frame
  NUDGE_PIXELS = 10,
  NUDGE_FRAMES = 10,
  FADE_OBJ_KIND = 2,
  FADE_OBJ_BYTES = 480,
  MOTION_KINDS = 2,
  NUDGE_KINDS = 4,
  DIRECTIONS = 8,
};

// An entry of 0x00803005 unpacks to film 5, scene 3, variant 2.
u32 EntryFilm(u32 e) { return e & 0xFFF; }
u32 EntryScene(u32 e) { return e >> 12 & 0x3FF; }
u32 EntryVariant(u32 e) { return e >> 22; }
// Words are 16 bits wide and counted from the start of the rules; word 0 is the film. Copying the
// bytes avoids needing an aligned pointer. There is no length to check against, so the caller must
// bound the index.
u16 RulesWord(const void *rules, u32 word) {
  u16 v;
  std::memcpy(&v, (const u8 *)rules + 2 * word, 2);
  return v;
}

// Direction d as unit signs per axis: 0 down, 1 up, 2 left, 3 right, then
// up-left, up-right, down-left, down-right.
const s8 kDirX[DIRECTIONS] = {0, 0, -1, 1, -1, 1, -1, 1};
// Directions 4 and up move on both axes, which is why Cutin_GetDistMove shortens their step.
// Positive y is down the screen.
const s8 kDirY[DIRECTIONS] = {1, -1, 0, 0, -1, -1, 1, 1};

// Null for a number past the array, and also while no pictures are loaded, so callers must test
// the result.
ClActor *Actor(ZuridovuCutin *c, u32 n) { return n < CUTIN_ACTORS ? c->actors[n] : nullptr; }

void ActorPos(ZuridovuCutin *c, u32 n, s32 *x, s32 *y) {
  // A missing actor counts as standing at 0, 0, which lets a move run its full number of frames
  // with no picture.
  s16 ax = 0, ay = 0;
  if (ClActor *a = Actor(c, n)) ClActor_GetSurfacePos(a, &ax, &ay, 0);
  *x = ax;
  *y = ay;
}

// Placed, its sequence the actor's number, shown.
void ShowActor(ZuridovuCutin *c, u32 n, s32 x, s32 y, BOOL first) {
  ClActor *a = Actor(c, n);
  if (!a) return;
  ClActor_SetSurfacePos(a, (s16)x, (s16)y, 0);
  // Only the first frame of a move sets the sequence and shows the actor; later frames just move
  // it.
  if (!first) return;
  ClActor_SetSequence(a, (u16)n);
  ClActor_SetVisible(a, TRUE);
}

// ---------------------------------------------------------------- motions

void LinearGetPos(const CutinMotion *m, s32 *x, s32 *y) {
  *x = m->linear.x;
  *y = m->linear.y;
}
// The position has 12 fraction bits, so 524288 becomes pixel 128.
void AccelGetPos(const CutinMotion *m, s32 *x, s32 *y) {
  *x = m->accel.pos.x >> 12;
  *y = m->accel.pos.y >> 12;
}

// The start comes from Cutin_GetCenterMove, so a picture that isn't at the centre jumps to the far
// side before it slides in.
void LinearInit(CutinMotion *m, s32 x, s32 y, u32 dir, u32 frames) {
  s32 sx, sy, ex, ey;
  Cutin_GetCenterMove(x, y, dir, &sx, &sy, &ex, &ey);
  LinearMotion_Init(&m->linear, sx, sy, ex, ey, frames);
}
// Unlike LinearInit, this starts from where the picture stands and only works out the end.
void LinearInitDist(CutinMotion *m, s32 x, s32 y, u32 dir, u32 frames, u32 dist) {
  s32 ex, ey;
  Cutin_GetDistMove(x, y, dir, dist, &ex, &ey);
  LinearMotion_Init(&m->linear, x, y, ex, ey, frames);
}
void AccelInit(CutinMotion *m, s32 x, s32 y, u32 dir, u32 frames) {
  s32 sx, sy, ex, ey;
  Cutin_GetCenterMove(x, y, dir, &sx, &sy, &ex, &ey);
  AccelMotion_Init(&m->accel, sx, sy, ex, ey, ACCEL_SPEED, frames);
}
void AccelInitDist(CutinMotion *m, s32 x, s32 y, u32 dir, u32 frames, u32 dist) {
  s32 ex, ey;
  Cutin_GetDistMove(x, y, dir, dist, &ex, &ey);
  AccelMotion_Init(&m->accel, x, y, ex, ey, ACCEL_SPEED, frames);
}

// One kind of motion. Update moves one frame on and returns TRUE once the end is reached; pos
// gives the place in whole pixels.
struct MoveFuncs {
  void (*init)(CutinMotion *, s32, s32, u32, u32);
  void (*initDist)(CutinMotion *, s32, s32, u32, u32, u32);
  BOOL (*update)(CutinMotion *);
  void (*pos)(const CutinMotion *, s32 *, s32 *);
};
// Argument 1 of the move commands is the row number, so rows can't be reordered without changing
// what scripts play.
QZ_MACHDATA MoveFuncs sMoveFuncs[MOTION_KINDS] = {
    {LinearInit, LinearInitDist, Cutin_LinearUpdate, LinearGetPos},
    {AccelInit, AccelInitDist, Cutin_AccelUpdate, AccelGetPos},
};

// ---------------------------------------------------------------- nudges

void NudgeInit(CutinNudge *n, s32 x, s32 y, s32 dx, s32 dy) {
  // Only the two ends are set. The phase is left alone, so the caller must have cleared the nudge
  // first.
  n->startX = x;
  n->startY = y;
  n->endX = x + dx;
  n->endY = y + dy;
}
void NudgeUpInit(CutinNudge *n, s32 x, s32 y) { NudgeInit(n, x, y, 0, -(s32)NUDGE_PIXELS); }
void NudgeDownInit(CutinNudge *n, s32 x, s32 y) { NudgeInit(n, x, y, 0, NUDGE_PIXELS); }
void NudgeLeftInit(CutinNudge *n, s32 x, s32 y) { NudgeInit(n, x, y, -(s32)NUDGE_PIXELS, 0); }
void NudgeRightInit(CutinNudge *n, s32 x, s32 y) { NudgeInit(n, x, y, NUDGE_PIXELS, 0); }

// Goes out 10 pixels and comes back, and returns TRUE only when back at the start. Setting up each
// leg takes a call of its own and each leg takes 10 more, so a nudge needs 1 + 10 + 1 + 10 = 22
// calls.
BOOL NudgeUpdate(CutinNudge *n) {
  // Cutin_LinearUpdate touches only the linear member, so the cast holds as long as that member
  // lies at the start of CutinMotion.
  CutinMotion *m = (CutinMotion *)&n->linear;
  switch (n->phase) {
  case 0:
    LinearMotion_Init(&n->linear, n->startX, n->startY, n->endX, n->endY, NUDGE_FRAMES);
    n->phase = 1;
    return FALSE;
  case 1:
    if (Cutin_LinearUpdate(m)) n->phase = 2;
    return FALSE;
  case 2:
    // The return leg begins exactly where the first ended, so the picture rests there for this one
    // frame.
    LinearMotion_Init(&n->linear, n->endX, n->endY, n->startX, n->startY, NUDGE_FRAMES);
    n->phase = 3;
    return FALSE;
  default:
    return Cutin_LinearUpdate(m);
  }
}
void NudgeGetPos(const CutinNudge *n, s32 *x, s32 *y) {
  *x = n->linear.x;
  *y = n->linear.y;
}

struct NudgeFuncs {
  void (*init)(CutinNudge *, s32, s32);
  BOOL (*update)(CutinNudge *);
  void (*pos)(const CutinNudge *, s32 *, s32 *);
};
QZ_MACHDATA NudgeFuncs sNudgeFuncs[NUDGE_KINDS] = {
    {NudgeUpInit, NudgeUpdate, NudgeGetPos},
    {NudgeDownInit, NudgeUpdate, NudgeGetPos},
    {NudgeLeftInit, NudgeUpdate, NudgeGetPos},
    {NudgeRightInit, NudgeUpdate, NudgeGetPos},
};

// ---------------------------------------------------------------- commands

BOOL Move(ZuridovuCutin *c, u16 *sub, const u16 *args, BOOL distance) {
  // The row is used without a check here; StepRuns has already turned away kinds past the table.
  const MoveFuncs &f = sMoveFuncs[args[1]];
  const u32 actor = args[0];
  s32 x, y;
  switch (*sub) {
  case 0:
    ActorPos(c, actor, &x, &y);
    if (distance) f.initDist(&c->motion, x, y, args[2], args[3], args[4]);
    else f.init(&c->motion, x, y, args[2], args[3]);
    // The first update runs in the same call as the set-up, so the picture first appears one frame
    // into its path. Its result can be ignored, because a finished motion returns TRUE again on
    // the next call.
    f.update(&c->motion);
    f.pos(&c->motion, &x, &y);
    ShowActor(c, actor, x, y, TRUE);
    *sub = 1;
    return FALSE;
  case 1:
    // The step doesn't end yet: the end position is still drawn below, and the following call
    // returns TRUE. A move of 10 frames thus holds the script for 11 calls.
    if (f.update(&c->motion)) *sub = 2;
    f.pos(&c->motion, &x, &y);
    ShowActor(c, actor, x, y, FALSE);
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL Cutin_CmdMove(ZuridovuCutin *c, u16 *sub, const u16 *args) { return Move(c, sub, args, FALSE); }
BOOL Cutin_CmdMoveDist(ZuridovuCutin *c, u16 *sub, const u16 *args) { return Move(c, sub, args, TRUE); }

BOOL Cutin_CmdSetVisible(ZuridovuCutin *c, u16 *, const u16 *args) {
  if (ClActor *a = Actor(c, args[0])) ClActor_SetVisible(a, args[1] != 0);
  return TRUE;
}

BOOL Cutin_CmdNudge(ZuridovuCutin *c, u16 *sub, const u16 *args) {
  const NudgeFuncs &f = sNudgeFuncs[args[1]];
  const u32 actor = args[0];
  s32 x, y;
  switch (*sub) {
  case 0:
    // Clearing puts the phase back to 0. Without it a second nudge would start in the last phase
    // of the one before.
    std::memset(&c->nudge, 0, sizeof c->nudge);
    ActorPos(c, actor, &x, &y);
    f.init(&c->nudge, x, y);
    c->nudge.linear.x = x;
    c->nudge.linear.y = y;
    f.update(&c->nudge);
    f.pos(&c->nudge, &x, &y);
    ShowActor(c, actor, x, y, TRUE);
    *sub = 1;
    return FALSE;
  case 1:
    if (f.update(&c->nudge)) *sub = 2;
    f.pos(&c->nudge, &x, &y);
    ShowActor(c, actor, x, y, FALSE);
    return FALSE;
  default:
    return TRUE;
  }
}

BOOL Cutin_CmdLoadResources(ZuridovuCutin *c, u16 *sub, const u16 *args) {
  if (*sub == 0) {
    // Cutin_LoadResources overwrites the handles without freeing them, so the old set has to go
    // first. Freeing and loading fall in two separate calls.
    Cutin_UnloadResources(c);
    *sub = 1;
    return FALSE;
  }
  // Eight arguments hold two sets of four, in the order palette, characters, cells, animations.
  // Gender 1 takes the second set.
  const u16 *set = args + (c->gender == 1 ? 4 : 0);
  Cutin_LoadResources(c, set[0], set[1], set[2], set[3]);
  return TRUE;
}

BOOL Cutin_CmdWait(ZuridovuCutin *c, u16 *, const u16 *args) {
  if (c->waitCounter >= args[0]) {
    // Cleared so that the next wait counts from 0. An argument of 2 returns TRUE on the third
    // call, and 0 on the first.
    c->waitCounter = 0;
    return TRUE;
  }
  c->waitCounter++;
  return FALSE;
}

// The scene's block of the rules: a slot below 10 picks a line (argument 1
// 0 before, 1 after), else the choice's line (argument 1 not 0) or its
// reply. A word past the scene's block names no message.
u32 MessageWord(const ZuridovuCutin *c, const u16 *args) {
  // With argument 0 at 3, the line before is word 6 + 3 = 9 and the line after is word 19.
  // Otherwise, for choice 2, the reply is word 36 + 12 = 48 and the choice's line is word 49.
  if (args[0] < 10) return 6u + 10u * args[1] + args[0];
  return (args[1] ? 37u : 36u) + 6u * c->choice;
}

BOOL Cutin_CmdPrintMessage(ZuridovuCutin *c, u16 *sub, const u16 *args) {
  if (*sub == 0) {
    const u32 word = MessageWord(c, args);
    *sub = 1;
    // Tested before the rules are read, as RulesWord has no bound of its own. A message that can't
    // be named ends the step at once, and the script goes on.
    if (!c->rules || c->scene >= CUTIN_RULES_SCENES || word >= CUTIN_RULES_SCENE_WORDS) return TRUE;
    c->message = RulesWord(c->rules, CUTIN_RULES_SCENE_WORD + CUTIN_RULES_SCENE_WORDS * c->scene + word);
    Btlv_StringParam param;
    Btlv_StringParam_Setup(&param, CUTIN_MSG_KIND, c->message);
    BtlvCore_StartMsg(c->viewCore, &param);
    return FALSE;
  }
  // Later calls only poll, holding the script on this step until the view core reports the message
  // finished.
  return BtlvCore_WaitMsg(c->viewCore);
}

// Starts hiding the message window on the first call, then holds the script until that is done.
BOOL Cutin_CmdViewEffect(ZuridovuCutin *c, u16 *sub, const u16 *) {
  if (*sub == 0) {
    BtlvCore_StartHideMsgWin(c->viewCore);
    *sub = 1;
    return FALSE;
  }
  return BtlvCore_WaitHideMsgWin(c->viewCore);
}

BOOL Cutin_CmdPlaySE(ZuridovuCutin *, u16 *, const u16 *args) {
  QJL_SndSEPlay(args[0]);
  return TRUE;
}
// Holds the script while any sound player is active, not just the sound this script started.
BOOL Cutin_CmdWaitSound(ZuridovuCutin *, u16 *, const u16 *) { return !QJL_SndPlayerIsActiveAny(); }
BOOL Cutin_CmdStopSound(ZuridovuCutin *, u16 *, const u16 *) {
  QJL_SndStop();
  return TRUE;
}

// A step's first word is the position in this table. StepRuns checks arguments by the same
// numbers, so a command that moves here must move there too.
QZ_MACHDATA CutinCommand sCommands[CUTIN_COMMANDS] = {
    Cutin_CmdMove,       Cutin_CmdMoveDist,  Cutin_CmdSetVisible, Cutin_CmdNudge,
    Cutin_CmdLoadResources, Cutin_CmdWait,   Cutin_CmdPrintMessage, Cutin_CmdViewEffect,
    Cutin_CmdPlaySE,     Cutin_CmdWaitSound, Cutin_CmdStopSound,
};

// A step whose command, actor, motion, nudge or direction lies past its
// table can't run.
BOOL StepRuns(u32 command, const u16 *args) {
  switch (command) {
  case 0:
  case 1:
    return args[0] < CUTIN_ACTORS && args[1] < MOTION_KINDS && args[2] < DIRECTIONS;
  case 2:
    return args[0] < CUTIN_ACTORS;
  case 3:
    return args[0] < CUTIN_ACTORS && args[1] < NUDGE_KINDS;
  default:
    // The remaining commands use no argument as an index into the tables here, so the command
    // number alone is checked.
    return command < CUTIN_COMMANDS;
  }
}

// The script of the player's film and scene, or none when there is none or
// it is too short for a step.
void Load(ZuridovuCutin *c) {
  // Word 0 of the rules is the film. Null rules are treated like a film with no script.
  const u16 member = c->rules ? Cutin_FindScript(RulesWord(c->rules, 0), c->scene) : (u16)CUTIN_NONE;
  if (member == CUTIN_NONE) {
    c->state = CUTIN_STATE_FINISH;
    return;
  }
  c->script = CutinScript_Load(member, c->heap);
  if (CutinScript_GetStepCount(c->script) == 0) {
    // The script just loaded stays in the player; Finish frees it on the next call.
    c->state = CUTIN_STATE_FINISH;
    return;
  }
  // Header words 3 to 6 name the first picture set and words 7 to 10 the set for gender 1, in the
  // order Cutin_LoadResources takes them.
  const u32 first = c->gender == 1 ? 7 : 3;
  Cutin_LoadResources(c, CutinScript_GetHeader(c->script, first), CutinScript_GetHeader(c->script, first + 1),
                      CutinScript_GetHeader(c->script, first + 2), CutinScript_GetHeader(c->script, first + 3));
  c->state = CUTIN_STATE_FETCH;
}

void Fetch(ZuridovuCutin *c) {
  const u32 command = CutinScript_GetStepValue(c->script, c->step, 0);
  for (u32 i = 0; i < CUTIN_ARGS; i++) c->args[i] = CutinScript_GetStepValue(c->script, c->step, 1 + i);
  // Commands keep their progress here, so it must be 0 for the new one to begin with its set-up.
  c->subState = 0;
  // This check has to come before the command table is indexed and before a command uses its
  // arguments.
  if (!StepRuns(command, c->args)) {
    c->state = CUTIN_STATE_FINISH;
    return;
  }
  c->command = sCommands[command];
  c->state = CUTIN_STATE_RUN;
}

void Finish(ZuridovuCutin *c) {
  Cutin_UnloadResources(c);
  if (c->script) CutinScript_Free(c->script);
  // Cleared so that ZuridovuCutin_Delete doesn't free the script a second time.
  c->script = nullptr;
  c->done = TRUE;
}

} // namespace

// ---------------------------------------------------------------- motions

void LinearMotion_Init(CutinLinear *m, s32 startX, s32 startY, s32 endX, s32 endY, u32 frames) {
  m->x = startX;
  m->y = startY;
  m->startX = startX;
  m->startY = startY;
  m->endX = endX;
  m->endY = endY;
  // A motion of no frames has no steps: its first update puts it at its end.
  m->stepX = frames ? (s32)(((s64)(endX - startX) * 4096) / (s64)frames) : 0;
  // Steps have 12 fraction bits. Going 100 pixels in 3 frames gives 409600 / 3 = 136533, which
  // puts the picture at 33, then 66, then exactly 100, because the last update takes the end
  // itself.
  m->stepY = frames ? (s32)(((s64)(endY - startY) * 4096) / (s64)frames) : 0;
  m->counter = 0;
  m->frames = frames;
}

BOOL Cutin_LinearUpdate(CutinMotion *mo) {
  CutinLinear *m = &mo->linear;
  // Frames is tested first because 0 - 1 would wrap to a huge unsigned count. The counter stops
  // one short of frames, so further calls keep returning TRUE at the end position.
  if (m->frames && m->counter < m->frames - 1) {
    m->counter++;
    // Worked out from the start each time rather than added up, so rounding never builds up from
    // frame to frame. The 64-bit product leaves room for long moves.
    m->x = m->startX + (s32)(((s64)m->stepX * m->counter) >> 12);
    m->y = m->startY + (s32)(((s64)m->stepY * m->counter) >> 12);
    return FALSE;
  }
  m->x = m->endX;
  m->y = m->endY;
  return TRUE;
}

void AccelMotion_Init(CutinAccel *m, s32 startX, s32 startY, s32 endX, s32 endY, FX_fx32 speed, u32 frames) {
  VEC_Set(&m->start, startX * 4096, startY * 4096, 0);
  VEC_Set(&m->end, endX * 4096, endY * 4096, 0);
  m->pos = m->start;
  VEC_Vec diff;
  VEC_Subtract(&m->end, &m->start, &diff);
  VEC_Normalize(&diff, &m->dir);
  m->speed = speed;
  m->counter = 0;
  m->frames = frames;
  m->accel = 0;
  // Zero frames would make the divisor below 0. The update puts such a motion at its end without
  // using the acceleration.
  if (!frames) return;
  // a = 2 (D - v n) / n², so that the picture covers D in exactly n frames.
  const s64 distance = VEC_Distance(&m->end, &m->start);
  // For 256 pixels in 10 frames at 50 pixels a frame this is 2 * (256 - 500) = -488, and dividing
  // by 100 gives -4.88: the picture starts fast and slows down. It turns positive when the
  // starting speed alone would fall short.
  const s64 num = 2 * (distance - (s64)speed * frames);
  const s64 den = (s64)frames * frames * 4096;
  // FX_Div takes 32-bit values. From 725 frames on the divisor no longer fits, so the same
  // quotient is taken in 64 bits.
  if (num >= INT32_MIN && num <= INT32_MAX && den <= INT32_MAX) m->accel = FX_Div((FX_fx32)num, (FX_fx32)den);
  else m->accel = (FX_fx32)((num * 4096) / den);
}

BOOL Cutin_AccelUpdate(CutinMotion *mo) {
  CutinAccel *m = &mo->accel;
  if (m->frames && m->counter < m->frames - 1) {
    m->counter++;
    const FX_fx32 t = (FX_fx32)(m->counter * 4096);
    // Distance along the path is v t + a t² / 2. With 50 and -4.88, frame 5 lies at 250 - 61 = 189
    // pixels from the start.
    const FX_fx32 s = FX_Mul(m->speed, t) + FX_Mul(m->accel, (FX_fx32)((s64)m->counter * m->counter * 4096)) / 2;
    VEC_MultAdd(s, &m->dir, &m->start, &m->pos);
    return FALSE;
  }
  // The exact end replaces the last computed point, so rounding in the fixed-point sums can't
  // leave the picture short of it.
  m->pos = m->end;
  return TRUE;
}

void Cutin_GetCenterMove(s32 x, s32 y, u32 direction, s32 *startX, s32 *startY, s32 *endX, s32 *endY) {
  const s32 dx = kDirX[direction % DIRECTIONS] * (s32)CENTRE_MOVE, dy = kDirY[direction % DIRECTIONS] * (s32)CENTRE_MOVE;
  // Only an exact match with the centre counts as leaving. Direction 3 then runs from x 128 to
  // 384; from anywhere else the same direction runs from -128 to 128.
  if (x == (s32)CENTRE_X && y == (s32)CENTRE_Y) {
    // From the centre, off the screen.
    *startX = x;
    *startY = y;
    *endX = x + dx;
    *endY = y + dy;
    return;
  }
  // Into the centre from 256 pixels away on the other side.
  *endX = CENTRE_X;
  *endY = CENTRE_Y;
  *startX = (s32)CENTRE_X - dx;
  *startY = (s32)CENTRE_Y - dy;
}

void Cutin_GetDistMove(s32 x, s32 y, u32 direction, u32 distance, s32 *endX, s32 *endY) {
  const u32 d = direction % DIRECTIONS;
  // On a diagonal both axes move by the shortened step. A distance of 100 gives 409600 / 4675 = 87
  // pixels on each, rounded towards zero.
  const s32 step = d < 4 ? (s32)distance : (s32)(((s64)distance * 4096) / DIAGONAL_DIVISOR);
  *endX = x + kDirX[d] * step;
  *endY = y + kDirY[d] * step;
}

// ---------------------------------------------------------------- the script

u16 Cutin_FindScript(u32 film, u32 scene) {
  // The variant isn't compared, so the first entry with this film and scene is taken. The film is
  // cut to the 12 bits an entry can hold.
  for (u32 i = 0; i < CUTIN_INDEX_ENTRIES; i++)
    if (EntryFilm(sCutins[i]) == (film & 0xFFF) && EntryScene(sCutins[i]) == scene) return (u16)i;
  return CUTIN_NONE;
}

CutinScript *CutinScript_Load(u32 member, HeapID heap) {
  CutinScript *s = (CutinScript *)QJL_HeapAlloc(heap, sizeof(CutinScript), TRUE);
  // The length is in bytes while the data is read as 16-bit words, so the readers below double
  // their index before comparing.
  s->data = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(CUTIN_SCRIPT_ARC, member, TRUE, heap, &s->length);
  return s;
}

u16 CutinScript_GetHeader(const CutinScript *s, u32 word) {
  // Word n needs 2n + 2 bytes to be present; a word past the end of the script reads as 0.
  return 2 * word + 2 <= s->length ? s->data[word] : 0;
}

u16 CutinScript_GetStepValue(const CutinScript *s, u32 step, u32 word) {
  // A step is its command word followed by its arguments, so word 0 is the command and word 1 the
  // first argument.
  const u32 at = CUTIN_HEADER_WORDS + CUTIN_STEP_WORDS * step + word;
  return 2 * at + 2 <= s->length ? s->data[at] : 0;
}

u32 CutinScript_GetStepCount(const CutinScript *s) {
  const u32 header = 2 * CUTIN_HEADER_WORDS, step = 2 * CUTIN_STEP_WORDS;
  // The division drops an incomplete step at the end. A null script counts as having none.
  return s && s->length >= header + step ? (s->length - header) / step : 0;
}

void CutinScript_Free(CutinScript *s) {
  // The data goes first, since the pointer to it is inside the struct freed next.
  QJL_HeapFree(s->data);
  QJL_HeapFree(s);
}

void Cutin_LoadResources(ZuridovuCutin *c, u32 palette, u32 chars, u32 cells, u32 anims) {
  // Returning here leaves loaded at FALSE, so Cutin_UnloadResources has nothing to do either.
  if (!c->unit) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(CUTIN_PICTURE_ARC, (HeapID)(c->heap | HEAPID_TAIL));
  c->charRes = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_MAIN, c->heap);
  c->plttRes = ClActSys_LoadPltt(arc, palette, CLACT_VRAM_MAIN, 0, c->heap);
  // The view's fades fade the pictures too.
  if (PaletteFade *fade = BtlvEffect_GetPaletteFade()) PaletteFade_LoadFromVRAM(fade, FADE_OBJ_KIND, 0, FADE_OBJ_BYTES);
  c->cellAnimRes = ClActSys_LoadCellAnims(arc, cells, anims, c->heap);
  G2dCellDataBank *bank = nullptr;
  c->cellData = QJL_G2DIOReadVCERArc(arc, cells, FALSE, &bank, c->heap);
  // The archive handle serves only the reads above and must stay open until the last of them.
  QJL_ArcToolFree(arc);
  // A negative handle means that load failed. Actors need all three resources, so without the full
  // set none are made and the script plays with no pictures.
  if (c->charRes >= 0 && c->plttRes >= 0 && c->cellAnimRes >= 0) {
    const ClActorSetup setup = {0, 0, 0, 0, 0};
    for (u32 i = 0; i < CUTIN_ACTORS; i++) {
      c->actors[i] = ClActor_Create(c->unit, (u16)c->charRes, (u16)c->plttRes, (u16)c->cellAnimRes, &setup, 0, c->heap);
      // Actors start hidden; a move, a nudge or the visibility command shows them.
      if (c->actors[i]) ClActor_SetVisible(c->actors[i], FALSE);
    }
  }
  // Set even after a partial failure, so that Cutin_UnloadResources frees whichever resources did
  // load.
  c->loaded = TRUE;
}

void Cutin_UnloadResources(ZuridovuCutin *c) {
  if (!c->loaded) return;
  // The actors were made from the resources below, so they are deleted before those are freed.
  for (u32 i = 0; i < CUTIN_ACTORS; i++) {
    if (c->actors[i]) ClActor_Delete(c->actors[i]);
    c->actors[i] = nullptr;
  }
  if (c->cellData) QJL_HeapFree(c->cellData);
  c->cellData = nullptr;
  if (c->cellAnimRes >= 0) ClActSys_FreeCellAnims((u32)c->cellAnimRes);
  if (c->charRes >= 0) ClActSys_FreeChars((u32)c->charRes);
  if (c->plttRes >= 0) ClActSys_FreePltt((u32)c->plttRes);
  // Handle 0 is a valid one, so -1 marks an empty place.
  c->cellAnimRes = c->charRes = c->plttRes = -1;
  c->loaded = FALSE;
}

// ---------------------------------------------------------------- the player

ZuridovuCutin *ZuridovuCutin_Create(HeapID heap) {
  ZuridovuCutin *c = (ZuridovuCutin *)QJL_HeapAlloc(heap, sizeof(ZuridovuCutin), TRUE);
  c->heap = heap;
  c->cellAnimRes = c->charRes = c->plttRes = -1;
  // Without the cell-actor system the cut-in runs with no pictures.
  if (ClActSys_Get()) {
    c->unit = ClActUnit_Create(CUTIN_ACTORS, 0, heap);
    c->renderer = ClActRenderer_Create(&sSurfaceSetup, 1, heap);
    ClActRenderer_SetCulling(c->renderer, TRUE);
    ClActUnit_SetRenderer(c->unit, c->renderer);
  }
  return c;
}

void ZuridovuCutin_Delete(ZuridovuCutin *c) {
  if (!c) return;
  // Deleted mid-script: its pictures go with it.
  Cutin_UnloadResources(c);
  if (c->script) CutinScript_Free(c->script);
  // The unit was given the renderer, so it is deleted before it.
  if (c->unit) ClActUnit_Delete(c->unit);
  if (c->renderer) ClActRenderer_Delete(c->renderer);
  QJL_HeapFree(c);
}

BOOL ZuridovuCutin_HasCutin(const void *rules, u32 scene, u32 ending) {
  if (!rules) return FALSE;
  const u32 film = RulesWord(rules, 0) & 0xFFF;
  for (u32 i = 0; i < CUTIN_INDEX_ENTRIES; i++) {
    const u32 e = sCutins[i];
    if (EntryFilm(e) != film || EntryScene(e) != scene) continue;
    const u32 v = EntryVariant(e);
    // Variant 1 plays for either outcome, variant 0 only when ending is 1, and variant 2 only when
    // it is not. The search goes on after a mismatch because one film and scene may have several
    // entries.
    if (v == 1 || (v == 0 && ending == 1) || (v == 2 && ending != 1)) return TRUE;
  }
  return FALSE;
}

// Needed before a script reaches a message or window command, as those pass the core on without a
// test. ZuridovuCutin_Delete doesn't free it.
void ZuridovuCutin_SetViewCore(ZuridovuCutin *c, BtlvCore *core) { c->viewCore = core; }

// Only sets up the player; the script is looked up and loaded by the next ZuridovuCutin_Main. The
// rules are kept by pointer and read again for each message, so they must outlive the cut-in.
void ZuridovuCutin_Start(ZuridovuCutin *c, const void *rules, u32 scene, u32 choice, u32 gender) {
  c->rules = rules;
  c->scene = (u8)scene;
  c->choice = (u8)choice;
  c->gender = (u8)gender;
  c->state = CUTIN_STATE_LOAD;
  c->done = FALSE;
  c->step = 0;
  c->waitCounter = 0;
}

// Meant to be called once a frame until done. Each call handles one state, so even a step whose
// command ends at once takes three calls: fetch, run, next.
void ZuridovuCutin_Main(ZuridovuCutin *c) {
  if (c->done) return;
  switch (c->state) {
  case CUTIN_STATE_LOAD:
    Load(c);
    break;
  case CUTIN_STATE_FETCH:
    Fetch(c);
    break;
  case CUTIN_STATE_RUN:
    if (c->command(c, &c->subState, c->args)) c->state = CUTIN_STATE_NEXT;
    break;
  case CUTIN_STATE_NEXT:
    c->step++;
    // After the last step the state becomes finish, and the pictures and script are released on
    // the call after this one.
    c->state = c->step >= CutinScript_GetStepCount(c->script) ? CUTIN_STATE_FINISH : CUTIN_STATE_FETCH;
    break;
  default:
    Finish(c);
    break;
  }
}

// Turns TRUE only once Finish has released the pictures and the script, not when the last command
// ends.
BOOL ZuridovuCutin_IsDone(const ZuridovuCutin *c) { return c->done; }

} // namespace QZ_NS
