// The small extra images (the tournament downloads and extra image 20),
// the edition's version id, and the questions asked of the console's
// settings.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  ZALN_DOWNLOAD_BODY = 4624,
  ZALN_DOWNLOAD_SIZE = 4628,
  EXTRA_BLOCK20_SIZE = 200,
};

u32 ZalnDownloadData_GetSize(void);
void ZalnDownloadData_Clear(void *data);
BOOL ZalnDownloadData_IsCRCValid(const void *data);
u32 ExtraBlock20_GetSize(void);
void ExtraBlock20_Clear(void *block);
u32 getGameVersion(void);
BOOL isRunningOnVQHy(void);
BOOL canPlayerExchangePhotos(void);
BOOL isWirelessEnabled(void);
BOOL hasLicenseBeenAccepted(void);
void getBirthdayMonthDay(u32 *month, u32 *day);

} // namespace QZ_NS
