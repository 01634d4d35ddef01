// Sprite animation: the controller that walks a sequence's frames in
// fixed-point time, cell animations over cell banks, the cell transfer
// states that stream a cell's characters into VRAM, and multi-cell
// animations made of nodes.
#pragma once
#include <cstdint>

#include "fx/fx.h"
#include "g2d/g2d_proxy.h"

enum : u32 {
  // In overwriteMode this leaves the sequence's own mode in force.
  G2D_ANIMPLAY_NONE = 0,
  G2D_ANIMPLAY_FORWARD = 1,
  G2D_ANIMPLAY_FORWARD_LOOP = 2,
  G2D_ANIMPLAY_REVERSE = 3,  // ping-pong, then stop
  // Ping-pong that starts again through a reset after each return.
  G2D_ANIMPLAY_REVERSE_LOOP = 4,

  G2D_ANIMELEMENT_INDEX = 0,
  G2D_ANIMELEMENT_INDEX_T = 2,
  G2D_ANIMELEMENT_INDEX_SRT = 1,

  G2D_ANMCALLBACKTYPE_NONE = 0,
  // Fires when a pass ends, not each time the last frame is shown.
  G2D_ANMCALLBACKTYPE_LAST_FRM = 1,
  G2D_ANMCALLBACKTYPE_AT_FRM = 2,
  G2D_ANMCALLBACKTYPE_EVER_FRM = 3,

  G2D_CELL_TRANSFER_NONE = 0xFFFFFFFF,
};

// Elements, in the loaded file.
struct G2dAnimDataIdx {
  u16 index;
};
// Elements are read in place through casts, so field order and widths are the file's layout; pad16
// keeps px at byte 4.
struct G2dAnimDataT {
  u16 index;
  u16 pad16;
  s16 px, py;
};
// The fullest element, 16 bytes, also the reading for a kind that is neither of the other two.
struct G2dAnimDataSRT {
  u16 index;
  u16 rotZ;
  FX_fx32 sx, sy;
  s16 px, py;
};

// value is the frame index for the at-frame and every-frame kinds; for the last-frame kind it is
// the time left over, in units of 1/4096 frame.
typedef void (*G2dAnimCallBackFunc)(uintptr_t param, u32 value);

struct G2dAnimCallback {
  u32 callbackType;
  uintptr_t param;
  G2dAnimCallBackFunc pFunc;
  // Compared just for the at-frame kind; QVS_G2dSetAnimCtrlCallBackFunctor sets it to 0.
  u16 frameIdx;
};

// Points into the sequence's frame array, so the sequence must outlive the controller. Binding
// another one does not reset speed, callback, play mode or a cleared bActive.
struct G2dAnimController {
  // Can be a frame of length 0, which is stepped over without being shown.
  const G2dAnimFrame *pCurrent;
  const G2dAnimFrame *pActiveCurrent;  // the last frame reached that lasts
  // Flipped at each ping-pong edge and combined with the sign of speed to give the direction.
  BOOL bReverse;
  BOOL bActive;
  // Time spent in the current frame; 4096 is one frame.
  FX_fx32 currentTime;
  FX_fx32 speed;
  u32 overwriteMode;
  const G2dAnimSequence *pAnimSequence;
  G2dAnimCallback callbackFunctor;
};

// Set along with the values, so 0 means that the element gave nothing but an index.
enum : u16 {
  G2D_SRTFLAG_SCALE = 1 << 1,
  G2D_SRTFLAG_ROTZ = 1 << 2,
  G2D_SRTFLAG_TRANS = 1 << 3,
};

// Scales are fixed point with 4096 as 1.0; translations are plain s16 values copied from the
// element.
struct G2dSRT {
  FX_fx32 scaleX, scaleY;
  s16 transX, transY;
  u16 rotZ;
  u16 flag;
};

struct G2dSRTControl {
  u32 type;  // 1: scale, rotation and translation
  G2dSRT srtData;
};

// The controller picks an element; its index then selects pCurrentCell from the bank and its
// transform is rebuilt in srtCtrl. Both are refreshed when a tick steps, not on every tick.
struct G2dCellAnimation {
  G2dAnimController animCtrl;
  const G2dCellData *pCurrentCell;
  const G2dCellDataBank *pCellDataBank;
  // Index into the transfer state array, or G2D_CELL_TRANSFER_NONE for no streaming.
  u32 cellTransferStateHandle;
  G2dSRTControl srtCtrl;
};

struct G2dCellTransferState {
  G2dVRamLocation dstVramLocation;
  // The largest transfer the bank declares, or 0 when it has no transfer data.
  u32 szDst;
  const void *pSrcNCGR;  // character order, for the two OBJ kinds
  const void *pSrcNCBR;  // bitmap order, for the texture kind
  u32 szSrcData;
  BOOL bActive;
  // Cleared by every manager update for active states, so it must be marked again before the next
  // one.
  u32 bDrawn;  // bit per VRAM kind
  u32 bVramUpdated;  // requested, bit per VRAM kind
  u32 srcOffset;
  u32 szByte;
};

// Nonzero means the transfer was accepted; 0 keeps the request pending. type comes from dstTypes.
typedef BOOL (*G2dCellTransferTaskRegister)(u32 type, u32 dstAddr, const void *pSrc, u32 szByte);

struct G2dNode {
  G2dCellAnimation *pCellAnim;
  u32 type;
  BOOL bVisible;
  G2dSRTControl srtCtrl;
};

// A cell animation shared by the nodes that name it.
struct G2dMCCellAnimation {
  G2dCellAnimation cellAnim;
  BOOL bInited;
};

enum : u32 {
  G2D_MCTYPE_DONOT_SHARE_CELLANIM = 0,
  G2D_MCTYPE_SHARE_CELLANIM = 1,
};

struct G2dMultiCellInstance {
  const G2dMultiCellData *pCurrentMultiCell;
  const G2dAnimBank *pAnimDataBank;
  // Decides how pCellAnimInstasnces is laid out, so it must match the type the work area was sized
  // for.
  u32 mcType;
  void *pCellAnimInstasnces;  // nodes then cell animations, or shared records
  u32 numSharedCellAnim;  // shared records in the work area (shared type)
};

struct G2dMultiCellAnimation {
  G2dAnimController animCtrl;
  u16 totalVideoFrame;  // elapsed since the sequence was set
  G2dMultiCellInstance multiCellInstance;
  const G2dMultiCellDataBank *pMultiCellDataBank;
  G2dSRTControl srtCtrl;
};

typedef BOOL (*G2dMCNodeFunc)(uintptr_t param, const G2dMultiCellHierarchyData *node, G2dCellAnimation *cellAnim,
                              u16 nodeIdx);

extern "C" {
// The transfer kind of each VRAM kind.
extern u32 dstTypes[G2D_VRAM_TYPE_MAX];

void QVS_G2dInitAnimCallBackFunctor(G2dAnimCallback *callback);
void QVS_G2dInitAnimCtrl(G2dAnimController *ctrl);
void QVS_G2dBindAnimCtrl(G2dAnimController *ctrl, const G2dAnimSequence *sequence);
void QVS_G2dResetAnimCtrlState(G2dAnimController *ctrl);
// TRUE when at least one step was taken, even if the step led back to the same frame.
BOOL QVS_G2dTickAnimCtrl(G2dAnimController *ctrl, FX_fx32 frames);
BOOL QVS_G2dSetAnimCtrlCurrentFrame(G2dAnimController *ctrl, u16 index);
// The index follows pCurrent, while the element below comes from pActiveCurrent, so the two can
// name different frames.
u16 QVS_G2dGetAnimCtrlCurrentFrame(const G2dAnimController *ctrl);
void *QVS_G2dGetAnimCtrlCurrentElement(const G2dAnimController *ctrl);
void QVS_G2dSetAnimCtrlCallBackFunctor(G2dAnimController *ctrl, u32 kind, uintptr_t param, G2dAnimCallBackFunc func);
void QVS_G2dSetAnimCtrlCallBackFunctorAtAnimFrame(G2dAnimController *ctrl, uintptr_t param, G2dAnimCallBackFunc func,
                                                  u16 frame);
BOOL QVSi_G2dIsAnimCtrlLoopAnim(const G2dAnimController *ctrl);
u32 QVS_G2dGetAnimSequenceElementType(const G2dAnimSequence *sequence);
u32 QVSi_G2dGetAnimSequenceElementType(u32 animType);
// Sums the stored lengths of one pass; speed and ping-pong are left out.
u32 QVS_G2dCalcAnimSequenceTotalVideoFrames(const G2dAnimSequence *sequence);

void QVSi_G2dSrtcInitControl(G2dSRTControl *control);

void QVS_G2dInitCellAnimation(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence,
                              const G2dCellDataBank *cellBank);
void QVS_G2dInitCellAnimationVramTransfered(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence,
                                            const G2dCellDataBank *cellBank, u32 handle, u32 address3D,
                                            u32 mainAddress, u32 subAddress, const void *characterSource,
                                            const void *bitmapSource, u32 sourceSize);
void QVS_G2dSetCellAnimationSequence(G2dCellAnimation *cellAnim, const G2dAnimSequence *sequence);
void QVS_G2dTickCellAnimation(G2dCellAnimation *cellAnim, FX_fx32 frames);
void QVS_G2dSetCellAnimationCurrentFrame(G2dCellAnimation *cellAnim, u16 index);
void QVS_G2dRestartCellAnimation(G2dCellAnimation *cellAnim);
void QVS_G2dSetCellAnimationSpeed(G2dCellAnimation *cellAnim, FX_fx32 speed);
BOOL QVS_G2dCellDataBankHasVramTransferData(const G2dCellDataBank *bank);
BOOL QVSi_G2dIsCellAnimVramTransferHandleValid(const G2dCellAnimation *cellAnim);

void QVS_G2dInitCellTransferStateManager(G2dCellTransferState *states, u32 count,
                                         G2dCellTransferTaskRegister registerFunction);
u32 QVS_G2dGetNewCellTransferStateHandle(void);
void QVS_G2dFreeCellTransferStateHandle(u32 handle);
// Null for a handle the manager does not have.
G2dCellTransferState *QVSi_G2dGetCellTransferState(u32 handle);
void QVS_G2dSetCellTransferStateRequested(u32 handle, u32 sourceOffset, u32 size);
void QVS_G2dUpdateCellTransferStateManager(void);

u16 QVS_G2dGetMCBankNumNodesRequired(const G2dMultiCellDataBank *bank);
u16 GetMCBankNumCellAnimRequired_(const G2dMultiCellDataBank *bank);
u32 QVS_G2dGetMCWorkAreaSize(const G2dMultiCellDataBank *bank, u32 type);
void QVS_G2dInitMCAnimationInstance(G2dMultiCellAnimation *mcAnim, void *workArea, const G2dAnimBank *animBank,
                                    const G2dCellDataBank *cellBank, const G2dMultiCellDataBank *mcBank, u32 type);
void QVS_G2dInitMCAnimation(G2dMultiCellAnimation *mcAnim, G2dNode *nodes, G2dCellAnimation *cellAnims, u16 count,
                            const G2dAnimBank *animBank, const G2dCellDataBank *cellBank,
                            const G2dMultiCellDataBank *mcBank);
void QVS_G2dSetAnimSequenceToMCAnimation(G2dMultiCellAnimation *mcAnim, const G2dAnimSequence *sequence);
void QVS_G2dTickMCAnimation(G2dMultiCellAnimation *mcAnim, FX_fx32 frames);
void QVS_G2dTickMCInstance(G2dMultiCellInstance *instance, FX_fx32 frames);
void QVS_G2dSetMCAnimationCurrentFrame(G2dMultiCellAnimation *mcAnim, u16 index);
void QVS_G2dSetMCAnimationSpeed(G2dMultiCellAnimation *mcAnim, FX_fx32 speed);
void QVS_G2dResetMCCellAnimationAll(G2dMultiCellInstance *instance);
void QVS_G2dRestartMCAnimation(G2dMultiCellAnimation *mcAnim);
void QVS_G2dTraverseMCNodes(const G2dMultiCellInstance *instance, G2dMCNodeFunc function, uintptr_t param);
u16 QVSi_G2dGetMultiCellNodePlayMode(const G2dMultiCellHierarchyData *entry);
u16 QVSi_G2dGetMC2NodeCellAinmIdx(const G2dMultiCellHierarchyData *entry);
void QVSi_G2dInitializeNode(G2dNode *node, u32 type);
}
