// A visit to the contest hall: the record made for it, the three computer
// opponents, the judges and the dress-up theme drawn from the edition's
// contest data, the opponents' creatures and photos, and the shared random
// generator reseeded for the visit and restored after it. The contest
// archive is read as data: counts come from member sizes and a draw that
// finds too little leaves its slots empty instead of asserting on.
#include "f/contest.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/image_clips.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/varc.h"
#include "f/voskel_create.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Sets up a contest visit and clears it away again. Contest_Init creates the contest heap, draws
// theme, judges and opponents from the archive, and fills slot 0 for the player and slots 1 to 3
// for the computer; Contest_Free gives everything back. These draws use the shared generator, so
// its seed is saved before the visit reseeds it and restored at the end. Archive members are read
// as raw bytes, with flag words deciding which records qualify. The scoring and argument functions
// work on the finished record.
enum : u32 {
  HEAP_PARENT = 11,
  MEMBER_OPPONENTS = 0,
  MEMBER_JUDGES = 1,
  MEMBER_DRESSES = 2,
  MESSAGE_ARCHIVE = 26,
  LIST_END = 255,
  LIST_CAPACITY = 255,  // indices 0-254, then the end
  OPPONENT_LEVEL = 10,
  OPPONENT_OT_ID = 0x0F0F0F0F,
  GFX_MALE = 186,
  GFX_FEMALE = 187,
  GFX_PRACTICE_MALE = 0,
  GFX_PRACTICE_FEMALE = 97,
  RIBBON_FIRST = 123,
  PHOTO_NO_LAYER = 255,
};

// Fields of an opponent record.
enum : u32 {
  // Byte offsets into the record. The moves are four 16-bit values, the conditions six single
  // bytes, and the dress bytes are indexed by theme.
  OPP_GFX = 8,
  OPP_MOVES = 12,
  OPP_SPECIES = 20,
  OPP_NICKNAME = 22,
  OPP_TRAINER_NAME = 24,
  OPP_CONDITIONS = 26,
  OPP_FLAGS = 32,
  OPP_DRESS = 34,
  OPP_FAME = 46,
};

// The rest of the flag word holds the rank in bits 0 to 2, one bit per category from bit 3, the
// availability in 10 and 11, the gender in 12 and 13 and the flash pattern in 14 and 15.
enum : u16 {
  FLAG_FIXED_LINE_UP = 1 << 8,
  FLAG_PRACTICE = 1 << 9,
};

enum : u32 { AVAILABLE_ALWAYS, AVAILABLE_BEFORE, AVAILABLE_AFTER, AVAILABLE_RARE };

u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

u16 OpponentFlags(const u8 *record) { return Read16(record + OPP_FLAGS); }
u32 Availability(u16 flags) { return (u32)(flags >> 10) & 3; }

bool IsFixedLineUp(u32 mode) {
  return mode == CONTEST_MODE_VISUAL_FIXED || mode == CONTEST_MODE_DANCE_FIXED || mode == CONTEST_MODE_ACTING_FIXED;
}

void Complain(const char *what) { std::fprintf(stderr, "qzport: " QZ_NS_STR ": contest data: %s\n", what); }

// A member of the contest archive with its size; null when it is empty or
// can't be read.
u8 *ReadMember(u32 member, u32 heapId, u32 *size) {
  *size = VARC_GetMemberSizeByIndexPair(CONTEST_ARCHIVE, member);
  if (*size == 0) return nullptr;
  auto *bytes = (u8 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(CONTEST_ARCHIVE, member, heapId);
  // Null and size 0 go together, so callers that count records from the size find none and don't
  // touch the pointer.
  if (!bytes) *size = 0;
  return bytes;
}

// An empty member was never allocated.
void FreeMember(u8 *bytes) {
  if (bytes) Heap_Free(bytes);
}

// Tests one opponent's flags against the visit. For rank 2, category 1 and an ordinary contest,
// 0x0012 qualifies: the low three bits are 2, bit 4 is set, and the availability, practice and
// fixed line-up bits are clear.
bool Qualifies(u16 flags, u32 category, u32 rank, u32 mode, BOOL bothFlags) {
  if ((flags & 7) != rank) return false;
  const u32 a = Availability(flags);
  // With both flags the "before" records drop out; without them the "after" and rare ones do.
  if (bothFlags ? a == AVAILABLE_BEFORE : (a == AVAILABLE_AFTER || a == AVAILABLE_RARE)) return false;
  const bool practice = Contest_IsPracticeCompetition(mode);
  const bool fixed = IsFixedLineUp(mode);
  // Compared both ways, so a practice record can't slip into an ordinary contest either.
  if (practice != ((flags & FLAG_PRACTICE) != 0) || fixed != ((flags & FLAG_FIXED_LINE_UP) != 0)) return false;
  return (flags >> (3 + category) & 1) != 0;
}

}  // namespace

// Filled from the ROM: per rank, then for linked contests, the visual
// score's eight thresholds and the dress score's three.
QZ_MACHDATA static s16 sVisualConditionThresholds[5][8];
QZ_ASSET(QZ_GAME_CODE, "contest_sVisualConditionThresholds", sVisualConditionThresholds, "s16")
QZ_MACHDATA static u8 sVisualDressThresholds[5][3];
QZ_ASSET(QZ_GAME_CODE, "contest_sVisualDressThresholds", sVisualDressThresholds, "u8")

namespace {

// The thresholds' row: the rank's, or the linked contests' last one.
u32 ThresholdRow(const Contest *contest) {
  if (contest->isLink) return 4;
  if (contest->rank < 4) return contest->rank;
  Complain("a rank past the threshold rows");
  return 0;
}

}  // namespace

// Counts the thresholds reached, 0 to 8, and stops at the first one missed, so a row has to
// ascend. With thresholds 10, 20, 30 a score of 20 earns 2, as equality counts.
u32 Contest_CalcVisualConditionPoints(const Contest *contest, u32 id) {
  const s16 *row = sVisualConditionThresholds[ThresholdRow(contest)];
  const s16 score = contest->results[id % CONTEST_PLAYERS].visualScore;
  u32 points = 0;
  while (points < 8 && row[points] <= score) points++;
  return points;
}

// A score of 0 earns nothing, any other at least 1 and at most 4. Here a threshold must be
// exceeded: with 5, 10, 15 a score of 10 earns 2.
u32 Contest_CalcVisualDressPoints(const Contest *contest, u32 id) {
  const s16 score = contest->results[id % CONTEST_PLAYERS].visualDressScore;
  if (score == 0) return 0;
  const u8 *row = sVisualDressThresholds[ThresholdRow(contest)];
  u32 points = 1;
  while (points < 4 && row[points - 1] < score) points++;
  return points;
}

// The arguments point into the contest record, so they are valid only while it lives. The record
// remembers them for Contest_VisualCompetitionAppArgsFree, which should run before they are
// requested again.
VisualCompetitionAppArgs *Contest_GetVisualCompetitionAppArgs(Contest *contest) {
  const u32 id = contest->playerId % CONTEST_PLAYERS;
  if (contest->photos[id]) sub_0202A25C(contest->photos[id]);
  auto *args = (VisualCompetitionAppArgs *)Heap_Alloc(CONTEST_HEAP, sizeof(VisualCompetitionAppArgs));
  if (!args) return nullptr;
  std::memset(args, 0, sizeof *args);
  args->creature = &contest->voskel[id];
  args->photo = contest->photos[id];
  args->theme = contest->theme;
  args->rank = contest->isLink ? 4 : contest->rank;
  args->mode = contest->mode;
  args->category = contest->category;
  args->fashionCase = contest->imageClips ? ImageClips_GetFashionCase(contest->imageClips) : nullptr;
  args->hostValue = contest->hostValue;
  args->options = contest->options;
  args->trainerInfo = contest->trainerInfo;
  contest->visualArgs = args;
  return args;
}

void Contest_VisualCompetitionAppArgsFree(Contest *contest) {
  if (contest->visualArgs) Heap_Free(contest->visualArgs);
  contest->visualArgs = nullptr;
}

BOOL Contest_IsPracticeCompetition(u32 mode) {
  return mode == CONTEST_MODE_VISUAL_PRACTICE || mode == CONTEST_MODE_DANCE_PRACTICE ||
         mode == CONTEST_MODE_ACTING_PRACTICE;
}

// Reverses the order, so ID 0 is entry 3 of the four; the same sum undoes it.
u32 Contest_ContestantIDToContestantEntryNum(u32 id) { return CONTEST_PLAYERS - 1 - id; }
u32 Contest_ContestantEntryNumToContestantID(u32 entry) { return CONTEST_PLAYERS - 1 - entry; }

u16 Contest_GetRNGNext(void) { return LCRNG_Next(); }

// Works from the caller's seed instead of the shared generator. Passing the stored seed back in
// continues the sequence; the upper half is the draw.
u16 Contest_GetSeededRNGNext(u32 seed, u32 *outSeed) {
  *outSeed = ARNG_Next(seed);
  return (u16)(*outSeed >> 16);
}

BOOL Contest_IsHost(const Contest *contest) { return !contest->isLink || contest->playerId == contest->hostId; }

// The mask applies to the whole product, so the new seed lies between 0 and 65535, and in the
// first second after midnight it is 0. The old seed is lost unless saved first, as Contest_Init
// does.
void Contest_SetLCRNGSeed(void) { LCRNG_SetSeed(GetSecondsSinceMidnight() * (LCRNG_GetSeed() + 10) & 0xFFFF); }

// One more than the ribbons held in a row, so 1 to 5. Category 2 looks at values 131 to 134 and
// stops at the first one missing; a ribbon after a gap doesn't count.
u8 CalcVrenContestFame(Voskel *creature, u32 category) {
  if (category >= CONTEST_CATEGORIES) {
    ErrorHandling_AssertFail();
    return 1;
  }
  u8 held = 0;
  while (held < 4 && Voskel_GetValue(creature, RIBBON_FIRST + 4 * category + held, nullptr)) held++;
  return (u8)(1 + held);
}

// Below master rank an unlinked contest draws from a pool that grows with the rank: three themes,
// then six from great rank, nine from ultra. The pool lists theme numbers, so the draw is an index
// into it.
u8 Contest_PickTheme(u32 rank, BOOL isLink) {
  if (rank == CONTEST_RANK_MASTER || isLink) return (u8)(LCRNG_Next() % CONTEST_THEMES);
  u8 list[9] = {2, 3, 4};
  u32 length = 3;
  if (rank >= CONTEST_RANK_GREAT) list[length++] = 0, list[length++] = 1, list[length++] = 5;
  if (rank >= CONTEST_RANK_ULTRA) list[length++] = 6, list[length++] = 7, list[length++] = 8;
  return list[LCRNG_Next() % length];
}

// Zeroed because later steps take a null name, photo or argument pointer to mean there is none
// yet.
Contest *Contest_New(void) {
  auto *contest = (Contest *)Heap_Alloc(CONTEST_HEAP, sizeof(Contest));
  if (contest) std::memset(contest, 0, sizeof *contest);
  return contest;
}

void Contest_InternalFree(Contest *contest) { Heap_Free(contest); }

// Slots 4 - count .. 3 from the qualifying records; a rare one, when any
// qualifies, takes one of them. Slots the data can't fill stay empty.
void Contest_PickOpponents(Contest *contest, u32 heapId, u32 count, u32 category, u32 rank, u32 mode,
                           BOOL allGameCompleted, BOOL allHaveNationalIndex) {
  u32 size = 0;
  u8 *records = ReadMember(MEMBER_OPPONENTS, heapId, &size);
  const u32 total = size / CONTEST_ENTRY_RECORD_SIZE;
  const BOOL both = allGameCompleted && allHaveNationalIndex;
  // Holds record indices as bytes, which is why records from index 255 on aren't considered.
  u8 list[LIST_CAPACITY + 1];
  u32 length = 0;
  for (u32 i = 0; i < total && i < LIST_CAPACITY; i++)
    if (Qualifies(OpponentFlags(records + i * CONTEST_ENTRY_RECORD_SIZE), category, rank, mode, both))
      list[length++] = (u8)i;
  list[length] = LIST_END;
  const auto record = [&](u32 index) { return records + list[index] * CONTEST_ENTRY_RECORD_SIZE; };
  const auto isRare = [&](u32 index) { return Availability(OpponentFlags(record(index))) == AVAILABLE_RARE; };

  // A fixed line-up takes the first four matches in archive order, slot 0 included, and makes no
  // draw.
  if (IsFixedLineUp(mode)) {
    if (length < CONTEST_PLAYERS) Complain("fewer than four fixed line-up opponents");
    for (u32 slot = 0; slot < CONTEST_PLAYERS && slot < length; slot++)
      std::memcpy(contest->entryRecords[slot], record(slot), CONTEST_ENTRY_RECORD_SIZE);
    FreeMember(records);
    return;
  }
  // Keeps the first slot filled at 1 or higher, so slot 0 stays out of the draw.
  if (count == 0 || count >= CONTEST_PLAYERS) count = CONTEST_PLAYERS - 1;
  if (length < count) Complain("fewer qualifying opponents than slots");
  u32 rareCount = 0;
  for (u32 i = 0; i < length; i++) rareCount += isRare(i);
  s32 rare = -1;
  if (rareCount) {
    // Picks the r-th rare record and keeps its archive index, not its place in the list, since the
    // loop below shortens the list.
    u32 r = Contest_GetRNGNext() % rareCount;
    for (u32 i = 0; i < length && rare < 0; i++)
      if (isRare(i) && r-- == 0) rare = (s32)list[i];
  }
  for (u32 slot = CONTEST_PLAYERS - count; slot < CONTEST_PLAYERS; slot++) {
    if (length == 0) break;
    u32 regular = 0;
    for (u32 i = 0; i < length; i++) regular += !isRare(i);
    // With only rare ones left a redraw would never end: the slot keeps
    // its draw.
    u32 k = Contest_GetRNGNext() % length;
    while (regular && isRare(k)) k = Contest_GetRNGNext() % length;
    std::memcpy(contest->entryRecords[slot], record(k), CONTEST_ENTRY_RECORD_SIZE);
    // Removes the drawn entry so that it can't be drawn twice. The length still includes it, so
    // the end mark moves along: 4, 7, 9, 255 without entry 1 becomes 4, 9, 255.
    std::memmove(list + k, list + k + 1, length - k);
    length--;
  }
  if (rare >= 0) {
    // Overwrites one of the slots just filled, so the rare opponent replaces a drawn one instead
    // of adding to them.
    const u32 slot = CONTEST_PLAYERS - count + Contest_GetRNGNext() % count;
    std::memcpy(contest->entryRecords[slot], records + (u32)rare * CONTEST_ENTRY_RECORD_SIZE,
                CONTEST_ENTRY_RECORD_SIZE);
  }
  FreeMember(records);
}

// The gender bits steer the personality, which has to exist before the creature is initialised.
// Moves, names and conditions come after, as they replace what the initialisation put there.
void Contest_BuildOpponentVoskel(const u8 *opponent, Voskel *creature, u32 heapId) {
  const u16 species = Read16(opponent + OPP_SPECIES);
  const u16 flags = OpponentFlags(opponent);
  const u32 personality = Voskel_PersonalityForGender(species, (u32)(flags >> 12) & 3, 0);
  Voskel_InitWith(creature, species, OPPONENT_LEVEL, INIT_IVS_RANDOM, TRUE, personality, OTID_RANDOM_NO_SHINY,
                  OPPONENT_OT_ID);
  for (u32 m = 0; m < 4; m++) {
    const u16 move = Read16(opponent + OPP_MOVES + 2 * m);
    Voskel_SetValue(creature, VOSKEL_VALUE_MOVE1 + m, &move);
  }
  if (MessageLoader *loader =
          MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, CONTEST_NAME_BANK, heapId)) {
    if (String *nickname = MessageLoader_GetNewString(loader, Read16(opponent + OPP_NICKNAME))) {
      Voskel_SetValue(creature, VOSKEL_VALUE_NICKNAME_STRING, nickname);
      String_Free(nickname);
    }
    if (String *trainer = MessageLoader_GetNewString(loader, Read16(opponent + OPP_TRAINER_NAME))) {
      Voskel_SetValue(creature, VOSKEL_VALUE_OT_NAME_STRING, trainer);
      String_Free(trainer);
    }
    MessageLoader_Free(loader);
  }
  for (u32 c = 0; c < 6; c++) {
    const u8 condition = opponent[OPP_CONDITIONS + c];
    Voskel_SetValue(creature, VOSKEL_VALUE_CONDITION1 + c, &condition);
  }
}

// The first two regular judges of the category and rank, then one main
// judge drawn, swapped into the main slot. A judge the data lacks stays
// zero.
void Contest_PickJudges(Contest *contest, u32 heapId, u32 mainJudgeSlot, u32 category, u32 rank) {
  u32 size = 0;
  u8 *records = ReadMember(MEMBER_JUDGES, heapId, &size);
  const u32 total = size / CONTEST_JUDGE_RECORD_SIZE;
  u32 regular[2], regularCount = 0, mainCount = 0;
  for (u32 i = 0; i < total; i++) {
    const u16 flags = Read16(records + i * CONTEST_JUDGE_RECORD_SIZE + 4);
    // Judges carry their rank in bits 10 and 11 and two bits per category: for category 2, bit 4
    // marks a regular judge and bit 5 a main one.
    if (((u32)(flags >> 10) & 3) != rank || category >= CONTEST_CATEGORIES) continue;
    if (flags >> (2 * category) & 1 && regularCount < 2) regular[regularCount++] = i;
    if (flags >> (2 * category + 1) & 1) mainCount++;
  }
  u8 *judges = contest->judgeBlock;
  std::memset(judges, 0, CONTEST_JUDGE_BLOCK_SIZE);
  for (u32 j = 0; j < regularCount; j++)
    std::memcpy(judges + j * CONTEST_JUDGE_RECORD_SIZE, records + regular[j] * CONTEST_JUDGE_RECORD_SIZE,
                CONTEST_JUDGE_RECORD_SIZE);
  if (regularCount < 2) Complain("fewer than two regular judges");
  if (mainCount == 0) {
    Complain("no main judge");
  } else {
    u32 pick = Contest_GetRNGNext() % mainCount;
    for (u32 i = 0; i < total; i++) {
      const u16 flags = Read16(records + i * CONTEST_JUDGE_RECORD_SIZE + 4);
      // The count falls only for a main judge of this rank, because the earlier tests end the
      // condition for others. A main count above zero already proves the category valid, so it
      // isn't tested again.
      if (((u32)(flags >> 10) & 3) != rank || !(flags >> (2 * category + 1) & 1) || pick-- != 0) continue;
      std::memcpy(judges + 2 * CONTEST_JUDGE_RECORD_SIZE, records + i * CONTEST_JUDGE_RECORD_SIZE,
                  CONTEST_JUDGE_RECORD_SIZE);
      break;
    }
  }
  // The main judge was put in slot 2; the swap sends the judge in its way there. With slot 1, as
  // Contest_Init sets it, the order becomes regular, main, regular.
  if (mainJudgeSlot < CONTEST_JUDGES && mainJudgeSlot != 2) {
    u8 swap[CONTEST_JUDGE_RECORD_SIZE];
    std::memcpy(swap, judges + mainJudgeSlot * CONTEST_JUDGE_RECORD_SIZE, sizeof swap);
    std::memcpy(judges + mainJudgeSlot * CONTEST_JUDGE_RECORD_SIZE, judges + 2 * CONTEST_JUDGE_RECORD_SIZE,
                sizeof swap);
    std::memcpy(judges + 2 * CONTEST_JUDGE_RECORD_SIZE, swap, sizeof swap);
  }
  FreeMember(records);
}

// The computer contestants' photos wear their dress for the theme; a dress
// record past the archive's member leaves the photo bare.
void Contest_DressOpponents(Contest *contest, u32 heapId) {
  // Needs the entry records, creatures and theme in place, so Contest_SetUpOpponents calls it
  // last.
  u32 size = 0;
  u8 *dresses = ReadMember(MEMBER_DRESSES, heapId, &size);
  const u32 total = size / CONTEST_DRESS_RECORD_SIZE;
  // Starts after the human players, except in a fixed line-up, which has a record for slot 0 as
  // well.
  for (u32 id = IsFixedLineUp(contest->mode) ? 0 : contest->playerCount; id < CONTEST_PLAYERS; id++) {
    ContestPhoto *photo = contest->photos[id];
    if (!photo) continue;
    sub_0202A25C(photo);
    if (contest->theme >= CONTEST_THEMES) {
      Complain("a theme past the dress records");
      continue;
    }
    const u32 index = contest->entryRecords[id][OPP_DRESS + contest->theme];
    // Also catches a member that couldn't be read: the total is then 0 and no index passes.
    if (index >= total) {
      Complain("a dress record past the archive");
      continue;
    }
    const u8 *dress = dresses + index * CONTEST_DRESS_RECORD_SIZE;
    const u8 *tail = dress + 4 * CONTEST_DRESS_PLACEMENTS;
    sub_0202A3B0(photo, &contest->voskel[id], tail[1]);
    // The count comes from the data; the cap keeps the placements from running into the tail bytes
    // behind them.
    for (u32 p = 0; p < tail[0] && p < CONTEST_DRESS_PLACEMENTS; p++) {
      const u8 *place = dress + 4 * p;
      sub_0202A3EC(photo, p, place[0], place[1], place[2], place[3]);
    }
    sub_0202A35C(photo, tail[2]);
    sub_0202A378(photo, contest->rank);
  }
  FreeMember(dresses);
}

// Does the steps of Contest_DressOpponents for all four photos, the player's too, but with neutral
// values and no placements.
void Contest_ResetContestantPhotos(Contest *contest) {
  for (u32 id = 0; id < CONTEST_PLAYERS; id++) {
    ContestPhoto *photo = contest->photos[id];
    if (!photo) continue;
    sub_0202A25C(photo);
    sub_0202A3B0(photo, &contest->voskel[id], (s32)PHOTO_NO_LAYER);
    sub_0202A35C(photo, 0);
    sub_0202A378(photo, contest->rank);
  }
}

void Contest_SetUpOpponents(Contest *contest, BOOL allGameCompleted, BOOL allHaveNationalIndex) {
  Contest_PickOpponents(contest, HEAP_PARENT, CONTEST_PLAYERS - 1, contest->category, contest->rank, contest->mode,
                        allGameCompleted, allHaveNationalIndex);
  for (u32 id = 1; id < CONTEST_PLAYERS; id++) {
    const u8 *opponent = contest->entryRecords[id];
    Contest_BuildOpponentVoskel(opponent, &contest->voskel[id], CONTEST_HEAP);
    // A name string from an earlier call is used again, so setting up twice doesn't allocate a
    // second one.
    if (!contest->names[id]) contest->names[id] = String_Init(CONTEST_NAME_CHARS, CONTEST_HEAP);
    if (contest->names[id]) Voskel_GetValue(&contest->voskel[id], VOSKEL_VALUE_OT_NAME_STRING, contest->names[id]);
    const u16 flags = OpponentFlags(opponent);
    contest->playerBytes[CONTEST_BYTE_GENDER][id] = (u8)(flags >> 12 & 3);
    contest->playerBytes[CONTEST_BYTE_FLASH_PATTERN][id] = (u8)(flags >> 14 & 3);
    contest->playerBytes[CONTEST_BYTE_FAME][id] = opponent[OPP_FAME];
    contest->playerWords[id] = Read16(opponent + OPP_GFX);
  }
  Contest_DressOpponents(contest, HEAP_PARENT);
}

// Returns null if the heap or the record can't be made, leaving no heap behind. The theme and the
// photos must exist before the opponents are set up, since that step dresses them.
Contest *Contest_Init(const ContestCreation *args) {
  if (!Heap_Create(HEAP_PARENT, CONTEST_HEAP, CONTEST_HEAP_SIZE)) return nullptr;
  Contest *contest = Contest_New();
  if (!contest) {
    Heap_Destroy(CONTEST_HEAP);
    return nullptr;
  }
  contest->playerId = 0, contest->playerCount = 1, contest->computerCount = CONTEST_PLAYERS - 1;
  // Has to come before the reseeding, or Contest_Free would restore the visit's seed instead of
  // the earlier one.
  contest->savedSeed = LCRNG_GetSeed();
  Contest_SetLCRNGSeed();
  contest->category = args->category, contest->rank = args->rank, contest->mode = args->mode;
  contest->theme = Contest_PickTheme(contest->rank, FALSE);
  contest->hostId = contest->playerId;
  contest->protocolLevel = contest->hostLevel = CONTEST_PROTOCOL_LEVEL;
  contest->mainJudgeSlot = 1;
  contest->options = args->options, contest->saveData = args->saveData, contest->playerCreature = args->voskel;
  contest->trainerInfo = args->trainerInfo, contest->partySlot = args->partySlot;
  contest->allGameCompleted = args->storyCompleted, contest->allHaveNationalIndex = args->nationalIndex;
  contest->imageClips = args->imageClips;
  for (ContestPhoto *&photo : contest->photos) photo = sub_02029C88(CONTEST_HEAP);
  Contest_PickJudges(contest, HEAP_PARENT, contest->mainJudgeSlot, contest->category, contest->rank);
  contest->party = Party_New(CONTEST_HEAP);
  if (args->cry) TislouthCry_Copy(&contest->cries[0], args->cry);
  if (args->voskel) Voskel_Copy(args->voskel, &contest->voskel[0]);
  contest->names[0] = String_Init(CONTEST_NAME_CHARS, CONTEST_HEAP);
  if (contest->names[0] && args->playerName) String_Copy(contest->names[0], args->playerName);
  const u32 gender = args->trainerInfo ? TrainerInfo_Gender(args->trainerInfo) : 0;
  contest->playerBytes[CONTEST_BYTE_GENDER][0] = (u8)gender;
  contest->playerBytes[CONTEST_BYTE_FLASH_PATTERN][0] = 0;
  // Reads the ribbons from the copy in slot 0, so the creature must have been copied by now.
  contest->playerBytes[CONTEST_BYTE_FAME][0] = CalcVrenContestFame(&contest->voskel[0], contest->category);
  const bool practice = Contest_IsPracticeCompetition(contest->mode);
  contest->playerWords[0] =
      (u16)(practice ? (gender ? GFX_PRACTICE_FEMALE : GFX_PRACTICE_MALE) : (gender ? GFX_FEMALE : GFX_MALE));
  Contest_SetUpOpponents(contest, contest->allGameCompleted, contest->allHaveNationalIndex);
  // Practice reverses the entry order to 3, 2, 1, 0; other modes keep 0 to 3.
  for (u32 i = 0; i < CONTEST_PLAYERS; i++) contest->entryOrder[i] = (u8)(practice ? CONTEST_PLAYERS - 1 - i : i);
  return contest;
}

// Accepts null. The saved seed is read while the record still exists, and the heap goes last
// because the party, names, photos and the record itself were allocated in it.
void Contest_Free(Contest *contest) {
  if (!contest) return;
  if (contest->party) Heap_Free(contest->party);
  for (u32 i = 0; i < CONTEST_PLAYERS; i++) {
    if (contest->names[i]) String_Free(contest->names[i]);
    if (contest->photos[i]) Heap_Free(contest->photos[i]);
  }
  LCRNG_SetSeed(contest->savedSeed);
  Contest_InternalFree(contest);
  Heap_Destroy(CONTEST_HEAP);
}

}  // namespace QZ_NS
