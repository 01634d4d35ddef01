// The evolution scene's pictures: the pieces spiral that carries the old
// shape away and brings the new one back, the burst effect, and the view
// that draws the creature and performs the change.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/mcss.h"

struct G2dCharacterData;
struct G2dPaletteData;

namespace QZ_NS {

struct QJL_Bitmap;
struct Particle;
struct PartyVsk;

// Piece counts for the grid: 18 rows of 18 columns make 324 pieces. The rest count is one above
// the row count, 19, which is how many values a count of rows from 0 to 18 can take.
enum : u32 {
  EVO_PIECE_ROWS = 18,
  EVO_PIECE_COLUMNS = 18,
  EVO_PIECES = EVO_PIECE_ROWS * EVO_PIECE_COLUMNS,
  EVO_REST_ROWS = EVO_PIECE_ROWS + 1,
};

// Fade states of a piece set.
enum : u32 {
  EVO_FADE_IDLE = 0,
  EVO_FADE_GATHERED = 1,
  EVO_FADE_WHITENING = 2,
  EVO_FADE_WHITE = 3,
  EVO_FADE_RETURNED = 4,
  EVO_FADE_UNWHITENING = 5,
};

// Motion states and piece states.
enum : u32 {
  // Two separate sequences share this enum and both begin at 0, so a number means nothing without
  // its field: 2 is the spin when it stands in the set's `motion`, but a piece riding the helix
  // when it stands in that piece's `state`. The compiler won't object if the two are mixed up.
  EVO_MOTION_START = 0,
  EVO_MOTION_GATHER = 1,
  EVO_MOTION_SPIN = 2,
  EVO_MOTION_RETURN = 3,
  EVO_MOTION_DONE = 4,
  EVO_PIECE_WAITING = 0,
  EVO_PIECE_TO_HELIX = 1,
  EVO_PIECE_ON_HELIX = 2,
  EVO_PIECE_HOMEWARD = 3,
  EVO_PIECE_HOME = 4,
};

// One textured quad of the cut-up picture, with its own place in the movement. `home` is kept
// beside the current `position` because the way back needs a fixed place to end at, whatever the
// helix has done to the piece meanwhile. Positions are fixed point with 12 fraction bits, so 4096
// stands for 1.0.
struct EvolutionDemoPiece {
  FX_fx32 s0, s1, t0, t1;
  u8 alpha;
  // Corners are 16-bit fixed point with 12 fraction bits, which reaches only from -8.0 to just
  // under 8.0; anything larger has to come from the 32-bit position or from a scale.
  VEC_Fx16 vertices[4];
  u32 counter;
  VEC_Vec home;
  VEC_Vec direction;
  u32 helixAngle;
  FX_fx32 radius, height;
  VEC_Vec helix;
  u32 state;
  VEC_Vec position;
  VEC_Vec previous;
};

// A whole picture as pieces, with two state machines side by side: `fadeState` for the colour and
// `motion` for the movement. A change to one must leave the other's counters alone.
struct EvolutionDemoPieces {
  G2dCharacterData *characters;
  G2dPaletteData *palette;
  void *characterFile;
  void *paletteFile;
  QJL_Bitmap *bitmap;
  u32 texAddress, plttAddress;
  VEC_Vec base;
  u32 fadeState;
  // Room for sixteen 16-bit colours, one 4-bit palette. The blended colours have a place apart
  // from `palette`, so a new level can be worked out from the source colours instead of from an
  // already faded result.
  u16 faded[16];
  u16 fadeColor;
  // Kept as s16 although EvolutionDemoPieces_SetFade takes start, end, wait and step as s32, so
  // the arguments must fit in -32768 to 32767.
  s16 fadeStart, fadeEnd, fadeWait, fadeStep, fadeLevel, fadeWaitCounter;
  s16 upperColumn, upperRow, lowerColumn, lowerRow;
  u32 motion;
  u32 spinAngle;
  s32 spinSpeed;
  u32 spinCounter;
  // Stored inline, not through pointers: a piece takes 124 bytes, so the 324 of them come to 40176
  // bytes. Keep a set off the stack, and count any field added to a piece 324 times when sizing
  // the heap.
  EvolutionDemoPiece pieces[EVO_PIECES];
  u8 rowsStarted;
};

// Carries texture and palette addresses and a `rowsStarted` of its own, apart from the piece
// set's; the two counts have to agree for the quad and the flying pieces to fit together.
struct EvolutionDemoRest {
  u32 texAddress, plttAddress;
  VEC_Vec position;
  VEC_Vec scale;
  u32 polygonId;
  FX_fx32 s0, s1, t0, t1;
  u16 alpha;
  VEC_Fx16 vertices[4];
  u8 rowsStarted;
};

EvolutionDemoPieces *EvolutionDemoPieces_Create(u32 species, u32 form, u32 sex, u32 rare, u32 direction, u32 egg,
                                                u32 texAddress, u32 plttAddress, HeapID heap);
void EvolutionDemoPieces_Layout(EvolutionDemoPieces *set, HeapID heap);
void EvolutionDemoPieces_Init(EvolutionDemoPieces *set, HeapID heap);
// The colour is the target of the blend, while start and end are levels of it, so a fade back to
// the plain picture uses the same call with the levels exchanged.
void EvolutionDemoPieces_SetFade(EvolutionDemoPieces *set, HeapID heap, u16 color, s32 start, s32 end, s32 wait,
                                 s32 step);
void EvolutionDemoPieces_ApplyFade(EvolutionDemoPieces *set);
void EvolutionDemoPieces_UpdateFade(EvolutionDemoPieces *set);
void EvolutionDemoPieces_Update(EvolutionDemoPieces *set, HeapID heap);
void EvolutionDemoPieces_Move(EvolutionDemoPieces *set, HeapID heap);
void EvolutionDemoPieces_Whiten(EvolutionDemoPieces *set, HeapID heap);
void EvolutionDemoPieces_Draw(EvolutionDemoPieces *set, HeapID heap);
void EvolutionDemoPieces_SetPosition(EvolutionDemoPieces *set, HeapID heap, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void EvolutionDemoPieces_Free(EvolutionDemoPieces *set);
// These questions take a const set and change nothing, so asking one repeatedly, or in a different
// order, doesn't move the set on.
BOOL EvolutionDemoPieces_IsIdle(const EvolutionDemoPieces *set);
BOOL EvolutionDemoPieces_IsGathered(const EvolutionDemoPieces *set);
BOOL EvolutionDemoPieces_IsWhite(const EvolutionDemoPieces *set);
BOOL EvolutionDemoPieces_IsReturned(const EvolutionDemoPieces *set);
BOOL EvolutionDemoPieces_IsFadeDone(const EvolutionDemoPieces *set);
// Where a piece would stand on the spinning helix now.
void EvolutionDemoPieces_SpinTarget(const EvolutionDemoPieces *set, const EvolutionDemoPiece *piece, VEC_Vec *out);

EvolutionDemoRest *EvolutionDemoRest_Create(u32 texAddress, u32 plttAddress, HeapID heap);
void EvolutionDemoRest_Update(EvolutionDemoRest *rest, HeapID heap);
void EvolutionDemoRest_Draw(EvolutionDemoRest *rest, HeapID heap);
void EvolutionDemoRest_SetPosition(EvolutionDemoRest *rest, HeapID heap, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void EvolutionDemoRest_Free(EvolutionDemoRest *rest);

// No y is passed, so height can't affect the result. It is a squared length and must be compared
// with a squared distance: x 3 and z 4 give 25, not 5.
FX_fx32 SquaredLengthXZ(FX_fx32 x, FX_fx32 z);

} // namespace QZ_NS

namespace QZ_NS {

// ---------------------------------------------------------------- burst effect

enum : u32 {
  // Values for two different fields, both counted from 0: the first eight belong to the effect's
  // `state`, the EVO_BURST ones to its `burst`. 3 therefore means forward in one and backward in
  // the other.
  EVO_EFFECT_CREATED = 0,
  EVO_EFFECT_PARTICLES = 1,
  EVO_EFFECT_BURST_REQUESTED = 2,
  EVO_EFFECT_FORWARD = 3,
  EVO_EFFECT_HELD = 4,
  EVO_EFFECT_BACKWARD = 5,
  EVO_EFFECT_FINISHED = 6,
  EVO_EFFECT_EVOLVED = 7,
  EVO_BURST_IDLE = 0,
  EVO_BURST_FORWARD = 1,
  EVO_BURST_AT_END = 2,
  EVO_BURST_BACKWARD = 3,
  EVO_PARTICLE_EVENTS = 9,
  EVO_PARTICLE_WORK = 36864,
};

// One line of a particle timetable, four bytes without padding. Slot and emitter are single bytes,
// so neither can go past 255.
struct EvolutionDemoParticleEvent {
  u16 frame;
  u8 slot;
  u8 emitter;
};

struct EvolutionDemoParticle {
  u16 frame;
  u16 nextEvent;
  u16 eventCount;
  // Only a pointer, with the length held apart in `eventCount`: the table must stay valid while
  // the player uses it, and `nextEvent` may be used as an index only while it is below the count.
  const EvolutionDemoParticleEvent *events;
  void *work;
  Particle *system;
  u8 emitters;
  u32 running;
  s32 stopTimer;
};

struct EvolutionDemoActor {
  u16 actor;
  VEC_Vec position;
  VEC_Vec scale;
  // Each actor has its own full placement, so one can be moved or turned without touching the
  // others, and `draw` can hide it without losing that placement.
  MTX_Mtx33 rotation;
  u32 draw;
};

// Joins a particle timetable and a 3D scene in one effect. `actors` points to an array whose
// length is known only from `actorCount`, so loops must stop there.
struct EvolutionDemoEffect {
  u16 heapId;
  u32 evolved;
  u32 state;
  u32 hold;
  EvolutionDemoParticle *particles;
  QJL_G3DMgr *manager;
  u16 scene;
  u16 mainActor;
  u16 actorCount;
  EvolutionDemoActor *actors;
  u32 frame;
  u32 burst;
};

EvolutionDemoEffect *EvolutionDemoEffect_Create(HeapID heap, BOOL evolved);
void EvolutionDemoEffect_Free(EvolutionDemoEffect *effect);
void EvolutionDemoEffect_Update(EvolutionDemoEffect *effect);
void EvolutionDemoEffect_Draw(EvolutionDemoEffect *effect);
void EvolutionDemoEffect_Start(EvolutionDemoEffect *effect);
void EvolutionDemoEffect_Start3D(EvolutionDemoEffect *effect);
void EvolutionDemoEffect_Cancel(EvolutionDemoEffect *effect);
BOOL EvolutionDemoEffect_Is3DHeld(const EvolutionDemoEffect *effect);
BOOL EvolutionDemoEffect_Is3DReversing(const EvolutionDemoEffect *effect);

// The count must match the table, since the pointer carries no length: nine entries need 9, and a
// larger number would read past the end.
EvolutionDemoParticle *EvolutionDemoParticle_Create(HeapID heap, u16 eventCount,
                                                    const EvolutionDemoParticleEvent *events);
void EvolutionDemoParticle_Start(EvolutionDemoParticle *particles);
void EvolutionDemoParticle_Stop(EvolutionDemoParticle *particles, s32 timer);
void EvolutionDemoParticle_SetStopTimer(EvolutionDemoParticle *particles, s32 timer);
void EvolutionDemoParticle_Update(EvolutionDemoParticle *particles);
void EvolutionDemoParticle_Draw(EvolutionDemoParticle *particles);
void EvolutionDemoParticle_Free(EvolutionDemoParticle *particles);

// ---------------------------------------------------------------- view

struct EvolutionDemoPiecesGroup {
  // The value 2 has no meaning listed here, so test for 1 or 3 by equality and don't treat the
  // field as a plain yes or no.
  u32 run;  // 0 not started, 1 running, 3 evolved mode
  QJL_G3DCamera *camera;
  EvolutionDemoPieces *oldSet;
  EvolutionDemoPieces *newSet;
  EvolutionDemoRest *rest;
};

struct EvolutionDemoView {
  u16 heapId;
  PartyVsk *creature;
  u32 evolved;
  u16 target;
  PartyVsk *evolvedCopy;
  u32 state;
  u32 counter;
  // Wishes coming in from the scene, one for each of Start, Evolve, Reveal and FadeIn; the next
  // line holds the answers the scene reads back through the const questions.
  u32 startRequest, evolveRequest, revealRequest, fadeInRequest;
  u32 cryDone, piecesStarted, pushMusic, piecesReturned, done;
  u32 cancelled;
  // A float among fixed-point values: it has to be multiplied by 4096 before it goes into an
  // FX_fx32, so 0.5 becomes 2048.
  float scale;
  u8 current;
  MCSSSys *sprites;
  MCSS *sprite[2];
  EvolutionDemoPiecesGroup *pieces;
  u32 spritesActive;
};

EvolutionDemoView *EvolutionDemoView_Create(HeapID heap, BOOL evolved, PartyVsk *creature, u16 target);
void EvolutionDemoView_Free(EvolutionDemoView *view);
void EvolutionDemoView_Update(EvolutionDemoView *view);
void EvolutionDemoView_Draw(EvolutionDemoView *view);
void EvolutionDemoView_Start(EvolutionDemoView *view);
void EvolutionDemoView_Evolve(EvolutionDemoView *view);
void EvolutionDemoView_Reveal(EvolutionDemoView *view);
void EvolutionDemoView_FadeIn(EvolutionDemoView *view);
// Unlike the other four requests this one returns a BOOL, so the caller should look at the result
// before it acts as if the change had been called off.
BOOL EvolutionDemoView_Cancel(EvolutionDemoView *view);
BOOL EvolutionDemoView_IsCryDone(const EvolutionDemoView *view);
BOOL EvolutionDemoView_HavePiecesStarted(const EvolutionDemoView *view);
BOOL EvolutionDemoView_ShouldPushBGM(const EvolutionDemoView *view);
BOOL EvolutionDemoView_HavePiecesReturned(const EvolutionDemoView *view);
BOOL EvolutionDemoView_IsDone(const EvolutionDemoView *view);
BOOL EvolutionDemoView_ArePiecesMoving(const EvolutionDemoView *view);
// Takes the creature and not a view, so the height can be asked for before a view exists.
FX_fx32 EvolutionDemoView_GetSpriteY(PartyVsk *creature);

} // namespace QZ_NS
