// The middleware sound library: the sound archive and its loader, sound
// heaps with levels, the library's frame step, resources and fader, the 32
// logical players over the driver's 16, and the archive player. Everything
// runs on game threads under the game lock and reaches the driver only
// through SND_ command lists.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fnd/fnd_frmheap.h"
#include "fnd/fnd_list.h"
#include "fs/fs.h"
#include "pm/pm.h"
#include "hw/sim_snd.h"
#include "snd/snd.h"

// The four block sizes are plain numbers, but the static_asserts below tie three of them to their
// structs, so a field added to one of those needs its constant changed too. QVS_SND_ARC_FAT_MEMS
// and QVS_SND_ARC_MAX_FILES size static arrays in qvssnd_arc.cpp: raising either grows a table of
// 4 x 8192 pointers.
enum : u32 {
  QVS_SND_ARC_HEADER_SIZE = 48,
  QVS_SND_PLAYER_NUM = 32,
  QVS_SND_SEQ_PLAYER_NUM = 16,
  QVS_SND_HEAP_BLOCK_HEADER = 64,
  QVS_SND_HEAP_RECORD = 32,
  QVS_SND_HEAP_SECTION = 40,
  QVS_SND_ARC_FAT_MEMS = 4,
  // The most member files one archive can hold addresses for.
  QVS_SND_ARC_MAX_FILES = 8192,
};

// Load flags.
enum : u32 {
  // Each kind is one bit, so flags combine with OR: 3 asks for sequence and bank.
  // QVS_SND_ARC_LOAD_ALL also sets the four bits above the named ones, and still fits the u8
  // loadFlag of a group item.
  QVS_SND_ARC_LOAD_SEQ = 1,
  QVS_SND_ARC_LOAD_BANK = 2,
  QVS_SND_ARC_LOAD_WAVE = 4,
  QVS_SND_ARC_LOAD_SEQARC = 8,
  QVS_SND_ARC_LOAD_ALL = 255,
};

// Loader results.
enum : int {
  // Success is 0 here, the reverse of the BOOL functions, so a result used as a truth value reads
  // true on failure. Compare with QVS_SND_ARC_LOAD_OK.
  QVS_SND_ARC_LOAD_OK = 0,
  QVS_SND_ARC_NO_GROUP = 1,
  QVS_SND_ARC_NO_SEQ = 2,
  QVS_SND_ARC_NO_SEQARC = 3,
  QVS_SND_ARC_NO_BANK = 4,
  QVS_SND_ARC_NO_WAVEARC = 5,
  QVS_SND_ARC_SEQ_FAILED = 6,
  QVS_SND_ARC_SEQARC_FAILED = 7,
  QVS_SND_ARC_BANK_FAILED = 8,
  QVS_SND_ARC_WAVE_FAILED = 9,
};

// The archive's callbacks take `data` as the QVS_SndArc and null its pointer to the block,
// ignoring the rest. Whatever `data` points to must therefore live as long as the block can still
// be disposed of.
typedef void (*QVS_SndHeapDisposeCallback)(void *block, u32 size, void *data, u32 id);

// QVS_SndHeap is a pointer to this record, so holding the handle is enough to reach the frame heap
// underneath, and the handle is useless once that memory is gone.
struct FND_ALIGN4 QVS_SndHeapRecord {
  FndHeapHandle frmHeap;
  FndList sections;
};
static_assert(sizeof(QVS_SndHeapRecord) == QVS_SND_HEAP_RECORD);
typedef QVS_SndHeapRecord *QVS_SndHeap;

// A section is a list head and a list node at once: `blocks` starts a chain of its own while
// `link` lets the section sit in another. Moving a linked section would leave its neighbours
// pointing at the old place.
struct FND_ALIGN4 QVS_SndHeapSection {
  FndList blocks;
  FndLink link;
};
static_assert(sizeof(QVS_SndHeapSection) == QVS_SND_HEAP_SECTION);

// Header of a heap block. It keeps the size, callback, data and id that QVS_SndHeapAlloc was
// given, which with the block's address are the arguments a dispose callback takes.
struct FND_ALIGN4 QVS_SndHeapBlock {
  FndLink link;
  u32 size;
  u32 pad;
  QVS_SndHeapDisposeCallback callback;
  void *data;
  u32 id;
  // Fills the header up to 64 bytes with 8-byte pointers: 16 for the link, 4 + 4, 8 + 8, 4 and
  // these 20. A new field has to come out of this padding.
  u8 pad2[20];
};
static_assert(sizeof(QVS_SndHeapBlock) == QVS_SND_HEAP_BLOCK_HEADER);

// The archive's info records, as they lie in the info block: the archive
// comes from the ROM, so a record may sit at any offset.
#define QVS_SND_RECORD __attribute__((packed))
// Eight bytes used in two places: after the file id of a QVS_SndArcSeqInfo and after the offset of
// a QVS_SndSeqArcSeqInfo. Both records are thus 12 bytes with the parameters at offset 4.
struct QVS_SND_RECORD QVS_SndArcSeqParam {
  u16 bankNo;
  u8 volume, channelPrio, playerPrio, playerNo;
  u16 reserved;
};
// The lookup casts the raw bytes of the info block to this type and checks sizeof of it against
// the block's end. The fields must keep the file's order and widths, and a larger struct would
// make a last record be refused.
struct QVS_SND_RECORD QVS_SndArcSeqInfo {
  u32 fileId;
  QVS_SndArcSeqParam param;
};
struct QVS_SND_RECORD QVS_SndArcSeqArcInfo {
  u32 fileId;
};
struct QVS_SND_RECORD QVS_SndArcBankInfo {
  u32 fileId;
  u16 waveArcNo[4];
};
struct QVS_SND_RECORD QVS_SndArcWaveArcInfo {
  // For example 0x01000005 is file 5 in single-wave mode. Mask with 0xFFFFFF before using it as a
  // file id, or the mode bit makes the id far too large for the file table.
  u32 word;  // bits 0-23 file id, bit 24 single-wave mode
};
struct QVS_SND_RECORD QVS_SndArcPlayerInfo {
  u8 seqMax;
  u8 pad;
  u16 allocChBitFlag;
  u32 heapSize;
};
// Variable in length: chNoList really has numChannels entries, and the lookup checks that 1 +
// numChannels bytes lie in the block. Channels 4 and 5 are stored as the bytes 2, 4, 5. Copying
// the struct by value would lose all but the first channel.
struct QVS_SND_RECORD QVS_SndArcStrmPlayerInfo {
  u8 numChannels;
  u8 chNoList[1];
};
struct QVS_SND_RECORD QVS_SndArcGroupItem {
  u8 type;
  u8 loadFlag;
  u16 pad;
  u32 index;
};
// Variable in length like the stream player's record: `count` items of 8 bytes follow the count,
// so three items take 4 + 3 x 8 = 28 bytes while sizeof says 12. Use it only through the pointer
// from the lookup.
struct QVS_SND_RECORD QVS_SndArcGroupInfo {
  u32 count;
  QVS_SndArcGroupItem item[1];
};
struct QVS_SND_RECORD QVS_SndArcStrmInfo {
  u32 fileId;
  u8 volume, playerPrio, playerNo, flags;
};
// An offset of 0xFFFFFFFF marks an index with no sequence; the lookup returns null for it rather
// than the record.
struct QVS_SND_RECORD QVS_SndSeqArcSeqInfo {
  u32 offset;
  QVS_SndArcSeqParam param;
};
// These sizes are the strides and lengths of the data in the ROM, not a choice of the program. A
// failure here means a field changed or the packing was lost.
static_assert(sizeof(QVS_SndArcSeqInfo) == 12 && sizeof(QVS_SndArcBankInfo) == 12);
static_assert(sizeof(QVS_SndArcPlayerInfo) == 8 && sizeof(QVS_SndSeqArcSeqInfo) == 12);

// The three block pointers lead either into sound heap blocks, whose dispose callbacks null them,
// or into an archive image in memory. The callbacks hold the address of this struct, so it must
// not move or be freed while its blocks live.
struct QVS_SndArc {
  u8 header[QVS_SND_ARC_HEADER_SIZE];
  // Zero for an archive set up in memory: QVS_SndArcReadFile then returns -1, and its files are
  // reached by address instead.
  int fileOpen;
  FS_File file;
  u32 fileIdentity[2];
  // Only the pointer is kept, not a copy, so the string must outlive the archive if
  // QVSi_SndArcGetFilePath is to be used.
  const char *path;
  u8 *fat;
  u8 *symbols;
  u8 *info;
  // The most bytes QVS_SndArcReadFile asks for in one read; 0 reads the whole request at once.
  // Both ways of setting up an archive reset it to 0.
  u32 loadBlockSize;
};

struct QVS_SndFader {
  s32 origin, target, counter, frames;
};

struct QVS_SndSeqPlayer;
// The binding has two ends: this pointer and the sequence player's `handle`. A plain copy of a
// handle leaves the player pointing at the first one, so keep a bound handle at one address.
struct QVS_SndHandle {
  QVS_SndSeqPlayer *player;
};

struct FND_ALIGN4 QVS_SndPlayerHeap {
  FndLink link;
  QVS_SndHeap heap;
  QVS_SndSeqPlayer *player;
  u32 playerNo;
  u32 pad;
};
static_assert(sizeof(QVS_SndPlayerHeap) == 40);

struct QVS_SndPlayer {
  FndList playerList;
  FndList heapList;
  u32 playableSeqCount;
  u32 allocChBitFlag;
  u8 volume;
};

// Holds two list nodes, so it can be in two lists at the same time; each list has to be walked and
// edited through its own node, playerLink or prioLink. `handle`, `player` and `heap` are bare
// pointers and own nothing by themselves.
struct QVS_SndSeqPlayer {
  QVS_SndHandle *handle;
  QVS_SndPlayer *player;
  QVS_SndPlayerHeap *heap;
  FndLink playerLink;
  FndLink prioLink;
  QVS_SndFader fader;
  u8 status;
  u8 startFlag;
  u8 pauseFlag;
  u8 prepared;
  u32 commandTag;
  u16 seqType;
  u16 seqNo;
  u16 seqArcIndex;
  u8 playerNo;
  u8 prio;
  s16 prevVolume;
  u8 initVolume;
  u8 extVolume;
};

// A sound stream: locked channels looping over a ring per channel, the ring
// cut into blocks that a driver alarm hands to the callback to refill.
// status 0 is the first fill (each address a whole ring), 1 one block.
typedef void (*QVS_SndStrmCallback)(int status, int numChannels, void **buffers, u32 length, int format, void *arg);

// Separate bits kept in QVS_SndStrm::flags, so a stream can carry both at once as the value 3.
enum : u8 { QVS_SND_STRM_SETUP = 1, QVS_SND_STRM_STARTED = 2 };

// The list node and the two sleep callback records lie inside the struct, so a stream must stay at
// its address while anything has them registered.
struct QVS_SndStrm {
  FndLink link;
  PMSleepCallbackInfo preSleep;
  PMSleepCallbackInfo postSleep;
  u32 format;
  u8 flags;
  u32 ringSize;
  u32 interval;
  QVS_SndStrmCallback callback;
  void *arg;
  int curBlock;
  int volume;
  int alarmNo;
  u32 chBitMask;
  int numChannels;
  // Sets the limit of 16 channels for one stream; numChannels tells how many entries count.
  u8 channelNo[16];
};

// The capture effect's callback: the recorded part of each side.
typedef void (*QVS_SndCaptureEffectCallback)(void *left, void *right, u32 length, int format, void *arg);

extern "C" {
// Filled from the ROM image at start: the decibel value of each volume.
extern s16 SNDi_DecibelTable[128];

// The archive.
BOOL QVS_SndArcInit(QVS_SndArc *arc, const char *path, QVS_SndHeap heap, BOOL loadSymbols);
// Needs arc->file open already. With a null heap it reads the header alone and returns TRUE
// without making the archive current, so the lookups still serve the earlier one.
BOOL QVS_SndArcSetup(QVS_SndArc *arc, QVS_SndHeap heap, BOOL loadSymbols);
// Nothing is copied but the header: the archive points into `image`, which must stay in place and
// writable, as the address of each file is recorded in its table.
void QVS_SndArcInitOnMemory(QVS_SndArc *arc, void *image);
// The same set-up without recording file addresses: the address words of the image's file table
// stay as they were.
void QVS_SndArcInitOnMemory_game(QVS_SndArc *arc, void *image);
// Returns the archive it replaces, so a caller can switch for a few lookups and then put the old
// one back. Null is allowed and makes the lookups return null.
QVS_SndArc *QVS_SndArcSetCurrent(QVS_SndArc *arc);
QVS_SndArc *QVS_SndArcGetCurrent(void);
// This and the lookups below return null for a negative number, one at or past the table's count,
// an empty entry, or a record that does not fit in the info block. The result points into that
// block and dies with it.
const QVS_SndArcSeqInfo *QVS_SndArcGetSeqInfo(int seqNo);
const QVS_SndArcSeqParam *QVS_SndArcGetSeqParam(int seqNo);
const QVS_SndArcSeqArcInfo *QVS_SndArcGetSeqArcInfo(int seqArcNo);
const QVS_SndArcBankInfo *QVS_SndArcGetBankInfo(int bankNo);
const QVS_SndArcWaveArcInfo *QVS_SndArcGetWaveArcInfo(int waveArcNo);
const QVS_SndArcPlayerInfo *QVS_SndArcGetPlayerInfo(int playerNo);
const QVS_SndArcStrmPlayerInfo *QVS_SndArcGetStrmPlayerInfo(int strmPlayerNo);
const QVS_SndArcGroupInfo *QVS_SndArcGetGroupInfo(int groupNo);
const QVS_SndArcStrmInfo *QVS_SndArcGetStrmInfo(int strmNo);
// Returns 0 for an unknown file, which looks the same as an entry holding 0; the size lookup does
// likewise.
u32 QVS_SndArcGetFileOffset(u32 fileId);
u32 QVS_SndArcGetFileSize(u32 fileId);
// Returns the bytes read, which is less than `size` when the file ends first and 0 when `offset`
// is at or past its end. A negative result is an error, so test for both.
int QVS_SndArcReadFile(u32 fileId, void *dest, u32 size, u32 offset);
void QVS_SndArcSetLoadBlockSize(u32 blockSize);
void *QVS_SndArcGetFileAddress(u32 fileId);
// A null address marks the file as not loaded.
void QVS_SndArcSetFileAddress(u32 fileId, void *address);
// Gives the raw 32-bit word of the file table, not a host pointer. After QVS_SndArcSetFileAddress
// with an address that word is just 1, so do not mix the two pairs of functions.
u32 QVS_SndArcGetFileAddress_game(u32 fileId);
void QVS_SndArcSetFileAddress_game(u32 fileId, u32 value);
// Writes two words to `out`, both 0 when no archive is current.
void QVS_SndArcGetFileID(u32 *out);
const char *QVSi_SndArcGetFilePath(void);
const QVS_SndSeqArcSeqInfo *QVSi_SndSeqArcGetSeqInfo(const void *seqArcFile, int index);

// The loader.
BOOL QVS_SndArcLoadSeq(int seqNo, QVS_SndHeap heap);
BOOL QVS_SndArcLoadSeqEx(int seqNo, u32 flags, QVS_SndHeap heap);
BOOL QVS_SndArcLoadBank(int bankNo, QVS_SndHeap heap);
BOOL QVS_SndArcLoadWaveArc(int waveArcNo, QVS_SndHeap heap);
BOOL QVS_SndArcLoadGroup(int groupNo, QVS_SndHeap heap);
int QVSi_SndArcLoadSeq(int seqNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outSeq);
int QVSi_SndArcLoadBank(int bankNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outBank);
int QVSi_SndArcLoadWaveArc(int waveArcNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outWaveArc);
int QVSi_SndArcLoadSeqArc(int seqArcNo, u32 flags, QVS_SndHeap heap, BOOL reg, void **outSeqArc);
int QVSi_SndArcLoadGroup(int groupNo, QVS_SndHeap heap);
void *QVSi_SndArcLoadFile(u32 fileId, QVS_SndHeapDisposeCallback callback, void *archive, u32 id, QVS_SndHeap heap);
// Drops what the loader knew of the blocks in [start, end): a heap made there
// anew holds none of them.
void QVSi_SndLoaderForget(const void *start, const void *end);

// Sound heaps.
QVS_SndHeap QVS_SndHeapCreate(void *start, u32 size);
void QVS_SndHeapDestroy(QVS_SndHeap heap);
BOOL QVS_SndHeapClear(QVS_SndHeap heap);
void *QVS_SndHeapAlloc(QVS_SndHeap heap, u32 size, QVS_SndHeapDisposeCallback callback, void *data, u32 id);
int QVS_SndHeapSaveState(QVS_SndHeap heap);
BOOL QVS_SndHeapLoadState(QVS_SndHeap heap, int level);
int QVS_SndHeapGetCurrentLevel(QVS_SndHeap heap);
u32 QVS_SndHeapGetSize(QVS_SndHeap heap);
u32 QVS_SndHeapGetFreeSize(QVS_SndHeap heap);

// The library.
void QVS_SndInit(void);
void QVS_SndMain(void);
void QVS_SndSetMasterVolume(int volume);
void QVS_SndSetMonoFlag(BOOL flag);
BOOL QVS_SndUpdateDriverInfo(void);
BOOL QVS_SndReadDriverChannelInfo(int channel, SNDChannelInfo *out);
BOOL QVSi_SndReadDriverTrackInfo(int driverPlayer, int track, SNDTrackInfo *out);
void QVSi_SndInitResourceMgr(void);
BOOL QVS_SndLockChannel(u32 mask);

// Wave output: one sample buffer on one locked channel (the creatures' cries).
struct QVS_SndWaveOut {
  int channel;
  // The timer depends on rate and speed together, so a new speed needs the rate again. A rate of
  // 32768 at speed 32768 gives 16756991 / 32768, about 511; at speed 65536 about 255, twice as
  // fast.
  int sampleRate;  // kept for speed changes
  int playing;
  int startProcessed;
  u32 commandTag;
};
typedef QVS_SndWaveOut *QVS_SndWaveOutHandle;
// 16756991 x 32768 / rate / speed, within 16..65535; speed in 1/32768.
int QVSi_SndWaveOutCalcTimer(int rate, int speed);
QVS_SndWaveOutHandle QVS_SndWaveOutAllocChannel(int channel);
void QVS_SndWaveOutFreeChannel(QVS_SndWaveOutHandle handle);
BOOL QVS_SndWaveOutStart(QVS_SndWaveOutHandle handle, int format, const void *data, BOOL loop, int loopBegin,
                         int sampleCount, int sampleRate, int volume, int speed, int pan);
void QVS_SndWaveOutStop(QVS_SndWaveOutHandle handle);
void QVS_SndWaveOutSetVolume(QVS_SndWaveOutHandle handle, int volume);
void QVS_SndWaveOutSetSpeed(QVS_SndWaveOutHandle handle, int speed);
void QVS_SndWaveOutSetPan(QVS_SndWaveOutHandle handle, int pan);
BOOL QVS_SndWaveOutIsPlaying(QVS_SndWaveOutHandle handle);
void QVS_SndWaveOutWaitForChannelStop(QVS_SndWaveOutHandle handle);
void QVS_SndUnlockChannel(u32 mask);
BOOL QVS_SndLockCapture(u32 mask);
void QVS_SndUnlockCapture(u32 mask);
int QVS_SndAllocAlarm(void);
void QVS_SndFreeAlarm(int alarm);
void QVSi_SndFaderInit(QVS_SndFader *fader);
void QVSi_SndFaderSet(QVS_SndFader *fader, s32 target, s32 frames);
s32 QVSi_SndFaderGet(const QVS_SndFader *fader);
void QVSi_SndFaderUpdate(QVS_SndFader *fader);
BOOL QVSi_SndFaderIsFinished(const QVS_SndFader *fader);
s16 SND_CalcDecibel(int volume);

// Players and handles.
void QVSi_SndPlayerInit(void);
void QVSi_SndPlayerMain(void);
void QVS_SndPlayerSetPlayerVolume(int playerNo, int volume);
void QVS_SndPlayerSetPlayableSeqCount(int playerNo, int count);
void QVS_SndPlayerSetAllocatableChannel(int playerNo, u32 mask);
BOOL QVS_SndPlayerCreateHeap(int playerNo, QVS_SndHeap heap, u32 size);
// A handle on the stack holds garbage until this has run, so call it before passing the handle to
// anything else.
void QVS_SndHandleInit(QVS_SndHandle *handle);
BOOL QVS_SndHandleIsValid(const QVS_SndHandle *handle);
void QVS_SndHandleReleaseSeq(QVS_SndHandle *handle);
QVS_SndSeqPlayer *QVSi_SndPlayerAllocSeqPlayer(QVS_SndHandle *handle, int playerNo, int priority);
QVS_SndHeap QVSi_SndPlayerAllocHeap(int playerNo, QVS_SndSeqPlayer *player);
void QVSi_SndPlayerStartSeq(QVS_SndSeqPlayer *player, const void *seqData, u32 seqOffset, const void *bank);
void QVSi_SndPlayerFreeSeqPlayer(QVS_SndSeqPlayer *player);
void QVS_SndPlayerStopSeq(QVS_SndHandle *handle, int fadeFrames);
void QVS_SndPlayerPause(QVS_SndHandle *handle, BOOL flag);
void QVS_SndPlayerSetVolume(QVS_SndHandle *handle, int volume);
void QVS_SndPlayerSetInitialVolume(QVS_SndHandle *handle, int volume);
void QVS_SndPlayerMoveVolume(QVS_SndHandle *handle, int volume, int frames);
void QVS_SndPlayerSetChannelPriority(QVS_SndHandle *handle, int priority);
void QVS_SndPlayerSetTrackMute(QVS_SndHandle *handle, u32 trackMask, BOOL flag);
void QVS_SndPlayerSetTrackMuteEx(QVS_SndHandle *handle, u32 trackMask, int mode);
void QVS_SndPlayerSetTrackVolume(QVS_SndHandle *handle, u32 trackMask, int volume);
void QVS_SndPlayerSetTrackPitch(QVS_SndHandle *handle, u32 trackMask, int pitch);
void QVS_SndPlayerSetTrackPan(QVS_SndHandle *handle, u32 trackMask, int pan);
void QVS_SndPlayerSetTrackModDepth(QVS_SndHandle *handle, u32 trackMask, int depth);
void QVS_SndPlayerSetTrackModSpeed(QVS_SndHandle *handle, u32 trackMask, int speed);
void QVS_SndPlayerSetTrackAllocatableChannel(QVS_SndHandle *handle, u32 trackMask, u32 channelMask);
void QVS_SndPlayerSetTempoRatio(QVS_SndHandle *handle, int ratio);
void QVS_SndPlayerSetSeqNo(QVS_SndHandle *handle, int seqNo);
void QVS_SndPlayerSetSeqArcNo(QVS_SndHandle *handle, int seqArcNo, int index);
int QVS_SndPlayerGetSeqNo(const QVS_SndHandle *handle);
u32 QVS_SndPlayerGetTick(const QVS_SndHandle *handle);
BOOL QVS_SndPlayerReadVariable(const QVS_SndHandle *handle, int varNo, s16 *out);
BOOL QVS_SndPlayerReadDriverTrackInfo(const QVS_SndHandle *handle, int track, SNDTrackInfo *out);
void QVS_SndPlayerStopSeqByPlayerNo(int playerNo, int fadeFrames);
void QVS_SndPlayerStopSeqBySeqNo(int seqNo, int fadeFrames);
void QVS_SndPlayerStopSeqAll(int fadeFrames);
void QVS_SndPlayerPauseByPlayerNo(int playerNo, BOOL flag);
int QVS_SndPlayerCountPlayingSeqByPlayerNo(int playerNo);
int QVS_SndPlayerCountPlayingSeqBySeqNo(int seqNo);

// The archive player.
BOOL QVS_SndArcPlayerSetup(QVS_SndHeap heap);
BOOL QVS_SndArcPlayerStartSeq(QVS_SndHandle *handle, int seqNo);
BOOL QVS_SndArcPlayerStartSeqEx(QVS_SndHandle *handle, int playerNo, int bankNo, int playerPrio, int seqNo);
BOOL QVS_SndArcPlayerStartSeqArc(QVS_SndHandle *handle, int seqArcNo, int index);

// Sound streams.
void QVS_SndStrmInit(QVS_SndStrm *strm);
// `count` must not exceed 16, the length of QVS_SndStrm::channelNo.
BOOL QVS_SndStrmAllocChannel(QVS_SndStrm *strm, int count, const u8 *channels);
void QVS_SndStrmFreeChannel(QVS_SndStrm *strm);
BOOL QVS_SndStrmSetup(QVS_SndStrm *strm, u32 format, void *buffer, u32 bufferSize, int timer, int interval,
                      QVS_SndStrmCallback callback, void *arg);
void QVS_SndStrmStart(QVS_SndStrm *strm);
void QVS_SndStrmStop(QVS_SndStrm *strm);
void QVS_SndStrmSetVolume(QVS_SndStrm *strm, int volume);
void QVS_SndStrmSetChannelPan(QVS_SndStrm *strm, int index, int pan);

// Capture reverb and the capture effect, one at a time.
void QVSi_SndCaptureInit(void);
BOOL QVS_SndCaptureStartReverb(void *buffer, u32 bufferSize, int format, int sampleRate, int volume);
void QVS_SndCaptureStopReverb(int fadeFrames);
void QVS_SndCaptureSetReverbVolume(int volume, int fadeFrames);
BOOL QVS_SndCaptureStartEffect(void *buffer, u32 bufferSize, int format, int sampleRate, int interval,
                               QVS_SndCaptureEffectCallback callback, void *arg);
void QVS_SndCaptureStopEffect(void);
BOOL QVS_SndCaptureIsActive(void);
int QVS_SndCaptureGetCaptureType(void);
void QVSi_SndCaptureMain(void);
void QVSi_SndCaptureBeginSleep(void);
void QVSi_SndCaptureEndSleep(void);
void QVSi_SndCaptureStop(void);

// The archive stream player: stream files of the archive played block by
// block from a ring of 2048 bytes a channel, refilled on a thread.
struct QVS_SndArcStrmPlayer;
// The player type is only declared here, so code outside the library can hold the pointer but not
// look into it.
struct QVS_SndStrmHandle {
  QVS_SndArcStrmPlayer *player;
};
struct QVS_SndArcStrmCurrent {
  u32 playerNo, strmNo;
};
struct QVS_SndArcStrmNext {
  u32 strmNo, offsetMs;
};
// `blocks` has numChannels addresses, each with `length` bytes to use within the player's ring.
// The call comes on the refill thread, so anything it shares with a game thread needs a lock.
typedef void (*QVS_SndArcStrmDataCallback)(int status, int numChannels, void **blocks, u32 length, BOOL is16Bit,
                                           void *arg);
// At the data end: TRUE to go on with `next` (preset to the same stream
// from its start).
typedef BOOL (*QVS_SndArcStrmEndCallback)(int status, const QVS_SndArcStrmCurrent *current, QVS_SndArcStrmNext *next,
                                          void *arg);

void QVS_SndArcStrmInit(u32 priority, QVS_SndHeap heap);
BOOL QVS_SndArcStrmSetupPlayer(QVS_SndHeap heap);
BOOL QVS_SndArcStrmAllocChannel(int playerNo);
void QVS_SndArcStrmFreeChannel(int playerNo);
// Run this on a new handle before preparing a stream with it, as its pointer is otherwise
// undefined.
void QVS_SndStrmHandleInit(QVS_SndStrmHandle *handle);
BOOL QVS_SndStrmHandleIsValid(const QVS_SndStrmHandle *handle);
void QVS_SndStrmHandleRelease(QVS_SndStrmHandle *handle);
BOOL QVS_SndArcStrmPrepare(QVS_SndStrmHandle *handle, int strmNo, u32 offsetMs);
void QVS_SndArcStrmStartPrepared(QVS_SndStrmHandle *handle);
BOOL QVS_SndArcStrmStart(QVS_SndStrmHandle *handle, int strmNo, u32 offsetMs);
void QVS_SndArcStrmStop(QVS_SndStrmHandle *handle, int fadeFrames);
u32 QVS_SndArcStrmGetCurrentPlayingPos(const QVS_SndStrmHandle *handle);
// The preparation with callbacks, on the record's player and priority.
BOOL QVSi_SndArcStrmPrepareStrm(QVS_SndStrmHandle *handle, int strmNo, u32 offsetMs,
                                QVS_SndArcStrmDataCallback dataCallback, void *dataArg,
                                QVS_SndArcStrmEndCallback endCallback, void *endArg);
void QVSi_SndArcStrmMain(void);
}
