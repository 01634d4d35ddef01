// The battle's messages as the battlers' side composes them: which text
// for which side, battle and value, what fills its placeholders; printed
// in the message window, the command reported done once the printer is
// over. The escape and forfeit lines also set the battle's result.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_message.h"
#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// Most entry points here compose a BattleMessage by value, hand it to PrintAndWait and let a small
// task poll the printer until the command can be ended. Composing comes first, so a result mask
// set by the escape or forfeit line is in place before the text starts. Alerts use their own
// waiting task, which also sends an acknowledgement. The link wait notice starts no task at all:
// it leaves a dial in the battle system, and the next ordinary waiting task removes it.
enum : u32 {
  kAlertHoldFrames = 40,
  kLinkWaitMessage = 923,
  kLinkWaitDialTile = 1,
  kForfeitMessage = 956,
  kEscapeMessage = 781,
  kEscapeCommand = 60,
};

// The head has to stay the first member: the record is allocated as a display task, started
// through &w->head and cast back to PrintWait in the callbacks.
struct PrintWait {
  BattleDisplayTask head;
  u8 printerId;
  u8 frames;
};

// Reads byte by byte, low byte first, so the payload needs no alignment: 0x2C, 0x01 gives 300.
u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
u32 Type(BattleSystem *sys) { return BattleSystem_GetBattleType(sys); }
bool Link(BattleSystem *sys) { return (Type(sys) & BT_LINK) != 0; }
bool Double(BattleSystem *sys) { return (Type(sys) & BT_DOUBLE) != 0; }
u32 Side(BattleSystem *sys, u32 battler) { return BattleSystem_GetBattlerSide(sys, battler); }
u32 OfType(BattleSystem *sys, u32 type) { return BattleSystem_GetBattlerOfType(sys, type); }
u32 FirstOpponent(BattleSystem *sys) { return OfType(sys, Double(sys) ? 3 : 1); }
// Outside doubles this is the same battler as the first opponent, so callers can fill two
// placeholders without checking the battle's type.
u32 SecondOpponent(BattleSystem *sys) { return Double(sys) ? OfType(sys, 5) : FirstOpponent(sys); }
// The battler sits in the low byte and the party slot from bit 8 up: battler 1 with slot 4 gives
// 0x0401.
s32 Ref(u32 battler, u32 partySlot) { return (s32)(battler | partySlot << 8); }
s32 OwnLinkPosition(BattleSystem *sys) {
  return BattleSystem_GetLinkPlayerPositionForBattler(sys, BattleSystem_GetNetworkID(sys) & 3);
}

// Arguments that are not given stay zero. The list must fit in args; the longest one here has six
// entries.
BattleMessage Msg(u32 id, u32 tag, std::initializer_list<s32> args) {
  BattleMessage m;
  std::memset(&m, 0, sizeof m);
  m.messageId = (u16)id;
  m.tagByte = (u8)tag;
  u32 n = 0;
  for (s32 a : args) m.args[n++] = a;
  return m;
}

// The first of the ids whose bound the value is below, else the last.
u32 ByValue(u32 value, std::initializer_list<std::pair<u32, u32>> belowIds, u32 otherwise) {
  // The first match wins, so the bounds must be listed in ascending order.
  for (auto [below, id] : belowIds)
    if (value < below) return id;
  return otherwise;
}

void Task_WaitForBattleMessagePrint(SysTask *task, void *param) {
  auto *w = (PrintWait *)param;
  BattleSystem *sys = w->head.battleSystem;
  // The dial goes on the task's first run, while the new text may still be printing. Clearing the
  // stored pointer keeps later runs from destroying it again.
  if (WaitDial *dial = BattleSystem_GetWaitDial(sys)) {
    DestroyWaitDial(dial);
    BattleSystem_SetWaitDial(sys, nullptr);
  }
  if (!Text_IsPrinterActive(w->printerId)) BattleDisplay_EndTask(task, &w->head);
}

// The alert stays readable a while after its printer is over before the
// battle is told it was read.
void Task_WaitForAlertMessagePrint(SysTask *task, void *param) {
  auto *w = (PrintWait *)param;
  switch (w->head.state) {
    case 0:
      if (Text_IsPrinterActive(w->printerId)) return;
      w->frames = 0;
      w->head.state = 1;
      return;
    default:
      // Counting starts on the run after the printer was seen idle, so the acknowledgement leaves
      // 40 runs later. The counter is a byte: a hold above 255 would never be reached.
      if (++w->frames < kAlertHoldFrames) return;
      BattleController_EmitAlertMessageAck(w->head.battleSystem, w->head.battler);
      BattleDisplay_EndTask(task, &w->head);
      return;
  }
}

// A battle without its message banks prints nothing; its commands are
// still done.
u8 Print(BattleSystem *sys, MessageLoader *loader, BattleMessage *m, u32 textSpeed) {
  return loader ? BattleMessage_Print(sys, loader, m, textSpeed) : 0;
}

void Wait(BattleSystem *sys, BattlerData *data, u32 commandId, u8 printerId, SysTaskFunc task) {
  auto *w = (PrintWait *)BattleDisplay_NewTask(sys, data, commandId, sizeof(PrintWait));
  // NewTask has already seen to the command when it can give no record, so nothing is reported
  // here.
  if (!w) return;
  w->printerId = printerId;
  BattleDisplay_StartTask(task, &w->head, BATTLE_DISPLAY_PRIORITY);
}

void PrintAndWait(BattleSystem *sys, BattlerData *data, u32 commandId, MessageLoader *loader, BattleMessage m) {
  const u8 id = Print(sys, loader, &m, BattleSystem_GetTextSpeed(sys));
  Wait(sys, data, commandId, id, Task_WaitForBattleMessagePrint);
}

// Payload byte 1 is the party slot, bytes 2 and 3 the value that picks the wording.
BattleMessage LoadRecallMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  const u32 b = data->battler, lost = Word16(payload + 2);
  const s32 ref = Ref(b, payload[1]);
  if (Side(sys, b) == 0) {
    // Doubles and link battles take 985 whatever the value. Otherwise 0 gives 984, 10 gives 985,
    // 49 gives 988, 50 gives 986 and 75 or more gives 987; the ids do not rise with the bounds.
    const u32 id = Double(sys) || Link(sys) ? 985 : lost == 0 ? 984 : ByValue(lost, {{25, 985}, {50, 988}, {75, 986}}, 987);
    return Msg(id, 2, {ref});
  }
  return Link(sys) ? Msg(990, 27, {(s32)b, ref}) : Msg(989, 50, {(s32)b, (s32)b, ref});
}

BattleMessage LoadSendOutMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  const u32 b = data->battler, left = Word16(payload + 2);
  const s32 ref = Ref(b, payload[1]);
  if (Side(sys, b) == 0) {
    // In a single battle without a link, 99 gives 982, 100 gives 983, 325 gives 981, 550 gives
    // 980, and 775 or more gives the plain 979.
    const u32 id =
        Double(sys) || Link(sys) ? 979 : ByValue(left, {{100, 982}, {325, 983}, {550, 981}, {775, 980}}, 979);
    return Msg(id, 2, {ref});
  }
  return Link(sys) ? Msg(974, 27, {(s32)b, ref}) : Msg(972, 50, {(s32)b, (s32)b, ref});
}

BattleMessage LoadBattleStartMessage(BattleSystem *sys) {
  const u32 t = Type(sys);
  const s32 a = (s32)FirstOpponent(sys), b = (s32)SecondOpponent(sys);
  // The link flag decides which other flags count: without a link, two foes or four parties call
  // for the two-opponent text; with one, only the facility flag does.
  if (!(t & BT_LINK) ? (t & (BT_TWO_FOES | BT_FOUR_PARTIES)) != 0 : (t & BT_FACILITY) != 0)
    return Msg(992, 59, {a, a, b, b});
  if (!(t & BT_LINK)) return Msg(969, 30, {a, a});
  return (t & BT_FOUR_PARTIES) ? Msg(971, 26, {a, b}) : Msg(970, 8, {a});
}

// Works in two steps: first the battlers a and b whose creatures are named, then the text by side
// and battle type. Payload bytes from 4 on hold one party slot per battler.
BattleMessage LoadLeadVrenMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  const u32 t = Type(sys), self = data->battler;
  const bool link = t & BT_LINK, four = t & BT_FOUR_PARTIES, two = t & BT_TWO_FOES, dbl = t & BT_DOUBLE;
  const bool enemy = Side(sys, self) != 0;
  // Both start as the battler itself, which is what single battles without a link keep.
  u32 a = self, b = self;
  if (enemy) {
    if (dbl) b = BattleSystem_GetPartner(sys, self);
  } else if (!link) {
    // With four parties the partner is named along with its creature, while b stays this battler
    // and adds only its creature.
    if (four)
      a = BattleSystem_GetPartner(sys, self);
    else if (dbl)
      a = OfType(sys, 2), b = OfType(sys, 4);
  } else if (four) {
    // The same split over a link, but found by position: at 0 or 3 the battler of type 4 is named
    // and type 2 adds its creature; at other positions they change places.
    const s32 pos = OwnLinkPosition(sys);
    const bool outer = pos == 0 || pos == 3;
    a = OfType(sys, outer ? 4 : 2), b = OfType(sys, outer ? 2 : 4);
  } else if (dbl) {
    a = OfType(sys, 2), b = OfType(sys, 4);
  } else {
    a = b = OfType(sys, 0);
  }
  // A battler that isn't there names no party slot.
  const u8 *slots = payload + 4;
  // With a = 2 and slots[2] = 3, refA is 0x0302.
  const s32 refA = Ref(a, a < BATTLERS_MAX ? slots[a] : 0), refB = Ref(b, b < BATTLERS_MAX ? slots[b] : 0);
  // Signed copies, because a braced s32 list does not accept u32 variables without a cast.
  const s32 A = (s32)a, B = (s32)b;
  if (!enemy) {
    if (four) return link ? Msg(977, 49, {A, refA, refB}) : Msg(993, 57, {A, A, refA, refB});
    return dbl ? Msg(978, 9, {refA, refB}) : Msg(979, 2, {refA});
  }
  // This test must come before the ones below: an unlinked battle with two foes would otherwise
  // get 972 or 973, and a linked facility battle with four parties 976.
  if ((!link && (two || four)) || (link && (t & BT_FACILITY))) return Msg(991, 60, {A, A, refA, B, B, refB});
  if (!link) return dbl ? Msg(973, 57, {A, A, refA, refB}) : Msg(972, 50, {A, A, refA});
  if (four) return Msg(976, 56, {A, refA, B, refB});
  return dbl ? Msg(975, 49, {A, refA, refB}) : Msg(974, 27, {A, refA});
}

BattleMessage LoadResultMessage(BattleSystem *sys) {
  const u32 result = BattleSystem_GetResultMask(sys) & 0xFF;
  // Only 1 to 3 in the low byte have a text; other values give message 0 with no arguments.
  if (result < 1 || result > 3) return Msg(0, 0, {});
  // The ids come in pairs, one opponent first, then two: result 2 gives 787, or 788 with four
  // parties.
  const u32 id = 785 + 2 * (result - 1);
  if (Type(sys) & BT_FOUR_PARTIES) return Msg(id + 1, 26, {(s32)FirstOpponent(sys), (s32)SecondOpponent(sys)});
  return Msg(id, 8, {(s32)FirstOpponent(sys)});
}

BattleMessage LoadEscapeMessage(BattleSystem *sys, const u8 *payload) {
  u32 escaped[2] = {};
  // Payload byte 1 has one bit per battler: 5 marks battlers 0 and 2, each counted for its own
  // side.
  for (s32 b = 0; b < BattleSystem_GetMaxBattlers(sys) && b < (s32)BATTLERS_MAX; b++)
    if (payload[1] & (1u << b)) escaped[Side(sys, (u32)b) & 1]++;
  // An escape on side 0 decides the text even when the other side fled too; only the mask tells
  // the two cases apart, 0xC3 against 0xC2.
  if (escaped[0]) {
    BattleSystem_SetResultMask(sys, escaped[1] ? 0xC3 : 0xC2);
    return Msg(kEscapeMessage, 0, {});
  }
  // Reached when no battler of side 0 is marked, so the text names the opponents instead.
  BattleSystem_SetResultMask(sys, 0xC1);
  if (Type(sys) & BT_FOUR_PARTIES) return Msg(792, 26, {(s32)OfType(sys, 3), (s32)OfType(sys, 5)});
  return Msg(791, 8, {(s32)FirstOpponent(sys)});
}

BattleMessage LoadForfeitMessage(BattleSystem *sys, BattlerData *data) {
  // Over a link the battler is looked up from this machine's own position, not taken from the
  // command's battler.
  const u32 who = !Link(sys) ? data->battler : OfType(sys, OwnLinkPosition(sys) == 0 ? 2 : 4);
  BattleSystem_SetResultMask(sys, 0xC2);
  return Msg(kForfeitMessage, 8, {(s32)who});
}

// Copies the bytes out instead of casting, so the source may be unaligned; it must hold a whole
// BattleMessage.
BattleMessage Copied(const u8 *at) {
  BattleMessage m;
  std::memcpy(&m, at, sizeof m);
  return m;
}

}  // namespace

void BattleDisplay_PrintAttackMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  // Attack texts are indexed in steps of three: value 10 prints entry 30. The id is kept in 16
  // bits, so the value can go up to 21845.
  PrintAndWait(sys, data, payload[0], sys->attackMessages, Msg(3 * Word16(payload + 2), 2, {Ref(data->battler, payload[1])}));
}
void BattleDisplay_PrintMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  // The payload is the message itself from its first byte, so the command id has to come from the
  // command buffer.
  PrintAndWait(sys, data, data->commandBuffer[0], sys->battleMessages, Copied(payload));
}
void BattleDisplay_PrintTrainerMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  // This call finds the text itself and returns the printer's id, so only the waiting half is
  // shared with the other messages.
  const u8 id = BattleMessage_PrintTrainerMessage(sys, Battler_GetTrainerID(sys, data->battler), data->battler,
                                                  payload[1], BattleSystem_GetTextSpeed(sys));
  Wait(sys, data, payload[0], id, Task_WaitForBattleMessagePrint);
}
void BattleDisplay_PrintRecallMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  PrintAndWait(sys, data, payload[0], sys->battleMessages, LoadRecallMessage(sys, data, payload));
}
void BattleDisplay_PrintSendOutMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  PrintAndWait(sys, data, payload[0], sys->battleMessages, LoadSendOutMessage(sys, data, payload));
}
void BattleDisplay_PrintBattleStartMessage(BattleSystem *sys, BattlerData *data) {
  PrintAndWait(sys, data, BTLIO_BATTLE_START_MESSAGE, sys->battleMessages, LoadBattleStartMessage(sys));
}
void BattleDisplay_PrintLeadVrenMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  PrintAndWait(sys, data, payload[0], sys->battleMessages, LoadLeadVrenMessage(sys, data, payload));
}
void BattleDisplay_PrintResultMessage(BattleSystem *sys, BattlerData *data) {
  PrintAndWait(sys, data, BTLIO_RESULT_MESSAGE, sys->battleMessages, LoadResultMessage(sys));
}
void BattleDisplay_PrintEscapeMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  PrintAndWait(sys, data, kEscapeCommand, sys->battleMessages, LoadEscapeMessage(sys, payload));
}
void BattleDisplay_PrintForfeitMessage(BattleSystem *sys, BattlerData *data) {
  PrintAndWait(sys, data, BTLIO_FORFEIT_MESSAGE, sys->battleMessages, LoadForfeitMessage(sys, data));
}

// Played here: shown until read. The trainer AI reads it at once; a link
// partner's machine answers for its own battler.
void BattleDisplay_SetAlertMessage(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  switch (data->bootState) {
    case BOOT_PLAYER: {
      BattleMessage m = Copied(payload + 4);
      const u8 id = Print(sys, sys->battleMessages, &m, BattleSystem_GetTextSpeed(sys));
      Wait(sys, data, payload[0], id, Task_WaitForAlertMessagePrint);
      // The task acknowledges and ends the command later; going on to the clear below would report
      // it done before the text was read.
      return;
    }
    case BOOT_AI: BattleController_EmitAlertMessageAck(sys, data->battler); break;
    default:
      // In a link battle nothing is acknowledged here, only the command is cleared.
      if (!Link(sys)) BattleController_EmitAlertMessageAck(sys, data->battler);
      break;
  }
  BattleController_EmitClearCommand(sys, data->battler, payload[0]);
}

// A wait dial beside the notice until the next message's printing.
void BattleDisplay_PrintLinkWaitMessage(BattleSystem *sys, BattlerData *data) {
  if (data->bootState == BOOT_PLAYER) {
    BattleMessage m = Msg(kLinkWaitMessage, 0, {});
    Print(sys, sys->battleMessages, &m, 0);
    if (Window *window = BattleSystem_GetWindow(sys, 0)) {
      // The old dial is destroyed before its pointer is replaced, or it could no longer be
      // reached.
      if (WaitDial *old = BattleSystem_GetWaitDial(sys)) DestroyWaitDial(old);
      BattleSystem_SetWaitDial(sys, Window_AddWaitDial(window, kLinkWaitDialTile));
    }
  }
  // Cleared at once for every kind of battler, without waiting for the printer: the usual waiting
  // task would take the new dial away on its first run.
  BattleController_EmitClearCommand(sys, data->battler, BTLIO_LINK_WAIT_MESSAGE);
}

}  // namespace QZ_NS
