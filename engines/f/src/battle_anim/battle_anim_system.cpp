// The battle animation system: its record, its start from a request, the
// run loop that calls the current step once a frame, the counted tasks
// and the queries the per-move code shares.
#include "f/battle_anim_system.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_bg_switch.h"
#include "f/battle_anim_copies.h"
#include "f/battle_anim_sound.h"
#include "f/battle_anim_util.h"
#include "f/battle_display.h"
#include "f/battle_screen.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

// Layer numbers and layer ids by role (0-2), battles first, then contests.
QZ_MACHDATA static s32 sBgLayerBattle[3];
// The four tables below share one index, the role, which the layer and id queries limit to 0 to 2
// before they read. A new role needs an entry in all four and a wider check in both queries.
QZ_ASSET(QZ_GAME_CODE, "battle_anim_system_sBgLayerBattle", sBgLayerBattle, "s32")
QZ_MACHDATA static s32 sBgLayerContest[3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_system_sBgLayerContest", sBgLayerContest, "s32")
QZ_MACHDATA static s32 sBgIDBattle[3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_system_sBgIDBattle", sBgIDBattle, "s32")
QZ_MACHDATA static s32 sBgIDContest[3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_system_sBgIDContest", sBgIDContest, "s32")
// The script member of the terrain-varied move, by terrain.
QZ_MACHDATA static s32 sVariedMoveScripts[BATTLE_ANIM_TERRAINS];
// StartMove checks the terrain against the table's length before reading it, and takes a default
// member for a terrain beyond the end.
QZ_ASSET(QZ_GAME_CODE, "battle_anim_system_sVariedMoveScripts", sVariedMoveScripts, "s32")

namespace {

// The archives kept open while the system lives, in the order of their
// handles.
constexpr u32 kArchives[BATTLE_ANIM_ARCHIVES] = {7, 27, 21, 22, 23, 24};
constexpr u32 kAnimTaskPriority = 1100;
// The kind picks which of the two running counts a task belongs to. It is also kept in the task's
// record as a u8, so that EndAllTasks can lower the right count.
constexpr u32 kTaskAnim = 1, kTaskSound = 2;

}  // namespace

// The caller gets either a complete system or null: a failed second allocation gives the first
// block back before the archives are opened.
BattleAnimSystem *BattleAnimSystem_New(u32 heapID) {
  auto *system = (BattleAnimSystem *)Heap_Alloc(heapID, sizeof(BattleAnimSystem));
  if (!system) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Zero is a meaningful start for the fields: a task record with a null task is free, and a null
  // step makes ExecuteScript do nothing until a move has been started.
  std::memset(system, 0, sizeof *system);
  system->heapID = heapID;
  system->context = (BattleAnimContext *)Heap_Alloc(heapID, sizeof(BattleAnimContext));
  if (!system->context) {
    // Nothing else was had: the system's own block goes back too.
    ErrorHandling_AssertFail();
    Heap_Free(system);
    return nullptr;
  }
  for (u32 i = 0; i < BATTLE_ANIM_ARCHIVES; i++) system->archives[i] = VARC_ctor(kArchives[i], heapID);
  std::memset(system->context, 0, sizeof *system->context);
  // This is the value that IsActive looks for, set once both blocks are in place.
  system->state = 1;
  return system;
}

// Set this before StartMove, which fixes the base background's palette value from it. The layer,
// priority and flip queries read the flag afresh on each call.
void BattleAnimSystem_SetIsContest(BattleAnimSystem *system, u32 isContest) {
  if (!system) return ErrorHandling_AssertFail();
  system->isContest = isContest;
}

u32 BattleAnimSystem_IsContest(BattleAnimSystem *system) {
  // The comma runs the assert and then yields 0, so a null system reads as a battle if the assert
  // returns.
  if (!system) return ErrorHandling_AssertFail(), 0;
  return system->isContest;
}

u32 BattleAnimSystem_GetHeapID(BattleAnimSystem *system) {
  if (!system) return ErrorHandling_AssertFail(), 0;
  return system->heapID;
}

// A null system counts as inactive, so Delete, StartMove and ExecuteScript can start with this
// test and need no null check of their own.
BOOL BattleAnimSystem_IsActive(BattleAnimSystem *system) { return system && system->state == 1; }

// What runs is ended first, then the copies are freed and the archives closed, and the two blocks
// go last. The context is freed before the system because the pointer to it lives there.
BOOL BattleAnimSystem_Delete(BattleAnimSystem *system) {
  if (!BattleAnimSystem_IsActive(system)) return FALSE;
  // Nothing left running may reach the system once it is gone.
  BattleAnimSystem_EndAllTasks(system);
  BattleAnimSystem_StopBgSwitch(system);
  BattleAnimSystem_StopSoundTasks(system);
  BattleAnimSystem_CancelBgAnim(system);
  BattleAnimSystem_FreeCopies(system);
  for (VARC *varc : system->archives)
    if (varc) VARC_dtor(varc);
  Heap_Free(system->context);
  Heap_Free(system);
  return TRUE;
}

// The first-target mask is empty, the second mask of 63 sets all six plane bits, and the weights
// of 8 and 8 give both sides an equal share.
void BattleAnimSystem_SetDefaultAlphaBlending(void) { G2_SetBlendAlpha(0, 63, 8, 8); }

// A call clears what the last move left, copies the request and the setup, loads the script and
// only then arms the step. Nothing of the script runs here; the first command waits for
// ExecuteScript.
BOOL BattleAnimSystem_StartMove(BattleAnimSystem *system, const MoveAnimation *request, u16 animation,
                                const BattleAnimSetup *setup) {
  // Blending is reset ahead of the active test, so it changes even when the call returns FALSE.
  BattleAnimSystem_SetDefaultAlphaBlending();
  if (!BattleAnimSystem_IsActive(system)) return FALSE;
  for (u32 i = 0; i < BATTLE_ANIM_PARTICLE_SYSTEMS; i++) system->cameraProjection[i] = 1, system->cameraFlip[i] = 0;
  // Script variables and loop state are per move; without this a script would start with the
  // values of the one before.
  std::memset(system->scriptVars, 0, sizeof system->scriptVars);
  std::memset(system->loops, 0, sizeof system->loops);

  BattleAnimContext *ctx = system->context;
  ctx->commandId = request->commandId;
  ctx->unk01 = request->unk01;
  ctx->move = request->move;
  ctx->damage = request->damage;
  // These fields are narrowed to 16 bits, so a negative or larger value in the request arrives
  // changed: -1 becomes 65535.
  ctx->power = (u16)request->power;
  ctx->scriptParam = (u16)request->scriptParam;
  ctx->friendship = (u16)request->friendship;
  // Bit 1 of the flags is the one kept: flags of 2 or 3 give 1, flags of 1 give 0.
  ctx->attackerTransformed = (request->attackerFlags >> 1) & 1;
  ctx->weather = (u32)request->weather;
  ctx->attacker = (u16)request->attacker;
  ctx->defender = (u16)request->defender;
  ctx->terrain = (u16)request->terrain;

  ctx->spriteSystem = setup->spriteSystem;
  // A missing sprite system asserts, but the start still goes on if the assert returns.
  if (!ctx->spriteSystem) ErrorHandling_AssertFail();
  system->bgConfig = setup->bgConfig;
  system->paletteData = setup->paletteData;
  ctx->battlers = setup->battlers;
  system->baseBg = setup->baseBg;
  ctx->customCry = setup->customCry;
  ctx->bgTiles = setup->bgTiles;
  ctx->bgPalette = setup->bgPalette;

  u32 member = animation;
  // One animation number stands for a group of scripts and is replaced by the terrain's own member
  // before the range check, so the table's value is checked as well.
  if (member == BATTLE_ANIM_VARIED_MOVE)
    member = ctx->terrain < BATTLE_ANIM_TERRAINS ? (u32)sVariedMoveScripts[ctx->terrain] : BATTLE_ANIM_VARIED_MOVE_DEFAULT;
  // Member 0 and members past the last one fall back to script 1. The number is unsigned, so a
  // negative table value turns into a huge one and is caught here too.
  if (member == 0 || member > BATTLE_ANIM_LAST_MEMBER) member = 1;

  system->scriptArchive = setup->scriptArchive;
  // The member is outside input: keep its size so no command reads past
  // it, and take only whole words.
  const u32 size = VARC_GetMemberSizeByIndexPair(system->scriptArchive, member);
  // A member shorter than one word is not read at all and takes the same failure path as a failed
  // load, which returns before the step is set.
  void *data = size >= sizeof(u32) ? VARC_AllocAndReadWholeMemberByIndexPair(system->scriptArchive, member, system->heapID)
                                   : nullptr;
  if (!data) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  system->scriptData = data;
  // The read pointer moves through the block while scriptData keeps its start, which is what has
  // to be handed to Heap_Free.
  system->scriptPtr = (u32 *)data;
  system->scriptMember = member;
  // The division rounds down, so a member of 10 bytes counts as 2 words and its last 2 bytes are
  // left out.
  system->scriptWords = size / sizeof(u32);

  for (u32 layer = 0; layer < 4; layer++)
    system->savedBgPriorities[layer] = system->bgConfig ? Bg_GetPriority(system->bgConfig, (u8)layer) : 0;
  // These lines forget the old pointers and free nothing, so sprites and copies must not still be
  // owned through these arrays when a move starts.
  std::memset(system->sprites, 0, sizeof system->sprites);
  std::memset(system->copies, 0, sizeof system->copies);
  std::memset(system->copyInUse, 0, sizeof system->copyInUse);
  system->bgAnim = nullptr;

  system->step = BattleAnimScript_Execute;
  system->delay = 0;
  system->baseBgPalettes = system->isContest ? 7 : 255;
  system->moveActive = 1;
  return TRUE;
}

// TRUE says that the system is active, not that a step ran: with no step set the call does nothing
// and still returns TRUE.
BOOL BattleAnimSystem_ExecuteScript(BattleAnimSystem *system) {
  if (!BattleAnimSystem_IsActive(system)) return FALSE;
  if (system->step) system->step(system);
  return TRUE;
}

// Unlike IsActive this reads straight through the pointer, so the caller must have a live system.
BOOL BattleAnimSystem_IsMoveActive(BattleAnimSystem *system) { return system->moveActive == 1; }

BOOL BattleAnimSystem_FreeScriptData(BattleAnimSystem *system) {
  if (!system->scriptData) return ErrorHandling_AssertFail(), FALSE;
  Heap_Free(system->scriptData);
  // The port clears it, so a second call finds nothing to free.
  system->scriptData = nullptr;
  // The read pointer points into the freed block, so it is cleared with it, and a word count of 0
  // leaves no position that counts as inside the script.
  system->scriptPtr = nullptr;
  system->scriptWords = 0;
  return TRUE;
}

// ---------------------------------------------------------------- tasks

namespace {

// The record of `task`, or a free one for null.
BattleAnimTaskRecord *FindTask(BattleAnimSystem *system, SysTask *task) {
  // Passing null matches the first empty record, which is how StartTask gets its slot. Callers
  // looking for a real task must therefore rule out null first.
  for (BattleAnimTaskRecord &rec : system->tasks)
    if (rec.task == task) return &rec;
  return nullptr;
}

}  // namespace

// A null result means that nothing was counted or recorded and that the system keeps no hold on
// data. The record is looked for before the task is started, so a full table needs nothing undone.
SysTask *BattleAnimSystem_StartTask(u32 kind, BattleAnimSystem *system, SysTaskFunc callback, void *data,
                                    u32 priority) {
  // Counted only once it runs: a task that could not start would hold the
  // script's End for good. One the record can't hold is not started: the
  // script's end could not end it.
  BattleAnimTaskRecord *slot = FindTask(system, nullptr);
  if (!slot) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation: more than %u tasks at once; one not started\n",
                 (unsigned)BATTLE_ANIM_TASK_RECORDS);
    return nullptr;
  }
  SysTask *task = SysTask_Start(callback, data, priority);
  if (!task) return nullptr;
  // The count follows the kind: 1 raises the animation count and 2 the sound count. Another kind
  // asserts and changes neither.
  if (kind == kTaskAnim) system->animTaskCount++;
  else if (kind == kTaskSound) system->soundTaskCount++;
  else ErrorHandling_AssertFail();
  *slot = {task, data, nullptr, nullptr, (u8)kind};
  return task;
}

// The count to lower comes from the kind passed in, not from the record, so it must be the kind
// the task was started with.
void BattleAnimSystem_EndTask(u32 kind, BattleAnimSystem *system, SysTask *task) {
  if (kind == kTaskAnim) system->animTaskCount--;
  else if (kind == kTaskSound) system->soundTaskCount--;
  else ErrorHandling_AssertFail();
  // The record is emptied without running its release or deleting its sprite, so a task that ends
  // this way has to deal with its own data and sprite. The null test matters because FindTask
  // would answer null with a free record.
  if (BattleAnimTaskRecord *rec = task ? FindTask(system, task) : nullptr) *rec = {};
  SysTask_Done(task);
}

// Call this after the task has started, because StartTask writes the record with a null release.
// EndAllTasks runs the function when it cuts the task off; a null or unrecorded task is ignored.
void BattleAnimSystem_SetTaskRelease(BattleAnimSystem *system, SysTask *task, void (*release)(void *data)) {
  if (BattleAnimTaskRecord *rec = task ? FindTask(system, task) : nullptr) rec->release = release;
}

// The sprite noted here is deleted by EndAllTasks if the task is still recorded at that point, so
// a task that deletes it earlier should set this back to null.
void BattleAnimSystem_SetTaskSprite(BattleAnimSystem *system, SysTask *task, ManagedSprite *sprite) {
  if (BattleAnimTaskRecord *rec = task ? FindTask(system, task) : nullptr) rec->sprite = sprite;
}

// Tasks are cut off here without reaching their own last step, so what they would have freed is
// freed from the record instead.
void BattleAnimSystem_EndAllTasks(BattleAnimSystem *system) {
  for (BattleAnimTaskRecord &rec : system->tasks) {
    if (!rec.task) continue;
    // The record is copied and emptied before anything is released, so a release function that
    // calls back into the system no longer finds this task.
    const BattleAnimTaskRecord ended = rec;
    rec = {};
    // The counts are tested before they are lowered. They are also raised and lowered by the kind
    // given to EndTask, and going below 0 would wrap an unsigned count or leave a negative one.
    if (ended.kind == kTaskAnim && system->animTaskCount) system->animTaskCount--;
    else if (ended.kind == kTaskSound && system->soundTaskCount) system->soundTaskCount--;
    // The task is stopped first and its sprite and data go afterwards, so its callback is not left
    // scheduled with data that has been freed.
    SysTask_Done(ended.task);
    if (ended.sprite) Sprite_DeleteAndFreeResources(ended.sprite);
    if (ended.release && ended.data) ended.release(ended.data);
  }
}

SysTask *BattleAnimSystem_StartAnimTask(BattleAnimSystem *system, SysTaskFunc callback, void *data) {
  return BattleAnimSystem_StartTask(kTaskAnim, system, callback, data, kAnimTaskPriority);
}
// For a task that has to run at another place in the order than the fixed priority of 1100 gives.
SysTask *BattleAnimSystem_StartAnimTaskEx(BattleAnimSystem *system, SysTaskFunc callback, void *data, u32 priority) {
  return BattleAnimSystem_StartTask(kTaskAnim, system, callback, data, priority);
}
// Sound tasks go through the same records but have a count of their own, so the two kinds can be
// waited for separately.
SysTask *BattleAnimSystem_StartSoundTask(BattleAnimSystem *system, SysTaskFunc callback, void *data, u32 priority) {
  return BattleAnimSystem_StartTask(kTaskSound, system, callback, data, priority);
}
void BattleAnimSystem_EndAnimTask(BattleAnimSystem *system, SysTask *task) {
  BattleAnimSystem_EndTask(kTaskAnim, system, task);
}
void BattleAnimSystem_EndSoundTask(BattleAnimSystem *system, SysTask *task) {
  BattleAnimSystem_EndTask(kTaskSound, system, task);
}

// ---------------------------------------------------------------- queries

u16 BattleAnimSystem_GetAttacker(BattleAnimSystem *system) { return system->context->attacker; }
u16 BattleAnimSystem_GetDefender(BattleAnimSystem *system) { return system->context->defender; }

ParticleSystem *BattleAnimSystem_GetCurrentParticleSystem(BattleAnimSystem *system) {
  // The cast turns a negative index into a large one, so the single comparison below rejects both
  // ends. No current system is an ordinary answer here and gives null without an assert, unlike
  // the lookup by index.
  const u32 i = (u32)system->context->currentParticleSystem;
  return i < BATTLE_ANIM_PARTICLE_SYSTEMS ? system->context->particleSystems[i] : nullptr;
}
ParticleSystem *BattleAnimSystem_GetParticleSystem(BattleAnimSystem *system, u32 index) {
  if (index >= BATTLE_ANIM_PARTICLE_SYSTEMS) return ErrorHandling_AssertFail(), nullptr;
  return system->context->particleSystems[index];
}
SPLEmitter *BattleAnimSystem_GetEmitter(BattleAnimSystem *system, u32 index) {
  if (index >= BATTLE_ANIM_EMITTERS) return ErrorHandling_AssertFail(), nullptr;
  return system->context->emitters[index];
}
BgConfig *BattleAnimSystem_GetBgConfig(BattleAnimSystem *system) { return system->bgConfig; }
PaletteData *BattleAnimSystem_GetPaletteData(BattleAnimSystem *system) { return system->paletteData; }
SpriteSystem *BattleAnimSystem_GetSpriteSystem(BattleAnimSystem *system) { return system->context->spriteSystem; }
SpriteManager *BattleAnimSystem_GetPrimarySpriteManager(BattleAnimSystem *system) { return system->spriteManagers[0]; }

// An empty slot asserts and then still returns its null, so a caller has to be ready for null with
// an index in range too.
ManagedSprite *BattleAnimSystem_GetSprite(BattleAnimSystem *system, u32 index) {
  if (!system || index >= BATTLE_ANIM_SPRITES) return ErrorHandling_AssertFail(), nullptr;
  if (!system->sprites[index]) ErrorHandling_AssertFail();
  return system->sprites[index];
}
// The copies are held as ManagedSprite, whatever the name suggests. The quick attack's start uses
// this for its afterimages and carries on with a null.
ManagedSprite *BattleAnimSystem_GetVoskelSprite(BattleAnimSystem *system, u32 index) {
  if (!system || index >= BATTLE_ANIM_COPIES) return ErrorHandling_AssertFail(), nullptr;
  if (!system->copies[index]) ErrorHandling_AssertFail();
  return system->copies[index];
}
SpriteManager *BattleAnimSystem_GetVoskelSpriteManager(BattleAnimSystem *system) {
  if (!system) return ErrorHandling_AssertFail(), nullptr;
  return system->copyManager;
}
u32 BattleAnimSystem_GetVoskelSpritePriority(BattleAnimSystem *system) { return system->isContest ? 2 : 1; }

// An index out of range asserts and reads as 0, which is also a valid value, so the result alone
// doesn't show the error.
s32 BattleAnimSystem_GetScriptVar(BattleAnimSystem *system, u32 index) {
  if (index >= BATTLE_ANIM_SCRIPT_VARS) return ErrorHandling_AssertFail(), 0;
  return system->scriptVars[index];
}

// The kind numbers are a contract with the callers: the ground shake asks for kind 1, the power,
// to choose its strength. An unknown kind gives 0 without an assert.
s32 BattleAnimSystem_GetMoveInfo(BattleAnimSystem *system, u32 kind) {
  const BattleAnimContext *c = system->context;
  switch (kind) {
  case 0: return c->damage;
  case 1: return c->power;
  case 2: return c->friendship;
  case 3: return (s32)c->weather;
  case 4: return c->scriptParam;
  case 5: return c->terrain;
  default: return 0;
  }
}

// The mask keeps the index inside the four entries by wrapping it, so battler 5 reads entry 1. The
// other battler queries do the same.
u8 BattleAnimSystem_GetBattlerType(BattleAnimSystem *system, u32 battler) {
  return system->context->battlers.battlerTypes[battler & 3];
}
u8 BattleAnimSystem_GetBattlerGender(BattleAnimSystem *system, u32 battler) {
  return system->context->battlers.genders[battler & 3];
}
u16 BattleAnimSystem_GetBattlerSpecies(BattleAnimSystem *system, u32 battler) {
  return system->context->battlers.species[battler & 3];
}
u8 BattleAnimSystem_GetBattlerForm(BattleAnimSystem *system, u32 battler) { return system->context->battlers.forms[battler & 3]; }
u32 BattleAnimSystem_GetBattlerPersonality(BattleAnimSystem *system, u32 battler) {
  return system->context->battlers.personalities[battler & 3];
}

// A sprite that exists but is not active is reported as null, so callers have one test for both
// cases. The start routines of the moves rely on this.
VoskelSprite *BattleAnimSystem_GetBattlerSprite(BattleAnimSystem *system, u32 battler) {
  VoskelSprite *sprite = system->context->battlers.battlerSprites[battler & 3];
  return sprite && VoskelSprite_IsActive(sprite) ? sprite : nullptr;
}

// The battler's sprite data entry: its palette's archive and member and its
// vertical offset; 0 each for a battler without one.
namespace {
// The entry is stored under another type and cast here, so the three queries below share one cast
// and one place where null can come from.
const VoskelSpriteData *SpriteDataOf(BattleAnimSystem *system, u32 battler) {
  return (const VoskelSpriteData *)system->context->battlers.battlerSpriteData[battler & 3];
}
}  // namespace
u32 BattleAnimSystem_GetBattlerSpriteVarcID(BattleAnimSystem *system, u32 battler) {
  const VoskelSpriteData *data = SpriteDataOf(system, battler);
  return data ? data->archive : 0;
}
u32 BattleAnimSystem_GetBattlerSpritePaletteIndex(BattleAnimSystem *system, u32 battler) {
  const VoskelSpriteData *data = SpriteDataOf(system, battler);
  return data ? data->palette : 0;
}
s32 BattleAnimSystem_GetBattlerSpriteOffset(BattleAnimSystem *system, u32 battler) {
  const VoskelSpriteData *data = SpriteDataOf(system, battler);
  return data ? data->yOffset : 0;
}

// Bit 1 of the battle type decides: type 2 or 3 gives 1, type 1 gives 0.
BOOL BattleAnimSystem_IsDoubleBattle(BattleAnimSystem *system) { return (system->context->battlers.battleType >> 1) & 1; }

BOOL BattleAnimSystem_IsBattlerSemiInvulnerable(BattleAnimSystem *system, u32 battler) {
  // The mask holds bits 6, 7, 18 and 29, and having one of them set is enough. The comparison
  // turns the result into a plain 0 or 1.
  return (system->context->battlers.moveEffects[battler & 3] & 0x200400C0) != 0;
}

// Species count as symmetrical unless listed. Species 492 depends on its form: form 1 gives FALSE,
// its other forms TRUE.
BOOL IsFormSymmetrical(u32 species, u32 form) {
  static constexpr u16 kAsymmetrical[] = {99, 120, 125, 159, 201, 215, 315, 335, 359, 389, 406, 407, 467, 468};
  for (u16 s : kAsymmetrical)
    if (species == s) return FALSE;
  return !(species == 492 && form == 1);
}

// Kind 0 keeps attacker and defender apart, while kinds 1 to 3 put the attacker in both fields.
// The sprites are copied as they are, without the active test that GetBattlerSprite makes.
void BattlerSpriteContext_InitFromSystem(BattleAnimSystem *system, BattlerSpriteContext *context, u32 kind) {
  const BattleAnimContext *c = system->context;
  for (u32 b = 0; b < 4; b++) {
    context->spriteData[b] = (VoskelSpriteData *)c->battlers.battlerSpriteData[b];
    context->sprites[b] = c->battlers.battlerSprites[b];
    context->species[b] = c->battlers.species[b];
    context->gender[b] = c->battlers.genders[b];
    context->shiny[b] = c->battlers.shinyFlags[b];
    context->form[b] = c->battlers.forms[b];
    context->personality[b] = c->battlers.personalities[b];
    context->battlerTypes[b] = c->battlers.battlerTypes[b];
  }
  // A kind above 3 leaves after the battlers have been copied, so attacker and defender keep what
  // the caller had in them.
  if (kind > 3) return ErrorHandling_AssertFail();
  context->attacker = c->attacker;
  context->defender = kind == 0 ? c->defender : c->attacker;
}

// Outside contests nothing is flipped. In a contest the sprite is flipped when its form counts as
// symmetrical.
BOOL BattleAnimSystem_ShouldBattlerSpriteBeFlipped(BattleAnimSystem *system, u32 role) {
  if (!system->isContest) return FALSE;
  const u32 b = BattleAnimSystem_GetBattlerWithRole(system, role);
  return IsFormSymmetrical(system->context->battlers.species[b], system->context->battlers.forms[b]);
}

u32 BattleAnimSystem_GetBattlerWithRole(BattleAnimSystem *system, u32 role) {
  const BattleAnimContext *c = system->context;
  // Finds the lowest battler whose type is one of the two given. With types 0, 1, 2, 3 role 4
  // gives battler 0 and role 5 battler 1. If none fits the answer is 0, which can't be told from
  // battler 0.
  auto first = [c](u8 a, u8 b) -> u32 {
    for (u32 i = 0; i < 4; i++)
      if (c->battlers.battlerTypes[i] == a || c->battlers.battlerTypes[i] == b) return i;
    return 0;
  };
  switch (role) {
  case 0: return c->attacker;
  case 1: return c->defender;
  case 2: return BattleAnimUtil_GetAlliedBattler(system, c->attacker);
  case 3: return BattleAnimUtil_GetAlliedBattler(system, c->defender);
  case 4: return first(0, 2);
  case 5: return first(1, 3);
  case 6: return first(4, 4);
  case 7: return first(5, 5);
  default: return 0;
  }
}

u32 BattleAnimSystem_GetBaseBgPalettes(BattleAnimSystem *system) { return system->baseBgPalettes; }

// LoadBaseBg takes kind 2 and UnloadBaseBg kind 1, so the layer goes to priority 3 while it holds
// the base background and to 1 afterwards.
u32 BattleAnimSystem_GetBgPriority(BattleAnimSystem *system, u32 kind) {
  switch (kind) {
  case 1: return 1;
  case 2: return 3;
  case 3: return BattleAnimSystem_GetVoskelSpritePriority(system);
  default: return 0;
  }
}

s32 BattleAnimSystem_GetBgLayer(BattleAnimSystem *system, u32 role) {
  if (role > 2) return ErrorHandling_AssertFail(), 0;
  return system->isContest ? sBgLayerContest[role] : sBgLayerBattle[role];
}

s32 BattleAnimSystem_GetBgID(BattleAnimSystem *system, u32 role) {
  if (role > 2) return ErrorHandling_AssertFail(), 0;
  return system->isContest ? sBgIDContest[role] : sBgIDBattle[role];
}

u8 BattleAnimContext_GetUnk_01(BattleAnimContext *context) { return context->unk01; }

// ---------------------------------------------------------------- base background

void BattleAnimSystem_LoadBattleBgTiles(BattleAnimSystem *system, u32 layer) {
  // A caller without the battle's snapshot loads nothing.
  if (!system->context->bgTiles) return;
  // The size is that of 1024 tiles at 64 bytes each, and the snapshot behind the pointer must be
  // at least that long.
  Bg_LoadTiles(system->bgConfig, (u8)layer, system->context->bgTiles, 65536, 0);
}

void BattleAnimSystem_LoadBattleBgPaletteBuffer(BattleAnimSystem *system) {
  if (!system->context->bgPalette) return;
  // The 512 bytes are 256 colours of two bytes each.
  PaletteData_LoadBuffer(system->paletteData, system->context->bgPalette, 0, 0, 512);
}

// The layer is switched off before its settings and contents change, so the half-built picture
// doesn't show. It is not switched on again here; that is left to the caller.
void BattleAnimSystem_LoadBaseBg(BattleAnimSystem *system, u32 layer) {
  BgConfig *bg = system->bgConfig;
  Bg_SetPriority((u8)layer, (u8)BattleAnimSystem_GetBgPriority(system, 2));
  Bg_ToggleLayer((u8)layer, 0);
  // The colour mode is changed for battles alone, and UnloadBaseBg has the same condition. The two
  // must stay in step, or a contest's layer would be changed on one side only.
  if (!system->isContest) Bg_SetControlParam(bg, (u8)layer, BG_CONTROL_PARAM_COLOR_MODE, 1);
  Bg_SetControlParam(bg, (u8)layer, BG_CONTROL_PARAM_CHAR_BASE, 4);
  Bg_ClearTilemap(bg, (u8)layer);
  // A contest reads its tiles from the archive, while a battle takes them from the snapshot given
  // at the start. The tilemap comes from the archive in both cases.
  if (system->isContest)
    Graphics_LoadTilesToBgLayer(system->baseBg.archive, system->baseBg.tilesMember, bg, layer, 0, 0, TRUE,
                                system->heapID);
  else BattleAnimSystem_LoadBattleBgTiles(system, layer);
  Graphics_LoadTilemapToBgLayer(system->baseBg.archive, system->baseBg.tilemapMember, bg, layer, 0, 0, TRUE,
                                system->heapID);
}

// Puts back fixed values, priority 1, colour mode 0 and character base 3, and not what the layer
// had before the load. The tilemap is emptied last, and the layer's visibility is left as it is.
void BattleAnimSystem_UnloadBaseBg(BattleAnimSystem *system, u32 layer) {
  BgConfig *bg = system->bgConfig;
  Bg_SetPriority((u8)layer, (u8)BattleAnimSystem_GetBgPriority(system, 1));
  if (!system->isContest) Bg_SetControlParam(bg, (u8)layer, BG_CONTROL_PARAM_COLOR_MODE, 0);
  Bg_SetControlParam(bg, (u8)layer, BG_CONTROL_PARAM_CHAR_BASE, 3);
  Bg_ClearTilemap(bg, (u8)layer);
}

}  // namespace QZ_NS
