// The cannon gym. The cannons keep nothing between fields: each shot owns
// the path and the camera from its start to its landing.
#include "m1/gym_cannon.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_camera_anim.h"
#include "m1/field_event_check.h"
#include "m1/field_exp_obj.h"
#include "m1/field_gimmick.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/g3d_sys.h"
#include "m1/game_system.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// Runs the cannon shots of one gym field: finds the cannon the player stands before, then plays
// its animation and flies the player along a stored path to another tile. The interaction check
// writes the cannon and facing into the field's work block and makes an event, which derives the
// shot afresh from those two values on each call. That event steps through its stages by a
// sequence number, and once it sets the flying flag each call also moves player and camera by one
// path frame. The field's update must keep stepping the animations meanwhile, since the stages
// wait on their frames. Init has to come first, as the other entry points look for the work block
// it allocates.
enum : u32 {
  SLOT = 0,
  RESOURCES = 2,
  FACE_UP = 0,
  FACE_DOWN = 1,
  FACE_LEFT = 2,
  FACE_RIGHT = 3,
  SE_SHOW = 1686,
  SE_LANDING = 1687,
  SE_FIRE = 1688,
  SE_TURN = 1689,
  SE_FLY = 1696,
  SE_WIDE_LANDING = 1697,
  ZONE_SCRIPT_SHOT = 2,
  EVENT_HEAP = 4,
  STATUS_FLYING = 512,
  MOVE_HELD = 0x8000,
  WIDE_SOUND_FRAME = 70,
  WIDE_LANDING_LEAD = 8,
  SHAKE_CYCLES = 2,
  PATH_HEADER = 4,
  FRAME_BYTES = 12,
};

constexpr FX_fx32 ONE = 4096;
// A tile is 16 units in this fixed point: 0x10000 / 4096 = 16.
constexpr FX_fx32 TILE = 0x10000;
constexpr FX_fx32 SHAKE_STEP = 8 * ONE;

}  // namespace

// The gym's layout, shots and timings, from the ROM.
QZ_MACHDATA static VEC_Vec CANNON_POS[CANNONS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_POS", CANNON_POS, "s32*3")
QZ_MACHDATA static u8 CANNON_ROT[CANNONS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_ROT", CANNON_ROT, "u8")
QZ_MACHDATA static u16 CANNON_TILE[CANNONS][3];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_TILE", CANNON_TILE, "u16*3")
QZ_MACHDATA static CannonShot CANNON_SHOTS[CANNONS][CANNON_SIDES];
// The column is the player's facing slot without the cannon's turn, unlike the frame tables below,
// which go by the cannon's own side.
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_SHOTS", CANNON_SHOTS, "s32*5")
QZ_MACHDATA static CannonCamera CANNON_CAMERA[CANNON_CAMERAS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_CAMERA", CANNON_CAMERA, "u16*2,u8*4")
QZ_MACHDATA static u16 CANNON_LANDING_LEAD[CANNON_CAMERAS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_LANDING_LEAD", CANNON_LANDING_LEAD, "u16")
QZ_MACHDATA static u16 CANNON_FIRE_SE_FRAME[CANNON_SIDES];
// This table and the three after it are indexed by the turned slot, because their frames belong to
// the animation that side plays.
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_FIRE_SE_FRAME", CANNON_FIRE_SE_FRAME, "u16")
QZ_MACHDATA static u16 CANNON_LAUNCH_FRAME[CANNON_SIDES];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_LAUNCH_FRAME", CANNON_LAUNCH_FRAME, "u16")
QZ_MACHDATA static u16 CANNON_FLY_FRAME[CANNON_SIDES];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_FLY_FRAME", CANNON_FLY_FRAME, "u16")
QZ_MACHDATA static u16 CANNON_SHOW_FRAME[CANNON_SIDES];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_CANNON_SHOW_FRAME", CANNON_SHOW_FRAME, "u16")
QZ_MACHDATA static QJL_G3DSceneRes gym_cannon_sResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_sResources", gym_cannon_sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm gym_cannon_sAnims[CANNON_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_sAnims", gym_cannon_sAnims, "u16*2")
// The animation list's pointer is the program's, set before each load.
QZ_MACHDATA static QJL_G3DSceneActor gym_cannon_sActors[CANNONS];
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_sActors", gym_cannon_sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene gym_cannon_sSceneSetup;
QZ_ASSET(QZ_GAME_CODE, "gym_cannon_sSceneSetup", gym_cannon_sSceneSetup, "ptr,u16*4,ptr,u16*4")

u32 CannonGym_DirSlot(u32 facing) {
  // Left and right swap against the facing numbers: facing 2 gives slot 3 and facing 3 gives slot
  // 2. Anything outside the four facings also falls to slot 2.
  switch (facing) {
    case FACE_UP: return 0;
    case FACE_DOWN: return 1;
    case FACE_LEFT: return 3;
    default: return 2;
  }
}

u32 CannonGym_RotateDir(u32 slot, u32 quarterTurns) {
  // The ring lists the slots clockwise as up, right, down, left, so adding to the index turns by
  // quarters. Slot 3 stands at index 3, and one turn gives (3 + 1) % 4 = 0, which is slot 0.
  constexpr u32 ring[CANNON_SIDES] = {0, 2, 1, 3};
  for (u32 i = 0; i < CANNON_SIDES; i++)
    if (ring[i] == slot) return ring[(i + quarterTurns) % CANNON_SIDES];
  // A slot that is not in the ring comes back unturned.
  return slot;
}

// An unknown cannon counts as unturned, which keeps the read inside the rotation table.
u32 CannonGym_LocalDir(u32 facing, u32 cannon) {
  return CannonGym_RotateDir(CannonGym_DirSlot(facing), cannon < CANNONS ? CANNON_ROT[cannon] : 0);
}

// Each side owns two neighbouring animations, so slot 3 gives 6 and the pair is 6 and 7.
u32 CannonGym_AnimBase(u32 localSlot) { return 2 * (localSlot % CANNON_SIDES); }

// The middle value of a tile entry, its height, takes no part in the match. If two cannons shared
// x and z, the lower index would win.
u32 CannonGym_FindCannon(s32 x, s32 z) {
  for (u32 c = 0; c < CANNONS; c++)
    if (CANNON_TILE[c][0] == x && CANNON_TILE[c][2] == z) return c;
  return CANNON_NONE;
}

// The file's frame count, cut to the frames the member holds and to the
// buffer.
u16 CannonGym_LoadPath(u32 file, VEC_Vec *frames) {
  if (file >= QJL_ArcSysGetDataMax(CANNON_PATH_ARCHIVE)) {
    std::fprintf(stderr, "qzport: cannon gym: no path file %u\n", file);
    return 0;
  }
  const u32 size = QJL_ArcSysGetDataLength(CANNON_PATH_ARCHIVE, file);
  // Without this check the subtraction below would wrap on a shorter file and yield a huge frame
  // count.
  if (size < PATH_HEADER) {
    std::fprintf(stderr, "qzport: cannon gym: path file %u holds no frame count\n", file);
    return 0;
  }
  u32 count = 0;
  QJL_ArcSysReadRange(&count, CANNON_PATH_ARCHIVE, file, 0, PATH_HEADER);
  // Division drops a trailing partial frame. A file of 1204 bytes holds (1204 - 4) / 12 = 100
  // frames, so a header that claims 120 is cut to 100, or lower if the buffer is smaller.
  u32 held = (size - PATH_HEADER) / FRAME_BYTES;
  if (held > CANNON_PATH_FRAMES) held = CANNON_PATH_FRAMES;
  if (count > held) {
    std::fprintf(stderr, "qzport: cannon gym: path file %u claims %u frames and holds %u\n", file, count, held);
    count = held;
  }
  if (count) QJL_ArcSysReadRange(frames, CANNON_PATH_ARCHIVE, file, PATH_HEADER, count * FRAME_BYTES);
  return (u16)count;
}

namespace {

struct ShotWork {
  GSYS *gsys;
  Field *field;
};

GymCannonWork *Work(Field *field) { return (GymCannonWork *)Field_GetGimmickWorkBlock(field, CANNON_WORK_KEY); }
FieldExpObj *Objects(Field *field) { return Field_GetExpObjSystem(field); }
FldActor *PlayerActor(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
FieldExpObjAnm *Anm(Field *field, u32 cannon, u32 anm) { return FieldExpObj_GetAnmInfo(Objects(field), SLOT, cannon, anm); }
// The whole frame an animation stands on; a missing one stands past every frame.
s32 AnmFrame(Field *field, u32 cannon, u32 anm) {
  // The large value lets the launch and fly waits pass, so a missing animation does not hold the
  // shot at those stages.
  if (!Anm(field, cannon, anm)) return 0x7FFF;
  return FieldExpObj_GetAnmFrame(Objects(field), SLOT, cannon, anm) / ONE;
}
// A missing animation counts as finished, which lets the last flight stage show the player anyway.
bool AnmDone(Field *field, u32 cannon, u32 anm) {
  const FieldExpObjAnm *a = Anm(field, cannon, anm);
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}
void PauseBoth(Field *field, u32 cannon, u32 base, BOOL paused) {
  for (u32 k = base; k < base + 2; k++)
    if (FieldExpObjAnm *a = Anm(field, cannon, k)) FieldExpObjAnm_SetPaused(a, paused);
}
// Binding also rewinds both animations and lifts their pause, so a second shot from the same side
// starts at frame 0 rather than where the last one ended.
void BindBoth(Field *field, u32 cannon, u32 base, BOOL on) {
  for (u32 k = base; k < base + 2; k++) {
    FieldExpObj_SetAnm(Objects(field), SLOT, cannon, k, on);
    if (!on) continue;
    FieldExpObj_SetAnmFrame(Objects(field), SLOT, cannon, k, 0);
    if (FieldExpObjAnm *a = Anm(field, cannon, k)) FieldExpObjAnm_SetPaused(a, FALSE);
  }
}

// Only x and z are centred; y stays on the tile's base height. Tile x = 3 gives 0x30000 + 0x8000 =
// 0x38000.
VEC_Vec TileCentre(s32 x, s32 y, s32 z) { return {x * TILE + TILE / 2, y * TILE, z * TILE + TILE / 2}; }

void SetupScene() {
  gym_cannon_sSceneSetup.res = gym_cannon_sResources;
  gym_cannon_sSceneSetup.actors = gym_cannon_sActors;
  for (QJL_G3DSceneActor &actor : gym_cannon_sActors) actor.anms = gym_cannon_sAnims;
}

// What a shot stands on: its cannon's side and its camera row.
struct Shot {
  u32 cannon, local, base;
  const CannonShot *shot;
  const CannonCamera *camera;
};

// Facing up at a cannon turned once reads shot column 0, but gives local slot 2 and animation base
// 4.
Shot ShotOf(const GymCannonWork *w) {
  Shot s{};
  s.cannon = w->cannon;
  s.local = CannonGym_LocalDir(w->facing, w->cannon);
  s.base = CannonGym_AnimBase(s.local);
  s.shot = &CANNON_SHOTS[w->cannon][CannonGym_DirSlot(w->facing)];
  // The unsigned cast turns a negative camera number into a large one, so a single comparison
  // rejects both ends and leaves the camera null.
  const u32 row = (u32)s.shot->camera;
  s.camera = row < CANNON_CAMERAS ? &CANNON_CAMERA[row] : nullptr;
  return s;
}

// The eye moves on every second call: up on calls 1 and 5, down on calls 3 and 7. Two full cycles
// end on call 7 with the offsets cancelled out, so the shake itself leaves no drift in the eye
// height.
void StepShake(FieldCamera *camera, CannonShake *shake) {
  if (!shake->active) return;
  shake->frames++;
  if (shake->delay > 0) {
    shake->delay--;
    return;
  }
  VEC_Vec eye;
  FieldCamera_CoordsGetEye(camera, &eye);
  eye.y += shake->toggle % 2 == 0 ? SHAKE_STEP : -SHAKE_STEP;
  if (shake->toggle % 2) shake->cycles++;
  FieldCamera_CoordsSetEye(camera, &eye);
  shake->toggle ^= 1;
  shake->delay = 1;
  if (shake->cycles >= SHAKE_CYCLES) shake->active = 0, shake->done = 1;
}

// One frame of the flight, after the shot's stage.
void StepFlight(Field *field, GymCannonWork *w, const Shot &s) {
  FieldCamera *camera = Field_GetCameraSystem(field);
  FieldPlayer *player = Field_GetPlayer(field);
  if (w->path) {
    const u16 *tile = CANNON_TILE[s.cannon];
    // Path points are offsets from the centre of the cannon's tile, so one path file can serve
    // cannons in different places.
    const VEC_Vec at = TileCentre(tile[0], tile[1], tile[2]), &p = w->path[w->pathFrame];
    const VEC_Vec pos = {p.x + at.x, p.y + at.y, p.z + at.z};
    FieldPlayer_SetWPos(player, &pos);
  }
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // Between the shake's end and the camera's return, the camera turns after the player. The strict
  // comparison keeps the animation at least one frame long: a return at 90 seen from frame 40
  // gives 50 frames.
  if (w->shake.done && w->pathFrame < w->returnStart) {
    if (!w->shake.bound) {
      VEC_Vec eye;
      FieldCamera_ClearBind(camera);
      FieldCamera_CoordsGetEye(camera, &eye);
      const FieldCameraAnmFlags target = {0, 0, 0, 0, 0, 1};
      FieldCameraAnm_SetEyeTargetAnimation(camera, &eye, &pos, &target, (u16)(w->returnStart - w->pathFrame));
      w->shake.bound = 1;
    } else {
      // The player keeps moving while the camera animates, so the animation's end target is moved
      // along to the current position.
      FieldCamera_GetAnimationEndCoords(camera)->target = pos;
    }
  }
  // This is an equality test, so returnStart must be a frame the flight reaches; stage 1 of the
  // event cuts it to fit the path. Clearing the shake here keeps it from moving the eye during the
  // return.
  if (w->pathFrame == w->returnStart) {
    w->shake.active = 0;
    FieldCamera_ResetBind(camera);
    FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
    const FieldCameraAnmFlags all = {1, 1, 1, 1, 1, 1};
    FieldCameraAnm_SetReturnAnimation(camera, &all, w->returnFrames);
    w->cameraReturned = 1;
  }
  FldActor *actor = PlayerActor(field);
  if ((u32)s.shot->camera != CANNON_WIDE_CAMERA) {
    // With 100 path frames and a lead of 10, this holds at frame 89 alone, so the sound plays
    // once. Stage 1 has already refused shots whose camera is out of range, which keeps this index
    // valid.
    if (w->pathLength - CANNON_LANDING_LEAD[s.shot->camera] == w->pathFrame + 1) {
      ClearActorMovementFlag(actor, MOVE_HELD);
      QJL_SndSEPlay(SE_LANDING);
    }
  } else {
    if (w->pathFrame == WIDE_SOUND_FRAME) QJL_SndSEPlay(SE_WIDE_LANDING);
    // With 100 path frames the hold is released from frame 92 on, and the flag check limits that
    // to the first such frame.
    if (w->pathFrame + WIDE_LANDING_LEAD >= w->pathLength && CheckActorMovementFlag(actor, MOVE_HELD))
      ClearActorMovementFlag(actor, MOVE_HELD);
  }
  // The frame just used was the old value, so the last path point is still applied before the
  // flight ends.
  if (++w->pathFrame >= w->pathLength) w->flying = 0;
  StepShake(camera, &w->shake);
}

}  // namespace

void CannonGym_Init(Field *field) {
  if (!Field_AllocGimmickWorkBlock(field, CANNON_WORK_KEY, Field_GetHeapID(field), sizeof(GymCannonWork))) return;
  std::memset(Work(field), 0, sizeof(GymCannonWork));
  SetupScene();
  LoadFieldExpandObjData(Objects(field), &gym_cannon_sSceneSetup, SLOT);
  for (u32 c = 0; c < CANNONS; c++) {
    if (QJL_G3DObjStatus *st = FieldExpObj_GetActorMatrixPtr(Objects(field), SLOT, c)) {
      st->trans = CANNON_POS[c];
      // A quarter turn is 0x4000 of a 0x10000 circle, so rotation 3 gives 0xC000.
      MTX_RotY33(&st->rotate, FX_SinIdx((u16)(CANNON_ROT[c] * 0x4000)), FX_CosIdx((u16)(CANNON_ROT[c] * 0x4000)));
    }
    FieldExpObj_SetActorCulling(Objects(field), SLOT, c, TRUE);
    // Looping is switched off so that an animation can finish, which the event's last wait relies
    // on.
    for (u32 k = 0; k < CANNON_ANIMS; k++)
      if (FieldExpObjAnm *a = Anm(field, c, k)) FieldExpObjAnm_SetLooped(a, FALSE);
  }
}

// The path buffer lies inside the work block, so a shot must not outlive this call.
void CannonGym_End(Field *field) {
  Field_DeleteGimmickWorkBlock(field, CANNON_WORK_KEY);
  FieldExpObj_FreeScene(Objects(field), SLOT);
}

// The event only reads animation frames and sets pauses; this step is what moves them forward.
void CannonGym_Update(Field *field) { FieldExpObj_StepAllAnimations(Objects(field)); }

int CannonGym_EventShot(GameEvent *event, int *seq, void *data) {
  Field *field = ((ShotWork *)data)->field;
  GymCannonWork *w = Work(field);
  if (!w) return GAME_EVENT_FINISHED;
  GSYS *gsys = ((ShotWork *)data)->gsys;
  FieldCamera *camera = Field_GetCameraSystem(field);
  FldActor *actor = PlayerActor(field);
  // Cannon and facing must stay unchanged in the work block while the event runs, or later stages
  // would switch to another side's animations and timings.
  const Shot s = ShotOf(w);
  switch (*seq) {
    case 0:
      FieldCamera_FinishDelay(camera);
      w->shake = {};
      (*seq)++;
      break;
    case 1: {
      if (FieldCamera_IsDelayActive(camera)) break;
      // A path file of -1 marks a side with no shot, and the event ends before any animation is
      // bound.
      if (s.shot->pathFile == -1) return GAME_EVENT_FINISHED;
      // A side without its camera or a path of no frames is no shot either.
      if (!s.camera) {
        std::fprintf(stderr, "qzport: cannon gym: cannon %u's shot names camera %d\n", s.cannon, (int)s.shot->camera);
        return GAME_EVENT_FINISHED;
      }
      w->pathLength = CannonGym_LoadPath((u32)s.shot->pathFile, w->frames);
      if (!w->pathLength) return GAME_EVENT_FINISHED;
      w->path = w->frames;
      w->returnStart = s.camera->returnStart;
      w->returnFrames = s.camera->returnFrames;
      // The return must end inside the path. With 100 frames, a return at 80 lasting 30 is moved
      // to 100 - 30 - 1 = 69 and ends at 99. If the return is too long to fit, it starts at frame
      // 0.
      if (w->returnStart + w->returnFrames >= w->pathLength)
        w->returnStart = w->returnFrames + 1 < w->pathLength ? (u16)(w->pathLength - w->returnFrames - 1) : 0;
      w->cameraReturned = 0;
      BindBoth(field, s.cannon, s.base, TRUE);
      FieldCamera_EVCameraInit(camera);
      (*seq)++;
      break;
    }
    case 2: {
      const s32 frame = AnmFrame(field, s.cannon, s.base);
      if (frame == CANNON_FIRE_SE_FRAME[s.local]) QJL_SndSEPlay(SE_FIRE);
      if (frame < CANNON_LAUNCH_FRAME[s.local]) break;
      // The cannon stands still at its launch frame until the camera move started below has
      // finished; stage 3 then lifts the pause.
      PauseBoth(field, s.cannon, s.base, TRUE);
      GameEvent_ChainNext(event, EventScriptCall_Create(gsys, ZONE_SCRIPT_SHOT, nullptr, EVENT_HEAP));
      FieldCameraAnmRequest request{};
      request.coords.pitch = s.camera->pitch;
      request.coords.yaw = s.camera->yaw;
      request.flags.pitch = request.flags.yaw = 1;
      FieldCameraAnm_SetAnimation(camera, &request, s.camera->frames);
      (*seq)++;
      return GAME_EVENT_CONTINUE;
    }
    case 3:
      if (FieldCamera_IsAnimating(camera)) break;
      FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_FIXED_ALL);
      SetActorHidden(actor, TRUE);
      SetActorFlag(actor, STATUS_FLYING);
      SetActorMovementFlag(actor, MOVE_HELD);
      PauseBoth(field, s.cannon, s.base, FALSE);
      QJL_SndSEPlay(SE_TURN);
      (*seq)++;
      break;
    case 4:
      if (AnmFrame(field, s.cannon, s.base) < CANNON_FLY_FRAME[s.local]) break;
      QJL_SndSEPlay(SE_FLY);
      // The flight step after the switch runs in this same call, so path frame 0 is applied at
      // once.
      w->flying = 1;
      w->pathFrame = 0;
      (*seq)++;
      break;
    case 5:
      // An animation that ends short of its show frame shows the player at its end.
      if (IsActorHidden(actor) &&
          (AnmFrame(field, s.cannon, s.base) == CANNON_SHOW_FRAME[s.local] || AnmDone(field, s.cannon, s.base))) {
        QJL_SndSEPlay(SE_SHOW);
        // If the camera is already on its way back, the shake is left out and the player is only
        // made visible.
        if (!w->cameraReturned) {
          w->shake = {};
          w->shake.active = 1;
          FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_CAMERA_REL);
        }
        SetActorHidden(actor, FALSE);
      }
      // Both conditions must clear: the path may run out before the player is shown, or the player
      // may be shown in mid-flight.
      if (w->flying || IsActorHidden(actor)) break;
      {
        // The player is put on the exact centre of the shot's target tile, whatever offset the
        // path ended on.
        const VEC_Vec landing = TileCentre(s.shot->x, s.shot->y, s.shot->z);
        FieldPlayer_SetWPos(Field_GetPlayer(field), &landing);
      }
      (*seq)++;
      break;
    default:
      ClearActorFlag(actor, STATUS_FLYING);
      // The flight step checks this pointer before it places the player, so clearing it ends the
      // path's hold on the position.
      w->path = nullptr;
      BindBoth(field, s.cannon, s.base, FALSE);
      FieldCamera_EnableDelay(camera);
      FieldCameraAnm_EVCameraEnd(camera);
      return GAME_EVENT_FINISHED;
  }
  if (w->flying) StepFlight(field, w, s);
  return GAME_EVENT_CONTINUE;
}

GameEvent *CannonGym_CheckInteract(GSYS *gsys) {
  Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
  GymCannonWork *w = field ? Work(field) : nullptr;
  if (!w) return nullptr;
  FieldPlayer *player = Field_GetPlayer(field);
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  const u32 facing = (u32)FieldPlayer_GetFaceDir(player);
  s32 x = pos.x / TILE, z = pos.z / TILE;
  // The cannon's stored tile lies two tiles ahead of the player: at z tile 10 facing up, the
  // lookup uses z 8.
  switch (facing) {
    case FACE_UP: z -= 2; break;
    case FACE_DOWN: z += 2; break;
    case FACE_LEFT: x -= 2; break;
    case FACE_RIGHT: x += 2; break;
    default: return nullptr;
  }
  const u32 cannon = CannonGym_FindCannon(x, z);
  if (cannon == CANNON_NONE) return nullptr;
  GameEvent *event = GameEvent_Create(gsys, nullptr, CannonGym_EventShot, sizeof(ShotWork));
  *(ShotWork *)GameEvent_GetData(event) = {gsys, field};
  // These are written only once a cannon is found, and the event reads them back from the work
  // block on each call.
  w->cannon = (u8)cannon;
  w->facing = (u8)facing;
  return event;
}

}  // namespace QZ_NS
