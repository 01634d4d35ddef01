// The blackout after a lost battle: the field map is already stopped by
// the battle; the player is moved to the blackout point, the music fades,
// a message screen waits for A or B, the field map starts again and the
// warp point's script takes over. Clearing the game: the hall of fame,
// the save with its new entry, the credits, and a reset to the title.
#include "f/black_out.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/field_music.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/map_change_flags.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/field_message.h"
#include "f/font.h"
#include "f/game_records.h"
#include "f/hall_of_fame.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/item_effects.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_extra.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/voskel_form.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "gx/gx_disp.h"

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
// The game-clear save screen's VRAM banks, graphics modes and layer 3.
QZ_MACHDATA static GXBanks sClearGameBanks;
QZ_ASSET(QZ_GAME_CODE, "black_out_sClearGameBanks", sClearGameBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sClearGameGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "black_out_sClearGameGraphicsModes", sClearGameGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sClearGameBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "black_out_sClearGameBgTemplate", sClearGameBgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {

constexpr u8 MESSAGE_LAYER = 3;
// Blacking out to map 414 has its own text; the other maps share entry 3.
constexpr u32 MESSAGE_BANK = 373, MESSAGE_ENTRY = 3, MESSAGE_ENTRY_MAP_414 = 4, MAP_414 = 414;
constexpr u32 MESSAGE_LENGTH = 1024, FONT_MESSAGE = 0, TEXT_AT_ONCE = 255, COLOURS = 0xF0200;
constexpr u32 PALETTE_ARCHIVE = 14, PALETTE_MEMBER = 6, PALETTE_AT = 416, PALETTE_BYTES = 32;
constexpr u32 MUSIC_FADE_FRAMES = 20;
// The darkest master brightness, which is full black.
constexpr s16 DARK = -16;
// One bit for each plane. 55 is 63 without bit 3, so the message's layer is left out of the main
// screen's darkening.
constexpr u32 PLANES_MAIN = 55, PLANES_ALL = 63;

// Holds what the message screen needs between frames. It has a background config of its own
// because the field map is closed at this point. The last state of the task frees the config, the
// text objects and this struct.
struct BlackOutMessage {
  u32 state;
  FieldSystem *fieldSystem;
  BgConfig *bgConfig;
  Window window;
  MessageLoader *loader;
  StringTemplate *strTemplate;
};

// The memory banks and graphics modes come before the layer, which needs both in place to be set
// up.
void BlackOutMessage_InitGraphics(BgConfig *bgConfig) {
  GXLayers_SetBanks(&sBlackOutBanks);
  SetAllGraphicsModes(&sBlackOutGraphicsModes);
  Bg_InitFromTemplate(bgConfig, MESSAGE_LAYER, &sBlackOutBgTemplate, BG_KIND_TEXT);
  Graphics_LoadPalette(PALETTE_ARCHIVE, PALETTE_MEMBER, PAL_LOAD_MAIN_BG, PALETTE_AT, PALETTE_BYTES, HEAP_FIELD);
}

// Formats the entry with the template, so names must be set before this call. The text is drawn in
// one go, which is why both strings can be freed on return.
void BlackOutMessage_Print(BlackOutMessage *env, u32 entry, u32 y) {
  String *raw = String_Init(MESSAGE_LENGTH, HEAP_FIELD), *text = String_Init(MESSAGE_LENGTH, HEAP_FIELD);
  MessageLoader_GetString(env->loader, entry, raw);
  StringTemplate_Format(env->strTemplate, text, raw);
  const u32 width = Font_CalcMaxLineWidth(FONT_MESSAGE, text, 0);
  Window_FillTilemap(&env->window, 0);
  // Centres the widest line, then shifts it 4 pixels left. A window of 200 pixels and a line of
  // 120 give 80 / 2 - 4 = 36. The arithmetic is unsigned, so the line should be at least 8 pixels
  // narrower than the window.
  const u32 x = ((Window_GetWidth(&env->window) * 8u - width) % 256u) / 2u - 4u;
  Text_AddPrinterWithParamsAndColor(&env->window, FONT_MESSAGE, text, x, y, TEXT_AT_ONCE, COLOURS, nullptr);
  String_Free(raw);
  String_Free(text);
}

// Fades in, waits for a key, fades out and cleans up. A case that breaks moves on to the next
// state; one that returns FALSE is run again.
BOOL BlackOutMessage_Task(FieldTask *task) {
  BlackOutMessage *env = (BlackOutMessage *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0: StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 42, 0, 8, 1, HEAP_FIELD_TASKS); break;
    case 1:
      if (!IsScreenFadeDone()) return FALSE;
      break;
    case 2:
      // Looks at newly pressed keys, so a button held since the battle does not skip the message.
      if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
      StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, 0, 8, 1, HEAP_FIELD_TASKS);
      break;
    case 3:
      if (!IsScreenFadeDone()) return FALSE;
      Window_FillTilemap(&env->window, 0);
      break;
    // The window and the layer's buffer go before the config they belong to, and the env goes
    // last. TRUE hands control back to the black-out task.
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

// If the env cannot be allocated, no message task is started and the black-out goes on without its
// text.
void BlackOutMessage_Start(FieldSystem *fieldSystem, FieldTask *task) {
  BlackOutMessage *env = (BlackOutMessage *)Heap_Alloc(HEAP_FIELD, sizeof(BlackOutMessage));
  if (!env) {
    ErrorHandling_AssertFail();
    return;
  }
  // Also sets the task's first state, 0.
  std::memset(env, 0, sizeof *env);
  env->fieldSystem = fieldSystem;
  env->bgConfig = BgConfig_New(HEAP_FIELD);
  BlackOutMessage_InitGraphics(env->bgConfig);
  env->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, MESSAGE_BANK, HEAP_FIELD);
  env->strTemplate = StringTemplate_Default(HEAP_FIELD);
  Window_AddFromTemplate(env->bgConfig, &env->window, &sBlackOutWindowTemplate);
  // Fills slot 0 of the template, which BlackOutMessage_Print then puts into the text.
  StringTemplate_SetPlayerName(env->strTemplate, 0, (const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
  const u32 entry = fieldSystem->location->mapId == (s32)MAP_414 ? MESSAGE_ENTRY_MAP_414 : MESSAGE_ENTRY;
  // The text is printed and copied before the task starts, so the first fade already shows it
  // complete.
  BlackOutMessage_Print(env, entry, 0);
  Window_CopyToVRAM(&env->window);
  FieldTask_InitCall(task, BlackOutMessage_Task, env);
}

// ---------------------------------------------------------------- clearing the game

constexpr u32 SAVE_MESSAGES = 213, SAVING = 15, SAVED = 16, NOT_SAVED = 18, SAVE_RESULT_SAVED = 2;
constexpr u32 CLEAR_HEAP_SIZE = 0x20000, WAIT_DIAL_TILE = 994, GAME_RECORD_GAMES_CLEARED = 73;
constexpr u16 SE_SAVED = 1563;
constexpr s32 SAVED_MESSAGE_FRAMES = 18;
constexpr u32 HALL_OF_FAME_LOADED = 1;

// Shared by the whole clearing sequence. The hall of fame and the credits are started with
// pointers into it, so it must stay allocated until the credits have ended.
struct ClearGameEnv {
  // Whether the game had been completed before this time, read before the flag is set.
  u32 completedBefore;
  HallOfFameArgs hallOfFame;
  Window window;
  String *message;
  WaitDial *waitDial;
  u8 printerId;
  // Frames left to show the result of the save.
  s32 counter;
};

const Options *SavedOptions(FieldSystem *fs) { return (const Options *)SaveData_GetOptions(fs->saveData); }

// Message, dial and window are put in a known empty state first: when saving is skipped, nothing
// else sets them before the clean-up in case 8.
void ClearGame_InitGraphics(FieldSystem *fs, ClearGameEnv *env) {
  env->message = nullptr;
  env->waitDial = nullptr;
  Window_Init(&env->window);
  GXLayers_SetBanks(&sClearGameBanks);
  GX_SetDispSelect(1);
  SetAllGraphicsModes(&sClearGameGraphicsModes);
  Bg_MaskPalette(MESSAGE_LAYER, 0);
  Bg_InitFromTemplate(fs->bgConfig, MESSAGE_LAYER, &sClearGameBgTemplate, BG_KIND_TEXT);
  Bg_ClearTilesRange(MESSAGE_LAYER, 32, 0, HEAP_FIELD_TASKS);
  Bg_FillTilemap(fs->bgConfig, MESSAGE_LAYER, 17);
  Bg_CopyTilemapBufferToVRAM(fs->bgConfig, MESSAGE_LAYER);
}

// The loader can go at once because the message is a new string. The string itself stays in the
// env, since the text is printed over several frames.
void ClearGame_PrintSavingMessage(FieldSystem *fs, ClearGameEnv *env) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, SAVE_MESSAGES, HEAP_FIELD_TASKS);
  env->message = MessageLoader_GetNewString(loader, SAVING);
  MessageLoader_Free(loader);
  FieldMessage_AddWindow(fs->bgConfig, &env->window, MESSAGE_LAYER);
  FieldMessage_DrawWindow(&env->window, SavedOptions(fs));
  env->printerId = FieldMessage_Print(&env->window, env->message, SavedOptions(fs), TRUE);
  env->waitDial = Window_AddWaitDial(&env->window, WAIT_DIAL_TILE);
}

BOOL ClearGame_FieldMessageFinishedPrinting(ClearGameEnv *env) { return FieldMessage_FinishedPrinting(env->printerId); }

// Loads the list, adds the party with today's date and stores it apart from the main save. If the
// list cannot be loaded into memory, no entry is made.
void ClearGame_AddHallOfFameEntry(FieldSystem *fs, u32 completedBefore) {
  u32 status;
  HallOfFame *hallOfFame = (HallOfFame *)SaveData_HallOfFame(fs->saveData, HEAP_FIELD, &status);
  if (!hallOfFame) return;
  // A list that did not load properly, or one found on a first completion, is emptied before the
  // new entry goes in.
  if (status != HALL_OF_FAME_LOADED || !completedBefore) HallOfFame_Init(hallOfFame);
  RTC_Date today;
  GetCurrentDate(&today);
  HallOfFame_AddEntry(hallOfFame, SaveData_GetParty(fs->saveData), &today);
  SaveData_SaveHallOfFame(fs->saveData, hallOfFame);
  Heap_Free(hallOfFame);
}

// Clears the saving text and its dial so that the result can be printed in the same window. The
// window itself stays.
void ClearGame_FreeStringDestroyDialClearWindow(ClearGameEnv *env) {
  String_Free(env->message);
  env->message = nullptr;
  DestroyWaitDial(env->waitDial);
  env->waitDial = nullptr;
  FieldMessage_ClearWindow(&env->window);
}

// The success text contains the player's name and needs a template; any result other than 2 prints
// the plain failure text.
void ClearGame_PrintSaveResult(FieldSystem *fs, ClearGameEnv *env, s32 result) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, SAVE_MESSAGES, HEAP_FIELD_MAP);
  if (result == (s32)SAVE_RESULT_SAVED) {
    StringTemplate *strTemplate = StringTemplate_Default(HEAP_FIELD_MAP);
    String *raw = MessageLoader_GetNewString(loader, SAVED);
    env->message = String_Init(MESSAGE_LENGTH, HEAP_FIELD_MAP);
    StringTemplate_SetPlayerName(strTemplate, 0, (const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData));
    StringTemplate_Format(strTemplate, env->message, raw);
    String_Free(raw);
    StringTemplate_Free(strTemplate);
  } else {
    env->message = MessageLoader_GetNewString(loader, NOT_SAVED);
  }
  MessageLoader_Free(loader);
  env->printerId = FieldMessage_Print(&env->window, env->message, SavedOptions(fs), TRUE);
}

// Undoes the window and layer set up in ClearGame_InitGraphics, before the credits take the
// screen.
void ClearGame_FreeStringRemoveWindowFreeTilemapBuffer(FieldSystem *fs, ClearGameEnv *env) {
  String_Free(env->message);
  env->message = nullptr;
  Window_Remove(&env->window);
  Bg_FreeTilemapBuffer(fs->bgConfig, MESSAGE_LAYER);
}

// Runs the hall of fame, the save with its messages, the credits and the reset. The state number
// lives in the task; a case that breaks moves it on, and a case that returns FALSE waits in place.
BOOL FieldTask_DoClearGameSequence(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ClearGameEnv *env = (ClearGameEnv *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0: FieldTask_StartHallOfFame(fs, &env->hallOfFame); break;
    case 1:
      // Waits for the hall of fame to close before setting up the message screen.
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      // This heap serves the save result's text and is destroyed in the last case.
      Heap_Create(3, HEAP_FIELD_MAP, CLEAR_HEAP_SIZE);
      ClearGame_InitGraphics(fs, env);
      StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, 0, 8, 1, HEAP_FIELD_TASKS);
      break;
    case 2:
      if (!IsScreenFadeDone()) return FALSE;
      // When this check is true, the save, the hall of fame entry and their messages are all
      // skipped, and the sequence goes straight to the fade-out.
      if (SaveData_OverwriteCheck(fs->saveData)) {
        *state = 7;
        return FALSE;
      }
      ClearGame_PrintSavingMessage(fs, env);
      break;
    case 3:
      // Saving holds up the frame, so the message must be fully printed before it begins.
      if (!ClearGame_FieldMessageFinishedPrinting(env)) return FALSE;
      break;
    case 4: {
      // The party is healed and a full save requested before the save itself, so that both take
      // effect in it. The hall of fame entry is written after it, whatever the result.
      Party_HealAllMembers(SaveData_GetParty(fs->saveData));
      SaveData_SetFullSaveRequired();
      const s32 result = SaveData_Save(fs->saveData);
      ClearGame_AddHallOfFameEntry(fs, env->completedBefore);
      ClearGame_FreeStringDestroyDialClearWindow(env);
      ClearGame_PrintSaveResult(fs, env, result);
      break;
    }
    case 5:
      if (!ClearGame_FieldMessageFinishedPrinting(env)) return FALSE;
      Sound_PlayEffect(SE_SAVED);
      env->counter = SAVED_MESSAGE_FRAMES;
      break;
    case 6:
      // Starting at 18, the case waits for 18 calls and moves on at the next.
      if (env->counter != 0) {
        env->counter--;
        return FALSE;
      }
      break;
    case 7: StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, 0, 8, 1, HEAP_FIELD_TASKS); break;
    case 8:
      if (!IsScreenFadeDone()) return FALSE;
      ClearGame_FreeStringRemoveWindowFreeTilemapBuffer(fs, env);
      FieldSystem_StartEndCredits(fs, &env->hallOfFame.credits);
      break;
    // Reached while the credits run. The env comes from another heap than the one destroyed here
    // and is freed separately, then the system resets.
    default:
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      Heap_Free(env);
      Heap_Destroy(HEAP_FIELD_MAP);
      PORT_ResetSystem(0, "FieldTask_DoClearGameSequence");
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

}  // namespace

// Makes its changes to the save data in memory before the task starts, so the save in the sequence
// contains them: ribbons, locations, flags and the record.
void ClearGame(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  SaveData *save = fs->saveData;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  ClearGameEnv *env = (ClearGameEnv *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(ClearGameEnv));
  if (!env) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(env, 0, sizeof *env);
  TrainerInfo *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  // Must be read before SystemFlag_SetGameCompleted below, or each clearing would look like a
  // repeat. The credits' arguments read the same flag here for the same reason.
  env->completedBefore = SystemFlag_CheckGameCompleted(vars);
  env->hallOfFame = {trainer, SaveData_GetParty(save), (PlayTime *)SaveData_GetPlayTime(save),
                     {TrainerInfo_Gender(trainer), (u32)SystemFlag_CheckGameCompleted(vars), SaveData_GetVoskzuv(save)}};
  // The first completion is recorded once and not overwritten by later ones.
  if (!env->completedBefore) FieldSystem_RecordFirstCompletion(fs);
  Party_GiveChampionRibbons(SaveData_GetParty(save));
  FieldOverworldState *overworld = SaveData_GetFieldOverworldState(save);
  SetPlayerStartLocation(FieldOverworldState_GetSpecialLocation(overworld));
  SetPlayerFirstRespawnLocation(FieldOverworldState_GetExitLocation(overworld));
  SystemFlag_SetCommunicationClubAccessible(vars);
  SystemFlag_SetGameCompleted(vars);
  TrainerInfo_SetMainStoryCleared(trainer);
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(save), GAME_RECORD_GAMES_CLEARED);
  FieldTask_InitCall(task, FieldTask_DoClearGameSequence, env);
}

// Moves the player, silences the music, shows the message, restarts the map and runs the script.
// Tasks started along the way run first; this one goes on when they are done.
BOOL FieldTask_BlackOutFromBattle(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0: {
      // A script's black-out with the field map still up (no battle ended
      // it) closes the map first: the map change below and the restart
      // after the message expect none.
      if (FieldSystem_HasParentProcess(fs)) {
        FieldTransition_FinishMap(task);
        // The state stays at 0, so this case runs again once the map is closed and then takes the
        // path below.
        return FALSE;
      }
      if (fs && fs->saveData) Party_SetRikrukouthForm(SaveData_GetParty(fs->saveData), FALSE);
      FieldOverworldState *overworld = SaveData_GetFieldOverworldState(fs->saveData);
      // The same warp id gives the place to wake up in and, through the fly entry, a new exit
      // location, so leaving the building there leads outside to the right spot.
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
      // The music is stopped after the fade, so it does not break off.
      if (Sound_IsFadeActive()) return FALSE;
      FieldBGM_Stop();
      break;
    case 3:
      // Both screens are dark before the message screen is built, which hides the change of
      // graphics modes.
      BrightnessController_SetScreenBrightness(DARK, PLANES_MAIN, BRIGHTNESS_MAIN_SCREEN);
      BrightnessController_SetScreenBrightness(DARK, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
      BlackOutMessage_Start(fs, task);
      break;
    case 4: FieldTransition_StartMap(task); break;
    case 5: {
      // Lifts the darkness set in case 3, now that the field map is running again.
      BrightnessController_SetScreenBrightness(0, PLANES_ALL, BRIGHTNESS_BOTH_SCREENS);
      const u16 warp = FieldOverworldState_GetBlackOutWarpId(SaveData_GetFieldOverworldState(fs->saveData));
      // The default warp point has a script of its own; the other warp points share one.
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

void FieldTask_StartBlackOutFromBattle(FieldTask *task) {
  // The black-out's own script blacking out again would stack black-outs
  // and their scripts until heap 11 runs out.
  for (const FieldTask *below = task; below; below = below->prev)
    if (below->func == FieldTask_BlackOutFromBattle) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": a black-out inside a black-out is refused\n");
      return;
    }
  // No env is needed: the task's state number and the save data hold what it uses.
  FieldTask_InitCall(task, FieldTask_BlackOutFromBattle, nullptr);
}

}  // namespace QZ_NS
