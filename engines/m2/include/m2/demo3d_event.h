// The event that calls the 3D demo application with the time of day and
// season it is to show.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;
struct GameCommSys;

enum : u32 {
  OVL_DEMO3D = 293,
  DEMO3D_FERRIS_WHEEL = 3,
  DEMO3D_FADE_OUT_FIRST = 24,
  DEMO3D_CLEAR_WEATHER = 25,
};

struct SeqLoadParam {
  GameSystem *system;
  s32 demo;
  s32 zero;
  u8 argument;
  u8 hour;
  u8 minute;
  u8 seasonGender;  // bits 0-6 season, bit 7 the player's gender
  u8 reserved[12];
};
static_assert(sizeof(SeqLoadParam) == 32 && offsetof(SeqLoadParam, argument) == 16, "the demo load parameter");

GameEvent *Event3DDemo_Create(GameSystem *system, GameEvent *returnEvent, s32 demo, u8 argument, BOOL realTime);
void SetupPlaySequenceEventRealTime(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument);
void SetupPlaySequenceEventGameTime(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument);
void CreateSeqLoadParam(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument, s32 zero, u8 hour, u8 minute,
                        u8 season);

// What this asks of the demo application and the beacon.
extern PROC_FUNCTIONS gDemo3DProcFunctions;
void GameBeacon_BroadcastFerrisWheel(void);

} // namespace QZ_NS
