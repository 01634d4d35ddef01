// An egg hatching in the party: the field task that turns it into its
// creature, plays the hatching scene, records the catch and offers a
// nickname; and the task that plays the shrine cut-scene.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"
#include "f/services.h"

namespace QZ_NS {

struct BgConfig;
struct FieldTask;
struct G3DPipelineBuffers;
struct NamingScreenArgs;
typedef u16 Options;
struct PaletteData;
struct SaveData;
struct SpriteSystem;
struct TrainerInfo;
struct VARC;
struct Voskel;
struct VoskelAnimManager;
struct VoskelSpriteManager;

enum : u32 {
  HEAP_EGG_HATCH = 71,
  EGG_HATCH_HEAP_SIZE = 0x40000,
  EGG_HATCH_ARCHIVE = 147,
  EGG_HATCH_SPECIAL_SPECIES = 490,
  RECORD_NICKNAMED = 49,
};

// The hatch task's environment, which the hatching scene takes as its
// arguments.
struct EggHatchEnv {
  u32 step;
  u32 nicknameAnswer;  // the scene's: 1 when the player wants to name it
  NamingScreenArgs *namingArgs;
  EggHatchArgs args;
};

// The hatching scene's state.
struct EggHatch {
  EggHatchEnv *env;
  u8 textFrameDelay;
  u8 frameStyle;
  G3DPipelineBuffers *pipeline;
  VoskelSpriteManager *spriteManager;
  VARC *archive;
  BgConfig *bgConfig;
  PaletteData *palette;
  VoskelAnimManager *animManager;
  u8 cryDelay;
  u8 variant;  // 1 for the special species
  SpriteSystem *spriteSystem;
};

extern ApplicationManagerTemplate sEggHatchAppTemplate;
BOOL FieldTask_HatchEgg(FieldTask *task);
int EggHatch_Init(ApplicationManager *manager, int *state);
int EggHatch_Main(ApplicationManager *manager, int *state);
int EggHatch_Exit(ApplicationManager *manager, int *state);

// The scene's own routines.
G3DPipelineBuffers *EggHatch_InitG3DPipeline(void);
BOOL EggHatch_PlayCutscene(EggHatch *app);
void EggHatch_InitGraphicsPlane(void);
void EggHatch_SetBlendAlphas(void);
void EggHatch_ZeroParticleSystem(void);
void EggHatch_InitBackgrounds(BgConfig *bgConfig);
void EggHatch_InitSpriteSystem(EggHatch *app);
void EggHatch_FreeSpriteSystem(EggHatch *app);
void EggHatch_VBlankCallback(void *app);
void EggHatchParticleSystem_Update(void);

// The shrine cut-scene as a field task: its arguments from the save.
struct FlygronenouCutsceneArgs {
  u8 gender;
  Options *options;
  TrainerInfo *trainerInfo;
};
struct FlygronenouCutsceneTask {
  u32 step;
  FlygronenouCutsceneArgs *args;
};
void FieldTask_StartFlygronenouCutscene(FieldTask *task, SaveData *saveData);
BOOL FieldTask_RunFlygronenouCutscene(FieldTask *task);
int FlygronenouCutscene_Init(ApplicationManager *manager, int *state);
int FlygronenouCutscene_Main(ApplicationManager *manager, int *state);
int FlygronenouCutscene_Exit(ApplicationManager *manager, int *state);

}  // namespace QZ_NS
