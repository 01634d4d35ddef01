// The blackout after a lost battle: the field map is already stopped by
// the battle; the player is moved to the blackout point, the music fades,
// a message screen waits for A or B, the field map starts again and the
// warp point's script takes over.
#include "f/black_out.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/voskel_form.h"
#include "f/window.h"

namespace QZ_NS {

// Filled from the ROM: the message screen's window, VRAM banks, graphics
// modes and layer 3.
QZ_MACHDATA static WindowTemplate sBlackOutWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "black_out_sBlackOutWindowTemplate", sBlackOutWindowTemplate, "u8*6,u16")
QZ_MACHDATA static GXBanks sBlackOutBanks;
QZ_ASSET(QZ_GAME_CODE, "black_out_sBlackOutBanks", sBlackOutBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sBlackOutGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "black_out_sBlackOutGraphicsModes", sBlackOutGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBlackOutBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "black_out_sBlackOutBgTemplate", sBlackOutBgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

constexpr u8 MESSAGE_LAYER = 3;
constexpr u32 MESSAGE_BANK = 373, MESSAGE_ENTRY = 3, MESSAGE_ENTRY_MAP_414 = 4, MAP_414 = 414;
constexpr u32 MESSAGE_LENGTH = 1024, FONT_MESSAGE = 0, TEXT_AT_ONCE = 255, COLOURS = 0xF0200;
constexpr u32 PALETTE_ARCHIVE = 14, PALETTE_MEMBER = 6, PALETTE_AT = 416, PALETTE_BYTES = 32;
constexpr u32 MUSIC_FADE_FRAMES = 20;
constexpr s16 DARK = -16;
constexpr u32 PLANES_MAIN = 55, PLANES_ALL = 63;

struct BlackOutMessage {
  u32 state;
  FieldSystem *fieldSystem;
  BgConfig *bgConfig;
  Window window;
  MessageLoader *loader;
  StringTemplate *strTemplate;
};

void BlackOutMessage_InitGraphics(BgConfig *bgConfig) {
  GXLayers_SetBanks(&sBlackOutBanks);
  SetAllGraphicsModes(&sBlackOutGraphicsModes);
  Bg_InitFromTemplate(bgConfig, MESSAGE_LAYER, &sBlackOutBgTemplate, BG_KIND_TEXT);
  Graphics_LoadPalette(PALETTE_ARCHIVE, PALETTE_MEMBER, PAL_LOAD_MAIN_BG, PALETTE_AT, PALETTE_BYTES, HEAP_FIELD);
}

void BlackOutMessage_Print(BlackOutMessage *env, u32 entry, u32 y) {
  String *raw = String_Init(MESSAGE_LENGTH, HEAP_FIELD), *text = String_Init(MESSAGE_LENGTH, HEAP_FIELD);
  MessageLoader_GetString(env->loader, entry, raw);
  StringTemplate_Format(env->strTemplate, text, raw);
  const u32 width = Font_CalcMaxLineWidth(FONT_MESSAGE, text, 0);
  Window_FillTilemap(&env->window, 0);
  const u32 x = ((Window_GetWidth(&env->window) * 8u - width) % 256u) / 2u - 4u;
  Text_AddPrinterWithParamsAndColor(&env->window, FONT_MESSAGE, text, x, y, TEXT_AT_ONCE, COLOURS, nullptr);
  String_Free(raw);
  String_Free(text);
}

BOOL BlackOutMessage_Task(FieldTask *task) {
  BlackOutMessage *env = (BlackOutMessage *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0: StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 42, 0, 8, 1, HEAP_FIELD_TASKS); break;
    case 1:
      if (!IsScreenFadeDone()) return FALSE;
      break;
    case 2:
      if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, 0, 8, 1, HEAP_FIELD_TASKS);
      break;
    case 3:
      if (!IsScreenFadeDone()) return FALSE;
      Window_FillTilemap(&env->window, 0);
      break;
    default:
      Window_ClearAndCopyToVRAM(&env->window);
      Window_Remove(&env->window);
      StringTemplate_Free(env->strTemplate);
      MessageLoader_Free(env->loader);
      Bg_FreeTilemapBuffer(env->bgConfig, MESSAGE_LAYER);
      Heap_Free(env->bgConfig);
      Heap_Free(env);
      return TRUE;
  }
  env->state++;
  return FALSE;
}

void BlackOutMessage_Start(FieldSystem *fieldSystem, FieldTask *task) {
  BlackOutMessage *env = (BlackOutMessage *)Heap_Alloc(HEAP_FIELD, sizeof(BlackOutMessage));
  if (!env) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(env, 0, sizeof *env);
  env->fieldSystem = fieldSystem;
  env->bgConfig = BgConfig_New(HEAP_FIELD);
  BlackOutMessage_InitGraphics(env->bgConfig);
  env->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, MESSAGE_BANK, HEAP_FIELD);
  env->strTemplate = StringTemplate_Default(HEAP_FIELD);
  Window_AddFromTemplate(env->bgConfig, &env->window, &sBlackOutWindowTemplate);
  StringTemplate_SetPlayerName(env->strTemplate, 0, (const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
  const u32 entry = fieldSystem->location->mapId == (s32)MAP_414 ? MESSAGE_ENTRY_MAP_414 : MESSAGE_ENTRY;
  BlackOutMessage_Print(env, entry, 0);
  Window_CopyToVRAM(&env->window);
  FieldTask_InitCall(task, BlackOutMessage_Task, env);
}

}  // namespace

BOOL FieldTask_BlackOutFromBattle(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0: {
      if (fs && fs->saveData) Party_SetRikrukouthForm(SaveData_GetParty(fs->saveData), FALSE);
      FieldOverworldState *overworld = SaveData_GetFieldOverworldState(fs->saveData);
      const u16 warp = FieldOverworldState_GetBlackOutWarpId(overworld);
      Location destination;
      Location_InitBlackOut(warp, &destination);
      Location_InitFly(warp, FieldOverworldState_GetExitLocation(overworld));
      FieldTask_ChangeMapByLocation(task, &destination);
      FieldSystem_ClearPartnerTrainer(fs);
      break;
    }
    case 1: Sound_FadeOutBGM(0, MUSIC_FADE_FRAMES); break;
    case 2:
      if (Sound_IsFadeActive()) return FALSE;
      FieldBGM_Stop();
      break;
    case 3:
      BrightnessController_SetScreenBrightness(DARK, PLANES_MAIN, BRIGHTNESS_MAIN_SCREEN);
      BrightnessController_SetScreenBrightness(DARK, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
      BlackOutMessage_Start(fs, task);
      break;
    case 4: FieldTransition_StartMap(task); break;
    case 5: {
      BrightnessController_SetScreenBrightness(0, PLANES_ALL, BRIGHTNESS_BOTH_SCREENS);
      const u16 warp = FieldOverworldState_GetBlackOutWarpId(SaveData_GetFieldOverworldState(fs->saveData));
      ScriptManager_Start(task,
                          warp == FieldOverworldState_GetDefaultWarpID() ? BLACK_OUT_SCRIPT_DEFAULT_WARP
                                                                         : BLACK_OUT_SCRIPT_OTHER_WARP,
                          nullptr, nullptr);
      break;
    }
    default: return TRUE;
  }
  (*state)++;
  return FALSE;
}

void FieldTask_StartBlackOutFromBattle(FieldTask *task) { FieldTask_InitCall(task, FieldTask_BlackOutFromBattle, nullptr); }

}  // namespace QZ_NS
