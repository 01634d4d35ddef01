// The treat berry selection around the cooking: the bag opened on the
// berries (closable only alone), the chosen berry's tag on the way, the
// berry taken out before cooking, and the bag again when all go on.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/berry_selection.h"
#include "f/berry_tag.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/services.h"

#include "host/asset.h"

namespace QZ_NS {

// Init builds the selection's state, Main returns 0 while there is work left and 1 afterwards, and
// Exit may need several calls, keeping its place in the step it is given.
QZ_MACHDATA ApplicationManagerTemplate gSkaskandBerrySelectionAppTemplate = {
    SkaskandBerrySelection_Init, SkaskandBerrySelection_Main, SkaskandBerrySelection_Exit, -1};

// Filled from the ROM: the cooking's template (its overlay) and the bag's
// pocket list.
QZ_MACHDATA static ApplicationManagerTemplate sCookingAppTemplate = {SkaskandCooking_Init, SkaskandCooking_Main,
                                                                     SkaskandCooking_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "berry_selection_sCookingAppTemplate", sCookingAppTemplate, "ptr*3,u32")
QZ_MACHDATA static u8 sBerryPockets[2];
QZ_ASSET(QZ_GAME_CODE, "berry_selection_sBerryPockets", sBerryPockets, "u8")

namespace {

// Several of these share the value 4 without being related: a pocket, a bag mode, a sync point and
// a result. Changing one must not be taken to change the others.
enum : u32 {
  POCKET_BERRY = 4,
  BAG_MODE_ALONE = 4,
  BAG_MODE_LINKED = 5,
  EXIT_SYNC = 4,
  // What choosing returns.
  CHOOSING = 0,
  CHOSEN = 1,
  CANCELLED = 4,
};

SkaskandBerrySelection *Selection(ApplicationManager *manager) {
  return (SkaskandBerrySelection *)ApplicationManager_Data(manager);
}

// There is a single handle, so only one sub-application can run at a time. RunSubApplication must
// have cleared the previous one before this is called.
void StartSubApplication(SkaskandBerrySelection *s, const ApplicationManagerTemplate *t, void *args) {
  s->subApp = ApplicationManager_New(t, args, HEAP_BERRY_SELECTION);
}

// The bag context is owned through subAppData until TakeBagResult frees it. The cursor belongs to
// the selection instead and lives until Exit, so it outlasts each opening of the bag.
void OpenBag(SkaskandBerrySelection *s) {
  SkaskandBerrySelectionContext *c = s->context;
  BagContext *bag = BagContext_CreateWithPockets(c->bag, sBerryPockets, HEAP_BERRY_SELECTION);
  BagContext_Init(bag, c->saveData, s->linked ? BAG_MODE_LINKED : BAG_MODE_ALONE, s->bagCursor);
  s->subAppData = bag;
  StartSubApplication(s, &gBagApplicationTemplate, bag);
}

// The berry's tag over every berry the bag holds, the chosen one first.
void OpenTag(SkaskandBerrySelection *s) {
  BerryTagData *tag = BerryTagData_Alloc(HEAP_BERRY_SELECTION);
  // The chosen berry is added here with TRUE, and the loop adds it again with FALSE if the bag
  // still holds one. Only the loop's additions are counted in listed.
  BerryTagData_Add(tag, (u16)s->berryItem, TRUE);
  u32 listed = 0;
  for (u8 b = 0; b < ITEM_BERRY_COUNT; b++) {
    const u16 item = Item_ForBerryNumber(b);
    // Asks whether one berry could be taken, as a test of possession. The real removal is made in
    // ChooseBerry.
    if (!Bag_CanRemoveItem(s->context->bag, item, 1, HEAP_BERRY_SELECTION)) continue;
    BerryTagData_Add(tag, item, FALSE);
    listed++;
  }
  u8 position = 0, scroll = 0;
  BagCursor_GetFieldPocketPosition(s->bagCursor, POCKET_BERRY, &position, &scroll);
  // The tag takes scroll before position, the reverse of the bag cursor's calls, and both are u8,
  // so a swap would compile unnoticed. With five berries held the last argument is 7.
  BerryTagData_SetScroll(tag, scroll, position, (u8)(listed + 2));
  s->subAppData = tag;
  StartSubApplication(s, &gBerryTagAppTemplate, tag);
}

// Copies the finished context, frees the original and clears subAppData, then reads the item and
// the exit code from the copy. The item stays in berryItem and the copy is freed before returning,
// so nothing of the bag survives the call.
u32 TakeBagResult(SkaskandBerrySelection *s) {
  BagContext *copy = BagContext_New(HEAP_BERRY_SELECTION);
  std::memcpy(copy, s->subAppData, BagContext_GetSize());
  Heap_Free(s->subAppData);
  s->subAppData = nullptr;
  s->berryItem = BagContext_GetItem(copy);
  const u32 exitCode = BagContext_GetExitCode(copy);
  Heap_Free(copy);
  return exitCode;
}

// Sub-state 0 opens the bag and 1 waits for it. From there the tag goes through 2 and 3 back to 0,
// a berry goes to 4 and closing goes to 5. The last two report their result on the following call,
// and Main then resets the sub-state.
u32 ChooseBerry(SkaskandBerrySelection *s) {
  switch (s->subState) {
    case 0:
      OpenBag(s);
      s->subState = 1;
      return CHOOSING;
    case 1: {
      if (!SkaskandBerrySelection_RunSubApplication(&s->subApp)) return CHOOSING;
      u32 exitCode = TakeBagResult(s);
      // TakeBagResult has already stored the item, so OpenTag shows the berry picked in the bag.
      if (exitCode == BAG_EXIT_CHECK_TAG) {
        s->subState = 2;
        return CHOOSING;
      }
      if (exitCode == BAG_EXIT_CLOSED) {
        s->subState = 5;
        return CHOOSING;
      }
      // An unexpected code asserts and substitutes the first berry, then carries on to the removal
      // below, so the substitute must also be in the bag to be cooked.
      if (exitCode > BAG_EXIT_CLOSED) {
        ErrorHandling_AssertFail();
        s->berryItem = ITEM_FIRST_BERRY;
      }
      // A berry the bag no longer holds cooks nothing: the bag opens again.
      s->subState = Bag_TryRemoveItem(s->context->bag, (u16)s->berryItem, 1, HEAP_BERRY_SELECTION) ? 4 : 0;
      return CHOOSING;
    }
    case 2:
      OpenTag(s);
      s->subState = 3;
      return CHOOSING;
    case 3: {
      if (!SkaskandBerrySelection_RunSubApplication(&s->subApp)) return CHOOSING;
      u8 scroll = 0, position = 0;
      BerryTagData_GetScroll((BerryTagData *)s->subAppData, &scroll, &position);
      // The place reached in the tag is written to the bag's cursor, so the reopened bag can start
      // from it.
      BagCursor_SetFieldPocketPosition(s->bagCursor, POCKET_BERRY, position, scroll);
      Heap_Free(s->subAppData);
      s->subAppData = nullptr;
      s->subState = 0;
      return CHOOSING;
    }
    case 4:
      return CHOSEN;
    case 5:
      return CANCELLED;
    default:
      ErrorHandling_AssertFail();
      return CANCELLED;
  }
}

}  // namespace

// Gives TRUE exactly once for a sub-application, on the call where it finishes and is freed. A
// null handle gives FALSE, so polling again afterwards does not repeat the result.
BOOL SkaskandBerrySelection_RunSubApplication(ApplicationManager **handle) {
  if (!*handle || !ApplicationManager_Exec(*handle)) return FALSE;
  ApplicationManager_Free(*handle);
  *handle = nullptr;
  return TRUE;
}

int SkaskandBerrySelection_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_BERRY_SELECTION, 0x20000);
  auto *s = (SkaskandBerrySelection *)ApplicationManager_NewData(manager, sizeof(SkaskandBerrySelection),
                                                                 HEAP_BERRY_SELECTION);
  std::memset(s, 0, sizeof *s);
  s->heapId = HEAP_BERRY_SELECTION;
  s->context = (SkaskandBerrySelectionContext *)ApplicationManager_Args(manager);
  // Voice chat starts only with both flags set, and Exit ends it under the same pair, read from
  // the copies kept below.
  if (s->context->online && s->context->voiceChat) QorvantYTC_StartVoiceChat(HEAP_BERRY_SELECTION);
  s->online = (u8)s->context->online;
  s->voiceChat = (u8)s->context->voiceChat;
  s->bagCursor = BagCursor_New(HEAP_BERRY_SELECTION);
  s->linked = s->context->mode == BERRY_SELECTION_LINKED;
  return 1;
}

int SkaskandBerrySelection_Main(ApplicationManager *manager, int *state) {
  SkaskandBerrySelection *s = Selection(manager);
  const int before = *state;
  switch (*state) {
    case BERRY_SELECTION_CHOOSE: {
      const u32 r = ChooseBerry(s);
      if (r == CHOSEN)
        *state = BERRY_SELECTION_START_COOKING;
      else if (r == CANCELLED)
        *state = BERRY_SELECTION_DONE;
      break;
    }
    case BERRY_SELECTION_START_COOKING:
      // The selection itself is the cooking's argument: berryItem goes in, cookAgain comes back,
      // and subAppData holds the cooking's record meanwhile. It must stay allocated until the
      // cooking ends.
      StartSubApplication(s, &sCookingAppTemplate, s);
      *state = BERRY_SELECTION_COOKING;
      break;
    case BERRY_SELECTION_COOKING:
      if (SkaskandBerrySelection_RunSubApplication(&s->subApp))
        *state = s->cookAgain == 1 ? BERRY_SELECTION_CHOOSE : BERRY_SELECTION_END;
      break;
    case BERRY_SELECTION_END:
      *state = BERRY_SELECTION_DONE;
      break;
    default:
      return 1;
  }
  // A changed state starts at sub-state 0. Without this, cooking again would enter ChooseBerry at
  // 4 and report a berry without opening the bag.
  if (*state != before) s->subState = 0;
  return 0;
}

int SkaskandBerrySelection_Exit(ApplicationManager *manager, int *step) {
  switch (*step) {
    case 0: {
      SkaskandBerrySelection *s = Selection(manager);
      // Both flags are saved first because the selection is wiped and freed before they are
      // needed.
      const BOOL online = s->online, voiceChat = s->voiceChat;
      Heap_Free(s->bagCursor);
      std::memset(s, 0, sizeof *s);
      ApplicationManager_FreeData(manager);
      if (online && voiceChat) QorvantYTC_TerminateVoiceChat();
      Heap_Destroy(HEAP_BERRY_SELECTION);
      if (!online) return 1;
      CommManager_SetErrorHandling(FALSE, TRUE);
      // The selection and its heap are gone by now, so step 1 may use only the communication
      // state.
      CommTiming_StartSync(EXIT_SYNC);
      *step = 1;
      return 0;
    }
    case 1:
      // A player who dropped out does not hold the others.
      return CommTiming_IsSyncState(EXIT_SYNC) || CommSys_ConnectedCount() < CommInfo_CountReceived();
    default:
      ErrorHandling_AssertFail();
      return 1;
  }
}

}  // namespace QZ_NS
