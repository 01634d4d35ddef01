// The blackout: the battle left the overworld; the player is moved to the
// blackout spawn and healed, the music fades, a message on a white screen
// waits for A, B or a touch, the overworld comes back and the spawn's
// script takes over. The game clear: the hall of fame's registration, the
// save with the new entry (not over another player's file), the credits
// while the music fades, and a reset.
#include "e/blackout.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/host_services.h"

#include "e/bg_config.h"
#include "e/brightness.h"
#include "e/extra_chunks.h"
#include "e/field_app_launchers.h"
#include "e/field_bgm.h"
#include "e/field_clock.h"
#include "e/field_fade.h"
#include "e/field_message.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/game_stats.h"
#include "e/gfx_loader.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/screen_fade.h"
#include "e/script.h"
#include "e/services.h"
#include "e/skabrubel_trees.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/vars_flags.h"
#include "e/waiting_icon.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

QZ_MACHDATA WindowTemplate sBlackoutWindowTemplate;
VAZ_ROM_TABLE("blackout_sBlackoutWindowTemplate", sBlackoutWindowTemplate, "u8*6,u16")
QZ_MACHDATA GraphicsBanks sBlackoutGraphicsBanks;
VAZ_ROM_TABLE("blackout_sBlackoutGraphicsBanks", sBlackoutGraphicsBanks, "u32")
QZ_MACHDATA GraphicsModes sBlackoutGraphicsModes;
VAZ_ROM_TABLE("blackout_sBlackoutGraphicsModes", sBlackoutGraphicsModes, "u32")
QZ_MACHDATA BgTemplate sBlackoutBgTemplate;
VAZ_ROM_TABLE("blackout_sBlackoutBgTemplate", sBlackoutBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA GraphicsBanks sGameClearSaveBanksConfig;
VAZ_ROM_TABLE("blackout_sGameClearSaveBanksConfig", sGameClearSaveBanksConfig, "u32")
QZ_MACHDATA GraphicsModes sGameClearSaveBgModeSet;
VAZ_ROM_TABLE("blackout_sGameClearSaveBgModeSet", sGameClearSaveBgModeSet, "u32")
QZ_MACHDATA BgTemplate sGameClearSaveBgTemplate;
VAZ_ROM_TABLE("blackout_sGameClearSaveBgTemplate", sGameClearSaveBgTemplate, "s32*2,u32*2,u8*8,u32")

namespace {
// Both screens in this namespace, the blackout message and the game clear's save screen, draw on
// LAYER. PLANES_MAIN is PLANES_ALL without bit 3 (0x3F - 0x08 = 0x37), the bit of that same
// background layer.
enum : u32 {
  LAYER = 3,
  PALETTE_ARCHIVE = 16,
  PALETTE_MEMBER = 7,
  PALETTE_AT = 416,
  PALETTE_BYTES = 32,
  MESSAGE_ARCHIVE = 27,
  MESSAGE_BANK = 203,
  ENTRY = 3,
  ENTRY_ON_MAP_63 = 4,
  MAP_63 = 63,
  TEXT_LENGTH = 1024,
  FONT = 0,
  COLOURS = 0x10200,
  TEXT_Y = 0,
  MUSIC_FADE_FRAMES = 20,
  PLANES_MAIN = 0x37,
  PLANES_ALL = 0x3F,
  SCREENS_MAIN = 1,
  SCREENS_SUB = 2,
  SCREENS_BOTH = 3,
  FADE_IN_TYPE = 1,
  FADE_IN_SUB_TYPE = 43,
  FADE_OUT_TYPE = 0,
  FADE_STEPS = 8,
  FADE_FRAMES = 1,
};
constexpr s32 DARK = -16, FULL_WHITE = 16;

// Lives on the heap for as long as the message is up. Blackout_DrawMessage allocates and fills it,
// then hands it to Task_ShowPrintedBlackoutMessage as its environment, and that task's last state
// frees it with everything it owns.
struct BlackoutMessage {
  u32 state;
  FieldSystem *fs;
  BgConfig *bgConfig;
  Window window;
  MsgData *msgData;
  MessageFormat *format;
};

void Blackout_InitDisplays(BgConfig *bg) {
  QjxGfx_SetBanks(&sBlackoutGraphicsBanks);
  SetBothScreensModesAndDisable(&sBlackoutGraphicsModes);
  InitBgFromTemplate(bg, LAYER, &sBlackoutBgTemplate, BG_MODE_TEXT);
}

// The placeholders of `raw` are expanded into `text`, so names must already be buffered in
// w->format. Both strings can go at the end because the text has been drawn by then; the pixels
// reach VRAM only with the caller's CopyWindowToVram.
void Blackout_PrintMessage(BlackoutMessage *w, u32 entry, u32 y) {
  String *raw = String_New(TEXT_LENGTH, HEAP_FIELD), *text = String_New(TEXT_LENGTH, HEAP_FIELD);
  ReadMsgDataIntoString(w->msgData, entry, raw);
  StringExpandPlaceholders(w->format, text, raw);
  // A 24-tile window and a text 100 pixels wide give (192 - 100) / 2 - 4 = 42. With a width of 210
  // the difference -18 becomes 238, and x is 238 / 2 - 4 = 115; with 190 it is 1 - 4, which
  // becomes 253.
  const u32 width = FontID_String_GetWidthMultiline(FONT, text, 0);
  // The centring is 8-bit as the handheld's: a text wider than the window
  // wraps around rather than failing.
  const u32 x = (u8)((u8)(GetWindowWidth(&w->window) * 8u - width) / 2u - 4u);
  AddTextPrinterParameterizedWithColor(&w->window, FONT, text, x, y, TEXT_SPEED_NO_COPY, COLOURS, nullptr);
  String_Delete(raw);
  String_Delete(text);
}

// A state that is still waiting returns FALSE before the increment at the bottom, so it runs again
// on the next call; a state that breaks out of the switch moves on by one. TRUE, from the last
// state, ends the task.
BOOL Task_ShowPrintedBlackoutMessage(TaskManager *task) {
  auto *w = static_cast<BlackoutMessage *>(TaskManager_GetEnvironment(task));
  switch (w->state) {
  case 0:
    BeginNormalPaletteFade(FADE_MODE_BOTH, FADE_IN_TYPE, FADE_IN_SUB_TYPE, FADE_COLOR_WHITE, FADE_STEPS, FADE_FRAMES,
                           HEAP_FIELD);
    break;
  case 1:
    if (!IsPaletteFadeFinished()) return FALSE;
    break;
  case 2:
    // Input is first looked at here, after the fade in has ended, so the message can't be
    // dismissed while it is still appearing.
    if (!(gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) && !gSystem.touchNew) return FALSE;
    BeginNormalPaletteFade(FADE_MODE_BOTH, FADE_OUT_TYPE, FADE_OUT_TYPE, FADE_COLOR_BLACK, FADE_STEPS, FADE_FRAMES,
                           HEAP_FIELD);
    break;
  case 3:
    if (!IsPaletteFadeFinished()) return FALSE;
    // The text is wiped only once the fade to black has finished, so the player doesn't see it
    // vanish.
    FillWindowPixelBuffer(&w->window, 0);
    break;
  default:
    // The order matters: the window sits on the background config, so it goes first, then the
    // layer's tilemap buffer, then the config. The record comes last because it holds the pointers
    // to all of them.
    ClearFrameAndWindow2(&w->window, FALSE);
    RemoveWindow(&w->window);
    MessageFormat_Delete(w->format);
    DestroyMsgData(w->msgData);
    FreeBgTilemapBuffer(w->bgConfig, LAYER);
    Heap_Free(w->bgConfig);
    Heap_Free(w);
    return TRUE;
  }
  w->state++;
  return FALSE;
}

LocalFieldData *Local(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData); }

// What both blackouts do for the player on the way: the following trainer
// leaves, the party is healed.
void LeaveWithTheParty(FieldSystem *fs) {
  FieldSystem_ClearFollowingTrainer(fs);
  HealParty(SaveArray_Party_Get(fs->saveData));
}

// Advances the state and yields in one expression, so that a case can end with `return
// Next(state)`.
BOOL Next(u32 *state) {
  (*state)++;
  return FALSE;
}

// The music fades out over 20 frames, then stops: steps 1 and 2 of both
// blackouts. False while the fade runs.
BOOL FadeOutMusic(u32 *state) {
  // The step is read from the calling task's own state, so a task using this must keep the fade at
  // states 1 and 2. It leaves them with state 3. Both callers ignore the result and yield either
  // way.
  if (*state == 1) {
    QJX_SndStartFadeOutBGM(0, MUSIC_FADE_FRAMES);
    (*state)++;
    return FALSE;
  }
  if (QJX_SndGetFadeTimer() != 0) return FALSE;
  FieldBGM_Stop();
  (*state)++;
  return TRUE;
}
} // namespace

// No environment is needed: Task_Blackout takes what it uses from the field system and keeps its
// progress in the task's state counter.
void CallTask_Blackout(TaskManager *task) { TaskManager_Call(task, Task_Blackout, nullptr); }

// States 0 to 2 move the player and fade the music, 3 puts up the message, 4 restores the
// overworld and 5 queues the script. Locals don't survive from one state to the next, which is why
// the spawn is read from the save again in state 5.
BOOL Task_Blackout(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0: {
    const u16 spawn = LocalFieldData_GetBlackoutSpawn(Local(fs));
    Location to;
    GetDeathWarpData(spawn, &to);
    // Writes through the pointer straight into the save's local field data, unlike the death warp,
    // which goes into a local used for the map change.
    GetSpecialSpawnWarpData(spawn, LocalFieldData_GetSpecialSpawnWarpPtr(Local(fs)));
    CallTask_MapChange(task, &to);
    LeaveWithTheParty(fs);
    return Next(state);
  }
  case 1:
  case 2: FadeOutMusic(state); return FALSE;
  case 3:
    // On the main screen the message's own layer is left out of the darkening, while the sub
    // screen is darkened on all planes. State 5 sets both screens back to 0.
    SetBlendBrightness(DARK, PLANES_MAIN, SCREENS_MAIN);
    SetBlendBrightness(DARK, PLANES_ALL, SCREENS_SUB);
    Blackout_DrawMessage(fs, task);
    return Next(state);
  case 4:
    CallTask_RestoreOverworld(task);
    return Next(state);
  case 5:
    SetBlendBrightness(0, PLANES_ALL, SCREENS_BOTH);
    // The home script is for the spawn that GetMomSpawnId names; every other spawn gets the other
    // script.
    QueueScript(task,
                LocalFieldData_GetBlackoutSpawn(Local(fs)) == GetMomSpawnId() ? SCRIPT_BLACKOUT_HOME
                                                                              : SCRIPT_BLACKOUT_ELSEWHERE,
                nullptr, nullptr);
    return Next(state);
  default: return TRUE;
  }
}

// Shares the music fade at states 1 and 2 with Task_Blackout, but shows no message: the overworld
// is restored right after it and faded in from white. The last state returns the fade's own
// result, so the task ends when the fade does.
BOOL Task_BugContestBlackout(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
    BugContest_WarpToJudging(task, fs);
    LeaveWithTheParty(fs);
    return Next(state);
  case 1:
  case 2: FadeOutMusic(state); return FALSE;
  case 3:
    CallTask_RestoreOverworld(task);
    return Next(state);
  case 4:
    BeginNormalPaletteFade(FADE_MODE_BOTH, FADE_IN_TYPE, FADE_IN_TYPE, FADE_COLOR_WHITE, FADE_STEPS, FADE_FRAMES,
                           HEAP_FIELD);
    return Next(state);
  default: return IsPaletteFadeFinished();
  }
}

void Blackout_DrawMessage(FieldSystem *fs, TaskManager *task) {
  auto *w = static_cast<BlackoutMessage *>(Heap_Alloc(HEAP_FIELD, sizeof(BlackoutMessage)));
  // On failure no message task is called. Task_Blackout still advances to state 4, so the
  // overworld comes back without the message.
  if (!w) {
    QJX_AssertFail();
    return;
  }
  // Zeroing also sets `state` to 0, the fade in with which the message task begins.
  std::memset(w, 0, sizeof *w);
  sub_0200FC20(FADE_COLOR_WHITE);
  ResetVisibleHardwareWindows(FADE_SCREEN_MAIN);
  ResetVisibleHardwareWindows(FADE_SCREEN_SUB);
  w->fs = fs;
  w->bgConfig = BgConfig_Alloc(HEAP_FIELD);
  Blackout_InitDisplays(w->bgConfig);
  QjxGfxLoader_GXLoadPal(PALETTE_ARCHIVE, PALETTE_MEMBER, GFX_PAL_MAIN_BG, PALETTE_AT, PALETTE_BYTES, HEAP_FIELD);
  BG_SetMaskColor(LAYER, FADE_COLOR_WHITE);
  w->msgData = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, MESSAGE_BANK, HEAP_FIELD);
  w->format = MessageFormat_New(HEAP_FIELD);
  AddWindow(w->bgConfig, &w->window, &sBlackoutWindowTemplate);
  // Must come before the printing, which expands placeholder 0 from this buffer.
  BufferPlayersName(w->format, 0, Save_PlayerData_GetProfile(fs->saveData));
  Blackout_PrintMessage(w, fs->location->mapId == (s32)MAP_63 ? ENTRY_ON_MAP_63 : ENTRY, TEXT_Y);
  CopyWindowToVram(&w->window);
  // From here the record belongs to the message task.
  TaskManager_Call(task, Task_ShowPrintedBlackoutMessage, w);
}

} // namespace QZ_NS

// ---------------------------------------------------------------- the game clear

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_CLEAR_WORK = 32,
  HEAP_CLEAR = 4,
  HEAP_CLEAR_PARENT = 3,
  HEAP_CLEAR_SIZE = 0x20000,
  STAT_GAME_CLEARS = 74,
  SAVE_BANK = 40,
  ENTRY_SAVING = 15,
  ENTRY_SAVED = 16,
  ENTRY_NOT_SAVED = 18,
  SAVE_DONE = 2,
  WAITING_ICON_TILE = 994,
  SE_SAVED = 1562,
  WAIT_FRAMES = 32,
  FULL_VOLUME = 127,
  HOF_LOADED = 1,
  CREDITS_ARGS = 8,
};

// CallTask_GameClear zeroes the record, and the save screen's functions rely on it: a null message
// means none was allocated yet, a null waitingIcon that there is no icon to end.
struct GameClearWork {
  u32 gameClearedBefore;
  RegisterHallOfFameArgs hallOfFame;
  // The credits' record: its layout is the credits application's.
  u8 creditsArgs[CREDITS_ARGS];
  BgConfig *bgConfig;
  Window window;
  String *message;
  WaitingIcon *waitingIcon;
  u8 printerId;
  s32 waitFrames;
  s32 volume;
  u16 skipHallOfFame;
};

Options *OptionsOf(FieldSystem *fs) { return Save_PlayerData_GetOptionsAddr(fs->saveData); }

void GameClearSave_InitGraphics(GameClearWork *w) {
  w->bgConfig = BgConfig_Alloc(HEAP_FIELD);
  // The window has to read as not in use until the first message adds it; GameClearSave_Print and
  // GameClearSave_Free both test for that.
  InitWindow(&w->window);
  QjxGfx_SetBanks(&sGameClearSaveBanksConfig);
  GX_SetDispSelect(1);
  SetBothScreensModesAndDisable(&sGameClearSaveBgModeSet);
  BG_SetMaskColor(LAYER, 0);
  InitBgFromTemplate(w->bgConfig, LAYER, &sGameClearSaveBgTemplate, BG_MODE_TEXT);
  BG_ClearCharDataRange(LAYER, 32, 0, HEAP_FIELD);
  FillBgTilemapRect(w->bgConfig, LAYER, 0, 0, 0, 32, 32, TILEMAP_FILL_VALUE);
  ScheduleBgTilemapBufferTransfer(w->bgConfig, LAYER);
}

// Also works when nothing was printed, as when the file belongs to another player: the message is
// then null and the window was not added, and only the background is freed.
void GameClearSave_Free(GameClearWork *w) {
  if (w->message) String_Delete(w->message);
  w->message = nullptr;
  if (WindowIsInUse(&w->window)) RemoveWindow(&w->window);
  FreeBgTilemapBuffer(w->bgConfig, LAYER);
  Heap_Free(w->bgConfig);
  w->bgConfig = nullptr;
}

// The message of `entry` in the save screen's dialog box, the player's
// name in placeholder 0.
void GameClearSave_Print(GameClearWork *w, FieldSystem *fs, u32 entry, u32 heapId) {
  MsgData *msg = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, SAVE_BANK, heapId);
  MessageFormat *format = MessageFormat_New(heapId);
  String *raw = String_New(TEXT_LENGTH, heapId);
  // The expanded text stays in the record because printing goes on after this returns, polled by
  // GameClearSave_IsPrintFinished. The second message reuses the string and the window; the raw
  // text, format and bank are only needed until the expansion.
  if (!w->message) w->message = String_New(TEXT_LENGTH, HEAP_FIELD);
  ReadMsgDataIntoString(msg, entry, raw);
  BufferPlayersName(format, 0, Save_PlayerData_GetProfile(fs->saveData));
  StringExpandPlaceholders(format, w->message, raw);
  if (!WindowIsInUse(&w->window)) {
    DialogBox_AddWindowToLayer3(w->bgConfig, &w->window, LAYER);
    DialogBox_LoadFrame(&w->window, OptionsOf(fs));
  }
  DialogBox_Clear(&w->window);
  w->printerId = DialogBox_PrintMessage(&w->window, w->message, OptionsOf(fs), FALSE);
  String_Delete(raw);
  MessageFormat_Delete(format);
  DestroyMsgData(msg);
}

void GameClearSave_PrintSaving(GameClearWork *w, FieldSystem *fs) {
  GameClearSave_Print(w, fs, ENTRY_SAVING, HEAP_FIELD);
  // The icon is tied to the dialog window, which the print above adds if need be, so it has to
  // come second.
  w->waitingIcon = WaitingIcon_New(&w->window, WAITING_ICON_TILE);
}

BOOL GameClearSave_IsPrintFinished(const GameClearWork *w) { return DialogBox_IsPrintFinished(w->printerId); }

void GameClearSave_ClearSavingMessage(GameClearWork *w) {
  if (w->waitingIcon) sub_0200F450(w->waitingIcon);
  w->waitingIcon = nullptr;
  DialogBox_Clear(&w->window);
}

void GameClearSave_PrintSaveStatus(GameClearWork *w, FieldSystem *fs, s32 result) {
  // Only a result of 2 counts as saved; any other value shows entry 18.
  GameClearSave_Print(w, fs, result == SAVE_DONE ? ENTRY_SAVED : ENTRY_NOT_SAVED, HEAP_CLEAR);
}

void FadeSaveScreen(u32 type, u16 colour) {
  BeginNormalPaletteFade(FADE_MODE_BOTH, type, type, colour, FADE_STEPS, FADE_FRAMES, HEAP_FIELD);
}
} // namespace

// Changes the save data in memory only; Task_GameClear writes it out in state 4. If the record
// can't be allocated, this returns before touching any of it.
void CallTask_GameClear(TaskManager *task, u16 skipHallOfFame) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  SaveData *save = fs->saveData;
  VarsFlags *flags = Save_VarsFlags_Get(save);
  auto *w = static_cast<GameClearWork *>(Heap_Alloc(HEAP_CLEAR_WORK, sizeof(GameClearWork)));
  if (!w) {
    QJX_AssertFail();
    return;
  }
  std::memset(w, 0, sizeof *w);
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  // Must be read before SetGameClearFlag below, or a first clear would look like a repeat: the
  // clear time would not be set and the hall of fame would not be started afresh.
  w->gameClearedBefore = CheckGameClearFlag(flags);
  w->hallOfFame = {profile, SaveArray_Party_Get(save), static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(save)),
                   PlayerProfile_GetTrainerGender(profile), w->gameClearedBefore};
  w->skipHallOfFame = skipHallOfFame;
  if (!w->gameClearedBefore) FieldSystem_SetGameClearTime(fs);
  LocalFieldData *local = Local(fs);
  Location room;
  Location_SetToPlayerRoom(&room);
  // The save is written with the player's room as the dynamic warp and the outside of the home as
  // the special spawn.
  LocalFieldData_SetDynamicWarp(local, &room);
  Location_SetToOutsidePlayerHome(LocalFieldData_GetSpecialSpawnWarpPtr(local));
  SetFlag966(flags);
  SetGameClearFlag(flags);
  PlayerProfile_SetGameClearFlag(profile);
  if (!skipHallOfFame) GameStats_Inc(Save_GameStats_Get(save), STAT_GAME_CLEARS);
  TaskManager_Call(task, Task_GameClear, w);
}

// The full path runs through the states in order. Without the hall of fame, state 0 jumps to 2;
// with another player's file, state 2 jumps to 7, past the saving and its messages. Both paths
// meet in the fade out, the credits and the reset.
BOOL Task_GameClear(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<GameClearWork *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
    if (w->skipHallOfFame) {
      GameClearSave_InitGraphics(w);
      FadeSaveScreen(FADE_IN_TYPE, FADE_COLOR_BLACK);
      *state = 2;
      return FALSE;
    }
    RegisterHallOfFame_LaunchApp(fs, &w->hallOfFame);
    return Next(state);
  case 1:
    if (FieldSystem_ApplicationIsRunning(fs)) return FALSE;
    Heap_Create(HEAP_CLEAR_PARENT, HEAP_CLEAR, HEAP_CLEAR_SIZE);
    GameClearSave_InitGraphics(w);
    FadeSaveScreen(FADE_IN_TYPE, FADE_COLOR_BLACK);
    return Next(state);
  case 2:
    if (!IsPaletteFadeFinished()) return FALSE;
    // A new game over another player's file saves nothing.
    if (Save_FileDoesNotBelongToPlayer(fs->saveData)) {
      *state = 7;
      return FALSE;
    }
    GameClearSave_PrintSaving(w, fs);
    return Next(state);
  case 3:
    // Saving waits until the whole message is printed, so the notice is on screen before
    // SaveGameNormal runs.
    if (!GameClearSave_IsPrintFinished(w)) return FALSE;
    return Next(state);
  case 4: {
    // Healing comes before the save so that the file holds a healed party.
    HealParty(SaveArray_Party_Get(fs->saveData));
    const s32 result = SaveGameNormal(fs->saveData);
    if (!w->skipHallOfFame) AddHallOfFameEntry(fs, w->gameClearedBefore);
    GameClearSave_ClearSavingMessage(w);
    GameClearSave_PrintSaveStatus(w, fs, result);
    return Next(state);
  }
  case 5:
    if (!GameClearSave_IsPrintFinished(w)) return FALSE;
    PlaySE(SE_SAVED);
    w->waitFrames = WAIT_FRAMES;
    return Next(state);
  case 6:
  case 9:
    // With waitFrames at 32, the first 31 calls return FALSE and the 32nd reaches 0 and moves on.
    // States 5 and 8 each set the count for the wait that follows them.
    if (w->waitFrames > 0 && --w->waitFrames > 0) return FALSE;
    return Next(state);
  case 7:
    FadeSaveScreen(FADE_OUT_TYPE, FADE_COLOR_BLACK);
    w->volume = FULL_VOLUME;
    return Next(state);
  case 8:
    // Starting from 127, the first call sets 126 and the 127th sets 0, one step per call. The
    // music is stopped only at silence.
    Sound_SetMasterVolume(--w->volume);
    if (w->volume > 0) return FALSE;
    StopBGM(Sound_GetCurrentBGM(), 0);
    Sound_ClearBGMState();
    w->waitFrames = WAIT_FRAMES;
    return Next(state);
  case 10:
    if (!IsPaletteFadeFinished()) return FALSE;
    GameClearSave_Free(w);
    // The master volume was left at 0 by state 8; it has to be back up before the credits start.
    Sound_SetMasterVolume(FULL_VOLUME);
    Credits_LaunchApp(fs, w->creditsArgs);
    return Next(state);
  default:
    if (FieldSystem_ApplicationIsRunning(fs)) return FALSE;
    // creditsArgs lies inside this record, so it is freed only after the credits application has
    // stopped running.
    Heap_Free(w);
    Heap_Destroy(HEAP_CLEAR);
    PORT_ResetSystem(0, "Task_GameClear");
  }
}

// Loads the stored record, adds the party with today's date and writes it back. If no record can
// be had, it returns and nothing is written.
void AddHallOfFameEntry(FieldSystem *fs, BOOL gameClearedBefore) {
  u32 status = 0;
  void *record = LoadHallOfFame(fs->saveData, HEAP_FIELD, &status);
  if (!record) return;
  // The list starts empty when no valid record was loaded, and also on a first clear, even if one
  // was.
  if (status != HOF_LOADED || !gameClearedBefore) Save_HOF_Init(record);
  RTC_Date today;
  QJX_RTC_CopyDate(&today);
  Save_HOF_RecordParty(static_cast<HallOfFame *>(record), SaveArray_Party_Get(fs->saveData), &today);
  SaveHallOfFame(fs->saveData, record);
  Heap_Free(record);
}

} // namespace QZ_NS
