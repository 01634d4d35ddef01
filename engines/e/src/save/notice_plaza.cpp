// The notice registration: the typed address, the opt-in and the numbers
// issued at registration, and the request records built from them; the
// plaza's values of the last visit.
#include "e/notice_plaza.h"

#include <cstring>

#include "e/math_util.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/wifi_history.h"

namespace QZ_NS {

namespace {
// Holds the player's notice registration in one save block and two plaza values in another. A
// request record is put together from the registration, the player's profile and the network
// history. It goes out in two ways: first with a fresh random number, later with the pair of
// issued numbers stored in the block. The registration's setters refresh its checksum after the
// change.
enum : u32 { BLOCK_NOTICE = 31, BLOCK_PLAZA = 32, LANGUAGE = 2, NUMBER_RANGE = 1000, NUMBER_NONE = 0xFFFF };

NoticeRegistration *Notice(SaveData *save) { return static_cast<NoticeRegistration *>(SaveArray_Get(save, BLOCK_NOTICE)); }
void Changed() { SaveSubstruct_UpdateCRC(BLOCK_NOTICE); }

void Request(SaveData *save, NoticeRequest *out, u16 number1, u16 number2) {
  const NoticeRegistration *n = Notice(save);
  const PlayerProfile *p = Save_PlayerData_GetProfile(save);
  const WiFiHistory *h = Save_WiFiHistory_Get(save);
  // Clearing the whole record first means that bytes no field below fills are 0 and not leftovers
  // from the caller's memory.
  std::memset(out, 0, sizeof *out);
  out->version = gGameVersion;
  out->language = LANGUAGE;
  out->country = (u8)WifiHistory_GetPlayerCountry(h);
  out->region = (u8)WiFiHistory_GetPlayerRegion(h);
  out->trainerId = PlayerProfile_GetTrainerID(p);
  CopyU16StringArrayN(out->name, PlayerProfile_GetNamePtr(p), 8);
  std::memcpy(out->address, n->address, sizeof n->address);
  out->optIn = n->optIn;
  out->number1 = number1;
  out->number2 = number2;
}
} // namespace

u32 sub_0203170C(void) { return sizeof(NoticeRegistration); }

// Sets the opt-in to 1 and everything else to 0, so no address is registered.
void sub_02031710(void *block) {
  NoticeRegistration *n = static_cast<NoticeRegistration *>(block);
  std::memset(n, 0, sizeof *n);
  n->optIn = 1;
  // The block's checksum follows it.
  const u16 crc = QJX_CalcCRC16(n, sizeof *n);
  // These two bytes lie beyond the struct, so the block's storage must be at least that much
  // larger than the size sub_0203170C reports.
  std::memcpy(reinterpret_cast<u8 *>(n) + sizeof *n, &crc, sizeof crc);
}

void sub_02031734(SaveData *save) { sub_02031710(Notice(save)); }
BOOL sub_02031744(SaveData *save, u32) { return Notice(save)->address[0] != 0; }

BOOL sub_0203175C(SaveData *save, const char *address) {
  // The scan stops one past the limit, which is enough to tell a long address from one that just
  // fits without reading further. A long one is refused and the old address stays.
  const size_t n = strnlen(address, NOTICE_ADDRESS_MAX + 1);
  if (n > NOTICE_ADDRESS_MAX) return FALSE;
  NoticeRegistration *r = Notice(save);
  // Clears the tail of a longer old address. An empty new address leaves the first byte 0, which
  // sub_02031744 reports as not registered.
  std::memset(r->address, 0, sizeof r->address);
  std::memcpy(r->address, address, n);
  Changed();
  return TRUE;
}

const char *sub_02031774(SaveData *save) { return Notice(save)->address; }

// Field numbers 0 to 3 mean the same here as in sub_020317BC. Both issued numbers are cut to 16
// bits, and an unknown field changes no value.
void sub_02031780(SaveData *save, u32 field, u32 value) {
  NoticeRegistration *n = Notice(save);
  switch (field) {
    case 0: n->optIn = value; break;
    case 1: n->issuedNumber1 = (u16)value; break;
    case 2: n->issuedNumber2 = (u16)value; break;
    case 3: n->confirmation = value; break;
    default: break;
  }
  Changed();
}

u32 sub_020317BC(SaveData *save, u32 field) {
  const NoticeRegistration *n = Notice(save);
  switch (field) {
    case 0: return n->optIn;
    case 1: return n->issuedNumber1;
    case 2: return n->issuedNumber2;
    case 3: return n->confirmation;
    default: return 0;
  }
}

// Draws a number from 0 to 999 and sends 0xFFFF as the second, a value the draw can't give. The
// number isn't stored in the registration, so the caller must keep the returned one if it is
// needed again.
u32 sub_0203186C(SaveData *save, NoticeRequest *out) {
  const u16 number = (u16)(LCRandom() % NUMBER_RANGE);
  Request(save, out, number, NUMBER_NONE);
  Changed();
  return number;
}

void sub_0203189C(SaveData *save, NoticeRequest *out) {
  const NoticeRegistration *n = Notice(save);
  Request(save, out, n->issuedNumber1, n->issuedNumber2);
  Changed();
}

// ---------------------------------------------------------------- the plaza

u32 sub_020318C8(void) { return sizeof(PlazaSave); }
void sub_020318CC(void *block) {
  PlazaSave *p = static_cast<PlazaSave *>(block);
  // Starting at -1 keeps a fresh block distinct from one where 0 has been stored.
  p->plazaValue0 = -1;
  p->plazaValue1 = 0;
}
PlazaSave *sub_020318E8(SaveData *save) { return static_cast<PlazaSave *>(SaveArray_Get(save, BLOCK_PLAZA)); }
s32 sub_020318F4(const PlazaSave *plaza) { return plaza->plazaValue0; }
s32 sub_020318F8(const PlazaSave *plaza) { return plaza->plazaValue1; }
void sub_020318FC(PlazaSave *plaza, s32 value) { plaza->plazaValue0 = value; }
void sub_02031900(PlazaSave *plaza, s32 value) { plaza->plazaValue1 = value; }

} // namespace QZ_NS
