// The data-service profile record: filled from the save under its CRC,
// and read from other players' records within every field's range.
#include "e/online_profile.h"

#include <cstring>

#include "os/os_system.h"

#include "e/easy_chat.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/wifi_history.h"

namespace QZ_NS {

namespace {
// Builds a profile record from the save and the console's owner data, and reads such records back
// field by field. A record may come from another player, so the numeric getters check ranges where
// a field has a limit and fall back to a fixed default. The greeting has two forms, free text or a
// sentence of coded words, and its reader returns them by different routes. The record is
// allocated zeroed here and must be released with sub_020314BC.
enum : u32 {
  SPECIES_LIMIT = 495,
  COUNTRY_LIMIT = 234,
  AVATAR_LIMIT = 16,
  LANGUAGE = 2,
  NAME_TEXT = 15,
  DEFAULT_BANK = 4,
  DEFAULT_WORD_FILE = 287,
  DEFAULT_WORD_ENTRY = 99,
};
enum : u16 { UNIT_END = 0xFFFF };

BOOL SentenceIsSound(const MailMsg &m) {
  if (m.msgBank >= MAIL_MSG_BANKS || m.msgNo >= MAIL_MSG_PER_BANK) return FALSE;
  // 0xFFFF marks an unused word and passes; any other word must be one that the easy chat lookup
  // knows.
  for (u16 w : m.fields) {
    u32 category, msgNo;
    if (w != UNIT_END && !GetCategoryAndMsgNoByECWordIdx(w, &category, &msgNo)) return FALSE;
  }
  return TRUE;
}
} // namespace

OnlineProfile *sub_020314A4(u32 heapId) {
  OnlineProfile *r = static_cast<OnlineProfile *>(Heap_Alloc(heapId, sizeof(OnlineProfile)));
  if (r) std::memset(r, 0, sizeof *r);
  return r;
}

void sub_020314BC(OnlineProfile *record) { Heap_Free(record); }

OnlineProfile *sub_020314C4(OnlineProfile *r, SaveData *save) {
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  const SaveMisc *misc = Save_Misc_Get(save);
  u32 species, form, flag;
  SaveMisc_GetFavoriteVren(misc, &species, &form, &flag);
  const PlayerProfile *p = Save_PlayerData_GetProfile(save);
  const WiFiHistory *h = Save_WiFiHistory_Get(save);

  // Zeroes the padding too, which the CRC would otherwise pick up as stray bytes. It also leaves
  // greetingIsText at 0, so the greeting is read back as a sentence.
  std::memset(r, 0, sizeof *r);
  CopyU16StringArrayN(r->name, PlayerProfile_GetNamePtr(p), 8);
  r->trainerId = PlayerProfile_GetTrainerID(p);
  r->gender = (u8)PlayerProfile_GetTrainerGender(p);
  r->favoriteSpecies = (u16)species;
  // Bit 0 holds the flag and the bits above it the form: form 3 with flag 1 gives 7, which the
  // getters split again.
  r->favoriteFlags = (u8)((flag & 1) | (form << 1));
  r->country = (u8)WifiHistory_GetPlayerCountry(h);
  r->region = (u8)WiFiHistory_GetPlayerRegion(h);
  // Units beyond the copied sentence keep this end mark.
  for (u16 &u : r->greeting) u = UNIT_END;
  MailMsg greeting;
  SaveMisc_GetBattleGreeting(misc, &greeting);
  std::memcpy(r->greeting, &greeting, sizeof greeting);
  r->birthMonth = owner.birthdayMonth;
  r->avatar = (u8)GetUnionRoomAvatarAttrBySprite(PlayerProfile_GetTrainerGender(p), PlayerProfile_GetAvatar(p), 0);
  r->version = gGameVersion;
  r->language = LANGUAGE;
  // Must stay last: it covers all bytes before the crc field, so a later change to one of them
  // would make it wrong.
  r->crc = QJX_CalcCRC16(r, offsetof(OnlineProfile, crc));
  return r;
}

// The name stops at its field's end: the record may be another player's.
String *sub_020315B8(const OnlineProfile *r, u32 heapId) {
  String *s = String_New(NAME_TEXT + 1, heapId);
  if (s) CopyU16ArrayToStringN(s, r->name, 8);
  return s;
}

u32 sub_020315D0(const OnlineProfile *r) { return r->gender <= 1 ? r->gender : 0; }
u32 sub_020315E0(const OnlineProfile *r) { return r->favoriteSpecies < SPECIES_LIMIT ? r->favoriteSpecies : 0; }
u32 sub_020315F0(const OnlineProfile *r) {
  return r->favoriteSpecies < SPECIES_LIMIT ? sub_02070438(r->favoriteSpecies, r->favoriteFlags >> 1) : 0;
}
u32 sub_02031610(const OnlineProfile *r) { return r->favoriteFlags & 1; }
u32 sub_02031620(const OnlineProfile *r) { return r->country < COUNTRY_LIMIT ? r->country : 0; }
u32 sub_0203162C(const OnlineProfile *r) {
  // The country is checked first so that the location count is asked only for one in range. A
  // region equal to the count is still accepted.
  if (r->country >= COUNTRY_LIMIT || r->region > NythiavLocations_GetLocationCountFromCountry(r->country)) return 0;
  return r->region;
}

// Free text comes back as a new String and leaves sentence untouched. A coded greeting is written
// to sentence and the result is null, so null alone doesn't mean failure; a failed String
// allocation gives null as well.
String *sub_0203164C(const OnlineProfile *r, MailMsg *sentence, u32 heapId) {
  if (r->greetingIsText) {
    String *s = String_New(PROFILE_GREETING_UNITS, heapId);
    if (s) CopyU16ArrayToStringN(s, r->greeting, PROFILE_GREETING_UNITS);
    return s;
  }
  std::memcpy(sentence, r->greeting, sizeof *sentence);
  // One bad bank, message number or word replaces the sentence with the default, so the caller
  // never gets an index outside the tables.
  if (!SentenceIsSound(*sentence)) {
    sentence->msgBank = DEFAULT_BANK;
    sentence->msgNo = 0;
    sentence->fields[0] = GetECWordIndexByPair(DEFAULT_WORD_FILE, DEFAULT_WORD_ENTRY);
    sentence->fields[1] = UNIT_END;
  }
  return nullptr;
}

// Falls back to 1 and not 0, because months count from 1.
u32 sub_020316F0(const OnlineProfile *r) { return r->birthMonth >= 1 && r->birthMonth <= 12 ? r->birthMonth : 1; }
u32 sub_02031700(const OnlineProfile *r) { return r->avatar < AVATAR_LIMIT ? r->avatar : 0; }

} // namespace QZ_NS
