// The middleware's intrusive doubly linked lists: each member keeps its
// FndLink at the list's link offset.
#pragma once
#include "base/qz_types.h"

// The middleware keeps its records on 4-byte boundaries, pointers included:
// its structures say so, so that their fields are read as what they are.
#define FND_ALIGN4 __attribute__((packed, aligned(4)))

struct FND_ALIGN4 FndLink {
  void *prevObject;
  void *nextObject;
};

struct FND_ALIGN4 FndList {
  void *headObject;
  void *tailObject;
  u16 numObjects;
  u16 offset;  // where a member keeps its FndLink
  u32 padding;
};
static_assert(sizeof(FndList) == 24);

extern "C" {
void QVS_FndInitList(FndList *list, u16 offset);
void QVS_FndAppendListObject(FndList *list, void *object);
void QVS_FndPrependListObject(FndList *list, void *object);
// Before `before`; a null `before` appends.
void QVS_FndInsertListObject(FndList *list, void *before, void *object);
void QVS_FndRemoveListObject(FndList *list, void *object);
// The member after / before `object`; a null `object` gives the head / tail.
void *QVS_FndGetNextListObject(FndList *list, void *object);
void *QVS_FndGetPrevListObject(FndList *list, void *object);
}
