// One answered call: the caller greets, asks what to talk about, shows its
// topics and runs the chosen one, and asks again until a topic ends the
// call. What the caller says is its own module's step functions.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/local_vrd_parts.h"

#include "m2/heap.h"

namespace QZ_NS {

namespace {
enum : u32 { PAUSE_FRAMES = 16 };
} // namespace

// The setup and objects are copied, but what they point to, such as the message data and the work,
// must outlive the call. The heap is kept because each menu is created from it later.
LocalVrdPerson *LocalVrdPerson_Create(const LocalVrdPersonSetup *setup, const LocalVrdCallObjects *objects,
                                      HeapID heap) {
  auto *p = (LocalVrdPerson *)QJL_HeapAlloc(heap, sizeof(LocalVrdPerson), TRUE);
  p->heapId = (u16)heap;
  p->setup = *setup;
  p->objects = *objects;
  p->seq = LocalVrdSeq_Create(p, LocalVrdPerson_SeqGreet, heap);
  return p;
}

void LocalVrdPerson_Main(LocalVrdPerson *p) { LocalVrdSeq_Main(p->seq); }
BOOL LocalVrdPerson_IsEnd(const LocalVrdPerson *p) { return LocalVrdSeq_IsEnd(p->seq); }
void LocalVrdPerson_End(LocalVrdPerson *p) { LocalVrdSeq_End(p->seq); }

// A menu is still here only if the call is dropped while one is open. The module's free hook runs
// before the person's memory goes, as it is handed the person and its objects.
void LocalVrdPerson_Free(LocalVrdPerson *p) {
  if (!p) return;
  if (p->menu) LocalVrdMenu_Free(p->menu);
  LocalVrdSeq_Free(p->seq);
  if (p->setup.free) p->setup.free(p, &p->objects, p->setup.work);
  QJL_HeapFree(p);
}

// The caller is face 0. Without a face, the prompt counts as already spoken.
static LocalVrdFace *Caller(LocalVrdPerson *p) {
  return p->objects.chara ? LocalVrdChara_GetFace(p->objects.chara, 0) : nullptr;
}

u32 LocalVrdPerson_SeqGreet(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *p = (LocalVrdPerson *)user;
  switch (*counter) {
  case 0:
    // The greeting is called each frame until it answers nonzero; a missing one counts as done at
    // once.
    if (!p->setup.greeting || p->setup.greeting(p, &p->objects, p->setup.work)) ++*counter;
    break;
  default:
    // The greeting may have ended the call itself.
    if (!LocalVrdSeq_IsEnd(seq)) LocalVrdSeq_SetNext(seq, LocalVrdPerson_SeqMenu);
    break;
  }
  return 0;
}

// Speaks the prompt, pauses, opens the menu, waits for its end, then frees it and goes on to the
// topic. The counter is the step reached, and a step that isn't finished leaves it alone.
u32 LocalVrdPerson_SeqMenu(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *p = (LocalVrdPerson *)user;
  switch (*counter) {
  case 0:
    if (LocalVrdFace *f = Caller(p)) LocalVrdFace_Talk(f, p->setup.msgData, p->setup.prompt);
    ++*counter;
    break;
  case 1: {
    LocalVrdFace *f = Caller(p);
    if (f && !LocalVrdFace_UpdateTalk(f)) break;
    p->frames = 0;
    ++*counter;
    break;
  }
  case 2:
    // Tests before counting, so 16 frames are held back and the 17th goes on.
    if (p->frames++ < PAUSE_FRAMES) break;
    ++*counter;
    break;
  case 3: {
    LocalVrdMenuSetup m;
    std::memset(&m, 0, sizeof m);
    m.message = p->objects.message;
    m.actorUnit = p->objects.actorUnit;
    m.msgData = p->setup.msgData;
    // Keeps the copy within the menu's item array. A count of 0 is raised to 1 by the menu, which
    // then shows item 0 with the zeroed label.
    const u32 count = p->setup.topicCount < LOCAL_VRD_MENU_ITEMS ? p->setup.topicCount : LOCAL_VRD_MENU_ITEMS;
    for (u32 i = 0; i < count; i++) m.items[i] = p->setup.labels[i];
    m.count = count;
    // The menu reopens on the topic chosen last time.
    m.cursor = (s32)p->selected;
    p->menu = LocalVrdMenu_Create(&m, (HeapID)p->heapId);
    ++*counter;
    break;
  }
  case 4:
    LocalVrdMenu_Main(p->menu);
    if (!LocalVrdMenu_IsEnd(p->menu)) break;
    // The choice must be read before the next step frees the menu.
    p->selected = (u32)LocalVrdMenu_GetSelected(p->menu);
    ++*counter;
    break;
  default:
    LocalVrdMenu_Free(p->menu);
    // Cleared so that LocalVrdPerson_Free doesn't free the menu a second time.
    p->menu = nullptr;
    LocalVrdSeq_SetNext(seq, LocalVrdPerson_SeqTopic);
    break;
  }
  return 0;
}

// A topic past the setup's lines, or an empty one, ends the call.
u32 LocalVrdPerson_SeqTopic(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *p = (LocalVrdPerson *)user;
  switch (*counter) {
  case 0: {
    // With four topics and the last one empty, B in the menu selects 3, finds no step here and
    // ends the call.
    LocalVrdPersonStep topic = p->selected < LOCAL_VRD_MENU_ITEMS ? p->setup.topics[p->selected] : nullptr;
    if (!topic) {
      LocalVrdSeq_End(seq);
      break;
    }
    if (topic(p, &p->objects, p->setup.work)) ++*counter;
    break;
  }
  default:
    // The topic may have ended the call through LocalVrdPerson_End; asking again would then carry
    // on a finished call.
    if (!LocalVrdSeq_IsEnd(seq)) LocalVrdSeq_SetNext(seq, LocalVrdPerson_SeqMenu);
    break;
  }
  return 0;
}

} // namespace QZ_NS
