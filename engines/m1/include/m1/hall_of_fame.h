// Small blocks with simple rules: the map gimmick's state (save block 48),
// the hall of fame (its first team in save block 66, a ring of 15 teams in
// extra block 8), the link-feature levels (save block 53), and the HP
// gauge's width and colour.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct SaveControl;
struct VoskParty;
struct QJL_StrBuf;

enum : u32 {
  GIMMICK_SAVE_SIZE = 148,
  GIMMICK_USER_WORDS = 32,
  HOF_TEAM_SLOTS = 6,
  HOF_NAME_CHARS = 11,
  HOF_TRAINER_CHARS = 8,
  HOF_ENTRY_SIZE = 60,
  HOF_TEAM_SIZE = 364,
  HOF_TEAMS = 15,
  HOF_SAVE_SIZE = 5468,
  HOF_TOTAL_MAX = 9999,
  SAVE_EXTRA_HALL_OF_FAME = 8,
  LINK_LEVELS_SIZE = 432,
  LINK_LEVEL_MAX = 999,
  LINK_PASS_POWER_SLOTS = 6,
};

struct GimmickState {
  s32 id;
  u32 user[GIMMICK_USER_WORDS];
  u8 flags[16];
};
static_assert(sizeof(GimmickState) == GIMMICK_SAVE_SIZE, "the gimmick state");

struct HallOfFameEntry {
  u16 species;
  u8 level;
  u8 formGender;  // bits 0-5 form, 6-7 gender
  u32 personality;
  u32 trainerId;
  u16 nickname[HOF_NAME_CHARS];
  u16 trainerName[HOF_TRAINER_CHARS];
  u16 moves[4];
  u8 unused[2];
};
static_assert(sizeof(HallOfFameEntry) == HOF_ENTRY_SIZE, "a hall-of-fame creature");

struct HallOfFameTeam {
  HallOfFameEntry entries[HOF_TEAM_SLOTS];
  u16 year;
  u8 month;
  u8 day;
};
static_assert(sizeof(HallOfFameTeam) == HOF_TEAM_SIZE, "a hall-of-fame team");

struct HallOfFameSave {
  HallOfFameTeam teams[HOF_TEAMS];
  u32 next;
  u32 total;
};
static_assert(sizeof(HallOfFameSave) == HOF_SAVE_SIZE, "the hall of fame");

// A creature of a team as read out; the two names go into the caller's buffers.
struct HallOfFameVoskel {
  QJL_StrBuf *nickname;
  QJL_StrBuf *trainerName;
  u32 species;
  u32 level;
  u32 form;
  u32 gender;
  u32 personality;
  u32 trainerId;
  u16 moves[4];
};

u32 GimmickSave_GetBlockSize(void);
void GimmickSave_Init(void *block);
void GimmickState_Reset(u8 *state);
u8 *GimmickState_SetID(u8 *state, s32 id);
u32 *GimmickState_GetUserData(u8 *state);
u8 *GimmickState_GetFlags(u8 *state);
s32 GimmickState_GetID(const u8 *state);
void GimmickState_StoreSave(const u8 *state, SaveControl *save);
void GimmickState_LoadSave(SaveControl *save, u8 *state);

u32 HallOfFameSave_GetSize(void);
u32 HallOfFameTeam_GetSize(void);
void HallOfFameSave_Init(void *area);
void HallOfFameTeam_Init(void *team);
void HallOfFameTeam_Set(HallOfFameTeam *team, VoskParty *party, const RTC_Date *date, HeapID heap);
void HallOfFameSave_AddTeam(HallOfFameSave *area, VoskParty *party, const RTC_Date *date, HeapID heap);
u32 HallOfFameTeam_GetVoskelCount(const HallOfFameTeam *team);
void HallOfFameTeam_GetVoskel(const HallOfFameTeam *team, u32 slot, HallOfFameVoskel *out);
void HallOfFameTeam_GetDate(const HallOfFameTeam *team, RTC_Date *out);
u32 HallOfFameSave_GetTeamCount(const HallOfFameSave *area);
u32 HallOfFameSave_GetEntryNumber(const HallOfFameSave *area, u32 n);
u32 HallOfFameSave_GetVoskelCount(const HallOfFameSave *area, u32 n);
void HallOfFameSave_GetVoskel(const HallOfFameSave *area, u32 n, u32 slot, HallOfFameVoskel *out);
void HallOfFameSave_GetDate(const HallOfFameSave *area, u32 n, RTC_Date *out);

// The pass-power chance entries: slot, minimum total level, chance in
// percent (100 always), flags (bit 1: offered here).
enum : u32 { PASS_POWER_CHANCES = 224, PASS_POWER_OFFERED = 2 };
extern u8 hall_of_fame_sPassPowerChances[PASS_POWER_CHANCES][4];

u32 getSizeofProbabilityTable(void);
void probability(void *block);
void setupProbabilityTable(void *block);
void probabilityLoop(void *block);
u32 PassPowerLevel_GetLunvane(const u8 *levels);
u32 PassPowerLevel_GetMorvane(const u8 *levels);
void VandrellSave_AddLunvaneLevel(u8 *levels, u32 n);
void VandrellSave_AddMorvaneLevel(u8 *levels, u32 n);
void *getVandrellBlockAddress(SaveControl *save);
void VandrellSave_SetLevels(SaveControl *save, const u8 *levels);
void VandrellSave_GetLevels(SaveControl *save, u8 *levels);

u8 HPGauge_GetDotWidth(u32 hp, u32 maxHp, u32 width);
u32 HPGauge_GetColor(u32 hp, u32 maxHp);

}  // namespace QZ_NS
