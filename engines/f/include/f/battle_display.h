// The battle's display operations: what one battler command shows and
// plays. Each either acts at once and reports its command done, or starts
// a task that reports it done when the showing is over. The commands'
// buffers are freed as soon as the entry returns, so a task keeps a copy
// of what it reads later.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct BattlerData;
struct SysTask;
typedef void (*SysTaskFunc)(SysTask *task, void *param);

// The head every display task's context starts with.
struct BattleDisplayTask {
  BattleSystem *battleSystem;
  BattlerData *battlerData;
  u8 commandId;
  u8 battler;
  u8 state;
};

enum : u8 { BATTLE_DISPLAY_FINAL_STATE = 255 };
enum : u32 { BATTLE_DISPLAY_PRIORITY = 0, BATTLE_DISPLAY_HEALTHBOX_PRIORITY = 1000 };

// A zeroed context of `size` bytes from the battle heap with its head
// filled; none when the heap can't give one, the command then reported
// done with one line.
void *BattleDisplay_NewTask(BattleSystem *sys, BattlerData *data, u32 commandId, u32 size);
// Starts the task; when no task can run, the command is reported done and
// the context freed.
void BattleDisplay_StartTask(SysTaskFunc func, BattleDisplayTask *ctx, u32 priority);
// The final state: the command reported done, the context freed, the task
// ended.
void BattleDisplay_EndTask(SysTask *task, BattleDisplayTask *ctx);
// 0 for the player's side (seen from the back), 2 for the enemy's.
u32 BattleDisplay_Facing(u32 battlerType);
// The ground patch of the battler type's side at x, on its side's row.
void BattleDisplay_PlaceTerrain(BattleSystem *sys, u32 battlerType, s32 x);

// ---------------------------------------------------------------- the intro

// The battle's opening: the terrain's two flashes, the screens faded
// toward the background's colour and back, the lower screen brightening
// from black to white. It reports nothing: the battle goes on beside it.
void BattleDisplay_InitTaskSetupUI(BattleSystem *sys);
// A battle that ends before its intro does takes the intro with it, and
// the wait notice's dial.
void BattleDisplay_EndBattle(BattleSystem *sys);

// What the intro uses of the battle's screens and animations.
struct PaletteData;
struct ParticleEffectList;
struct ParticleEffect;
// A stand-alone effect of the battle particle archive: its member and
// camera projection (0 perspective, 1 orthographic).
struct ParticleEffectParams {
  u32 member;
  u32 projection;
};
// Up to 16 effects, each played once with all its emitters; its system
// freed once they have ended.
ParticleEffectList *ParticleEffectList_New(u32 heapId, const void *param);
ParticleEffect *ParticleEffectList_Add(ParticleEffectList *list, const ParticleEffectParams *params);
ParticleEffect *ParticleEffect_New(u32 heapId, const ParticleEffectParams *params);
void ParticleEffect_Start(ParticleEffect *effect);
BOOL ParticleEffect_IsActive(ParticleEffect *effect);
// Frees the systems still there and ends the tracking still running.
void ParticleEffectList_StopAll(ParticleEffectList *list);
void ParticleEffectList_Free(ParticleEffectList *list);
// The palettes the battle screen saved when it was made: 224 bytes each.
u16 *BattleSystem_GetSavedBgPalettes(BattleSystem *sys);
u16 *BattleSystem_GetSavedObjPalettes(BattleSystem *sys);
SysTask *BattleSystem_GetPaletteAnimator(BattleSystem *sys);

// ---------------------------------------------------------------- creatures

enum : u32 { BATTLE_DISPLAY_TYPES = 8 };
// Where a creature or trainer is made, by battler type {x, y, z}; where
// it stands once entered.
extern s16 gEncounterCoords[BATTLE_DISPLAY_TYPES][3];
extern s16 gBattlerEncounterX[BATTLE_DISPLAY_TYPES][2];

struct VoskelSprite;
struct VoskelSpriteManager;
struct VoskelSpriteTemplate;
struct VoskelSpriteAnimFrame;
struct VoskelAnimManager;
struct VoskelSpriteData;
typedef void (*VoskelSpriteCallback)(VoskelSprite *sprite, s16 *x);
// A battler's creature sprite, its tiles in the battler's entry; on the
// enemy's side with its shadow and its height above the ground.
VoskelSprite *BattleDisplay_NewVoskelSprite(BattleSystem *sys, VoskelSpriteManager *manager,
                                            const VoskelSpriteTemplate *tmpl, s32 x, s32 y, s32 z, s32 spriteYOffset,
                                            s32 elevation, s32 shadowXOffset, s32 shadowSize, u32 battler,
                                            u32 species, const VoskelSpriteAnimFrame *frames,
                                            VoskelSpriteCallback callback);
// Command 2: the wild creature slides in with its side's ground.
void BattleDisplay_InitTaskSetEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Commands 3 and 4: a creature out of the ball its trainer threw at the
// battle's start, or sent out during the battle with its own throw.
void BattleDisplay_InitTaskShowEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskShowVoskel(BattleSystem *sys, BattlerData *data, const u8 *payload);
// The send-outs start the battler's menus afresh.
void BattlerData_ClearSavedCursorPosition(BattlerData *data);
// The battlers' pictures copied into sprite memory while a ball opens.
struct BattleVrenOBJData;
BattleVrenOBJData *BattleVrenOBJData_NewAll(BattleSystem *sys, u32 heapId);
void BattleVrenOBJData_Free(BattleVrenOBJData *data);
// What the creatures' entrances use of the battle's screens.
VoskelSpriteManager *BattleSystem_GetVoskelSpriteManager(BattleSystem *sys);
VoskelAnimManager *BattleSystem_GetVoskelAnimManager(BattleSystem *sys);
// The four battlers' sprite data, entry n battler n's; an entry past 3 is
// an assertion and none.
VoskelSpriteData *BattleSystem_GetVoskelSpriteData(BattleSystem *sys);
VoskelSpriteData *BattleSystem_GetVoskelSpriteDataByIndex(BattleSystem *sys, u32 battler);
u8 *VoskelSpriteData_GetTiles(VoskelSpriteData *data, u32 n);
void VoskelSpriteData_SetVarcID(VoskelSpriteData *data, u32 n, u32 archive);
void VoskelSpriteData_SetPalette(VoskelSpriteData *data, u32 n, u32 palette);
void VoskelSpriteData_SetYOffset(VoskelSpriteData *data, u32 n, s32 yOffset);

// Commands 5 and 6: a creature recalled into its ball, or drawn into the
// ball that catches it.
void BattleDisplay_InitTaskReturnVoskel(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskOpenCaptureBall(BattleSystem *sys, BattlerData *data, const u8 *payload);

// ---------------------------------------------------------------- trainers

struct ManagedSprite;
// A trainer's entrance: the pose's steps read its sprite and its flags
// (bit 0: the throw's flash has started).
struct BattleTrainerEncounter {
  BattleDisplayTask head;
  ManagedSprite *trainerSprite;
  s16 groundX;
  s16 targetX;
  u32 flags;
  u32 battlerType;
  u32 wait;
  u32 scrollCount;
};
// Commands 8-11: the trainer slides in at the battle's start, throws,
// slides out, slides back in.
void BattleDisplay_InitTaskSetTrainerEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskThrowTrainerBall(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskSlideTrainerOut(BattleSystem *sys, BattlerData *data);
void BattleDisplay_InitTaskSlideTrainerIn(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Commands 12 and 13: the battler's health box slides in with the values
// it shows, after its delay, or out; the box is the task's own record.
void BattleDisplay_InitTaskSlideHealthBoxIn(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskSlideHealthBoxOut(BattleSystem *sys, BattlerData *data);
// A health box's own task (priority 1000), its handle kept in the box;
// when none can run the command is done at once. And its end: the command
// done, the handle cleared, the task ended.
struct Healthbox;
void BattleDisplay_StartHealthBoxTask(BattleSystem *sys, Healthbox *box, SysTaskFunc func);
void BattleDisplay_EndHealthBoxTask(SysTask *task, Healthbox *box);
// The box reset with a health box payload's values (commands 12 and 38),
// all but the slide's delay.
void BattleDisplay_TakeHealthBoxData(Healthbox *box, BattleSystem *sys, BattlerData *data, const u8 *payload);
// A link partner from an older game draws its player class as this game's.
u8 BattleDisplay_GetLinkTrainerClass(BattleSystem *sys, u32 battler, u32 trainerClass);
// A trainer sprite facing away on the player's side (odd positions face
// the player).
ManagedSprite *BattleDisplay_NewManagedSpriteTrainer(BattleSystem *sys, u32 positionIndex, u32 trainerClass,
                                                     u32 battlerType, s16 x, s16 y);
// One frame of the trainer's throw pose: true once it is over.
BOOL BattleDisplay_AdvanceTrainerThrowAnim(BattleTrainerEncounter *context, ManagedSprite *unused);
// The thrown ball's place, motion and the frames it waits before moving.
void BallThrow_SetPosition(void *ballThrow, s16 x, s16 y);
void BallThrow_SetMotion(void *ballThrow, u32 motion);
void BallThrow_SetStartDelay(void *ballThrow, u32 frames);

// ---------------------------------------------------------------- animations

struct BattleAnimSystem;
struct MoveAnimation;
// Starts the request's move (or, with isEffect, its effect) on the
// battle's animation system with the battle's sprites, backgrounds and
// battlers; false when it does not start.
BOOL BattleDisplay_PlayMoveAnimation(BattleSystem *bs, BattlerData *battlerData, BattleAnimSystem *animSystem,
                                     const MoveAnimation *moveAnimation);
// The creature shadows hidden around an animation, and shown again.
void VoskelSpriteManager_HideShadows(VoskelSpriteManager *manager);
void VoskelSpriteManager_ShowShadows(VoskelSpriteManager *manager);

// A battler's creature sprites and looks, as the substitute doll's swaps
// read them.
struct BattlerSpriteContext {
  s32 attacker;
  s32 defender;
  VoskelSpriteData *spriteData[4];
  VoskelSprite *sprites[4];
  u16 species[4];
  u8 gender[4];
  u8 shiny[4];
  u8 form[4];
  u32 personality[4];
  u8 battlerTypes[4];
};
void BattleDisplay_PopulateBattlerContext(BattleSystem *sys, const MoveAnimation *moveAnimation,
                                          BattlerSpriteContext *context, u32 battler);
// Which of the health boxes and the shadows an animation hides.
void BattleDisplay_GetAnimHideFlags(u8 *hideHealthBoxes, u8 *hideShadows, u32 isEffect, u32 effect, u32 move);
// Command 22: the request's animation played to its end, the doll stepping
// aside around a move of an attacker behind a substitute.
void BattleDisplay_InitTaskSetMoveAnimation(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Command 44: the creature's mosaic stepped to the payload's level.
void BattleDisplay_InitTaskSetMosaic(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Command 26: the fainted creature cries, sinks to the ground and slides
// below its feet line; behind a substitute it comes out of it first.
void BattleDisplay_InitTaskPlayFaintingSequence(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Command 29: the creature hidden or shown, its doll back when shown
// behind a substitute.
void BattleDisplay_InitTaskToggleVanish(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Commands 57 and 58: the creature's copy in sprite memory made, and
// freed.
void BattleDisplay_InitTaskSpriteToOAM(BattleSystem *sys, BattlerData *data);
void BattleDisplay_InitTaskOAMToSprite(BattleSystem *sys, BattlerData *data);
// Commands 56 and 62, at once: the creature restored in place of its
// doll, or the doll shown in its place.
void BattleDisplay_RestoreSprite(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_RefreshSprite(BattleSystem *sys, BattlerData *data, const u8 *payload);

// ---------------------------------------------------------------- gauges, screens and sounds

// Commands 24 and 25: the box's HP or experience gauge runs to its
// target; 38 redraws the box from the payload, 30 its status icon.
void BattleDisplay_InitTaskUpdateHPGauge(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskUpdateExpGauge(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_RefreshHPGauge(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_SetStatusIcon(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Command 36: the box's level-up flash with its sound.
void BattleDisplay_InitTaskPlayLevelUpAnimation(BattleSystem *sys, BattlerData *data);
// Commands 48 and 49: the party gauge at the battle's start (50 and 51
// during it).
struct PartyGaugeData;
void BattleDisplay_InitTaskShowBattleStartPartyGauge(BattleSystem *sys, BattlerData *data,
                                                     const PartyGaugeData *payload);
void BattleDisplay_InitTaskHideBattleStartPartyGauge(BattleSystem *sys, BattlerData *data,
                                                     const PartyGaugeData *payload);
// Command 28: both screens, the creatures and the music faded out.
void BattleDisplay_InitTaskFadeOut(BattleSystem *sys, BattlerData *data);
// Command 43: the party screen chooses the move to forget for the new
// one; the reply is the slot + 1, or 255 to keep the old moves.
void BattleDisplay_InitTaskForgetMove(BattleSystem *sys, BattlerData *data, const u8 *payload);
// Commands 27, 63 and 64, at once: a sound panned to the battler's side,
// a flying move's hit sound, the music.
void BattleDisplay_PlaySound(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_FlyMoveHitSoundEffect(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PlayMusic(BattleSystem *sys, BattlerData *data, const u8 *payload);

// ---------------------------------------------------------------- messages

// Commands 20, 21, 31-35, 37, 59; each prints and reports done once the
// printer is over.
void BattleDisplay_PrintAttackMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintTrainerMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintRecallMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintSendOutMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintBattleStartMessage(BattleSystem *sys, BattlerData *data);
void BattleDisplay_PrintLeadVrenMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_SetAlertMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintResultMessage(BattleSystem *sys, BattlerData *data);

}  // namespace QZ_NS
