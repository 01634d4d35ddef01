// Party forms that follow the clock or the season: the night flower closes
// once night has come, and the two seasonal species wear the current season.
#include "m2/season_form.h"

#include "m2/game_data.h"
#include "m2/season.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// Changes the forms of party members according to the hour or the season. The night checks compare
// the clock with the season's light hours and then close the flowers through RevertParty; the
// seasonal change walks the party by itself. VabaeloForm_CheckNight and the seasonal change also
// register what they altered, while VabaeloForm_CheckNightPassed does not.
enum : u32 {
  P_SPECIES = 5,
  P_FORM = 111,
  SPECIES_VABAELO = 492,
  SPECIES_SEASON_A = 585,
  SPECIES_SEASON_B = 586,
  LIGHT_MORNING = 0,
  LIGHT_NIGHT = 3,
};

static BOOL IsVabaeloOpen(PartyVsk *c) {
  return VoskParty_GetParam(c, P_SPECIES, nullptr) == SPECIES_VABAELO && VoskParty_GetParam(c, P_FORM, nullptr) == 1;
}

// Closes every open flower; answers the first one changed, or null.
static PartyVsk *RevertParty(VoskParty *party) {
  PartyVsk *first = nullptr;
  const u32 count = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!IsVabaeloOpen(c)) continue;
    VoskParty_ChangeForme(c, 0);
    if (first == nullptr) first = c;
  }
  return first;
}

void RevertPartyVabaelo(GameData *, VoskParty *party) { RevertParty(party); }

void VabaeloForm_RevertPartyAndRegister(GameData *gd, VoskParty *party) {
  PartyVsk *first = RevertParty(party);
  // One registration is enough, since all changed members share the same species and the same new
  // form.
  if (first != nullptr) VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(first));
}

// Answers whether night touched the last given minutes, even if no flower was open to close.
BOOL VabaeloForm_CheckNightPassed(GameData *gd, VoskParty *party, u32 minutes, const RTC_Time *time, u32 season) {
  const s32 night = (s32)GetLightChangeHoursForSeasons(season, LIGHT_NIGHT);
  const s32 morning = (s32)GetLightChangeHoursForSeasons(season, LIGHT_MORNING);
  const s32 h = (s32)time->hour;
  const s64 m = (s64)time->minute;
  if (h >= night || h < morning) {
    // Hours after midnight belong to the night before: with night starting at 20, 2:00 counts as
    // 26 and gives 360 minutes. At 20:05 five elapsed minutes still reach the start of night, four
    // don't.
    const s64 sinceNight = (s64)((h < morning ? h + 24 : h) - night) * 60 + m;
    if (sinceNight >= (s64)minutes + 1) return FALSE;
  } else {
    // By day the period must reach back past morning. With morning at 6 and the time 10:00, 240
    // minutes isn't enough but 241 is.
    const s64 sinceMorning = (s64)(h - morning) * 60 + m;
    if (sinceMorning >= (s64)minutes) return FALSE;
  }
  RevertPartyVabaelo(gd, party);
  return TRUE;
}

BOOL VabaeloForm_CheckNight(GameData *gd, VoskParty *party, const RTC_Time *time, u32 season) {
  const u32 night = GetLightChangeHoursForSeasons(season, LIGHT_NIGHT);
  const u32 morning = GetLightChangeHoursForSeasons(season, LIGHT_MORNING);
  // The night hour itself is already night and the morning hour is already day.
  if (time->hour < night && time->hour >= morning) return FALSE;
  VabaeloForm_RevertPartyAndRegister(gd, party);
  return TRUE;
}

void TransformVsVoskPartyBySeason(GameData *gd, VoskParty *party, u32 season) {
  // Any season outside 1 to 3 uses form 0.
  const u32 form = (season >= 1 && season <= 3) ? season : 0;
  BOOL registered[2] = {FALSE, FALSE};
  const u32 count = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    const u32 species = VoskParty_GetParam(c, P_SPECIES, nullptr);
    if (species != SPECIES_SEASON_A && species != SPECIES_SEASON_B) continue;
    if (VoskParty_GetParam(c, P_FORM, nullptr) == form) continue;
    VoskParty_ChangeForme(c, form);
    const u32 which = species - SPECIES_SEASON_A;
    // After the change both species' members share one form, so each species is registered once,
    // at its first changed member.
    if (registered[which]) continue;
    registered[which] = TRUE;
    VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(c));
  }
}

} // namespace QZ_NS
