// The television's program types and their segments: for each segment id a
// test whether an instance may be shown now and a loader that fills the
// template's slots and answers the message entry. Stored segments read
// their payload; generated ones build the news from the game state.
// Instances received from other players are checked before use: one whose
// payload names something past its table is never shown.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag.h"
#include "f/berry_patches.h"
#include "f/easy_chat.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/player.h"
#include "f/roaming_voskel.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/special_encounters.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/tv_broadcast.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {
// TEMP_CODES is both the capacity of the scratch Strings and the length of the local array in
// TVSegment_SetTemplate, so a name field handed to either helper must hold at most 64 codes.
// SPECIES_MAX bounds the payload check and also the wrap in SeenSpeciesFrom.
constexpr u32 TEMP_CODES = 64, NAME_CODES = 8, ROUTE_NAME_CODES = 22, SPECIES_MAX = 493, EXPLORER_KIT = 428;
// PLACE_CHECK is the operation passed with each place number by Arrived. GROUP_LISTED,
// WEATHER_MAPS, LOOKOUT_PLACES and LOOKOUT_PATCHES size the tables below, and the loops and draws
// use the same constants, so a table and its count must change together.
constexpr u32 PLACE_CHECK = 2, CHARSET = 1, GROUP_LISTED = 5, WEATHER_MAPS = 5, LOOKOUT_PLACES = 18,
              LOOKOUT_PATCHES = 118, PHOTOS = 11, ROAMERS = 6, MOVE_DRAWS = 467;
using Loader = u32 (*)(FieldSystem *, StringTemplate *, TVEpisode *);
using Test = BOOL (*)(FieldSystem *, TVEpisode *);
}  // namespace

// One row per segment id, at index id - 1. A null loader makes the segment ineligible whatever its
// test says; a null test means the segment has no condition beyond the payload check.
struct TVSegmentRow {
  Loader loader;
  Test test;
};

// Program types sit at index id - 1, and TVBroadcast_GetProgramType refuses an entry whose id
// disagrees with its position. The bank goes back to the caller of TVSegment_LoadMessage, since an
// entry number means nothing without it.
struct TVProgramType {
  u32 id;
  u16 bank;
  // An exclusive bound: a segment id must be below it, so a limit of 20 admits ids 1 to 19.
  u16 limit;  // segment rows + 1
  const TVSegmentRow *segments;
};

// The position in the table is itself the patch number used to ask the save data for a growth
// stage, so rows can't be reordered or dropped. The place field is an index into
// sBerryLookoutArrivalFlags, not a place number.
struct BerryLookoutPatch {
  u16 place;
  u16 mapId;
};

// Holds the entry numbers that the group news tries in the save block. Loaders must go through
// this table, as the position in it and the entry number are different things.
QZ_MACHDATA u8 sGroupRNGEntries[GROUP_LISTED];
QZ_ASSET(QZ_GAME_CODE, "tv_segment_messages_sGroupRNGEntries", sGroupRNGEntries, "u8")
QZ_MACHDATA u16 sOnTheSpotWeatherLocations[WEATHER_MAPS];
QZ_ASSET(QZ_GAME_CODE, "tv_segment_messages_sOnTheSpotWeatherLocations", sOnTheSpotWeatherLocations, "u16")
QZ_MACHDATA u16 sBerryLookoutArrivalFlags[LOOKOUT_PLACES];
QZ_ASSET(QZ_GAME_CODE, "tv_segment_messages_sBerryLookoutArrivalFlags", sBerryLookoutArrivalFlags, "u16")
QZ_MACHDATA BerryLookoutPatch sBerryLookoutPatchInfo[LOOKOUT_PATCHES];
QZ_ASSET(QZ_GAME_CODE, "tv_segment_messages_sBerryLookoutPatchInfo", sBerryLookoutPatchInfo, "u16*2")

static u32 Get16(const u8 *at) { return TVPayload_Get16(at); }
// Used for the four-byte words in payloads; like Get16 it takes a byte address, so loaders can
// name fields by plain byte offsets.
static u32 Get32(const u8 *at) { return TVPayload_Get32(at); }

static SaveData *Save(FieldSystem *fs) { return fs->saveData; }
// Loaders, tests and TVSegment_PayloadFault each index this block with their own literal offsets.
// Moving a field means changing all of them together, or the check will approve bytes other than
// the ones the loader reads.
static const u8 *Payload(TVEpisode *ep) { return TVEpisode_GetSegment(ep); }

// ---------------------------------------------------------------- the slots

static void SetCodes(StringTemplate *t, u32 slot, const u16 *codes, u32 field) {
  // The scratch String lives only for this call: it is freed straight after the template call, so
  // the helper relies on the template not holding on to the pointer.
  String *s = String_Init(TEMP_CODES, HEAP_FIELD_MAP);
  String_CopyNumChars(s, codes, field);
  StringTemplate_SetString(t, slot, s);
  String_Free(s);
}

// A code array kept unaligned in a payload, its end inside the field.
static void TVSegment_SetTemplate(StringTemplate *t, u32 slot, const u8 *codes, u32 field, u32 gender) {
  u16 c[TEMP_CODES];
  // Only field codes are copied and the rest of the array stays unset, so the same count must
  // bound String_CopyNumChars below. With 8 codes, 16 of the 128 bytes are filled.
  std::memcpy(c, codes, field * sizeof(u16));
  String *s = String_Init(TEMP_CODES, HEAP_FIELD_MAP);
  String_CopyNumChars(s, c, field);
  StringTemplate_SetString(t, slot, s, gender);
  String_Free(s);
}

// The name comes from the episode itself and not from its payload, which is why the payload check
// has no case for it.
static void TVSegment_SetTemplateTrainerName(StringTemplate *t, u32 slot, TVEpisode *ep) {
  SetCodes(t, slot, TVEpisode_GetTrainerName(ep), NAME_CODES);
}

// The last two arguments, gender and language at the IdentityAt call, are unnamed and have no
// effect: the text depends on the species alone.
static void TVSegment_SetTemplateVoskelSpecies(StringTemplate *t, u32 slot, u32 species, u32, u32) {
  u16 name[TV_NICKNAME_CODES];
  // Filling the buffer with end marks first means any codes the name loader leaves unwritten end
  // the string instead of being stray stack values.
  for (u16 &c : name) c = CHAR_EOS;
  MessageLoader_GetSpeciesName(species, HEAP_FIELD_MAP, name, TV_NICKNAME_CODES);
  SetCodes(t, slot, name, TV_NICKNAME_CODES);
}
static void TVSegment_SetTemplateOwnVoskelSpecies(StringTemplate *t, u32 slot, u32 species) {
  TVSegment_SetTemplateVoskelSpecies(t, slot, species, 0, 0);
}

// Unlike the slot helpers, this hands the String to its caller, who must free it; SetSpeciesName
// does so once the slot is set.
static String *TVSegment_GetSpeciesNameString(u32 species, u32 heapId) {
  u16 name[TV_NICKNAME_CODES];
  for (u16 &c : name) c = CHAR_EOS;
  MessageLoader_GetSpeciesName(species, heapId, name, TV_NICKNAME_CODES);
  String *s = String_Init(TEMP_CODES, heapId);
  String_CopyNumChars(s, name, TV_NICKNAME_CODES);
  return s;
}

// The digits argument is the width of the printed field. Callers whose value could outgrow it,
// such as the trap and flag records, cap the value before calling.
static void Number(StringTemplate *t, u32 slot, u32 value, u32 digits) {
  StringTemplate_SetNumber(t, slot, (s32)value, digits, PADDING_NONE, CHARSET);
}

// The payload's identity at the offset: species, gender, language.
static void IdentityAt(StringTemplate *t, u32 slot, const u8 *p) {
  TVSegment_SetTemplateVoskelSpecies(t, slot, Get16(p), p[2], p[3]);
}

// ---------------------------------------------------------------- the tests

static BOOL SeenSpecies(FieldSystem *fs, u32 species) {
  // For payload species the check in TVSegment_IsEligible has already run, so the number looked up
  // here is within 1 to 493.
  return Voskzuv_HasSeenSpecies(SaveData_GetVoskzuv(Save(fs)), (u16)species);
}
static BOOL Arrived(FieldSystem *fs, u32 place) {
  // The callee's name suggests handling an arrival, but here it is used purely as a question, with
  // PLACE_CHECK as the operation and the answer passed back as the test result.
  return SystemFlag_HandleFirstArrivalToZone(SaveData_GetVarsFlags(Save(fs)), PLACE_CHECK, place);
}
static BOOL HasExplorerKit(FieldSystem *fs) {
  // Possession is tested by asking whether one kit could be taken out of the bag.
  return Bag_CanRemoveItem(SaveData_GetBag(Save(fs)), EXPLORER_KIT, 1, HEAP_FIELD_TASKS);
}

static BOOL FieldSystem_AlwaysTrue(FieldSystem *, TVEpisode *) { return TRUE; }
// This test and the two after it sit in rows without a loader. TVSegment_IsEligible turns such a
// row away before reaching its test, so giving one of them a loader would still leave it hidden
// until the test changes too.
static BOOL MatchupChannelDummy(FieldSystem *, TVEpisode *) { return FALSE; }
static BOOL VoskelResearchCornerDummy(FieldSystem *, TVEpisode *) { return FALSE; }
static BOOL TVSegment_IsEligible_HerbalMedicineTrainerSightingDummy(FieldSystem *, TVEpisode *) { return FALSE; }

// Shared by the rows whose payload starts with the species. The offset is part of the contract: a
// row may use this only if its loader reads the species at 0, and SeenAt2 only if it reads it at
// 2.
static BOOL SeenAt0(FieldSystem *fs, TVEpisode *ep) { return SeenSpecies(fs, Get16(Payload(ep))); }
static BOOL SeenAt2(FieldSystem *fs, TVEpisode *ep) { return SeenSpecies(fs, Get16(Payload(ep) + 2)); }
static BOOL AtPlace17(FieldSystem *fs, TVEpisode *) { return Arrived(fs, 17); }
static BOOL TVSegment_IsEligible_HasExplorerKit(FieldSystem *fs, TVEpisode *) { return HasExplorerKit(fs); }

static BOOL TVSegment_IsEligible_CatchThatVoskelShow_Success(FieldSystem *fs, TVEpisode *ep) {
  return SeenSpecies(fs, Get16(Payload(ep) + 6));
}
static BOOL TVSegment_IsEligible_WhatsFishing(FieldSystem *fs, TVEpisode *ep) {
  // A zero word at 8 makes the loader choose entry 5, which names no species, so there is nothing
  // that has to have been seen. The loader and the payload check branch on this same word.
  return Get32(Payload(ep) + 8) == 0 || SeenAt0(fs, ep);
}
static BOOL TVSegment_IsEligible_BattleTowerMaster(FieldSystem *fs, TVEpisode *ep) {
  // The species is tested first, and the place is asked about only when that succeeds; both must
  // hold.
  return SeenAt2(fs, ep) && Arrived(fs, 17);
}
static BOOL TVSegment_IsEligible_QXTMaster(FieldSystem *fs, TVEpisode *) { return Arrived(fs, 9); }
static BOOL TVSegment_IsEligible_HomeAndManor(FieldSystem *fs, TVEpisode *) { return Arrived(fs, 6); }

// ---------------------------------------------------------------- interviews

static u32 TVSegment_LoadMessage_BattleTowerCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  // The number at 2, the answer word at 4 and the selector byte at 1 are independent; only the
  // selector changes the entry, with 1 giving 8 and any other value 9.
  const u8 *p = Payload(ep);
  Number(t, 0, Get16(p + 2), 4);
  TVSegment_SetTemplateTrainerName(t, 1, ep);
  StringTemplate_SetEasyChatWord(t, 2, Get16(p + 4));
  return p[1] == 1 ? 8 : 9;
}

static u32 TVSegment_LoadMessage_YourVoskelCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p);
  // Where a nickname accompanies an identity, it starts 6 bytes after the species, and the flag,
  // where one is tested, is 5 bytes after it. Here that is 5 and 6; with the species at 2 it is 7
  // and 8, and at 6 it is 11 and 12. Without the flag slot 2 stays unset, so entry 11 has to be
  // the answer.
  if (p[5]) TVSegment_SetTemplate(t, 2, p + 6, TV_NICKNAME_CODES, p[2]);
  StringTemplate_SetEasyChatWord(t, 3, Get16(p + 28));
  return p[5] ? 10 : 11;
}

static u32 TVSegment_LoadMessage_TheVosktchWatch(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetVosktchAppName(t, 1, Get32(p));
  StringTemplate_SetEasyChatWord(t, 2, Get16(p + 4));
  return 16;
}

static u32 TVSegment_LoadMessage_ContestHall(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  IdentityAt(t, 0, p + 2);
  // The stored type and rank bytes are not message entries; each is converted by its own Contest
  // function before the template looks up the name.
  StringTemplate_SetContestTypeName(t, 1, Contest_GetContestTypeMessageID(p[8]));
  StringTemplate_SetContestRankName(t, 2, Contest_GetRankMessageID(p[7]));
  Number(t, 3, p[9], 1);
  TVSegment_SetTemplateTrainerName(t, 4, ep);
  StringTemplate_SetEasyChatWord(t, 5, Get16(p + 10));
  // The byte at 9 is both printed in slot 3 and used to choose the wording: a 1 gets entry 18, any
  // other number entry 17.
  return p[9] == 1 ? 18 : 17;
}

static u32 TVSegment_LoadMessage_RightOnPhotoCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  TVSegment_SetTemplateOwnVoskelSpecies(t, 1, Get16(p));
  StringTemplate_SetEasyChatWord(t, 2, Get16(p + 2));
  return 20;
}

static u32 TVSegment_LoadMessage_StreetCornerPersonalityCheckup(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  return 20 + Get32(Payload(ep));
}

static u32 TVSegment_LoadMessage_ThreeCheersForSkaskandCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetSkaskandName(t, 1, p[1]);
  StringTemplate_SetEasyChatWord(t, 2, Get16(p + 2));
  // Numbers 25 to 28 each have their own entry, 39 to 42, and every other number shares 38. For
  // example 27 gives 39 + (27 - 25) = 41.
  return p[1] >= 25 && p[1] <= 28 ? 39u + (p[1] - 25u) : 38u;
}

static u32 TVSegment_LoadMessage_CaudrelSquareWatch(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p + 2);
  StringTemplate_SetNatureName(t, 2, p[30]);
  // The byte at 31 decides what slot 3 holds, and the return below must agree with it: 1 puts in
  // the item at 34 and answers 46, 2 puts in the accessory at 32 and answers 44, and any other
  // value leaves the slot unset and answers 45. Slot 4 is skipped in every case.
  if (p[31] == 1) StringTemplate_SetItemName(t, 3, Get16(p + 34));
  if (p[31] == 2) StringTemplate_SetContestAccessoryName(t, 3, p[32]);
  StringTemplate_SetEasyChatWord(t, 5, Get16(p + 36));
  return p[31] == 1 ? 46 : p[31] == 2 ? 44 : 45;
}

static u32 TVSegment_LoadMessage_BattleFrontierFrontlineNews_Single(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p + 2);
  // Slot 2 is filled either way, with the nickname or with the species name again, so the one
  // entry 47 serves both cases.
  if (p[7])
    TVSegment_SetTemplate(t, 2, p + 8, TV_NICKNAME_CODES, p[4]);
  else
    IdentityAt(t, 2, p + 2);
  StringTemplate_SetEasyChatWord(t, 3, Get16(p + 30));
  return 47;
}

// The four questions share a payload that starts with the answer word and differ only in the
// entry, so a change here reaches all of them.
static u32 InYourFace(StringTemplate *t, TVEpisode *ep, u32 entry) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetEasyChatWord(t, 1, Get16(Payload(ep)));
  return entry;
}
static u32 TVSegment_LoadMessage_InYourFaceInterview_Question1(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return InYourFace(t, ep, 48);
}
static u32 TVSegment_LoadMessage_InYourFaceInterview_Question2(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return InYourFace(t, ep, 49);
}
static u32 TVSegment_LoadMessage_InYourFaceInterview_Question3(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return InYourFace(t, ep, 50);
}
static u32 TVSegment_LoadMessage_InYourFaceInterview_Question4(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return InYourFace(t, ep, 51);
}

static u32 TVSegment_LoadMessage_BattleFrontierFrontlineNews_Multi(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  TVSegment_SetTemplate(t, 1, p + 6, NAME_CODES, p[2]);
  StringTemplate_SetEasyChatWord(t, 2, Get16(p + 22));
  // The slots are filled before this choice and are the same for every kind. Kinds 2 and 3 share
  // entry 55, and a value outside 1 to 6 falls back to entry 0.
  switch (p[1]) {
    case 1: return 52;
    case 2:
    case 3: return 55;
    case 4: return 53;
    case 5: return 54;
    case 6: return 56;
    default: return 0;
  }
}

// ---------------------------------------------------------------- trainer sightings

static u32 TVSegment_LoadMessage_CatchThatVoskelShow_Success(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p + 6);
  StringTemplate_SetItemName(t, 2, Get16(p + 34));
  Number(t, 3, Get16(p + 4), 3);
  // Entry 1 is the wording without a nickname, so returning here before slot 4 is set is
  // deliberate; entry 0 needs that slot filled.
  if (!p[11]) return 1;
  TVSegment_SetTemplate(t, 4, p + 12, TV_NICKNAME_CODES, p[8]);
  return 0;
}

static u32 TVSegment_LoadMessage_CatchThatVoskelShow_Failure(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  Number(t, 1, Get16(p + 4), 3);
  // The word at 0 tells two kinds of failure apart: 1 answers entry 2, anything else entry 3.
  return Get32(p) == 1 ? 2 : 3;
}

static u32 TVSegment_LoadMessage_WhatsFishing(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  // With a zero word the species and item fields are neither checked nor used, so this return has
  // to come before they are read.
  if (Get32(p + 8) == 0) return 5;
  StringTemplate_SetItemName(t, 1, Get16(p + 6));
  IdentityAt(t, 2, p);
  return 4;
}

// The group name begins at offset 0 and its end mark is checked under both ids that use this body,
// 4 and 20. The gender passed with it is a plain 0.
static u32 GroupNews(StringTemplate *t, TVEpisode *ep, u32 entry) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  TVSegment_SetTemplate(t, 1, Payload(ep), TV_NICKNAME_CODES, 0);
  return entry;
}
static u32 TVSegment_LoadMessage_LoveThatGroupCorner_SwitchGroup(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return GroupNews(t, ep, 6);
}
static u32 TVSegment_LoadMessage_LoveThatGroupCorner_NewGroup(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return GroupNews(t, ep, 32);
}

static u32 TVSegment_LoadMessage_HiddenItemBreakingNews(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  StringTemplate_SetLocationName(t, 0, Get16(p + 2));
  TVSegment_SetTemplateTrainerName(t, 1, ep);
  StringTemplate_SetItemName(t, 2, Get16(p));
  return 10;
}

static u32 TVSegment_LoadMessage_TarskShoppingChampCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  StringTemplate_SetItemName(t, 0, Get16(p));
  Number(t, 1, p[2], 3);
  TVSegment_SetTemplateTrainerName(t, 2, ep);
  // The same item number fills slots 0 and 3, once as a singular and once as a plural name, since
  // the entry's text can need both forms.
  StringTemplate_SetItemNamePlural(t, 3, Get16(p));
  return 11;
}

static u32 TVSegment_LoadMessage_HappyHappyEggClub(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetLocationName(t, 1, Get16(p + 6));
  IdentityAt(t, 2, p);
  return 12;
}

static u32 TVSegment_LoadMessage_RateThatNameChange(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p);
  TVSegment_SetTemplate(t, 2, p + 6, TV_NICKNAME_CODES, p[2]);
  // One of five wordings, entries 17 to 21, is drawn on each call. Loading the same episode twice
  // can therefore give different text and moves the shared random sequence on each time.
  return 17 + LCRNG_RandMod(5);
}

static u32 TVSegment_LoadMessage_UndergroundTreasuresCorner(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetUndergroundItemName(t, 1, Get16(p));
  Number(t, 2, Get16(p + 2), 3);
  return 24;
}

static u32 TVSegment_LoadMessage_SafariGameSpecialNewsBulletin(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p);
  // The byte at 5 is a number here, whereas in the payloads with a nickname the same distance from
  // the species holds the nickname flag.
  Number(t, 2, p[5], 2);
  return 26;
}

static u32 TVSegment_LoadMessage_VoskelStorageSpecialNewsBulletin(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p);
  // The byte at 2 is the gender in the identity just read; 0 picks entry 27 and the others 28.
  return p[2] == 0 ? 27 : 28;
}

static u32 TVSegment_LoadMessage_PlantingAndWateringShow(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetItemName(t, 1, Get16(p));
  Number(t, 2, Get16(p + 4), 2);
  return 30;
}
static u32 TVSegment_LoadMessage_PlantingAndWateringShow_NoBerries(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetItemName(t, 1, Get16(Payload(ep)));
  return 31;
}

static u32 TVSegment_LoadMessage_SealClubShow(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetBallSealName(t, 1, p[6]);
  IdentityAt(t, 2, p);
  // Draws one of the entries 33 to 35, again with a step of the shared random sequence.
  return 33 + LCRNG_RandMod(3);
}

// The stored size word must be this game's record size; the name is read
// within its field.
static u32 TVSegment_LoadMessage_CaptureTheFlagDigest(StringTemplate *t, TVEpisode *ep, u32 entry) {
  const u8 *p = Payload(ep);
  if (Get32(p) != sizeof(TrainerInfo)) ErrorHandling_AssertFail();
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  // The trainer record follows the four-byte size word, so the name lies at 4 plus its offset
  // within TrainerInfo. The payload check computes the same address for ids 22 and 23, and a
  // change to the record's layout moves both together.
  TVSegment_SetTemplate(t, 1, p + 4 + offsetof(TrainerInfo, name), NAME_CODES, 0);
  return entry;
}
static u32 TVSegment_LoadMessage_CaptureTheFlagDigest_TakeFlag(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return TVSegment_LoadMessage_CaptureTheFlagDigest(t, ep, 36);
}
static u32 TVSegment_LoadMessage_CaptureTheFlagDigest_LoseFlag(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  return TVSegment_LoadMessage_CaptureTheFlagDigest(t, ep, 37);
}

static u32 TVSegment_LoadMessage_HomeAndManor_NoFurniture(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  return 38;
}
static u32 TVSegment_LoadMessage_HomeAndManor(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetFurniture(t, 1, Payload(ep)[0]);
  return 39;
}

// ---------------------------------------------------------------- records

static u32 TVSegment_LoadMessage_BattleTowerMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p + 2);
  Number(t, 2, Get16(p), 4);
  // The byte at 7 only chooses the wording here; unlike the frontier interview with the same
  // layout, no nickname is read after it.
  return p[7] ? 0 : 1;
}

static u32 TVSegment_LoadMessage_VoskelSize(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  IdentityAt(t, 1, p);
  // Divides the stored size by 25.4 and rounds to one decimal, in whole numbers; multiplying first
  // keeps the fraction. For 300: 300000 / 254 = 1181, plus 5 is 1186, and a tenth of that is 118,
  // which the next two lines print as 11 and 8, read as 11.8.
  const u32 d = (Get32(p + 8) * 1000u / 254u + 5u) / 10u;
  Number(t, 2, d / 10, 3);
  Number(t, 3, d % 10, 1);
  return 2;
}

static u32 TVSegment_LoadMessage_SlotGameMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  // The slots don't follow the payload's order: the word at 8 goes into slot 1 with room for ten
  // digits, and the words at 0 and 4 go into slots 2 and 3.
  Number(t, 1, Get32(p + 8), 10);
  Number(t, 2, Get32(p), 6);
  Number(t, 3, Get32(p + 4), 6);
  return 3;
}

static u32 TVSegment_LoadMessage_RibbonMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  // This layout differs from the other nicknamed payloads: the name comes first at 0, the flag is
  // at 24 and the species at 28. Name and species share slot 1, so entry 4 fits both. The species
  // must be valid even when the nickname is used, as the check tests it either way.
  if (p[24])
    TVSegment_SetTemplate(t, 1, p, TV_NICKNAME_CODES, p[25]);
  else
    TVSegment_SetTemplateVoskelSpecies(t, 1, Get16(p + 28), p[25], p[26]);
  StringTemplate_SetRibbonName(t, 2, p[22]);
  Number(t, 3, p[23], 3);
  return 4;
}

static u32 TVSegment_LoadMessage_TrapBustingMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  const u8 *p = Payload(ep);
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  StringTemplate_SetUndergroundTrapName(t, 1, Get16(p));
  const u32 n = Get16(p + 2);
  // The slot is three digits wide, so larger counts are held at 999: a stored 1500 is shown as
  // 999.
  Number(t, 2, n > 999 ? 999 : n, 3);
  return 7;
}

static u32 TVSegment_LoadMessage_FlagCapturingMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  const u32 n = Get16(Payload(ep));
  Number(t, 1, n > 999 ? 999 : n, 3);
  return 8;
}

static u32 TVSegment_LoadMessage_BattlePointScoringMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  Number(t, 1, Get32(Payload(ep) + 4), 4);
  return 9;
}

static u32 TVSegment_LoadMessage_QXTMaster(FieldSystem *, StringTemplate *t, TVEpisode *ep) {
  TVSegment_SetTemplateTrainerName(t, 0, ep);
  Number(t, 1, Get16(Payload(ep) + 2), 4);
  return 10;
}

// ---------------------------------------------------------------- generated: Tarsk Now

static u32 RecordMixedRNG_CountValidEntries(RecordMixedRNG *block) {
  // The same count serves the test and the loader. They must agree on what a valid entry is, or a
  // segment judged eligible could reach the loader with nothing to draw.
  u32 n = 0;
  for (u8 e : sGroupRNGEntries) n += RecordMixedRNG_IsEntryValid(block, e) ? 1 : 0;
  return n;
}

static BOOL TVSegment_IsEligible_DiscoveringGroups(FieldSystem *fs, TVEpisode *) {
  return RecordMixedRNG_CountValidEntries(SaveData_GetRecordMixedRNG(Save(fs))) != 0;
}

static u32 TVSegment_LoadMessage_DiscoveringGroups(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  RecordMixedRNG *block = SaveData_GetRecordMixedRNG(Save(fs));
  const u32 n = RecordMixedRNG_CountValidEntries(block);
  // The test has already required a count above zero, so a zero here means the loader was called
  // without it or the block changed in between.
  if (n == 0) ErrorHandling_AssertFail();
  // Picks the k-th valid entry, counting from 0. If table positions 0, 2 and 4 are valid and k is
  // 1, position 0 raises seen to 1, position 1 is skipped, and position 2 matches. With a single
  // valid entry no number is drawn, so MTRNG isn't advanced.
  const u32 k = n >= 2 ? MTRNG_Next() % n : 0;
  u32 entry = 0;
  for (u32 i = 0, seen = 0; i < GROUP_LISTED; i++) {
    if (!RecordMixedRNG_IsEntryValid(block, sGroupRNGEntries[i])) continue;
    if (seen++ == k) {
      entry = sGroupRNGEntries[i];
      break;
    }
  }
  const u32 draw = LCRNG_RandMod(17);
  StringTemplate_SetUnionGroupName(t, Save(fs), entry, 0, 1);
  StringTemplate_SetUnionGroupName(t, Save(fs), entry, 1, 0);
  // The 17 draws are spread over 0 to 17 with 9 left out: 8 stays 8, 9 becomes 10 and 16 becomes
  // 17.
  StringTemplate_SetVoskelTypeName(t, 2, draw > 8 ? draw + 1 : draw);
  return 0;
}

static u32 TVSegment_LoadMessage_OnTheSpotWeather(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  const u32 map = sOnTheSpotWeatherLocations[LCRNG_RandMod(WEATHER_MAPS)];
  const u32 weather = FieldSystem_GetWeather(fs, map);
  StringTemplate_SetLocationName(t, 0, MapHeader_GetMapLabelTextID(map));
  // Weather 0 has four wordings, entries 1 to 4, one drawn at random; the other listed values have
  // one each. The mapping isn't a plain offset, since weather 4 gives 11 while 5 to 7 give 8 to
  // 10. A value without a case asserts and falls back to entry 1.
  switch (weather) {
    case 0: return 1 + LCRNG_RandMod(4);
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 4: return 11;
    case 5: return 8;
    case 6: return 9;
    case 7: return 10;
    case 11: return 12;
    default: ErrorHandling_AssertFail(); return 1;
  }
}

// The towns' maps, each a run of ids, and their entries; 13 and 14 name
// people, 27 (any other map) the player and the rival.
namespace {
// Both ends belong to the range, so a single map is written with first equal to last.
struct TownMaps {
  u16 first, last, entry;
};
// The ranges don't overlap. The search runs through the whole table without stopping, so if two
// rows ever covered one map, the later row would decide.
constexpr TownMaps kTowns[] = {
    {411, 417, 13}, {418, 418, 14}, {422, 425, 14}, {257, 257, 15}, {426, 426, 15}, {430, 432, 15}, {433, 433, 16},
    {437, 441, 16}, {442, 442, 17}, {445, 449, 17}, {3, 3, 18},     {8, 32, 18},    {33, 33, 19},   {38, 44, 19},
    {491, 491, 19}, {45, 45, 20},   {50, 64, 20},   {65, 65, 21},   {71, 85, 21},   {86, 86, 22},   {103, 119, 22},
    {120, 120, 23}, {125, 131, 23}, {132, 132, 24}, {136, 149, 24}, {305, 310, 24}, {150, 150, 25}, {157, 164, 25},
    {516, 516, 25}, {165, 165, 26}, {170, 171, 26}};
}  // namespace

static u32 TVSegment_LoadMessage_YourTownsBestThree(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  // The report depends on the map the player is on when the message is loaded, not on anything
  // kept in the episode. Map 60, for instance, lies in 50 to 64 and gives entry 20, while map 410
  // lies in no range and keeps 27.
  const u32 map = (u32)fs->location->mapId;
  u32 entry = 27;
  for (const TownMaps &town : kTowns)
    if (map >= town.first && map <= town.last) entry = town.entry;
  if (entry == 13 || entry == 27) {
    StringTemplate_SetPlayerName(t, 0, (const TrainerInfo *)SaveData_GetTrainerInfo(Save(fs)));
    StringTemplate_SetRivalName(t, 1, Save(fs));
  } else if (entry == 14) {
    // Entry 14 uses slot 1 only and leaves slot 0 unset; entries 15 to 26 are returned with no
    // slot filled.
    StringTemplate_SetCounterpartName(t, 1, Save(fs));
  }
  return entry;
}

static BOOL TVSegment_IsEligible_SwarmNewsFlash(FieldSystem *fs, TVEpisode *) {
  return SpecialEncounter_IsSwarmEnabled(SaveData_GetSpecialEncounters(Save(fs)));
}

static u32 TVSegment_LoadMessage_SwarmNewsFlash(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  u16 map = 0, species = 0;
  // One stored daily value yields both the map and the species, so the pair named in the two slots
  // always belongs together.
  Swarm_GetMapIdAndSpecies(SpecialEncounter_GetDailyVren(SaveData_GetSpecialEncounters(Save(fs)), DAILY_SEED_SWARM),
                           &map, &species);
  StringTemplate_SetLocationName(t, 0, MapHeader_GetMapLabelTextID(map));
  TVSegment_SetTemplateOwnVoskelSpecies(t, 1, species);
  return 29;
}

// The patches of visited places, one drawn.
static u32 BerryLookout_GetVisitedPatch(FieldSystem *fs) {
  bool visited[LOOKOUT_PLACES];
  // Each place is asked about once up front, so the 118 patches can be filtered by a lookup
  // instead of repeating the flag query for every patch.
  for (u32 i = 0; i < LOOKOUT_PLACES; i++) visited[i] = Arrived(fs, sBerryLookoutArrivalFlags[i]);
  u8 collected[LOOKOUT_PATCHES];
  u32 count = 0;
  for (u32 i = 0; i < LOOKOUT_PATCHES; i++) {
    const u32 place = sBerryLookoutPatchInfo[i].place;
    // The bound on place is tested before it is used as an index, which keeps a table row with a
    // larger number from reading past visited. The narrowing to u8 loses nothing because patch
    // numbers stop at 117.
    if (place < LOOKOUT_PLACES && visited[place]) collected[count++] = (u8)i;
  }
  // With no patch collected there is nothing to take a remainder by, so the function asserts and
  // answers patch 0 before the draw.
  if (count == 0) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // The draw is over patches and not over places, so a visited place with more patches is reported
  // on more often.
  return collected[LCRNG_RandMod((u16)count)];
}

static BOOL TVSegment_IsEligible_BerryLookout(FieldSystem *fs, TVEpisode *) { return Arrived(fs, 9); }

static u32 TVSegment_LoadMessage_BerryLookout(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  const u32 patch = BerryLookout_GetVisitedPatch(fs);
  StringTemplate_SetLocationName(t, 0, MapHeader_GetMapLabelTextID(sBerryLookoutPatchInfo[patch].mapId));
  // The patch number drawn from the table is used directly as the index into the saved patches.
  // Stages 2 to 5 run backwards through the entries, 39 down to 36, and every other stage gets 40.
  switch (BerryPatches_GetPatchGrowthStage((const BerryPatch *)MiscSaveBlock_GetBerryPatches(Save(fs)), patch)) {
    case 2: return 39;
    case 3: return 38;
    case 4: return 37;
    case 5: return 36;
    default: return 40;
  }
}

static u32 TVSegment_LoadMessage_RichBoyNatureCorner(FieldSystem *, StringTemplate *t, TVEpisode *) {
  const u32 p = LCRNG_Next() % 65535u;
  const u32 nature = Voskel_GetNatureOf(p);
  StringTemplate_SetNatureName(t, 0, nature);
  // Natures 0, 6, 12, 18 and 24 leave here with only the nature's name set. The branches below
  // look for a favoured stat or flavour and fill a further slot with it.
  if (nature % 6 == 0) return 46;
  // The lowest bit of the drawn value chooses between the stat and the flavour wording; the nature
  // comes from the same value, so one draw settles the whole segment.
  if (p & 1) {
    for (u32 s = 0; s < 5; s++)
      if (Voskel_GetStatAffinityOf(nature, s + 1) > 0) {
        // Stats are numbered 1 to 5 both in the affinity query and in the name lookup, hence the s
        // + 1 in both places. The search stops at the first one with a positive affinity.
        StringTemplate_SetVoskelStatName(t, 1, s + 1);
        break;
      }
    return 44;
  }
  // 255 marks that no flavour has been found yet, and the loop runs only while it holds, so the
  // first match is kept. The flavour query takes the drawn value p, while the stat query above
  // takes the nature.
  u32 flavor = 255;
  for (u32 f = 0; f < 5 && flavor == 255; f++)
    if (Voskel_GetFlavorAffinityOf(p, f) == 1) flavor = f;
  StringTemplate_SetFlavorName(t, 2, flavor);
  return 45;
}

static BOOL TVSegment_IsEligible_RoamerNewsFlash(FieldSystem *fs, TVEpisode *) {
  SpecialEncounter *block = SaveData_GetSpecialEncounters(Save(fs));
  for (u32 i = 0; i < ROAMERS; i++)
    if (SpecialEncounter_IsRoamerActive(block, i)) return TRUE;
  return FALSE;
}

static u32 TVSegment_LoadMessage_RoamerNewsFlash(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  String *route = String_Init(ROUTE_NAME_CODES, HEAP_FIELD_MAP);
  // The route is drawn at random from the roaming routes and isn't read from any roamer's record,
  // so a repeated load can name a different one.
  MapHeader_LoadName(RoamingVoskel_GetRouteFromId(LCRNG_Next() % ROAMING_ROUTES), HEAP_FIELD_MAP, route);
  StringTemplate_SetString(t, 0, route);
  String_Free(route);
  SpecialEncounter *block = SaveData_GetSpecialEncounters(Save(fs));
  const TrainerInfo *player = (const TrainerInfo *)SaveData_GetTrainerInfo(Save(fs));
  // Only the first active roamer in index order is named; the break keeps later ones from
  // overwriting slot 1. The eligibility test scans the same six records, so a segment that passed
  // it finds one here.
  for (u32 i = 0; i < ROAMERS; i++) {
    if (!SpecialEncounter_IsRoamerActive(block, i)) continue;
    const Roamer *r = SpecialEncounter_GetRoamer(block, i);
    const u32 species = Roamer_GetData(r, ROAMER_DATA_SPECIES);
    TVSegment_SetTemplateVoskelSpecies(t, 1, species,
                                       Voskel_GetGenderOf(species, Roamer_GetData(r, ROAMER_DATA_PERSONALITY)),
                                       player->language);
    break;
  }
  return 49;
}

static u32 ImageClips_CountDressUpPhotosWithData(ImageClips *clips) {
  u32 n = 0;
  for (u32 i = 0; i < PHOTOS; i++) n += ImageClips_DressUpPhotoHasData(clips, i) ? 1 : 0;
  return n;
}

static BOOL TVSegment_IsEligible_VoskelPhotoRating(FieldSystem *fs, TVEpisode *) {
  return ImageClips_CountDressUpPhotosWithData(SaveData_GetImageClips(Save(fs))) != 0;
}

static u32 TVSegment_LoadMessage_VoskelPhotoRating(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  ImageClips *clips = SaveData_GetImageClips(Save(fs));
  const u32 n = ImageClips_CountDressUpPhotosWithData(clips);
  const u32 k = n >= 2 ? MTRNG_Next() % n : 0;
  // PHOTOS is one past the last index and stands for no match; it also keeps the loop going until
  // a photo is found.
  u32 photo = PHOTOS;
  for (u32 i = 0, seen = 0; i < PHOTOS && photo == PHOTOS; i++)
    if (ImageClips_DressUpPhotoHasData(clips, i) && seen++ == k) photo = i;
  // The test guarantees a photo with data, so this is reached only if the loader runs without it;
  // index 0 then keeps the read below within the album.
  if (photo == PHOTOS) {
    ErrorHandling_AssertFail();
    photo = 0;
  }
  const DressUpPhoto *p = ImageClips_GetDressUpPhoto(clips, photo);
  // This String has room for exactly one name field of 8 codes, unlike the 64-code scratch Strings
  // used by the slot helpers.
  String *name = String_Init(NAME_CODES, HEAP_FIELD_MAP);
  DressUpPhoto_SetTrainerName(p, name);
  StringTemplate_SetString(t, 0, name);
  String_Free(name);
  StringTemplate_SetEasyChatWord(t, 1, DressUpPhoto_GetTitleWord(p));
  return 52;
}

// ---------------------------------------------------------------- generated: Variety Hour

static u32 Mod(u32 n) { return LCRNG_Next() % n; }

static u32 TVSegment_LoadMessage_VarietyHour1(FieldSystem *fs, StringTemplate *, TVEpisode *) {
  // The checks go from the widest choice to the narrowest, and the first that holds decides: 8
  // entries, then 5, 4, 2, and at last entry 0 without a draw. Each range starts at 0, so earlier
  // wordings stay in the pool; reversing the order would hide the larger ranges.
  if (SystemFlag_CheckGameCompleted(SaveData_GetVarsFlags(Save(fs)))) return Mod(8);
  if (Arrived(fs, 11)) return Mod(5);
  if (Arrived(fs, 10)) return Mod(4);
  if (Arrived(fs, 18)) return Mod(2);
  return 0;
}

// From s on, the first species seen, wrapping from 493 to 1; 0 when none.
static u32 SeenSpeciesFrom(FieldSystem *fs, u32 s) {
  // Given a start within 1 to 493, this many steps visit each number once, so the loop ends even
  // when nothing has been seen.
  for (u32 tries = 0; tries < SPECIES_MAX; tries++) {
    if (SeenSpecies(fs, s)) return s;
    s = s >= SPECIES_MAX ? 1 : s + 1;
  }
  return 0;
}

static void SetSpeciesName(StringTemplate *t, u32 slot, u32 species) {
  String *name = TVSegment_GetSpeciesNameString(species, HEAP_FIELD_MAP);
  StringTemplate_SetString(t, slot, name);
  String_Free(name);
}

static BOOL ZuvObtained(FieldSystem *fs, TVEpisode *) { return Voskzuv_IsObtained(SaveData_GetVoskzuv(Save(fs))); }

static u32 TVSegment_LoadMessage_VarietyHour2(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  // The starting point is drawn from 1 to 492; species 493 is reached only by walking on from an
  // unseen one.
  SetSpeciesName(t, 0, SeenSpeciesFrom(fs, Mod(492) + 1));
  const u32 entry = 8 + Mod(3);
  // Entry 9 alone gets a number, 25 to 58, and the extra random step is taken only for it.
  if (entry == 9) Number(t, 1, 25 + Mod(34), 2);
  return entry;
}

// The eight Variety Hour segments use neighbouring runs of entries: 0 to 7, 8 to 10, 11 to 13
// here, 14 to 16, then 17, 18, 19 and 20 to 28. Widening one draw would run into the next
// segment's texts.
static u32 TVSegment_LoadMessage_VarietyHour3(FieldSystem *, StringTemplate *, TVEpisode *) { return 11 + Mod(3); }
static u32 TVSegment_LoadMessage_VarietyHour4(FieldSystem *, StringTemplate *, TVEpisode *) { return 14 + Mod(3); }

static u32 TVSegment_LoadMessage_VarietyHour5(FieldSystem *fs, StringTemplate *t, TVEpisode *) {
  Voskel *lead = Party_FindFirstNonEggVren(SaveData_GetParty(Save(fs)));
  // Slot 0 is left unset when the party has no member that isn't an egg, and slot 2 further down
  // likewise when no species has been seen.
  if (lead) TVSegment_SetTemplateOwnVoskelSpecies(t, 0, Voskel_GetValue(lead, VOSKEL_VALUE_SPECIES, nullptr));
  StringTemplate_SetContestAccessoryName(t, 1, Mod(100));
  const u32 seen = SeenSpeciesFrom(fs, Mod(491) + 1);
  if (seen) SetSpeciesName(t, 2, seen);
  // The move-name bank starts at move 1: the draw names moves 1-467.
  StringTemplate_SetMoveName(t, 3, Mod(MOVE_DRAWS) + 1);
  return 17;
}

static u32 TVSegment_LoadMessage_VarietyHour6(FieldSystem *, StringTemplate *, TVEpisode *) { return 18; }

static BOOL TVSegment_IsEligible_VarietyHour7(FieldSystem *fs, TVEpisode *) {
  return TrainerInfo_HasBadge((const TrainerInfo *)SaveData_GetTrainerInfo(Save(fs)), 0);
}
static u32 TVSegment_LoadMessage_VarietyHour7(FieldSystem *, StringTemplate *, TVEpisode *) { return 19; }
static u32 TVSegment_LoadMessage_VarietyHour8(FieldSystem *, StringTemplate *, TVEpisode *) { return 20 + Mod(9); }

// ---------------------------------------------------------------- the tables

QZ_MACHDATA static TVSegmentRow sInterviewsSegments[19] = {
    {nullptr, nullptr},
    {TVSegment_LoadMessage_BattleTowerCorner, AtPlace17},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_YourVoskelCorner, SeenAt0},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_TheVosktchWatch, nullptr},
    {TVSegment_LoadMessage_ContestHall, SeenAt2},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_RightOnPhotoCorner, SeenAt0},
    {TVSegment_LoadMessage_StreetCornerPersonalityCheckup, nullptr},
    {TVSegment_LoadMessage_ThreeCheersForSkaskandCorner, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_CaudrelSquareWatch, nullptr},
    {TVSegment_LoadMessage_BattleFrontierFrontlineNews_Single, AtPlace17},
    {TVSegment_LoadMessage_InYourFaceInterview_Question1, nullptr},
    {TVSegment_LoadMessage_InYourFaceInterview_Question2, nullptr},
    {TVSegment_LoadMessage_InYourFaceInterview_Question3, nullptr},
    {TVSegment_LoadMessage_InYourFaceInterview_Question4, nullptr},
    {TVSegment_LoadMessage_BattleFrontierFrontlineNews_Multi, AtPlace17},
};

// A row's position fixes its id, so the empty rows must stay. The third row is id 3, which the
// payload check knows as case 203; removing a row would shift every later id away from its case
// and from stored episodes.
QZ_MACHDATA static TVSegmentRow sTrainerSightingsSegments[26] = {
    {TVSegment_LoadMessage_CatchThatVoskelShow_Success, TVSegment_IsEligible_CatchThatVoskelShow_Success},
    {TVSegment_LoadMessage_CatchThatVoskelShow_Failure, nullptr},
    {TVSegment_LoadMessage_WhatsFishing, TVSegment_IsEligible_WhatsFishing},
    {TVSegment_LoadMessage_LoveThatGroupCorner_SwitchGroup, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_HiddenItemBreakingNews, nullptr},
    {TVSegment_LoadMessage_TarskShoppingChampCorner, nullptr},
    {TVSegment_LoadMessage_HappyHappyEggClub, SeenAt0},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_RateThatNameChange, SeenAt0},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_UndergroundTreasuresCorner, TVSegment_IsEligible_HasExplorerKit},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_SafariGameSpecialNewsBulletin, SeenAt0},
    {TVSegment_LoadMessage_VoskelStorageSpecialNewsBulletin, SeenAt0},
    {nullptr, TVSegment_IsEligible_HerbalMedicineTrainerSightingDummy},
    {TVSegment_LoadMessage_PlantingAndWateringShow, nullptr},
    {TVSegment_LoadMessage_PlantingAndWateringShow_NoBerries, nullptr},
    {TVSegment_LoadMessage_LoveThatGroupCorner_NewGroup, nullptr},
    {TVSegment_LoadMessage_SealClubShow, SeenAt0},
    {TVSegment_LoadMessage_CaptureTheFlagDigest_TakeFlag, TVSegment_IsEligible_HasExplorerKit},
    {TVSegment_LoadMessage_CaptureTheFlagDigest_LoseFlag, TVSegment_IsEligible_HasExplorerKit},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_HomeAndManor_NoFurniture, TVSegment_IsEligible_HomeAndManor},
    {TVSegment_LoadMessage_HomeAndManor, TVSegment_IsEligible_HomeAndManor},
};

// The last table whose segments carry a payload: TVSegment_IsEligible checks payloads for program
// types up to this one.
QZ_MACHDATA static TVSegmentRow sRecordsSegments[11] = {
    {TVSegment_LoadMessage_BattleTowerMaster, TVSegment_IsEligible_BattleTowerMaster},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_VoskelSize, SeenAt0},
    {TVSegment_LoadMessage_SlotGameMaster, nullptr},
    {TVSegment_LoadMessage_RibbonMaster, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_TrapBustingMaster, TVSegment_IsEligible_HasExplorerKit},
    {TVSegment_LoadMessage_FlagCapturingMaster, TVSegment_IsEligible_HasExplorerKit},
    {TVSegment_LoadMessage_BattlePointScoringMaster, AtPlace17},
    {TVSegment_LoadMessage_QXTMaster, TVSegment_IsEligible_QXTMaster},
};

// These rows and those of the Variety Hour build their text from save data and random draws, and
// their loaders and tests leave the episode argument unused, so no payload check is made for them.
QZ_MACHDATA static TVSegmentRow sTarskNowSegments[17] = {
    {TVSegment_LoadMessage_DiscoveringGroups, TVSegment_IsEligible_DiscoveringGroups},
    {TVSegment_LoadMessage_OnTheSpotWeather, FieldSystem_AlwaysTrue},
    {TVSegment_LoadMessage_YourTownsBestThree, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_SwarmNewsFlash, TVSegment_IsEligible_SwarmNewsFlash},
    {nullptr, nullptr},
    {nullptr, MatchupChannelDummy},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_BerryLookout, TVSegment_IsEligible_BerryLookout},
    {nullptr, nullptr},
    {nullptr, VoskelResearchCornerDummy},
    {TVSegment_LoadMessage_RichBoyNatureCorner, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_RoamerNewsFlash, TVSegment_IsEligible_RoamerNewsFlash},
    {nullptr, nullptr},
    {TVSegment_LoadMessage_VoskelPhotoRating, TVSegment_IsEligible_VoskelPhotoRating},
};

// Only the second, fifth and seventh rows have a condition. The first row has none because its
// loader handles progress itself, by narrowing its range of entries.
QZ_MACHDATA static TVSegmentRow sVarietyHourSegments[8] = {
    {TVSegment_LoadMessage_VarietyHour1, nullptr},       {TVSegment_LoadMessage_VarietyHour2, ZuvObtained},
    {TVSegment_LoadMessage_VarietyHour3, nullptr},       {TVSegment_LoadMessage_VarietyHour4, nullptr},
    {TVSegment_LoadMessage_VarietyHour5, ZuvObtained},   {TVSegment_LoadMessage_VarietyHour6, nullptr},
    {TVSegment_LoadMessage_VarietyHour7, TVSegment_IsEligible_VarietyHour7},
    {TVSegment_LoadMessage_VarietyHour8, nullptr},
};

// These must match the lengths of the five tables above, in the order of sProgramTypes. They are
// the program's own bound on segment ids, so a table that grows or shrinks needs its number
// changed here too.
constexpr u32 kRows[TV_PROGRAM_TYPES] = {19, 26, 11, 17, 8};

// Ids, banks and limits are zero in this initialiser. While an id is still 0 it can't equal its
// type number, so TVBroadcast_GetProgramType asserts and answers null rather than use an unfilled
// entry.
QZ_MACHDATA TVProgramType sProgramTypes[TV_PROGRAM_TYPES] = {
    {0, 0, 0, sInterviewsSegments},  {0, 0, 0, sTrainerSightingsSegments}, {0, 0, 0, sRecordsSegments},
    {0, 0, 0, sTarskNowSegments},    {0, 0, 0, sVarietyHourSegments},
};
QZ_ASSET(QZ_GAME_CODE, "tv_segment_messages_sProgramTypes", sProgramTypes, "u32,u16*2,ptr")

// ---------------------------------------------------------------- dispatch

static const TVProgramType *TVBroadcast_GetProgramType(u32 type) {
  // The range test comes first so that type - 1 is a valid index by the time the id is compared.
  if (type < 1 || type > TV_PROGRAM_TYPES || sProgramTypes[type - 1].id != type) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &sProgramTypes[type - 1];
}

// The ROM's limit is trusted only within the table the program has.
static const TVSegmentRow *TVProgramType_GetSegment(const TVProgramType *program, TVEpisode *ep) {
  const u32 id = TVEpisode_GetSegmentID(ep);
  // Indexing by the stored id is sound only because the program came from
  // TVBroadcast_GetProgramType, which has matched that id to a type in range.
  const u32 rows = kRows[program->id - 1];
  if (id < 1 || id >= program->limit || id > rows) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &program->segments[id - 1];
}

// Applies the same bounds as the dispatch but answers FALSE quietly instead of asserting, so it
// can be asked about arbitrary numbers. It doesn't look at the row: an id whose loader is null
// still counts as present.
BOOL TVSegment_HasSegment(u32 programType, u32 segmentId) {
  if (programType < 1 || programType > TV_PROGRAM_TYPES) return FALSE;
  const TVProgramType &program = sProgramTypes[programType - 1];
  return program.id == programType && segmentId >= 1 && segmentId < program.limit &&
         segmentId <= kRows[programType - 1];
}

// What a stored payload must hold for its loader to read only within the
// tables: species 1-493, items, natures and answer words inside their
// tables, and names ended inside their fields.
namespace {
// Collects at most one fault: each method writes only while fault is null, so the first problem
// found is the one reported and checks can be chained without testing in between.
struct PayloadCheck {
  const u8 *p;
  const char *fault = nullptr;
  void Species(u32 at) {
    const u32 s = Get16(p + at);
    if (!fault && (s < 1 || s > SPECIES_MAX)) fault = "names a species outside the index";
  }
  void Item(u32 at) {
    if (!fault && Get16(p + at) >= ITEM_COUNT) fault = "names an item past the item table";
  }
  void Nature(u32 at) {
    if (!fault && p[at] >= NATURE_COUNT) fault = "names a nature past the natures";
  }
  void Word(u32 at) {
    u32 bank, entry;
    // The marker for no word passes without a lookup. Any other word must resolve to a bank and an
    // entry; the two results are discarded, as only success matters here.
    const u32 w = Get16(p + at);
    if (!fault && w != EASY_CHAT_WORD_NONE && !EasyChatWord_GetLoaderIndexAndEntry((u16)w, &bank, &entry))
      fault = "names an answer word past the word banks";
  }
  void Name(u32 at, u32 codes) {
    // An end mark anywhere in the field is enough, and codes after it are ignored. Without this
    // check a name filled to its last code would have no end within the field.
    for (u32 i = 0; i < codes; i++)
      if (Get16(p + at + 2 * i) == CHAR_EOS) return;
    if (!fault) fault = "has a name without its end";
  }
};
}  // namespace

static const char *TVSegment_PayloadFault(u32 type, u32 id, const u8 *p) {
  PayloadCheck c{p};
  // Type and id are packed into one number, so type 2 with id 10 is case 210. This stays
  // unambiguous because ids are below 100; the largest table has 26 rows. Offsets in each case
  // mirror those in the matching loader.
  switch (type * 100 + id) {
    case 102: c.Word(4); break;
    case 104:
      c.Species(0), c.Word(28);
      // Conditional fields are checked only under the flag the loader tests. Checking them
      // regardless would turn away valid episodes whose unused bytes happen to look wrong.
      if (p[5]) c.Name(6, TV_NICKNAME_CODES);
      break;
    case 106: c.Word(4); break;
    case 107: c.Species(2), c.Word(10); break;
    case 109: c.Species(0), c.Word(2); break;
    case 111: c.Word(2); break;
    case 113:
      c.Species(2), c.Nature(30), c.Word(36);
      if (p[31] == 1) c.Item(34);
      break;
    case 114:
      c.Species(2), c.Word(30);
      if (p[7]) c.Name(8, TV_NICKNAME_CODES);
      break;
    case 115:
    case 116:
    case 117:
    case 118: c.Word(0); break;
    case 119: c.Name(6, NAME_CODES), c.Word(22); break;
    case 201: c.Species(6), c.Item(34); if (p[11]) c.Name(12, TV_NICKNAME_CODES); break;
    // The comma joins both checks into one statement, so the condition governs the species and the
    // item alike. Splitting them with a semicolon would check the item even when nothing was
    // caught.
    case 203: if (Get32(p + 8)) c.Species(0), c.Item(6); break;
    case 204:
    case 220: c.Name(0, TV_NICKNAME_CODES); break;
    // Cases are grouped by what they share, here an item number at offset 0, and not by subject.
    case 206:
    case 207:
    case 218:
    case 219: c.Item(0); break;
    case 208:
    case 215:
    case 216:
    case 221: c.Species(0); break;
    case 210: c.Species(0), c.Name(6, TV_NICKNAME_CODES); break;
    case 222:
    case 223: c.Name(4 + offsetof(TrainerInfo, name), NAME_CODES); break;
    case 301: c.Species(2); break;
    case 303: c.Species(0); break;
    case 305: c.Species(28); if (p[24]) c.Name(0, TV_NICKNAME_CODES); break;
    default: break;
  }
  return c.fault;
}

BOOL TVSegment_IsEligible(u32 programType, FieldSystem *fieldSystem, TVEpisode *episode) {
  const TVProgramType *program = TVBroadcast_GetProgramType(programType);
  if (!program) return FALSE;
  const TVSegmentRow *row = TVProgramType_GetSegment(program, episode);
  // Must come before the test is called, since rows without a loader may still have a test and are
  // never meant to be shown.
  if (!row || !row->loader) return FALSE;
  // The payload is checked before the row's test runs because tests such as SeenAt0 already use
  // the stored species for a lookup.
  if (programType <= TV_TYPE_RECORDS) {
    const char *fault = TVSegment_PayloadFault(programType, TVEpisode_GetSegmentID(episode), Payload(episode));
    if (fault) {
      // The fault text completes this sentence, which is why every message in PayloadCheck starts
      // with a verb.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": a TV segment (type %u, id %u) %s; never shown\n", programType,
                   TVEpisode_GetSegmentID(episode), fault);
      return FALSE;
    }
  }
  return row->test ? row->test(fieldSystem, episode) : TRUE;
}

u32 TVSegment_LoadMessage(u32 programType, FieldSystem *fieldSystem, StringTemplate *strTemplate, TVEpisode *episode,
                          u32 *bank) {
  // Eligibility and the payload aren't checked again here; the loaders count on
  // TVSegment_IsEligible having accepted the same episode first. An unknown program type returns
  // before bank is written, so the caller's value stays as it was.
  const TVProgramType *program = TVBroadcast_GetProgramType(programType);
  if (!program) return 0;
  *bank = program->bank;
  const TVSegmentRow *row = TVProgramType_GetSegment(program, episode);
  // By now bank has been set, even though the segment is refused. The 0 returned is also an
  // ordinary entry number for several loaders, so callers can't use it to detect failure.
  if (!row || !row->loader) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return row->loader(fieldSystem, strTemplate, episode);
}

}  // namespace QZ_NS
