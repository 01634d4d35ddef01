// The video-call device's call mode: the list of people who can be called,
// the ringing, both faces and one call through its person, then back to
// the list or, for the secret caller's incoming call, a fade and the end.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/local_vrd.h"
#include "m2/local_vrd_parts.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Each row pairs a person with the label shown for them. The row at index LOCAL_VRD_SECRET is not
// used as stored: LocalVrdCallMode_GetSelectSetup puts in its own person and label.
QZ_MACHDATA LocalVrdCallPerson sLocalVrdCallPersons[LOCAL_VRD_CALL_LINES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_call_mode_sLocalVrdCallPersons", sLocalVrdCallPersons, "u16*2")

namespace {
enum : u32 {
  KIND_LIST = 0,
  KIND_INCOMING = 1,
  NO_LIST_ZONE = 552,
  LABEL_MALE = 7,
  LABEL_FEMALE = 6,
  FADE_BOTH = 3,
  DARK = 16,
  SE_RING = 1852,
  SE_LINE = 1853,
  RING_FRAMES = 80,
  HANG_UP_FRAMES = 30,
  TEXT_LAYER = 4,
  FRAME_CHAR = 320,
  FRAME_PALETTE = 9,
  MSG_CALLING = 2,
  NO_NAME = 255,
};
enum : u16 { RING_COLOUR = 1103 };
// The face shown for each plain caller, by call-data person id.
const u16 kFaces[5] = {4, 1, 2, 3, 5};
} // namespace

static u32 PlayerZone(const LocalVrdCallMode *m) {
  return m->gameData && m->gameData->nowLocation ? m->gameData->nowLocation->zone : 0;
}

// The selection is a line of the list, not a person; callees translates it. A selection out of
// range falls back to the first line.
static u16 Callee(const LocalVrdCallMode *m) {
  return m->selected < LOCAL_VRD_CALL_LINES ? m->callees[m->selected] : m->callees[0];
}

LocalVrdCallMode *LocalVrdCallMode_Create(const LocalVrdCallSetup *setup, HeapID heap) {
  auto *m = (LocalVrdCallMode *)QJL_HeapAlloc(heap, sizeof(LocalVrdCallMode), TRUE);
  m->heapId = (u16)heap;
  m->gameSystem = setup->gameSystem;
  m->gameData = setup->gameData;
  m->chara = setup->chara;
  m->message = setup->message;
  m->actorUnit = setup->actorUnit;
  // The setup's secret value serves directly as the kind: 0 opens the list, 1 is the incoming
  // call.
  m->kind = setup->secret;
  m->rings = 2;
  m->callData = LocalVrdCallData_Create(m->gameSystem, m->gameData, heap);
  m->seq = LocalVrdSeq_Create(m, nullptr, heap);
  // Comes last because it queues the first sequence on m->seq, which has to exist by then.
  LocalVrdCallMode_SetMode(m, m->kind);
  return m;
}

void LocalVrdCallMode_SetMode(LocalVrdCallMode *m, u32 kind) {
  if (kind == KIND_INCOMING) {
    m->callees[0] = LOCAL_VRD_SECRET;
    m->selected = 0;
    LocalVrdSeq_SetNext(m->seq, LocalVrdCallMode_SeqFadeInCall);
  } else {
    LocalVrdSeq_SetNext(m->seq, LocalVrdCallMode_SeqFadeInSelect);
  }
}

// Call once per frame; returns 1 when the sequencer has ended, or at once for a null mode.
u32 LocalVrdCallMode_Main(LocalVrdCallMode *m) {
  if (!m) return 1;
  LocalVrdSeq_Main(m->seq);
  return LocalVrdSeq_IsEnd(m->seq) ? 1 : 0;
}

void LocalVrdCallMode_Free(LocalVrdCallMode *m) {
  if (!m) return;
  // Normally gone once the sequencer has ended; an early close frees them here.
  if (m->person) LocalVrdPerson_Free(m->person);
  if (m->callList) LocalVrdCallSelect_Free(m->callList);
  if (m->calling.window) LocalVrdCalling_Exit(&m->calling);
  LocalVrdSeq_Free(m->seq);
  // Freed after the person, which was given a pointer to this call data when it was created. The
  // message, faces and actor unit came in through the setup and are not released.
  LocalVrdCallData_Free(m->callData);
  QJL_HeapFree(m);
}

// ---------------------------------------------------------------- the list

void LocalVrdCallMode_GetSelectSetup(LocalVrdCallMode *m, LocalVrdCallSelectSetup *s) {
  std::memset(s, 0, sizeof *s);
  s->rival = m->gameData ? getHollow_RivalData(GameData_GetSaveControl(m->gameData)) : nullptr;
  s->message = m->message;
  s->actorUnit = m->actorUnit;
  s->names = m->message ? LocalVrdMessage_GetMenuMsgData(m->message) : nullptr;
  // Leaving here keeps the count at 0, so in zones under this parent zone the list comes up empty.
  if (GetZoneParentZone(PlayerZone(m)) == NO_LIST_ZONE) return;
  u32 lines = 0;
  for (u32 row = 0; row < LOCAL_VRD_CALL_LINES && lines < LOCAL_VRD_CALL_LINES; row++) {
    u16 person = sLocalVrdCallPersons[row].person;
    u32 label = sLocalVrdCallPersons[row].label;
    // The secret caller's label depends on the player's gender, so it is chosen here instead of
    // being read from the table.
    if (row == LOCAL_VRD_SECRET) {
      person = LOCAL_VRD_SECRET;
      label = LocalVrdCallData_IsPlayerMale(m->callData) ? LABEL_MALE : LABEL_FEMALE;
    }
    if (!LocalVrdCallData_CanCall(m->callData, person) || !LocalVrdCallData_IsListed(m->callData, person)) continue;
    m->callees[lines] = person;
    s->labels[lines] = label;
    s->enabled[lines] = 1;
    lines++;
  }
  s->count = lines;
}

static void CreateList(LocalVrdCallMode *m) {
  LocalVrdCallSelectSetup s;
  LocalVrdCallMode_GetSelectSetup(m, &s);
  m->callList = LocalVrdCallSelect_Create(&s, (HeapID)m->heapId);
}

static void FreeList(LocalVrdCallMode *m) {
  LocalVrdCallSelect_Free(m->callList);
  m->callList = nullptr;
}

// Like the other sequences here, it works through *counter, normally one step per call, and
// expects it to start at 0.
u32 LocalVrdCallMode_SeqFadeInSelect(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *m = (LocalVrdCallMode *)user;
  switch (*counter) {
  case 0:
    // Built while the screen is still dark, so that the fade reveals a finished list.
    CreateList(m);
    QJL_NetSetIconScreen(0, (HeapID)m->heapId);
    QJL_FadeSet(FADE_BOTH, DARK, 0, 0);
    ++*counter;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) ++*counter;
    break;
  default: LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqSelect); break;
  }
  return 0;
}

u32 LocalVrdCallMode_SeqSelect(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *m = (LocalVrdCallMode *)user;
  switch (*counter) {
  case 0:
    // Coming from the fade-in the list already exists and is kept. After a call it was freed, so
    // it is built again and reflects the changed call counts.
    if (!m->callList) CreateList(m);
    *counter = 1;
    break;
  case 1:
    LocalVrdCallSelect_Main(m->callList);
    // Result 1 means a person was chosen, 2 means leaving the device; anything else keeps the list
    // running.
    switch (LocalVrdCallSelect_GetResult(m->callList)) {
    case 1: *counter = 2; break;
    case 2: *counter = 3; break;
    default: break;
    }
    break;
  case 2:
    // The choice has to be read before FreeList releases the list that holds it.
    m->selected = LocalVrdCallSelect_GetSelected(m->callList);
    FreeList(m);
    LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqCalling);
    break;
  default:
    FreeList(m);
    LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqFadeOut);
    break;
  }
  return 0;
}

// ---------------------------------------------------------------- the ringing

void LocalVrdCalling_Init(LocalVrdCalling *c, LocalVrdMessage *message, u32 rings, HeapID heap) {
  std::memset(c, 0, sizeof *c);
  c->message = message;
  c->rings = (u16)rings;
  c->window = BmpWin_CreateDynamic(TEXT_LAYER, 2, 9, 28, 2, 15, 0);
  if (c->window) BmpWin_FlushMap(c->window);
  LoadSysMsgBox(TEXT_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, heap);
  // Without a message object the window stays blank, but the ringing still runs its full time.
  if (message && c->window) {
    LocalVrdMessage_SetColor(message, RING_COLOUR);
    LocalVrdMessage_SetPosition(message, 0, 0, 0);
    LocalVrdMessage_PrintMsg(message, c->window, LocalVrdMessage_GetTalkMsgData(message), MSG_CALLING);
    LocalVrdMessage_DrawFrame(message, c->window);
  }
  if (c->window) c->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), c->window, 15, 16, heap);
  QJL_BGSysLoadScr(TEXT_LAYER);
  // The first ring sounds here, so LocalVrdCalling_Main only plays the ones after it.
  QJL_SEPlayKeepVol(SE_RING, 2);
}

void LocalVrdCalling_Main(LocalVrdCalling *c) {
  if (c->finished) return;
  // The counter is tested before it is raised, so 80 calls return here and the 81st ends the ring.
  // With 2 rings the second sounds on call 81 and the ringing finishes on call 162.
  if (c->frames++ < RING_FRAMES) return;
  c->frames = 0;
  c->ringsDone++;
  if (c->ringsDone < c->rings) {
    QJL_SEPlayKeepVol(SE_RING, 2);
  } else {
    // Stops the sound after the last ring, before the person is created and the line sound plays.
    QJL_SndStop();
    c->finished = 1;
  }
}

BOOL LocalVrdCalling_IsFinished(const LocalVrdCalling *c) { return c->finished; }

void LocalVrdCalling_Exit(LocalVrdCalling *c) {
  // The wait icon was created on the window, so it goes before the window does.
  if (c->waitIcon) WaitIcon_Free(c->waitIcon);
  if (c->window) {
    if (c->message) {
      LocalVrdMessage_ClearFrame(c->message, c->window);
      // Print slots still aimed at this window are emptied, otherwise the message object would
      // keep a pointer to a window freed a few lines below.
      for (LocalVrdPrintSlot &s : c->message->slots)
        if (s.window == c->window) s.window = nullptr, s.pending = 0;
    }
    BmpWin_ClearScreen(c->window);
    QJL_BGSysLoadScr(TEXT_LAYER);
    BmpWin_Free(c->window);
  }
  // Clearing everything also nulls the window, which is how LocalVrdCallMode_Free knows that the
  // ringing has already been closed.
  std::memset(c, 0, sizeof *c);
}

u32 LocalVrdCallMode_SeqCalling(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *m = (LocalVrdCallMode *)user;
  switch (*counter) {
  case 0:
    // Only the secret caller has a ring count of their own, worked out from the call data; it has
    // to be set before the ringing is started with it.
    if (Callee(m) == LOCAL_VRD_SECRET) m->rings = LocalVrdSecret_GetRingCount(m->callData);
    LocalVrdCalling_Init(&m->calling, m->message, m->rings, (HeapID)m->heapId);
    ++*counter;
    break;
  case 1:
    LocalVrdCalling_Main(&m->calling);
    if (LocalVrdCalling_IsFinished(&m->calling)) ++*counter;
    break;
  default:
    LocalVrdCalling_Exit(&m->calling);
    LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqCall);
    break;
  }
  return 0;
}

// ---------------------------------------------------------------- the call

void LocalVrdCallMode_StartPerson(LocalVrdCallMode *m, LocalVrdPersonSetup *setup) {
  // Does two things: fills setup with the behaviour of the person being called, and starts the
  // faces. Slot 0 is the other party, slot 1 the player, and slots 2 and 3 stay empty.
  std::memset(setup, 0, sizeof *setup);
  LocalVrdFaceSlot slots[4];
  std::memset(slots, 0, sizeof slots);
  for (LocalVrdFaceSlot &s : slots) s.nameMsg = NO_NAME;
  const u16 zone = (u16)PlayerZone(m);
  // The player's side shows the surroundings of the zone the player is standing in, while the
  // other side takes them from the person's call row.
  slots[1].person = 0;
  slots[1].background = (u16)LocalVrdCallData_GetZoneBackground(m->callData, zone);
  slots[1].object = (u16)LocalVrdCallData_GetZoneObject(m->callData, zone);
  slots[2].person = slots[3].person = LOCAL_VRD_NO_PERSON;
  const u16 p = Callee(m);
  slots[0].background = (u16)LocalVrdCallData_GetBackground(m->callData, p);
  slots[0].object = (u16)LocalVrdCallData_GetObject(m->callData, p);
  QJL_MsgData *talk = m->message ? LocalVrdMessage_GetTalkMsgData(m->message) : nullptr;
  const HeapID heap = (HeapID)m->heapId;
  // Plain callers get their face from the table, so person 0 shows face 4. The secret caller's
  // face and name are filled in by the switch below, since they come from the call data.
  if (p < 5) slots[0].person = kFaces[p];
  switch (p) {
  case 0: LocalVrdDoctor_Setup(setup, talk, m->gameData, heap); break;
  case 1: LocalVrdRival_Setup(setup, talk, m->gameData, heap); break;
  case 2: LocalVrdDrazheim_Setup(setup, talk, m->gameData, heap); break;
  case 4: LocalVrdMother_Setup(setup, m->message, talk, m->gameData, heap); break;
  case LOCAL_VRD_SECRET:
    slots[0].person = (u16)LocalVrdSecret_GetFacePerson(m->callData);
    slots[0].nameMsg = (u16)LocalVrdSecret_GetNameMsg(m->callData);
    LocalVrdSecret_Setup(setup, talk, m->gameData, m->callData, heap);
    break;
  // Person 3 ends up here, with face 3 from the table.
  default: LocalVrdSupport_Setup(setup, talk, m->gameData, heap); break;
  }
  if (m->chara) LocalVrdChara_Start(m->chara, slots, 2);
}

static void CreatePerson(LocalVrdCallMode *m) {
  LocalVrdPersonSetup setup;
  LocalVrdCallMode_StartPerson(m, &setup);
  const LocalVrdCallObjects objects = {m->message, m->chara, m->actorUnit, m->callData};
  // The faces were only started by LocalVrdCallMode_StartPerson, so callers wait for FacesReady
  // before showing them.
  m->person = LocalVrdPerson_Create(&setup, &objects, (HeapID)m->heapId);
}

// Without a face object there is nothing to wait for, so the call goes straight on.
static BOOL FacesReady(const LocalVrdCallMode *m) { return !m->chara || LocalVrdChara_IsReady(m->chara); }
static void ShowFaces(LocalVrdCallMode *m, BOOL on) {
  if (m->chara) LocalVrdChara_SetVisible(m->chara, on);
}

// Nobody answers a person and count without a row: the call ends before it starts.
static BOOL Answerable(const LocalVrdCallMode *m) {
  if (LocalVrdCallData_GetEntry(m->callData, Callee(m))) return TRUE;
  std::fprintf(stderr, "local_vrd: no call entry for person %u, call dropped\n", (unsigned)Callee(m));
  return FALSE;
}

// A call made from the list goes back to it; an incoming call fades out and ends the mode.
static void AfterCall(LocalVrdCallMode *m, LocalVrdSeq *seq) {
  LocalVrdSeq_SetNext(seq, m->kind == KIND_LIST ? LocalVrdCallMode_SeqSelect : LocalVrdCallMode_SeqFadeOut);
}

u32 LocalVrdCallMode_SeqCall(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *m = (LocalVrdCallMode *)user;
  switch (*counter) {
  case 0:
    // For an incoming call LocalVrdCallMode_SeqFadeInCall has already created the person and shown
    // the faces, so creation, the wait and the line sound are skipped.
    if (m->person) {
      *counter = 2;
      break;
    }
    if (!Answerable(m)) {
      AfterCall(m, seq);
      break;
    }
    CreatePerson(m);
    *counter = 1;
    break;
  case 1:
    if (!FacesReady(m)) break;
    ShowFaces(m, TRUE);
    QJL_SndSEPlay(SE_LINE);
    *counter = 2;
    break;
  case 2:
    LocalVrdPerson_Main(m->person);
    if (LocalVrdPerson_IsEnd(m->person)) *counter = 3;
    break;
  case 3:
    LocalVrdPerson_Free(m->person);
    // Must be nulled: step 0 of the next call takes a non-null person as already created, and
    // LocalVrdCallMode_Free would free it a second time.
    m->person = nullptr;
    m->counter = 0;
    *counter = 4;
    break;
  default:
    // Holds for 31 calls after the person ends (counter 0 to 30) and hangs up on the 32nd.
    if (m->counter++ <= HANG_UP_FRAMES) break;
    QJL_SndSEPlay(SE_LINE);
    // The faces are hidden only when returning to the list. After an incoming call they stay up
    // and disappear with the fade.
    if (m->kind == KIND_LIST) ShowFaces(m, FALSE);
    AfterCall(m, seq);
    break;
  }
  return 0;
}

u32 LocalVrdCallMode_SeqFadeInCall(LocalVrdSeq *seq, u32 *counter, void *user) {
  auto *m = (LocalVrdCallMode *)user;
  switch (*counter) {
  case 0:
    // Nobody to answer: goes straight to the fade-out without creating a person or showing faces.
    if (!Answerable(m)) {
      LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqFadeOut);
      break;
    }
    CreatePerson(m);
    ++*counter;
    break;
  case 1:
    if (!FacesReady(m)) break;
    // Shown while the screen is still dark; the fade in the next step then reveals both faces at
    // once.
    ShowFaces(m, TRUE);
    ++*counter;
    break;
  case 2:
    QJL_FadeSet(FADE_BOTH, DARK, 0, 0);
    ++*counter;
    break;
  case 3:
    if (!QJL_FadeIsRunning()) ++*counter;
    break;
  // The person is left in place, which tells LocalVrdCallMode_SeqCall to go straight to running
  // it.
  default: LocalVrdSeq_SetNext(seq, LocalVrdCallMode_SeqCall); break;
  }
  return 0;
}

u32 LocalVrdCallMode_SeqFadeOut(LocalVrdSeq *seq, u32 *counter, void *) {
  switch (*counter) {
  case 0:
    QJL_FadeSet(FADE_BOTH, 0, DARK, 0);
    ++*counter;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) ++*counter;
    break;
  // Ending the sequencer is what makes LocalVrdCallMode_Main return 1, and it waits for the fade
  // so the mode closes on a dark screen.
  default: LocalVrdSeq_End(seq); break;
  }
  return 0;
}

} // namespace QZ_NS
