// The mystery gift's receive effect, its falling-star background and the
// closing message drawn with sprites: records the application embeds.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Runs the visuals of receiving a gift: the effect, the falling stars behind it and a message
// drawn with sprites. The three records are set up in place by their Init functions and released
// by their Exit functions, with no allocation of the records themselves. The effect keeps pointers
// to the background and the star scroll, so those have to be ready before MysteryEffect_Init and
// stay until MysteryEffect_Exit. The effect and the scroll each hold a step function that stands
// for their present phase.
struct ClActor;
struct ClActUnit;
struct GameData;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct BmpOam;
struct MysteryActors;
struct MysteryBg;
struct MysteryOamText;

enum : u32 { MYSTERY_STARS = 32, MYSTERY_EFFECT_ROWS = 7 };

struct MysteryBgScroll;
// A step gets the scroll itself, so it can put another function into the step field to change what
// happens next.
typedef void (*MysteryBgScrollStep)(MysteryBgScroll *scroll);

struct MysteryBgScroll {
  u32 active;
  u32 enabled;
  u16 counter;
  s32 scroll;
  s32 speed;
  s32 startSpeed;
  // Positions and speeds share an index, one per star, so both arrays must keep MYSTERY_STARS
  // entries.
  s32 positions[MYSTERY_STARS];
  s32 speeds[MYSTERY_STARS];
  MysteryActors *actors;
  MysteryBgScrollStep step;
  u16 heap;
};

struct MysteryParticle {
  void *system;
  void *memory;
  u32 active;
};

struct MysteryEffect;
typedef void (*MysteryEffectStep)(MysteryEffect *effect);

// Other records are held here by address, and this one may be pointed to as well, so it must not
// be moved or copied between Init and Exit.
struct MysteryEffect {
  u16 heap;
  ClActor *actor;
  s32 pltt, chars, cells;
  u32 counter;
  u32 counter2;
  u32 end;
  u32 step;
  MysteryBg *bg;
  MysteryBgScroll *scroll;
  u16 phase;
  // Seven rows of sixteen colours at two bytes each, 224 bytes in all.
  u16 rows[MYSTERY_EFFECT_ROWS][16];
  // Just a pointer to the gift record, so the caller's buffer has to stay unchanged while the
  // effect uses it.
  const void *gift;
  MysteryParticle particle;
  MysteryEffectStep func;
  u16 offsetY;
  u16 offsetX;
};

struct MysteryOamMsg {
  BmpOam *oam;
  MysteryOamText *text;
  MysteryActors *actors;
};

void MysteryEffect_Init(MysteryEffect *effect, ClActUnit *unit, const void *gift, GameData *gameData,
                        MysteryActors *actors, MysteryBg *bg, MysteryBgScroll *scroll, HeapID heap);
void MysteryEffect_Start(MysteryEffect *effect, u32 set);
void MysteryEffect_Main(MysteryEffect *effect);
BOOL MysteryEffect_IsEnd(const MysteryEffect *effect);
void MysteryEffect_Exit(MysteryEffect *effect);

void MysteryBgScroll_Init(MysteryBgScroll *scroll, MysteryActors *actors, HeapID heap);
void MysteryBgScroll_SetSpeed(MysteryBgScroll *scroll, u32 fast);
void MysteryBgScroll_SetEnabled(MysteryBgScroll *scroll, BOOL enabled);
void MysteryBgScroll_Main(MysteryBgScroll *scroll);
void MysteryBgScroll_Exit(MysteryBgScroll *scroll);

void MysteryOamMsg_Init(MysteryOamMsg *msg, MysteryActors *actors, ClActUnit *unit, PrintQueue *queue,
                        QJL_MsgData *messages, u32 number, QJL_Font *font, HeapID heap);
// The text is printed through a queue, so it may not be complete after Init and this has to be
// called while the message is shown.
void MysteryOamMsg_Update(MysteryOamMsg *msg);
void MysteryOamMsg_Exit(MysteryOamMsg *msg);

} // namespace QZ_NS
