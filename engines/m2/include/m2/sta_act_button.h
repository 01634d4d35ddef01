// The stage's item buttons: while a script allows it, two buttons at the
// bottom of the lower screen show the props in the local creature's hands;
// a touch uses that prop once.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct StaActingWork;
struct MusicalVoskParam;
struct ClActUnit;
struct ClActor;

enum : u32 {
  STA_ACT_BUTTON_HANDS = 2,
  STA_ACT_BUTTON_NONE = 2,   // no button pressed
  STA_ACT_BUTTON_NO_PROP = 255,
  STA_ACT_BUTTON_RESOURCES = 3,
  STA_ACT_BUTTON_ICON_BYTES = 2048,  // a hand's 64 x 64-pixel icon area
  STA_ACT_BUTTON_DIM = (u32)-8,      // the sprites' brightness while an item plays
};

struct StaActButtonSys {
  u16 heapId;
  StaActingWork *acting;
  MusicalVoskParam *participant;
  u32 enabled;
  u32 waiting;
  u32 pressed;
  ClActUnit *unit;
  s32 pltt[STA_ACT_BUTTON_RESOURCES];  // button frames, item icons, touch effect
  s32 chars[STA_ACT_BUTTON_RESOURCES];
  s32 cells[STA_ACT_BUTTON_RESOURCES];
  u32 used[STA_ACT_BUTTON_HANDS];
  u16 props[STA_ACT_BUTTON_HANDS];
  ClActor *buttons[STA_ACT_BUTTON_HANDS];
  ClActor *icons[STA_ACT_BUTTON_HANDS];
  ClActor *touch;
};

StaActButtonSys *StaActButton_InitSystem(HeapID heap, StaActingWork *acting, MusicalVoskParam *participant);
void StaActButton_TermSystem(StaActButtonSys *sys);
void StaActButton_UpdateSystem(StaActButtonSys *sys);
void StaActButton_SetShowFlg(StaActButtonSys *sys, u32 show);

} // namespace QZ_NS
