// The creature index's open entry: the frame that holds its five pages,
// switches them when the tabs ask, shows the current page's title, fades
// the upper screen as the entry opens and closes, and tells each page how
// to leave.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvListMainData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;
struct InfoMainData;

enum : s32 {
  ENTRY_PAGE_DESCRIPTION = 0,
  ENTRY_PAGE_AREA = 1,
  ENTRY_PAGE_CRY = 2,
  ENTRY_PAGE_SIZE = 3,
  ENTRY_PAGE_FORMS = 4,
  ENTRY_PAGES = 5,
};

struct EntryMainData {
  u32 *request;
  VoskzuvSortData *sortData;
  s32 currentPage;
  VoskzuvListMainData *listData;
  InfoMainData *infoData;
  VoskzuvScreen *foreignInfo;
  VoskzuvScreen *areaScreen;
  VoskzuvScreen *cryScreen;
  s32 pageSwitch;
  s32 spriteCarried;
  s32 step;
};

struct EntryMainGraphics {
  s32 shownPage;
  VoskzuvTextData *titles[ENTRY_PAGES];
  SpriteResource *resources[4];
};

struct EntryMainParts {
  VoskzuvGraphicData *graphics;
};

BOOL EntryMain_IsPageSwitch(const VoskzuvScreen *screen);
BOOL EntryMain_ChangePage(EntryMainData *data, s32 newPage, s32 oldPage);
void EntryMain_LeaveToList(EntryMainData *data);

}  // namespace QZ_NS
