// The particle library's intrusive lists and its one random generator,
// shared by every manager and never seeded.
#include "e/spl.h"

#include "base/machine_mem.h"

namespace QZ_NS {

// Keeps doubly linked lists whose links live inside the nodes, and a random generator with a
// single 32-bit state. The emitter and particle versions cast to SPLNode, so those types must hold
// their links where SPLNode does. The lists allocate nothing, and a node can be on just one at a
// time.
QZ_MACHBSS u32 gSPLRandomState;

// Overwrites both links of the node, so it must already be off any other list.
void SPLList_PushFront(SPLList *list, SPLNode *node) {
  if (!list->first) {
    list->first = list->last = node;
    node->next = node->prev = nullptr;
  } else {
    node->next = list->first;
    node->prev = nullptr;
    list->first->prev = node;
    list->first = node;
  }
  list->count++;
}

SPLNode *SPLList_PopFront(SPLList *list) {
  SPLNode *node = list->first;
  if (!node) return nullptr;
  list->first = node->next;
  if (list->first)
    list->first->prev = nullptr;
  else
    list->last = nullptr;
  list->count--;
  return node;
}

// The node must be on this list, as this is not checked. Its own links are left as they were, so a
// caller walking the list should save next before pushing the node elsewhere.
SPLNode *SPLList_Erase(SPLList *list, SPLNode *node) {
  if (node->next) {
    if (node == list->first) {
      list->first = node->next;
      list->first->prev = nullptr;
    } else {
      node->next->prev = node->prev;
      node->prev->next = node->next;
    }
  } else if (node == list->first) {
    list->first = list->last = nullptr;
  } else {
    node->prev->next = nullptr;
    // last is still the node being removed here, so its prev is the new end.
    list->last = list->last->prev;
  }
  list->count--;
  return node;
}

// Reserved entry points.
void SPLList_PushBack(SPLList *, SPLNode *) {}
SPLNode *SPLList_PopBack(SPLList *) { return nullptr; }

void SPLEmitterList_PushFront(SPLList *list, SPLEmitter *emitter) { SPLList_PushFront(list, (SPLNode *)emitter); }
SPLEmitter *SPLEmitterList_PopFront(SPLList *list) { return (SPLEmitter *)SPLList_PopFront(list); }
SPLEmitter *SPLEmitterList_Erase(SPLList *list, SPLEmitter *emitter) {
  return (SPLEmitter *)SPLList_Erase(list, (SPLNode *)emitter);
}
void SPLParticleList_PushFront(SPLList *list, SPLParticle *particle) { SPLList_PushFront(list, (SPLNode *)particle); }
SPLParticle *SPLParticleList_PopFront(SPLList *list) { return (SPLParticle *)SPLList_PopFront(list); }
SPLParticle *SPLParticleList_Erase(SPLList *list, SPLParticle *particle) {
  return (SPLParticle *)SPLList_Erase(list, (SPLNode *)particle);
}

u32 SPLRandom_Next(void) {
  gSPLRandomState = gSPLRandomState * 0x5EEDF715u + 0x1B0CB173u;
  return gSPLRandomState;
}

// Takes the top n bits, because the low bits of such a generator repeat quickly, the lowest simply
// alternating. n must be 1 to 32; 8 gives 0 to 255.
u32 SPLRandom_U32(u32 n) { return SPLRandom_Next() >> (32 - n); }
u32 SPLRandom_S32(u32 n) { return SPLRandom_Next() >> (32 - n); }
// Shifting as signed keeps the sign: 24 gives -8388608 to 8388607.
s32 SPLRandom_FX32(u32 n) { return (s32)SPLRandom_Next() >> (32 - n); }

// Advances the shared state three times, so an added or dropped draw changes every later random
// value.
void SPLRandom_VecFx32(VEC_Vec *out) {
  out->x = SPLRandom_FX32(24);
  out->y = SPLRandom_FX32(24);
  out->z = SPLRandom_FX32(24);
  VEC_Normalize(out, out);
}

void SPLRandom_VecFx32_XY(VEC_Vec *out) {
  out->x = SPLRandom_FX32(24);
  out->y = SPLRandom_FX32(24);
  out->z = 0;
  VEC_Normalize(out, out);
}

} // namespace QZ_NS
