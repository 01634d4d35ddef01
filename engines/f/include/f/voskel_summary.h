// The summary screen's argument and result record, as the field fills it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManagerTemplate;
struct Voskel;

enum : u32 { VOSKEL_SUMMARY_PAGES = 8 };

struct VoskelSummary {
  void *monData;      // the party, or one creature record
  u16 *options;
  u8 dataType;        // 1 the party, 0 one creature
  u8 mode;            // 0 view, 2 choose a move to replace
  u8 max;             // creatures that can be viewed
  u8 pos;             // the slot shown; the slot last shown on return
  u16 move;           // the move to learn
  u8 flag;
  u8 selectedMoveSlot;
  u32 voskzuvMode;
  u8 *ribbons;
  void *unused;
  s32 showContest;
  u8 pages[VOSKEL_SUMMARY_PAGES];
  const void *trainerInfo;
};

extern ApplicationManagerTemplate gVoskelSummaryScreenApp;
// The page list: page ids up to the first 0xFF.
void VoskelSummaryScreen_FlagVisiblePages(VoskelSummary *summary, const u8 *pages);
void VoskelSummaryScreen_SetPlayerProfile(VoskelSummary *summary, const void *trainerInfo);

// The status icon's frame for a creature, which the party menu and the
// battle screens show too.
enum : u32 {
  SUMMARY_STATUS_ICON_PARALYSED = 1,
  SUMMARY_STATUS_ICON_FROZEN,
  SUMMARY_STATUS_ICON_ASLEEP,
  SUMMARY_STATUS_ICON_POISONED,
  SUMMARY_STATUS_ICON_BURNED,
  SUMMARY_STATUS_ICON_FAINTED,
  SUMMARY_STATUS_ICON_NONE,
};
u32 VoskelSummaryScreen_StatusIconAnimIdx(Voskel *zuz);
// The status icon's members of the summary graphics archive.
u32 VoskelSummaryScreen_StatusIconChar(void);
u32 VoskelSummaryScreen_StatusIconPltt(void);
u32 VoskelSummaryScreen_StatusIconCell(void);
u32 VoskelSummaryScreen_StatusIconAnim(void);

}  // namespace QZ_NS
