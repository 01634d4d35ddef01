// Block 1: the options word, the player's profile, the coin count and the
// play time; the profile record also travels as a copy of another player.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct String;

// The block is laid out by these byte offsets: the options word at 0, the 32-byte profile at 4,
// the coins at 36 and 6 bytes of play time from 38 to 44.
enum : u32 {
  PLAYER_NAME_LENGTH = 8,
  PLAYER_MONEY_MAX = 999999,
  PLAYER_BADGES = 16,
  PLAYER_DATA_SIZE = 44,
  PLAYER_DATA_PROFILE = 4,
  PLAYER_DATA_COINS = 36,
  PLAYER_DATA_PLAY_TIME = 38,
};

struct PlayerProfile {
  // Room for seven characters, because the closing 0xFFFF takes one of the eight codes.
  u16 name[PLAYER_NAME_LENGTH];
  u32 id;
  // Unsigned, so plain arithmetic cannot go below zero: 100 - 150 would become 4294967246.
  // PLAYER_MONEY_MAX is the upper limit.
  u32 money;
  u8 gender;
  u8 language;
  // Sixteen badges need two bytes, and the second, badges2, lies five bytes further on. The pair
  // cannot be read as one u16.
  u8 badges;
  u8 avatar;
  u8 version;
  u8 flags;
  u8 reserved;
  u8 badges2;
};
// PLAYER_DATA_COINS is PLAYER_DATA_PROFILE plus this size, so a longer profile would run into the
// coins.
static_assert(sizeof(PlayerProfile) == 32);

// Bits 0-3 text speed, 4-5 sound method, 6 battle style, 7 battle scene,
// 8-9 button mode, 10-14 frame.
using Options = u16;

// Points into the save block itself, so a write through it changes the save directly. Use
// Options_Copy for settings that may be cancelled.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save);
PlayerProfile *Save_PlayerData_GetProfile(SaveData *save);
u16 *Save_PlayerData_GetCoinsAddr(SaveData *save);
void *Save_PlayerData_GetIGTAddr(SaveData *save);

u32 PlayerProfile_sizeof(void);
PlayerProfile *PlayerProfile_New(u32 heapId);
void PlayerProfile_Init(PlayerProfile *profile);
// The record holds no pointers, so a copy of its 32 bytes is complete and independent of the
// source.
void PlayerProfile_Copy(const PlayerProfile *source, PlayerProfile *dest);
void PlayerProfile_SetVersion(PlayerProfile *profile, u32 version);
u32 PlayerProfile_GetVersion(const PlayerProfile *profile);
void PlayerProfile_SetLanguage(PlayerProfile *profile, u32 language);
u32 PlayerProfile_GetLanguage(const PlayerProfile *profile);
BOOL PlayerProfile_IsNameEmpty(const u16 *name);
void Save_Profile_PlayerName_Set(u16 *name, const u16 *codes);
// No length is passed, so the destination must have room for PLAYER_NAME_LENGTH codes.
void PlayerName_StringToFlat(u16 *name, const String *text);
// The player's name, ended by 0xFFFF.
const u16 *PlayerProfile_GetNamePtr(const PlayerProfile *profile);
void PlayerName_FlatToString(const u16 *name, String *text);
// Makes a new String on the given heap, which the caller has to free. PlayerProfile_GetNamePtr
// allocates nothing and points into the profile.
String *PlayerProfile_GetPlayerName_NewString(const PlayerProfile *profile, u32 heapId);
void PlayerProfile_SetTrainerID(PlayerProfile *profile, u32 id);
u32 PlayerProfile_GetTrainerID(const PlayerProfile *profile);
// Only 16 of the 32 bits, so two players can share it. Compare the full id to tell players apart.
u16 PlayerProfile_GetTrainerID_VisibleHalf(const PlayerProfile *profile);
void PlayerProfile_SetTrainerGender(PlayerProfile *profile, u32 gender);
// 0 or 1.
u32 PlayerProfile_GetTrainerGender(const PlayerProfile *profile);
void PlayerProfile_SetAvatar(PlayerProfile *profile, u32 avatar);
u32 PlayerProfile_GetAvatar(const PlayerProfile *profile);
BOOL PlayerProfile_TestBadgeFlag(const PlayerProfile *profile, u32 badge);
void PlayerProfile_SetBadgeFlag(PlayerProfile *profile, u32 badge);
u32 PlayerProfile_CountBadges(const PlayerProfile *profile);
u32 PlayerProfile_GetMoney(const PlayerProfile *profile);
u32 PlayerProfile_SetMoney(PlayerProfile *profile, u32 amount);
u32 PlayerProfile_AddMoney(PlayerProfile *profile, u32 amount);
u32 PlayerProfile_SubMoney(PlayerProfile *profile, u32 amount);
// Has no value argument, so it can raise the flag but not lower it.
void PlayerProfile_SetGameClearFlag(PlayerProfile *profile);
BOOL PlayerProfile_GetGameClearFlag(const PlayerProfile *profile);
void PlayerProfile_SetNatZuvFlag(PlayerProfile *profile);
u32 sub_02029084(PlayerProfile *profile);

Options *Options_New(u32 heapId);
void Options_Init(Options *options);
void Options_Copy(const Options *source, Options *dest);
u32 Options_GetTextSpeed(const Options *options);
// Four bits wide, so values run 0-15; 16 would land on the sound method. Speed 2, sound 1, button
// mode 1 and frame 5 together make 0x1512.
void Options_SetTextSpeed(Options *options, u32 value);
u32 Options_GetTextFrameDelay(const Options *options);
u32 Options_GetSoundMethod(const Options *options);
void Options_SetSoundMethod(Options *options, u32 value);
u32 Options_GetBattleStyle(const Options *options);
void Options_SetBattleStyle(Options *options, u32 value);
u32 Options_GetBattleScene(const Options *options);
void Options_SetBattleScene(Options *options, u32 value);
u32 Options_GetButtonMode(const Options *options);
void Options_SetButtonMode(Options *options, u32 value);
u32 Options_GetFrame(const Options *options);
// Five bits from bit 10, so frames run 0-31, and frame 5 is stored as 5 << 10, or 5120.
void Options_SetFrame(Options *options, u32 value);
// The save's button mode when a save is given, else `mode`, into the
// system record: 3 for mode 1, 0 for any other.
void Options_SetButtonModeOnMain(SaveData *save, u32 mode);

} // namespace QZ_NS
