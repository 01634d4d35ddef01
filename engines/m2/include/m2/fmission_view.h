// The festival mission view on the lower screen: the mission log it lists,
// its set-up and the field events it asks for.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/link_festival.h"

namespace QZ_NS {

struct FieldSubscreen;
struct GameEvent;
struct GameSystem;
struct QJL_StrBuf;
struct QJL_WordSet;

// The log's view position (ring start) and the view's first visible line
// live in the two bytes around the count.
u32 FMissionLogFV_GetCount(const FestMissionLog *log);
u32 FMissionLogFV_GetTop(const FestMissionLog *log);
void FMissionLogFV_SetTop(FestMissionLog *log, u32 top);
FestMissionLogEntry *FMissionLogFV_AllocEntry(HeapID heap);
BOOL FMissionLogFV_PopEntry(FestMissionLog *pending, FestMissionLogEntry *out);
u32 FMissionLogFV_PushEntry(FestMissionLog *view, const FestMissionLogEntry *entry);
u32 FMissionLogFV_GetIndex(const FestMissionLog *log, s32 position);
BOOL FMissionLogFV_GetEntry(const FestMissionLog *view, FestMissionLogEntry *out, s32 position);
u32 FMissionLogFV_GetPassPower(const FestMissionPassPowers *list, u16 *name, u16 *slotWord);
void FMissionLogFV_RemovePassPower(FestMissionPassPowers *list, u32 slotWord);

void FMissionLogEntryFV_GetText(const FestMissionLogEntry *entry, QJL_StrBuf *buffer);
u32 FMissionLogEntryFV_GetLook(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetGender(const FestMissionLogEntry *entry);
BOOL FMissionLogEntryFV_IsOwn(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetKind(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetValue(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetScore(const FestMissionLogEntry *entry);
void FMissionLogEntryFV_SetWords(const FestMissionLogEntry *entry, QJL_WordSet *words, HeapID heap);

} // namespace QZ_NS
