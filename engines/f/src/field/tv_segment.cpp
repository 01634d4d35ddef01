// The television's recording side: each newsworthy event builds a 40-byte
// payload and stores it as a segment of its kind in the TV block; facts an
// interview or a daily master reports later wait in the block's side
// records; the capture attempt carries a wild battle's catch to the show.
#include "f/tv_segment.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/tv_broadcast.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

namespace {
constexpr u32 BLOCK_TV_BROADCAST = 27, RIBBON_FIELDS = 39, NAME_STRING_CODES = 64, NICKNAME_MAX_LENGTH = 10;
// The highest number the shows are given. Larger ball, trap and flag counts are stored as 999.
constexpr u32 SHOWN_MAX = 999;
// Segment ids count separately within each kind, so id 4 is a different show in each of the three.
constexpr u32 KIND_INTERVIEWS = 1, KIND_SIGHTINGS = 2, KIND_RECORDS = 3;
using Payload = u8[TV_SEGMENT_CONTENT];
}  // namespace

// The ribbon fields the ribbon master counts.
QZ_MACHDATA u16 sRibbonVrenDataParams[RIBBON_FIELDS];
QZ_ASSET(QZ_GAME_CODE, "tv_segment_sRibbonVrenDataParams", sRibbonVrenDataParams, "u16")

static void Put16(u8 *at, u32 v) {
  // The payloads are plain bytes with no alignment promised, so values go through memcpy and not a
  // u16 pointer. Only the low 16 bits are kept: 70000 would be stored as 4464.
  const u16 x = (u16)v;
  std::memcpy(at, &x, 2);
}
static void Put32(u8 *at, u32 v) { std::memcpy(at, &v, 4); }
u32 TVPayload_Get16(const u8 *at) {
  u16 x;
  std::memcpy(&x, at, 2);
  return x;
}
u32 TVPayload_Get32(const u8 *at) {
  u32 x;
  std::memcpy(&x, at, 4);
  return x;
}
static u32 Get16(const u8 *at) { return TVPayload_Get16(at); }
static u32 Get32(const u8 *at) { return TVPayload_Get32(at); }

static TVBroadcast *BlockOf(SaveData *save) { return (TVBroadcast *)SaveData_GetTVBroadcast(save); }
// To be called after each direct write to a side record, or the block's stored checksum no longer
// fits its bytes.
static void Changed(void) { SaveData_SetChecksum(BLOCK_TV_BROADCAST); }

// Species, gender, language and game of origin: the five bytes every
// payload names a creature by.
static void TVSegment_CopyVoskelValues(Voskel *creature, u8 *out) {
  // The layout is species at 0 and 1, gender at 2, language at 3 and game at 4. Callers place
  // their own fields from byte 5 on and rely on no more than five bytes being written.
  Put16(out, Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr));
  out[2] = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_GENDER, nullptr);
  out[3] = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_LANGUAGE, nullptr);
  out[4] = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_ORIGIN_GAME, nullptr);
}

// The nickname with its end into an 11-code field; one past ten codes is
// refused and leaves the field as it is.
static void TVSegment_GetVoskelNickname(Voskel *creature, u32 heapId, u16 *out) {
  // The buffer is larger than the field, so an overlong name can be measured before a single code
  // is written to it.
  String *name = String_Init(NAME_STRING_CODES, heapId);
  Voskel_GetValue(creature, VOSKEL_VALUE_NICKNAME_STRING, name);
  if (String_Length(name) > NICKNAME_MAX_LENGTH)
    ErrorHandling_AssertFail();
  else
    String_ToChars(name, out, TV_NICKNAME_CODES);
  String_Free(name);
}

static void TVSegment_TryGetVoskelNickname(Voskel *creature, u32 heapId, u8 *flag, u16 *out) {
  *flag = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_HAS_NICKNAME, nullptr);
  if (*flag) TVSegment_GetVoskelNickname(creature, heapId, out);
}

// Goes through an aligned local array because the target is a byte offset in a payload or side
// record. A nickname takes 22 bytes there. Without one the target is not touched, so old codes may
// remain and only the flag says whether they count.
static void TryNicknameAt(Voskel *creature, u32 heapId, u8 *flag, u8 *out) {
  u16 codes[TV_NICKNAME_CODES] = {};
  TVSegment_TryGetVoskelNickname(creature, heapId, flag, codes);
  if (*flag) std::memcpy(out, codes, sizeof codes);
}

// The callers here pass a full payload that started as zero, so bytes a show doesn't set are
// stored as zero.
static BOOL SaveData_SaveTVSegment(SaveData *save, u32 kind, u8 id, const u8 *payload) {
  return TVBroadcast_SaveSegmentData(BlockOf(save), (int)kind, id, payload);
}
static BOOL FieldSystem_SaveTVSegment(FieldSystem *fs, u32 kind, u8 id, const u8 *payload) {
  return SaveData_SaveTVSegment(fs->saveData, kind, id, payload);
}

static u32 CurrentMapLabel(FieldSystem *fs) { return MapHeader_GetMapLabelTextID((u32)fs->location->mapId); }

// ---------------------------------------------------------------- the capture attempt

CaptureAttempt *CaptureAttempt_New(u32 heapId) {
  CaptureAttempt *attempt = (CaptureAttempt *)Heap_Alloc(heapId, sizeof(CaptureAttempt));
  // A new attempt has zero balls thrown, which TVSegment_Save_CatchThatVoskelShow takes as nothing
  // to report.
  std::memset(attempt, 0, sizeof *attempt);
  return attempt;
}

void CaptureAttempt_Free(CaptureAttempt *attempt) { Heap_Free(attempt); }

void CaptureAttempt_Init(CaptureAttempt *attempt, Voskel *wild, u32 result, u32 ballsThrown, u32 heapId) {
  // Cleared first so that an attempt used for a second battle doesn't keep the earlier nickname,
  // which is only written when the creature has one.
  std::memset(attempt, 0, sizeof *attempt);
  attempt->result = result;
  attempt->ballsThrown = (u16)ballsThrown;
  TVSegment_CopyVoskelValues(wild, attempt->identity);
  attempt->ballItem = (u16)Voskel_GetValue(wild, VOSKEL_VALUE_BALL, nullptr);
  if (attempt->ballItem == 0) ErrorHandling_AssertFail();
  TVSegment_TryGetVoskelNickname(wild, heapId, &attempt->hasNickname, attempt->nickname);
}

// ---------------------------------------------------------------- trainer sightings

void TVSegment_Save_CatchThatVoskelShow(FieldSystem *fieldSystem, CaptureAttempt *attempt, u32 result) {
  Payload p = {};
  // The attempt is copied whole, then the first six bytes are written over: the caller's result at
  // 0 and the limited ball count at 4. Its size must stay within the 40 bytes of a payload.
  std::memcpy(p, attempt, sizeof *attempt);
  Put32(p, result);
  const u32 balls = attempt->ballsThrown;
  if (balls == 0) return;
  Put16(p + 4, balls > SHOWN_MAX ? SHOWN_MAX : balls);
  // Result 4 is stored for any number of balls. Results 1, 5 and 6 need at least three, so result
  // 5 with two balls stores nothing. Other results are dropped.
  if (result == 4)
    FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 1, p);
  else if ((result == 1 || result == 5 || result == 6) && balls >= 3)
    FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 2, p);
}

void TVSegment_Save_WhatsFishing(FieldSystem *fieldSystem, BOOL hooked, u16 rod, Voskel *creature) {
  Payload p = {};
  // With nothing hooked the creature's five bytes stay zero, and the flag at 8 tells the two cases
  // apart.
  if (hooked && creature) TVSegment_CopyVoskelValues(creature, p);
  Put16(p + 6, rod);
  Put32(p + 8, hooked ? 1 : 0);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 3, p);
}

// The group's name field (7 codes and its end) into the payload's 11; the
// codes after it stay zero.
static void TVSegment_Save_LoveThatGroupCorner(FieldSystem *fieldSystem, u8 id) {
  Payload p = {};
  const u16 *name = RecordMixedRNG_GetEntryName(SaveData_GetRecordMixedRNG(fieldSystem->saveData), 1, 0);
  std::memcpy(p, name, GROUP_NAME_LENGTH * sizeof(u16));
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, id, p);
}
void TVSegment_Save_LoveThatGroupCorner_NewGroup(FieldSystem *fieldSystem) {
  TVSegment_Save_LoveThatGroupCorner(fieldSystem, 20);
}
void TVSegment_Save_LoveThatGroupCorner_SwitchGroup(FieldSystem *fieldSystem) {
  TVSegment_Save_LoveThatGroupCorner(fieldSystem, 4);
}

void TVSegment_Save_HiddenItemBreakingNews(FieldSystem *fieldSystem, u16 item) {
  Payload p = {};
  Put16(p, item);
  Put16(p + 2, CurrentMapLabel(fieldSystem));
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 6, p);
}

void TVSegment_Save_TarskShoppingChampCorner(SaveData *save, u16 item, u8 quantity) {
  // Nine of an item are not news, ten are.
  if (quantity < 10) return;
  Payload p = {};
  Put16(p, item);
  p[2] = quantity;
  SaveData_SaveTVSegment(save, KIND_SIGHTINGS, 7, p);
}

void TVSegment_Save_HappyHappyEggClub(FieldSystem *fieldSystem, Voskel *creature) {
  Payload p = {};
  TVSegment_CopyVoskelValues(creature, p);
  Put16(p + 6, CurrentMapLabel(fieldSystem));
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 8, p);
}

void TVSegment_Save_RateThatNameChange(FieldSystem *fieldSystem, Voskel *creature) {
  Payload p = {};
  TVSegment_CopyVoskelValues(creature, p);
  u16 codes[TV_NICKNAME_CODES] = {};
  // The name is taken without asking whether the creature has a nickname. One that is refused as
  // too long leaves the zeros of codes in the payload.
  TVSegment_GetVoskelNickname(creature, HEAP_FIELD, codes);
  std::memcpy(p + 6, codes, sizeof codes);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 10, p);
}

void TVSegment_Save_UndergroundTreasuresCorner(FieldSystem *fieldSystem, u16 item, u16 count) {
  Payload p = {};
  Put16(p, item);
  Put16(p + 2, count);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 13, p);
}

void TVSegment_Save_SafariGameSpecialNewsBulletin(FieldSystem *fieldSystem) {
  // Bytes 2 to 6 of the record name the first creature caught and byte 7 counts the catches.
  // TVBroadcast_UpdateSafariGameData fills both, and a count of zero means there is no creature to
  // report.
  const u8 *safari = (const u8 *)TVBroadcast_GetSafariGameData(BlockOf(fieldSystem->saveData));
  if (safari[7] == 0) return;
  Payload p = {};
  std::memcpy(p, safari + 2, 5);
  p[5] = safari[7];
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 15, p);
}

// Only a party of one gender, male or female, with no genderless member.
void TVSegment_Save_VoskelStorageSpecialNewsBulletin(FieldSystem *fieldSystem) {
  Party *party = SaveData_GetParty(fieldSystem->saveData);
  bool seen[3] = {};
  for (s32 i = 0; i < (s32)Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, i);
    if (Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr)) continue;
    const u32 g = Voskel_GetValue(z, VOSKEL_VALUE_GENDER, nullptr);
    // Gender values above GENDER_NONE are folded into it, so the index stays inside the array.
    seen[g > GENDER_NONE ? GENDER_NONE : g] = true;
  }
  // Equal flags mean either both genders or neither. The second case covers an empty party or one
  // with eggs alone, so a creature that isn't an egg is sure to be found below.
  if (seen[GENDER_NONE] || seen[GENDER_MALE] == seen[GENDER_FEMALE]) return;
  Payload p = {};
  TVSegment_CopyVoskelValues(Party_FindFirstNonEggVren(party), p);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 16, p);
}

void TVSegment_Save_HerbalMedicineTrainerSightingDummy(void *, void *, void *) {}

void TVSegment_Save_PlantingAndWateringShow(FieldSystem *fieldSystem, u16 item, u8 yieldRating, u16 yield) {
  // Only the two ends of the rating are shown: 4 as segment 18 and 0 as segment 19.
  if (yieldRating != 4 && yieldRating != 0) return;
  Payload p = {};
  Put16(p, item);
  p[2] = yieldRating;
  Put16(p + 4, yield);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, yieldRating == 4 ? 18 : 19, p);
}

void TVSegment_Save_SealClubShow(TVBroadcast *broadcast, Voskel *creature, u8 sealId) {
  Payload p = {};
  TVSegment_CopyVoskelValues(creature, p);
  // One of three variants, 0 to 2, is drawn when the segment is saved, so it stays the same for as
  // long as the segment is kept.
  p[5] = (u8)(MTRNG_Next() % 3);
  p[6] = sealId;
  TVBroadcast_SaveSegmentData(broadcast, KIND_SIGHTINGS, 21, p);
}

// The record is stored as raw bytes after its own size. The assert below keeps size and record
// together inside one payload.
static void TVSegment_CopyTrainerInfo(const TrainerInfo *info, u8 *out) {
  Put32(out, sizeof(TrainerInfo));
  std::memcpy(out + 4, info, sizeof(TrainerInfo));
}
static_assert(4 + sizeof(TrainerInfo) <= TV_SEGMENT_CONTENT, "the flag digest's payload");
void TVSegment_Save_CaptureTheFlagDigest_TakeFlag(FieldSystem *fieldSystem, const TrainerInfo *other) {
  Payload p = {};
  TVSegment_CopyTrainerInfo(other, p);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 22, p);
}
void TVSegment_Save_CaptureTheFlagDigest_LoseFlag(FieldSystem *fieldSystem, const TrainerInfo *other) {
  Payload p = {};
  TVSegment_CopyTrainerInfo(other, p);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 23, p);
}

void TVSegment_Save_HomeAndManor_NoFurniture(FieldSystem *fieldSystem) {
  Payload p = {};
  p[0] = 1;
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 25, p);
}
void TVSegment_Save_HomeAndManor(FieldSystem *fieldSystem, u8 furniture) {
  Payload p = {};
  p[0] = furniture;
  FieldSystem_SaveTVSegment(fieldSystem, KIND_SIGHTINGS, 26, p);
}

// ---------------------------------------------------------------- records

void TVSegment_Save_BattleTowerMaster(SaveData *save, u16 winStreak, Voskel *creature, BOOL singleMode) {
  Payload p = {};
  Put16(p, winStreak);
  // The win streak takes the first two bytes, so the creature sits at 2 to 6 here and not at 0 as
  // in most shows.
  TVSegment_CopyVoskelValues(creature, p + 2);
  p[7] = singleMode ? 1 : 0;
  SaveData_SaveTVSegment(save, KIND_RECORDS, 1, p);
}

void TVSegment_Save_RecordsVoskelSize(FieldSystem *fieldSystem, u32 size, Voskel *creature) {
  Payload p = {};
  TVSegment_CopyVoskelValues(creature, p);
  Put32(p + 8, size);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_RECORDS, 3, p);
}

void TVSegment_Save_RecordsSlotGameMaster(FieldSystem *fieldSystem, u32 coinsBefore, u32 coinsAfter, u32 minutes) {
  // The gain must be at least 1000: from 500 coins, 1499 is too few and 1500 is enough. Adding to
  // the old count, not subtracting from the new, keeps a loss from wrapping round to a huge
  // unsigned gain.
  if (coinsAfter < coinsBefore + 1000) return;
  Payload p = {};
  Put32(p, coinsBefore);
  Put32(p + 4, coinsAfter);
  Put32(p + 8, minutes);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_RECORDS, 4, p);
}

// Ribbon fields past the creature's values count as not held.
static u32 TVSegment_GetVoskelRibbonCount(Voskel *creature) {
  u32 n = 0;
  for (u16 field : sRibbonVrenDataParams)
    if (field < VOSKEL_VALUE_COUNT && Voskel_GetValue(creature, field, nullptr) == 1) n++;
  return n;
}

void TVSegment_Save_RibbonMaster(SaveData *save, Voskel *creature, u32 ribbonField) {
  const u32 count = TVSegment_GetVoskelRibbonCount(creature);
  // Only every fifth ribbon from the fifteenth on is news. With 39 fields to count, that means 15,
  // 20, 25, 30 or 35.
  if (count < 15 || count > 40 || count % 5 != 0) return;
  const u32 nameId = Ribbon_VrenDataParamToNameID(ribbonField);
  // The name ID has one byte in the payload, so a larger one is reported and nothing is stored.
  if (nameId >= 256) {
    ErrorHandling_AssertFail();
    return;
  }
  Payload p = {};
  // The nickname comes first here, in bytes 0 to 21, with its flag at 24. The creature's five
  // bytes are therefore split: gender, language and game at 25 to 27 and the species at 28.
  TryNicknameAt(creature, HEAP_FIELD_TASKS, &p[24], p);
  p[22] = (u8)nameId;
  p[23] = (u8)count;
  u8 id[5];
  TVSegment_CopyVoskelValues(creature, id);
  p[25] = id[2], p[26] = id[3], p[27] = id[4];
  std::memcpy(p + 28, id, 2);
  SaveData_SaveTVSegment(save, KIND_RECORDS, 5, p);
}

void TVSegment_Save_TrapBustingMaster(FieldSystem *fieldSystem, u16 trap, u16 count) {
  Payload p = {};
  Put16(p, trap);
  Put16(p + 2, count > SHOWN_MAX ? SHOWN_MAX : count);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_RECORDS, 8, p);
}

void TVSegment_Save_FlagCapturingMaster(FieldSystem *fieldSystem, u16 count) {
  // A single flag is not enough; the show starts at two.
  if (count < 2) return;
  Payload p = {};
  Put16(p, count > SHOWN_MAX ? SHOWN_MAX : count);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_RECORDS, 9, p);
}

void TVSegment_Save_BattlePointScoringMaster(SaveData *save) {
  u8 *side = (u8 *)TVBroadcast_GetBattlePointData(BlockOf(save));
  // The points earned are a 32-bit count at offset 4. Below 30 the record is left as it is, and
  // the daily reset clears the count.
  if (Get32(side + 4) < 30) return;
  Payload p = {};
  // Copied before byte 0 is cleared, so the payload still carries the valid mark.
  std::memcpy(p, side, 8);
  side[0] = 0;
  Changed();
  SaveData_SaveTVSegment(save, KIND_RECORDS, 10, p);
}

void TVSegment_Save_QXTMaster(SaveData *save) {
  u8 *side = (u8 *)TVBroadcast_GetQXTData(BlockOf(save));
  // The count here is 16 bits wide at offset 2, and ten is the least that is reported.
  if (Get16(side + 2) < 10) return;
  Payload p = {};
  std::memcpy(p, side, 4);
  side[0] = 0;
  Changed();
  SaveData_SaveTVSegment(save, KIND_RECORDS, 11, p);
}

// Once per run of the daily events, however many days passed: what was
// earned since the last run, then the counts start over.
void TVBroadcast_SaveDailyMasters(SaveData *save) {
  // The two reports must come before the resets, or their counts would read zero and nothing would
  // be stored. The resets don't depend on the reports, so 29 points from one run are not carried
  // over to the next.
  TVSegment_Save_BattlePointScoringMaster(save);
  TVSegment_Save_QXTMaster(save);
  TVBroadcast_ResetBattlePointData(BlockOf(save));
  TVBroadcast_ResetQXTData(BlockOf(save));
}

// ---------------------------------------------------------------- interviews

// An interview built from a side record copies it whole, valid byte and
// all, and spends it before storing, so the fact is gone either way.
static void InterviewFromSide(FieldSystem *fs, u8 id, u8 *side, u32 size, u16 answer) {
  Payload p = {};
  std::memcpy(p, side, size);
  // The answer goes right behind the copied record, so the size decides its offset and must match
  // what the record's setter fills. The largest record is 36 bytes, which puts the answer at 36
  // and 37, still inside the 40.
  Put16(p + size, answer);
  side[0] = 0;
  Changed();
  FieldSystem_SaveTVSegment(fs, KIND_INTERVIEWS, id, p);
}

static void InterviewAnswer(FieldSystem *fs, u8 id, u16 answer) {
  Payload p = {};
  Put16(p, answer);
  FieldSystem_SaveTVSegment(fs, KIND_INTERVIEWS, id, p);
}

void TVSegment_Save_BattleTowerCorner(FieldSystem *fieldSystem, u16 answer) {
  // Four bytes, as TVBroadcast_SetBattleTowerCornerInfo writes them: valid byte, outcome and win
  // streak.
  InterviewFromSide(fieldSystem, 2, (u8 *)sub_0202E7FC(BlockOf(fieldSystem->saveData)), 4, answer);
}

void TVSegment_Save_YourVoskelCorner(FieldSystem *fieldSystem, u16 answer) {
  Voskel *lead = Party_FindFirstNonEggVren(SaveData_GetParty(fieldSystem->saveData));
  // A party without a creature that isn't an egg has no one to ask about, so this is reported and
  // nothing is stored.
  if (!lead) {
    ErrorHandling_AssertFail();
    return;
  }
  Payload p = {};
  TVSegment_CopyVoskelValues(lead, p);
  // The flag sits at 5 and the nickname fills 6 to 27, which is why the answer goes to 28.
  TryNicknameAt(lead, HEAP_FIELD, &p[5], p + 6);
  Put16(p + 28, answer);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_INTERVIEWS, 4, p);
}

void TVSegment_Save_TheVosktchWatch(FieldSystem *fieldSystem, u16 answer) {
  Payload p = {};
  Put32(p, Vosktch_CurrentAppID(SaveData_GetVosktch(fieldSystem->saveData)));
  Put16(p + 4, answer);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_INTERVIEWS, 6, p);
}

void TVSegment_Save_ContestHall(FieldSystem *fieldSystem, u16 answer) {
  InterviewFromSide(fieldSystem, 7, (u8 *)TVBroadcast_GetShowcasedVoskel(BlockOf(fieldSystem->saveData)), 10, answer);
}

void TVSegment_Save_RightOnPhotoCorner(FieldSystem *fieldSystem, u16 answer) {
  Payload p = {};
  ImageClips *clips = SaveData_GetImageClips(fieldSystem->saveData);
  Put16(p, DressUpPhoto_GetVrenSpecies(ImageClips_GetDressUpPhoto(clips, 0)));
  Put16(p + 2, answer);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_INTERVIEWS, 9, p);
}

void TVSegment_Save_StreetCornerPersonalityCheckup(FieldSystem *fieldSystem, u32 choice) {
  Payload p = {};
  Put32(p, choice);
  FieldSystem_SaveTVSegment(fieldSystem, KIND_INTERVIEWS, 10, p);
}

void TVSegment_Save_ThreeCheersForSkaskandCorner(FieldSystem *fieldSystem, u16 answer) {
  InterviewFromSide(fieldSystem, 11, (u8 *)sub_0202E7F0(BlockOf(fieldSystem->saveData)), 2, answer);
}

void TVSegment_Save_CaudrelSquareWatch(FieldSystem *fieldSystem, u16 answer) {
  // The 36 bytes run up to the item at 34 and 35, so the gift noted after the creature is carried
  // along too.
  InterviewFromSide(fieldSystem, 13, (u8 *)sub_0202E7E4(BlockOf(fieldSystem->saveData)), 36, answer);
}

void TVSegment_Save_BattleFrontierFrontlineNews_Single(FieldSystem *fieldSystem, u16 answer) {
  InterviewFromSide(fieldSystem, 14, (u8 *)sub_0202E810(BlockOf(fieldSystem->saveData)), 30, answer);
}

// The four questions share one payload, just the answer, and are told apart by their ids 15 to 18.
void TVSegment_Save_InYourFaceInterview_Question1(FieldSystem *fieldSystem, u16 answer) {
  InterviewAnswer(fieldSystem, 15, answer);
}
void TVSegment_Save_InYourFaceInterview_Question2(FieldSystem *fieldSystem, u16 answer) {
  InterviewAnswer(fieldSystem, 16, answer);
}
void TVSegment_Save_InYourFaceInterview_Question3(FieldSystem *fieldSystem, u16 answer) {
  InterviewAnswer(fieldSystem, 17, answer);
}
void TVSegment_Save_InYourFaceInterview_Question4(FieldSystem *fieldSystem, u16 answer) {
  InterviewAnswer(fieldSystem, 18, answer);
}

void TVSegment_Save_BattleFrontierFrontlineNews_Multi(FieldSystem *fieldSystem, u16 answer) {
  InterviewFromSide(fieldSystem, 19, (u8 *)sub_0202E81C(BlockOf(fieldSystem->saveData)), 22, answer);
}

// ---------------------------------------------------------------- side records

void TVBroadcast_SetContestHallShowInfo(TVBroadcast *broadcast, Voskel *creature, u8 contestType, u8 contestRank,
                                        u8 placement) {
  u8 *side = (u8 *)TVBroadcast_GetShowcasedVoskel(broadcast);
  side[0] = 1;
  // Byte 1 is skipped so that the species starts at an even offset. The other records that hold a
  // creature do the same.
  TVSegment_CopyVoskelValues(creature, side + 2);
  side[7] = contestRank;
  side[8] = contestType;
  side[9] = placement;
  Changed();
}

void TVBroadcast_SetCaudrelSquareVoskel(TVBroadcast *broadcast, Voskel *creature, u32 heapId) {
  u8 *side = (u8 *)sub_0202E7E4(broadcast);
  side[0] = 1;
  // Byte 31 says which gift was noted: 0 none, 1 an item, 2 an accessory. It is cleared here so
  // that a gift from an earlier visit doesn't stay with the new creature.
  side[31] = 0;
  side[30] = (u8)Voskel_GetNatureOf(Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr));
  TVSegment_CopyVoskelValues(creature, side + 2);
  // When the creature has no nickname only the flag changes, and bytes 8 to 29 keep what was there
  // before. Read them only when byte 7 is set.
  TryNicknameAt(creature, heapId, &side[7], side + 8);
  Changed();
}

void TVBroadcast_SetCaudrelSquareAccessory(TVBroadcast *broadcast, u8 accessory) {
  u8 *side = (u8 *)sub_0202E7E4(broadcast);
  // Must come after TVBroadcast_SetCaudrelSquareVoskel, which would clear the gift kind again. The
  // accessory has byte 32 to itself, apart from the item.
  side[31] = 2;
  side[32] = accessory;
  Changed();
}

void TVBroadcast_SetCaudrelSquareItem(TVBroadcast *broadcast, u16 item) {
  u8 *side = (u8 *)sub_0202E7E4(broadcast);
  side[31] = 1;
  // The item uses 34 and 35, so an accessory noted earlier stays in byte 32, but kind 1 says the
  // item is the one that counts.
  Put16(side + 34, item);
  Changed();
}

void TVBroadcast_SetSkaskandInfo(TVBroadcast *broadcast, u8 treatType) {
  u8 *side = (u8 *)sub_0202E7F0(broadcast);
  side[0] = 1;
  side[1] = treatType;
  Changed();
}

void TVBroadcast_SetBattleTowerCornerInfo(TVBroadcast *broadcast, u8 outcome, u16 winStreak) {
  u8 *side = (u8 *)sub_0202E7FC(broadcast);
  side[0] = 1;
  side[1] = outcome;
  Put16(side + 2, winStreak);
  Changed();
}

void TVBroadcast_ResetSafariGameData(TVBroadcast *broadcast) {
  u8 *side = (u8 *)TVBroadcast_GetSafariGameData(broadcast);
  side[0] = 1;
  // A zero count also makes the next catch the one whose details are kept.
  side[7] = 0;
  Changed();
}

void TVBroadcast_UpdateSafariGameData(TVBroadcast *broadcast, Voskel *caught) {
  u8 *side = (u8 *)TVBroadcast_GetSafariGameData(broadcast);
  // Only the first catch since the reset is described. Later ones just raise the count, so this
  // test must come before the increment.
  if (side[7] == 0) TVSegment_CopyVoskelValues(caught, side + 2);
  side[7]++;
  Changed();
}

void TVBroadcast_SetFrontlineNewsSingleInfo(TVBroadcast *broadcast, Voskel *creature) {
  u8 *side = (u8 *)sub_0202E810(broadcast);
  side[0] = 1;
  TVSegment_CopyVoskelValues(creature, side + 2);
  TryNicknameAt(creature, HEAP_FIELD, &side[7], side + 8);
  Changed();
}

void TVBroadcast_SetFrontlineNewsMultiInfo(TVBroadcast *broadcast, u8 facility, const TrainerInfo *partner) {
  u8 *side = (u8 *)sub_0202E81C(broadcast);
  side[0] = 1;
  side[1] = facility;
  side[2] = partner->gender;
  side[3] = partner->language;
  side[4] = partner->gameCode;
  // The name's eight codes fill bytes 6 to 21, which gives the 22 bytes that the interview copies.
  std::memcpy(side + 6, partner->name, 8 * sizeof(u16));
  Changed();
}

void TVBroadcast_UpdateBattlePointData(TVBroadcast *broadcast, u32 earned) {
  u8 *side = (u8 *)TVBroadcast_GetBattlePointData(broadcast);
  side[0] = 1;
  const u32 sum = Get32(side + 4) + earned;
  // A 32-bit sum smaller than what was added has wrapped. With 5 stored and 0xFFFFFFFF earned the
  // sum is 4, and the limit is stored in its place.
  Put32(side + 4, sum > TV_COUNTER_MAX || sum < earned ? TV_COUNTER_MAX : sum);
  Changed();
}

void TVBroadcast_ResetBattlePointData(TVBroadcast *broadcast) {
  // Only the count is cleared. Byte 0 keeps its value, and the next update sets it to 1.
  Put32((u8 *)TVBroadcast_GetBattlePointData(broadcast) + 4, 0);
  Changed();
}

void TVBroadcast_UpdateQXTData(TVBroadcast *broadcast) {
  u8 *side = (u8 *)TVBroadcast_GetQXTData(broadcast);
  side[0] = 1;
  // Added in 32 bits, so a full 16-bit count of 65535 becomes 65536 and is caught by the limit,
  // not wrapped to 0.
  const u32 n = Get16(side + 2) + 1;
  Put16(side + 2, n > TV_COUNTER_MAX ? TV_COUNTER_MAX : n);
  Changed();
}

void TVBroadcast_ResetQXTData(TVBroadcast *broadcast) {
  Put16((u8 *)TVBroadcast_GetQXTData(broadcast) + 2, 0);
  Changed();
}

}  // namespace QZ_NS
