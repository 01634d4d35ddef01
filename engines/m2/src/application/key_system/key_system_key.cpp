// The key state two consoles exchange (which keys each has unlocked and
// enabled, and its edition), the rules by which keys move between them, and
// the save information sent beside it. The partner's block is read only at
// its exact size with marks of 0 or 1 and a known edition.
#include <cstdio>
#include <cstring>

#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/save_control.h"

namespace QZ_NS {

namespace {

enum : u32 { EDITION_MORVANE = 23, EDITION_LUNVANE = 22, KEY_EDITIONS_DIFFER = 2 };

// Key 2 belongs to the other edition: it moves only between different ones.
BOOL KeyMoves(u32 k, const KeySystemKeyState *own, const KeySystemKeyState *partner) {
  return k != KEY_EDITIONS_DIFFER || own->edition != partner->edition;
}

} // namespace

void KeySystemKeyState_Init(KeySystemKeyState *state, const KeyInfo *info) {
  std::memset(state, 0, sizeof(*state));
  state->edition = QZ_EDITION;
  if (!info) return;
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    state->unlocked[k] = KeyInfo_IsKeyUnlocked(info, k) ? 1 : 0;
    state->enabled[k] = keyEnabler(info, k) ? 1 : 0;
  }
}

// Marks only ever add: a key once held stays.
void KeySystemKeyState_Save(const KeySystemKeyState *state, KeyInfo *info) {
  if (!info) return;
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    if (state->unlocked[k]) KeyInfo_UnlockKey(info, k);
    if (state->enabled[k]) KeyInfo_EnableKey(info, k);
  }
}

BOOL KeySystemKeyState_CanExchange(const KeySystemKeyState *own, const KeySystemKeyState *partner, u32 direction) {
  for (u32 k = 0; k < KEYSYS_KEYS; k++) {
    if (!KeyMoves(k, own, partner)) continue;
    const BOOL moves = direction == KEYSYS_KEY_SENDING ? own->unlocked[k] == 1 && partner->enabled[k] == 0
                                                       : own->enabled[k] == 0 && partner->unlocked[k] == 1;
    if (moves) return TRUE;
  }
  return FALSE;
}

void KeySystemKeyState_Receive(KeySystemKeyState *own, const KeySystemKeyState *partner) {
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (partner->unlocked[k] && KeyMoves(k, own, partner)) own->enabled[k] = 1;
}

BOOL KeySystemKeyState_Read(KeySystemKeyState *out, const void *payload, u32 length) {
  if (!payload || length != sizeof(KeySystemKeyState)) {
    std::fprintf(stderr, "key_system_key: the partner's key state is %u bytes, not %u; refused\n", (unsigned)length,
                 (unsigned)sizeof(KeySystemKeyState));
    return FALSE;
  }
  KeySystemKeyState s;
  std::memcpy(&s, payload, sizeof(s));
  if (s.edition != EDITION_MORVANE && s.edition != EDITION_LUNVANE) {
    std::fprintf(stderr, "key_system_key: the partner's key state names edition %u; refused\n", (unsigned)s.edition);
    return FALSE;
  }
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (s.unlocked[k] > 1 || s.enabled[k] > 1) {
      std::fprintf(stderr, "key_system_key: the partner's key state marks key %u with %u/%u; refused\n", (unsigned)k,
                   (unsigned)s.unlocked[k], (unsigned)s.enabled[k]);
      return FALSE;
    }
  *out = s;
  return TRUE;
}

void KeySystemSaveInfo_Init(KeySystemSaveInfo *info, GameData *gd) {
  std::memset(info, 0, sizeof(*info));
  SaveControl *save = gd ? GameData_GetSaveControl(gd) : nullptr;
  if (!save || !SaveControl_IsDataAlreadyPresent(save)) return;
  info->hasSave = 1;
  if (const PlayerInfo *p = GetGameDataPlayerInfo(gd)) info->player = *p;
}

} // namespace QZ_NS
