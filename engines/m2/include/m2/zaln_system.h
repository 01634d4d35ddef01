// The world tournament's run record, its catalogue of tournaments, styles
// and trainers, the party draws and the trainer list's parameter.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/zaln.h"

namespace QZ_NS {

// Keeps one tournament run in a single ZalnSystem record: the eight entrants, the match results,
// the rules and the parties. Catalogue functions turn a tournament or style number into its
// settings, and the loaded trainer rows describe the opponents to choose from. The party draws
// pass a filter, a candidate list and a random context from call to call, so the order of the
// draws affects their outcome. The setup structures near the end give a screen its own layout of
// entrants and matches in place of the run record.
struct QJL_ArcTool;
struct QJL_StrBuf;
struct ZalnSave;

enum : u32 {
  ZALN_ENTRANTS = 8,
  // Four first-round matches and two semifinals make six. An eight-seat knockout has seven
  // matches, so the final has no element in an array of this size.
  ZALN_MATCHES = 6,
  ZALN_PICKS = 6,
  ZALN_STYLES = 4,
  ZALN_TYPES = 17,
  // Equal to the type count, so types run from 0 to 16 and 17 must be ruled out before a type
  // indexes a 17-entry table.
  ZALN_TYPE_NONE = 17,
  ZALN_RECORD_NONE = 29,
  ZALN_KIND_PLAYER = 3,
  ZALN_TRAINER_ARCS = 10,
  ZALN_DOWNLOADED_CLASSES = 30,
  ZALN_TRAINER_ROW = 16,
  ZALN_ARC_TRAINERS = 247,
  ZALN_ARC_RENTALS = 257,
  ZALN_MSG_TOURNAMENT = 405,
  ZALN_MSG_TRAINER_NAMES = 409,
  ZALN_MSG_CLASS_NAMES = 410,
  ZALN_DOWNLOAD_BYTES = 4628,
  ZALN_DOWNLOAD_NAME = 10,
  // Counts characters, not bytes: with 16-bit characters the name takes 74 bytes, from offset 10
  // up to 84.
  ZALN_DOWNLOAD_NAME_CHARS = 37,
  ZALN_DOWNLOAD_REG_PARAMS = 456,
  ZALN_DOWNLOAD_BANNED_SPECIES = 464,
  ZALN_DOWNLOAD_BANNED_ITEMS = 546,
  ZALN_DOWNLOAD_STYLE = 623,
  ZALN_DOWNLOAD_SPECIAL = 624,
  ZALN_DOWNLOAD_TYPE = 625,
  ZALN_DOWNLOAD_MOVE = 626,
  ZALN_FILTER_SLOTS = 12,
  ZALN_FILE_FREE = 0xFFFF,
  ZALN_CANDIDATE_BYTES = 16,
};

struct ZalnEntrant {
  // These bit-fields of 3, 1, 3 and 1 bits fill one byte. A value that is too wide is cut
  // silently: a rank of 8 would be stored as 0.
  u8 kind : 3;
  u8 sex : 1;
  u8 rank : 3;
  u8 hasSpecial : 1;
  u8 type;
  u8 trainerId;
  // Six bits hold 0 to 63, enough for the five-bit value of a trainer row, which is at most 31.
  // The two bits left limit downloadIndex to 0 to 3.
  u8 iv : 6;
  u8 downloadIndex : 2;
  u16 objCode;
  u16 trainerClass : 12;
  u16 battleFlags : 4;
  // Assigning one entrant to another copies these pointers and not the text, so both would then
  // share the same buffers.
  QJL_StrBuf *name;
  QJL_StrBuf *className;
};

struct ZalnMatchResult {
  u8 firstWon;
  u8 score;
};

struct ZalnExtraRule {
  u8 type;
  u8 flag;
  u16 bannedMove;
};

struct ZalnDownloadData {
  u8 bytes[ZALN_DOWNLOAD_BYTES];
};

struct ZalnTrainerRow {
  u8 type;
  u8 sex;
  u16 objCode;
  u8 trainerClass;
  u8 members;
  u8 tournament;
  u8 typeOfTypeTournament;
  // For example 0xFA splits into rank 2 (0xFA & 7) and individual value 31 (0xFA >> 3).
  u8 rankIv;  // bits 0-2 rank, 3-7 individual value
  u8 unused;
  u16 music;
  u16 secondMusic;
  u16 special;
};
static_assert(sizeof(ZalnTrainerRow) == ZALN_TRAINER_ROW, "a tournament trainer's row");

// The loaded table: its row count, then the member's bytes.
struct ZalnTrainers {
  u32 count;
  // Row n starts at byte 4 + 16n, so a table of three rows needs 4 + 48 = 52 bytes. Indexes are
  // bounded by count, not by the declared length of one.
  ZalnTrainerRow rows[1];
};

struct ZalnBattleStyle {
  u16 name;
  u8 count;
  u8 unused;
  u32 battleMode;
};
static_assert(sizeof(ZalnBattleStyle) == 8, "a battle style's row");

struct ZalnSystem {
  u16 heapId;
  u32 clearRoundSlots;
  ZalnTrainers *trainers;
  u32 tournament;
  u32 style;
  u32 category;
  u32 round;
  u8 type;
  u8 downloadSlot;
  u8 season;
  u64 seed;
  ZalnEntrant entrants[ZALN_ENTRANTS];
  ZalnMatchResult matches[ZALN_MATCHES];
  Regulation regulation;
  ZalnExtraRule extraRule;
  u32 downloadValid;
  // Follows a u32, so the block starts on a four-byte boundary and an even offset such as
  // ZALN_DOWNLOAD_MOVE (626) is aligned for a 16-bit read.
  ZalnDownloadData download;
  u8 useBattleBox;
  VoskParty *battleBoxParty;
  u8 picks[ZALN_PICKS];
  u16 pickResult[2];
  VoskParty *playerParty;
  VoskParty *opponentParty;
  VoskParty *entryParty;
  u8 battlePicks[4];
  ZalnPartyList *partyList;
  QJL_StrBuf *lines[2];
  u8 roundRemaining[3];
  u16 *resultVar;
  u32 rentalMode;
};

// ---- the catalogue
u32 ZalnTournament_GetKind(u32 tournament);
u32 ZalnTournament_GetTrainerArc(u32 tournament);
u32 ZalnTournament_GetBattlePoints(u32 tournament, u32 style);
u32 ZalnTournament_FromRecord(u32 record);
void ZalnTournament_LoadWinCounts(GameData *gd, u16 *counts);
// Judges by counts that ZalnTournament_LoadWinCounts has to fill first. One load can serve tests
// of several tournaments until the wins change.
BOOL ZalnTournament_IsOpenByCounts(GameData *gd, u32 tournament, const u16 *counts);
u32 ZalnStyle_GetIndex(u32 style);
u32 ZalnStyle_Clamp(u32 style);
u32 ZalnStyle_GetVoskelCount(u32 style);
u32 ZalnStyle_GetBattleMode(u32 style);
void ZalnStyle_LoadName(u32 style, QJL_StrBuf *out);
void ZalnTrainers_Get(ZalnTrainers *table, u32 row, ZalnTrainerRow *out);
void ZalnTool_LoadTrainerName(HeapID heap, u32 n, QJL_StrBuf *out);
void ZalnTool_LoadTrainerClassName(HeapID heap, u32 n, QJL_StrBuf *out);
u32 ZalnTool_GetDownloadedTrainerClass(u32 appearance);
u32 ZalnTool_GetPartyMainType(VoskParty *party, u64 seed);

// ---- the run record
void ZalnSystem_SetResultVar(ZalnSystem *system, u16 *var);
u16 *ZalnSystem_GetResultVar(ZalnSystem *system);
u64 ZalnSystem_GetSeed(ZalnSystem *system);
ZalnEntrant *ZalnSystem_GetEntrant(ZalnSystem *system, u32 seat);
ZalnExtraRule *ZalnSystem_GetExtraRule(ZalnSystem *system);
u32 ZalnSystem_GetOpponentSeat(ZalnSystem *system);
u32 ZalnEntrant_GetKind(ZalnEntrant *entrant);
u32 ZalnEntrant_GetRank(ZalnEntrant *entrant);
u32 ZalnEntrant_GetIv(ZalnEntrant *entrant);
u32 ZalnEntrant_GetDownloadIndex(ZalnEntrant *entrant);
u32 ZalnEntrant_GetTrainerId(ZalnEntrant *entrant);
BOOL ZalnEntrant_HasSpecialVoskel(ZalnEntrant *entrant);
void ZalnEntrant_GetName(ZalnEntrant *entrant, QJL_StrBuf *out);
void ZalnEntrant_Init(ZalnEntrant *entrant, HeapID heap);
void ZalnEntrant_Free(ZalnEntrant *entrant);
u32 GetQWTSeason(void *tournament);
void ZalnBattle_GetBattleMusic(ZalnSystem *system, u16 *music, u16 *victory);

// ---- the party draws
struct ZalnPartyFilter {
  u32 allowRepeatSpecies;
  // A pointer carries no length, so each list needs its capacity here. The add functions return
  // nothing, so a caller is not told whether an entry found room.
  u16 speciesCap, itemCap, fileCap;
  u16 *species;
  u16 *items;
  u16 *files;
};

struct ZalnPartyChoice {
  u8 available;
  u16 file;
  // Starts at offset 4, after the flag, a padding byte and the file number, so the choices lie 20
  // bytes apart although a record is 16.
  u8 record[ZALN_CANDIDATE_BYTES];
};

struct ZalnPartyChoices {
  u16 count;
  ZalnPartyChoice *choices;
};

ZalnPartyFilter *ZalnPartyFilter_Create(HeapID heap, u32 tournament);
void ZalnPartyFilter_Free(ZalnPartyFilter *filter);
void ZalnPartyFilter_AddSpecies(ZalnPartyFilter *filter, u32 species);
void ZalnPartyFilter_AddItem(ZalnPartyFilter *filter, u32 item);
void ZalnPartyFilter_AddFile(ZalnPartyFilter *filter, u32 file);
BOOL ZalnPartyFilter_Excludes(const ZalnPartyFilter *filter, u32 species, u32 item, u32 file);
ZalnPartyChoices *ZalnPartyChoices_Load(HeapID heap, u32 archive, u32 count, const u16 *files);
void ZalnPartyChoices_Free(ZalnPartyChoices *choices);
u32 ZalnPartyChoices_Filter(ZalnPartyChoices *choices, const ZalnPartyFilter *filter);
u32 ZalnPartyChoices_GetAvailable(const ZalnPartyChoices *choices, u32 n);
void ZalnPartyChoices_Take(ZalnPartyChoices *choices, ZalnPartyFilter *filter, u32 position);
// The random context moves on with each draw, so repeating a result takes the same seed and the
// same sequence of earlier draws.
void ZalnPartyChoices_Pick(u16 *out, ZalnPartyChoices *choices, u32 n, ZalnPartyFilter *filter,
                           MATHRandContext32 *rng);
u16 ZalnParty_Random(MATHRandContext32 *rng);
// The length of files is count, while n is how many to draw into out. Both are u32, so swapping
// them still compiles.
void ZalnParty_PickFiles(u16 *out, ZalnPartyFilter *filter, HeapID heap, u32 count, const u16 *files, u32 archive,
                         u32 n, MATHRandContext32 *rng);
u16 *ZalnParty_CreateRentalFiles(u32 tournament, u32 range, HeapID heap, u32 *outCount);
void ZalnParty_GetRentalFileRange(u32 tournament, u32 range, u16 *first, u16 *last);
void ZalnParty_MakeParty(ZalnSystem *system, VoskParty *party, u32 trainerIdNumber, u32 iv, u32 count,
                         const u16 *species);

// ---- the simulated matches and the lobby screens' parameters
struct ZalnSetupEntrant {
  QJL_StrBuf *name;
  u16 textureResource;
  u8 textureIndex;
  u8 sex;
  u8 rank;
  u8 type;
  u8 isPlayer;
};

struct ZalnSetupMatch {
  // Four bytes here but one in ZalnMatchResult, which makes a match 8 bytes instead of 2. Results
  // must be carried over field by field, not as a block.
  u32 firstWon;
  u8 scoreValue;
};

struct ZalnSetup {
  GameSystem *gameSystem;
  u32 stage;
  ZalnSetupEntrant entrants[ZALN_ENTRANTS];
  ZalnSetupMatch matches[ZALN_MATCHES];
  QJL_StrBuf *tournamentName;
  QJL_StrBuf *styleName;
  u32 useTransition;
};

struct PlayerInfo;
struct ZalnWinRecordParam {
  u32 mode;
  u16 *resultVar;
  ZalnSave *save;
  PlayerInfo *playerInfo;
  u8 open[ZALN_RECORDS];
};

struct ZalnDownloadParam {
  GameSystem *gameSystem;
  const u8 *received;  // the downloaded file's 12 tournaments (received mode)
  u32 mode;
  u16 *result1;
  u16 *result2;
};

void ZalnSystem_PlayFirstRounds(ZalnSystem *system, MATHRandContext32 *rng);
// The order of the entrants matters because firstWon refers to the first: swapping the arguments
// reverses its meaning.
void ZalnMatch_Play(ZalnMatchResult *result, MATHRandContext32 *rng, const ZalnEntrant *first,
                    const ZalnEntrant *second);
u32 ZalnMatch_GetTypeEffectiveness(u32 attackType, u32 defendType);
void ZalnSetup_Free(void *setup);
void ZalnSetup_SetEntrant(HeapID heap, GameData *gd, ZalnSetupEntrant *out, const ZalnEntrant *entrant);
void ZalnSetup_SetMatches(ZalnSystem *system, ZalnSetup *setup);
void ZalnSetup_LoadActorConfig(QJL_ArcTool *archive, u32 objCode, u8 *textureIndex, u16 *textureResource);
u32 ZalnSetup_GetTextureIndex(u32 animSet);
void ZalnSetup_FreeWinRecordParam(void *param);
void ZalnSetup_FreeDownloadParam(void *param);

}  // namespace QZ_NS
