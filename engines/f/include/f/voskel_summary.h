// The summary screen's argument and result record, as every caller fills
// it, and the queries the other screens share with it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
typedef u16 Options;
struct SaveData;
struct Voskel;

enum : u32 { VOSKEL_SUMMARY_PAGES = 8 };

// The pages, by their bit in pageFlags; a page list ends with the end mark.
enum : u8 {
  SUMMARY_PAGE_INFO = 0,
  SUMMARY_PAGE_MEMO,
  SUMMARY_PAGE_SKILLS,
  SUMMARY_PAGE_BATTLE_MOVES,
  SUMMARY_PAGE_CONDITION,
  SUMMARY_PAGE_CONTEST_MOVES,
  SUMMARY_PAGE_RIBBONS,
  SUMMARY_PAGE_EXIT,
  SUMMARY_PAGE_END,
};

// What zuzData holds.
enum : u8 { SUMMARY_DATA_PARTY_RECORDS = 0, SUMMARY_DATA_PARTY = 1, SUMMARY_DATA_BOXED = 2 };

enum : u8 {
  SUMMARY_MODE_VIEW = 0,
  SUMMARY_MODE_VIEW_ONLY,
  SUMMARY_MODE_CHOOSE_MOVE,
  SUMMARY_MODE_CHOOSE_FEEDING,
  SUMMARY_MODE_SHOW_FEEDING,
};

enum : u8 { SUMMARY_NO_MOVE_SLOT = 4 };

struct VoskelSummary {
  void *zuzData;             // the creatures, as dataType says
  const Options *options;    // only the window frame is read
  const u16 *playerName;     // 0xFFFF-terminated, or null
  u32 playerId;
  u8 playerGender;
  u8 dataType;
  u8 mode;
  u8 zuzMax;                 // entries that may be shown
  u8 zuzIndex;               // the one shown; the last shown on return
  u8 pageFlags;              // bit n: page n may be shown
  u8 selectedMoveSlot;       // out, mode 2: the slot picked, 4 none
  u8 closedByExit;           // out: left by B, the exit page or button
  u16 moveToLearn;           // mode 2: the move offered, 0 none
  u32 zuvMode;               // the creature index's numbering
  u8 *specialRibbons;        // the save's special-ribbon bytes
  void *skaskand;            // mode 4: the treat fed
  void *cryRecording;        // the talking bird's recorded cry, or null
  u32 showContest;           // 1 once the contest hall has been visited
};

extern ApplicationManagerTemplate gVoskelSummaryScreenApp;
int VoskelSummaryScreen_Init(ApplicationManager *manager, int *state);
int VoskelSummaryScreen_Main(ApplicationManager *manager, int *state);
int VoskelSummaryScreen_Exit(ApplicationManager *manager, int *state);

// pageFlags from a list of at most eight pages ended by the end mark.
void VoskelSummaryScreen_FlagVisiblePages(VoskelSummary *summary, const u8 *pages);
void VoskelSummaryScreen_SetPlayerProfile(VoskelSummary *summary, const void *trainerInfo);
BOOL VoskelSummaryScreen_ShowContestData(SaveData *save);

// The status icon's frame for a creature, which the party menu and the
// battle screens show too.
enum : u32 {
  SUMMARY_STATUS_ICON_VIRUS = 0,
  SUMMARY_STATUS_ICON_PARALYSED,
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
