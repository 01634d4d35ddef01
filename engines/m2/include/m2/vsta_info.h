// The status screen's info page: the creature's number, species, types,
// trainer, ID and experience below, the trainer memo above.
#pragma once
#include "base/qz_types.h"
#include "m2/vstatus.h"

namespace QZ_NS {

enum : u32 {
  VSTA_INFO_WINDOWS = 10,
  VSTA_INFO_SCREENS = 4,
  VSTA_INFO_PLACE_FILES = 4,
  VSTA_INFO_BAR_WINDOW = 9,
  VSTA_INFO_BAR_WIDTH = 64,
  VSTA_INFO_BAR_COLOUR = 5,
  VSTA_INFO_NOT_LISTED = 999,
};

struct VStaInfoScreen {
  void *data;  // the screen data inside the file
  void *file;
};

struct VStaInfoWork {
  u32 loaded;
  u16 *duzivuzeRud;
  u32 duzivuzeCount;  // entries read: a species past them is not listed
  BmpWin *windows[VSTA_INFO_WINDOWS];
  BmpWin *memoWindow;
  QJL_MsgData *memoMsg;
  QJL_MsgData *placeNames[VSTA_INFO_PLACE_FILES];  // files 109, 112, 110, 111
  VStaInfoScreen screens[VSTA_INFO_SCREENS];       // members 65, 74, 66, 67
};

struct QJL_StrBuf;
void VStaInfo_PrintInfo(VStatusWork *work, VStaInfoWork *info, BoxVsk *creature);
void VStaInfo_PrintMemo(VStatusWork *work, VStaInfoWork *info, BoxVsk *creature);
QJL_StrBuf *VStaInfo_GetPlaceName(VStatusWork *work, VStaInfoWork *info, u32 place);
QJL_StrBuf *VStaInfo_LoadSpeciesName(u32 species);
// The experience bar's width in pixels: 0 draws none.
u32 VStaInfo_BarWidth(u32 level, u32 points, u32 cur, u32 next);

} // namespace QZ_NS
