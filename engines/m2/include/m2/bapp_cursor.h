// The battle applications' key cursor: four corner actors around the
// cursor mover's current position.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActUnit;
struct CursorMoveData;
struct BAppCursor;

BAppCursor *BAppCursor_Create(HeapID heap);
void BAppCursor_CreateActors(BAppCursor *cursor, ClActUnit *unit, u32 chars, u32 palette, u32 cells);
void BAppCursor_SetPos(BAppCursor *cursor, const CursorMoveData *entry);
void BAppCursor_SetVisible(BAppCursor *cursor, BOOL visible);
void BAppCursor_DeleteActors(BAppCursor *cursor);
void BAppCursor_Delete(BAppCursor *cursor);

} // namespace QZ_NS
