// The stage's audience: sixty members drawn as 4 x 4-cell blocks on two
// lower-screen layers, dealt by the program's kind points, turning toward
// what the audience follows at their own random moments.
#include "m2/sta_act_audience.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/bg_sys.h"
#include "m2/main.h"
#include "m2/musical_program.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"

namespace QZ_NS {

// The first cell of each kind's tile sheet.
QZ_MACHDATA static u16 STA_ACT_AUDIENCE_CHARS[STA_ACT_AUDIENCE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "sta_act_audience_STA_ACT_AUDIENCE_CHARS", STA_ACT_AUDIENCE_CHARS, "u16*4")
// The index of a block's last cell column: a mirrored block covers the
// same four screen columns as an unmirrored one.
QZ_MACHDATA static u32 STA_ACT_AUDIENCE_LAST_COLUMN;
QZ_ASSET(QZ_GAME_CODE, "sta_act_audience_STA_ACT_AUDIENCE_LAST_COLUMN", STA_ACT_AUDIENCE_LAST_COLUMN, "u32")

namespace {

enum : u32 {
  POSITIONS = 4,
  BLOCK = 4,          // cells a side
  SECOND_POSE = 4,    // cells from the first pose's block to the second's
  TURN_FRAMES = 60,   // a turn comes 1-60 frames after the last
  SHUFFLES = 3,
  FIDGET_CHANCE = 10,
  FIDGETERS = 3,
  POSES = 4,
  FRONT_TOP = 2,      // first cell row of row 0 on each layer
  BACK_TOP = 5,
  SCROLL_SET_X = 0,
  SCROLL_BASE = 64,
};

u8 RandomTimer() { return (u8)(1 + QJL_RandomLCAlt(TURN_FRAMES)); }

// Strong turns 0 and 3, slight ones 1 and 2; 0 and 1 face one way.
u8 IdlePose(u32 column) {
  if (column <= 1) return 3;
  if (column <= 3) return 2;
  if (column <= 5) return 1;
  return 0;
}

u8 PoseFor(s32 d) {
  if (d < -64) return 0;
  if (d < 0) return 1;
  if (d <= 64) return 2;
  return 3;
}

void DrawMember(const StaActAudienceMember &m, u8 pose) {
  const u32 base = STA_ACT_AUDIENCE_CHARS[m.kind % STA_ACT_AUDIENCE_KINDS] + (pose == 1 || pose == 2 ? (u32)SECOND_POSE : 0u);
  const bool mirrored = pose >= 2;
  for (u32 i = 0; i < BLOCK; i++) {
    for (u32 j = 0; j < BLOCK; j++) {
      const u32 cell = base + j + STA_ACT_AUDIENCE_SHEET_ROW * i;
      const u32 x = m.column * BLOCK + (mirrored ? STA_ACT_AUDIENCE_LAST_COLUMN - j : j);
      const u16 entry = (u16)(cell | (mirrored ? (u32)STA_ACT_AUDIENCE_MIRROR : 0u));
      QJL_BGSysSetScrTile(STA_ACT_AUDIENCE_LAYER_FRONT, (u8)x, (u8)(m.row * BLOCK + FRONT_TOP + i), entry);
      QJL_BGSysSetScrTile(STA_ACT_AUDIENCE_LAYER_BACK, (u8)x, (u8)(m.row * BLOCK + BACK_TOP + i), entry);
    }
  }
  QJL_BGSysQueueScrLoad(STA_ACT_AUDIENCE_LAYER_FRONT);
  QJL_BGSysQueueScrLoad(STA_ACT_AUDIENCE_LAYER_BACK);
}

void InitMembers(StaActAudienceSys *sys, const MusicalStageParam *param) {
  u32 points[STA_ACT_AUDIENCE_KINDS], total = 0;
  for (u32 k = 0; k < STA_ACT_AUDIENCE_KINDS; k++) {
    points[k] = param && param->program ? MusicalProgram_GetKindPoints(param->program, k) : 0;
    total += points[k];
  }
  // With no points at all every member is dealt at random.
  u32 counts[STA_ACT_AUDIENCE_KINDS], sum = 0;
  for (u32 k = 0; k < STA_ACT_AUDIENCE_KINDS; k++) {
    counts[k] = (u32)_u32_div_f(points[k] * STA_ACT_AUDIENCE_MEMBERS, total);
    sum += counts[k];
  }
  while (sum < STA_ACT_AUDIENCE_MEMBERS) {
    counts[QJL_RandomLCAlt(STA_ACT_AUDIENCE_KINDS)]++;
    sum++;
  }
  u8 list[STA_ACT_AUDIENCE_MEMBERS];
  u32 n = 0;
  for (u32 k = 0; k < STA_ACT_AUDIENCE_KINDS; k++)
    for (u32 c = 0; c < counts[k] && n < STA_ACT_AUDIENCE_MEMBERS; c++) list[n++] = (u8)k;
  for (u32 pass = 0; pass < SHUFFLES; pass++) {
    for (u32 j = 0; j < STA_ACT_AUDIENCE_MEMBERS; j++) {
      const u32 r = QJL_RandomLCAlt(STA_ACT_AUDIENCE_MEMBERS);
      const u8 t = list[j];
      list[j] = list[r];
      list[r] = t;
    }
  }
  for (u32 r = 0; r < STA_ACT_AUDIENCE_ROWS; r++) {
    for (u32 c = 0; c < STA_ACT_AUDIENCE_COLUMNS; c++) {
      StaActAudienceMember &m = sys->members[r * STA_ACT_AUDIENCE_COLUMNS + c];
      m.column = (u8)(c + 2);
      m.row = (u8)r;
      m.kind = list[r * STA_ACT_AUDIENCE_COLUMNS + c];
      m.timer = RandomTimer();
      m.target = STA_ACT_AUDIENCE_NO_TARGET;
      // The left-hand members look right, toward the middle.
      DrawMember(m, IdlePose(c));
    }
  }
}

// The x in pixels of what the member looks at; false when there is none.
bool TargetX(StaActAudienceSys *sys, const StaActAudienceMember &m, s32 *x) {
  VEC_Vec v;
  if (m.target != STA_ACT_AUDIENCE_NO_TARGET) {
    StaActVoskWork *vosk = StaActing_GetVosk(sys->acting, m.target);
    if (!vosk) return false;
    StaActVosk_GetPosition(vosk, &v);
  } else if (sys->watchedLight != STA_ACT_AUDIENCE_NO_LIGHT) {
    StaActLightSlot *light = StaActing_GetLight(sys->acting, sys->watchedLight);
    if (!light) return false;
    StaActLight_GetPosition(light, &v);
  } else {
    return false;
  }
  *x = v.x / 4096;
  return true;
}

void UpdateMember(StaActAudienceSys *sys, StaActAudienceMember &m) {
  if (m.timer != 0) m.timer--;
  if (m.timer != 0) return;
  s32 x;
  u8 pose;
  if (TargetX(sys, m, &x)) pose = PoseFor(x - ((s32)m.column * 128 - 256) / 3);
  else pose = IdlePose(m.column);
  DrawMember(m, pose);
  m.timer = RandomTimer();
}

void Retarget(StaActAudienceSys *sys) {
  u8 cheered[POSITIONS];
  u32 n = 0;
  for (u32 p = 0; p < POSITIONS; p++)
    if (sys->cheer[p]) cheered[n++] = (u8)p;
  for (StaActAudienceMember &m : sys->members) {
    m.timer = RandomTimer();
    m.target = n == 0 ? (u8)STA_ACT_AUDIENCE_NO_TARGET : cheered[QJL_RandomLCAlt(n)];
  }
  sys->targetsChanged = 0;
}

} // namespace

StaActAudienceSys *StaActAudience_InitSystem(HeapID heap, StaActingWork *acting, MusicalStageParam *param) {
  StaActAudienceSys *sys = (StaActAudienceSys *)QJL_HeapAlloc(heap, sizeof(StaActAudienceSys), TRUE);
  sys->heapId = heap;
  sys->acting = acting;
  sys->watchedLight = STA_ACT_AUDIENCE_NO_LIGHT;
  sys->targetsChanged = 0;
  InitMembers(sys, param);
  return sys;
}

void StaActAudience_TermSystem(StaActAudienceSys *sys) { QJL_HeapFree(sys); }

void StaActAudience_UpdateSystem(StaActAudienceSys *sys) {
  if (StaActing_GetCurtainOffset(sys->acting) != 0) {
    if (sys->targetsChanged) Retarget(sys);
    for (StaActAudienceMember &m : sys->members) UpdateMember(sys, m);
    return;
  }
  if (QJL_RandomLCAlt(FIDGET_CHANCE) != 0) return;
  for (u32 i = 0; i < FIDGETERS; i++) {
    const u32 who = QJL_RandomLCAlt(STA_ACT_AUDIENCE_MEMBERS);
    DrawMember(sys->members[who], (u8)QJL_RandomLCAlt(POSES));
  }
}

void StaActAudience_SetCheerVosk(StaActAudienceSys *sys, u8 pos, u32 flag) {
  if (pos >= POSITIONS) return;
  sys->cheer[pos] = flag;
  sys->targetsChanged = 1;
}

void StaActAudience_SetLookLight(StaActAudienceSys *sys, u8 light) {
  sys->watchedLight = light;
  sys->targetsChanged = 1;
}

void StaActAudience_SetScrollOffset(StaActAudienceSys *sys, u16 offset) {
  (void)sys;
  const s32 x = (s32)offset * 128 / 256 + SCROLL_BASE;
  for (u32 layer : {(u32)STA_ACT_AUDIENCE_LAYER_FRONT, (u32)STA_ACT_AUDIENCE_LAYER_BACK, (u32)STA_ACT_AUDIENCE_LAYER_CURTAIN})
    QJL_BGSysMoveBGReq(layer, SCROLL_SET_X, x);
}

} // namespace QZ_NS
