// The gimmick state, the hall of fame, the link-feature levels and the HP
// gauge. The hall of fame keeps a ring of 15 teams: the newest overwrites
// the oldest while the total keeps counting up to 9999.
#include "m1/hall_of_fame.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Keeps three kinds of saved state and does the sums for an HP bar, which stores nothing. A party
// goes through HallOfFameSave_AddTeam into HallOfFameTeam_Set, which packs its members into the
// ring slot named by `next`. The readers take `n` as an age, 0 being the newest, and Newest turns
// it back into a ring index. The gimmick state and the link levels are worked on in the caller's
// buffer and copied to or from their save blocks by separate calls.
enum : u32 {
  BLOCK_GIMMICK = 48,
  BLOCK_LINK_LEVELS = 53,
  // The two 16-bit levels sit at bytes 12 and 14, so they are the last four bytes of the 16-byte
  // record that is copied to and from the save.
  LINK_LEVELS_AT = 12,
  LINK_LEVEL_RECORD = 16,
  LINK_MARK_AT = 416,
  LINK_MARK = 48,
  // Creature parameters read into a team's entry.
  P_PERSONALITY = 0, P_SPECIES = 5, P_TRAINER_ID = 7, P_MOVE1 = 54, P_EGG = 76,
  P_GENDER = 110, P_FORM = 111, P_NICKNAME = 115, P_TRAINER_NAME = 141, P_LEVEL = 158,
};

QZ_MACHDATA u8 hall_of_fame_sPassPowerChances[PASS_POWER_CHANCES][4];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sPassPowerChances", hall_of_fame_sPassPowerChances, "u8*4")

// ---------------------------------------------------------------- gimmick
u32 GimmickSave_GetBlockSize(void) { return GIMMICK_SAVE_SIZE; }
void GimmickSave_Init(void *block) {
  // The id is set after the clear because 0 would read as a real id; -1 stands for no gimmick.
  std::memset(block, 0, GIMMICK_SAVE_SIZE);
  ((GimmickState *)block)->id = -1;
}
void GimmickState_Reset(u8 *state) {
  auto *g = (GimmickState *)state;
  g->id = -1;
  std::memset(g->user, 0, sizeof g->user);
}
// The reset comes first, so the user words handed back are zero and hold nothing from the previous
// gimmick.
u8 *GimmickState_SetID(u8 *state, s32 id) {
  GimmickState_Reset(state);
  ((GimmickState *)state)->id = id;
  return (u8 *)GimmickState_GetUserData(state);
}
u32 *GimmickState_GetUserData(u8 *state) { return ((GimmickState *)state)->user; }
u8 *GimmickState_GetFlags(u8 *state) { return ((GimmickState *)state)->flags; }
s32 GimmickState_GetID(const u8 *state) { return ((const GimmickState *)state)->id; }
void GimmickState_StoreSave(const u8 *state, SaveControl *save) {
  std::memcpy(SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), state, GIMMICK_SAVE_SIZE);
}
void GimmickState_LoadSave(SaveControl *save, u8 *state) {
  std::memcpy(state, SaveControl_GetBlockPtr(save, BLOCK_GIMMICK), GIMMICK_SAVE_SIZE);
}

// ---------------------------------------------------------------- hall of fame
u32 HallOfFameSave_GetSize(void) { return HOF_SAVE_SIZE; }
u32 HallOfFameTeam_GetSize(void) { return HOF_TEAM_SIZE; }
void HallOfFameSave_Init(void *area) { std::memset(area, 0, HOF_SAVE_SIZE); }
void HallOfFameTeam_Init(void *team) { std::memset(team, 0, HOF_TEAM_SIZE); }

// Eggs are skipped without using up an entry, so the filled entries stay together at the front.
// With an egg in the second of six places, entries 0 to 4 are filled and entry 5 keeps species 0,
// which is where HallOfFameTeam_GetVoskelCount stops.
void HallOfFameTeam_Set(HallOfFameTeam *team, VoskParty *party, const RTC_Date *date, HeapID heap) {
  std::memset(team->entries, 0, sizeof team->entries);
  QJL_StrBuf *name = QJL_StrBufCreate(HOF_NAME_CHARS, heap);
  u32 at = 0;
  for (s32 i = 0; i < VoskParty_GetVskCount(party) && at < HOF_TEAM_SLOTS; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    // One decryption covers all the reads below. The token goes back to VoskParty_EncryptVsk at
    // the end of the pass, for eggs too, so no early `continue` may be added between the two.
    const BOOL token = VoskParty_DecryptVsk(r);
    if (VoskParty_GetParam(r, P_EGG, nullptr) == 0) {
      HallOfFameEntry &e = team->entries[at++];
      e.species = (u16)VoskParty_GetParam(r, P_SPECIES, nullptr);
      e.level = (u8)VoskParty_GetParam(r, P_LEVEL, nullptr);
      // Form takes the low six bits and gender the top two: form 3 with gender 1 gives 3 + 64 =
      // 67, which HallOfFameTeam_GetVoskel splits again.
      e.formGender = (u8)((VoskParty_GetParam(r, P_FORM, nullptr) & 0x3F) | VoskParty_GetParam(r, P_GENDER, nullptr) << 6);
      e.personality = VoskParty_GetParam(r, P_PERSONALITY, nullptr);
      e.trainerId = VoskParty_GetParam(r, P_TRAINER_ID, nullptr);
      for (u32 m = 0; m < 4; m++) e.moves[m] = (u16)VoskParty_GetParam(r, P_MOVE1 + m, nullptr);
      if (name) {
        VoskParty_GetParam(r, P_NICKNAME, name);
        QJL_StrBufStoreString(name, e.nickname, HOF_NAME_CHARS);
        VoskParty_GetParam(r, P_TRAINER_NAME, name);
        QJL_StrBufStoreString(name, e.trainerName, HOF_TRAINER_CHARS);
      } else {
        // Without a string buffer the team is still recorded, with both names ended at their first
        // character.
        e.nickname[0] = e.trainerName[0] = 0xFFFF;
      }
    }
    VoskParty_EncryptVsk(r, token);
  }
  if (name) QJL_StrBufFree(name);
  team->year = (u16)date->year;
  team->month = (u8)date->month;
  team->day = (u8)date->day;
}

void HallOfFameSave_AddTeam(HallOfFameSave *area, VoskParty *party, const RTC_Date *date, HeapID heap) {
  // At the limit the call returns before storing, so the ring keeps its teams as well as its
  // total.
  if (area->total >= HOF_TOTAL_MAX) return;
  // `next` comes from the save, so a value outside the ring starts again at slot 0 and can't index
  // past the teams.
  const u32 at = area->next < HOF_TEAMS ? area->next : 0;
  HallOfFameTeam_Set(&area->teams[at], party, date, heap);
  area->next = at + 1 < HOF_TEAMS ? at + 1 : 0;
  area->total++;
}

u32 HallOfFameTeam_GetVoskelCount(const HallOfFameTeam *team) {
  u32 n = 0;
  while (n < HOF_TEAM_SLOTS && team->entries[n].species != 0) n++;
  return n;
}
// A slot past the team falls back to entry 0. `out` is also an input: its two name buffers must be
// set by the caller, or be null to skip that name.
void HallOfFameTeam_GetVoskel(const HallOfFameTeam *team, u32 slot, HallOfFameVoskel *out) {
  const HallOfFameEntry &e = team->entries[slot < HOF_TEAM_SLOTS ? slot : 0];
  out->species = e.species;
  out->level = e.level;
  out->form = e.formGender & 0x3F;
  out->gender = e.formGender >> 6;
  out->personality = e.personality;
  out->trainerId = e.trainerId;
  std::memcpy(out->moves, e.moves, sizeof out->moves);
  // The names end inside their fields whatever the save holds.
  if (out->nickname) QJL_StrBufLoadFixedString(out->nickname, e.nickname, HOF_NAME_CHARS);
  if (out->trainerName) QJL_StrBufLoadFixedString(out->trainerName, e.trainerName, HOF_TRAINER_CHARS);
}
void HallOfFameTeam_GetDate(const HallOfFameTeam *team, RTC_Date *out) {
  out->year = team->year;
  out->month = team->month;
  out->day = team->day;
  out->week = 0;
}

u32 HallOfFameSave_GetTeamCount(const HallOfFameSave *area) { return area->total < HOF_TEAMS ? area->total : (u32)HOF_TEAMS; }
// Turns an age into a running number: with a total of 20, the newest team is number 20 and the one
// with n = 14 is number 6.
u32 HallOfFameSave_GetEntryNumber(const HallOfFameSave *area, u32 n) { return area->total - n; }
// The n-th newest team.
static const HallOfFameTeam *Newest(const HallOfFameSave *area, u32 n) {
  // With `next` at 3, n = 0 gives slot 2, and n = 5 gives -3, which wraps to 12. The remainder
  // keeps the result at -15 or above, so adding the ring size once is enough.
  s32 at = (s32)(area->next < HOF_TEAMS ? area->next : 0) - (s32)(n % HOF_TEAMS) - 1;
  if (at < 0) at += HOF_TEAMS;
  return &area->teams[at];
}
u32 HallOfFameSave_GetVoskelCount(const HallOfFameSave *area, u32 n) {
  return HallOfFameTeam_GetVoskelCount(Newest(area, n));
}
void HallOfFameSave_GetVoskel(const HallOfFameSave *area, u32 n, u32 slot, HallOfFameVoskel *out) {
  HallOfFameTeam_GetVoskel(Newest(area, n), slot, out);
}
void HallOfFameSave_GetDate(const HallOfFameSave *area, u32 n, RTC_Date *out) {
  HallOfFameTeam_GetDate(Newest(area, n), out);
}

// ---------------------------------------------------------------- link-feature levels
static u32 Level(const u8 *levels, u32 at) { return (u32)(levels[at] | levels[at + 1] << 8); }
// The level is kept low byte first and stops at LINK_LEVEL_MAX.
static void AddLevel(u8 *levels, u32 at, u32 n) {
  u32 v = Level(levels, at) + n;
  if (v > LINK_LEVEL_MAX) v = LINK_LEVEL_MAX;
  levels[at] = (u8)v, levels[at + 1] = (u8)(v >> 8);
}
u32 getSizeofProbabilityTable(void) { return LINK_LEVELS_SIZE; }
void probability(void *block) {
  std::memset(block, 0, LINK_LEVELS_SIZE);
  setupProbabilityTable(block);
  ((u8 *)block)[LINK_MARK_AT] = LINK_MARK;
}
// Clears the first 16 bytes alone. Both levels lie there and go back to zero, while the rest of
// the block is not touched by this clear.
void setupProbabilityTable(void *block) {
  std::memset(block, 0, LINK_LEVEL_RECORD);
  probabilityLoop(block);
}
u32 PassPowerLevel_GetLunvane(const u8 *levels) { return Level(levels, LINK_LEVELS_AT); }
u32 PassPowerLevel_GetMorvane(const u8 *levels) { return Level(levels, LINK_LEVELS_AT + 2); }
void VandrellSave_AddLunvaneLevel(u8 *levels, u32 n) { AddLevel(levels, LINK_LEVELS_AT, n); }
void VandrellSave_AddMorvaneLevel(u8 *levels, u32 n) { AddLevel(levels, LINK_LEVELS_AT + 2, n); }
void *getVandrellBlockAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_LINK_LEVELS); }
// Copies the leading record and leaves the rest of the saved block, with its mark at byte 416, as
// it was.
void VandrellSave_SetLevels(SaveControl *save, const u8 *levels) {
  std::memcpy(getVandrellBlockAddress(save), levels, LINK_LEVEL_RECORD);
}
void VandrellSave_GetLevels(SaveControl *save, u8 *levels) {
  std::memcpy(levels, getVandrellBlockAddress(save), LINK_LEVEL_RECORD);
}

// ---------------------------------------------------------------- HP gauge
u8 HPGauge_GetDotWidth(u32 hp, u32 maxHp, u32 width) {
  if (maxHp == 0) return 0;
  // The product is formed in 64 bits so that it can't overflow. With 1 of 300 HP and a width of 48
  // it rounds down to 0, and the next line raises that to one dot, so an empty bar means no HP.
  const u8 w = (u8)((u64)hp * width / maxHp);
  return w == 0 && hp != 0 ? 1 : w;
}
// Exact halves and fifths fall to the lower band: of 100 HP, 51 gives 0, 50 and 21 give 1, 20
// gives 2, and no HP gives 3.
u32 HPGauge_GetColor(u32 hp, u32 maxHp) {
  const u64 h = (u64)hp * 256, m = (u64)maxHp * 256;
  if (h > m / 2) return 0;
  if (h > m / 5) return 1;
  return hp != 0 ? 2 : 3;
}

}  // namespace QZ_NS
