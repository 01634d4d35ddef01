/*
 * Links objects through a pair of pointers kept inside them, so nothing is allocated and removal
 * needs no search. The lists hold object addresses, and the list's offset leads from an object to
 * its link. An object can therefore be in two lists at once only through links at different
 * offsets.
 */
#include "fnd/fnd_list.h"

static FndLink *LinkOf(const FndList *list, void *object) { return (FndLink *)((u8 *)object + list->offset); }

void QVS_FndInitList(FndList *list, u16 offset) {
  list->headObject = nullptr;
  list->tailObject = nullptr;
  list->numObjects = 0;
  list->offset = offset;
}

void QVS_FndAppendListObject(FndList *list, void *object) {
  FndLink *link = LinkOf(list, object);
  link->prevObject = list->tailObject;
  link->nextObject = nullptr;
  // An empty list has no tail to link from, so the object becomes the head as well.
  if (list->tailObject) LinkOf(list, list->tailObject)->nextObject = object;
  else list->headObject = object;
  list->tailObject = object;
  list->numObjects++;
}

void QVS_FndPrependListObject(FndList *list, void *object) {
  FndLink *link = LinkOf(list, object);
  link->prevObject = nullptr;
  link->nextObject = list->headObject;
  if (list->headObject) LinkOf(list, list->headObject)->prevObject = object;
  else list->tailObject = object;
  list->headObject = object;
  list->numObjects++;
}

void QVS_FndInsertListObject(FndList *list, void *before, void *object) {
  if (!before) {
    QVS_FndAppendListObject(list, object);
    return;
  }
  if (before == list->headObject) {
    QVS_FndPrependListObject(list, object);
    return;
  }
  FndLink *link = LinkOf(list, object), *next = LinkOf(list, before);
  void *prev = next->prevObject;
  link->prevObject = prev;
  link->nextObject = before;
  // prev cannot be null here, since inserting before the head was handled above.
  LinkOf(list, prev)->nextObject = object;
  next->prevObject = object;
  list->numObjects++;
}

void QVS_FndRemoveListObject(FndList *list, void *object) {
  FndLink *link = LinkOf(list, object);
  if (link->prevObject) LinkOf(list, link->prevObject)->nextObject = link->nextObject;
  else list->headObject = link->nextObject;
  if (link->nextObject) LinkOf(list, link->nextObject)->prevObject = link->prevObject;
  else list->tailObject = link->prevObject;
  // A removed object no longer leads to its neighbours, so a loop that removes members must fetch
  // the next one first.
  link->prevObject = nullptr;
  link->nextObject = nullptr;
  list->numObjects--;
}

void *QVS_FndGetNextListObject(FndList *list, void *object) {
  // Passing null starts a walk, and the null after the last member ends it.
  return object ? LinkOf(list, object)->nextObject : list->headObject;
}

void *QVS_FndGetPrevListObject(FndList *list, void *object) {
  return object ? LinkOf(list, object)->prevObject : list->tailObject;
}
