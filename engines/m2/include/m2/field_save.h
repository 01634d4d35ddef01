// Saving from the field: the plain step-wise save scripts call, with the
// saving figure and the lower screen's progress bar.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldSubscreen;
struct FieldSaveanime;
struct GameData;
struct GameEvent;
struct GameSystem;

enum : u32 { SUBSCREEN_MODE_REPORT = 7 };

GameEvent *EventSaveData_Create(GameSystem *system, u16 *result);
BOOL EventSaveData_Callback(GameEvent *event, int *seq, void *work);

// The lower screen's saving figure and save report.
FieldSaveanime *FieldSaveanime_Create(HeapID heap, Field *field);
void FieldSaveanime_Start(FieldSaveanime *animation);
void FieldSaveanime_Stop(FieldSaveanime *animation);
void FieldSaveanime_Delete(FieldSaveanime *animation);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
void FieldSubscreen_Report_InitSave(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StartBar(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StopBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *subscreen);
// The film studio's own save sequence, when its system is loaded.
void *GameData_GetCinevraSystemPtr(GameData *gd);
GameEvent *EventCinevraSave_Create(GameSystem *system, u16 *result);

} // namespace QZ_NS
