// The egg hatching scene: the opening sprites, the egg shaking to its
// timed sounds while the burst opens, the hatch written to the save, the
// creature's reveal and cry, the congratulation and the nickname question
// answered on the name entry.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/demo_graphic.h"
#include "m2/egg_demo.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/particle.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/vosk_voice.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {
// Locates one particle resource: an archive and a file inside it, handed as they stand to
// Particle_ReadResource.
struct ParticleResource {
  u32 arc, file;
};
// One row of the placement list. species is compared with the creature's shown species, and x and
// y are plain floats that Fx turns into fixed point only when the sprite is placed.
struct SpritePosition {
  u32 species;
  float x, y;
};
// The two particle counts size their tables and are also passed to EggDemoParticle_Create as the
// event count, so a table and its count have to change together.
enum : u32 {
  PARTICLE_EVENTS = 3,
  SPECIAL_PARTICLE_EVENTS = 5,
  SPRITE_POSITIONS = 4,
  SCENE_RESOURCES = 4,
  SCENE_ANIMATIONS = 3,
};
} // namespace

// The six opening sprites.
QZ_MACHDATA static ClActorSetup sActorSetups[EGG_DEMO_OPENING_ACTORS] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sActorSetups", sActorSetups, "s16*2,u16,u8*2")
// The shake's particle events, and those of the species with its own shake.
QZ_MACHDATA static EggDemoParticleEvent sParticleEvents[PARTICLE_EVENTS] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sParticleEvents", sParticleEvents, "u16,u8*2")
QZ_MACHDATA static EggDemoParticleEvent sDraflouthParticleEvents[SPECIAL_PARTICLE_EVENTS] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sDraflouthParticleEvents", sDraflouthParticleEvents, "u16,u8*2")
QZ_MACHDATA static ParticleResource sParticleResources[1] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sParticleResources", sParticleResources, "u32*2")
// Hatched species that stand elsewhere than the default place.
QZ_MACHDATA static SpritePosition sSpritePositions[SPRITE_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sSpritePositions", sSpritePositions, "u32*3")
// The burst model: one model with its loop and its two burst animations.
QZ_MACHDATA static QJL_G3DSceneRes sEggResources[SCENE_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sEggResources", sEggResources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sEggAnimations[SCENE_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sEggAnimations", sEggAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sEggActors[1] = {{0, 0, 0, sEggAnimations, 0}};
// The initialiser sets just the link to the animation table. With the scene below pointing at the
// resources and at this actor, all four tables are reached from sEggScene alone.
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sEggActors", sEggActors, "u16*3,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sEggScene = {sEggResources, 0, sEggActors, 0};
QZ_ASSET(QZ_GAME_CODE, "egg_demo_sEggScene", sEggScene, "ptr,u16,ptr,u16")

namespace {
// Layer, palette, file and timing constants of the scene. The timing values are counted in
// updates, one for each pass through EggDemo_Main that reaches the code using them.
enum : u32 {
  PARENT_HEAP = 1,
  HEAP_SIZE = 0x50000,
  OVL_NAME_ENTRY = 280,
  MSG_ARC = 3,
  BANK_SCENE = 408,
  FONT_ARC = 23,
  WINDOW_PALETTE_FILE = 5,
  SCENE_ARC = 186,
  LAYER_3D = 0,
  LAYER_MSG = 1,
  LAYER_PICTURE = 2,
  LAYER_SUB = 4,
  WINDOW_PALETTE = 1,
  FRAME_PALETTE = 2,
  BACK_COLOUR = 15,
  TEXT_CHARS = 256,
  NAME_CHARS = 32,
  NICKNAME_CHARS = 10,
  OPENING_WAIT = 5,
  MSG_HATCHED = 1,
  MSG_NICKNAME = 2,
  ANSWER_NO = 0,
  ANSWER_YES = 1,
  // Neither answer: the scene stays on the question while GetAnswer returns this, so it has to
  // differ from both ANSWER_NO and ANSWER_YES.
  ANSWER_PENDING = 2,
  DIALOG_NONE = 0,
  DIALOG_OPEN = 1,
  DIALOG_ANSWERED = 2,
  // Music and sounds.
  BGM_OPENING = 1010,
  BGM_HATCH = 1011,
  BGM_FANFARE = 1305,
  SE_SHAKE = 1953,
  SE_TAP = 1967,
  SE_CRACK = 1488,
  SE_CRACK_LOOP = 1966,
  SE_BURST = 1934,
  SE_SPECIAL_FIRST = 1954,
  SE_SPECIAL_SECOND = 1959,
  // Creature parameters and records.
  P_SPECIES = 5,
  P_NICKNAME = 115,
  P_FORM = 111,
  // Read apart from P_SPECIES because the two differ for an egg: P_SPECIES already gives the
  // creature inside, while this one gives EGG_SHOWN_SPECIES until the hatch is written.
  P_SHOWN_SPECIES = 171,
  EGG_SHOWN_SPECIES = 650,
  RECORD_NICKNAMED = 30,
  // The view.
  V_WAIT_START = 0,
  // The states run in this order, and EggDemoView_IsDone relies on it by testing for a state above
  // V_CRYING. A state added after V_CRYING would count as done.
  V_SHAKING,
  V_WHITENING,
  V_BURSTING,
  V_HATCHED,
  V_SHOWN,
  V_REVEAL,
  V_CLOSING,
  V_CRYING,
  V_DONE,
  SHAKE_FRAMES = 380,
  SPECIAL_SHAKE_FRAMES = 300,
  // Compared with <=, so the first loop sound can start at count 150, not 149.
  LOOP_FROM = 149,
  LOOP_PAUSE = 20,
  LOOP_PAUSE_BELOW = 309,
  REVEAL_WAIT = 120,
  CRY_WAIT = 65,
  WHITE = 0x7FFF,
  CRY_PAN = 64,
  SPRITE_BOX = 96,
  TEX_BASE = 0x30000,
  PARTICLE_WORK = 0x9000,
  MANAGER_RESOURCES = 4,
  MANAGER_ACTORS = 1,
  // These are indices for binding and stepping the model's animations. The loop runs all the time,
  // while the two burst animations are moved together as a pair.
  ANM_LOOP = 0,
  ANM_BURST_A = 1,
  ANM_BURST_B = 2,
};
// Fixed point with 4096 as 1.0, signed because the closing step is negative. The burst opens at
// five animation frames per update and closes at two, so 100 frames would take 20 updates forward
// and 50 backward.
enum : s32 { ONE = 4096, FORWARD_STEP = 5 * ONE, BACKWARD_STEP = -2 * ONE };

// Converts to 4096ths, rounding to nearest. The cast truncates toward zero, so the half is added
// for positive values and subtracted for negative ones; Fx(-50.0f) gives -204800.
FX_fx32 Fx(float c) {
  const float v = c * 4096.0f;
  return (FX_fx32)(v >= 0 ? v + 0.5f : v - 0.5f);
}
// Reads a numeric parameter, so no string buffer is passed. TakeName calls VoskParty_GetParam
// itself because the nickname needs one.
u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
} // namespace

// ---------------------------------------------------------------- particles

EggDemoParticle *EggDemoParticle_Create(HeapID heap, u16 eventCount, const EggDemoParticleEvent *events) {
  // Builds the particle object for one event table. The table is kept by pointer, not copied, so
  // it has to outlive the object; both callers pass static tables.
  EggDemoParticle *p = (EggDemoParticle *)QJL_HeapAlloc(heap, sizeof(EggDemoParticle), TRUE);
  std::memset(p, 0, sizeof *p);
  p->eventCount = eventCount;
  p->events = events;
  p->stopTimer = -1;
  Particle_Init(heap);
  p->work = QJL_HeapAlloc(heap, PARTICLE_WORK, TRUE);
  std::memset(p->work, 0, PARTICLE_WORK);
  p->system = Particle_CreateSystem(p->work, PARTICLE_WORK, TRUE, heap);
  // The object is returned even without a system, so the view holds a valid pointer that it can
  // still update and free.
  if (!p->system) return p;
  void *resource = Particle_ReadResource((ARCID)sParticleResources[0].arc, sParticleResources[0].file, heap);
  // A missing resource is reported and the scene carries on without particles. No state of the
  // view waits for them, so the hatch still runs to its end.
  if (resource) {
    p->emitters = (u8)Particle_GetResourceEmitterCount(resource);
    Particle_SetResource(p->system, resource, 1, nullptr);
  } else {
    std::fprintf(stderr, "qzport: egg particles %u/%u missing: none shown\n", (unsigned)sParticleResources[0].arc,
                 (unsigned)sParticleResources[0].file);
  }
  return p;
}

// Only creation belongs to this scene. Starting, updating, drawing and freeing go to the evolution
// demo's functions, so the fields filled in above must stay what those functions expect.
void EggDemoParticle_Start(EggDemoParticle *p) { EvolutionDemoParticle_Start(p); }
void EggDemoParticle_Update(EggDemoParticle *p) { EvolutionDemoParticle_Update(p); }
void EggDemoParticle_Draw(EggDemoParticle *p) { EvolutionDemoParticle_Draw(p); }
void EggDemoParticle_Free(EggDemoParticle *p) { EvolutionDemoParticle_Free(p); }

// ---------------------------------------------------------------- the view's sprite

static HeapID ViewHeap(const EggDemoView *v) { return (HeapID)v->heapId; }

static void EggDemoView_InitMcss(EggDemoView *v) {
  v->sprites = MCSSSys_Create(1, ViewHeap(v));
  MCSSSys_SetTexBase(v->sprites, TEX_BASE);
  MCSSSys_EnableOrtho(v->sprites);
}

// Makes the sprite for whatever the creature record shows at this moment, which is the egg on the
// first call and the creature after the hatch. On failure v->sprite is null, and the helpers below
// treat that as nothing to do.
static void EggDemoView_AddMcss(EggDemoView *v) {
  MCSS *s = MCSSSys_AddPartyVsk(v->sprites, v->creature, 0, 0, Fx(-190.0f), Fx(-50.0f));
  v->sprite = s;
  if (!s) return;
  MCSS_SetNoShadow(s, TRUE);
  // The egg reports its own shown species and never takes a listed place.
  const u32 shown = Param(v->creature, P_SHOWN_SPECIES);
  if (shown != EGG_SHOWN_SPECIES) {
    // The first row with the shown species wins and ends the search. Without a match the sprite
    // keeps the place given to MCSSSys_AddPartyVsk; a match replaces x and y and sets -50 as z.
    for (const SpritePosition &row : sSpritePositions) {
      if (row.species != shown) continue;
      const VEC_Vec at = {Fx(row.x), Fx(row.y), Fx(-50.0f)};
      MCSS_SetPosition(s, &at);
      break;
    }
  }
  const VEC_Vec scale = {16 * ONE, 16 * ONE, ONE};
  MCSS_SetScale(s, &scale);
  float h = (float)MCSS_GetHeight(s);
  // The cap keeps the centring term below from going negative: a height of 110 counts as 96 and
  // adds nothing.
  if (h > (float)SPRITE_BOX) h = (float)SPRITE_BOX;
  // Cancels the sprite's own horizontal offset and centres its height in the 96 box. With height
  // 60 and a vertical offset of 3, y is (96 - 60) / 2 + 3 = 21, or 86016 in fixed point. The s16
  // casts keep negative offsets negative.
  const VEC_Vec offset = {Fx(-(float)(s16)MCSS_GetOffsetX(s)),
                          Fx(((float)SPRITE_BOX - h) / 2.0f + (float)(s16)MCSS_GetOffsetY(s)), 0};
  MCSS_SetPositionOffset(s, &offset);
  // The sprite stands still until EggDemoView_SetAnimation resumes it, which keeps the egg
  // motionless until the scene calls EggDemoView_Start.
  MCSS_PauseAnimation(s);
}

// Clearing the pointer makes a second call harmless, and lets EggDemoView_ShowVoskel drop the egg
// before it adds the creature.
static void EggDemoView_RemoveMcss(EggDemoView *v) {
  if (!v->sprite) return;
  MCSSSys_Remove(v->sprites, v->sprite);
  v->sprite = nullptr;
}

static void EggDemoView_FreeMcss(EggDemoView *v) {
  EggDemoView_RemoveMcss(v);
  if (v->sprites) MCSSSys_Free(v->sprites), v->sprites = nullptr;
}

// The sprite pointer travels through the callback's integer parameter. Pausing here keeps a
// one-shot animation from running on past its end.
static void EggDemoView_OnAnimationEnd(uintptr_t param, u32) {
  MCSS *s = (MCSS *)param;
  if (s) MCSS_PauseAnimation(s);
}

// Resuming is needed because EggDemoView_AddMcss leaves the sprite paused. With stopAtEnd the end
// callback pauses it again, as for the egg's shake; otherwise the animation loops, as for the
// hatched creature.
static void EggDemoView_SetAnimation(EggDemoView *v, u16 sequence, BOOL stopAtEnd) {
  MCSS *s = v->sprite;
  if (!s) return;
  MCSS_SetAnimation(s, sequence);
  MCSS_RestartAnimation(s);
  MCSS_ResumeAnimation(s);
  if (stopAtEnd) MCSS_SetAnimationEndCallback(s, (uintptr_t)s, EggDemoView_OnAnimationEnd);
  else MCSS_SetLoopAnimation(s);
}

// Freezes the egg in its last pose and fades it from level 0 to 16, full white.
static void EggDemoView_FadeToWhite(EggDemoView *v) {
  if (!v->sprite) return;
  MCSS_PauseAnimation(v->sprite);
  MCSS_StartFade(v->sprite, 0, 16, 0, WHITE);
}

// The sprite has to be shown first, since EggDemoView_ShowVoskel leaves it hidden at full white.
// The fade then runs back from 16 to 0.
static void EggDemoView_FadeFromWhite(EggDemoView *v) {
  if (!v->sprite) return;
  MCSS_Show(v->sprite);
  MCSS_StartFade(v->sprite, 16, 0, 2, WHITE);
}

// A missing sprite counts as a finished fade, so neither the view nor the scene waits on it
// forever.
static BOOL EggDemoView_IsFadeDone(const EggDemoView *v) { return !v->sprite || !MCSS_IsFading(v->sprite); }

static void EggDemoView_HideMcss(EggDemoView *v) {
  if (v->sprite) MCSS_Hide(v->sprite);
}

// ---------------------------------------------------------------- the burst

static void EggDemoView_CrackEgg(EggDemoView *v) { v->burst = EVO_BURST_FORWARD; }
// CrackEgg and CloseEgg only set a direction. EggDemoView_Update3D moves the animations and writes
// the result: forward ends in EVO_BURST_AT_END, backward in EVO_BURST_IDLE.
static BOOL EggDemoView_IsEggCracked(const EggDemoView *v) { return v->burst == EVO_BURST_AT_END; }
static void EggDemoView_CloseEgg(EggDemoView *v) { v->burst = EVO_BURST_BACKWARD; }

// The actor list stores manager indices, so the pointer is looked up at each use. Null means no
// list, an index out of range or no such actor, and callers must test for it.
static QJL_G3DActor *MainActor(const EggDemoView *v) {
  if (!v->actors || v->mainActor >= v->actorCount) return nullptr;
  return QJL_G3DMgrGetActor(v->manager, v->actors[v->mainActor].actor);
}

static void EggDemoView_Init3D(EggDemoView *v) {
  QJL_G3DSysSetSwapBufferParams(1, 0);
  v->manager = QJL_G3DMgrCreate(MANAGER_RESOURCES, MANAGER_ACTORS, ViewHeap(v));
}

// A list of one actor, at the origin through the memset, with unit scale and no rotation. draw has
// to be set, as EggDemoView_Draw3D skips an actor without it.
static void EggDemoView_CreateActors(EggDemoView *v) {
  v->actorCount = 1;
  v->actors = (EvolutionDemoActor *)QJL_HeapAlloc(ViewHeap(v), sizeof(EvolutionDemoActor), TRUE);
  std::memset(v->actors, 0, sizeof(EvolutionDemoActor));
  EvolutionDemoActor &a = v->actors[0];
  a.actor = QJL_G3DMgrGetSceneFirstActorIdx(v->manager, v->scene);
  a.scale = {ONE, ONE, ONE};
  MTX_Identity33(&a.rotation);
  a.draw = 1;
  v->mainActor = 0;
}

// Creates the scene before the actor list, because the list takes its index from the scene. Both
// burst animations are bound at frame zero, which holds the model closed while its loop plays.
static void EggDemoView_AddScene(EggDemoView *v) {
  v->scene = QJL_G3DMgrNewScene(v->manager, &sEggScene);
  EggDemoView_CreateActors(v);
  for (u32 i = 0; i < v->actorCount; i++)
    if (QJL_G3DActor *actor = QJL_G3DMgrGetActor(v->manager, v->actors[i].actor)) QJL_G3DActorBindAnm(actor, ANM_LOOP);
  v->frame = 0;
  if (QJL_G3DActor *m = MainActor(v)) {
    const FX_fx32 zero = 0;
    QJL_G3DActorBindAnm(m, ANM_BURST_A);
    QJL_G3DActorBindAnm(m, ANM_BURST_B);
    QJL_G3DActorSetAnmFrame(m, ANM_BURST_A, &zero);
    QJL_G3DActorSetAnmFrame(m, ANM_BURST_B, &zero);
  }
  v->burst = EVO_BURST_IDLE;
}

// Setting the count to zero along with the pointer makes the update and draw loops, and MainActor,
// find nothing afterwards.
static void EggDemoView_FreeActors(EggDemoView *v) {
  if (v->actors) QJL_HeapFree(v->actors), v->actors = nullptr;
  v->actorCount = 0;
}

// Needs the manager to be alive, so EggDemoView_Free3D calls it before freeing the manager.
static void EggDemoView_DeleteScene(EggDemoView *v) {
  EggDemoView_FreeActors(v);
  if (v->manager) QJL_G3DMgrDeleteScene(v->manager, v->scene);
}

static void EggDemoView_Free3D(EggDemoView *v) {
  EggDemoView_DeleteScene(v);
  if (v->manager) QJL_G3DMgrFree(v->manager), v->manager = nullptr;
}

// Advances the loop animation by one frame on every call, then moves the burst only while a
// direction is set. At rest or fully open the burst frames stay where they are.
static void EggDemoView_Update3D(EggDemoView *v) {
  for (u32 i = 0; i < v->actorCount; i++)
    if (QJL_G3DActor *actor = QJL_G3DMgrGetActor(v->manager, v->actors[i].actor))
      QJL_G3DActorStepAnmFrameLoop(actor, ANM_LOOP, ONE);
  v->frame++;
  if (v->burst != EVO_BURST_FORWARD && v->burst != EVO_BURST_BACKWARD) return;
  QJL_G3DActor *m = MainActor(v);
  const FX_fx32 step = v->burst == EVO_BURST_FORWARD ? FORWARD_STEP : BACKWARD_STEP;
  // Without the model the burst ends at once.
  const BOOL a = m ? QJL_G3DActorStepAnmFrame(m, ANM_BURST_A, step) : FALSE;
  // Stepped in its own statement so that both animations move on each update. Joined into one
  // short-circuit test, the second would stand still for as long as the first was moving.
  const BOOL b = m ? QJL_G3DActorStepAnmFrame(m, ANM_BURST_B, step) : FALSE;
  // The burst ends only when neither animation can move further, so the longer of the two decides.
  // The direction tells which resting state follows.
  if (!a && !b) v->burst = v->burst == EVO_BURST_FORWARD ? EVO_BURST_AT_END : EVO_BURST_IDLE;
}

static void EggDemoView_Draw3D(EggDemoView *v) {
  for (u32 i = 0; i < v->actorCount; i++) {
    const EvolutionDemoActor &a = v->actors[i];
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(v->manager, a.actor);
    if (!a.draw || !actor) continue;
    QJL_G3DObjStatus status;
    status.trans = a.position;
    status.scale = a.scale;
    status.rotate = a.rotation;
    QJL_G3DSysDrawObj(actor, &status);
  }
}

// ---------------------------------------------------------------- the view

EggDemoView *EggDemoView_Create(HeapID heap, PartyVsk *creature) {
  EggDemoView *v = (EggDemoView *)QJL_HeapAlloc(heap, sizeof(EggDemoView), TRUE);
  std::memset(v, 0, sizeof *v);
  v->heapId = (u16)heap;
  v->creature = creature;
  // Read once, while the record is still an egg, and kept for the view's life. It selects the
  // particle events, the shake length, the shake sounds and later the cry.
  v->species = (u16)Param(creature, P_SPECIES);
  EggDemoView_InitMcss(v);
  EggDemoView_AddMcss(v);
  v->particles = v->species == EGG_DEMO_SPECIAL_SPECIES
                     ? EggDemoParticle_Create(heap, SPECIAL_PARTICLE_EVENTS, sDraflouthParticleEvents)
                     : EggDemoParticle_Create(heap, PARTICLE_EVENTS, sParticleEvents);
  EggDemoView_Init3D(v);
  EggDemoView_AddScene(v);
  return v;
}

// Takes the view apart in the reverse order of creation: 3D, particles, sprite, then the view
// itself. Null is accepted.
void EggDemoView_Free(EggDemoView *v) {
  if (!v) return;
  EggDemoView_Free3D(v);
  if (v->particles) EggDemoParticle_Free(v->particles);
  EggDemoView_FreeMcss(v);
  QJL_HeapFree(v);
}

static u32 ShakeFrames(const EggDemoView *v) {
  return v->species == EGG_DEMO_SPECIAL_SPECIES ? SPECIAL_SHAKE_FRAMES : SHAKE_FRAMES;
}

// Called once per count of the shake, after the increment, so c begins at 1. The exact comparisons
// with c therefore each match a single update.
static void ShakeSounds(EggDemoView *v) {
  const u32 c = v->counter, length = ShakeFrames(v);
  if (v->species == EGG_DEMO_SPECIAL_SPECIES) {
    // specialSoundStep makes each sound play once. The second waits until no sound player is
    // active, and the else lets it start at count 11 at the earliest.
    if (c == 10 && v->specialSoundStep == 0) {
      QJL_SndSEPlay(SE_SPECIAL_FIRST);
      v->specialSoundStep = 1;
    } else if (v->specialSoundStep == 1 && !QJL_SndPlayerIsActiveAny()) {
      QJL_SndSEPlay(SE_SPECIAL_SECOND);
      v->specialSoundStep = 2;
    }
    return;
  }
  if (c == 20 || c == 109) QJL_SndSEPlay(SE_SHAKE);
  if (c == 218) QJL_SndSEPlay(SE_CRACK);
  if (c == 10 || c == 15 || c == 85 || c == 90) QJL_SndSEPlay(SE_TAP);
  // Leaves out the final count as well, so no new loop sound starts on the update in which Step
  // stops the old one and plays the burst.
  if (c <= LOOP_FROM || c >= length) return;
  if (v->loopPlaying) {
    if (QJL_SndPlayerIsActive(v->loopPlayer)) return;
    v->loopPlaying = 0;
    // Early loops are spaced out and later ones follow closely. A loop found finished at count 200
    // sets a pause of 20, which counts 201 to 220 use up, and the next starts at 221. One found
    // finished at 320 starts again at 321.
    v->loopPause = c < LOOP_PAUSE_BELOW ? (u32)LOOP_PAUSE : 0u;
  } else if (v->loopPause > 0) {
    v->loopPause--;
  } else {
    // The player is remembered so that the test above asks about this sound alone, and so that
    // Step can stop it when the shake ends.
    v->loopPlayer = QJL_SndSeqGetPlayerIndex(SE_CRACK_LOOP);
    QJL_SEPlayKeepVol(SE_CRACK_LOOP, v->loopPlayer);
    v->loopPlaying = 1;
  }
}

// Uses the species stored at creation but reads the form from the record at this moment, after the
// hatch has been written.
static void PlayCry(EggDemoView *v) {
  VoskVoice_Play(v->species, Param(v->creature, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE, nullptr);
}

// The view's own state machine, moved by EggDemoView_Update. It starts shaking on its own once
// requested, but after the hatch it waits twice for the scene: for EggDemoView_ShowVoskel and then
// for EggDemoView_Reveal.
static void Step(EggDemoView *v) {
  switch (v->state) {
  case V_WAIT_START:
    if (!v->startRequest) break;
    v->state = V_SHAKING;
    v->counter = 0;
    EggDemoView_SetAnimation(v, 1, TRUE);
    EggDemoParticle_Start(v->particles);
    break;
  case V_SHAKING:
    v->counter++;
    ShakeSounds(v);
    // An equality test is enough because the counter starts at zero and rises by one: the shake
    // ends at count 380, or at 300 for the special species.
    if (v->counter != ShakeFrames(v)) break;
    if (v->loopPlaying) QJL_SndPlayerStop(v->loopPlayer), v->loopPlaying = 0;
    // The whitening and the burst start together, but the next two states wait for them in turn.
    // If the burst finishes first, it stays at EVO_BURST_AT_END and V_BURSTING passes at once.
    EggDemoView_FadeToWhite(v);
    EggDemoView_CrackEgg(v);
    QJL_SndSEPlay(SE_BURST);
    v->state = V_WHITENING;
    break;
  case V_WHITENING:
    if (EggDemoView_IsFadeDone(v)) v->state = V_BURSTING;
    break;
  case V_BURSTING:
    if (!EggDemoView_IsEggCracked(v)) break;
    // The white egg is hidden before the hatch is announced, so replacing the sprite is not seen.
    EggDemoView_HideMcss(v);
    v->hatched = 1;
    v->state = V_HATCHED;
    break;
  // The flag lasts from one update to the next. The scene's step runs before the view's update in
  // EggDemo_Main, so it sees the flag exactly once before it is cleared here.
  case V_HATCHED: v->hatched = 0; break;
  case V_REVEAL:
    // The reveal begins on the 120th update after EggDemoView_Reveal. The creature fades in while
    // the burst plays backward behind its own state.
    if (++v->counter < REVEAL_WAIT) break;
    EggDemoView_FadeFromWhite(v);
    EggDemoView_CloseEgg(v);
    v->state = V_CLOSING;
    v->counter = 0;
    break;
  case V_CLOSING:
    // A fixed wait of 65 updates; neither the fade nor the closing burst is asked whether it has
    // finished.
    if (++v->counter < CRY_WAIT) break;
    v->state = V_CRYING;
    PlayCry(v);
    break;
  case V_CRYING:
    if (!VoskVoice_IsPlayingAny()) v->state = V_DONE;
    break;
  default: break;
  }
}

// The state machine runs first, so an animation, fade or burst it starts already moves in the same
// update.
void EggDemoView_Update(EggDemoView *v) {
  Step(v);
  MCSSSys_Update(v->sprites);
  EggDemoParticle_Update(v->particles);
  EggDemoView_Update3D(v);
}

// Has to run between EggDemoGraphic_Begin3D and EggDemoGraphic_End3D, as EggDemo_Main arranges
// when the graphics exist.
void EggDemoView_Draw(EggDemoView *v) {
  MCSSSys_Draw(v->sprites);
  EggDemoView_Draw3D(v);
  Particle_DrawAndUpdateAll();
}

void EggDemoView_Start(EggDemoView *v) { v->startRequest = 1; }

// Swaps the egg's sprite for the creature's. Call it after the record has stopped being an egg,
// since the new sprite is made from what the record shows then.
void EggDemoView_ShowVoskel(EggDemoView *v, PartyVsk *creature) {
  EggDemoView_RemoveMcss(v);
  v->creature = creature;
  EggDemoView_AddMcss(v);
  EggDemoView_SetAnimation(v, 0, FALSE);
  EggDemoView_HideMcss(v);
  // A fade from 16 to 16 sets full white without any visible change, so the hidden creature is
  // already white when EggDemoView_FadeFromWhite shows it.
  if (v->sprite) MCSS_StartFade(v->sprite, 16, 16, 0, WHITE);
  v->state = V_SHOWN;
}

// The counter still holds the length of the shake, so it must restart for the reveal's wait.
void EggDemoView_Reveal(EggDemoView *v) {
  v->state = V_REVEAL;
  v->counter = 0;
}

// True for a single frame only, so the caller has to ask on every frame.
BOOL EggDemoView_IsHatched(const EggDemoView *v) { return v->hatched; }
// Reports that no fade is running, whatever the colour. It answers the scene's question only
// between ShowVoskel and Reveal, when the sprite is held at white.
BOOL EggDemoView_IsWhite(const EggDemoView *v) { return EggDemoView_IsFadeDone(v); }
BOOL EggDemoView_IsDone(const EggDemoView *v) { return v->state > V_CRYING; }

// ---------------------------------------------------------------- music

static void EggDemo_InitBGM(EggDemoWork *w) {
  // The field music is only faded here. EggDemo_UpdateBGM saves it once the fade is over.
  QJL_SndBGMFadeOut(30);
  w->bgmState = EGG_BGM_FIELD_FADING;
}
static void EggDemo_FreeBGM(EggDemoWork *) {}
static void EggDemo_PlayBGM(EggDemoWork *w) {
  QJL_SndBGMPlay(BGM_OPENING, 0xFFFF);
  w->bgmState = EGG_BGM_OPENING;
}
// Starts a stepped load: TRUE begins it, and EggDemo_UpdateBGM repeats the call with FALSE until
// it reports completion. loaderWord carries the progress and is shared with the fanfare, so only
// one load may run at a time.
static void EggDemo_PlayTrade(EggDemoWork *w) {
  w->loaderWord = 0;
  QJL_SndBGMLoadStep(BGM_HATCH, &w->loaderWord, TRUE);
  w->bgmState = EGG_BGM_HATCH_LOADING;
}
static void EggDemo_PlayFanfare(EggDemoWork *w) {
  w->loaderWord = 0;
  QJL_SndBGMLoadStep(BGM_FANFARE, &w->loaderWord, TRUE);
  w->bgmState = EGG_BGM_FANFARE_LOADING;
}
// Used twice: for the field music after its fade, and for the hatch music before the fanfare.
// EggDemo_PopBGM takes back the second and EggDemo_RestoreBGM the first, so pushes and pops must
// stay paired.
static void EggDemo_PushBGM(EggDemoWork *) {
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
}
static void EggDemo_PopBGM(EggDemoWork *) {
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(6);
}
static void EggDemo_FadeOutBGM(EggDemoWork *w) {
  QJL_SndBGMFadeOut(60);
  w->bgmState = EGG_BGM_FADING_OUT;
}
// The last pop, which brings back the field music with a slower fade than the one used after the
// fanfare, 60 against 6.
static void EggDemo_RestoreBGM(EggDemoWork *) {
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(60);
}
static BOOL EggDemo_IsBGMFadingOut(const EggDemoWork *w) { return w->bgmState == EGG_BGM_FIELD_FADING; }
static BOOL EggDemo_IsBGMPlaying(const EggDemoWork *w) { return w->bgmState == EGG_BGM_OPENING; }
static BOOL EggDemo_IsTradePlaying(const EggDemoWork *w) { return w->bgmState == EGG_BGM_HATCH; }
// Loading counts as playing. Otherwise the scene could ask for the nickname before the fanfare had
// begun.
static BOOL EggDemo_IsFanfarePlaying(const EggDemoWork *w) {
  return w->bgmState == EGG_BGM_FANFARE_LOADING || w->bgmState == EGG_BGM_FANFARE;
}
// True while the closing fade still runs; states 16 and 18 wait for it to turn false.
static BOOL EggDemo_IsBGMFadingOutEnd(const EggDemoWork *w) { return w->bgmState == EGG_BGM_FADING_OUT; }

// Moves the music along by polling, once per frame. The scene only starts things and then watches
// bgmState, so its music waits end only if this keeps running.
static void EggDemo_UpdateBGM(EggDemoWork *w) {
  switch (w->bgmState) {
  case EGG_BGM_FIELD_FADING:
    if (QJL_SndBGMIsFading()) break;
    EggDemo_PushBGM(w);
    w->bgmState = EGG_BGM_IDLE;
    break;
  case EGG_BGM_OPENING:
    if (!QJL_SndBGMIsPlaying()) w->bgmState = EGG_BGM_IDLE;
    break;
  case EGG_BGM_HATCH_LOADING:
    if (QJL_SndBGMLoadStep(BGM_HATCH, &w->loaderWord, FALSE)) w->bgmState = EGG_BGM_HATCH;
    break;
  case EGG_BGM_FANFARE_LOADING:
    if (QJL_SndBGMLoadStep(BGM_FANFARE, &w->loaderWord, FALSE)) w->bgmState = EGG_BGM_FANFARE;
    break;
  case EGG_BGM_FANFARE:
    if (QJL_SndBGMIsPlaying()) break;
    // The hatch music saved before the reveal resumes, and the state returns to EGG_BGM_HATCH,
    // which ends EggDemo_IsFanfarePlaying.
    EggDemo_PopBGM(w);
    w->bgmState = EGG_BGM_HATCH;
    break;
  case EGG_BGM_FADING_OUT:
    if (QJL_SndBGMIsFading()) break;
    QJL_SndBGMStopImmediate();
    w->bgmState = EGG_BGM_IDLE;
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- messages

static void EggDemo_InitMsg(EggDemoWork *w) {
  const HeapID heap = EGG_DEMO_HEAP;
  QJL_BGSysLoadVCLRDefault(FONT_ARC, WINDOW_PALETTE_FILE, 0, 32, 32, heap);
  w->blankWindow = BmpWin_CreateDynamic(LAYER_MSG, 0, 0, 1, 1, WINDOW_PALETTE, 0);
  if (w->blankWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->blankWindow), 0);
  w->window = BmpWin_CreateDynamic(LAYER_MSG, 1, 19, 30, 4, WINDOW_PALETTE, 1);
  if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), BACK_COLOUR);
  w->frameChars = LoadCursorImageEndOfHeap(LAYER_MSG, FRAME_PALETTE, 0, heap);
  w->bank = QJL_MsgSysLoadData(0, MSG_ARC, BANK_SCENE, heap);
  w->textTasks = QJL_TCBExMgrCreate(heap, heap, 1, 0);
  // Three five-bit fields with the background in the lowest: 1024 + 64 + 15 = 1103.
  w->textColour = (u16)(1 << 10 | 2 << 5 | BACK_COLOUR);
  w->printer = nullptr;
  w->text = nullptr;
  w->showRequest = 0;
  QJL_BGSysLoadScr(LAYER_MSG);
  // The layer stays off until EggDemo_VBlank sees showRequest, so the empty window does not show
  // during the hatch.
  QJL_BGSysSetBGEnabled(LAYER_MSG, FALSE);
}

// The printer goes first, because it was created with the text, the task manager and the window
// that are freed after it.
static void EggDemo_FreeMsg(EggDemoWork *w) {
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->text) QJL_StrBufFree(w->text), w->text = nullptr;
  if (w->textTasks) QJL_TCBExMgrFreeTasks(w->textTasks), QJL_TCBExMgrFree(w->textTasks), w->textTasks = nullptr;
  if (w->bank) QJL_MsgDataFree(w->bank), w->bank = nullptr;
  FreeCursorImageEndOfHeap(LAYER_MSG, w->frameChars);
  w->frameChars = 0;
  if (w->window) BmpWin_Free(w->window), w->window = nullptr;
  if (w->blankWindow) BmpWin_Free(w->blankWindow), w->blankWindow = nullptr;
}

static void EggDemo_ShowWindow(EggDemoWork *w) {
  if (!w->window) return;
  BmpWin_DrawFrameEndOfHeap(w->window, BMPWIN_FRAME_QUEUE, w->frameChars, FRAME_PALETTE);
  BmpWin_FlushChar(w->window);
  BmpWin_FlushMap(w->window);
  QJL_BGSysLoadScr(LAYER_MSG);
}

// Replaces the current message. The printer is deleted before its text, and every early return
// leaves it null, which EggDemo_IsPrintDone reads as finished. The creature's species name fills
// word slot 0.
static void EggDemo_Print(EggDemoParam *p, EggDemoWork *w, u32 message) {
  if (w->window) QJL_BitmapFill(BmpWin_GetBitmap(w->window), BACK_COLOUR);
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (w->text) QJL_StrBufFree(w->text), w->text = nullptr;
  if (!w->bank) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->bank, message);
  if (!raw) return;
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(EGG_DEMO_HEAP);
  setPartyVoskelSpeciesNameToStrbuf(set, 0, p->creature);
  w->text = QJL_StrBufCreate(TEXT_CHARS, EGG_DEMO_HEAP);
  QJL_WordSetFormatStrbuf(set, w->text, raw);
  // The template and the word set are needed only for the formatting. w->text has to stay, as the
  // printer is created on it.
  QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(set);
  if (!w->window || !w->font) return;
  w->printer = PrintStream_Create(w->window, 0, 0, w->text, w->font, TextSpeed_GetCurrentWait(), w->textTasks, 2,
                                  EGG_DEMO_HEAP, BACK_COLOUR);
}

// Also handles the player's input, so it must be called on each frame while a message is up.
// Holding A, B or the screen speeds the text along; a fresh press is needed to go on from a pause.
static BOOL EggDemo_IsPrintDone(EggDemoWork *w) {
  // A message that could not be made is done at once: the scene goes on.
  if (!w->printer) return TRUE;
  switch (PrintStream_GetState(w->printer)) {
  case STREAM_PRINTING:
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(w->printer, 0);
    return FALSE;
  case STREAM_WAITING:
    if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed()) PrintStream_Continue(w->printer);
    return FALSE;
  default: return TRUE;
  }
}

static void EggDemo_UpdateMsg(EggDemoWork *w) {
  if (w->textTasks) QJL_TCBExMgrUpdate(w->textTasks);
}

// ---------------------------------------------------------------- the yes/no dialog

static void EggDemo_InitDialog(EggDemoWork *w) {
  w->dialogPlacement = {LAYER_MSG, 24, 13, WINDOW_PALETTE};
  w->answer = ANSWER_PENDING;
}
static void EggDemo_FreeDialog(EggDemoWork *) {}

static void EggDemo_OpenDialog(EggDemoWork *w) {
  w->dialog = ShopUI_CreateConfirmDialog(&w->dialogPlacement, (u16)w->frameChars, FRAME_PALETTE, 0, EGG_DEMO_HEAP);
  w->answer = ANSWER_PENDING;
  w->dialogState = DIALOG_OPEN;
}

// Does nothing unless a dialog is open, so it can run on every frame. Result -1 means undecided, 0
// is yes, and anything else, cancelling included, is no.
static void EggDemo_UpdateDialog(EggDemoWork *w) {
  if (w->dialogState != DIALOG_OPEN) return;
  // A dialog that could not be made answers no.
  const s32 r = w->dialog ? ConfirmDialog_Update(w->dialog) : -2;
  if (r == -1) return;
  w->dialog = nullptr;  // it has freed itself
  w->answer = r == 0 ? ANSWER_YES : ANSWER_NO;
  w->dialogState = DIALOG_ANSWERED;
}

static u32 EggDemo_GetAnswer(const EggDemoWork *w) { return w->answer; }

// ---------------------------------------------------------------- background and opening sprites

static void EggDemo_InitBG(EggDemoWork *) {
  const HeapID heap = EGG_DEMO_HEAP;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  // Without the archive the scene simply runs with no picture behind it.
  if (!arc) return;
  QJL_G2DIOLoadArcVCLRDefault(arc, 3, 0, 0, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 5, LAYER_PICTURE, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 4, LAYER_PICTURE, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(LAYER_PICTURE);
}
static void EggDemo_FreeBG(EggDemoWork *) {}

static void EggDemo_InitActors(EggDemoWork *w) {
  const HeapID heap = EGG_DEMO_HEAP;
  // -1 marks a resource as not loaded, since 0 is a valid handle. EggDemo_FreeActors relies on the
  // same mark.
  w->actorCells = w->actorChars = w->actorPltt = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  if (arc) {
    w->actorPltt = ClActSys_LoadPlttRange(arc, 3, CLACT_VRAM_MAIN, 0, 0, 1, heap);
    w->actorChars = ClActSys_LoadChars(arc, 2, FALSE, CLACT_VRAM_MAIN, heap);
    w->actorCells = ClActSys_LoadCellAnims(arc, 1, 0, heap);
    QJL_ArcToolFree(arc);
  }
  ClActUnit *unit = w->graphic ? EggDemoGraphic_GetClActUnit(w->graphic) : nullptr;
  // Sprites are made only when the unit and all three resources are there. Otherwise the actor
  // slots stay null, and the scene treats their animation as already finished.
  if (!unit || w->actorPltt < 0 || w->actorChars < 0 || w->actorCells < 0) return;
  for (u32 n = 0; n < EGG_DEMO_OPENING_ACTORS; n++) {
    w->actors[n] = ClActor_Create(unit, (u16)w->actorChars, (u16)w->actorPltt, (u16)w->actorCells, &sActorSetups[n],
                                  0, heap);
    // Held on their first frame until EggDemo_StartActors, so the opening does not play away
    // behind the faded screen.
    if (w->actors[n]) ClActor_SetAutoAnim(w->actors[n], FALSE);
  }
}

// Sprites are deleted before the cells, characters and palette they draw with.
static void EggDemo_FreeActors(EggDemoWork *w) {
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->actorCells >= 0) ClActSys_FreeCellAnims((u32)w->actorCells);
  if (w->actorChars >= 0) ClActSys_FreeChars((u32)w->actorChars);
  if (w->actorPltt >= 0) ClActSys_FreePltt((u32)w->actorPltt);
  w->actorCells = w->actorChars = w->actorPltt = -1;
}

static void EggDemo_StartActors(EggDemoWork *w) {
  for (ClActor *a : w->actors)
    if (a) ClActor_SetAnimFrame(a, 0), ClActor_SetAutoAnim(a, TRUE);
}

// Missing sprites do not hold the scene back; with none at all the answer is true at once.
static BOOL EggDemo_AreActorsDone(EggDemoWork *w) {
  for (ClActor *a : w->actors)
    if (a && ClActor_IsAnimActive(a)) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- graphics

static void EggDemo_VBlank(QJL_TCB *, void *work) {
  EggDemoWork *w = (EggDemoWork *)work;
  if (!w->showRequest) return;
  QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
  w->showRequest = 0;
}

// The order matters: the graphic supplies the sprite unit that EggDemo_InitActors asks for. Every
// layer is turned off first, and the message layer is left off at the end.
static void EggDemo_InitGraphics(EggDemoParam *p, EggDemoWork *w) {
  const HeapID heap = EGG_DEMO_HEAP;
  for (u32 layer = 0; layer < 8; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  w->graphic = EggDemoGraphic_Create(DEMO_GRAPHIC_LAYOUT_MAIN_UP, heap);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  w->vblank = QJL_VBlankTCBAdd(EggDemo_VBlank, w, 1);
  EggDemo_InitBG(w);
  EggDemo_InitActors(w);
  EggDemo_InitMsg(w);
  EggDemo_InitDialog(w);
  // A lower number is in front: messages over the picture, and the picture over the 3D layer with
  // the egg.
  QJL_BGSysSetBGPriority(LAYER_3D, 2);
  QJL_BGSysSetBGPriority(LAYER_PICTURE, 1);
  QJL_BGSysSetBGPriority(LAYER_MSG, 0);
  QJL_BGSysSetBGPriority(LAYER_SUB, 0);
  QJL_BGSysSetBGEnabled(LAYER_3D, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_PICTURE, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_SUB, TRUE);
  // Translucent 3D polygons blend with the layers and the backdrop behind them.
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | 32, 0, 0);
  QJL_BGSysResetStdPalette(LAYER_3D, 0x4210);
  QJL_BGSysResetStdPalette(LAYER_SUB, 0);
  w->view = EggDemoView_Create(heap, p->creature);
}

// Frees the users before what they use: the view and the opening sprites go before the graphic.
// The blank handler is removed as well, since it is given the work area. EggDemo_Exit skips this
// when the naming path has already done it.
static void EggDemo_FreeGraphics(EggDemoWork *w) {
  if (w->view) EggDemoView_Free(w->view), w->view = nullptr;
  if (w->dialog) ConfirmDialog_Free(w->dialog), w->dialog = nullptr;
  EggDemo_FreeDialog(w);
  EggDemo_FreeMsg(w);
  EggDemo_FreeActors(w);
  EggDemo_FreeBG(w);
  if (w->vblank) QJL_TCBRemove(w->vblank), w->vblank = nullptr;
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
  if (w->graphic) EggDemoGraphic_Free(w->graphic), w->graphic = nullptr;
}

// ---------------------------------------------------------------- process

int EggDemo_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first because the work area and everything else in the scene are allocated from
  // it.
  QJL_HeapCreateChild(PARENT_HEAP, EGG_DEMO_HEAP, HEAP_SIZE);
  EggDemoWork *w = (EggDemoWork *)QJL_ProcInitSubsystem(proc, sizeof(EggDemoWork), EGG_DEMO_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = EGG_DEMO_HEAP;
  w->actorCells = w->actorChars = w->actorPltt = -1;
  w->state = 0;
  w->wait = OPENING_WAIT;
  w->bgmState = EGG_BGM_IDLE;
  w->dialogState = DIALOG_NONE;
  w->loaderWord = 0;
  EggDemo_InitGraphics((EggDemoParam *)param, w);
  EggDemo_InitBGM(w);
  // Holds the screen fully faded from 16 to 16 until state 0 of the scene starts the fade in.
  QJL_FadeSet(3, 16, 16, 0);
  w->procMgr = CreateGameProcManager(EGG_DEMO_HEAP);
  QJL_NetSetIconScreen(0, EGG_DEMO_HEAP);
  return 1;
}

// The hatch written to the save: the record stops being an egg and the
// index marks the creature.
static void Hatch(EggDemoParam *p, EggDemoWork *w) {
  GameData *gd = p->gameData;
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  // The place name of the player's current zone is recorded with the hatch. This comes before the
  // index entries so that they are made from the hatched record, not from the egg.
  hatchEgg(p->creature, GetGameDataPlayerInfo(gd), ZoneData_GetPlaceNameID(zone), EGG_DEMO_HEAP);
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(p->creature));
  addVskToZuv(index, VoskParty_GetBoxVsk(p->creature));
  // Comes last because the sprite and its placement depend on the shown species, which changes
  // from the egg's only once hatchEgg has run.
  EggDemoView_ShowVoskel(w->view, p->creature);
}

// Runs once the name entry has closed. A cancelled entry leaves the nickname alone; in either case
// the entry is freed and its pointer cleared, so EggDemo_Exit does not free it again.
static void TakeName(EggDemoParam *p, EggDemoWork *w) {
  NameEntryParam *n = w->nameEntry;
  if (!n) return;
  if (!NameEntryParam_IsCanceled(n)) {
    QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, EGG_DEMO_HEAP);
    QJL_StrBuf *before = QJL_StrBufCreate(NAME_CHARS, EGG_DEMO_HEAP);
    // The old name has to be fetched before the new one is stored, because the record counts only
    // an entry that differs from it. Entering the same name again adds nothing.
    VoskParty_GetParam(p->creature, P_NICKNAME, before);
    NameEntryParam_GetName(n, name);
    VoskParty_SetParam(p->creature, P_NICKNAME, name);
    if (!NameEntryParam_CompareName(n, before)) RecordAddOne((RecordBlock *)GameData_GetRecords(p->gameData), RECORD_NICKNAMED);
    QJL_StrBufFree(before);
    QJL_StrBufFree(name);
  }
  NameEntryParam_Free(n);
  w->nameEntry = nullptr;
}

// One step of the scene; false when the scene has ended.
static bool Step(EggDemoParam *p, EggDemoWork *w) {
  // States 0 to 13 are common to both endings. Yes leads through 14, 15 and 16 to 17, and no
  // through 18 and 19 to EGG_DEMO_STATE_END. Breaking out of a case keeps the scene running.
  switch (w->state) {
  case 0:
    if (w->wait > 0) {
      w->wait--;
      break;
    }
    QJL_FadeSet(3, 16, 0, -16);
    w->state = 1;
    break;
  case 1:
    if (QJL_FadeIsRunning()) break;
    EggDemo_StartActors(w);
    w->state = 2;
    break;
  case 2:
    // Waits for the field music to be saved as well as for the sprites, since starting the opening
    // tune sooner would replace music not yet pushed.
    if (EggDemo_IsBGMFadingOut(w) || !EggDemo_AreActorsDone(w)) break;
    EggDemo_PlayBGM(w);
    w->state = 3;
    break;
  case 3:
    if (EggDemo_IsBGMPlaying(w)) break;
    EggDemo_PlayTrade(w);
    w->state = 4;
    break;
  case 4:
    // The shake starts only once the hatch music has loaded, so a slow load delays the picture and
    // not just the sound.
    if (!EggDemo_IsTradePlaying(w)) break;
    EggDemoView_Start(w->view);
    w->state = 5;
    break;
  case 5:
    if (!EggDemoView_IsHatched(w->view)) break;
    // Saves the hatch music so the fanfare can take its place later; EggDemo_UpdateBGM brings it
    // back when the fanfare ends.
    EggDemo_PushBGM(w);
    w->state = 6;
    break;
  case 6:
    Hatch(p, w);
    w->state = 7;
    break;
  case 7:
    if (!EggDemoView_IsWhite(w->view)) break;
    EggDemoView_Reveal(w->view);
    w->state = 8;
    break;
  case 8:
    if (!EggDemoView_IsDone(w->view)) break;
    // The frame is drawn while the layer is still off, and state 9 asks for the layer one frame
    // later, so the window appears complete.
    EggDemo_ShowWindow(w);
    EggDemo_PlayFanfare(w);
    w->state = 9;
    break;
  case 9:
    w->showRequest = 1;
    w->state = 10;
    break;
  case 10:
    EggDemo_Print(p, w, MSG_HATCHED);
    w->state = 11;
    break;
  case 11:
    // The nickname question waits for both the congratulation text and the end of the fanfare.
    if (!EggDemo_IsPrintDone(w) || EggDemo_IsFanfarePlaying(w)) break;
    EggDemo_Print(p, w, MSG_NICKNAME);
    w->state = 12;
    break;
  case 12:
    if (!EggDemo_IsPrintDone(w)) break;
    EggDemo_OpenDialog(w);
    w->state = 13;
    break;
  case 13: {
    const u32 answer = EggDemo_GetAnswer(w);
    if (answer == ANSWER_PENDING) break;
    // On yes the music plays on under the name entry and fades in state 15. On no the screen and
    // the music fade out together.
    if (answer == ANSWER_YES) {
      QJL_FadeSet(3, 0, 16, 0);
      w->state = 14;
    } else {
      QJL_FadeSet(3, 0, 16, 2);
      EggDemo_FadeOutBGM(w);
      w->state = 18;
    }
    GCTX_HIDSetUsingTouch(FALSE);
    break;
  }
  case 14: {
    if (QJL_FadeIsRunning()) break;
    TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(p->gameData));
    // Runs only after the screen has faded out. From here the view, the text and the queue are
    // gone, so the state must become 15 before EggDemo_Main goes on, or it would update a null
    // view.
    EggDemo_FreeGraphics(w);
    w->state = 15;
    w->nameEntry = setupVoskelNameEntry(EGG_DEMO_HEAP, p->creature, NICKNAME_CHARS, nullptr, info);
    QueueGameProc(w->procMgr, OVL_NAME_ENTRY, &NAME_ENTRY_PROC_FUNCTIONS, w->nameEntry);
    break;
  }
  case 15:
    // Reached only after the name entry has finished, because EggDemo_Main returns early while the
    // process manager still runs it.
    TakeName(p, w);
    EggDemo_FadeOutBGM(w);
    w->state = 16;
    break;
  case 16:
    if (EggDemo_IsBGMFadingOutEnd(w)) break;
    // 17 tells EggDemo_Exit that the graphics were already freed in state 14.
    w->state = 17;
    EggDemo_RestoreBGM(w);
    return false;
  case 18:
    if (EggDemo_IsBGMFadingOutEnd(w)) break;
    EggDemo_RestoreBGM(w);
    w->state = 19;
    break;
  case 19:
    if (QJL_FadeIsRunning()) break;
    // On this path the graphics still stand, and EggDemo_Exit frees them.
    w->state = EGG_DEMO_STATE_END;
    return false;
  default: return false;
  }
  return true;
}

int EggDemo_Main(QJL_Proc *, int *, void *param, void *work) {
  EggDemoParam *p = (EggDemoParam *)param;
  EggDemoWork *w = (EggDemoWork *)work;
  // While a queued process is running it has the frame to itself, and the scene's state does not
  // move.
  if (QJL_ProcMgrUpdate(w->procMgr) == 1) return 0;
  if (!Step(p, w)) return 1;
  // Placed before the early return below because state 16 waits for the closing music fade, which
  // only this call can finish.
  EggDemo_UpdateBGM(w);
  // From state 15 on there is nothing left to update or draw.
  if (w->state == 15 || w->state == 16 || w->state == 17 || w->state == EGG_DEMO_STATE_END) return 0;
  EggDemo_UpdateMsg(w);
  EggDemo_UpdateDialog(w);
  // Runs after the scene's step, so requests made there act in the same frame, while the view's
  // own results are seen by the scene in the next.
  EggDemoView_Update(w->view);
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  if (w->graphic) {
    EggDemoGraphic_Update(w->graphic);
    EggDemoGraphic_Begin3D(w->graphic);
  }
  EggDemoView_Draw(w->view);
  if (w->graphic) EggDemoGraphic_End3D(w->graphic);
  return 0;
}

int EggDemo_Exit(QJL_Proc *proc, int *, void *, void *work) {
  EggDemoWork *w = (EggDemoWork *)work;
  if (w->procMgr) FreeGameProcManager(w->procMgr), w->procMgr = nullptr;
  EggDemo_FreeBGM(w);
  if (w->state != 17) EggDemo_FreeGraphics(w);
  // Still set only if the scene ends before TakeName has run.
  if (w->nameEntry) NameEntryParam_Free(w->nameEntry), w->nameEntry = nullptr;
  // The work area lies in the scene's heap, so it is released before the heap is deleted, and w
  // must not be used after this.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(EGG_DEMO_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS EGG_DEMO_PROC_FUNCTIONS = {EggDemo_Init, EggDemo_Main, EggDemo_Exit};

} // namespace QZ_NS
