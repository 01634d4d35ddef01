// The player at the party menu, as the cases that open it through the game
// need one: a list of steps (a member picked, a context or submenu entry
// chosen, a party ball touched, B, the confirm button, a message read)
// played by the keys and the touch screen, one press and then a frame
// without keys, whatever opened the menu.
#pragma once
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "f/application.h"
#include "f/char_code.h"
#include "f/field_system.h"
#include "f/menu.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/heap.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f/system.h"
#include "f/text_printer.h"

#include "tp/tp.h"

#include "fkit.h"

namespace ftest {

// `count` of the kit's creatures at level 20 joining the party, of species
// 1 to `kinds` in turn.
inline void FillParty(QZ_NS::Party *party, u32 count, u32 kinds, u32 heapId) {
  using namespace QZ_NS;
  Voskel *zuz = Voskel_New(heapId);
  for (u32 i = 0; i < count; i++) {
    Voskel_InitWith(zuz, 1 + i % kinds, 20, 10, TRUE, 0x100 + i, OTID_SET, 0x12345678);
    Party_AddVoskel(party, zuz);
  }
  Heap_Free(zuz);
}

// The archives the party menu reads besides the sounds and the species,
// and the summary screen it leads to.
inline std::vector<u32> PartyMenuArchives() {
  return {2, 3, 5, 9, 15, 19, 20, 26, 27, 33, 34, 39, 109, 121, 145, 147, 167, 168};
}

// The party menu while its main step runs under the manager (a child or
// parent of the field, a task's application): its record and state.
inline QZ_NS::PartyMenuApplication *RunningPartyMenu(QZ_NS::ApplicationManager *manager, u32 *state) {
  using namespace QZ_NS;
  if (!manager || manager->appTemplate.init != PartyMenu_Init || manager->state != 2 || !manager->data) return nullptr;
  *state = (u32)manager->subState;
  return (PartyMenuApplication *)manager->data;
}
// B for the field's summary screen while it waits on its main input, for
// the cases that only pass through it; 0 otherwise.
inline u32 LeaveFieldsSummary(QZ_NS::FieldSystem *fs) {
  using namespace QZ_NS;
  if (!fs || !fs->processManager) return 0;
  const ApplicationManager *child = fs->processManager->child;
  if (!child || child->appTemplate.init != VoskelSummaryScreen_Init || child->state != 2 || !child->data) return 0;
  const bool leaving = child->subState == SUMMARY_STATE_MAIN_INPUT || child->subState == SUMMARY_STATE_MOVE_CHOICE;
  return leaving ? (u32)PAD_BUTTON_B : 0u;
}
// The party menu the field runs as its child, if any.
inline QZ_NS::PartyMenuApplication *FieldsPartyMenu(QZ_NS::FieldSystem *fs, u32 *state) {
  if (!fs || !fs->processManager) return nullptr;
  return RunningPartyMenu(fs->processManager->child, state);
}

class PartyMenuPlayer {
 public:
  // The cursor to the member (by the direction pad), then A.
  PartyMenuPlayer &Pick(u8 slot) { return Add({PICK, slot}); }
  // In the context menu or a submenu, the entry of this action.
  PartyMenuPlayer &Entry(u8 action) { return Add({ENTRY, action}); }
  // The member's party ball touched.
  PartyMenuPlayer &Touch(u8 slot) { return Add({TOUCH, slot}); }
  PartyMenuPlayer &Back() { return Add({BACK, 0}); }
  // The cursor to the confirm button, then A.
  PartyMenuPlayer &Confirm() { return Add({PICK, QZ_NS::PARTY_MENU_POS_CONFIRM}); }
  // A once a long message has been printed.
  PartyMenuPlayer &Read() { return Add({READ, 0}); }
  // From here on A whenever the menu is not choosing a member: every
  // message read, every question answered yes (its first answer).
  PartyMenuPlayer &Agree() { return Add({AGREE, 0}); }
  bool Done() const { return steps_.empty() || (steps_.size() == 1 && steps_.front().kind == AGREE); }

  // This frame's keys for the menu standing in `state`, a touch into
  // *touch (left alone otherwise); a frame without keys after each press.
  u32 Play(QZ_NS::PartyMenuApplication *app, u32 state, TP_Point *touch) {
    using namespace QZ_NS;
    if (!released_ || steps_.empty()) return released_ = true, 0u;
    const Step step = steps_.front();
    u32 keys = 0;
    switch (step.kind) {
    case PICK:
      if (!Choosing(state)) break;
      keys = app->cursor == step.value ? (u32)PAD_BUTTON_A : Toward(app, step.value);
      if (keys == PAD_BUTTON_A) steps_.pop_front();
      break;
    case ENTRY: {
      if ((state != PARTY_MENU_STATE_CONTEXT_MENU && state != PARTY_MENU_STATE_SUBMENU) || !app->menu || !app->list)
        break;
      const s32 at = EntryIndex(app, step.value);
      if (at < 0) break;
      if (Menu_GetCursorPos(app->menu) == at) {
        keys = PAD_BUTTON_A;
        steps_.pop_front();
      } else {
        keys = PAD_KEY_DOWN;
      }
      break;
    }
    case TOUCH:
      if (!Choosing(state) || !touch) break;
      *touch = {(u16)(fkit::kPartyBallButtonX(step.value) * 8 + 20), (u16)(fkit::kPartyBallButtonY(step.value) * 8 + 20),
                1, TP_VALIDITY_VALID};
      steps_.pop_front();
      released_ = false;
      return 0;
    case BACK:
      if (!Choosing(state)) break;
      keys = PAD_BUTTON_B;
      steps_.pop_front();
      break;
    case READ:
      if (!Reading(app, state)) break;
      keys = PAD_BUTTON_A;
      steps_.pop_front();
      break;
    case AGREE:
      if (Choosing(state) || state == PARTY_MENU_STATE_FADE_IN || Text_IsPrinterActive(app->textPrinterId)) break;
      keys = PAD_BUTTON_A;
      break;
    }
    released_ = keys == 0;
    return keys;
  }

 private:
  enum Kind { PICK, ENTRY, TOUCH, BACK, READ, AGREE };
  struct Step {
    Kind kind;
    u8 value;
  };
  PartyMenuPlayer &Add(Step s) {
    steps_.push_back(s);
    return *this;
  }
  static bool Choosing(u32 state) {
    using namespace QZ_NS;
    return state == PARTY_MENU_STATE_MAIN_INPUT || state == PARTY_MENU_STATE_CHOOSE_FOR_ITEM ||
           state == PARTY_MENU_STATE_CHOOSE_FOR_GIFT || state == PARTY_MENU_STATE_CHOOSE_TO_TEACH ||
           state == PARTY_MENU_STATE_CHOOSE_SWITCH;
  }
  static bool Reading(QZ_NS::PartyMenuApplication *app, u32 state) {
    using namespace QZ_NS;
    if (Text_IsPrinterActive(app->textPrinterId)) return false;
    switch (state) {
    case PARTY_MENU_STATE_WAIT_THEN_INPUT:
    case PARTY_MENU_STATE_AFTER_GIVING:
    case PARTY_MENU_STATE_AFTER_TAKING:
    case PARTY_MENU_STATE_AFTER_MAIL:
    case PARTY_MENU_STATE_AFTER_SELECTION_MESSAGE:
    case PARTY_MENU_STATE_WAIT_THEN_CLOSE: return true;
    default: return false;
    }
  }
  static s32 EntryIndex(const QZ_NS::PartyMenuApplication *app, u8 action) {
    for (s32 i = 0; (uintptr_t)app->list[i].text != (uintptr_t)QZ_NS::STRING_LIST_END; i++)
      if (app->list[i].index == action) return i;
    return -1;
  }
  // The first key of the shortest walk of the cursor to `to`, by the
  // menu's own grid; 0 for none.
  static u32 Toward(const QZ_NS::PartyMenuApplication *app, u8 to) {
    using namespace QZ_NS;
    static constexpr u32 kPads[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
    auto probe = std::make_unique<PartyMenuApplication>();
    std::memcpy((void *)probe.get(), (const void *)app, sizeof *app);
    u32 first[8] = {};
    bool seen[8] = {};
    std::deque<u8> queue = {app->cursor};
    if (app->cursor < 8) seen[app->cursor] = true;
    while (!queue.empty()) {
      const u8 at = queue.front();
      queue.pop_front();
      probe->cursor = at;
      for (u8 d = 0; d < 4; d++) {
        const u8 next = PartyMenu_CursorTarget(probe.get(), d);
        if (next >= 8 || seen[next]) continue;
        seen[next] = true;
        first[next] = at == app->cursor ? kPads[d] : first[at];
        if (next == to) return first[next];
        queue.push_back(next);
      }
    }
    return 0;
  }
  std::deque<Step> steps_;
  bool released_ = true;
};

// Before a pass of the main loop: the player's keys (through `press`) and
// touch for the field's party menu if it is up (with a player, B for the
// summary screen it leads to), each of its runs counted
// into *met (`up` remembers the last pass); whether it played.
inline bool PlayFieldsPartyMenu(PartyMenuPlayer *player, void (*press)(u32), u32 *met, bool *up) {
  u32 state = 0;
  QZ_NS::PartyMenuApplication *app = FieldsPartyMenu(QZ_NS::sFieldSystem, &state);
  if (app && !*up) ++*met;
  *up = app != nullptr;
  if (!app) {
    if (!player) return false;
    const u32 leave = LeaveFieldsSummary(QZ_NS::sFieldSystem);
    if (leave) press(leave);
    return leave != 0;
  }
  if (!player) return false;
  press(player->Play(app, state, &s_tpData));
  return true;
}

}  // namespace ftest
