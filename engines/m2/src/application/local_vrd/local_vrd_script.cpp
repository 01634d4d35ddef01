// The video-call device's scripted calls: a story scene's faces with their
// places' backgrounds, then commands that make a face talk, wait, or play
// and wait for sounds; after the last one the line goes dead, the hang-up
// sounds and the screen wipes out.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {
enum : u32 {
  SCRIPT_ARC = 234,
  HEADER_BYTES = 12,
  CMD_END = 0,
  CMD_TALK = 1,
  CMD_WAIT = 2,
  CMD_SE = 3,
  CMD_WAIT_SE = 4,
  SE_HANG_UP = 1853,
  END_WAIT = 30,
  SECRET_FACE = 8,
};
} // namespace

// A command past the script's end reads as the end.
static LocalVrdScriptCommand Command(const LocalVrdScriptMode *s, u32 index) {
  // When the script failed to load there are no commands, so the call goes straight to its
  // hang-up.
  if (!s->commands || index >= s->commandCount) return LocalVrdScriptCommand{CMD_END, 0, 0};
  return s->commands[index];
}

// The mask keeps the slot within the four faces: slot 5 becomes 1.
static LocalVrdFace *SlotFace(LocalVrdScriptMode *s, u32 slot) {
  return s->chara ? LocalVrdChara_GetFace(s->chara, slot & 3) : nullptr;
}

static void LocalVrdScriptMode_InitTalk(LocalVrdScriptMode *s, const LocalVrdScriptCommand &c) {
  s->talkingSlot = c.slot;
  if (LocalVrdFace *f = SlotFace(s, c.slot)) LocalVrdFace_Talk(f, s->msgData, c.param & 0xFF);
}
static u32 LocalVrdScriptMode_MainTalk(LocalVrdScriptMode *s, const LocalVrdScriptCommand &) {
  LocalVrdFace *f = SlotFace(s, s->talkingSlot);
  // A missing face finishes its talk at once, so the script can't stall on it.
  return f ? LocalVrdFace_UpdateTalk(f) : 1;
}
static void LocalVrdScriptMode_InitWait(LocalVrdScriptMode *s, const LocalVrdScriptCommand &) { s->waitCounter = 0; }
static u32 LocalVrdScriptMode_MainWait(LocalVrdScriptMode *s, const LocalVrdScriptCommand &c) {
  s->waitCounter++;
  // Counts before it tests, so a wait of n takes n + 1 frames: 0 passes on its first frame, 30 on
  // its 31st.
  return s->waitCounter > (c.param & 0xFF) ? 1 : 0;
}
static void LocalVrdScriptMode_InitSE(LocalVrdScriptMode *, const LocalVrdScriptCommand &) {}
// The sound plays here and not in its init, which is one frame later when another command came
// before it.
static u32 LocalVrdScriptMode_MainSE(LocalVrdScriptMode *, const LocalVrdScriptCommand &c) {
  QJL_SndSEPlay((u16)(c.param & 0xFF));
  return 1;
}
static void LocalVrdScriptMode_InitWaitSE(LocalVrdScriptMode *, const LocalVrdScriptCommand &) {}
static u32 LocalVrdScriptMode_MainWaitSE(LocalVrdScriptMode *, const LocalVrdScriptCommand &) {
  // Not tied to the sound the script last played: any active player holds the script here.
  return QJL_SndPlayerIsActiveAny() ? 0 : 1;
}

static void Start(LocalVrdScriptMode *s, const LocalVrdScriptCommand &c) {
  switch (c.number) {
  case CMD_TALK: LocalVrdScriptMode_InitTalk(s, c); break;
  case CMD_WAIT: LocalVrdScriptMode_InitWait(s, c); break;
  case CMD_SE: LocalVrdScriptMode_InitSE(s, c); break;
  case CMD_WAIT_SE: LocalVrdScriptMode_InitWaitSE(s, c); break;
  default: break;
  }
}

// Numbers past the four commands finish at once, as no command runs.
static u32 Frame(LocalVrdScriptMode *s, const LocalVrdScriptCommand &c) {
  switch (c.number) {
  case CMD_TALK: return LocalVrdScriptMode_MainTalk(s, c);
  case CMD_WAIT: return LocalVrdScriptMode_MainWait(s, c);
  case CMD_SE: return LocalVrdScriptMode_MainSE(s, c);
  case CMD_WAIT_SE: return LocalVrdScriptMode_MainWaitSE(s, c);
  default: return 1;
  }
}

// Finishes at most one command a frame. The next one is started in the frame its predecessor ends
// but first run in the following frame. After a wait of 2, frame 3 ends the wait and starts the
// sound command, and frame 4 plays it.
static void LocalVrdScriptMode_UpdateCommand(LocalVrdScriptMode *s) {
  const LocalVrdScriptCommand c = Command(s, s->commandIndex);
  // Catches a script that has no commands at all; otherwise the end is found below, as the last
  // command finishes.
  if (c.number == CMD_END) {
    s->endCounter = 0;
    s->state = 3;
    return;
  }
  // Only the first command is started here, since no earlier one was there to start it.
  if (s->startPending == 1) {
    s->startPending = 0;
    Start(s, c);
  }
  if (Frame(s, c) != 1) return;
  s->commandIndex++;
  const LocalVrdScriptCommand next = Command(s, s->commandIndex);
  if (next.number != CMD_END) {
    Start(s, next);
  } else {
    s->endCounter = 0;
    s->state = 3;
  }
}

static void LocalVrdScriptMode_LoadScript(LocalVrdScriptMode *s) {
  // The file's bytes are read through these two structs directly, so their sizes must match its
  // layout.
  static_assert(sizeof(LocalVrdScriptHeader) == HEADER_BYTES, "the script's header");
  static_assert(sizeof(LocalVrdScriptCommand) == 4, "a script command");
  s->arc = QJL_ArcSysCreateFileHandle(SCRIPT_ARC, (HeapID)s->heapId);
  u32 length = 0;
  // Script ids count from 1 and files from 0, so id 1 reads file 0. Id 0 loads nothing and takes
  // the failure path below.
  if (s->arc && s->scriptId > 0)
    s->script = (u8 *)QJL_ArcToolReadHeapNewLZGetLen(s->arc, s->scriptId - 1u, TRUE, (HeapID)s->heapId, &length);
  if (!s->script || length < HEADER_BYTES) {
    std::fprintf(stderr, "local_vrd: video-call script %u is missing or short, no call\n", (unsigned)s->scriptId);
    if (s->script) QJL_HeapFree(s->script);
    s->script = nullptr;
    s->faceCount = 2;
    return;
  }
  // The header and commands point into the script buffer, which therefore has to stay until Free.
  s->header = (const LocalVrdScriptHeader *)s->script;
  s->commands = (const LocalVrdScriptCommand *)(s->script + HEADER_BYTES);
  // Rounds down to whole commands: 30 bytes leave 18 after the header, which is four commands with
  // two bytes ignored.
  s->commandCount = (length - HEADER_BYTES) / 4;
  // One person in slot 2 or 3 is enough for the four-face layout; both must be absent for two.
  s->faceCount = s->header->persons[2] == LOCAL_VRD_NO_PERSON && s->header->persons[3] == LOCAL_VRD_NO_PERSON ? 2 : 4;
}

// Turns the header's persons and zones into face slots. It needs LoadScript to have run; without a
// header all four slots are empty and use zone 0.
static void LocalVrdScriptMode_InitGraphic(LocalVrdScriptMode *s, GameSystem *gameSystem) {
  LocalVrdFaceSlot slots[4];
  LocalVrdCallData *data = LocalVrdCallData_Create(gameSystem, s->gameData, (HeapID)s->heapId);
  const BOOL male = LocalVrdCallData_IsPlayerMale(data);
  // All four slots are filled even when two faces are used, as the array starts out uninitialised.
  for (u32 i = 0; i < 4; i++) {
    LocalVrdFaceSlot &slot = slots[i];
    slot.nameMsg = 255;
    const u32 person = s->header ? (u32)s->header->persons[i] : (u32)LOCAL_VRD_NO_PERSON;
    const u16 zone = s->header ? s->header->zones[i] : 0;
    slot.person = (u16)person;
    // Persons 6 and 9 depend on the player: a male player gets 7 and 10 in their place.
    if (person == 6) slot.person = male ? 7 : 6;
    else if (person == 9) slot.person = male ? 10 : 9;
    else if (person == SECRET_FACE) slot.nameMsg = (u16)LocalVrdSecret_GetNameMsg(data);
    slot.background = (u16)LocalVrdCallData_GetZoneBackground(data, zone);
    slot.object = (u16)LocalVrdCallData_GetZoneObject(data, zone);
  }
  // The slots hold plain numbers, so the call data can go before they are used.
  LocalVrdCallData_Free(data);
  if (s->chara) LocalVrdChara_Start(s->chara, slots, s->faceCount);
}

LocalVrdScriptMode *LocalVrdScriptMode_Create(HeapID heap, GameSystem *gameSystem, GameData *gameData, u16 scriptId,
                                              LocalVrdChara *chara) {
  auto *s = (LocalVrdScriptMode *)QJL_HeapAlloc(heap, sizeof(LocalVrdScriptMode), TRUE);
  s->heapId = (u16)heap;
  s->chara = chara;
  s->gameData = gameData;
  s->scriptId = scriptId;
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 16, 4);
  LocalVrdScriptMode_LoadScript(s);
  // The message file is offset by the id itself, not by id - 1 as the script file is.
  s->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, LOCAL_VRD_TALK_ARC_FILE + scriptId, heap);
  LocalVrdScriptMode_InitGraphic(s, gameSystem);
  s->state = 0;
  // Makes the first UpdateCommand start command 0.
  s->startPending = 1;
  s->commandIndex = 0;
  QJL_NetSetIconScreen(0, heap);
  return s;
}

// A script without faces has nothing to wait for.
static BOOL Ready(const LocalVrdScriptMode *s) {
  if (!s->chara) return TRUE;
  BOOL any = FALSE;
  for (u32 i = 0; i < 4; i++) any = any || s->chara->slots[i].person != LOCAL_VRD_NO_PERSON;
  return !any || LocalVrdChara_IsReady(s->chara);
}

// Call once a frame until it returns 1. The states run 0, 1, 2, 6, 3, 4, 5: faces ready, wipe in,
// commands, pause, hang-up, wipe out. A null mode counts as finished.
u32 LocalVrdScriptMode_Main(LocalVrdScriptMode *s) {
  if (!s) return 1;
  switch (s->state) {
  case 0:
    if (!Ready(s)) break;
    if (s->chara) LocalVrdChara_SetVisible(s->chara, TRUE);
    s->state = 1;
    break;
  case 1:
    QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 6, 1, (HeapID)s->heapId);
    s->state = 2;
    break;
  case 2:
    if (QJL_WipeIsFinished()) s->state = 6;
    break;
  case 6: LocalVrdScriptMode_UpdateCommand(s); break;
  case 3:
    // The counter is tested before it goes up, so 0 to 30 wait for 31 frames and the hang-up
    // sounds on the 32nd.
    if (s->endCounter++ > END_WAIT) {
      QJL_SndSEPlay(SE_HANG_UP);
      s->state = 4;
    }
    break;
  case 4:
    QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, (HeapID)s->heapId);
    s->state = 5;
    break;
  case 5:
    // The state stays at 5, so the caller decides when to free the mode.
    if (QJL_WipeIsFinished()) return 1;
    break;
  default: break;
  }
  return 0;
}

// The faces and game data were handed in by the caller and are not freed here.
void LocalVrdScriptMode_Free(LocalVrdScriptMode *s) {
  if (!s) return;
  if (s->msgData) QJL_MsgDataFree(s->msgData);
  if (s->arc) QJL_ArcToolFree(s->arc);
  if (s->script) QJL_HeapFree(s->script);
  QJL_HeapFree(s);
}

} // namespace QZ_NS
