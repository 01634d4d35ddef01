// The field's 3D cut-ins: fly's take-off and arrival through the running
// field, a scene of particles and two actors, the creature and battle
// cut-ins, the heap's refusal and the capture's dimming.
#include "m1/field_3d_cutin.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gx/gx_hw.h"
#include "host/asset.h"
#include "m1/fade.h"
#include "m1/field_actor.h"
#include "m1/field_fishing.h"
#include "m1/field_fog.h"
#include "m1/field_g3d.h"
#include "m1/field_move.h"
#include "m1/field_move_event.h"
#include "m1/field_particle.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"
#include "m1/particle.h"
#include "m1/snd.h"
#include "m1/g3d_sys.h"
#include "m1/g3d_text_draw.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/game_data.h"
#include "m1/vosk_voice.h"
#include "m1/vsk.h"
#include "g3d/g3d_res.h"
#include "gx/gx_queue.h"
#include "gx/gx_vram.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_field_encount_test {
extern bool gChainOn;
}

namespace m1_field_3d_cutin_test {

struct Transfer {
  u32 kind, to;
  std::vector<u8> bytes;
};
struct Text {
  std::string texture;
  std::vector<u16> chars;
  s32 x;
  u16 colours[3];
};
std::vector<Text> gTexts;
constexpr u32 kBankD = 3;  // the capture's bank, by its number
bool gWatchTransfers = false;
bool gPaintCapture = false;
std::vector<Transfer> gTransfers;

}  // namespace m1_field_3d_cutin_test

extern "C" BOOL __real_QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dst, const void *src, u32 size);
extern "C" BOOL __wrap_QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dst, const void *src, u32 size) {
  using namespace m1_field_3d_cutin_test;
  if (gWatchTransfers && src) gTransfers.push_back({type, dst, std::vector<u8>((const u8 *)src, (const u8 *)src + size)});
  return __real_QVS_GfdRegisterNewVramTransferTask(type, dst, src, size);
}

extern "C" BOOL
__real__ZN3kmv26G3DTextDraw_CreateResourceEPNS_10QJL_G3DResEPKcPKvS3_PKNS_10QJL_StrBufEiittPNS_20G3DTextDrawPlacementE(
    QJL_G3DRes *, const char *, const void *, const char *, const QJL_StrBuf *, s32, s32, u16, HeapID,
    G3DTextDrawPlacement *);
extern "C" BOOL
__wrap__ZN3kmv26G3DTextDraw_CreateResourceEPNS_10QJL_G3DResEPKcPKvS3_PKNS_10QJL_StrBufEiittPNS_20G3DTextDrawPlacementE(
    QJL_G3DRes *res, const char *texture, const void *palette, const char *paletteName, const QJL_StrBuf *text, s32 x,
    s32 y, u16 colour, HeapID heap, G3DTextDrawPlacement *out) {
  using namespace m1_field_3d_cutin_test;
  if (gWatchTransfers) {
    Text t{texture ? texture : "", {}, x, {0, 0, 0}};
    for (const u16 *c = text ? QJL_StrBufGetStringPtr((QJL_StrBuf *)text) : nullptr; c && *c != 0xFFFF; c++)
      t.chars.push_back(*c);
    if (palette) std::memcpy(t.colours, palette, sizeof t.colours);
    gTexts.push_back(t);
  }
  return __real__ZN3kmv26G3DTextDraw_CreateResourceEPNS_10QJL_G3DResEPKcPKvS3_PKNS_10QJL_StrBufEiittPNS_20G3DTextDrawPlacementE(
      res, texture, palette, paletteName, text, x, y, colour, heap, out);
}

namespace m1_field_3d_cutin_test {

// What one cut-in event showed while it ran.
struct CutinSeen {
  u32 type = 0;
  std::vector<s32> fadeMasks;   // each fade's mask as the cut-in chained it
  std::vector<s32> fadeStarts;  // and its start level
  bool capturedOnLayer2 = false, effectMode = false, frozen = false;
  u32 playbackFrames = 0;
  std::vector<u32> sounds;
  std::vector<Transfer> transfers;  // queued while it ran
  std::vector<Text> texts;          // painted while it ran
  u32 texAt = 0, plttAt = 0;        // its scene's first texture and palette
  s32 depth = 0;                    // the scene's translation in Z while it played
  u8 cameraSelect = 0;
  u32 firstEmitterFrame = 0, lastEmitterFrame = 0;
  bool partsDoneAtEnd = false;
  s32 endFade = 0;                  // the fade the scene's end set
  int fogBefore = -1, fogAfter = -1;  // the field fog's state before and after
  std::vector<u16> captured, shown;  // bank D before and after the graphics load
  u32 cryFrame = 0;                 // the first playback frame a cry is heard in
  bool cryAtEnd = false;            // one still heard as the scene ended
};

class CutinRun : public m1test::FieldRunTest {
 protected:
  static GameEvent *CutinEvent(GSYS *gsys) {
    for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = e->returnEvent)
      if (e->callback == EventFieldEffect_Callback) return e;
    return nullptr;
  }
  // Watches every cut-in event of the game system after start(gsys) on the
  // field until no event runs.
  static std::vector<CutinSeen> Watch(const std::function<void(GSYS *)> &start,
                                      const std::vector<romfix::Bytes> &save = m1test::SavedGame()) {
    std::vector<CutinSeen> seen;
    gWatchTransfers = true;
    GSYS *system = nullptr;
    GameEvent *current = nullptr, *lastFade = nullptr;
    bool over = false;
    size_t soundsBefore = 0;
    int lastFadeState = -1;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          m1_print_stream_test::g_sounds.clear();
          start(gsys);
        },
        0,
        [&] {
          if (!system || over) return over;
          const auto &sounds = m1_print_stream_test::g_sounds;
          GameEvent *now = GSYS_GetNowEvent(system);
          GameEvent *cutin = now ? CutinEvent(system) : nullptr;
          if (cutin != current && cutin) {
            seen.push_back({});
            seen.back().type = ((Fld3DCiEventWork *)cutin->work)->cutin->type;
            soundsBefore = sounds.size();
            gTransfers.clear();
            gTexts.clear();
          }
          current = cutin;
          // A cut-in waits for the music's loader thread, which a loaded
          // machine can hold up for any number of frames: it is waited for
          // here, so those frames don't count.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
          while (cutin && now == cutin && cutin->state == 6 && QJL_SndIsLoadThreadRunning() &&
                 std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (cutin) {
            CutinSeen &s = seen.back();
            Field *field = (Field *)GSYS_GetField(system);
            Fld3DCi *c = ((Fld3DCiEventWork *)cutin->work)->cutin;
            const bool fading = now->returnEvent == cutin && (now->callback == EventFieldEffectFadeOut_Callback ||
                                                              now->callback == EventFieldEffectFadeIn_Callback ||
                                                              now->callback == EventFieldEffectFadeInArrival_Callback);
            // Fade events may reuse one another's block: a fade is set when one enters its wait.
            if (fading && now->state == 1 && !(lastFade == now && lastFadeState == 1)) {
              s.fadeMasks.push_back(sFadeMgr->mask);
              s.fadeStarts.push_back(sFadeMgr->startLevel);
            }
            lastFade = fading ? now : nullptr;
            lastFadeState = fading ? now->state : -1;
            s.capturedOnLayer2 = s.capturedOnLayer2 || (c->captureDone && (GXi_Reg16(GX_REG_BG0CNT + 4) & 0x4084) == 0x4084);
            s.effectMode = s.effectMode || Field_GetRenderMode(field) == FIELD_RENDER_FIELD_EFFECT;
            s.frozen = s.frozen || field->effectRunning;
            if (now == cutin && (cutin->state == 7 || cutin->state == 8)) s.playbackFrames = c->frame;
            s.sounds.assign(sounds.begin() + (long)soundsBefore, sounds.end());
            s.transfers = gTransfers;
            s.texts = gTexts;
            if (QJL_G3DRes *res = Fld3DCi_GetSceneResource(c, 0)) {
              const G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
              s.texAt = (tex->texKey & 0xFFFF) * 8;
              s.plttAt = (tex->plttKey & 0xFFFF) * 8;
            }
            if (now == cutin && cutin->state == 7) {
              s.depth = c->status.trans.z;
              s.cameraSelect = c->cameraSelect;
              const u32 emitters = c->particles ? Particle_GetEmitterCount(c->particles) : 0;
              if (emitters && !s.firstEmitterFrame) s.firstEmitterFrame = c->frame;
              if (emitters) s.lastEmitterFrame = c->frame;
            }
            if (now == cutin && cutin->state == 7 && c->controlStep == 1 && !s.endFade) s.endFade = sFadeMgr->mask;
            if (s.fogBefore < 0 && field->fog) s.fogBefore = field->fog->enabled;
            if (now == cutin && cutin->state >= 9 && field->fog) s.fogAfter = field->fog->enabled;
            u16 *bankD = (u16 *)GXi_SimVramBankHome(kBankD);
            if (now == cutin && cutin->state == 4 && s.captured.empty()) {
              // The headless machine captures no picture: the case stands one in.
              if (gPaintCapture)
                for (u32 i = 0; i < 256 * 192; i++) bankD[i] = (u16)(i * 0x1357u);
              s.captured.assign(bankD, bankD + 256 * 192);
            }
            if (now == cutin && cutin->state == 5 && s.shown.empty()) s.shown.assign(bankD, bankD + 256 * 192);
            if (now == cutin && cutin->state == 7 && !s.cryFrame && VoskVoice_IsPlayingAny()) s.cryFrame = c->frame;
            if (now == cutin && cutin->state == 8) s.cryAtEnd = VoskVoice_IsPlayingAny();
            if (now == cutin && cutin->state == 8) s.partsDoneAtEnd = c->particlesDone && c->actor0Done && c->actor1Done;
          }
          if (!now) over = true;
          return over;
        },
        save);
    gWatchTransfers = false;
    return seen;
  }
};

// Fly's take-off fades to white, hides the player and plays its cues at
// frames 1 and 3; the arrival skips the fade-out, fades in from black on
// both screens, never plays cues at frame 0 or after it, and leaves the
// player shown facing down on a field that draws its map again, its fog as
// it was.
TEST_F(CutinRun, FlyPlaysTheTakeOffAndTheArrivalOverTheCapture) {
  bool female = false;
  u32 zone = 0, mode = 99;
  s32 facing = -1;
  bool shown = false, running = true;
  u16 bg2 = 0;
  const std::vector<CutinSeen> seen = Watch([&](GSYS *gsys) {
    Field *field = (Field *)GSYS_GetField(gsys);
    female = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys))) != 0;
    FieldMoveContext context;
    CalcPlayerActionPossibilities(field, &context);
    FieldMoveUse use;
    HiddenEventArgs_Set(&use, 0, FIELD_MOVE_FLY, m1kit::kZoneB);
    GSYS_SetNowEvent(gsys, CreateHidenEvent(FIELD_MOVE_FLY, &use, &context));
  });
  GSYS *gsys = PortTest_EntryGameSystem;
  if (Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr) {
    zone = Field_GetPlayerStateZoneID(field);
    FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
    facing = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
    shown = !IsActorHidden(a);
    mode = Field_GetRenderMode(field);
    running = field->effectRunning;
    bg2 = GXi_Reg16(GX_REG_BG0CNT + 4);
  }
  RestoreMachine();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, female ? (u32)FLY_CUTIN_FEMALE_OUT : (u32)FLY_CUTIN_MALE_OUT);
  EXPECT_EQ(seen[1].type, female ? (u32)FLY_CUTIN_FEMALE_IN : (u32)FLY_CUTIN_MALE_IN);
  EXPECT_EQ(seen[0].fadeMasks, (std::vector<s32>{FADE_MAIN_WHITE, FADE_MAIN_WHITE}));
  EXPECT_EQ(seen[0].fadeStarts, (std::vector<s32>{0, 16}));
  EXPECT_EQ(seen[1].fadeMasks, (std::vector<s32>{FADE_MAIN_BLACK | FADE_SUB_BLACK}));
  EXPECT_EQ(seen[1].fadeStarts, (std::vector<s32>{16}));
  for (const CutinSeen &s : seen) {
    SCOPED_TRACE(s.type);
    EXPECT_TRUE(s.capturedOnLayer2);
    EXPECT_TRUE(s.effectMode);
    EXPECT_TRUE(s.frozen);
    // The box's animation runs its frames once.
    EXPECT_EQ(s.playbackFrames, m1kit::kG3dAnimFrames);
    // Fog comes back as the zone had it: these zones have none.
    EXPECT_EQ(s.fogBefore, 0);
    EXPECT_EQ(s.fogAfter, s.fogBefore);
  }
  // The kit's cues are the boy's.
  ASSERT_FALSE(female);
  EXPECT_EQ(seen[0].sounds, (std::vector<u32>{m1kit::kCutinSe, m1kit::kCutinSe + 1}));
  EXPECT_EQ(seen[1].sounds, (std::vector<u32>{}));
  EXPECT_EQ(zone, m1kit::kZoneB);
  EXPECT_EQ(facing, 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(mode, (u32)FIELD_RENDER_MAP);
  EXPECT_FALSE(running);
  EXPECT_EQ(bg2 & ~0x43, 0x1F18);
}

// Bytes `row` of character `c` of the pattern tiles, as a 4-bit linear
// bitmap `across` characters wide holds them at character (r, col).
static void ExpectCharAt(const std::vector<u8> &linear, u32 across, u32 r, u32 col, const romfix::Bytes &tiles,
                         u32 c) {
  for (u32 y = 0; y < 8; y++)
    for (u32 k = 0; k < 4; k++)
      ASSERT_EQ(linear[(r * 8 + y) * across * 4 + col * 4 + k], tiles[c * 32 + y * 4 + k])
          << "character " << c << " at (" << r << ", " << col << ") row " << y;
}

// Sweet scent from a party slot shows creature 1's picture: its four blocks
// land centred in the first texture, two characters in from the corner,
// with its palette; its cry starts on the 5th frame and the scene waits
// for it and its parts.
TEST_F(CutinRun, TheCreatureCutInPaintsThePartyCreatureCentred) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &party = save[26];
  m1test::SavePut32(party, 4, 1);
  const romfix::Bytes r = m1kit::KitPartyVsk(1, 5, 7, 0x100, 1, 0);
  std::copy(r.begin(), r.end(), party.begin() + 8);
  party[8 + PARTYVSK_SIZE * PARTY_SLOTS] |= 1;
  m1_field_encount_test::gChainOn = true;
  const std::vector<CutinSeen> seen = Watch(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        SetNowWeather(GSYS_GetGameData(gsys), 1);
        GSYS_SetNowEvent(gsys, EventSweetScent_CreateFromPartySlot(gsys, field, 0));
      },
      save);
  m1_field_encount_test::gChainOn = false;
  RestoreMachine();
  ASSERT_EQ(seen.size(), 1u);
  const CutinSeen &s = seen[0];
  EXPECT_EQ(s.type, (u32)FLD3DCI_TYPE_VOSK_SPRITE);
  EXPECT_TRUE(s.partsDoneAtEnd);
  EXPECT_EQ(s.cryFrame, (u32)FLD3DCI_CRY_DELAY);
  EXPECT_FALSE(s.cryAtEnd) << "the scene waits for the cry";
  ASSERT_EQ(s.transfers.size(), 2u);
  EXPECT_EQ(s.transfers[0].kind, (u32)QVS_GFD_DST_3D_TEX_VRAM);
  EXPECT_EQ(s.transfers[0].to, s.texAt);
  ASSERT_EQ(s.transfers[0].bytes.size(), 8192u);
  const romfix::Bytes tiles = romfix::PatternTiles(144, m1kit::kCutinSpriteSeed);
  // {first stored character, columns, rows, top-left character in the texture}
  const u32 blocks[4][4] = {{0, 8, 8, 2}, {64, 4, 8, 10}, {96, 8, 4, 2}, {128, 4, 4, 10}};
  const u32 tops[4] = {2, 2, 10, 10};
  for (u32 b = 0; b < 4; b++)
    for (u32 row = 0; row < blocks[b][2]; row++)
      for (u32 col = 0; col < blocks[b][1]; col++)
        ExpectCharAt(s.transfers[0].bytes, 16, tops[b] + row, blocks[b][3] + col, tiles,
                     blocks[b][0] + row * blocks[b][1] + col);
  // The frame round the picture stays clear.
  EXPECT_TRUE(std::all_of(s.transfers[0].bytes.begin(), s.transfers[0].bytes.begin() + 16 * 64,
                          [](u8 v) { return v == 0; }));
  EXPECT_EQ(s.transfers[1].kind, (u32)QVS_GFD_DST_3D_TEX_PLTT);
  EXPECT_EQ(s.transfers[1].to, s.plttAt);
  ASSERT_EQ(s.transfers[1].bytes.size(), 32u);
  EXPECT_EQ(s.transfers[1].bytes[2] | s.transfers[1].bytes[3] << 8, 0x101) << "the creature's colour 1";
}

// A battle cut-in with a portrait paints its background, its message, the
// boy's portrait and his name into the scene, stands it 700 units back
// before the flat camera and ends in the fade its flag asks for; one
// without a portrait paints nothing. The records are read only while overlay 74 is in.
TEST_F(CutinRun, TheBattleCutInPaintsItsPicturesAndEndsInItsFade) {
  const struct {
    u32 record;
    s32 fade;
    u32 type;
    size_t transfers;
    s32 depth;
    s32 endFade;
  } cases[] = {{0, 1, 13, 4, -700 * 4096, FADE_MAIN_WHITE | FADE_SUB_WHITE},
               {1, 0, 14, 0, 0, FADE_MAIN_BLACK | FADE_SUB_BLACK}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.record);
    u32 typeAfter = 0, typeInside = 0, typePast = 0;
    std::vector<u16> name;
    const std::vector<CutinSeen> seen = Watch([&](GSYS *gsys) {
      Field *field = (Field *)GSYS_GetField(gsys);
      const u16 *n = GetPlayerName((PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys)));
      for (u32 i = 0; i < PLAYER_NAME_CHARS && n[i] != 0xFFFF; i++) name.push_back(n[i]);
      GSYS_SetNowEvent(gsys, EventFieldEffect_CreateBattleCutin(gsys, Field_Get3DCi(field), c.record, c.fade));
      typeAfter = BattleCutin_GetRecord(c.record).type;
      QJL_OvlLoad(FLD3DCI_BATTLE_OVERLAY);
      typeInside = BattleCutin_GetRecord(c.record).type;
      typePast = BattleCutin_GetRecord(BATTLE_CUTIN_RECORDS).type;
      QJL_OvlUnload(FLD3DCI_BATTLE_OVERLAY);
    });
    RestoreMachine();
    EXPECT_EQ(typeAfter, (u32)BATTLE_CUTIN_NONE) << "overlay 74 is out again";
    EXPECT_EQ(typeInside, c.type);
    EXPECT_EQ(typePast, (u32)BATTLE_CUTIN_NONE);
    ASSERT_EQ(seen.size(), 1u);
    const CutinSeen &s = seen[0];
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.cameraSelect, 2);
    EXPECT_EQ(s.depth, c.depth);
    EXPECT_EQ(s.endFade, c.endFade);
    ASSERT_EQ(s.transfers.size(), c.transfers);
    if (!c.transfers) {
      EXPECT_TRUE(s.texts.empty());
      continue;
    }
    // Message 1, then the player's name right-aligned to x 60, both in white on clear.
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0].chars, (std::vector<u16>{'V', 'S'}));
    EXPECT_EQ(s.texts[0].x, 0);
    EXPECT_EQ(s.texts[1].chars, name);
    EXPECT_GT(s.texts[1].x, 0);
    EXPECT_LT(s.texts[1].x, 60);
    for (const Text &t : s.texts) {
      EXPECT_EQ(t.texture, "tex");
      EXPECT_EQ(t.colours[1], 0x7FFF);
      EXPECT_EQ(t.colours[2], 0);
    }
    // Background: characters of file 2, palette file 3; the portrait: file 0 with palette 22.
    const u32 files[2][2] = {{2, 3}, {0, 22}};
    for (u32 p = 0; p < 2; p++) {
      SCOPED_TRACE(p);
      const Transfer &t = s.transfers[2 * p], &colours = s.transfers[2 * p + 1];
      EXPECT_EQ(t.kind, (u32)QVS_GFD_DST_3D_TEX_VRAM);
      EXPECT_EQ(t.to, s.texAt);
      ASSERT_EQ(t.bytes.size(), 8192u);
      const romfix::Bytes tiles = romfix::PatternTiles(256, 3 + files[p][0]);
      for (u32 ch : {0u, 17u, 255u}) ExpectCharAt(t.bytes, 16, ch / 16, ch % 16, tiles, ch);
      EXPECT_EQ(colours.kind, (u32)QVS_GFD_DST_3D_TEX_PLTT);
      EXPECT_EQ(colours.to, s.plttAt);
      ASSERT_EQ(colours.bytes.size(), 32u);
      EXPECT_EQ(colours.bytes[0] | colours.bytes[1] << 8, (int)(files[p][1] * 0x21));
    }
  }
}

// One emitter (started after its delay) and a second actor without
// animations: the scene outlasts actor 0's animation until the particles
// are gone.
TEST_F(CutinRun, OneEmitterAndAnUnanimatedSecondActorEndWithTheParticles) {
  const std::vector<CutinSeen> seen = Watch([](GSYS *gsys) {
    Field *field = (Field *)GSYS_GetField(gsys);
    GSYS_SetNowEvent(gsys, EventFieldEffect_Create(gsys, Field_Get3DCi(field), m1kit::kCutinEmitterType));
  });
  RestoreMachine();
  ASSERT_EQ(seen.size(), 1u);
  const CutinSeen &s = seen[0];
  EXPECT_EQ(s.firstEmitterFrame, m1kit::kCutinEmitterDelay);
  EXPECT_GT(s.lastEmitterFrame, m1kit::kG3dAnimFrames);
  EXPECT_EQ(s.playbackFrames, s.lastEmitterFrame + 1);
  EXPECT_TRUE(s.partsDoneAtEnd);
}

// Type 17 takes the leaving person off the field; an id nobody has
// deletes nothing and the cut-in still plays.
TEST_F(CutinRun, TheFlyingCharacterLeavesTheField) {
  for (u32 id : {(u32)m1kit::kZoneAWatcher.uniqueId, 999u}) {
    SCOPED_TRACE(id);
    bool there = true;
    const std::vector<CutinSeen> seen = Watch(
        [&](GSYS *gsys) {
          Field *field = (Field *)GSYS_GetField(gsys);
          GSYS_SetNowEvent(gsys, EventFieldEffect_CreateVaetheFly(gsys, Field_Get3DCi(field), id));
        },
        SavedGameWithWatcher());
    if (GSYS *gsys = PortTest_EntryGameSystem) there = Watcher((Field *)GSYS_GetField(gsys)) != nullptr;
    RestoreMachine();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, (u32)FLD3DCI_TYPE_VAETHE_FLY);
    EXPECT_EQ(there, id == 999u);
  }
}

// A cut-in needs the field's object, a type inside the table and at least
// its room on heap 21; of four animation ids only the three the resource
// list holds are counted.
TEST_F(CutinRun, CreationNeedsTheTypesRoomAndCountsThreeAnimations) {
  bool ran = false;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        ran = true;
        Fld3DCi *cutin = Field_Get3DCi((Field *)GSYS_GetField(gsys));
        ASSERT_NE(cutin, nullptr);
        EXPECT_EQ(EventFieldEffect_Create(gsys, nullptr, 0), nullptr);
        EXPECT_EQ(EventFieldEffect_Create(gsys, cutin, FLD3DCI_TYPES), nullptr);
        const u32 room = QJL_HeapGetHighestAllocatableSize(FLD3DCI_HEAP);
        field_effect_cutin_FIELD_EFFECT_HEAP_SIZE[5] = room + 1;
        EXPECT_EQ(EventFieldEffect_Create(gsys, cutin, 5), nullptr);
        field_effect_cutin_FIELD_EFFECT_HEAP_SIZE[5] = room;
        GameEvent *fits = EventFieldEffect_Create(gsys, cutin, 5);
        EXPECT_NE(fits, nullptr);
        if (fits) GameEvent_Free(fits);
        Fld3DCiSceneSetup setup;
        Fld3DCi_LoadG3DSceneSetup(&setup, m1kit::kCutinFourAnimsType, FLD3DCI_HEAP);
        EXPECT_EQ(setup.animCount[0], 3);
        EXPECT_EQ(setup.scene.resCount, 4);
        ASSERT_EQ(setup.scene.actorCount, 1);
        EXPECT_EQ(setup.scene.actors[0].anmCount, 3);
        for (u32 a = 0; a < 3; a++) EXPECT_LT(setup.scene.actors[0].anms[a].resIdx, setup.scene.resCount);
        Fld3DCi_FreeG3D(cutin, &setup);
      },
      0);
  RestoreMachine();
  EXPECT_TRUE(ran);
}

// A type whose setup asks for it shows the capture dimmed; others as captured.
TEST_F(CutinRun, TheCaptureIsDimmedWhenTheSetupAsks) {
  for (u32 type : {m1kit::kCutinDimType, 0u}) {
    SCOPED_TRACE(type);
    gPaintCapture = true;
    const std::vector<CutinSeen> seen = Watch([&](GSYS *gsys) {
      Field *field = (Field *)GSYS_GetField(gsys);
      GSYS_SetNowEvent(gsys, EventFieldEffect_Create(gsys, Field_Get3DCi(field), type));
    });
    gPaintCapture = false;
    RestoreMachine();
    ASSERT_EQ(seen.size(), 1u);
    const CutinSeen &s = seen[0];
    ASSERT_EQ(s.captured.size(), s.shown.size());
    ASSERT_FALSE(s.captured.empty());
    std::vector<u16> expected = s.captured;
    if (type == m1kit::kCutinDimType) EventFieldEffect_DimCaptureColor(expected.data(), (u32)expected.size());
    EXPECT_EQ(s.shown, expected);
  }
}

// The dimmed capture halves each 5-bit channel and keeps the top bit.
TEST(CutinDim, EachChannelIsHalvedAndTheTopBitKept) {
  // {colour, dimmed}
  const u16 cases[][2] = {{0x7FFF, 0x3DEF}, {0xFFFF, 0xBDEF}, {0x0001, 0x0000}, {0x8000, 0x8000},
                          {0x001F | 0x03E0, 0x000F | 0x01E0}, {0x7C00, 0x3C00}};
  for (const auto &c : cases) {
    u16 v = c[0];
    EventFieldEffect_DimCaptureColor(&v, 1);
    EXPECT_EQ(v, c[1]) << std::hex << c[0];
  }
}

}  // namespace m1_field_3d_cutin_test
