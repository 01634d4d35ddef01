// The link battle screens: the partner preview before a battle of four
// players, the VS intro and the result screen, one task driven by the
// battle application's record and a list of steps for each.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleIntroDisplay;
struct BgConfig;
struct PaletteData;
struct Party;

enum : u8 {
  LINK_SCREEN_PANELS = 6,
  LINK_SCREEN_PANEL_COLUMNS = 16,
  LINK_SCREEN_ROWS = 24,
  LINK_SCREEN_STEPS_MAX = 20,
};

// What a panel shows of one party slot; species 0 for an empty one.
struct LinkPanelInfo {
  s32 iconMember;
  u16 species;
  u16 curHP;
  u16 maxHP;
  u16 heldItem;
  u8 level;
  u8 gender;
  u8 hideGender;
  u8 isEgg;
  u8 capsule;
  u8 form;
  s32 statusMark;
};

struct LinkBattleScreen;
// 0 stays, 1 advances next frame, 2 advances and runs the next step now.
using LinkBattleScreenStep = u32 (*)(LinkBattleScreen *screen);

struct LinkBattleScreen {
  BattleIntroDisplay *args;
  const LinkBattleScreenStep *steps;
  u8 stepCount;
  u8 mainState;
  u8 stepIndex;
  u8 waitFrames;
  u8 counter;
  u8 shiftDirection;
  PaletteData *palette;
  BgConfig *bgConfig;
  LinkPanelInfo panels[LINK_SCREEN_PANELS];
  // The sliding half of layers 1 and 2, saved before it is cleared.
  u16 savedHalf[2][LINK_SCREEN_ROWS][LINK_SCREEN_PANEL_COLUMNS];
  s16 trioOffset;  // the sliding panels' x offset, in pixels
  s32 recordingAllowed;
};

enum : u8 {
  LINK_SCREEN_SETUP = 0,
  LINK_SCREEN_STEPPING = 1,
  LINK_SCREEN_TEARDOWN = 2,
};

// Starts the screen the record's mode names; the record's `done` is set
// once everything is freed.
void ov10_0221F800(BattleIntroDisplay *args);

// The steps every list shares.
u32 ov10_0221FE10(LinkBattleScreen *screen);  // wait
u32 ov10_02220A34(LinkBattleScreen *screen);  // fade-out
// The partner preview's.
u32 ov10_0221FBFC(LinkBattleScreen *screen);  // set-up
u32 ov10_022209E0(LinkBattleScreen *screen);  // slide
// The panel's icon animation by HP and condition.
u32 ov10_02221E84(const LinkPanelInfo *panel);
// Fills the six panels from the two halves' parties.
void ov10_02221D14(LinkBattleScreen *screen);

// The VS intro's and the result screen's.
u32 ov10_0221FC78(LinkBattleScreen *screen);
u32 ov10_0221FE48(LinkBattleScreen *screen);
u32 ov10_02220014(LinkBattleScreen *screen);
u32 ov10_02220228(LinkBattleScreen *screen);
u32 ov10_0221FD00(LinkBattleScreen *screen);
u32 ov10_02220350(LinkBattleScreen *screen);
u32 ov10_02220360(LinkBattleScreen *screen);
u32 ov10_022203A0(LinkBattleScreen *screen);
u32 ov10_022205F4(LinkBattleScreen *screen);
u32 ov10_02220604(LinkBattleScreen *screen);
u32 ov10_02220698(LinkBattleScreen *screen);
u32 ov10_022206D8(LinkBattleScreen *screen);
u32 ov10_0222094C(LinkBattleScreen *screen);
u32 ov10_02220700(LinkBattleScreen *screen);
u32 ov10_022208B0(LinkBattleScreen *screen);
void ov10_0221F930(LinkBattleScreen *screen);
void ov10_022227A4(LinkBattleScreen *screen);

}  // namespace QZ_NS
