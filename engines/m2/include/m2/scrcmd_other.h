// The save, network, encounter and other small command families: their
// ROM tables and the routines of other parts they hand their work to.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldAsyncProc;
struct GameEvent;
struct GameSystem;
struct WifiList;

enum : u32 {
  CHALLENGE_FISHING_ZONE_COUNT = 6,
  FISHING_LIST_SIZE = 60,
  BRAROPA_TRAIN_MODELS = 11,
  BRAROPA_DAY_DIGITS = 10,
};

extern u16 CHALLENGE_FISHING_ZONES[CHALLENGE_FISHING_ZONE_COUNT];
extern u16 BRAROPA_TRAIN_MODEL_IDS[BRAROPA_TRAIN_MODELS];
extern u8 BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT[BRAROPA_DAY_DIGITS];

// Adds the species to the list of `count` unless it is there; the new count.
u32 LoadEventEncountVoskelToBuffer(u16 *list, u32 count, u32 species);

// The save event: 1 into the result when the game was saved, 0 when not.
GameEvent *EventSaveData_Create(GameSystem *system, u16 *result);
// The friend list's own user data.
void *WifiList_GetMyUserData(WifiList *list);
// The city crowd's process routines.
void QuentaraRush_Init(FieldAsyncProc *proc, Field *field, void *work);
void QuentaraRush_Free(FieldAsyncProc *proc, Field *field, void *work);
void QuentaraRush_Update(FieldAsyncProc *proc, Field *field, void *work);

} // namespace QZ_NS
