// The villain frigate's zone gimmicks: the switch-panel room (16 floor
// panels that four switches flip, their links, lights and height areas),
// the deck's two models and the switch-lights room. Their script
// operations are in scrcmd_gates_centres.h.
#pragma once
#include "base/qz_types.h"
#include "m2/gimmick_scene_models.h"

namespace QZ_NS {

struct Field;
struct GameEvent;

enum : u32 {
  CORVIX_FRIGATE_GIMMICK = 43,
  CORVIX_FRIGATE_DECK_GIMMICK = 45,
  CORVIX_FRIGATE_LIGHTS_GIMMICK = 47,

  CORVIX_FRIGATE_SWITCHES = 4,
  CORVIX_FRIGATE_PANELS = 16,
  CORVIX_FRIGATE_INDICATORS = 18,
  CORVIX_FRIGATE_LINKS = 14,
  CORVIX_FRIGATE_MODELS = 54,
  CORVIX_FRIGATE_GROUP_A = 4,
  CORVIX_FRIGATE_GROUP_B = 8,
  CORVIX_FRIGATE_FIRST_PANEL = 12,
  CORVIX_FRIGATE_FIRST_INDICATOR = 28,
  CORVIX_FRIGATE_FIRST_EFFECT = 46,
  CORVIX_FRIGATE_SECOND_EFFECT = 50,
  CORVIX_FRIGATE_RECORD_SWITCHES = 16,  // saved record: switch bytes
  CORVIX_FRIGATE_RECORD_MARK = 20,      // saved record: the u32 mark
  CORVIX_FRIGATE_AREA_ATTRIBUTE = 0x800000,
  CORVIX_FRIGATE_SWITCH_WORK = 0x4000,  // event work of switch 0; 1-3 follow

  CORVIX_FRIGATE_LIGHTS_SWITCHES = 4,
  CORVIX_FRIGATE_LIGHTS_MODELS = 8,
  CORVIX_FRIGATE_DECK_MODELS = 2,
};

struct CorvixFrigateWork {
  GimmickSceneHead head;
  s32 panels[CORVIX_FRIGATE_PANELS];  // 1 on, 0 off
};

// A panel task's data.
struct CorvixFrigatePanelTask {
  u16 state;
  u16 model;
  CorvixFrigateWork *work;
};

// One area of the extra height table, in grid cells.
struct CorvixFrigateArea {
  u8 x, z, width, depth;
};

struct CorvixFrigateDeckWork {
  FieldExpObj *set;
  Field *field;
};

struct CorvixFrigateLightsWork {
  FieldExpObj *set;
  Field *field;
};

void GimmickCorvixFrigate_Setup(Field *field);
void GimmickCorvixFrigate_End(Field *field);
void GimmickCorvixFrigate_Update(Field *field);

BOOL GimmickCorvixFrigate_IsPanelListed(const CorvixFrigateWork *work, u32 model);
// The answer (on or off) of a panel model's link; `partner` gets the
// linked panel's or indicator's model, -1 for none.
BOOL GimmickCorvixFrigate_FindLinkedModel(const CorvixFrigateWork *work, u32 model, s32 *partner);
void GimmickCorvixFrigate_SetPanelArea(CorvixFrigateWork *work, u32 panel, BOOL on);
void GimmickCorvixFrigate_PressSwitch(CorvixFrigateWork *work, u32 sw);
void GimmickCorvixFrigate_TogglePanel(CorvixFrigateWork *work, u32 panel);
void GimmickCorvixFrigate_Save(CorvixFrigateWork *work);
u32 GimmickCorvixFrigate_PanelOnTask(void *data);
u32 GimmickCorvixFrigate_PanelOffTask(void *data);
BOOL GimmickCorvixFrigate_SwitchEvent(GameEvent *event, int *seq, void *data);
// The panel's area, on or off; null past the panels.
const CorvixFrigateArea *GimmickCorvixFrigate_GetArea(u32 panel, BOOL on);

void GimmickCorvixFrigateDeck_Setup(Field *field);
void GimmickCorvixFrigateDeck_End(Field *field);
void GimmickCorvixFrigateDeck_Update(Field *field);
void CorvixFrigateLights_Init(Field *field);
void CorvixFrigateLights_End(Field *field);
void CorvixFrigateLights_Update(Field *field);

}  // namespace QZ_NS
