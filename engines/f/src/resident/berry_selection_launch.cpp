// Starts the treat berry selection over the field, from a script or from
// the online club.
#include <cstring>

#include "f/bag.h"
#include "f/berry_selection.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/skaskand.h"

namespace QZ_NS {

namespace {

// Builds the context for a berry selection and opens the field task that uses it. The context is
// allocated from the caller's heap and filled from the save; both public functions return the same
// pointer they gave the task, or null when allocation fails.
SkaskandBerrySelectionContext *CreateContext(u32 mode, SaveData *save, u32 heapId, void *journal) {
  auto *c = (SkaskandBerrySelectionContext *)Heap_Alloc(heapId, sizeof(SkaskandBerrySelectionContext));
  if (!c) return nullptr;
  // Leaves the online fields at zero for the ordinary launch, which doesn't set them.
  std::memset((void *)c, 0, sizeof *c);
  c->mode = mode;
  c->skaskandCase = SaveData_GetSkaskandCase(save);
  c->saveData = save;
  c->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  c->bag = SaveData_GetBag(save);
  c->options = SaveData_GetOptions(save);
  c->journal = journal;
  return c;
}

} // namespace

SkaskandBerrySelectionContext *SkaskandBerrySelectionContext_Create(FieldSystem *fieldSystem, u32 mode, u32 heapId) {
  SkaskandBerrySelectionContext *c = CreateContext(mode, fieldSystem->saveData, heapId, fieldSystem->journalEntry);
  // Without a context no task is opened, so null also means that nothing started.
  if (c) FieldTask_OpenSkaskandBerrySelection(fieldSystem, c);
  return c;
}

SkaskandBerrySelectionContext *SkaskandBerrySelectionContext_CreateVoiceChat(FieldSystem *fieldSystem, u32 heapId,
                                                                             u32 voiceChat) {
  SkaskandBerrySelectionContext *c =
      CreateContext(BERRY_SELECTION_LINKED, fieldSystem->saveData, heapId, fieldSystem->journalEntry);
  if (!c) return nullptr;
  // Set before the task is opened, so it receives a finished context.
  c->online = 1;
  c->voiceChat = voiceChat;
  FieldTask_OpenSkaskandBerrySelection(fieldSystem, c);
  return c;
}

} // namespace QZ_NS
