// The boot's continue shortcut, the key table, the season query and the
// 64-character text encoding ('A'-'Z', 'a'-'z', '0'-'9', '.', '-'; '*' pads).
#include "m1/boot_continue.h"

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "base/machine_mem.h"

#include "m1/game_start.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/services.h"
#include "m1/somnar_world.h"
#include "m1/start_menu.h"

namespace QZ_NS {

// Queues the saved game's overlay at boot when the start menu may be skipped, and otherwise passes
// the tick on to the start menu. It also installs the key table, forwards a season query and
// converts bytes to and from text. Both converters can be called first without a destination to
// learn the size, then again with a buffer of at least that capacity.
enum : u32 { START_MENU_ITEM_COMPANION = 2 };

QZ_MACHDATA KeyRule boot_continue_sKeyTable[BOOT_KEY_RULES];
QZ_ASSET(QZ_GAME_CODE, "boot_continue_sKeyTable", boot_continue_sKeyTable, "u32")
QZ_MACHDATA char boot_continue_sUrlAlphabet[URL_ALPHABET];
QZ_ASSET(QZ_GAME_CODE, "boot_continue_sUrlAlphabet", boot_continue_sUrlAlphabet, "u8")
QZ_MACHBSS static u32 sContinueMode;

int PortBootTick(QJL_Proc *proc, int *seq, void *param, void *work) {
  if (*seq == 0) {
    SaveControl *save = SaveControl_GetInstance();
    const BOOL canContinue = save && SaveControl_IsDataAlreadyPresent(save) && SaveControl_GetErrors(save) == 0;
    if (PORT_SkipMenu(canContinue)) {
      if (SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(save)) == 1)
        TrainerGameInfo_AddStartMenuItemFlags(getTrainerGameInfoAddress(save), START_MENU_ITEM_COMPANION,
                                              START_MENU_ITEM_COMPANION);
      const Config *options = (const Config *)getTrainerDataBlkAddress(save);
      sContinueMode = HaloxSettings_IsOn(HaloxSettings_GetFromSave(save)) && Config_GetHaloxOn(options)
                          ? CONTINUE_HALOX_ON
                          : CONTINUE_HALOX_OFF;
      // The mode is handed over by address, so it lives in a static that outlasts this call and is
      // set before the overlay is queued.
      GCTX_ProcMgrQueueProc(BOOT_OVERLAY, &CONTINUE_PROC_FUNCTIONS, &sContinueMode);
      return 0;
    }
  }
  return StartMenuEventTick(proc, seq, param, work);
}

void KeyBlock_Install(void) { setKeyBlkStarted(boot_continue_sKeyTable); }

u32 GameSystem_GetSeason(GSYS *gsys) { return getSeasonFromPlayerData(GSYS_GetGameCommSystem(gsys)); }

s32 UrlBase64_Encode(const u8 *data, u32 length, char *text, u32 capacity) {
  const u32 need = 4 * (length / 3) + (length % 3 ? 4 : 0);
  if (!text) return (s32)need;
  if (capacity < need) return -1;
  for (u32 at = 0, out = 0; at < length; at += 3) {
    const u32 n = length - at < 3 ? length - at : 3;
    u32 v = 0;
    for (u32 i = 0; i < 3; i++) v = v << 8 | (i < n ? data[at + i] : 0);
    // A group of n bytes fills 8n/6 characters, rounded up: one byte gives 2 characters and two
    // '*', two give 3 and one '*', three give 4.
    const u32 real = (8 * n + 5) / 6;
    for (u32 k = 0; k < 4; k++) text[out++] = k < real ? boot_continue_sUrlAlphabet[v >> (18 - 6 * k) & 63] : '*';
  }
  return (s32)need;
}

// Works from character ranges, not from boot_continue_sUrlAlphabet, so the two must agree: 'a' is
// 26, '0' is 52. '*' falls through to 0, which keeps a padded group's bits aligned.
static u32 Value(char c) {
  if (c >= 'A' && c <= 'Z') return (u32)(c - 'A');
  if (c >= 'a' && c <= 'z') return (u32)(c - 'a' + 26);
  if (c >= '0' && c <= '9') return (u32)(c - '0' + 52);
  if (c == '.') return 62;
  if (c == '-') return 63;
  return 0;
}

s32 UrlBase64_Decode(const char *text, u32 length, u8 *data, u32 capacity) {
  if (length % 4) return -1;
  u32 chars = 0;
  for (u32 i = 0; i < length; i++) chars += text[i] != '*';
  // Leftover bits are dropped: 8 characters with two '*' leave 6, or 36 bits, which hold 4 bytes.
  // This count also stops the last group from writing filler bytes.
  const u32 bytes = 6 * chars / 8;
  if (!data) return (s32)bytes;
  if (capacity < bytes) return -1;
  u32 out = 0;
  for (u32 at = 0; at < length && out < bytes; at += 4) {
    u32 v = 0;
    for (u32 k = 0; k < 4; k++) v = v << 6 | Value(text[at + k]);
    for (u32 i = 0; i < 3 && out < bytes; i++) data[out++] = (u8)(v >> (16 - 8 * i));
  }
  return (s32)out;
}

} // namespace QZ_NS
