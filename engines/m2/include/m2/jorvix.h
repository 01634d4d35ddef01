// Game sync with the companion online world: the download wrapper, the
// process's screens and messages, and the process itself (sending, waking
// and receiving).
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Runs an online exchange as a chain of small steps: a Jorvix holds a pointer to its current state
// function, and every step gets that same struct as its one argument. Through it a step reaches
// the download wrapper, the display and the message windows, each with its own create, main and
// free function. Server answers are raw bytes, read as a JorvixAccount or passed with their status
// to Jorvix_ReadResult. Extra files follow through a single JorvixDownload, so they are fetched
// one after another, and the pending flags record which are still wanted.
struct QJL_TCB;

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct GameData;
struct GameSyncEventWork;
struct KeyCursor;
struct PartyVsk;
struct PrintQueue;
struct PrintStream;
struct QHttpRap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_Proc;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct SaveControl;
struct BoxSaveAccessor;
struct SomnarWorldSave;
struct WaitIcon;

enum : u32 {
  JORVIX_HEAP = 98,
  JORVIX_HEAP_SIZE = 0x88000,
  JORVIX_OVERLAY = 189,
  JORVIX_DISP_OVERLAY = 139,
  JORVIX_MSG_FILE = 44,
  // Byte size of the file record kept in JorvixDownload.fileInfo. JORVIX_FILE_SIZE_AT is an offset
  // into it: 172 + 4 = 176, so a 32-bit size read there ends exactly where the record does. A
  // larger offset would read into the next field, done.
  JORVIX_FILE_INFO = 176,
  JORVIX_FILE_SIZE_AT = 172,
  JORVIX_DL_SLACK = 64,
  JORVIX_DL_WATCHDOG = 3600,
  JORVIX_ND_CANCELLED = 6,
  JORVIX_ND_FATAL = 8,
  JORVIX_SCENE_ACTORS = 14,
  JORVIX_ACTOR_ICON = 14,
  JORVIX_ACTOR_SUB = 15,
  JORVIX_ACTOR_FLOAT_VOSK = 17,
  JORVIX_ACTOR_FLOAT_ITEM = 18,
  // One past the highest actor index. Slots 0 to 13 belong to the scene and the named ones above
  // reach 18, so another named actor needs this raised too, or it lands outside JorvixDisp.actors.
  JORVIX_ACTOR_SLOTS = 19,
  // Equals JORVIX_FOREST plus JORVIX_FLOAT_ITEMS, 10 + 20 = 30. Both floats and pictures take
  // their length from it, so raising either part without it leaves too few slots.
  JORVIX_FLOATS = 30,
  JORVIX_FLOAT_ITEMS = 20,
  JORVIX_WAVE_LINES = 192,
  JORVIX_GAUGE_COLOURS = 10,
  // Taken as a screen line, this is below the last visible one, 191, so a gauge whose top is here
  // shows nothing yet.
  JORVIX_GAUGE_START = 200,
  JORVIX_ID_CHARS = 32,
  // Ten characters from an alphabet of JORVIX_ID_CHARS, 32, carry five bits each, 50 in all. That
  // is more than a u32 holds, hence the u64 result of JorvixMessage_IdValue.
  JORVIX_ID_LENGTH = 10,
  JORVIX_TEXT_CHARS = 400,
  JORVIX_ACCOUNT_SIZE = 68,
  JORVIX_RESULT_SIZE = 672,
  JORVIX_SPECIES_FLAGS = 128,
  JORVIX_UPLOAD_SIZE = 0x80000,
  JORVIX_ITEMS = 20,
  JORVIX_FOREST = 10,
  JORVIX_ENTRIES = 5,
  JORVIX_ENTRY_SIZE = 26,
  JORVIX_PEOPLE = 12,
  JORVIX_ITEM_LAST = 638,
  JORVIX_SPECIES_LAST = 649,
  JORVIX_MUSICAL_MAX = 97264,
  JORVIX_HALOX_SKIN = 9728,
  // Larger than the skin it is for: 10240 - 9728 leaves 512 bytes, and the other pair leaves
  // 0x6800 - 0x6200 = 0x600. A skin size that grows must stay within its buffer.
  JORVIX_HALOX_BUFFER = 10240,
  JORVIX_VOSKZUV_SKIN = 0x6200,
  JORVIX_VOSKZUV_BUFFER = 0x6800,
  JORVIX_MUSICAL_BUFFER = 0x20000,
  JORVIX_DOWNLOAD_MESSAGES = 8,
  JORVIX_NO_RESULT_INDEX = 127,
  JORVIX_SAVE_ERROR = 1011,
  JORVIX_ERROR_WAIT_LIMIT = 3600,
};

// Error codes of the process's own (server statuses keep theirs).
enum : s32 {
  // These are positive numbers, since the enum is 32 bits wide: 0xFFF0 is 65520, not -16. A test
  // for a code below zero misses them, and storing one in an s16 would change its value, so keep
  // codes in an s32 as Jorvix.errorCode does.
  JORVIX_ERR_LOCAL = 0xFFF0,
  JORVIX_ERR_HTTP_503 = 0xFFF1,
  JORVIX_ERR_HTTP_502 = 0xFFF2,
  JORVIX_ERR_HTTP = 0xFFF3,
};

// Results handed back in the event's mode field.
enum : s32 {
  // The values are not consecutive, 1 and then 5 to 7, so compare them by name and do not use one
  // directly as an index into a four-entry table.
  JORVIX_RESULT_MENU = 1,
  JORVIX_RESULT_PICK = 5,
  JORVIX_RESULT_DONE = 6,
  JORVIX_RESULT_NET_ERROR = 7,
};

// ---------------------------------------------------------------- download

struct JorvixDownload {
  u8 fileInfo[JORVIX_FILE_INFO];
  u32 done;
  s32 lastError;
  u8 *buffer;
  // Bytes available at buffer, and so the upper bound for a transfer. The size of a file is known
  // only from its record, after the file list has arrived, while the buffer is made earlier from
  // the size given to JorvixDownload_Create.
  u32 capacity;
  u32 cleanupStarted;
  u32 cancelled;
  u32 watchdog;
  u32 timedOut;
  u32 outstanding;  // a library call was started and its report is due
};

// JorvixDownload_OnNdEvent receives no work pointer, so this global is its way to the running
// download. One pointer means one download at a time, and it must not be followed once
// JorvixDownload_Free has released the work.
extern JorvixDownload *_pDLWork;
extern char jorvix_download_sGameTag[8];
extern char jorvix_download_sPassword[20];

JorvixDownload *JorvixDownload_Create(HeapID heap, u32 size);
void JorvixDownload_Free(JorvixDownload *work);
u8 *JorvixDownload_GetBuffer(JorvixDownload *work);
u32 JorvixDownload_GetFileSize(JorvixDownload *work);
// The calls build on one another: Init, SetAttr to choose the file, GetFileList to learn its
// record, GetFile for the contents, then Cleanup. The process's download states keep the same
// order and put a waiting step after the list, the file and the cleanup, because those finish
// later.
BOOL JorvixDownload_Init(JorvixDownload *work);
BOOL JorvixDownload_SetAttr(JorvixDownload *work, const char *tag, u32 number);
BOOL JorvixDownload_GetFileList(JorvixDownload *work);
BOOL JorvixDownload_GetFile(JorvixDownload *work);
void JorvixDownload_ResetTimer(JorvixDownload *work);
BOOL JorvixDownload_Cleanup(JorvixDownload *work);
BOOL JorvixDownload_IsSucceeded(JorvixDownload *work);
BOOL JorvixDownload_IsFailed(JorvixDownload *work);
void JorvixDownload_Main(JorvixDownload *work);
BOOL JorvixDownload_UpdateTimer(JorvixDownload *work);
// Both array sizes are passed because neither pointer carries one. Give the whole array, for
// example 8 for jorvix_sAttrFormat, not the length of the text in it.
void JorvixDownload_FormatNumber(char *out, u32 size, const char *format, u32 formatSize, u32 number);
void JorvixDownload_OnNdEvent(s32 reason, s32 error, s32 serverError);
// Gets its work back through the first argument, unlike the ND callback. It returns a BOOL, so it
// cannot be swapped with Jorvix_OnDisconnect, which takes the same arguments but returns nothing.
BOOL JorvixDownload_OnXncEvent(void *work, s32 code, s32 type, s32 result);

// ---------------------------------------------------------------- display

struct JorvixFloat {
  ClActor *actor;
  u16 x, yBase;
  u16 phaseA, phaseB;
  u16 frame, active;
  // number is a species or an item, depending on which setter filled the slot; form and sex are
  // arguments of JorvixDisp_SetFloatVoskel only. The last species, 649, and the last item, 638,
  // both fit in 16 bits.
  u16 number, form, sex, done;
};

// A picture held in main memory: 32 bytes are 16 two-byte colours, and 512 bytes at four bits a
// pixel are 16 tiles of 8 by 8, enough for 32 by 32 pixels. With the index it takes 548 bytes, so
// the array in JorvixDisp takes 30 * 548 = 16440.
struct JorvixPicture {
  u8 palette[32];
  u8 chars[512];
  u32 paletteIndex;
};

struct JorvixActorPos {
  s32 x, y, priority;
};

struct JorvixDisp {
  u32 subChars, mainChars;
  ClActUnit *unit;
  QJL_TCB *vblankTask;
  QJL_TCB *hblankTask;
  // Has to stay loaded for as long as palettes is read, since that pointer leads into this block.
  // Release this one and never palettes, which is no allocation of its own.
  void *paletteFile;
  const u8 *palettes;  // inside the kept file
  u32 paletteBytes;
  s32 sceneChars, scenePltt, sceneCells;
  s32 subChars2, subPltt, subCells;
  s32 iconPltt, iconCells, iconChars;
  s32 floatVoskChars, floatItemPltt, floatItemChars, floatItemCells;
  ClActor *actors[JORVIX_ACTOR_SLOTS];
  JorvixFloat floats[JORVIX_FLOATS];
  JorvixPicture pictures[JORVIX_FLOATS];
  u16 heap;
  u16 wavePhase;
  // One signed offset for each visible line, 0 to 191. The hardware line counter runs on past 191
  // during vertical blank, so a lookup by line needs a range check.
  s16 wave[JORVIX_WAVE_LINES];
  s32 fade;
  s32 fadeDir;
  s32 gaugeTop;
  u32 vblankCount;
};

struct JorvixMessage {
  u32 frameChars6, frameChars5;
  QJL_WordSet *wordSet;
  QJL_MsgData *msgData;
  QJL_Font *font;
  QJL_StrBuf *text;
  QJL_StrBuf *templ;
  KeyCursor *cursor;
  BmpWin *mainWin;
  BmpWin *infoWin;
  QJL_StrBuf *items[2];
  u16 itemColours[2];
  WaitIcon *waitIcon;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  PrintQueue *printQueue;
  AppTaskMenuRes *menuRes;
  u8 advance[8];
  HeapID heap;
  // Signed so that -1 can stand for an empty window, as 0 is a possible message number.
  s32 shown;  // the message last put in the main window, -1 none
  s32 info;   // the message last put in the information window, -1 none
};

// Covers the scene actors only. JORVIX_ACTOR_ICON, 14, is already one past the end, so the actors
// from there up need their position from elsewhere.
extern JorvixActorPos jorvix_disp_sActorPositions[JORVIX_SCENE_ACTORS];
extern u16 jorvix_disp_sGaugeColors[JORVIX_GAUGE_COLOURS];
extern float jorvix_disp_sProgressLine[2];
extern u16 jorvix_disp_sJorvixIdChars[JORVIX_ID_CHARS];
extern u16 jorvix_disp_sJorvixIdParam[1];

JorvixDisp *JorvixDisp_Create(HeapID heap);
void JorvixDisp_Main(JorvixDisp *disp);
void JorvixDisp_Free(JorvixDisp *disp);
void JorvixDisp_CreateActor(JorvixDisp *disp, u32 i);
void JorvixDisp_DeleteActor(JorvixDisp *disp, u32 i);
void JorvixDisp_SetActorSequence(JorvixDisp *disp, u32 i, u32 seq);
// The first callback argument is an integer wide enough to carry a pointer, which the callback
// casts back. Jorvix_OnVoskelAnimEnd has this form.
void JorvixDisp_SetActorCallback(JorvixDisp *disp, u32 i, void (*callback)(uintptr_t, u32));
void JorvixDisp_CreateSubActor(JorvixDisp *disp);
void JorvixDisp_CreateVoskIcon(JorvixDisp *disp, PartyVsk *creature, u32 place);
void JorvixDisp_StartVoskIcon(JorvixDisp *disp);
void JorvixDisp_VoskIconSequence1(JorvixDisp *disp);
void JorvixDisp_VoskIconSequence2(JorvixDisp *disp);
void JorvixDisp_StartWave(JorvixDisp *disp);
void JorvixDisp_StartFade(JorvixDisp *disp, BOOL in);
void JorvixDisp_UpdateFade(JorvixDisp *disp);
void JorvixDisp_SetProgress(JorvixDisp *disp, u32 percent);
// Both line and gaugeTop are signed, so for a line above the gauge their difference goes negative
// instead of wrapping to a huge value.
u16 JorvixDisp_GaugeColour(const JorvixDisp *disp, s32 line);
void JorvixDisp_SetFloatVoskel(JorvixDisp *disp, u32 slot, u32 species, u32 form, u32 sex);
void JorvixDisp_SetFloatItem(JorvixDisp *disp, u32 slot, u32 item);
void JorvixDisp_LoadFloatGraphics(JorvixDisp *disp);
void JorvixDisp_UpdateFloats(JorvixDisp *disp);

JorvixMessage *JorvixMessage_Create(HeapID heap, u32 file);
void JorvixMessage_Main(JorvixMessage *msg);
void JorvixMessage_Free(JorvixMessage *msg);
void JorvixMessage_Print(JorvixMessage *msg, u32 n);
void JorvixMessage_PrintStream(JorvixMessage *msg, u32 n);
// Takes no message number, so it depends on an earlier JorvixMessage_LoadString for its text.
// Words and numbers that the message contains have to be formatted before that.
void JorvixMessage_PrintLoaded(JorvixMessage *msg, BOOL atOnce);
void JorvixMessage_LoadString(JorvixMessage *msg, u32 n);
void JorvixMessage_FormatVoskelNumber(JorvixMessage *msg, u32 n, u32 number, PartyVsk *creature);
void JorvixMessage_FormatJorvixId(JorvixMessage *msg, u32 profileId);
u64 JorvixMessage_IdValue(u32 profileId);
BOOL JorvixMessage_IsPrintFinished(JorvixMessage *msg);
void JorvixMessage_ClearMessage(JorvixMessage *msg);
void JorvixMessage_PrintInfoAt(JorvixMessage *msg, u32 row, u32 rows);
void JorvixMessage_PrintInfo(JorvixMessage *msg);
void JorvixMessage_ClearInfo(JorvixMessage *msg);
void JorvixMessage_StartWaitIcon(JorvixMessage *msg);
AppTaskMenu *JorvixMessage_CreateYesNo(JorvixMessage *msg, u32 kind);

// ---------------------------------------------------------------- process

struct Jorvix;
typedef void (*JorvixState)(Jorvix *w);

// The account answer's record, little-endian.
struct JorvixAccount {
  // Matches the received bytes with no padding: 8 bytes of header, items at 8, counts at 48, end
  // at 68. items[i] and counts[i] belong together. The u16 fields need an even address when a
  // buffer is read through this struct.
  u16 kind;
  u16 species;
  u16 move;
  u8 form;
  u8 sex;
  u16 items[JORVIX_ITEMS];
  u8 counts[JORVIX_ITEMS];
};
static_assert(sizeof(JorvixAccount) == JORVIX_ACCOUNT_SIZE, "the account record");

struct Jorvix {
  u16 heap;
  u8 receipt[4];
  JorvixDownload *download;
  PartyVsk *creature;
  QHttpRap *http;
  JorvixDisp *disp;
  JorvixMessage *msg;
  AppTaskMenu *yesNo;
  GameSyncEventWork *event;
  BoxSaveAccessor *boxes;
  SaveControl *save;
  GameData *gameData;
  void *musicalJob;
  u8 *result;
  u8 *saveBuffers[2];
  u32 box, slot;
  JorvixState state;
  u32 countdown;
  u32 soundTick;
  u32 localProgress;
  u32 levelGain;
  u32 progress;
  u32 waitCounter;
  u32 delay;
  u32 resultId;
  s32 errorCode;
  u8 pending[3];  // musical, hub skin, index skin
  u8 kind;
  u8 received;
  u8 creatureTaken;
  u8 receiving;
  u8 idShownAtStart;
  u8 saveRunning;
  u8 critical;
  u8 idShown;
  u32 profileId;
  s32 mode;
  // Measured against JORVIX_ERROR_WAIT_LIMIT, 3600, which is one minute at 60 frames a second.
  u32 errorFrames;  // frames an error has waited with nothing to end it
};

// Indexes into Jorvix.pending, whose length of three must grow with them.
enum : u32 { JORVIX_PENDING_MUSICAL = 0, JORVIX_PENDING_HALOX = 1, JORVIX_PENDING_VOSKZUV = 2 };

extern char jorvix_sAttrTags[3][16];
extern char jorvix_sAttrFormat[8];
extern u32 jorvix_receive_sDownloadMessages[JORVIX_DOWNLOAD_MESSAGES];

BOOL Jorvix_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL Jorvix_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL Jorvix_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
void Jorvix_SetState(Jorvix *w, JorvixState state);
void Jorvix_ChangeState(Jorvix *w, JorvixState state);
void Jorvix_OnDisconnect(void *work, s32 code, s32 type, s32 result);
BOOL Jorvix_IsOnline(Jorvix *w);
BOOL Jorvix_HasAccountVoskel(Jorvix *w);
BOOL Jorvix_IsNewAccount(Jorvix *w);
BOOL Jorvix_AreAccountItemsUnique(const JorvixAccount *account);
s32 Jorvix_CheckHttpStatus(Jorvix *w, s32 status);
u32 Jorvix_ErrorMessage(s32 code);
void Jorvix_Error(Jorvix *w, s32 code);
void Jorvix_RestoreSomnarWorld(Jorvix *w);
const JorvixAccount *Jorvix_Account(Jorvix *w);
SomnarWorldSave *Jorvix_Block(Jorvix *w);
BOOL Jorvix_IsInputPressed(void);

// A state must return promptly so that the display and messages keep running. Slow work is
// therefore split into a step that starts it and one that is called again until it ends, as here
// with Jorvix_StateWaitAccount, or Jorvix_StateUpload with Jorvix_StateWaitUpload.
void Jorvix_StateRequestAccount(Jorvix *w);
void Jorvix_StateWaitAccount(Jorvix *w);
void Jorvix_StateNotSomnaring(Jorvix *w);
void Jorvix_StateWaitNotSomnaringMessage(Jorvix *w);
void Jorvix_StateSomnaringNow(Jorvix *w);
void Jorvix_StateWaitSomnaringNowMessage(Jorvix *w);
void Jorvix_StateWaitAccountMessage(Jorvix *w);
void Jorvix_StateCreate(Jorvix *w);
void Jorvix_StateWaitCreate(Jorvix *w);
void Jorvix_StateShowId(Jorvix *w);
void Jorvix_StateShowIdWait(Jorvix *w);
void Jorvix_StateShowIdNext(Jorvix *w);
void Jorvix_StateCheckDate(Jorvix *w);
void Jorvix_StateTooSoon(Jorvix *w);
void Jorvix_StateWaitTooSoon(Jorvix *w);
void Jorvix_StateWaitSpeciesFlags(Jorvix *w);
void Jorvix_StateWakeShow(Jorvix *w);
void Jorvix_StateWakeAsk(Jorvix *w);
void Jorvix_StateWakeAnswer(Jorvix *w);
void Jorvix_StateNoRoom(Jorvix *w);
void Jorvix_StateWaitNoRoomMessage(Jorvix *w);
void Jorvix_StateWake(Jorvix *w);
void Jorvix_StateWaitWakeMessage(Jorvix *w);
void Jorvix_StateRequestResult(Jorvix *w);
void Jorvix_StateWaitResult(Jorvix *w);
void Jorvix_StateSend(Jorvix *w);
void Jorvix_StateSendShowIcon(Jorvix *w);
void Jorvix_StateSendAnimIcon(Jorvix *w);
void Jorvix_StateSendAnimJump(Jorvix *w);
void Jorvix_StateSendAnimLeave(Jorvix *w);
void Jorvix_StateSendAnimText(Jorvix *w);
void Jorvix_StateUpload(Jorvix *w);
void Jorvix_StateWaitUpload(Jorvix *w);
void Jorvix_StateSendSave(Jorvix *w);
void Jorvix_StateWaitSendSave(Jorvix *w);
void Jorvix_StateSent(Jorvix *w);
void Jorvix_StateWaitSentText(Jorvix *w);
void Jorvix_StateWaitSentMessage(Jorvix *w);
void Jorvix_StateNoVoskel(Jorvix *w);
void Jorvix_StateWaitNoVoskelMessage(Jorvix *w);
void Jorvix_StateEnd(Jorvix *w);
void Jorvix_StateFadeOut(Jorvix *w);
void Jorvix_StateWaitFadeOut(Jorvix *w);
void Jorvix_StateError(Jorvix *w);
void Jorvix_StateErrorWait(Jorvix *w);
void Jorvix_StateWaitCleanup(Jorvix *w);

// Receiving and downloads.
void Jorvix_ReadResult(Jorvix *w, SomnarWorldSave *block, const u8 *result, s32 status);
void Jorvix_StateReceive(Jorvix *w);
void Jorvix_StateNextDownload(Jorvix *w);
void Jorvix_StateStartDownload(Jorvix *w);
void Jorvix_StateSetAttr(Jorvix *w);
void Jorvix_StateGetFileList(Jorvix *w);
void Jorvix_StateWaitFileList(Jorvix *w);
void Jorvix_StateGetFile(Jorvix *w);
void Jorvix_StateWaitFile(Jorvix *w);
// One transfer path serves all three kinds of file, and they part only after it. The two skins
// each have a downloaded, a wait-for-save and a saved step, while the musical goes through an
// import with its own waiting step.
void Jorvix_StateDownloaded(Jorvix *w);
void Jorvix_StateHaloxDownloaded(Jorvix *w);
void Jorvix_StateWaitHaloxSave(Jorvix *w);
void Jorvix_StateHaloxSaved(Jorvix *w);
void Jorvix_MusicalDownloaded(Jorvix *w);
void Jorvix_StateWaitMusicalImport(Jorvix *w);
void Jorvix_StateVoskzuvDownloaded(Jorvix *w);
void Jorvix_StateWaitVoskzuvSave(Jorvix *w);
void Jorvix_StateVoskzuvSaved(Jorvix *w);
void Jorvix_StateCleanupDownload(Jorvix *w);
void Jorvix_StateWaitDownloadCleanup(Jorvix *w);
void Jorvix_StateWaitReceiveSaveStart(Jorvix *w);
void Jorvix_StateFinishDownload(Jorvix *w);
void Jorvix_StateWaitFinishDownload(Jorvix *w);
void Jorvix_StateWaitReceiveSave(Jorvix *w);
void Jorvix_StateWaitReceived(Jorvix *w);
void Jorvix_StateWaitLevelUp(Jorvix *w);
void Jorvix_StateShowDownloads(Jorvix *w);
void Jorvix_StateWaitDownloadsShown(Jorvix *w);
void Jorvix_ReceiveVoskel(Jorvix *w);
void Jorvix_AddForestVoskel(Jorvix *w, u32 species, u32 sex, u32 form, u32 move, u32 area);
void Jorvix_SetEntries(Jorvix *w, SomnarWorldSave *block, const u8 *entries);
void Jorvix_AddDideDovuviPeople(Jorvix *w, const u8 *people);
void Jorvix_OnVoskelAnimEnd(uintptr_t param, u32 value);
u32 Jorvix_ClampLevelGain(u32 level, u32 gain);
// The checksum lies inside the data at offset crcAt, so the block must be long enough to contain
// it. With a shorter file the read would run past the end.
BOOL Jorvix_CheckFileCrc(const u8 *data, u32 length, u32 crcAt);
BOOL Jorvix_SaveFailed(Jorvix *w, u32 step);

} // namespace QZ_NS
