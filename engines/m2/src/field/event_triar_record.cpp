// The voice recording event.
#include "m2/event_triar_record.h"

#include <cstring>

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_actor.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/script_msg.h"
#include "m2/services.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/text_speed.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ICON_BG = 1,
  ICON_X = 10,
  ICON_Y = 3,
  ICON_SIZE = 12,
  ICON_FILL = 17,
  ICON_FRAME_CHAR = 1,
  ICON_PALETTE_OFFSET = 192,
  WAIT_FILL = 15,  // the system window's own fill
  WAIT_FRAMES = 16,
  MIC_WARMUP_STEP = 2,
  BGM_PUSH_FRAMES = 6,
  BGM_RETURN_FRAMES = 30,
  CRY_PAN = 64,
  YES_NO_RUNNING = 2,
  YES_ANSWER = 0,
  HOPS = 2,
};
// One hop runs hopStep from 3 down to -3, and y changes by -3, -2, -1, 0, 1, 2, 3. These add up to
// 0, so the icon lands where it started.
constexpr s8 kHopStart = -4, kHopTop = 3;

// The message with the creature's nickname in slot 0.
void PrintWithNickname(TriarRecordWork *w, u32 index) {
  // The raw template is needed just for the expansion, while w->str stays allocated until
  // EventTriarRecord_Cleanup. Without a creature, slot 0 is left as it was.
  QJL_StrBuf *raw = QJL_StrBufCreate(1024, TRIAR_HEAP);
  QJL_MsgDataLoadStrbuf(w->msg, index, raw);
  if (w->creature) loadVoskelNicknameToStrbuf(w->words, 0, w->creature);
  QJL_WordSetFormatStrbuf(w->words, w->str, raw);
  QJL_StrBufFree(raw);
  MsgBGPrinter_SysWinPrintStr(w->sysWin, 0, 0, w->str);
}

void Print(TriarRecordWork *w, u32 index) { MsgBGPrinter_SysWinPrintMsg(w->sysWin, 0, 0, index); }

// Besides reporting the end of printing, this call drives the window, so the waiting steps make it
// on every pass.
BOOL Printed(TriarRecordWork *w) { return MsgBGPrinter_SysWinMain(w->sysWin); }

// The microphone is given back and the field music returns.
void EndMic(GameEvent *event, TriarRecordWork *w) {
  // Both outcomes of step 6 come through here, which undoes the sleep block of step 4 and the
  // music push of step 5.
  ampOffFreeBlocks();
  GCTX_HIDUnblockSleep(TRIAR_SLEEP_BLOCK);
  GameEvent_ChainNext(event, EventPushBGMFinish_Create(w->system, 0, BGM_RETURN_FRAMES));
}

} // namespace

GameEvent *EventTriarRecord_Create(GameSystem *system, Field *field, u32 slot) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventTriarRecord_Main, sizeof(TriarRecordWork));
  TriarRecordWork *w = (TriarRecordWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  w->chatter = getChatterBlockAddress(GameData_GetSaveControl(w->gameData));
  w->field = field;
  w->player = Field_GetPlayer(field);
  w->slot = (u16)slot;
  w->creature = VoskParty_GetVsk(GameData_GetParty(w->gameData), slot);
  // Cleanup deletes the icon even when there was no creature to make one from, so its handles
  // start at -1 rather than the zero left by memset.
  w->icon.chars = w->icon.pltt = w->icon.cells = -1;
  return event;
}

void EventTriarRecord_PauseActors(TriarRecordWork *w) { DisableAllActorsMovement(Field_GetActorSystem(w->field)); }

void EventTriarRecord_ResumeActors(TriarRecordWork *w) { EnableAllActorsMovement(Field_GetActorSystem(w->field)); }

void EventTriarRecord_SetupWindow(TriarRecordWork *w) {
  LoadSysMsgBoxPalette(ICON_BG, 0, 0, TRIAR_HEAP);
  w->iconWin = BmpWin_CreateDynamic(ICON_BG, ICON_X, ICON_Y, ICON_SIZE, ICON_SIZE, 0, FALSE);
  if (w->iconWin) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->iconWin), ICON_FILL);
    BmpWin_FlushChar(w->iconWin);
    BmpWin_DrawFrame(w->iconWin, TRUE, ICON_FRAME_CHAR, 0);
  }
  EventTriarRecord_CreateVoskIcon(w);
}

void EventTriarRecord_CreateVoskIcon(TriarRecordWork *w) {
  if (w->creature)
    VoskGraPictureActor_CreateByBoxData(&w->icon, VoskParty_GetBoxVsk(w->creature), ICON_PALETTE_OFFSET, 0, 0,
                                        TRIAR_HEAP);
}

void EventTriarRecord_DeleteVoskIcon(TriarRecordWork *w) { VoskGraPictureActor_Delete(&w->icon); }

// Returns TRUE while hopping. A hop takes seven calls, and reaching kHopStart again begins the
// next one. With two hops, call 15 raises hopCount to 3 and returns FALSE without moving the icon.
// The counters are not reset at the end, so a second run would need them zeroed.
BOOL EventTriarRecord_HopVoskIcon(TriarRecordWork *w) {
  // The first call starts the first hop.
  if (w->hopCount == 0 && w->hopStep == 0) w->hopStep = kHopStart;
  if (w->hopStep == kHopStart) {
    w->hopStep = kHopTop;
    if (++w->hopCount > HOPS) return FALSE;
  }
  if (ClActor *icon = w->icon.actor) {
    s16 x, y;
    ClActor_GetPos(icon, &x, &y);
    ClActor_SetPos(icon, x, (s16)(y - w->hopStep));
  }
  w->hopStep--;
  return TRUE;
}

// The flag is w->recorded, zeroed at creation and polled by step 7, so the event's work must
// outlive the recording.
void EventTriarRecord_OnRecorded(u32, void *flag) { *(s32 *)flag = 1; }

// The system window is deleted before the message data it was created with. Clearing these
// pointers keeps a later call from freeing them twice.
void EventTriarRecord_Cleanup(TriarRecordWork *w) {
  EventTriarRecord_DeleteVoskIcon(w);
  if (w->iconWin) {
    BmpWin_ClearFrame(w->iconWin, TRUE);
    BmpWin_Free(w->iconWin);
    w->iconWin = nullptr;
  }
  if (w->str) QJL_StrBufFree(w->str);
  if (w->words) QJL_WordSetSystemFree(w->words);
  if (w->sysWin) MsgBGPrinter_DeleteSysWin(w->sysWin);
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->str = nullptr;
  w->words = nullptr;
  w->sysWin = nullptr;
  w->msg = nullptr;
}

// Steps 2 and 3 are entered when a saved voice exists. A good recording goes through 7 to 11, a
// failed one through 12, and both meet at 13 for the cleanup.
BOOL EventTriarRecord_Main(GameEvent *event, int *seq, void *work) {
  TriarRecordWork *w = (TriarRecordWork *)work;
  switch (*seq) {
    case 0:
      EventTriarRecord_PauseActors(w);
      *seq = 1;
      break;
    case 1:
      w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, TRIAR_MSG_FILE, TRIAR_HEAP);
      w->sysWin = MsgBGPrinter_CreateBottomSysWin(Field_GetMsgBGSys(w->field), w->msg);
      w->words = QJL_WordSetSystemCreateDefault(TRIAR_HEAP);
      w->str = QJL_StrBufCreate(1024, TRIAR_HEAP);
      EventTriarRecord_SetupWindow(w);
      if (doesTislouthExist(w->chatter)) {
        Print(w, TRIAR_MSG_REPLACE);
        *seq = 2;
      } else {
        Print(w, TRIAR_MSG_PROMPT);
        *seq = 4;
      }
      break;
    case 2:
      if (!Printed(w)) break;
      w->yesNo = MsgBGPrinter_CreateYesNoMenu(Field_GetMsgBGSys(w->field), 0);
      *seq = 3;
      break;
    case 3: {
      const u32 answer = MsgBGPrinter_YesNoMenuMain(w->yesNo);
      if (answer == YES_NO_RUNNING) break;
      MsgBGPrinter_DeleteMenuFunc(w->yesNo);
      w->yesNo = nullptr;
      // Any other answer goes straight to step 13. The microphone is not set up yet, so there is
      // nothing for EndMic to undo.
      if (answer == YES_ANSWER) {
        MsgBGPrinter_ClearSysWin(w->sysWin);
        Print(w, TRIAR_MSG_PROMPT);
        *seq = 4;
      } else {
        *seq = 13;
      }
      break;
    }
    case 4:
      if (!Printed(w)) break;
      // Sleep is blocked before the microphone is set up and stays blocked until EndMic.
      GCTX_HIDBlockSleep(TRIAR_SLEEP_BLOCK);
      setupMic(TRIAR_HEAP);
      // The wait icon is optional: without a window bitmap waitIcon stays null and step 5 skips
      // the free.
      if (BmpWin *bitmap = MsgBGPrinter_GetSysWinBmpWin(w->sysWin))
        w->waitIcon = WaitIcon_Create(Field_GetTCBMgr(w->field), bitmap, WAIT_FILL, WAIT_FRAMES, TRIAR_HEAP);
      *seq = 5;
      break;
    case 5:
      // Adds 2 on each pass until the count is over the limit, which puts a delay between the
      // setup and the recording.
      SndMic_AddCount(MIC_WARMUP_STEP);
      if (!SndMic_IsOverLimit()) break;
      // The icon was created on the system window's bitmap, so it goes before that window is
      // cleared and printed to again.
      if (w->waitIcon) WaitIcon_Free(w->waitIcon);
      w->waitIcon = nullptr;
      MsgBGPrinter_ClearSysWin(w->sysWin);
      Print(w, TRIAR_MSG_RECORDING);
      // The music is pushed away before step 6 starts to record.
      GameEvent_ChainNext(event, EventBGMPushWait_Create(w->system, BGM_PUSH_FRAMES));
      *seq = 6;
      break;
    case 6:
      if (!Printed(w)) break;
      if (SndMic_StartRecording(EventTriarRecord_OnRecorded, &w->recorded) != 0) {
        // The saved voice is left as it was.
        PrintWithNickname(w, TRIAR_MSG_FAILED);
        EndMic(event, w);
        *seq = 12;
      } else {
        *seq = 7;
      }
      break;
    case 7:
      if (w->recorded != 1) break;
      // Encoding writes to the save's chatter block and must come before EndMic, which calls
      // ampOffFreeBlocks.
      SndMic_EncodeChatter(w->chatter);
      EndMic(event, w);
      *seq = 8;
      break;
    case 8:
      if (EventTriarRecord_HopVoskIcon(w)) break;
      PrintWithNickname(w, TRIAR_MSG_DONE);
      *seq = 9;
      break;
    case 9:
      if (Printed(w)) *seq = 10;
      break;
    case 10: {
      VoskChatterInfo info{};
      VoskVoice_CreateChatterInfo(&info);
      // The playback uses the chatter info just built and the fixed TRIAR_SPECIES, whichever
      // creature sits in the slot.
      w->voice = VoskVoice_Play(TRIAR_SPECIES, 0, CRY_PAN, FALSE, 0, 0, FALSE, &info);
      *seq = 11;
      break;
    }
    case 11:
      if (!VoskVoice_IsPlaying(w->voice)) *seq = 13;
      break;
    case 12:
      if (Printed(w)) *seq = 13;
      break;
    case 13:
      EventTriarRecord_Cleanup(w);
      *seq = 14;
      break;
    case 14:
      // Actors move again one pass after the cleanup, once the windows are gone.
      EventTriarRecord_ResumeActors(w);
      return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
