// The video-call device used in the field without a partner: the process
// frame with its parameter, the character presenter it creates, and the
// device's own pieces (graphics, message printer, background and the two
// modes) that the frame drives.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct ClActUnit;
struct ClActor;
struct GameData;
struct GameSystem;
struct PlayerInfo;
struct QJL_ArcTool;
struct QJL_MsgData;
struct QJL_TCB;
struct LocalVrdGraphic;
struct LocalVrdMessage;
struct LocalVrdBG;
struct LocalVrdScriptMode;
struct LocalVrdCallMode;
struct LocalVrdFace;
struct BmpWin;
struct PartyVsk;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct KeyCursor;
struct QJL_TCB;

enum : u32 {
  LOCAL_VRD_MODE_SCRIPT = 0,
  LOCAL_VRD_MODE_CALL = 1,
  LOCAL_VRD_MODE_SECRET = 2,
  LOCAL_VRD_HEAP = 85,
  LOCAL_VRD_HEAP_SIZE = 0x40000,
  LOCAL_VRD_OVERLAY = 259,
  LOCAL_VRD_FACES = 5,
  LOCAL_VRD_FACE_ARC = 132,
  LOCAL_VRD_CURSOR_ARC = 170,
  LOCAL_VRD_MSG_FILE = 393,
};

// Filled by the script command or the field's application call.
struct LocalVrdParam {
  u32 mode;
  u32 bgSelect;
  u16 scriptId;
  GameData *gameData;
  GameSystem *gameSystem;
};
static_assert(sizeof(LocalVrdParam) <= 32, "the video-call parameter");

struct LocalVrdCharaSetup {
  ClActUnit *actorUnit;
  PlayerInfo *playerInfo;
  void *misc;
  LocalVrdMessage *message;
  u32 timeOfDay;
};

// One face slot of a call: person 0xFF leaves the slot empty; name message
// 255 takes the person's own name.
struct LocalVrdFaceSlot {
  u16 person;
  u16 background;
  u16 object;
  u16 nameMsg;
};

// state: the buffer flag, the step and the ready flag.
struct LocalVrdChara {
  LocalVrdCharaSetup setup;
  s32 state[3];
  LocalVrdFace *faces[LOCAL_VRD_FACES];
  QJL_MsgData *msgData;
  s32 faceCount;
  QJL_ArcTool *arc;
  s32 cursorPltt, cursorChars, cursorCells;
  ClActor *cursor;
  u16 heapId;
  s32 bgShown;
  s32 bgRequest;
  QJL_TCB *vblankTask;
  LocalVrdFaceSlot slots[4];
  LocalVrdFace *loading;
};

struct LocalVrdCallSetup {
  GameSystem *gameSystem;
  GameData *gameData;
  LocalVrdChara *chara;
  LocalVrdMessage *message;
  ClActUnit *actorUnit;
  u32 secret;
};

extern PROC_FUNCTIONS VOCARIND_PROC_FUNCTIONS;
int LocalVrd_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int LocalVrd_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int LocalVrd_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

LocalVrdChara *LocalVrdChara_Create(const LocalVrdCharaSetup *setup, HeapID heap);
void LocalVrdChara_Free(LocalVrdChara *chara);

// ---- the device's pieces, of the local communication features
LocalVrdBG *LocalVrdBG_Create(GameData *gameData, HeapID heap, u32 bgSelect);
void LocalVrdBG_Free(LocalVrdBG *bg);
LocalVrdCallMode *LocalVrdCallMode_Create(const LocalVrdCallSetup *setup, HeapID heap);
u32 LocalVrdCallMode_Main(LocalVrdCallMode *mode);
void LocalVrdCallMode_Free(LocalVrdCallMode *mode);
void LocalVrdChara_Update(LocalVrdChara *chara);
void LocalVrdFace_Free(LocalVrdChara *chara, LocalVrdFace *face);
LocalVrdGraphic *LocalVrdGraphic_Create(int displayLayout, HeapID heap);
void LocalVrdGraphic_Update(LocalVrdGraphic *graphic);
ClActUnit *LocalVrdGraphic_GetClActUnit(LocalVrdGraphic *graphic);
void LocalVrdGraphic_Free(LocalVrdGraphic *graphic);
LocalVrdMessage *LocalVrdMessage_Create(HeapID heap);
void LocalVrdMessage_SetPlayerName(LocalVrdMessage *message, GameData *gameData);
void LocalVrdMessage_Update(LocalVrdMessage *message);
void LocalVrdMessage_Free(LocalVrdMessage *message);
LocalVrdScriptMode *LocalVrdScriptMode_Create(HeapID heap, GameSystem *gameSystem, GameData *gameData, u16 scriptId,
                                              LocalVrdChara *chara);
u32 LocalVrdScriptMode_Main(LocalVrdScriptMode *mode);
void LocalVrdScriptMode_Free(LocalVrdScriptMode *mode);
u32 LocalVrdUtil_GetTime(GameData *gameData);

} // namespace QZ_NS
