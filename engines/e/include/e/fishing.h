// A cast of a rod: the sequence of poses, the bite mark and its window, the
// messages; and the field task that asks for a bite and starts the battle.
#pragma once
#include "base/qz_types.h"
#include "e/window.h"

namespace QZ_NS {

struct BattleSetup;
struct FieldAnimManager;
struct FieldSystem;
struct MapObject;
struct MessageFormat;
struct MsgData;
struct PlayerAvatar;
struct String;
struct SysTask;
struct TaskManager;

enum : u32 {
  FISHING_STATES = 18,
  FISHING_RODS = 3,
  FISHING_MOOD_CLASSES = 5,
  FISHING_TASK_PRIORITY = 128,
  FISHING_HEAP = 4,
  FISHING_TEXT_LENGTH = 1024,
};

struct FishingWork {
  BOOL bite;
  BOOL done;
  BOOL hooked;
  s32 state;
  s32 counter;
  s32 wait;
  s32 biteWindow;
  s32 rod;
  FieldSystem *fieldSystem;
  FieldAnimManager *mark;
  s32 printerId;
  String *text, *raw;
  MessageFormat *format;
  Window window;
  MsgData *messages;
};

// The ROM's base bite window per rod, and the bonus per companion mood
// class and rod.
extern s32 sBiteWindowBase[FISHING_RODS];
extern s32 sBiteWindowBonus[FISHING_MOOD_CLASSES][FISHING_RODS];

SysTask *ov01_021FC748(FieldSystem *fs, u32 rod, BOOL bite);
BOOL ov01_021FC76C(SysTask *task);
BOOL ov01_021FC778(SysTask *task);
void ov01_021FC784(SysTask *task);
u16 ov01_021FCC00(u32 rod);
s32 ov01_021FCCB0(FishingWork *work);
BOOL ov01_021FCC2C(FishingWork *work);

// The fishing field task's work: what the rod's use hands it.
struct FishingTaskWork {
  u32 state;
  u16 rodItem;
  BOOL bite;
  s32 rod;
  BattleSetup *setup;
  SysTask *sequence;
};

FishingTaskWork *CreateFishingRodTaskEnv(FieldSystem *fs, u32 heapId, u32 rod);
BOOL Task_OverworldFish(TaskManager *task);

// The sweet scent's tint of the upper screen and the encounter it lures.
struct Field3dObjectTask;
enum : u32 { SWEET_SCENT_BLOCKING_WEATHERS = 3 };
struct SweetScentWork {
  Field3dObjectTask *effect;
  s32 unused;
  u16 state;
  s16 timer;
};
// The weathers in which the scent fails (from the ROM); the two effects'
// template fields the ROM gives, fade-in then fade-out.
extern u32 ov01_02208BC0[SWEET_SCENT_BLOCKING_WEATHERS];
struct ScentEffectRomTemplate {
  u32 priority;
  u32 dataSize;
};
extern ScentEffectRomTemplate sScentEffectTemplates[2];
u32 GetHoneySweetScentWorkSize(void);
BOOL Task_HoneyOrSweetScent(TaskManager *task);

} // namespace QZ_NS
