// The trade scenes: the 3D scene behind the creature sprites, the particle
// systems and sprite slots, the sprite movements and sound cues, the lead-in
// and the four scenes that follow it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Plays the trade as a series of 3D scenes, using particle systems, camera curves and sprites that
// move along straight or given paths. VoskelTradeWork is the handle the scene states receive,
// while the particle functions take the narrower TradeDemoWork and so can be called with the
// scene's resources alone. Sprite moves and fades keep their progress in small records of their
// own, which an update function advances. The lead-in exists in three parallel sets of functions,
// so a change to one set does not reach the other two.
struct VoskelTradeWork;
struct PartyVsk;
struct PlayerInfo;
struct MCSS;
struct Particle;
struct QJL_G3DCurve;
struct QJL_G3DObjStatus;
struct ClActor;
struct SPLEmitter;

// The fixed u32 type makes these unsigned, so comparing them with a negative s32 converts that
// value to a huge one: -1 < TRADE_DEMO_PARTICLE_SYSTEMS is false. The infrared count of 6 is below
// the 9 that sizes the arrays in TradeDemoWork, so an index below either count stays inside them.
enum : u32 {
  TRADE_DEMO_PARTICLE_SYSTEMS = 9,
  TRADE_DEMO_IRC_PARTICLE_SYSTEMS = 6,
  TRADE_DEMO_PARTICLE_WORK = 0x9000,
  TRADE_DEMO_ARC_MAIN = 104,
  TRADE_DEMO_ARC_IRC = 105,
  TRADE_SCENE_UNITS = 6,
};

// Holds raw pointers and has no destructor, so releasing the struct releases nothing it points to.
// The particle and curve resources have to be freed first, while the pointers to them can still be
// read from here.
struct TradeDemoWork {
  Particle *particleSystems[TRADE_DEMO_PARTICLE_SYSTEMS];
  // Sized by the same constant as particleSystems, so an index from 0 to 8 is valid in both;
  // raising the constant grows the two arrays together.
  void *particleWork[TRADE_DEMO_PARTICLE_SYSTEMS];
  VEC_Vec savedScaleA;
  VEC_Vec savedScaleB;
  VEC_Vec savedScales[4];
  QJL_G3DCurve *camPosCurve;
  QJL_G3DCurve *camTargetCurve;
  QJL_G3DCurve *pathCurve0;
  QJL_G3DCurve *pathCurve1;
  SPLEmitter *pathEmitter0;
  SPLEmitter *pathEmitter1;
  u32 camPosEnded;
  u32 camTargetEnded;
  ClActor *cellActor;
  // Untyped, so it cannot be released with delete; whoever frees it has to use the counterpart of
  // the call that allocated it.
  void *sharedParticleRes;
  u16 heapId;
};

// The progress of one sprite's movement, kept apart from the sprite so that it can be started
// again with a new target. There is no heap id among the fields although both create functions
// take one, so TradeMcssMove_Free has to manage with the pointer alone.
struct TradeMcssMove {
  MCSS *sprite;
  s32 duration;
  s32 counter;
  s32 reserved;
  // Wraps at 65536, which suits an angle: adding 0x4000 four times starting from 0 gives 0 again,
  // with no range check needed.
  u16 waveAngle;
  u16 waveOn;
  VEC_Vec start;
  VEC_Vec target;
  // Points to read-only positions and carries no length. The array must be long enough for the
  // frames the move runs and must stay alive as long as the move reads it.
  const VEC_Vec *path;
};

// Four signed bytes, so a fade can last at most 127 frames and its ends lie between -128 and 127.
// Work out the distance in a wider type: from 127 to -128 it is -255, which no s8 can hold.
struct DemoFade {
  s8 frames;
  s8 count;
  s8 from;
  s8 to;
};

// ---- the 3D scene
void Vosktrade3D_AddUnit(VoskelTradeWork *work, s32 unit);
void Vosktrade3D_RemoveUnit(VoskelTradeWork *work);
void Vosktrade3D_CreateIcaStreamsForMode(TradeDemoWork *demo, s32 mode);
void Vosktrade3D_CreateIcaStreamsEnding(TradeDemoWork *demo);
// Receives the demo record and nothing else, so whatever it is to release must still be reachable
// from there; clearing a pointer beforehand would hide it.
void Vosktrade3D_FreeParticleResources(TradeDemoWork *demo);
void VosktradeSave_SetCameraSummary(VoskelTradeWork *work);
void VosktradeSave_SetCameraTrade(VoskelTradeWork *work);
void VosktradeSave_Setup3DDrawState(VoskelTradeWork *work, QJL_G3DObjStatus *transform);
void VosktradeSave_Init3DProjection(void);
void VosktradeSave_Free3DLightSet(void);

// ---- particle systems and sprite slots
void Vosktrade3D_InitParticleSystems(TradeDemoWork *demo);
void Vosktrade3D_SetupParticleSystemsLow(TradeDemoWork *demo);
void Vosktrade3D_SetupParticleSystemsHigh(TradeDemoWork *demo);
void Vosktrade3D_ExitParticleManager(TradeDemoWork *demo);
void Vosktrade3D_InitTradeParticleSet(TradeDemoWork *demo);
void Vosktrade3D_AddVoskelMcss(VoskelTradeWork *work, u32 slot, u32 view, PartyVsk *creature, BOOL mirror);
void Vosktrade3D_SetMcssOffsetForSpecies(MCSS *sprite, const VEC_Vec *scale, u32 view, PartyVsk *creature);

// ---- sprite movements and sound cues
TradeMcssMove *TradeMcssMove_Create(MCSS *sprite, s32 frames, const VEC_Vec *target, u16 heapId);
TradeMcssMove *TradeMcssMove_CreateWithPath(MCSS *sprite, s32 frames, const VEC_Vec *target, const VEC_Vec *path,
                                            u16 heapId);
// Takes a new length and target but no path, unlike TradeMcssMove_CreateWithPath, so a different
// path cannot be handed over here.
void TradeMcssMove_Start(TradeMcssMove *move, s32 frames, const VEC_Vec *target);
void TradeMcssMove_Update(TradeMcssMove *move, VoskelTradeWork *work);
// The pointer is passed by value, so the caller's own copy still holds the old address afterwards
// and must be cleared if it is tested later.
void TradeMcssMove_Free(TradeMcssMove *move);
// The work arrives as a uintptr_t, which is wide enough to carry a pointer and be cast back; a u32
// would cut the address where pointers have 64 bits.
void TradeMcssMove_StopAnimation(uintptr_t work, u32 unused);
void VosktradeNego_PlaySeByKeyA(s32 frame);
void VosktradeNego_PlaySeByKeyB(s32 frame);
void VosktradeNego_PlaySeByEvent(s32 hopFrame, VoskelTradeWork *work);

// ---- the lead-in (one set of steps per scene)
void VoskelTradeIrcDemo_StartBgmTimer(VoskelTradeWork *work);
void VoskelTradeIrcDemo_StateWaitDemo(VoskelTradeWork *work);
void VoskelTradeIrcDemo_StateWaitSync(VoskelTradeWork *work);
void VoskelTradeIrcDemo_StateSetUpMoves(VoskelTradeWork *work);
void VoskelTradeIrcDemo_StateMoves(VoskelTradeWork *work);
void VoskelTradeIrcDemo_StateMessage(VoskelTradeWork *work);
// returnsHome and noHop are pointers to single bytes that the function is able to write; as it
// returns void, answers for the caller can come back through them.
void VoskelTradeIrcDemo_InitSide(VoskelTradeWork *work, u8 *returnsHome, u8 *noHop, PlayerInfo *trainer, u32 flag);
void VoskelTradeIrcDemo_UpdateFade(DemoFade *fade);
void VoskelTradeIrcDemo_ShowMessage(VoskelTradeWork *work);
void VoskelTradeIrcDemo_SetTimer(VoskelTradeWork *work, s32 value);
s32 VoskelTradeIrcDemo_Frames(s32 n);
void VoskelTradeDemoCommon_StartBgmTimer(VoskelTradeWork *work);
void VoskelTradeDemoCommon_StateWaitDemo(VoskelTradeWork *work);
void VoskelTradeDemoCommon_StateWaitSync(VoskelTradeWork *work);
void VoskelTradeDemoCommon_StateSetUpMoves(VoskelTradeWork *work);
void VoskelTradeDemoCommon_StateMoves(VoskelTradeWork *work);
void VoskelTradeDemoCommon_StateMessage(VoskelTradeWork *work);
void VoskelTradeDemoCommon_InitSide(VoskelTradeWork *work, u8 *returnsHome, u8 *noHop, PlayerInfo *trainer, u32 flag);
void VoskelTradeDemoCommon_UpdateFade(DemoFade *fade);
void VoskelTradeDemoCommon_ShowMessage(VoskelTradeWork *work);
void VoskelTradeDemo_SetTimer(VoskelTradeWork *work, s32 value);
// Belongs to the set with the Common names, as does VoskelTradeDemo_SetTimer, though neither has
// Common in its name. The third set spells its counterpart VoskelTradeDemoMiddle_Frame, without
// the final s.
s32 VoskelTradeDemo_Frames(s32 n);
u32 VoskelTradeDemoCommon_GetSide(VoskelTradeWork *work, u32 flag);
void VoskelTradeDemoMiddle_StartBgmTimer(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_StateWaitDemo(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_StateWaitSync(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_StateSetUpMoves(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_StateMoves(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_StateMessage(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_InitSide(VoskelTradeWork *work, u8 *returnsHome, u8 *noHop, PlayerInfo *trainer, u32 flag);
void VoskelTradeDemoMiddle_UpdateFade(DemoFade *fade);
void VoskelTradeDemoMiddle_ShowMessage(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_SetTimer(VoskelTradeWork *work, s32 value);
s32 VoskelTradeDemoMiddle_Frame(s32 n);
// The long hop paths the lead-in shares with the arrivals of its scenes.
const VEC_Vec *VoskelTradeIrcDemo_LongHopPath(void);
// Returns a pointer of the type TradeMcssMove_CreateWithPath expects for its path. The points are
// const, so callers share them and must not adjust them for one sprite.
const VEC_Vec *VoskelTradeDemoMiddle_LongHopPath(void);

// ---- the send half, the full sequence and the receive half
void VoskelTradeDemoUp_Start(VoskelTradeWork *work);
void VoskelTradeDemoUp_FreeEffects(VoskelTradeWork *work);
void VoskelTradeDemoUp_SetUpScene(VoskelTradeWork *work);
void VoskelTradeDemoUp_StateRun(VoskelTradeWork *work);
void VoskelTradeDemo_Finish(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_Init(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_Wait1(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_Wait2(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_Run(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_End(VoskelTradeWork *work);
void VoskelTradeDemoDown_Init(VoskelTradeWork *work);
void VoskelTradeDemoDown_Wait1(VoskelTradeWork *work);
void VoskelTradeDemoDown_Wait2(VoskelTradeWork *work);
void VoskelTradeDemoDown_Run(VoskelTradeWork *work);
void VoskelTradeDemoDown_End(VoskelTradeWork *work);
void VoskelTradeDemo_LoadResources(VoskelTradeWork *work);
void VoskelTradeDemo_ShowActor(VoskelTradeWork *work);
void VoskelTradeDemoCommon_FreeSprite(VoskelTradeWork *work);

// ---- the infrared scene
void VoskelTradeIrcDemo_Init(VoskelTradeWork *work);
void VoskelTradeIrcDemo_Run(VoskelTradeWork *work);
void VoskelTradeIrcDemo_Finish(VoskelTradeWork *work);
void VoskelTradeIrcDemo_LoadResources(VoskelTradeWork *work);
void VoskelTradeIrcDemo_ShowActor(VoskelTradeWork *work);
void VoskelTradeIrcDemo_FreeSprite(VoskelTradeWork *work);
void VoskelTradeIrcDemo_ShowSprite(MCSS *sprite, VoskelTradeWork *work);
void VoskelTradeIrcDemo_StartMove(VoskelTradeWork *work, u32 slot);

// ---- what the scenes ask of the trade screen and the bookkeeping after them
void Vosktrade2D_ScheduleMainPlaneVisible(VoskelTradeWork *work, u32 mask);
// Also declared in voskel_trade_views.h, like the plane, icon actor, sprite system and summary
// background functions around it. Change both declarations together: with different parameters C++
// takes the second as an overload instead of reporting a mismatch.
void Vosktrade2D_ScheduleSubPlaneVisible(VoskelTradeWork *work, u32 mask);
void Vosktrade2D_DeleteAllOfferIconActors(VoskelTradeWork *work);
void Vosktrade2D_InitClactSystemMain(VoskelTradeWork *work);
void Vosktrade2D_SetupSummaryBgs(VoskelTradeWork *work, u32 variant);
void VosktradeSave_ResetClactAndBeginEvent(VoskelTradeWork *work);

} // namespace QZ_NS
