// Mystery gift's receive effect (the gift falling or fading in over the
// kind's colours), the falling-star background behind its screens, the
// effect's particles and the closing message drawn with sprites.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpOam;
struct ClActor;
struct ClActUnit;
struct GameData;
struct MysteryOamText;
struct Particle;
struct PartyVsk;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;

enum : u32 {
  MYSTERY_ACTOR_SLOTS = 35,
  MYSTERY_STARS = 32,          // actor slots 1-32
  MYSTERY_ACTOR_MARKER = 34,   // shown with the closing message
  MYSTERY_PARTICLE_WORK = 0x9000,
  MYSTERY_EFFECT_SET_FALL = 0,
  MYSTERY_EFFECT_SET_FADE_BACK = 1,
  MYSTERY_SCROLL_SLOW = 0,
  MYSTERY_SCROLL_FAST = 1,
  MYSTERY_BG_KIND_EFFECT = 2,
};

// The application's background loader's record.
struct MysteryBg {
  u16 heap;
};

// The application's sprites: the list cursor (0), the stars (1-32) and the
// closing message's marker (34).
struct MysteryActors {
  s32 plttRes, charRes, cellRes;
  ClActor *actors[MYSTERY_ACTOR_SLOTS];
  u16 phase;
  u16 workPalette[16];
  u16 coloursA[16];
  u16 coloursB[16];
  MysteryBg bg;
};

void MysteryBg_Load(MysteryBg *bg, u32 kind);

// ---------------------------------------------------------------- star background

struct MysteryBgScroll;
typedef void (*MysteryBgScrollFunc)(MysteryBgScroll *scroll);

struct MysteryBgScroll {
  u32 active;
  u32 enabled;
  u16 counter;
  s32 scroll;  // 20.12
  s32 speed;
  s32 startSpeed;
  s32 starPos[MYSTERY_STARS];
  s32 starSpeed[MYSTERY_STARS];
  MysteryActors *actors;
  MysteryBgScrollFunc step;
  u16 heap;
};

void MysteryBgScroll_Init(MysteryBgScroll *scroll, MysteryActors *actors, HeapID heap);
void MysteryBgScroll_SetSpeed(MysteryBgScroll *scroll, u32 fast);
void MysteryBgScroll_SetEnabled(MysteryBgScroll *scroll, BOOL on);
void MysteryBgScroll_Main(MysteryBgScroll *scroll);
void MysteryBgScroll_Exit(MysteryBgScroll *scroll);
void MysteryBgScroll_Slow(MysteryBgScroll *scroll);
void MysteryBgScroll_Fast(MysteryBgScroll *scroll);

// ---------------------------------------------------------------- particles

struct MysteryParticle {
  Particle *system;
  void *work;
  u32 active;
};

void MysteryParticle_Init(MysteryParticle *set, HeapID heap);
void MysteryParticle_Load(MysteryParticle *set, u32 archive, u32 file);
void MysteryParticle_Emit(MysteryParticle *set, u32 emitter);
BOOL MysteryParticle_IsActive(const MysteryParticle *set);
void MysteryParticle_Exit(MysteryParticle *set);

// ---------------------------------------------------------------- receive effect

struct MysteryEffect;
typedef void (*MysteryEffectFunc)(MysteryEffect *effect);

struct MysteryEffect {
  u16 heap;
  ClActor *actor;
  s32 plttRes, charRes, cellRes;  // -1: none
  u32 counter;
  u32 counter2;
  u32 ended;
  u32 step;
  MysteryBg *bg;
  MysteryBgScroll *scroll;
  u16 phase;
  u16 out[2][16];  // main and sub background row 0
  u16 kindRow[16];
  u16 baseRow[16];
  u16 spareRow[16];
  u16 brightRow[16];
  u16 savedSpriteRow[16];
  const u8 *gift;
  MysteryParticle particle;
  MysteryEffectFunc func;
  u16 offsetY;  // 0-48
  u16 offsetX;
};

void MysteryEffect_Init(MysteryEffect *effect, ClActUnit *unit, const void *gift, GameData *gd, MysteryActors *actors,
                        MysteryBg *bg, MysteryBgScroll *scroll, HeapID heap);
void MysteryEffect_Start(MysteryEffect *effect, u32 set);
void MysteryEffect_Main(MysteryEffect *effect);
BOOL MysteryEffect_IsEnd(const MysteryEffect *effect);
void MysteryEffect_Exit(MysteryEffect *effect);
void MysteryEffect_Fall(MysteryEffect *effect);
void MysteryEffect_FallSpecial(MysteryEffect *effect);
void MysteryEffect_FadeBack(MysteryEffect *effect);
// The lowest drawn row of a 96 x 96 picture of 12 x 12 characters, at least
// 48 (48 for an empty or missing picture).
u32 Mystery_GetSpriteBottomOf(const u8 *chars, u32 size);
u32 Mystery_GetSpriteBottom(PartyVsk *creature, HeapID heap);
void Mystery_SetBlendAlpha(u32 first, u32 second);

// ---------------------------------------------------------------- closing message

struct MysteryOamMsg {
  BmpOam *oam;
  MysteryOamText *text;
  MysteryActors *actors;
};

void MysteryOamMsg_Init(MysteryOamMsg *msg, MysteryActors *actors, ClActUnit *unit, PrintQueue *queue,
                        QJL_MsgData *messages, u32 number, QJL_Font *font, HeapID heap);
void MysteryOamMsg_Update(MysteryOamMsg *msg);
void MysteryOamMsg_Exit(MysteryOamMsg *msg);

} // namespace QZ_NS
