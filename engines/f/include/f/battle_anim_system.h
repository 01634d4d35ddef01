// The machine that plays every move and effect animation of the battle
// (and every move shown in a contest): a script of 32-bit words loaded
// whole from an archive member, one step a frame, with the tasks,
// particle systems, sprites and copies the script makes.
#pragma once
#include "base/qz_types.h"

#include "f/battle_anim_funcs.h"
#include "f/sprite_system.h"

namespace QZ_NS {

struct BattlerSpriteContext;
struct ParticleSystem;
struct SPLEmitter;
struct SysTask;
struct VARC;
struct VoskelSprite;

enum : u32 {
  BATTLE_ANIM_CMDS = 85,
  BATTLE_ANIM_PARTICLE_SYSTEMS = 16,
  BATTLE_ANIM_EMITTERS = 20,
  BATTLE_ANIM_SPRITE_MANAGERS = 4,
  BATTLE_ANIM_SPRITES = 10,
  BATTLE_ANIM_COPIES = 5,
  BATTLE_ANIM_CALL_DEPTH = 3,
  BATTLE_ANIM_LOOPS = 3,
  BATTLE_ANIM_ARCHIVES = 6,
  BATTLE_ANIM_MOVE_ARCHIVE = 8,
  BATTLE_ANIM_EFFECT_ARCHIVE = 63,
  BATTLE_ANIM_LAST_MEMBER = 467,
  BATTLE_ANIM_TERRAINS = 13,
  BATTLE_ANIM_VARIED_MOVE = 290,
  BATTLE_ANIM_VARIED_MOVE_DEFAULT = 161,
  // Commands run in one call past this are taken for an endless loop.
  BATTLE_ANIM_COMMANDS_PER_CALL = 1000000,
};

// The battlers as the battle hands them over: per battler the creature's
// species, gender, shiny flag, form and personality.
struct BattlerAppearance {
  u16 species[4];
  u8 genders[4];
  u8 shinyFlags[4];
  u8 forms[4];
  u32 personalities[4];
};

// The request of a move or effect animation (88 bytes).
struct MoveAnimation {
  u8 commandId;
  u8 unk01;
  u16 move;
  s32 damage;
  s16 power;
  s16 scriptParam;
  s16 friendship;
  u16 attackerFlags;
  s32 weather;
  s16 attacker;
  s16 defender;
  BattlerAppearance appearance;
  u32 moveEffects[4];
  u32 isEffect;
  u32 effect;
  u32 terrain;
};
static_assert(sizeof(MoveAnimation) == 88);

// The battlers as the caller hands them over, and as the system keeps
// them: per battler its creature sprite data entry (tiles, palette archive,
// palette member, vertical offset), type, creature sprite, and the
// creature's species, gender, shiny flag, form, personality and
// move-effect mask; the battle type (bit 1 a double battle).
struct BattleAnimBattlers {
  void *battlerSpriteData[4];
  u8 battlerTypes[4];
  VoskelSprite *battlerSprites[4];
  u32 battleType;
  u16 species[4];
  u8 genders[4];
  u8 shinyFlags[4];
  u8 forms[4];
  u32 personalities[4];
  u32 moveEffects[4];
};

// The base background: its archive, tiles, palette and tilemap members
// (tiles and palette used in contests), first colour and palette count.
struct BattleAnimBaseBg {
  u32 archive;
  u32 tilesMember;
  u32 paletteMember;
  u32 tilemapMember;
  s32 paletteOffset;
  s32 paletteCount;
};

struct BattleAnimSetup {
  SpriteSystem *spriteSystem;
  BgConfig *bgConfig;
  PaletteData *paletteData;
  BattleAnimBattlers battlers;
  u32 scriptArchive;
  BattleAnimBaseBg baseBg;
  void *customCry;
  void *bgTiles;
  void *bgPalette;
};

struct BattleAnimContext {
  u8 commandId;
  u8 unk01;
  u16 move;
  s32 damage;
  u16 power;
  u16 friendship;
  u32 weather;
  u16 scriptParam;
  u16 terrain;
  u16 attacker;
  u16 defender;
  s32 currentParticleSystem;
  ParticleSystem *particleSystems[BATTLE_ANIM_PARTICLE_SYSTEMS];
  SPLEmitter *emitters[BATTLE_ANIM_EMITTERS];
  SpriteSystem *spriteSystem;
  BattleAnimBattlers battlers;
  void *customCry;
  void *bgTiles;
  void *bgPalette;
  u32 attackerTransformed;
};

struct BattleAnimLoop {
  u32 *start;
  u8 counter;
  u8 count;
  s32 active;
};

struct BattleAnimSystem;

// A battler copy drawn by a task of its own in double battles.
struct BattleAnimDrawTask {
  BattleAnimSystem *system;
  SpriteManager *manager;
  ManagedSprite *sprite;
  s32 active;
  // The port's: the task that draws it, while one runs.
  SysTask *task;
};

typedef void (*BattleAnimStep)(BattleAnimSystem *system);

enum : u32 { BATTLE_ANIM_TASK_RECORDS = 32 };

struct BattleAnimTaskRecord {
  SysTask *task;
  void *data;
  void (*release)(void *data);
  // A sprite the task deletes when it ends, deleted with it.
  ManagedSprite *sprite;
  u8 kind;
};
typedef void (*BattleAnimScriptCmd)(BattleAnimSystem *system);

struct BattleAnimSystem {
  u32 heapID;
  u32 scriptArchive;
  u32 isContest;
  s32 state;
  s32 moveActive;
  void *scriptData;
  u32 *scriptPtr;
  u32 *callStack[BATTLE_ANIM_CALL_DEPTH];
  BattleAnimLoop loops[BATTLE_ANIM_LOOPS];
  BattleAnimDrawTask drawTasks[2];
  u8 cameraProjection[BATTLE_ANIM_PARTICLE_SYSTEMS];
  u8 cameraFlip[BATTLE_ANIM_PARTICLE_SYSTEMS];
  u8 delay;
  u16 animTaskCount;
  u16 soundTaskCount;
  s32 scriptVars[BATTLE_ANIM_SCRIPT_VARS];
  BattleAnimStep step;
  BattleAnimContext *context;
  BgConfig *bgConfig;
  PaletteData *paletteData;
  SpriteManager *spriteManagers[BATTLE_ANIM_SPRITE_MANAGERS];
  ManagedSprite *sprites[BATTLE_ANIM_SPRITES];
  SpriteTemplate lastSpriteTemplate;
  SpriteManager *copyManager;
  ManagedSprite *copies[BATTLE_ANIM_COPIES];
  s32 copyInUse[BATTLE_ANIM_COPIES];
  void *spriteTrackers[BATTLE_ANIM_COPIES];
  void *bgTracker;
  u8 bgSwitchState;
  u8 endWaitCounter;
  u8 endEntered;
  void *bgAnim;
  BattleAnimBaseBg baseBg;
  u32 baseBgPalettes;
  u8 savedBgPriorities[4];
  VARC *archives[BATTLE_ANIM_ARCHIVES];
  // The port's: the loaded member's number and its size in words, so no
  // command reads past it.
  u32 scriptMember;
  u32 scriptWords;
  // The port's: the running switch's task and the timed sounds' contexts,
  // so a script that ends leaves nothing running on the system.
  SysTask *bgSwitchTask;
  struct BattleAnimSoundContext *sounds;
  // The port's: the counted tasks still running, each with its data and
  // what frees that data, so the script's end can end them before the
  // managers and particle systems they use go.
  BattleAnimTaskRecord tasks[BATTLE_ANIM_TASK_RECORDS];
};

// Life cycle.
BattleAnimSystem *BattleAnimSystem_New(u32 heapID);
void BattleAnimSystem_SetIsContest(BattleAnimSystem *system, u32 isContest);
u32 BattleAnimSystem_IsContest(BattleAnimSystem *system);
u32 BattleAnimSystem_GetHeapID(BattleAnimSystem *system);
// The battlers' sprites and looks for a picture swap: the attacker's
// sprite changes, showing the defender's creature (kind 0) or its own
// (kinds 1-3); another kind fills the battlers only.
void BattlerSpriteContext_InitFromSystem(BattleAnimSystem *system, BattlerSpriteContext *context, u32 kind);
BOOL BattleAnimSystem_IsActive(BattleAnimSystem *system);
BOOL BattleAnimSystem_Delete(BattleAnimSystem *system);
BOOL BattleAnimSystem_StartMove(BattleAnimSystem *system, const MoveAnimation *request, u16 animation,
                                const BattleAnimSetup *setup);
BOOL BattleAnimSystem_ExecuteScript(BattleAnimSystem *system);
BOOL BattleAnimSystem_IsMoveActive(BattleAnimSystem *system);
BOOL BattleAnimSystem_FreeScriptData(BattleAnimSystem *system);
void BattleAnimSystem_SetDefaultAlphaBlending(void);

// Counted tasks: the script's End waits for both counts to come back to 0.
SysTask *BattleAnimSystem_StartAnimTask(BattleAnimSystem *system, void (*callback)(SysTask *, void *), void *data);
SysTask *BattleAnimSystem_StartAnimTaskEx(BattleAnimSystem *system, void (*callback)(SysTask *, void *), void *data,
                                          u32 priority);
SysTask *BattleAnimSystem_StartSoundTask(BattleAnimSystem *system, void (*callback)(SysTask *, void *), void *data,
                                         u32 priority);
void BattleAnimSystem_EndAnimTask(BattleAnimSystem *system, SysTask *task);
void BattleAnimSystem_EndSoundTask(BattleAnimSystem *system, SysTask *task);
SysTask *BattleAnimSystem_StartTask(u32 kind, BattleAnimSystem *system, void (*callback)(SysTask *, void *),
                                    void *data, u32 priority);
void BattleAnimSystem_EndTask(u32 kind, BattleAnimSystem *system, SysTask *task);
// Names what frees a running counted task's data when the system ends it.
void BattleAnimSystem_SetTaskRelease(BattleAnimSystem *system, SysTask *task, void (*release)(void *data));
void BattleAnimSystem_SetTaskSprite(BattleAnimSystem *system, SysTask *task, ManagedSprite *sprite);
// Ends every counted task still running, freeing what each owns.
void BattleAnimSystem_EndAllTasks(BattleAnimSystem *system);

// Queries.
u16 BattleAnimSystem_GetAttacker(BattleAnimSystem *system);
u16 BattleAnimSystem_GetDefender(BattleAnimSystem *system);
ParticleSystem *BattleAnimSystem_GetCurrentParticleSystem(BattleAnimSystem *system);
ParticleSystem *BattleAnimSystem_GetParticleSystem(BattleAnimSystem *system, u32 index);
SPLEmitter *BattleAnimSystem_GetEmitter(BattleAnimSystem *system, u32 index);
BgConfig *BattleAnimSystem_GetBgConfig(BattleAnimSystem *system);
PaletteData *BattleAnimSystem_GetPaletteData(BattleAnimSystem *system);
SpriteSystem *BattleAnimSystem_GetSpriteSystem(BattleAnimSystem *system);
SpriteManager *BattleAnimSystem_GetPrimarySpriteManager(BattleAnimSystem *system);
ManagedSprite *BattleAnimSystem_GetSprite(BattleAnimSystem *system, u32 index);
ManagedSprite *BattleAnimSystem_GetVoskelSprite(BattleAnimSystem *system, u32 index);
SpriteManager *BattleAnimSystem_GetVoskelSpriteManager(BattleAnimSystem *system);
u32 BattleAnimSystem_GetVoskelSpritePriority(BattleAnimSystem *system);
s32 BattleAnimSystem_GetScriptVar(BattleAnimSystem *system, u32 index);
s32 BattleAnimSystem_GetMoveInfo(BattleAnimSystem *system, u32 kind);
u8 BattleAnimSystem_GetBattlerType(BattleAnimSystem *system, u32 battler);
u8 BattleAnimSystem_GetBattlerGender(BattleAnimSystem *system, u32 battler);
u16 BattleAnimSystem_GetBattlerSpecies(BattleAnimSystem *system, u32 battler);
u8 BattleAnimSystem_GetBattlerForm(BattleAnimSystem *system, u32 battler);
u32 BattleAnimSystem_GetBattlerPersonality(BattleAnimSystem *system, u32 battler);
VoskelSprite *BattleAnimSystem_GetBattlerSprite(BattleAnimSystem *system, u32 battler);
s32 BattleAnimSystem_GetBattlerSpriteOffset(BattleAnimSystem *system, u32 battler);
u32 BattleAnimSystem_GetBattlerSpriteVarcID(BattleAnimSystem *system, u32 battler);
u32 BattleAnimSystem_GetBattlerSpritePaletteIndex(BattleAnimSystem *system, u32 battler);
BOOL BattleAnimSystem_IsDoubleBattle(BattleAnimSystem *system);
BOOL BattleAnimSystem_IsBattlerSemiInvulnerable(BattleAnimSystem *system, u32 battler);
BOOL BattleAnimSystem_ShouldBattlerSpriteBeFlipped(BattleAnimSystem *system, u32 role);
u32 BattleAnimSystem_GetBattlerWithRole(BattleAnimSystem *system, u32 role);
u32 BattleAnimSystem_GetBaseBgPalettes(BattleAnimSystem *system);
u32 BattleAnimSystem_GetBgPriority(BattleAnimSystem *system, u32 kind);
s32 BattleAnimSystem_GetBgLayer(BattleAnimSystem *system, u32 role);
s32 BattleAnimSystem_GetBgID(BattleAnimSystem *system, u32 role);
u8 BattleAnimContext_GetUnk_01(BattleAnimContext *context);
BOOL IsFormSymmetrical(u32 species, u32 form);

// The base background in a layer (the battle's tiles snapshot, or the
// contest's members) and the layer given back.
void BattleAnimSystem_LoadBaseBg(BattleAnimSystem *system, u32 layer);
void BattleAnimSystem_LoadBattleBgTiles(BattleAnimSystem *system, u32 layer);
void BattleAnimSystem_LoadBattleBgPaletteBuffer(BattleAnimSystem *system);
void BattleAnimSystem_UnloadBaseBg(BattleAnimSystem *system, u32 layer);

// The script machine.
BattleAnimScriptCmd BattleAnimSystem_GetScriptCmd(u32 id);
void BattleAnimScript_Execute(BattleAnimSystem *system);
void BattleAnimScript_WaitForDelay(BattleAnimSystem *system);
BOOL BattleAnimSystem_GetExtraParams(BattleAnimSystem *system, s32 *out, u32 count);
void BattleAnimSystem_GetLastSpriteTemplate(SpriteTemplate *out, BattleAnimSystem *system);
// Ends the running script as its End command would, after one line that
// names the archive, member and word and says why.
void BattleAnimScript_Refuse(BattleAnimSystem *system, const char *why);
// True when `words` words from the current position lie inside the script;
// otherwise the script is refused.
BOOL BattleAnimScript_Has(BattleAnimSystem *system, u32 words);
// The argument word `n` after the command word (call Has first).
u32 BattleAnimScript_Arg(BattleAnimSystem *system, u32 n);
// Past the command word and its `args` arguments.
void BattleAnimScript_Skip(BattleAnimSystem *system, u32 args);

// A battler copy's tracking ends (0-3 a copy's, 4 the layer-2 picture's).
void BattleAnimSystem_CancelTrackingTask(BattleAnimSystem *system, u32 tracker);

// The battle's particle helpers the script machine uses.
ParticleSystem *BattleParticleUtil_CreateParticleSystem(u32 heapID, u32 member, u32 uploadNow);
ParticleSystem *BattleParticleUtil_CreateParticleSystemEx(u32 heapID, u32 archive, u32 member, u32 uploadNow);
SPLEmitter *BattleParticleUtil_CreateEmitter(ParticleSystem *system, u32 emitterIndex, u32 callbackNumber,
                                             BattleAnimSystem *animSystem);
void BattleParticleUtil_FreeParticleSystem(ParticleSystem *system);

// The commands of the background switch, the sounds and the battler
// copies (their own units) and the battler slides.
#define BATTLE_ANIM_PENDING_CMD_LIST(X)                                                                            \
  X(PlaySoundEffect) X(SwitchBg) X(SetBgSwitchVar) X(RestoreBg) X(WaitForPartialBgSwitch) X(WaitForBgSwitch)        \
  X(SetBg) X(PlayPannedSoundEffect) X(PanSoundEffects) X(PlayMovingSoundEffectAtkDef) X(PlayLoopedSoundEffect)     \
  X(PlayDelayedSoundEffect) X(WaitForSoundEffects) X(LoadVoskelSpriteIntoBg) X(RemoveVoskelSpriteFromBg)          \
  X(SwitchBgEx) X(PlayMovingSoundEffectNoCorrection) X(PlayMovingSoundEffectAtkDef2) X(StopSoundEffect)            \
  X(InitVoskelSpriteManager) X(LoadVoskelSpriteDummyResources) X(AddVoskelSprite) X(FreeVoskelSpriteManager)      \
  X(RemoveVoskelSprite) X(CancelTrackingTask) X(PlayVoskelCry) X(WaitForVoskelCries) X(StartBattlerSlideIn)       \
  X(StartBattlerSlideOut) X(SetVoskelSpriteVisible) X(StartVoskelSpriteDrawTask) X(StopVoskelSpriteDrawTask)
#define BATTLE_ANIM_PENDING_CMD(name) void BattleAnimScriptCmd_##name(BattleAnimSystem *system);
BATTLE_ANIM_PENDING_CMD_LIST(BATTLE_ANIM_PENDING_CMD)
#undef BATTLE_ANIM_PENDING_CMD

}  // namespace QZ_NS
