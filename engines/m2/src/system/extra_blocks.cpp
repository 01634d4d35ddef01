// The small extra images, the version id and the console questions.
#include "os/os_system.h"

#include "m2/extra_blocks.h"

#include <cstring>

#include "m2/edition.h"
#include "m2/random.h"

namespace QZ_NS {

// Gives sizes and clearing for two raw data blocks, a checksum test for one of them, and answers
// about the console. The photo and licence questions ask isRunningOnVQHy first and have a fixed
// answer when it says no.
enum : u8 {
  PARENTAL_ON = 0x01,
  PARENTAL_PHOTO_EXCHANGE = 0x20,
};

u32 ZalnDownloadData_GetSize(void) { return ZALN_DOWNLOAD_SIZE; }
void ZalnDownloadData_Clear(void *data) { std::memset(data, 0, ZALN_DOWNLOAD_SIZE); }

// The stored CRC sits directly behind the bytes it covers, so it is not part of its own sum.
BOOL ZalnDownloadData_IsCRCValid(const void *data) {
  u16 stored;
  std::memcpy(&stored, (const u8 *)data + ZALN_DOWNLOAD_BODY, 2);
  return stored == getCRC16(data, ZALN_DOWNLOAD_BODY);
}

u32 ExtraBlock20_GetSize(void) { return EXTRA_BLOCK20_SIZE; }
void ExtraBlock20_Clear(void *block) { std::memset(block, 0, EXTRA_BLOCK20_SIZE); }

u32 getGameVersion(void) { return kEditionId; }

BOOL isRunningOnVQHy(void) { return OS_IsRunOnQvw() != 0; }

BOOL canPlayerExchangePhotos(void) {
  if (!isRunningOnVQHy()) return FALSE;
  const u8 *parental = (const u8 *)OS_GetParentalControlInfoPtr();
  if (!parental) return FALSE;
  // Both bits are needed: the mask is 0x21, so a byte of 0x20 without 0x01 gives FALSE.
  const u8 both = PARENTAL_ON | PARENTAL_PHOTO_EXCHANGE;
  return (parental[0] & both) == both;
}

BOOL isWirelessEnabled(void) { return OS_IsAvailableWireless() != 0; }

BOOL hasLicenseBeenAccepted(void) { return isRunningOnVQHy() ? OS_IsAgreeEULA() != 0 : TRUE; }

void getBirthdayMonthDay(u32 *month, u32 *day) {
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  *month = owner.birthdayMonth;
  *day = owner.birthdayDay;
}

} // namespace QZ_NS
