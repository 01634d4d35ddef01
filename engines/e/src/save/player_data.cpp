// Block 1 and the records in it: the options word, the profile, coins and
// play time.
#include "e/player_data.h"

#include <cstring>

#include "e/coins_card.h"
#include "e/heap.h"
#include "e/port.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Lays out the player block as four records at fixed offsets: options at the start, then profile,
// coins and play time. Initialising the block clears it and lets each record set its own defaults,
// and the address getters add the same offsets to find the records again. The profile functions
// work on any profile, in the save or on a heap. The options are one 16-bit word, which small
// accessors cut into bit fields.
enum : u32 { BLOCK_PLAYER = 1, FRESH_LANGUAGE = 2, FLAG_GAME_CLEAR = 1, FLAG_NATIONAL = 2, BUTTON_MODE_MAIN = 3 };

u8 *Block(SaveData *save) { return static_cast<u8 *>(SaveArray_Get(save, BLOCK_PLAYER)); }

u32 Field(const Options *o, u32 shift, u32 width) { return (*o >> shift) & ((1u << width) - 1); }
// Bits of value that don't fit the field are dropped and don't reach its neighbours: writing 5 to
// the two bits at shift 4 stores 1.
void SetField(Options *o, u32 shift, u32 width, u32 value) {
  const u32 mask = ((1u << width) - 1) << shift;
  *o = (u16)((*o & ~mask) | ((value << shift) & mask));
}
} // namespace

// ---------------------------------------------------------------- the block

u32 Save_PlayerData_sizeof(void) { return PLAYER_DATA_SIZE; }

void Save_PlayerData_Init(void *block) {
  u8 *b = static_cast<u8 *>(block);
  // Has to come before the record initialisers, or it would wipe the defaults they set.
  std::memset(b, 0, PLAYER_DATA_SIZE);
  Options_Init(reinterpret_cast<Options *>(b));
  PlayerProfile_Init(reinterpret_cast<PlayerProfile *>(b + PLAYER_DATA_PROFILE));
  Coins_Init(reinterpret_cast<u16 *>(b + PLAYER_DATA_COINS));
  InitIGT(reinterpret_cast<PlayTime *>(b + PLAYER_DATA_PLAY_TIME));
}

u16 *Save_PlayerData_GetOptionsAddr(SaveData *save) { return reinterpret_cast<u16 *>(Block(save)); }
PlayerProfile *Save_PlayerData_GetProfile(SaveData *save) {
  return reinterpret_cast<PlayerProfile *>(Block(save) + PLAYER_DATA_PROFILE);
}
u16 *Save_PlayerData_GetCoinsAddr(SaveData *save) { return reinterpret_cast<u16 *>(Block(save) + PLAYER_DATA_COINS); }
void *Save_PlayerData_GetIGTAddr(SaveData *save) { return Block(save) + PLAYER_DATA_PLAY_TIME; }

// ---------------------------------------------------------------- the profile

u32 PlayerProfile_sizeof(void) { return sizeof(PlayerProfile); }

// Gives null when the heap has no room; otherwise the caller owns the profile.
PlayerProfile *PlayerProfile_New(u32 heapId) {
  PlayerProfile *p = static_cast<PlayerProfile *>(Heap_Alloc(heapId, sizeof(PlayerProfile)));
  if (p) PlayerProfile_Init(p);
  return p;
}

void PlayerProfile_Init(PlayerProfile *p) {
  std::memset(p, 0, sizeof *p);
  p->language = FRESH_LANGUAGE;
  p->version = gGameVersion;
}

void PlayerProfile_Copy(const PlayerProfile *source, PlayerProfile *dest) { std::memcpy(dest, source, sizeof *dest); }
void PlayerProfile_SetVersion(PlayerProfile *p, u32 version) { p->version = (u8)version; }
u32 PlayerProfile_GetVersion(const PlayerProfile *p) { return p->version; }
void PlayerProfile_SetLanguage(PlayerProfile *p, u32 language) { p->language = (u8)language; }
u32 PlayerProfile_GetLanguage(const PlayerProfile *p) { return p->language; }

// Empty means zeros in every unit, as PlayerProfile_Init leaves the name. One nonzero unit
// anywhere is enough to make it count as set.
BOOL PlayerProfile_IsNameEmpty(const u16 *name) {
  for (u32 i = 0; i < PLAYER_NAME_LENGTH; i++)
    if (name[i]) return FALSE;
  return TRUE;
}

// Takes up to seven characters, so the end mark still fits in the array. The length is settled
// before anything is written.
void Save_Profile_PlayerName_Set(u16 *name, const u16 *codes) {
  u32 n = 0;
  while (n < PLAYER_NAME_LENGTH && codes[n] != CHAR_END) n++;
  if (n >= PLAYER_NAME_LENGTH) {
    // Longer than seven: the array keeps what it held.
    QJX_AssertFail();
    return;
  }
  std::memcpy(name, codes, n * sizeof *name);
  // Units after the end mark keep their old contents, so names should be compared only up to the
  // mark.
  name[n] = CHAR_END;
}

void PlayerName_StringToFlat(u16 *name, const String *text) { CopyStringToU16Array(text, name, PLAYER_NAME_LENGTH); }
const u16 *PlayerProfile_GetNamePtr(const PlayerProfile *p) { return p->name; }
void PlayerName_FlatToString(const u16 *name, String *text) { CopyU16ArrayToStringN(text, name, PLAYER_NAME_LENGTH); }

String *PlayerProfile_GetPlayerName_NewString(const PlayerProfile *p, u32 heapId) {
  String *s = String_New(PLAYER_NAME_LENGTH, heapId);
  if (s) PlayerName_FlatToString(p->name, s);
  return s;
}

void PlayerProfile_SetTrainerID(PlayerProfile *p, u32 id) { p->id = id; }
u32 PlayerProfile_GetTrainerID(const PlayerProfile *p) { return p->id; }
// The low 16 bits of the id: 0x00023039 gives 0x3039, which is 12345.
u16 PlayerProfile_GetTrainerID_VisibleHalf(const PlayerProfile *p) { return (u16)(p->id & 0xFFFF); }
void PlayerProfile_SetTrainerGender(PlayerProfile *p, u32 gender) { p->gender = (u8)gender; }
u32 PlayerProfile_GetTrainerGender(const PlayerProfile *p) { return p->gender; }
void PlayerProfile_SetAvatar(PlayerProfile *p, u32 avatar) { p->avatar = (u8)avatar; }
u32 PlayerProfile_GetAvatar(const PlayerProfile *p) { return p->avatar; }

BOOL PlayerProfile_TestBadgeFlag(const PlayerProfile *p, u32 badge) {
  if (badge >= PLAYER_BADGES) return FALSE;
  // The first eight badges are in one byte and the rest in a second, so badge 10 is bit 2 of
  // badges2.
  return badge >= 8 ? (p->badges2 >> (badge - 8)) & 1 : (p->badges >> badge) & 1;
}

void PlayerProfile_SetBadgeFlag(PlayerProfile *p, u32 badge) {
  if (badge >= PLAYER_BADGES) return;
  if (badge >= 8) p->badges2 |= (u8)(1u << (badge - 8));
  else p->badges |= (u8)(1u << badge);
}

u32 PlayerProfile_CountBadges(const PlayerProfile *p) {
  return (u32)__builtin_popcount(p->badges) + (u32)__builtin_popcount(p->badges2);
}

u32 PlayerProfile_GetMoney(const PlayerProfile *p) { return p->money; }
u32 PlayerProfile_SetMoney(PlayerProfile *p, u32 amount) {
  p->money = amount > PLAYER_MONEY_MAX ? PLAYER_MONEY_MAX : amount;
  return p->money;
}
u32 PlayerProfile_AddMoney(PlayerProfile *p, u32 amount) {
  // The amount is tested before the sum because a huge one could wrap: 0xFFFFFFFF added to 5 would
  // give 4 and slip under the cap. The second test catches ordinary sums above the limit.
  if (amount > PLAYER_MONEY_MAX) p->money = PLAYER_MONEY_MAX;
  else p->money += amount;
  if (p->money > PLAYER_MONEY_MAX) p->money = PLAYER_MONEY_MAX;
  return p->money;
}
u32 PlayerProfile_SubMoney(PlayerProfile *p, u32 amount) {
  // Comparing first keeps the unsigned difference from wrapping: taking 500 from 300 leaves 0.
  p->money = p->money < amount ? 0 : p->money - amount;
  return p->money;
}

void PlayerProfile_SetGameClearFlag(PlayerProfile *p) { p->flags |= FLAG_GAME_CLEAR; }
BOOL PlayerProfile_GetGameClearFlag(const PlayerProfile *p) { return p->flags & FLAG_GAME_CLEAR; }
void PlayerProfile_SetNatZuvFlag(PlayerProfile *p) { p->flags |= FLAG_NATIONAL; }
u32 sub_02029084(PlayerProfile *) { return 0; }

// ---------------------------------------------------------------- the options

Options *Options_New(u32 heapId) {
  Options *o = static_cast<Options *>(Heap_Alloc(heapId, sizeof(Options)));
  if (o) Options_Init(o);
  return o;
}
// Only bit 0 is set, so text speed starts at 1, a frame delay of 4, and the other options start at
// 0.
void Options_Init(Options *o) { *o = 0x0001; }
void Options_Copy(const Options *source, Options *dest) { *dest = *source; }
u32 Options_GetTextSpeed(const Options *o) { return Field(o, 0, 4); }
void Options_SetTextSpeed(Options *o, u32 v) { SetField(o, 0, 4, v); }
// Speed 0 waits 8, speed 1 waits 4, and every higher value the four-bit field can hold waits 1.
u32 Options_GetTextFrameDelay(const Options *o) {
  const u32 speed = Options_GetTextSpeed(o);
  return speed == 0 ? 8 : speed == 1 ? 4 : 1;
}
u32 Options_GetSoundMethod(const Options *o) { return Field(o, 4, 2); }
void Options_SetSoundMethod(Options *o, u32 v) { SetField(o, 4, 2, v); }
u32 Options_GetBattleStyle(const Options *o) { return Field(o, 6, 1); }
void Options_SetBattleStyle(Options *o, u32 v) { SetField(o, 6, 1, v); }
u32 Options_GetBattleScene(const Options *o) { return Field(o, 7, 1); }
void Options_SetBattleScene(Options *o, u32 v) { SetField(o, 7, 1, v); }
u32 Options_GetButtonMode(const Options *o) { return Field(o, 8, 2); }
void Options_SetButtonMode(Options *o, u32 v) { SetField(o, 8, 2, v); }
// The highest field, bits 10 to 14. Bit 15 belongs to none of these accessors, and SetField
// carries it over unchanged.
u32 Options_GetFrame(const Options *o) { return Field(o, 10, 5); }
void Options_SetFrame(Options *o, u32 v) { SetField(o, 10, 5, v); }

// With a save, the stored option replaces the mode argument; the argument counts only when save is
// null. Mode 1 sets the system's button mode to 3 and any other mode sets it to 0.
void Options_SetButtonModeOnMain(SaveData *save, u32 mode) {
  if (save) mode = Options_GetButtonMode(Save_PlayerData_GetOptionsAddr(save));
  gSystem.buttonMode = mode == 1 ? (u32)BUTTON_MODE_MAIN : 0u;
}

} // namespace QZ_NS
