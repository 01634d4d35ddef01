// The treat case's driver: the case screen, then for a treat to give the
// party menu, the summary to confirm the creature, the giving scene and
// the summary showing what the treat did; back to the case after each.
// The treats given leave the case when it closes.
#include <bit>
#include <cstring>

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/field_app_launchers.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/treat_case.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/voskel_traits.h"

#include "host/asset.h"

namespace QZ_NS {

// Start runs the two screens defined here through these tables, in the same way as the party menu
// and the summary.
QZ_MACHDATA ApplicationManagerTemplate gSkaskandManagerAppTemplate = {SkaskandManager_Init, SkaskandManager_Main,
                                                                      SkaskandManager_Exit, -1};
QZ_MACHDATA ApplicationManagerTemplate gSkaskandCutsceneAppTemplate = {SkaskandCutscene_Init, SkaskandCutscene_Main,
                                                                       SkaskandCutscene_Exit, -1};

namespace {

// NO_PREFERENCE is one past the flavour indices 0 to 4, so it cannot be mistaken for a flavour.
enum : u32 {
  NATURES = 25,
  NO_PREFERENCE = 5,
  PARTY_MENU_CANCELLED = 7,
  SUMMARY_LIST_PARTY = 1,
};

// Filled from the ROM: each nature's first and second flavour (5 first:
// none), the factors an eaten treat's two flavours are scaled by (as the
// bits of 32-bit floats), and the pages the creature is chosen on.
QZ_MACHDATA u8 sFlavorPreferences[NATURES][2];
QZ_ASSET(QZ_GAME_CODE, "treat_case_app_sFlavorPreferences", sFlavorPreferences, "u8")
QZ_MACHDATA u32 sFlavorFactors[2];
QZ_ASSET(QZ_GAME_CODE, "treat_case_app_sFlavorFactors", sFlavorFactors, "u32")
QZ_MACHDATA u8 sChoosePages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "treat_case_app_sChoosePages", sChoosePages, "u8")

const u8 kEffectPages[] = {SUMMARY_PAGE_CONDITION, SUMMARY_PAGE_END};

// The remainder keeps an out-of-range nature inside the table: 27 reads the row of nature 2.
const u8 *Preference(u32 nature) { return sFlavorPreferences[nature % NATURES]; }

SkaskandCaseApp *App(ApplicationManager *manager) { return (SkaskandCaseApp *)ApplicationManager_Data(manager); }

// Keeps the arguments in subArgs, as the After functions read the results from there and free them
// once the sub-application has ended.
void Start(SkaskandCaseApp *app, const ApplicationManagerTemplate *appTemplate, void *args) {
  app->subArgs = args;
  app->sub = ApplicationManager_New(appTemplate, args, app->heapId);
}

void *NewArgs(SkaskandCaseApp *app, u32 size) {
  void *args = Heap_Alloc(app->heapId, size);
  std::memset(args, 0, size);
  return args;
}

// Safe to call when subArgs is null, which is how it stands while the case screen runs.
void FreeArgs(SkaskandCaseApp *app) {
  if (app->subArgs) Heap_Free(app->subArgs);
  app->subArgs = nullptr;
}

// Does no range check. It may be used only after AfterCase has found selected below count.
const SkaskandCaseEntry *Selected(const SkaskandCaseApp *app) { return &app->data->entries[app->data->selected]; }

// Builds the summary's arguments for the creature in app->slot. They are zeroed first, so the
// treat pointer stays null unless StartEffect sets it, and FreeSummary depends on that.
VoskelSummary *NewSummary(SkaskandCaseApp *app, u8 mode, const u8 *pages) {
  SkaskandCaseAppData *data = app->data;
  auto *summary = (VoskelSummary *)NewArgs(app, sizeof(VoskelSummary));
  summary->zuzData = data->party;
  summary->dataType = SUMMARY_LIST_PARTY;
  summary->options = data->options;
  summary->zuzIndex = app->slot;
  summary->zuzMax = (u8)Party_GetCurrentCount(data->party);
  summary->moveToLearn = 0;
  summary->mode = mode;
  summary->showContest = 1;
  summary->cryRecording = nullptr;
  VoskelSummaryScreen_FlagVisiblePages(summary, pages);
  VoskelSummaryScreen_SetPlayerProfile(summary, data->trainerInfo);
  return summary;
}

// Takes the slot back from the summary before freeing it, so that a creature switched to there is
// the one used from then on. The treat copy made by StartEffect is freed here as well.
void FreeSummary(SkaskandCaseApp *app) {
  auto *summary = (VoskelSummary *)app->subArgs;
  app->slot = summary->zuzIndex;
  if (summary->skaskand) Heap_Free(summary->skaskand);
  FreeArgs(app);
}

// The case screen has ended: give the chosen treat, or leave.
u32 AfterCase(SkaskandCaseApp *app) {
  SkaskandCaseAppData *data = app->data;
  // The count check also rejects TREAT_CASE_NONE, so an entry is not looked up without a real
  // selection.
  if (data->action == 0 || data->selected >= data->count) return SKASKAND_CASE_APP_END;
  // Reset so that backing out of the party menu or summary does not make the case screen adjust
  // its view as if a row had gone.
  data->action = 0;
  auto *menu = (PartyMenuArgs *)NewArgs(app, sizeof(PartyMenuArgs));
  menu->party = data->party;
  menu->bag = data->bag;
  menu->options = data->options;
  menu->layoutType = 0;
  menu->mode = PARTY_MENU_MODE_NO_EGGS;
  Start(app, &gVoskelPartyAppTemplate, menu);
  return SKASKAND_CASE_APP_PARTY;
}

// Reads the slot before the arguments are freed. A cancelled menu leads back to the case with no
// treat used up.
u32 AfterParty(SkaskandCaseApp *app) {
  app->slot = ((PartyMenuArgs *)app->subArgs)->slot;
  FreeArgs(app);
  if (app->slot == PARTY_MENU_CANCELLED) return SKASKAND_CASE_APP_START;
  Start(app, &gVoskelSummaryScreenApp, NewSummary(app, SUMMARY_MODE_CHOOSE_FEEDING, sChoosePages));
  return SKASKAND_CASE_APP_CHOOSE;
}

u32 AfterChoice(SkaskandCaseApp *app) {
  const BOOL left = ((VoskelSummary *)app->subArgs)->closedByExit;
  FreeSummary(app);
  if (left) return SKASKAND_CASE_APP_START;
  // The treat is used up from here on, though its slot still holds the data that the scene and the
  // effect page read. Action 1 makes the case screen pull its view up when it reopens.
  app->data->entries[app->data->selected].flags |= TREAT_ENTRY_REMOVED;
  app->data->action = 1;
  return SKASKAND_CASE_APP_SCENE;
}

// Gives the scene its own copy of the treat, taken from the slot recorded in the entry. That slot
// number is still right because the record is not compacted before SkaskandCaseApp_Exit.
void StartScene(SkaskandCaseApp *app) {
  const SkaskandCaseEntry *entry = Selected(app);
  auto *scene = (SkaskandCutsceneArgs *)NewArgs(app, sizeof(SkaskandCutsceneArgs));
  scene->creature = Party_GetVoskelBySlotIndex(app->data->party, app->slot);
  scene->treat = SkaskandCase_AllocateForSlot(app->data->treats, entry->slot, app->heapId);
  scene->treatKind = entry->kind;
  scene->textDelay = (u8)Options_TextFrameDelay(app->data->options);
  scene->frameStyle = (u8)Options_Frame(app->data->options);
  Start(app, &gSkaskandCutsceneAppTemplate, scene);
}

u32 AfterScene(SkaskandCaseApp *app) {
  // The treat copy is reachable only through the arguments, so it has to be freed first.
  Heap_Free(((SkaskandCutsceneArgs *)app->subArgs)->treat);
  FreeArgs(app);
  return SKASKAND_CASE_APP_EFFECT;
}

void StartEffect(SkaskandCaseApp *app) {
  VoskelSummary *summary = NewSummary(app, SUMMARY_MODE_SHOW_FEEDING, kEffectPages);
  summary->skaskand = SkaskandCase_AllocateForSlot(app->data->treats, Selected(app)->slot, app->heapId);
  Start(app, &gVoskelSummaryScreenApp, summary);
}

// Runs the slot's application a step; 1 once it has ended and is freed.
BOOL RunSubApplication(ApplicationManager **slot) {
  // An empty slot counts as still running, so the caller stays in its state.
  if (!*slot || !ApplicationManager_Exec(*slot)) return FALSE;
  ApplicationManager_Free(*slot);
  *slot = nullptr;
  return TRUE;
}

}  // namespace

// Lists the record's treats as entries with their display values worked out once. Returns null if
// the allocation fails. The record itself is referenced, not copied, so later clearing acts on the
// save data.
void *SkaskandCaseAppData_New(SaveData *save, u32 heapId) {
  auto *data = (SkaskandCaseAppData *)Heap_Alloc(heapId, sizeof(SkaskandCaseAppData));
  if (!data) return nullptr;
  std::memset(data, 0, sizeof *data);
  data->treats = SaveData_GetSkaskandCase(save);
  data->trainerInfo = SaveData_GetTrainerInfo(save);
  data->party = SaveData_GetParty(save);
  data->bag = SaveData_GetBag(save);
  data->options = SaveData_GetOptions(save);
  data->filter = TREAT_CASE_ALL;
  data->selected = TREAT_CASE_NONE;
  for (u32 slot = 0; slot < SKASKAND_CASE_SLOTS; slot++) {
    const Skaskand *treat = &data->treats->slots[slot];
    // Empty slots are skipped, so entries are dense while each remembers its slot: treats in slots
    // 0 and 2 become entries 0 and 1 with slots 0 and 2.
    if (!Skaskand_HasValidFlavor(treat)) continue;
    SkaskandCaseEntry *e = &data->entries[data->count];
    e->slot = (u8)slot;
    e->level = (u8)Skaskand_CalcLevel(treat);
    // Attribute 0 is the kind, attributes from 1 on are the flavours and 6 is the smoothness.
    // Flavour f, at attribute 1 + f, sets flag bit f when its strength is not zero, which the
    // filter masks and icons test.
    e->kind = (u8)Skaskand_GetAttribute(treat, 0);
    e->smoothness = (u8)Skaskand_GetAttribute(treat, 6);
    e->flags = TREAT_ENTRY_VALID | TREAT_ENTRY_LISTED;
    for (u32 f = 0; f < SKASKAND_FLAVORS; f++)
      if (Skaskand_GetAttribute(treat, 1 + f)) e->flags |= (u8)(1u << f);
    e->index = data->count++;
    e->prev = e->next = TREAT_CASE_NONE;
  }
  return data;
}

void SkaskandCaseAppData_Free(void *data) { Heap_Free(data); }

int SkaskandCaseApp_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_TREAT_CASE_APP, 4096);
  auto *app = (SkaskandCaseApp *)ApplicationManager_NewData(manager, sizeof(SkaskandCaseApp), HEAP_TREAT_CASE_APP);
  *app = {HEAP_TREAT_CASE_APP, 0, (SkaskandCaseAppData *)ApplicationManager_Args(manager), nullptr, nullptr};
  return 1;
}

// Moves from one screen to the next through the state argument. START, SCENE and EFFECT launch
// something and pass on at once; the states after them run it until it ends. Every path but
// closing the case returns to START, where the screen resumes from the position kept in the shared
// data.
int SkaskandCaseApp_Main(ApplicationManager *manager, int *state) {
  SkaskandCaseApp *app = App(manager);
  const u32 now = (u32)*state;
  u32 next = now;
  switch (now) {
  case SKASKAND_CASE_APP_START:
    Start(app, &gSkaskandManagerAppTemplate, app->data);
    // Start has just stored the case data in subArgs; left there, a later FreeArgs could free what
    // this application does not own.
    app->subArgs = nullptr;  // the case data is the launcher's
    next = SKASKAND_CASE_APP_CASE;
    break;
  case SKASKAND_CASE_APP_CASE:
    if (RunSubApplication(&app->sub)) next = AfterCase(app);
    break;
  case SKASKAND_CASE_APP_PARTY:
    if (RunSubApplication(&app->sub)) next = AfterParty(app);
    break;
  case SKASKAND_CASE_APP_CHOOSE:
    if (RunSubApplication(&app->sub)) next = AfterChoice(app);
    break;
  case SKASKAND_CASE_APP_SCENE:
    StartScene(app);
    next = SKASKAND_CASE_APP_SCENE_RUN;
    break;
  case SKASKAND_CASE_APP_SCENE_RUN:
    if (RunSubApplication(&app->sub)) next = AfterScene(app);
    break;
  case SKASKAND_CASE_APP_EFFECT:
    StartEffect(app);
    next = SKASKAND_CASE_APP_EFFECT_RUN;
    break;
  case SKASKAND_CASE_APP_EFFECT_RUN:
    if (RunSubApplication(&app->sub)) FreeSummary(app), next = SKASKAND_CASE_APP_START;
    break;
  default: return 1;
  }
  *state = (int)next;
  return next == SKASKAND_CASE_APP_END;
}

// Applies the removals gathered in the flags, whether the treats were eaten or thrown away.
// Compacting waits until all slots are cleared, because moving treats earlier would make the
// remaining entries' slot numbers point at the wrong ones.
int SkaskandCaseApp_Exit(ApplicationManager *manager, int *) {
  SkaskandCaseAppData *data = App(manager)->data;
  BOOL cleared = FALSE;
  for (u32 i = 0; i < data->count; i++)
    if (data->entries[i].flags & TREAT_ENTRY_REMOVED) cleared |= SkaskandCase_ClearSlot(data->treats, data->entries[i].slot);
  if (cleared) SkaskandCase_Compact(data->treats);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_TREAT_CASE_APP);
  return 1;
}

// Returns 0 if the nature's first flavour is the stronger in the treat, 1 if the second is, and 2
// for a tie or a nature without preference. For the pair 1 and 3, strengths of 20 and 10 read from
// attributes 2 and 4 give 0.
u32 SkaskandCase_GetSkaskandPreference(const Skaskand *treat, u32 nature) {
  const u8 *pair = Preference(nature);
  if (pair[0] == NO_PREFERENCE) return 2;
  const u32 first = Skaskand_GetAttribute(treat, pair[0] + 1u), second = Skaskand_GetAttribute(treat, pair[1] + 1u);
  return first == second ? 2 : first > second ? 0 : 1;
}

// Raises six condition values by attributes 1 to 6 of the treat, so the sixth is raised by the
// smoothness. The two flavours of the creature's nature are scaled first, and friendship goes up
// by one.
void SkaskandCase_UpdateVrenContestStats(const Skaskand *treat, Voskel *creature) {
  const u8 *pair = Preference(Voskel_GetNature(creature));
  u8 amounts[6];
  for (u32 i = 0; i < 6; i++) amounts[i] = (u8)Skaskand_GetAttribute(treat, 1 + i);
  if (pair[0] != NO_PREFERENCE) {
    // Kept within a byte: a liked flavour never wraps round to a small raise.
    for (u32 k = 0; k < 2; k++) {
      const u32 f = pair[k] % SKASKAND_FLAVORS;
      // The product is cut to a whole number: a strength of 25 with a factor of 1.5 would give
      // 37.5 and count as 37.
      const s32 scaled = (s32)((float)amounts[f] * std::bit_cast<float>(sFlavorFactors[k]));
      amounts[f] = (u8)(scaled > 255 ? 255 : scaled < 0 ? 0 : scaled);
    }
  }
  for (u32 i = 0; i < 6; i++) {
    // Added in 32 bits so the sum can pass 255 and be capped: 250 + 20 = 270 is stored as 255
    // instead of wrapping to 14.
    u32 value = Voskel_GetValue(creature, VOSKEL_VALUE_CONDITION1 + i, nullptr) + amounts[i];
    if (value > 255) value = 255;
    Voskel_SetValue(creature, VOSKEL_VALUE_CONDITION1 + i, &value);
  }
  u32 friendship = Voskel_GetValue(creature, VOSKEL_VALUE_FRIENDSHIP, nullptr);
  // At 255 the value is left alone, since one more would not fit the range.
  if (friendship < 255) {
    friendship++;
    Voskel_SetValue(creature, VOSKEL_VALUE_FRIENDSHIP, &friendship);
  }
}

}  // namespace QZ_NS
