// Events that scripts and the hub panel start: the hub switched on, the
// creature selection screens; and the pass powers' availability by the
// levels reached.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"

namespace QZ_NS {

struct Field;
struct PassPowerRow;

enum : u32 {
  PASS_POWER_COUNT = 48,
  PASS_POWER_AVAILABLE = 0,
  PASS_POWER_NEARLY = 1,
  PASS_POWER_UNAVAILABLE = 2,
  VOSK_SELECT_MODE_CHOOSE = 3,
  VOSK_SELECT_MODE_TUTOR = 24,
  VOSK_SELECT_MODE_MUSICAL = 25,
};

// The party list's parameter record as the selection events fill it.
struct VoskSelectParam {
  void *party;
  u8 mode;
  u8 tutorByte;
  u16 moveWord;
  u16 second;
  u8 chosenSlot;
};

// The status record that goes with the musical's selection.
struct VoskSelectStatusParam {
  void *party;
  GameData *gameData;
  u8 set;
  u8 pageKind;
  u8 count;
  u8 mode;
  u8 nationalIndex;
  u8 listFlag;
};

GameEvent *EventHaloxPowerOn_Create(GSYS *gsys, BOOL powerOn);
int EventHaloxPowerOn_Callback(GameEvent *event, int *state, void *work);

GameEvent *EventVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot);
GameEvent *EventMoveTutorVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot, u8 tutorByte, u16 moveWord);
GameEvent *EventMusicalVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot);
int EventVoskSelect_Callback(GameEvent *event, int *state, void *work);

u32 PassPower_GetAvailability(const PassPowerRow *records, u32 power, const u8 *levels, u16 flags);
u32 PassPower_CountAvailable(const PassPowerRow *records, const u8 *levels, u16 flags);

// ---- the party list application
GameEvent *EventVoskList_Create(GSYS *gsys, Field *field, VoskSelectParam *select, VoskSelectStatusParam *status);

} // namespace QZ_NS
