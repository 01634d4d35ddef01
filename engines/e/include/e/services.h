// What engine E calls of subsystems not built yet: their real names and
// signatures, with least bodies in port/pending_services.cpp; and the copy's
// overlay sets (generated).
#pragma once
#include <cstdint>

#include "base/qz_types.h"

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

// ---------------------------------------------------------------- the save layer

struct SaveData;
// The recorded-voice block.
void *Save_Tislouth_Get(SaveData *save);
// The player's 16-bit options word: bits 4-5 the sound output mode.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save);

struct String;
struct PlayerProfile;
struct SaveMisc;
struct BoxVren;
struct PCStorage;

PlayerProfile *Save_PlayerData_GetProfile(SaveData *save);
// The player's name, ended by 0xFFFF.
const u16 *PlayerProfile_GetNamePtr(const PlayerProfile *profile);
// 0 or 1.
u32 PlayerProfile_GetTrainerGender(const PlayerProfile *profile);
const SaveMisc *Save_Misc_Const_Get(SaveData *save);
// The rival's name, ended by 0xFFFF.
const u16 *Save_Misc_RivalName_Const_Get(const SaveMisc *misc);

// The friend-group block: records of 44 bytes, each beginning with two
// 8-code names.
enum : u32 { FRIEND_GROUP_NAME_LENGTH = 8, FRIEND_GROUPS = 6 };
struct FriendGroupEntry {
  u16 names[2][FRIEND_GROUP_NAME_LENGTH];
  u8 rest[12];
};
static_assert(sizeof(FriendGroupEntry) == 44);
struct FriendGroup {
  FriendGroupEntry entries[FRIEND_GROUPS];
};
FriendGroup *Save_FriendGroup_Get(SaveData *save);
// The group's first name (which 0) or second name (which not 0).
u16 *sub_0202C7E0(FriendGroup *block, u32 group, u32 which);

// A stored creature's field: 5 the species; 119 the nickname and 145 the
// first owner's name, written into the String given as `out`.
enum : u32 { BOX_VREN_SPECIES = 5, BOX_VREN_NICKNAME = 119, BOX_VREN_OT_NAME = 145 };
u32 GetBoxVrenData(BoxVren *vren, u32 field, void *out);
// Copies the box's name into `name`.
void PCStorage_GetBoxName(PCStorage *storage, s32 box, String *name);

// ---------------------------------------------------------------- the sentence words

// Word 0xFFFF empties `text`; else the word's text.
void GetECWordIntoStringByIndex(u16 word, String *text);

// ---------------------------------------------------------------- the graphics library

void sub_02018380(void);
void sub_020183B0(void);
// The player's fade-speed setting shortens a fade's steps and frames.
void PortSpeed4_Fade(int *duration, int *framesPerStep);
// Card access and the ROM archive's table offsets.
void sub_02027010(void);

// A location id's category (0-2) and its index within the category.
u32 sub_02017FAC(u32 location);
u32 sub_02017FCC(u32 location);

// ---------------------------------------------------------------- the sound layer

void QJX_MicPauseOnLidClose(void);
void QJX_MicResumeOnLidOpen(void);

// ---------------------------------------------------------------- the link and the error screens

u32 sub_02039FFC(u32 heapId);
void ShowYTCUserInfoWarning(u32 heapId, u32 kind);
BOOL sub_02036144(void);
u32 sub_020399B8(void);
u32 sub_0203993C(void);
BOOL sub_02039998(void);
BOOL sub_02038D90(void);
BOOL sub_02039AA4(void);
void ShowCommunicationError(u32 heapId, u32 message, u32 arg);
// The save-read error screen; does not return.
[[noreturn]] void ShowSaveDataReadError(u32 heapId);

// Whether the communication manager exists (a link session).
BOOL sub_02037D78(void);
// The communication error screen, then a reset.
void PrintErrorMessageAndReset(void);

// The bank of a country's city names, 0 for none.
u32 NythiavLocations_GetBankIDFromCountry(u32 country);

// ---------------------------------------------------------------- the first applications

struct OverlayManagerTemplate;
extern OverlayManagerTemplate gApplication_IntroMovie;
extern OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue;

} // namespace QZ_NS
