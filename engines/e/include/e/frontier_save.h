// The battle facilities' block (19): statistics kept alone or per roster
// friend, the challenge in progress, the tower's records and downloaded
// rooms, and the facilities' streak flags. The game works on one resident
// copy of the block, taken at a load and given back before a write.
#pragma once
#include "base/qz_types.h"

#include "e/mail_msg.h"

// Fixes the saved layout of the facilities and declares the calls that read and change it.
// Save_Frontier_GetStatic gives the whole block, while further getters give a pointer to one part,
// such as a challenge record, the tower's data, its rooms or a facility's flags, and the caller
// passes that pointer on to the part's own calls. Many parts travel as bare u8 pointers, so the
// caller has to keep each record with its own family of calls. The hall's win records lie apart
// from this block and are loaded and written with statuses of their own.
struct RTC_Date;

namespace QZ_NS {

struct SaveData;

enum : u32 {
  FRONTIER_SAVE_SIZE = 5672,
  FRONTIER_STATS = 100,
  FRONTIER_FLAG_WORDS = 12,
  FRONTIER_FRIENDS = 32,
  FRONTIER_FRIEND_STATS = 32,
  FRONTIER_CHALLENGE_SIZE = 116,
  // Lies outside the slots 0 to 31, so it can stand in a friendIndex for no friend at all.
  FRONTIER_NO_FRIEND = 255,
  FRONTIER_STAT_MAX = 9999,
  FRONTIER_TEAM_SIZE = 168,
  FRONTIER_TOWER_SENTENCES = 4,
  FRONTIER_OPPONENTS = 7,
  FRONTIER_MATCH_LIST_SIZE = 1020,
  FRONTIER_RANKS = 10,
  FRONTIER_ROOMS = 200,
};

struct FrontierTowerChallenge {
  // The four fields fill the byte exactly, so mode and partner index each go from 0 to 7. Partner
  // set, saved, mode 2 and partner index 3 give 1 + 2 + (2 << 2) + (3 << 5) = 107.
  u8 flags;  // bit 0 partner, bit 1 saved, bits 2-4 mode, bits 5-7 partner index
  u8 reserved;
  u8 battleNo;
  u8 tally1;
  u16 tally2;
  u16 tally3;
  u8 partySlots[4];
  u8 trainers[28];
  u32 seed;
  u8 partner[16];
};
static_assert(sizeof(FrontierTowerChallenge) == 60);

struct FrontierData {
  u16 battlePoints;
  u8 streak;
  u8 rank;
  u32 random;
  u16 flags;
  u16 counters[6];
  u16 rating;
  // The second team is stored before the first, so the two can't be taken as one array indexed by
  // team number.
  u8 team1[FRONTIER_TEAM_SIZE];
  u8 team0[FRONTIER_TEAM_SIZE];
};
static_assert(sizeof(FrontierData) == 360);

struct FrontierOpponentRecord {
  u8 team[FRONTIER_TEAM_SIZE];
  u16 name[8];
  u8 unused[16];
  u8 flags;  // bit 0: a default name; bit 1: which one
  u8 trainerClass;
  MailMsg sentences[3];
  u8 tail[2];
};
// The sentences start at byte 202, which is even but no multiple of four. With three of 8 bytes
// and the tail the record comes to 228, so a MailMsg that grew or needed 4-byte alignment would
// break the saved layout.
static_assert(sizeof(FrontierOpponentRecord) == 228);

struct FrontierRooms {
  u32 beatenDate;
  // 250 bytes are 2000 bits, one for each pair of 10 ranks and 200 rooms.
  u8 beaten[250];
  u8 teamsStored;
  u8 listStored;
  // Room and rank say where the stored teams came from, and the next pair does the same for the
  // list. They lie room first, while the calls below take the rank first.
  u8 teamsRoom;
  u8 teamsRank;
  u8 listRoom;
  u8 listRank;
  FrontierOpponentRecord opponents[FRONTIER_OPPONENTS];
  u8 matchList[FRONTIER_MATCH_LIST_SIZE];
};
static_assert(sizeof(FrontierRooms) == 2876);

struct FrontierSave {
  u16 stats[FRONTIER_STATS];
  u16 friendFlags[FRONTIER_FLAG_WORDS];
  u16 friendStats[FRONTIER_FRIENDS][FRONTIER_FRIEND_STATS];
  // Starts at byte 2272 of the block, a multiple of four. The 60-byte FrontierTowerChallenge fits
  // in it and holds a u32, so changes to the fields before this one must keep that alignment.
  u8 challenge[FRONTIER_CHALLENGE_SIZE];
  FrontierData tower;
  MailMsg towerSentences[FRONTIER_TOWER_SENTENCES];
  FrontierRooms rooms;
  u8 factoryFlags[4];
  u8 hallFlags[4];
  u8 castleFlags[4];
  u8 arcadeFlags[4];
};
// 200 + 24 + 2048 + 116 + 360 + 32 + 2876 + 16 = 5672 bytes. The block is kept in the save as it
// stands, so moving or resizing a field would misread existing saves.
static_assert(sizeof(FrontierSave) == FRONTIER_SAVE_SIZE);

// An opponent built from a downloaded record.
struct FrontierTrainer {
  u32 id;
  // Wider than the u8 in the downloaded record; with pad it puts the name at byte 8.
  u16 trainerClass;
  u16 pad;
  u16 name[8];
  MailMsg sentences[3];
  u8 team[FRONTIER_TEAM_SIZE];
};
static_assert(sizeof(FrontierTrainer) == 216);

// ---------------------------------------------------------------- the block and its statistics

FrontierSave *Save_Frontier_GetStatic(SaveData *save);
// The block has 100 plain statistics but only 32 for each friend, so the range an id may take
// depends on which of the two tables it reaches.
u16 FrontierSave_GetStat(FrontierSave *frontier, u32 id, u32 friendIndex);
u16 sub_02031108(FrontierSave *frontier, u32 id, u32 friendIndex, u16 value);
void sub_02031228(FrontierSave *frontier, u32 id, u32 friendIndex, s32 delta);
void sub_02031248(FrontierSave *frontier, u32 id, u32 friendIndex, s32 delta);
u16 sub_0203126C(FrontierSave *frontier, u32 id, u32 friendIndex, u16 value);
void sub_02031188(FrontierSave *frontier);
void sub_020311AC(FrontierSave *frontier, u32 slot);
void sub_02031214(FrontierSave *frontier, u32 slot, u32 unused);

// The streak flags: factory, hall, castle, arcade.
u8 *sub_02030AE8(SaveData *save);
u8 *sub_02030C5C(SaveData *save);
u8 *sub_02030E08(SaveData *save);
u8 *sub_02030FA0(SaveData *save);
// The four readers and four setters of the streak flags have the same shapes, and each record is a
// plain u8 pointer. The compiler won't notice a hall record passed to a factory call.
u32 sub_02030AD4(const u8 *record, u32 selector, u32 bit, u32 unused);
u32 sub_02030CA0(const u8 *record, u32 selector, u32 bit, u32 unused);
u32 sub_02030E58(const u8 *record, u32 selector, u32 bit, u32 unused);
u32 sub_02030FE4(const u8 *record, u32 selector, u32 bit, u32 unused);
// The setters take the new value through a pointer, while the readers return it as a u32.
void sub_02030AA4(u8 *record, u32 selector, u32 bit, u32 unused, const u8 *value);
void sub_02030C6C(u8 *record, u32 selector, u32 bit, u32 unused, const u8 *value);
void sub_02030E18(u8 *record, u32 selector, u32 bit, u32 unused, const u8 *value);
void sub_02030FB0(u8 *record, u32 selector, u32 bit, u32 unused, const u8 *value);
void sub_02030A98(u8 *record);
void sub_02030C50(u8 *record);
void sub_02030DFC(u8 *record);
void sub_02030F94(u8 *record);

// ---------------------------------------------------------------- the challenge records

u8 *sub_0203094C(SaveData *save);
void sub_02030940(u8 *record);
u32 sub_02030A24(const u8 *record, u32 selector, u32 i, u32 unused);
void sub_02030978(u8 *record, u32 selector, u32 i, const void *value);
u32 sub_0203095C(const u8 *record);
void sub_02030964(u8 *record, u32 flag);

u8 *sub_02030B04(SaveData *save);
void sub_02030AF8(u8 *record);
// This reader has no fourth argument but its setter does, so the setter's value still comes last,
// after the unused one.
u32 sub_02030B88(const u8 *record, u32 selector, u32 i);
void sub_02030B30(u8 *record, u32 selector, u32 i, u32 unused, const void *value);
u32 sub_02030B14(const u8 *record);
void sub_02030B1C(u8 *record, u32 flag);

u8 *sub_02030CC8(SaveData *save);
void sub_02030CBC(u8 *record);
// Here the fourth argument is a second index, where the other three families leave it unused or
// out.
u32 sub_02030D84(const u8 *record, u32 selector, u32 i, u32 j);
void sub_02030CF4(u8 *record, u32 selector, u32 i, u32 j, const void *value);
u32 sub_02030CD8(const u8 *record);
void sub_02030CE0(u8 *record, u32 flag);

u8 *sub_02030E88(SaveData *save);
void sub_02030E7C(u8 *record);
u32 sub_02030F34(const u8 *record, u32 selector, u32 i);
void sub_02030EB4(u8 *record, u32 selector, u32 i, u32 unused, const void *value);
u32 sub_02030E98(const u8 *record);
void sub_02030EA0(u8 *record, u32 flag);

// The hall's working values: 18 nibbles in 9 bytes.
u32 sub_02030BD0(u32 k, const u8 *bytes);
void sub_02030BF4(u32 k, u8 *bytes, u32 value);
void sub_02030C34(u8 *bytes);

// ---------------------------------------------------------------- the tower

u32 Date_EncodeParams(const RTC_Date *date);
u32 Date_DecodeYear(u32 code);
u32 Date_DecodeMonth(u32 code);
u32 Date_DecodeDay(u32 code);
u32 Date_DecodeWeek(u32 code);

FrontierTowerChallenge *sub_0202D908(SaveData *save);
FrontierData *Save_FrontierData_Get(SaveData *save);
FrontierRooms *sub_0202D928(SaveData *save);
MailMsg *sub_0202D660(SaveData *save, u32 k);
void sub_0202D640(SaveData *save, u32 k, MailMsg *dest);

void sub_0202D234(FrontierTowerChallenge *challenge);
void sub_0202D240(FrontierData *data);
void sub_0202D254(MailMsg *sentences);
void sub_0202D274(FrontierRooms *rooms);
u32 sub_0202D230(void);

u32 sub_0202D284(const FrontierTowerChallenge *challenge, u32 attribute, void *dest);
void sub_0202D308(FrontierTowerChallenge *challenge, u32 attribute, const void *src);
void sub_0202D3B0(FrontierTowerChallenge *challenge, u32 a, u32 b, u32 c);
u32 sub_0202D3DC(const FrontierTowerChallenge *challenge);
void sub_0202D3E4(FrontierTowerChallenge *challenge, u32 flag);

u16 FrontierData_BattlePointAction(FrontierData *data, u32 amount, u32 operation);
u32 sub_0202D450(FrontierData *data, u32 operation);
u32 sub_0202D488(FrontierData *data, u32 operation);
u32 sub_0202D57C(FrontierData *data, u32 mode, u32 operation);
u32 sub_0202D5C4(FrontierData *data, u32 mode, u32 value);
u32 sub_0202D5DC(FrontierData *data, u32 flag, u32 operation);
void sub_0202D638(FrontierData *data, u32 value);
u32 sub_0202D63C(const FrontierData *data);
// A team is FRONTIER_TEAM_SIZE bytes, which the void pointer can't tell the compiler; the same
// holds for the buffer given to sub_0202D4DC.
void sub_0202D4B8(FrontierData *data, u32 which, const void *team);
void sub_0202D4DC(const FrontierData *data, u32 which, void *dest);
u32 sub_0202D4FC(FrontierData *data, const FrontierTowerChallenge *challenge);
u32 sub_0202D564(const FrontierData *data);
u32 sub_0202D568(const FrontierData *data);

void sub_0202D678(FrontierRooms *rooms, u32 rank, u32 room, const RTC_Date *today);
BOOL sub_0202D6F8(u32 stored, const RTC_Date *today);
BOOL sub_0202D720(FrontierRooms *rooms, u32 rank, u32 room, const RTC_Date *today);
void sub_0202D6DC(FrontierRooms *rooms);
void sub_0202D7C0(FrontierRooms *rooms, const void *records, u32 rank, u32 room);
void sub_0202D7F0(const FrontierRooms *rooms, u8 *dest);
u32 sub_0202D7B0(const FrontierRooms *rooms);
// The index picks one of the 7 stored opponents, 0 to 6.
void sub_0202D804(const FrontierRooms *rooms, FrontierTrainer *dest, u32 index);
void sub_0202D8A4(FrontierRooms *rooms, const void *list, u32 rank, u32 room);
void sub_0202D8D0(const FrontierRooms *rooms, u8 *dest);
u32 sub_0202D7B8(const FrontierRooms *rooms);
u8 *sub_0202D8E4(const FrontierRooms *rooms, u32 heapId);

// ---------------------------------------------------------------- the battle hall's win records

enum : u32 { HALL_RECORD_TABLES = 3, HALL_RECORD_SPECIES = 495 };

// Extra chunk 1: the best streak per species for three kinds of challenge.
struct BattleHallRecords {
  u32 key;
  // Indexed by species number, so 494 is the highest that fits; the last entry ends at byte 4 + 3
  // * 495 * 2 = 2974.
  u16 best[HALL_RECORD_TABLES][HALL_RECORD_SPECIES];
  // Fills the two bytes up to the multiple of four that key's alignment asks for, so the chunk has
  // no unnamed padding.
  u16 zero;
};
static_assert(sizeof(BattleHallRecords) == 2976);

BattleHallRecords *sub_020312C4(SaveData *save, u32 heapId, u32 *status);
u32 sub_020312CC(SaveData *save, BattleHallRecords *records);
u16 sub_020312E0(SaveData *save, const BattleHallRecords *records, u32 table, u32 species);
u16 sub_0203132C(BattleHallRecords *records, u32 table, u32 species, u32 value);
u16 sub_02031378(SaveData *save, BattleHallRecords *records, u32 table, u32 species, u32 value);
// Reading and writing the chunk can end differently, so each has its own status.
BOOL sub_020313C4(SaveData *save, u32 streakStat, u32 speciesStat, u32 friendIndex, u32 table, u32 heapId, u32 *status,
                  u32 *writeStatus);

} // namespace QZ_NS
