// The Wi-Fi notes' tables filled from the ROM, shared by the notes' units.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"

namespace QZ_NS {

// The friend list's menu: by kind (0 a met friend, 1 known by code) four
// rows of a label message and a step, the fourth the way back; then the
// erase sprite's and page marker's set-ups and the ten digit characters.
struct WifiNoteListMenuBlock {
  u32 rows[2][4][2];
  u8 spriteSetups[2][16];
  u16 digits[10];
};

extern u8 sWifiNoteFriendInfoTabX[16];
extern u8 sWifiNoteFriendInfoTabWidth[16];
extern u8 sWifiNoteScreenAreas[18];
extern u8 sWifiNoteFriendInfoTouchRects[20];
extern u8 sWifiNoteModeSelectTouchRects[24];
extern u8 sWifiNoteFriendInfoWindowRects[40];
extern u8 sWifiNoteFriendListTouchRects[60];
extern u8 sWifiNoteFriendListPos[80];
extern QJL_BGSysVRAMBanks sWifiNoteVRAMConfig;
extern QJL_BGSysHeader sWifiNoteBGSetups[5];
extern WifiNoteListMenuBlock sWifiNoteFriendListMenu;
extern u8 sWifiNoteFriendKeyDigitsMax[4];
extern u8 sWifiNoteMyCodeTouchRects[12];
extern ClActSurfaceSetup sWifiNoteSurfaceSetup;
extern ClActorSetup sWifiNoteButtonSetups[4];  // down arrow, up arrow, return, exit
extern u32 sWifiNoteScreenFiles[2];
extern u32 sWifiNoteFriendInfoScreenFiles[4];  // the information page's: BG 0, BG 2, BG 0 on leaving, spare
// The information page's clearing areas: a character offset per area, a
// window count and rectangles per group.
enum : u32 { WIFI_NOTE_INFO_GROUPS = 8, WIFI_NOTE_INFO_GROUP_RECTS = 10 };
extern s32 sWifiNoteFriendInfoCharOffsets[3];
extern u8 sWifiNoteFriendInfoWindowCounts[WIFI_NOTE_INFO_GROUPS];
extern u8 sWifiNoteFriendInfoRects0[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects1[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects2[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects3[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects4[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects5[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects6[WIFI_NOTE_INFO_GROUP_RECTS * 4];
extern u8 sWifiNoteFriendInfoRects7[WIFI_NOTE_INFO_GROUP_RECTS * 4];

} // namespace QZ_NS
