// An egg hatching: the field task that turns the party's egg into its
// creature, leaves the map for the hatching scene, stamps the creature as
// hatched here, records the catch and offers a nickname; the scene's
// application around its own routines; and the shrine cut-scene's task.
#include "f/egg_hatch.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/egg.h"
#include "f/field_app_tasks.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/g3d_pipeline.h"
#include "f/game_records.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/met_data.h"
#include "f/intro.h"
#include "f/map_header.h"
#include "f/minor_save_blocks.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  HEAP_PARENT = 3,
  VRAM_TRANSFERS = 64,
  PALETTE_BUFFER_SIZE = 512,
  HATCH_REASON = 6,
  NICKNAME_LENGTH = 10,
  CRY_FACE = 1,
};

enum : u8 {
  MAIN_LAYERS_OFF = 1 | 2,  // 0 and 1
  SUB_LAYER_OFF = 4,        // 2
};

// The palette buffers, in the order they are made and freed.
constexpr u32 kPaletteBuffers[4] = {0, 2, 1, 3};

// The task zeroes its block and moves on with step++, so these values must start at 0 and stay in
// the order the steps run.
enum : u32 {
  HATCH_CREATE,
  HATCH_SCENE,
  HATCH_STAMP,
  HATCH_NAMING,
  HATCH_NAMED,
  HATCH_FIELD_MAP,
  HATCH_END,
};

// Works in place on the creature the caller handed in, after the scene has ended. The egg flag is
// cleared before the met data, name and catch record are written, so those calls see a hatched
// creature. The place recorded is the label of the map in fs->location.
void StampHatched(FieldSystem *fs, EggHatchEnv *env) {
  Voskel *creature = env->args.egg;
  // Voskel_SetValue takes its value through a pointer, so the zero needs a variable of its own.
  const u8 notEgg = 0;
  Voskel_SetValue(creature, VOSKEL_VALUE_IS_EGG, &notEgg);
  UpdateVrenStatusAndTrainerInfo(creature, env->args.trainerInfo, HATCH_REASON,
                                 MapHeader_GetMapLabelTextID((u32)fs->location->mapId), HEAP_FIELD);
  Voskel_SetValue(creature, VOSKEL_VALUE_SPECIES_NAME, nullptr);
  SaveData_UpdateCatchRecords(fs->saveData, creature);
}

// The arguments come from the field heap because they must outlive this call: the naming screen
// fills in result and text, and TakeName reads them and frees the block one step later.
void StartNaming(EggHatchEnv *env) {
  Voskel *creature = env->args.egg;
  env->namingArgs = NamingScreenArgs_Init(HEAP_FIELD, NAMING_KIND_NICKNAME,
                                          Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr), NICKNAME_LENGTH,
                                          (Options *)env->args.options);
  env->namingArgs->gender = Voskel_GetValue(creature, VOSKEL_VALUE_GENDER, nullptr);
  env->namingArgs->form = Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
}

// A name typed (result 0) becomes the nickname and counts; one kept leaves
// the species name.
void TakeName(FieldSystem *fs, EggHatchEnv *env) {
  NamingScreenArgs *args = env->namingArgs;
  if (args->result == NAMING_RESULT_APPLIED) {
    Voskel_SetValue(env->args.egg, VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG, args->text);
    GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), RECORD_NICKNAMED);
  }
  NamingScreenArgs_Free(args);
  // Cleared with the free so that env holds no pointer to a freed block for the rest of the task.
  env->namingArgs = nullptr;
}

}  // namespace

QZ_MACHDATA ApplicationManagerTemplate sEggHatchAppTemplate = {EggHatch_Init, EggHatch_Main, EggHatch_Exit, -1};

// The struct is copied into the task's block, so the caller's own copy may go once this returns.
// The pointers in it are not followed: the egg, trainer info and options must stay valid until the
// task ends. If the allocation fails, no task is set up and the egg stays as it is.
void EggHatch_HatchEgg(FieldTask *task, const EggHatchArgs *args) {
  auto *env = (EggHatchEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(EggHatchEnv));
  if (!env) return;
  std::memset(env, 0, sizeof *env);
  env->args = *args;
  FieldTask_InitCall(task, FieldTask_HatchEgg, env);
}

// Runs one step per call and returns TRUE only at the end. The step moves on as soon as a
// transition or application has been asked for, so each later step counts on that work being over
// when the task is called again: the stamp reads the scene's answer, and TakeName the typed name.
BOOL FieldTask_HatchEgg(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *env = (EggHatchEnv *)FieldTask_GetEnv(task);
  switch (env->step) {
  case HATCH_CREATE:
    Egg_CreateHatchedVren(env->args.egg, HEAP_FIELD);
    FieldTransition_FinishMap(task);
    break;
  case HATCH_SCENE: FieldTask_RunApplication(task, &sEggHatchAppTemplate, env); break;
  case HATCH_STAMP:
    StampHatched(fs, env);
    // Sets the step outright and returns before the shared increment. An answer of 1 gives steps
    // 3, 4, 5; another answer goes from 2 straight to 5. With the increment, HATCH_NAMING would
    // turn into HATCH_NAMED, and TakeName would find no naming arguments.
    env->step = env->nicknameAnswer == 1 ? HATCH_NAMING : HATCH_FIELD_MAP;
    return FALSE;
  case HATCH_NAMING:
    StartNaming(env);
    FieldTask_RunApplication(task, &gNamingScreenAppTemplate, env->namingArgs);
    break;
  case HATCH_NAMED: TakeName(fs, env); break;
  case HATCH_FIELD_MAP: FieldTransition_StartMap(task); break;
  default:
    Heap_Free(env);
    return TRUE;
  }
  env->step++;
  return FALSE;
}

int EggHatch_Init(ApplicationManager *manager, int *) {
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  // The scene's objects are made on this heap, so it has to exist before the application data and
  // is destroyed only after them.
  Heap_Create(HEAP_PARENT, HEAP_EGG_HATCH, EGG_HATCH_HEAP_SIZE);
  auto *app = (EggHatch *)ApplicationManager_NewData(manager, sizeof(EggHatch), HEAP_EGG_HATCH);
  std::memset(app, 0, sizeof *app);
  // This is the task's own block, not a copy, which is how nicknameAnswer gets back to
  // FieldTask_HatchEgg. It is borrowed, and EggHatch_Exit leaves it alone.
  app->env = (EggHatchEnv *)ApplicationManager_Args(manager);
  const auto *options = (const Options *)app->env->args.options;
  app->textFrameDelay = (u8)Options_TextFrameDelay(options);
  app->frameStyle = (u8)Options_Frame(options);
  app->pipeline = EggHatch_InitG3DPipeline();
  app->spriteManager = VoskelSpriteManager_New(HEAP_EGG_HATCH);
  app->archive = VARC_ctor(EGG_HATCH_ARCHIVE, HEAP_EGG_HATCH);
  app->bgConfig = BgConfig_New(HEAP_EGG_HATCH);
  VramTransfer_New(VRAM_TRANSFERS, HEAP_EGG_HATCH);
  app->animManager = VoskelAnimManager_New(HEAP_EGG_HATCH, 1, 0);
  app->palette = PaletteData_New(HEAP_EGG_HATCH);
  PaletteData_SetAutoTransparent(app->palette, TRUE);
  for (u32 buffer : kPaletteBuffers) PaletteData_AllocBuffer(app->palette, buffer, PALETTE_BUFFER_SIZE, HEAP_EGG_HATCH);
  EggHatch_InitGraphicsPlane();
  EggHatch_SetBlendAlphas();
  EggHatch_ZeroParticleSystem();
  EggHatch_InitBackgrounds(app->bgConfig);
  EggHatch_InitSpriteSystem(app);
  Sound_StopWaveOutAndSequences();
  // Installed last because the callback receives app: by its first call the members set up above
  // are in place.
  SetVBlankCallback(EggHatch_VBlankCallback, app);
  return 1;
}

// Returns 0 to be called again and nonzero to finish. State 0 waits for the fade in, state 1 plays
// the scene, and state 2 waits for the screen fade before letting the application end.
int EggHatch_Main(ApplicationManager *manager, int *state) {
  auto *app = (EggHatch *)ApplicationManager_Data(manager);
  switch (*state) {
  case 0: {
    const u16 species = (u16)Voskel_GetValue(app->env->args.egg, VOSKEL_VALUE_SPECIES, nullptr);
    // Without the archive the cry delay keeps the zero from the memset in EggHatch_Init.
    if (app->archive) VoskelSprite_LoadCryDelay(app->archive, &app->cryDelay, species, CRY_FACE);
    app->variant = species == EGG_HATCH_SPECIAL_SPECIES;
    if (IsScreenFadeDone()) *state = 1;
    break;
  }
  case 1:
    // Sprites and particles advance only while the cutscene reports that it is still going; the
    // call in which it ends just changes state.
    if (EggHatch_PlayCutscene(app)) {
      VoskelSpriteManager_DrawSprites(app->spriteManager);
      EggHatchParticleSystem_Update();
    } else {
      *state = 2;
    }
    break;
  default: return IsScreenFadeDone();
  }
  return 0;
}

int EggHatch_Exit(ApplicationManager *manager, int *) {
  auto *app = (EggHatch *)ApplicationManager_Data(manager);
  if (app->pipeline) G3DPipelineBuffers_Free(app->pipeline);
  GXLayers_EngineAToggleLayers(MAIN_LAYERS_OFF, 0);
  GXLayers_EngineBToggleLayers(SUB_LAYER_OFF, 0);
  for (u32 buffer : kPaletteBuffers) PaletteData_FreeBuffer(app->palette, buffer);
  PaletteData_Free(app->palette);
  // EggHatch_InitBackgrounds's layers 1 to 4 are released through the configuration, so it can be
  // freed only after this loop.
  for (u8 layer = 1; layer <= 4; layer++) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  VramTransfer_Free();
  VoskelSpriteManager_Free(app->spriteManager);
  VoskelAnimManager_Free(app->animManager);
  if (app->archive) VARC_dtor(app->archive);
  EggHatch_FreeSpriteSystem(app);
  // The data block holds the pointers used above and lies in HEAP_EGG_HATCH itself, so it goes
  // after the members and before the heap.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_EGG_HATCH);
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  return 1;
}

// ---------------------------------------------------------------- the shrine cut-scene

QZ_MACHDATA static ApplicationManagerTemplate sFlygronenouCutsceneTemplate = {
    FlygronenouCutscene_Init, FlygronenouCutscene_Main, FlygronenouCutscene_Exit, -1};

// Needs two blocks and starts nothing unless both were allocated: if one fails, the other is freed
// again. Once the task is set up it owns both.
void FieldTask_StartFlygronenouCutscene(FieldTask *task, SaveData *saveData) {
  auto *t = (FlygronenouCutsceneTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FlygronenouCutsceneTask));
  auto *args = (FlygronenouCutsceneArgs *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(FlygronenouCutsceneArgs));
  if (!t || !args) {
    if (t) Heap_Free(t);
    if (args) Heap_Free(args);
    return;
  }
  std::memset(t, 0, sizeof *t);
  std::memset(args, 0, sizeof *args);
  args->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(saveData);
  args->gender = (u8)TrainerInfo_Gender(args->trainerInfo);
  args->options = (Options *)SaveData_GetOptions(saveData);
  t->args = args;
  FieldTask_InitCall(task, FieldTask_RunFlygronenouCutscene, t);
}

// The field map comes back before the task ends: it waits for it to run
// again (waiting while it ran would never end).
BOOL FieldTask_RunFlygronenouCutscene(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (FlygronenouCutsceneTask *)FieldTask_GetEnv(task);
  switch (t->step) {
  case 0:
    FieldMap_FadeScreen(0);
    // Recorded before falling through, so that the calls spent waiting for the fade enter at case
    // 1 and don't start the fade again.
    t->step = 1;
    [[fallthrough]];
  case 1:
    if (!IsScreenFadeDone()) return FALSE;
    // The application uses the args block while it runs, so the block is kept until the last step.
    FieldSystem_StartChildProcess(fs, &sFlygronenouCutsceneTemplate, t->args);
    break;
  // The field map may start only after the cut-scene's application has gone.
  case 2:
    if (FieldSystem_IsRunningApplication(fs)) return FALSE;
    FieldSystem_StartFieldMap(fs);
    break;
  case 3:
    if (!FieldSystem_IsRunningFieldMap(fs)) return FALSE;
    break;
  case 4: break;
  default:
    // The args pointer is read out of t, so t must be freed second.
    Heap_Free(t->args);
    Heap_Free(t);
    return TRUE;
  }
  t->step++;
  return FALSE;
}

}  // namespace QZ_NS
