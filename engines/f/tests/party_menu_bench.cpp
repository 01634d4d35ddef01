// The party menu's frame over six panels: each member's name with its
// gender symbol, level, HP numbers and bar drawn again into its panel's
// windows, and the frame the game runs; its peer in the same run prints
// only the six names into the same windows as plain texts and runs the
// frame. The engine takes the continue road into the field, a field task
// fills the party to six and opens the menu as the start menu does; it
// runs in a process of its own.
#include <benchmark/benchmark.h>

#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/save_data.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f_continue_bench.h"
#include "party_menu_player.h"

using namespace QZ_NS;

namespace f_party_menu_bench {

BOOL OpenPartyMenuTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    Party *party = SaveData_GetParty(fs->saveData);
    ftest::FillParty(party, PARTY_MENU_SLOTS - Party_GetCurrentCount(party), 3, HEAP_FIELD);
    FieldSystem_OpenPartyMenu(fs, nullptr, 0);
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

PartyMenuApplication *Running() {
  u32 state = 0;
  PartyMenuApplication *app = ftest::FieldsPartyMenu(sFieldSystem, &state);
  return app && state == PARTY_MENU_STATE_MAIN_INPUT ? app : nullptr;
}

// The menu opened once, for both benchmarks; null unless six panels show.
PartyMenuApplication *Open() {
  static PartyMenuApplication *app =
      ftest::ContinueIntoField(OpenPartyMenuTask, [] { return Running() != nullptr; }) ? Running() : nullptr;
  if (!app) return nullptr;
  for (const PartyMenuMember &m : app->members)
    if (!m.loaded) return nullptr;
  return app;
}

PartyMenuApplication *OpenOrSkip(benchmark::State &state) {
  PartyMenuApplication *app = Open();
  if (!app) state.SkipWithError("the party menu did not open on six members");
  return app;
}

Window *MemberWindow(PartyMenuApplication *app, u8 slot, u32 which) {
  return &app->windows[slot * PARTY_MEMBER_WINDOWS + which];
}

void BM_PartyMenuFrameSixPanels(benchmark::State &state) {
  PartyMenuApplication *app = OpenOrSkip(state);
  if (!app) return;
  for (auto _ : state) {
    for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
      for (u32 w = PARTY_MEMBER_WINDOW_NAME; w <= PARTY_MEMBER_WINDOW_HP_BAR; w++)
        Window_FillTilemap(MemberWindow(app, slot, w), 0);
      PartyMenu_DrawMemberPanelData(app, slot);
      for (u32 w = PARTY_MEMBER_WINDOW_NAME; w <= PARTY_MEMBER_WINDOW_HP_BAR; w++)
        Window_ScheduleCopyToVRAM(MemberWindow(app, slot, w));
    }
    MainLoopPass();
  }
}
BENCHMARK(BM_PartyMenuFrameSixPanels);

void BM_PartyMenuFrameSixPlainTexts(benchmark::State &state) {
  PartyMenuApplication *app = OpenOrSkip(state);
  if (!app) return;
  for (auto _ : state) {
    for (u8 slot = 0; slot < PARTY_MENU_SLOTS; slot++) {
      Window *window = MemberWindow(app, slot, PARTY_MEMBER_WINDOW_NAME);
      Window_FillTilemap(window, 0);
      Text_AddPrinterWithParams(window, 0, app->members[slot].name, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
      Window_ScheduleCopyToVRAM(window);
    }
    MainLoopPass();
  }
}
BENCHMARK(BM_PartyMenuFrameSixPlainTexts);

}  // namespace f_party_menu_bench
