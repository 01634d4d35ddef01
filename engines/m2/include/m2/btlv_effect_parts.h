// The parts the battle effect system owns and runs each frame: the effect
// script machine, the creature sprites, stage and field, cell actors,
// gauges, timer and effect background.
#pragma once
#include "base/qz_types.h"
#include "m2/btlv_mcss.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_TCBMgr;
struct QJL_Font;
struct PartyVsk;
struct BtlvEffvm;
struct BtlvMcss;
struct BtlvStage;
struct BtlvField;
struct BtlvClact;
struct BtlvGauge;
struct BtlvTimer;
struct BtlvBg;

// The parameter record of an effect start.
struct BtlvEffvmParam {
  u8 bytes[14];
};

BtlvEffvm *BtlvEffvm_Create(QJL_TCBMgr *tasks, HeapID heap);
void BtlvEffvm_Delete(BtlvEffvm *vm);
void *BtlvEffvm_Stop(BtlvEffvm *vm);
void BtlvEffvm_Start(BtlvEffvm *vm, u32 atkPos, u32 defPos, u16 effect, const BtlvEffvmParam *param);
BOOL BtlvEffvm_Main(BtlvEffvm *vm);
void BtlvEffvm_Resume(BtlvEffvm *vm);
void BtlvEffvm_ReleaseVoices(BtlvEffvm *vm);
void BtlvEffvm_ClearLastEffect(BtlvEffvm *vm);
void BtlvEffvmParam_Clear(BtlvEffvmParam *param);
// -1 with no script loaded, 0 a move's script, 1 an effect's.
s32 BtlvEffvm_GetScriptKind(BtlvEffvm *vm);


// Sound effects panned by a position code, now or after `delay` frames;
// slides of a sound player's pitch, volume or pan.
void BtlvEffvm_PlaySEAt(BtlvEffvm *vm, s32 sound, s32 player, s32 panCode, s32 pitch, s32 volume, s32 depth,
                        s32 speed, s32 delay);
void BtlvEffvm_SlideSE(BtlvEffvm *vm, s32 player, s32 kind, s32 parameter, s32 from, s32 to, s32 startWait,
                       s32 frames, s32 stepWait, s32 sweeps);
BtlvStage *BtlvStage_Create(s32 style, u32 stage, u32 season, HeapID heap, u32 studioMode);
void BtlvStage_Delete(BtlvStage *stage);
void BtlvStage_Main(BtlvStage *stage);
void BtlvStage_Draw(BtlvStage *stage);
// Starts a side's triggered animation; a looping one ignores it.
void BtlvStage_StartAnimation(BtlvStage *stage, u32 side, u32 animation, FX_fx32 speed, s32 frames);
BtlvField *BtlvField_Create(u32 ignored, u32 field, u32 variant, HeapID heap, u32 studioMode, u32 studioRule,
                            s32 studioFlag);
void BtlvField_Delete(BtlvField *field);
void BtlvField_Main(BtlvField *field);
void BtlvField_Draw(BtlvField *field);

BtlvClact *BtlvClact_Create(QJL_TCBMgr *tasks, HeapID heap, u32 studioMode);
void BtlvClact_Delete(BtlvClact *clact);
void BtlvClact_Draw(void);

BtlvGauge *BtlvGauge_Create(QJL_Font *font, u32 studioMode, HeapID heap);
void BtlvGauge_Delete(BtlvGauge *gauge);
void BtlvGauge_Update(BtlvGauge *gauge);
void BtlvGauge_HideStatus(BtlvGauge *gauge, u32 pos);

BtlvTimer *BtlvTimer_Create(HeapID heap);
void BtlvTimer_Delete(BtlvTimer *timer);

BtlvGauge *BtlvEffect_GetGauge(void);

BtlvBg *BtlvBg_Create(QJL_TCBMgr *tasks, HeapID heap);
void BtlvBg_Delete(BtlvBg *bg);

} // namespace QZ_NS
