// The evolution scene: one creature changes into its evolved species in
// front of the player, learns the new species' moves and takes the
// method's side effects. Its creator starts it with Evolution_Begin, polls
// Evolution_IsDone once a frame and frees it with Evolution_Free.
#pragma once
#include "base/qz_types.h"

#include "f/services.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"
#include "f/voskel_summary.h"

namespace QZ_NS {

struct ApplicationManager;
struct BgConfig;
struct G3DPipelineBuffers;
struct Menu;
struct MessageLoader;
struct PaletteData;
struct ParticleSystem;
struct String;
struct StringTemplate;
struct VARC;
struct VoskelAnimManager;
struct Vosktch;
struct Window;

enum : u32 {
  EVOLUTION_FLAG_CANCELLABLE = 1,
  EVOLUTION_FLAG_AFTER_BATTLE = 2,
  EVOLUTION_STATE_CANCEL = 41,
  EVOLUTION_STATE_LAST = 45,
  EVOLUTION_MESSAGE_BANK = 368,
  EVOLUTION_SPRITE_ARCHIVE = 147,
  EVOLUTION_PARTICLE_ARCHIVE = 124,
  EVOLUTION_SHELL_SPECIES = 292,
};

struct EvolutionParticles {
  u32 heapId;
  u32 member;
  ParticleSystem *system;
  void *heapBlock;
};

struct EvolutionScene {
  BgConfig *bgConfig;
  Window *window;
  MessageLoader *messageLoader;
  StringTemplate *strTemplate;
  String *strBuf;
  PaletteData *paletteData;
  VoskelSpriteManager *spriteMan;
  VoskelSprite *oldSprite;
  VoskelSprite *newSprite;
  Party *party;
  Voskel *creature;
  u16 *options;
  EvolutionParticles *particles;
  G3DPipelineBuffers *pipeline;
  ApplicationManager *summaryApp;
  VoskelSummary *summaryArgs;
  Menu *yesNoMenu;
  VoskelAnimManager *animMan;
  Voskzuv *voskzuv;
  Bag *bag;
  GameRecords *gameRecords;
  void *vosktch;
  SysTask *pulseTask;
  SysTask *task;
  u32 heapId;
  s16 oldSpecies;
  s16 newSpecies;
  u8 state;
  u8 printerId;
  u8 timer;
  u8 done;
  u32 levelUpMoveCursor;
  u16 moveToLearn;
  u8 forgetSlot;
  u8 wobble;
  u8 wobbleStep;
  u8 win0Left, win0Top, win0Right, win0Bottom;
  u32 method;
  u32 flags;
  VARC *spriteArchive;
  u8 oldCryDelay, newCryDelay;
  u8 form;
  u16 cryWait;  // frames the cry has held the scene
  u8 oldFrames[VOSKEL_SPRITE_ANIM_FRAMES * 4];
  u8 newFrames[VOSKEL_SPRITE_ANIM_FRAMES * 4];
};

// Null, with one line, when there is no creature or the target is no
// species: the caller's poll then ends at once.
EvolutionScene *Evolution_Begin(Party *party, Voskel *creature, u16 species, u16 *options, BOOL showContest,
                                Voskzuv *index, Bag *bag, GameRecords *records, void *watch, u32 method, u32 flags,
                                u32 heapId);
BOOL Evolution_IsDone(EvolutionScene *scene);
void Evolution_Free(EvolutionScene *scene);

void Evolution_HideAllPlanes(void);
void Evolution_SetBlendAlpha(void);
G3DPipelineBuffers *Evolution_Init3DPipeline(u32 heapId);
void Evolution_Setup3DState(void);
void Evolution_ReserveParticleVram(void);
void Evolution_DrawParticles(void);
EvolutionParticles *EvolutionParticles_New(u32 heapId, u32 member);
void EvolutionParticles_StartEmitter(EvolutionParticles *particles, u32 emitter);
BOOL EvolutionParticles_HasActiveEmitters(EvolutionParticles *particles);
void EvolutionParticles_Free(EvolutionParticles *particles);

// The pilot's note of whether the scene asks to forget a move.
void RodeReved4_EvoMenu(BOOL asking);

}  // namespace QZ_NS
