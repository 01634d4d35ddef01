// The two tables of per-move animation routines, by the numbers the
// animation scripts pass, what the routines share, the examples and the
// shake every family is modelled on.
#include "base/machine_mem.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battle_system.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// The list macro expands to one entry per name, so a routine's number is its place in the list.
// Inserting a name in the middle shifts the numbers the scripts pass for those behind it.
QZ_MACHDATA BattleAnimScriptFunc sBattleAnimScriptFuncs[BATTLE_ANIM_SCRIPT_FUNCS] = {
#define SCRIPT_FUNC(name) BattleAnimScriptFunc_##name,
    BATTLE_ANIM_SCRIPT_FUNC_LIST(SCRIPT_FUNC)
#undef SCRIPT_FUNC
};

QZ_MACHDATA BattleAnimSpriteFunc sBattleAnimSpriteFuncs[BATTLE_ANIM_SPRITE_FUNCS] = {
#define SPRITE_FUNC(name) BattleAnimSpriteFunc_##name,
    BATTLE_ANIM_SPRITE_FUNC_LIST(SPRITE_FUNC)
#undef SPRITE_FUNC
};

enum : u32 { EXAMPLE_PRIORITY = 4096 };

}  // namespace

// An unknown number gives null rather than a read past the table, so the result has to be tested
// before it is called.
BattleAnimScriptFunc BattleAnimScript_GetFunc(u32 number) {
  return number < BATTLE_ANIM_SCRIPT_FUNCS ? sBattleAnimScriptFuncs[number] : nullptr;
}

BattleAnimSpriteFunc BattleAnimScript_GetSpriteFunc(u32 number) {
  return number < BATTLE_ANIM_SPRITE_FUNCS ? sBattleAnimSpriteFuncs[number] : nullptr;
}

// Takes exactly one flag. A combination of flags falls to the default, and the 0 returned there is
// also a valid battler number, so a caller can't tell the two apart.
u32 GetBattlerFromBattlerFlags(BattleAnimSystem *system, u32 flag) {
  switch (flag) {
    case BATTLER_FLAG_ATTACKER: return BattleAnimSystem_GetAttacker(system);
    case BATTLER_FLAG_ATTACKER_ALLY: return BattleAnimUtil_GetAlliedBattler(system, BattleAnimSystem_GetAttacker(system));
    case BATTLER_FLAG_DEFENDER: return BattleAnimSystem_GetDefender(system);
    case BATTLER_FLAG_DEFENDER_ALLY: return BattleAnimUtil_GetAlliedBattler(system, BattleAnimSystem_GetDefender(system));
    default: ErrorHandling_AssertFail(); return 0;
  }
}

// Scale attributes count in 1/256, so 256 is full size, the same scale that ScaleLerpContext uses.
void ResetVrenScale(VoskelSprite *voskelSprite) {
  if (!voskelSprite) return;
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_SCALE_X, 256);
  VoskelSprite_SetAttribute(voskelSprite, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
}

// Takes over the data: on a null return it is already freed and the caller must not touch it. On
// success the release function is set so that the data can be freed along with the task.
SysTask *BattleAnimFuncs_StartTask(BattleAnimSystem *system, void (*func)(SysTask *, void *), void *data) {
  SysTask *task = BattleAnimSystem_StartAnimTask(system, func, data);
  if (!task) BattleAnimUtil_Free(data);
  else BattleAnimSystem_SetTaskRelease(system, task, BattleAnimUtil_Free);
  return task;
}

// The data is gone on return, so a task function has to leave right after this call.
void BattleAnimFuncs_EndTask(BattleAnimSystem *system, SysTask *task, void *data) {
  BattleAnimSystem_EndAnimTask(system, task);
  BattleAnimUtil_Free(data);
}

// On false the battler is left unwritten. An ally role in a single battle is a normal false,
// without an assertion; an unknown role asserts.
bool BattleAnimFuncs_RoleBattler(BattleAnimSystem *system, u32 role, u32 *battler) {
  switch (role) {
    case 0x102:
    case 0x108: break;
    case 0x104:
    case 0x110:
      if (!BattleAnimSystem_IsDoubleBattle(system)) return false;
      break;
    default: ErrorHandling_AssertFail(); return false;
  }
  *battler = GetBattlerFromBattlerFlags(system, role & 0xFF);
  return true;
}

// Returns the first of battlers 0 to 3 whose type fits. With types 2, 3, 4, 5 in that order, flag
// 0x808 gives battler 1 and 0x810 gives battler 3. No match, or an unknown flag, gives 0, which
// looks the same as a match on battler 0.
u32 BattleAnimFuncs_BattlerOfTypeFlag(BattleAnimSystem *system, u32 flag) {
  for (u32 b = 0; b < 4; b++) {
    const u8 type = BattleAnimSystem_GetBattlerType(system, b);
    const bool match = flag == 0x802 ? type == 0 || type == 2
                     : flag == 0x804 ? type == 4
                     : flag == 0x808 ? type == 1 || type == 3
                     : flag == 0x810 && type == 5;
    if (match) return b;
  }
  return 0;
}

// ---------------------------------------------------------------- examples

namespace {

struct ExampleData {
  u8 state;
  BattleAnimSystem *system;
};

// Two runs: the first moves on, the second ends.
template <void (*End)(BattleAnimSystem *, SysTask *)>
void ExampleTask(SysTask *task, void *param) {
  auto *data = (ExampleData *)param;
  // The old value is tested: the first run sees 0 and leaves 1 behind, the second sees 1 and goes
  // on to the end.
  if (data->state++ == 0) return;
  End(data->system, task);
  Heap_Free(data);
}

// Gives SysTask_Done the two-parameter shape that ExampleTask expects of its End.
void EndPlainTask(BattleAnimSystem *, SysTask *task) { SysTask_Done(task); }

ExampleData *NewExample(BattleAnimSystem *system) {
  auto *data = (ExampleData *)Heap_Alloc(HEAP_BATTLE, sizeof(ExampleData));
  // The comma runs the assertion first and then returns null.
  if (!data) return ErrorHandling_AssertFail(), nullptr;
  *data = {0, system};
  return data;
}

// The start function has to return the new task, or null without freeing the data, since that is
// done here.
template <typename Start>
SysTask *StartExample(BattleAnimSystem *system, Start start) {
  ExampleData *data = NewExample(system);
  if (!data) return nullptr;
  SysTask *task = start(data);
  if (!task) Heap_Free(data);
  else BattleAnimSystem_SetTaskRelease(system, task, BattleAnimUtil_Free);  // counted ones only
  return task;
}

}  // namespace

// Null here is a normal result, so a null task from a script routine does not by itself mean
// failure.
SysTask *BattleAnimScriptFunc_Nop(BattleAnimSystem *) { return nullptr; }

SysTask *BattleAnimScriptFunc_AnimExample(BattleAnimSystem *system) {
  return StartExample(system, [system](ExampleData *data) {
    // Start and end calls come in pairs: a task started as an animation task must end as one, and
    // the sound example pairs its own two calls in the same way.
    return BattleAnimSystem_StartAnimTaskEx(system, ExampleTask<BattleAnimSystem_EndAnimTask>, data, EXAMPLE_PRIORITY);
  });
}

SysTask *BattleAnimScriptFunc_SoundExample(BattleAnimSystem *system) {
  return StartExample(system, [system](ExampleData *data) {
    return BattleAnimSystem_StartSoundTask(system, ExampleTask<BattleAnimSystem_EndSoundTask>, data, EXAMPLE_PRIORITY);
  });
}

// Not counted: the script's waits don't see it.
SysTask *BattleAnimScriptFunc_GenericExample(BattleAnimSystem *system) {
  return StartExample(system,
                      [](ExampleData *data) { return SysTask_Start(ExampleTask<EndPlainTask>, data, EXAMPLE_PRIORITY); });
}

namespace {

struct SpriteExampleData {
  u8 state;
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  // The task owns these three: the first is handed in, the other two are made by the routine. A
  // slot may be null if a sprite could not be made.
  ManagedSprite *sprites[3];
};

// It has no end of its own; it ends with the script, so End's wait for the
// counted tasks finishes and its sprites go before their manager does.
void BattleAnimTask_SpriteExample(SysTask *task, void *param) {
  auto *data = (SpriteExampleData *)param;
  // Tested before anything moves, so no sprite is touched again once the script has begun to end.
  if (data->system->endEntered) {
    for (ManagedSprite *&sprite : data->sprites)
      if (sprite) Sprite_DeleteAndFreeResources(sprite), sprite = nullptr;
    BattleAnimSystem_EndAnimTask(data->system, task);
    Heap_Free(data);
    return;
  }
  // Pixels added per run, not places: after 10 runs the first sprite is 10 to the right, the
  // second 10 to the left, the third 10 right and 10 down.
  static constexpr s16 kMoves[3][2] = {{1, 0}, {-1, 0}, {1, 1}};
  for (u32 i = 0; i < 3; i++) {
    if (!data->sprites[i]) continue;
    ManagedSprite_TickFrame(data->sprites[i]);
    ManagedSprite_OffsetPositionXY(data->sprites[i], kMoves[i][0], kMoves[i][1]);
  }
  // Drawn once, after the three have moved, as the call takes the whole manager.
  SpriteSystem_DrawSprites(data->spriteManager);
}

}  // namespace

SysTask *BattleAnimSpriteFunc_SpriteExample(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                            SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *data = (SpriteExampleData *)Heap_Alloc(HEAP_BATTLE, sizeof(SpriteExampleData));
  if (!data) {
    ErrorHandling_AssertFail();
    // The routine owns the sprite it was given even when it fails, so it has to delete it here.
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *data = {0, system, spriteSystem, spriteManager, {sprite, nullptr, nullptr}};
  SpriteTemplate tmpl;
  // The two further sprites come from the template of the last one made.
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  data->sprites[1] = SpriteSystem_NewSprite(spriteSystem, spriteManager, &tmpl);
  data->sprites[2] = SpriteSystem_NewSprite(spriteSystem, spriteManager, &tmpl);
  // Captures nothing, so it converts to the plain function pointer that the task release needs. It
  // deletes the sprites before the block that lists them, and also serves the failed start below.
  auto release = [](void *param) {
    auto *d = (SpriteExampleData *)param;
    for (ManagedSprite *s : d->sprites)
      if (s) Sprite_DeleteAndFreeResources(s);
    Heap_Free(d);
  };
  SysTask *task = BattleAnimSystem_StartAnimTaskEx(system, BattleAnimTask_SpriteExample, data, EXAMPLE_PRIORITY);
  if (!task) release(data);
  else BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

// ---------------------------------------------------------------- shake

namespace {

struct ShakeData {
  BattleAnimCommonData common;
  s16 extentX;
  s16 extentY;
  s16 interval;
  s16 cycles;
  u32 flags;
  BattlerSpriteInfo sprites[4];
  s32 count;
  ShakeContext shake;
};

// Setup, shaking and ending each take runs of their own. With 1 cycle at interval 1 that is one
// run to set up, four that shake, one that finds the shake over and one that ends the task.
void BattleAnimTask_Shake(SysTask *task, void *param) {
  auto *data = (ShakeData *)param;
  switch (data->common.state) {
    case 0:
      ShakeContext_Init(&data->shake, data->extentX, data->extentY, data->interval, data->cycles);
      data->common.state = 1;
      return;
    case 1:
      if (!ShakeContext_Update(&data->shake)) {
        data->common.state = 2;
        return;
      }
      // Battler sprites win over copies when both flags are set. BattleAnimScriptFunc_Shake fills
      // the list in the same order, and the two must agree, as each branch reads its own pointer
      // from the entry.
      if (data->flags & BATTLER_FLAG_BATTLER_SPRITES) {
        for (s32 i = 0; i < data->count; i++) {
          const BattlerSpriteInfo &e = data->sprites[i];
          if (!e.battlerSprite) continue;
          // The offset is added to the stored base place, not to the current one, so nothing
          // drifts. The last shake step is 0, which leaves the sprite where it began.
          VoskelSprite_SetAttribute(e.battlerSprite, VOSKEL_SPRITE_ATTR_X, e.x + data->shake.x);
          VoskelSprite_SetAttribute(e.battlerSprite, VOSKEL_SPRITE_ATTR_Y, e.y + data->shake.y);
        }
      } else if (data->flags & BATTLER_FLAG_COPIES) {
        for (s32 i = 0; i < data->count; i++) {
          const BattlerSpriteInfo &e = data->sprites[i];
          if (!e.copySprite) continue;
          ManagedSprite_SetPositionXY(e.copySprite, (s16)(e.x + data->shake.x), (s16)(e.y + data->shake.y));
          ManagedSprite_TickFrame(e.copySprite);
        }
        if (data->common.copySpriteManager) SpriteSystem_DrawSprites(data->common.copySpriteManager);
      }
      // Not part of the choice above, so the background can shake along with sprites or alone. It
      // moves sideways only.
      if ((data->flags & BATTLER_FLAG_BG3) && data->common.bgConfig)
        Bg_SetOffset(data->common.bgConfig, 3, BG_OP_SET_X, data->shake.x);
      return;
    default:
      BattleAnimSystem_EndAnimTask(data->common.system, task);
      BattleAnimUtil_Free(data);
      return;
  }
}

}  // namespace

SysTask *BattleAnimScriptFunc_Shake(BattleAnimSystem *system) {
  auto *data = (ShakeData *)BattleAnimUtil_Alloc(system, sizeof(ShakeData));
  if (!data) return nullptr;
  BattleAnimSystem_GetCommonData(system, &data->common);
  data->extentX = (s16)BattleAnimSystem_GetScriptVar(system, 0);
  data->extentY = (s16)BattleAnimSystem_GetScriptVar(system, 1);
  data->interval = (s16)BattleAnimSystem_GetScriptVar(system, 2);
  data->cycles = (s16)BattleAnimSystem_GetScriptVar(system, 3);
  data->flags = (u32)BattleAnimSystem_GetScriptVar(system, 4);
  // With neither flag the list is not filled, and the task, testing the same bits, does not read
  // it.
  if (data->flags & BATTLER_FLAG_BATTLER_SPRITES)
    BattleAnimUtil_GetBattlerSprites(system, data->flags, data->sprites, &data->count);
  else if (data->flags & BATTLER_FLAG_COPIES)
    BattleAnimUtil_GetVoskelSprites(system, data->flags, data->sprites, &data->count);
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_Shake, data);
  // The same ownership rule as in BattleAnimFuncs_StartTask: the data is freed here if there is no
  // task, otherwise by the task's last run or its release.
  if (!task) BattleAnimUtil_Free(data);
  else BattleAnimSystem_SetTaskRelease(system, task, BattleAnimUtil_Free);
  return task;
}

}  // namespace QZ_NS
