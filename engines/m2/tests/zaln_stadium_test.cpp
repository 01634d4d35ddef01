// The tournament stadium through the real field: the kit's stadium zone
// plays its opening show into the looped display, switches lights and
// crowds, shows the portrait boards with the trainers' portraits in
// texture memory, loads cut-ins into their own scene row, and its end
// leaves no running task holding the freed work.
#include <cstring>
#include <string>

#include "gym_zone_fixture.h"

#include "g3d/g3d_res.h"
#include "gx/gx_queue.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "m2/field_task.h"
#include "m2/g3d_object.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/zaln.h"

namespace zaln_stadium_test {

using namespace QZ_NS;

// The stadium's zone number; the tests below enter it through EnterZone or the shared fixture's
// helpers.
constexpr u32 kStadiumZone = 326;
// A portrait takes 32 rows of 16 bytes, 512 in all, so the first starts right after the three
// 512-byte name textures (3 * 512 = 1536) and the second at 1536 + 512 = 2048.
constexpr u32 kFace0 = 1536, kFace1 = 2048;  // the board's portrait textures, bytes into its images
// A palette is 16 colours of 2 bytes, 32 bytes, so these are the second and third palettes counted
// from the start of the board's palette block.
constexpr u32 kFace0Pltt = 32, kFace1Pltt = 64;
// At 4 bits a texel, 64 x 16 texels fill 512 bytes, hence the step between the labels.
constexpr u32 kNameTex[3] = {0, 512, 1024};  // 64 x 16 each
// The kit's portrait bytes have both nibbles between 1 and 4 (0x11 to 0x44), so 0x5A cannot be
// mistaken for portrait data.
constexpr u8 kMark = 0x5A;

// Fixture for the stadium zone. The short helpers read an actor's state by slot and actor number,
// with slot 0 for the stadium's own objects and slot 2 for a cut-in. The Board helpers turn the
// texture block's keys into addresses, so the tests compare what really reached texture and
// palette memory.
class Stadium : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    // An archive already present at its path is kept; the others are taken from the kit.
    for (const char *a : {"a/2/6/3", "a/2/9/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVS_GfdInitVramTransferManager(transfers_, 16);  // the game's start makes it
  }
  void TearDown() override {
    // The manager was handed an array that lives in this fixture, so it is given null before the
    // fixture goes away.
    QVS_GfdInitVramTransferManager(nullptr, 0);
    GymZone::TearDown();
  }
  GfdVramTransferTask transfers_[16] = {};
  FieldExpObjAnm *Anm(Field *f, u32 slot, u32 actor, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), slot, actor, anm); }
  bool Hidden(Field *f, u32 actor, u32 slot = 0) { return FieldExpObj_IsActorHidden(Set(f), slot, actor); }
  // True when the animation exists, is bound and is not paused; a missing animation therefore
  // counts as not bound.
  bool Bound(Field *f, u32 actor, u32 anm, u32 slot = 0) {
    FieldExpObjAnm *a = Anm(f, slot, actor, anm);
    return a && a->bound && !a->paused;
  }
  // Bound comes first because it rules out a null animation before the looped flag is read.
  bool Looping(Field *f, u32 actor, u32 anm, u32 slot = 0) { return Bound(f, actor, anm, slot) && Anm(f, slot, actor, anm)->looped; }
  bool Done(Field *f, u32 actor, u32 anm, u32 slot = 0) { return FieldExpObjAnm_IsPlaybackFinished(Anm(f, slot, actor, anm)); }
  // Frames until `actor` shows (at most 60), each with its vertical
  // blank; the animation it waits for has finished by then.
  int FramesUntilShown(Field *f, u32 actor, u32 waitActor, u32 waitAnm, u32 slot = 0) {
    // Gives 0 if the actor already shows and 60 if it is still hidden at the limit. The loop tests
    // before each frame, so the count is the number of frames really run.
    int n = 0;
    for (; Hidden(f, actor, slot) && n < 60; n++) {
      Frames(1);
      // The test stands in for the vertical blank here: the transfers waiting in the queue are
      // carried out after the frame that may have added them.
      QVS_GfdDoVramTransfer();
    }
    EXPECT_TRUE(Done(f, waitActor, waitAnm, slot));
    return n;
  }
  // Texture and palette memory of the board's texture block, from the
  // block's own keys.
  static const G3dTextureBlock *Board(Field *f) {
    // The board's textures are reached through the model of actor 0 in slot 0, so that actor must
    // be loaded before any of the address helpers is used.
    QJL_G3DActor *a = FieldExpObj_GetActor(Field_GetExpObjSystem(f), 0, 0);
    return QJL_G3DResGetTexData(QJL_G3DMdlGetTexResource(QJL_G3DActorGetMdl(a)));
  }
  // The low four bits of the texture bank setting pick the table row whose start address the
  // offset is added to.
  static u8 *Tex(u32 at) { return sTexStartAddrTable[GX_GetBankForTex() & 0xF].start + at; }
  // The palette bank setting is shifted down by 4 to index its own table.
  static u8 *Pltt(u32 at) { return sTexPlttStartAddrTable[(GX_GetBankForTexPltt() >> 4) & 7] + at; }
  // The key's low 16 bits hold the address in units of 8 bytes: a value of 0x40 means byte 0x200.
  static u8 *BoardTex(Field *f, u32 at) { return Tex((Board(f)->texKey & 0xFFFF) * 8 + at); }
  static u8 *BoardPltt(Field *f, u32 at) { return Pltt((Board(f)->plttKey & 0xFFFF) * 8 + at); }
  // The portrait in texture order: texel row y, byte x comes from the
  // sheet's character (y / 8, x / 4), which the kit fills with its place.
  static void ExpectPortrait(const u8 *texels, const u8 *palette, u32 trainerClass, const char *what) {
    // Mismatches are counted so that a bad portrait gives one failure and not up to 512. Example:
    // row 9, byte 5 lies in character row 1, column 1, and must read 0x22.
    u32 wrong = 0;
    for (u32 y = 0; y < 32; y++)
      for (u32 x = 0; x < 16; x++) wrong += texels[16 * y + x] != (u8)((y / 8 + 1) << 4 | (x / 4 + 1));
    EXPECT_EQ(wrong, 0u) << what;
    ExpectPalette(palette, trainerClass, what);
  }
  static void ExpectPalette(const u8 *palette, u32 trainerClass, const char *what) {
    // Colours are stored low byte first, and the kit's colour n of class c is 0x100 * c + n: class
    // 2, colour 3 is 0x203, stored as 03 02.
    for (u32 n = 0; n < 16; n++) EXPECT_EQ(palette[2 * n] | palette[2 * n + 1] << 8, (int)(0x100 * trainerClass + n)) << what;
  }
  static u32 ScenesPlaced(Field *f) {
    u32 n = 0;
    // A scene slot is in use when its first resource is set; comparing this count before and after
    // a load shows whether an earlier scene was freed.
    for (const QJL_G3DSceneSlot &s : Field_GetExpObjSystem(f)->mgr->scenes) n += s.firstRes != QJL_G3D_SCENE_NONE;
    return n;
  }
};

TEST_F(Stadium, TheOpeningShowPlaysIntoTheLoopedDisplay) {
  Field *field = EnterZone(kStadiumZone);
  for (u32 a = 0; a < 15; a++) {
    EXPECT_TRUE(Hidden(field, a)) << a;
    // Actors 5 and 6, the show and the display that follows it, are the two set up without
    // culling.
    EXPECT_EQ(Set(field)->slots[0].actors[a].culling, a == 5 || a == 6 ? 0u : 1u) << a;
  }
  EXPECT_FALSE(Bound(field, 5, 0) || Bound(field, 11, 0));
  ASSERT_GE(Script(1), 0);  // the tournament system, then the show
  EXPECT_FALSE(Hidden(field, 5));
  EXPECT_TRUE(Hidden(field, 6));
  EXPECT_TRUE(Bound(field, 5, 0) && Bound(field, 5, 1));
  EXPECT_FALSE(Anm(field, 0, 5, 0)->looped);
  // Actor 6 takes over when animation 0 of actor 5 ends; animation 1 is still running then, as
  // checked below.
  FramesUntilShown(field, 6, 5, 0);
  EXPECT_TRUE(Hidden(field, 5));
  EXPECT_TRUE(Looping(field, 6, 0) && Looping(field, 6, 1));
  EXPECT_FALSE(Done(field, 5, 1)) << "the show's longer animation had not ended";
  Frames(40);
  EXPECT_FALSE(Hidden(field, 6)) << "the display keeps looping";
  EXPECT_TRUE(Hidden(field, 5));
  EXPECT_GE(Script(2), 0);
}

TEST_F(Stadium, LightPairsAndCrowdKinds) {
  Field *field = EnterZone(kStadiumZone);
  ZalnStadiumGimmick_SwitchLights(field, 1, 0);
  EXPECT_FALSE(Hidden(field, 7));
  EXPECT_TRUE(Hidden(field, 9));
  ZalnStadiumGimmick_SwitchLights(field, 0, 0);
  EXPECT_FALSE(Hidden(field, 9));
  EXPECT_TRUE(Hidden(field, 7));
  EXPECT_TRUE(Hidden(field, 8) && Hidden(field, 10)) << "the other pair untouched";
  // Any nonzero first argument acts as 1, and a nonzero second one picks the pair 8 and 10.
  ZalnStadiumGimmick_SwitchLights(field, 5, 3);
  EXPECT_FALSE(Hidden(field, 8));
  EXPECT_TRUE(Hidden(field, 10));

  const struct {
    u32 kind;
    std::string played;  // actors whose animations all start once
  } cases[] = {{0, "b"}, {1, "c"}, {2, "bcd"}, {3, "e"}, {4, ""}};
  for (const auto &c : cases) {
    // The zone is loaded afresh so that actors shown by the previous kind do not count for this
    // one.
    field = Reload(field);
    ZalnStadiumGimmick_PlayCrowd(field, c.kind);
    for (u32 actor = 11; actor <= 14; actor++) {
      // Letters stand for actors from 10 up: 'b' is 11, 'c' 12, 'd' 13 and 'e' 14, so "bcd" plays
      // 11, 12 and 13.
      const bool played = c.played.find((char)('a' + actor - 10)) != std::string::npos;
      const u32 anims = actor == 13 ? 1 : 3;
      EXPECT_EQ(!Hidden(field, actor), played) << "kind " << c.kind << " actor " << actor;
      for (u32 a = 0; a < anims; a++) {
        EXPECT_EQ(Bound(field, actor, a), played) << "kind " << c.kind << " actor " << actor << " animation " << a;
        if (played) {
          EXPECT_FALSE(Anm(field, 0, actor, a)->looped);
        }
      }
    }
  }
}

// The first column of any ink in a name texture, or 64 for none.
static u32 FirstInk(const u8 *texels) {
  u32 first = 64;
  // A row is 32 bytes, with the left texel of each pair in the low nibble. Texel x = 5 of row 1 is
  // the high nibble of byte 32 + 2 = 34.
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 64; x++)
      if ((texels[32 * y + x / 2] >> (x & 1 ? 4 : 0)) & 0xF) first = x < first ? x : first;
  return first;
}

TEST_F(Stadium, NamesGoToTheBoardsOfTheirModeCentredOnTheirLabels) {
  for (const char *a : {"a/0/2/3", "a/0/0/2"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  QJL_TextRndInit(0);  // the game's start makes the renderer
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 0, GAMESYS_HEAP);
  QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(msg, 0);
  const struct {
    u32 mode;
    bool inked[3];
  } cases[] = {{0, {true, true, false}}, {1, {false, false, true}}, {2, {false, false, true}}, {3, {false, false, false}}};
  // Kept across the modes, since no single mode inks all three labels.
  u32 left[3] = {};
  for (const auto &c : cases) {
    Field *field = EnterZone(kStadiumZone);
    // The boards are shown first so that finding them hidden afterwards proves SetNames hid them.
    for (u32 a = 0; a < 4; a++) FieldExpObj_SetActorHidden(Set(field), 0, a, FALSE);  // boards up
    // Cleared so that ink found later can come only from the call below.
    for (u32 l = 0; l < 3; l++) std::memset(BoardTex(field, kNameTex[l]), 0, 512);
    // Both sides get the same name, so its width is equal on every label and the first ink columns
    // can be compared.
    ZalnStadiumGimmick_SetNames(field, c.mode, name, name, 0, 0);
    for (u32 a = 0; a < 4; a++) EXPECT_TRUE(Hidden(field, a)) << "mode " << c.mode << " actor " << a;
    for (u32 l = 0; l < 3; l++) {
      const u32 ink = FirstInk(BoardTex(field, kNameTex[l]));
      EXPECT_EQ(ink < 64, c.inked[l]) << "mode " << c.mode << " label " << l;
      if (ink < 64) left[l] = ink;
    }
    Leave(field);
  }
  EXPECT_EQ(left[0], left[1]);
  EXPECT_EQ(left[2], left[0] + 7) << "label 2 is centred 7 pixels further right";
  QJL_StrBufFree(name);
  QJL_MsgDataFree(msg);
}

TEST_F(Stadium, TheTwoPortraitBoardShowsItsNamesAfterItsAnimationWithBothPortraitsDrawn) {
  Field *field = EnterZone(kStadiumZone);
  ZalnStadiumGimmick_SetNames(field, 7, nullptr, nullptr, 1, 2);  // no board's names, the classes kept
  ZalnStadiumGimmick_ShowPortraits(field, 3);
  EXPECT_TRUE(Looping(field, 4, 0)) << "the idle display";
  ZalnStadiumGimmick_ShowPortraits(field, 0);
  // Actor 1 carries the names and waits for animation 1 of actor 0, the board itself.
  const int frames = FramesUntilShown(field, 1, 0, 1);
  EXPECT_GE(frames, 4);
  EXPECT_TRUE(Hidden(field, 4) && Hidden(field, 3));
  EXPECT_TRUE(Looping(field, 0, 0));
  ExpectPortrait(BoardTex(field, kFace0), BoardPltt(field, kFace0Pltt), 1, "portrait 0");
  ExpectPortrait(BoardTex(field, kFace1), BoardPltt(field, kFace1Pltt), 2, "portrait 1");
  Frames(1);
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
}

TEST_F(Stadium, TheSinglePortraitBoardShowsItsNameAfterItsAnimation) {
  // Both single modes use actors 2 and 3 and draw the first class given to SetNames into the first
  // portrait texture.
  for (u32 mode : {1u, 2u}) {
    Field *field = EnterZone(kStadiumZone);
    ZalnStadiumGimmick_SetNames(field, 7, nullptr, nullptr, 3, 0);
    ZalnStadiumGimmick_ShowPortraits(field, 3);
    ZalnStadiumGimmick_ShowPortraits(field, mode);
    EXPECT_GE(FramesUntilShown(field, 3, 2, 1), 4) << mode;
    EXPECT_TRUE(Hidden(field, 4) && Hidden(field, 1)) << mode;
    EXPECT_TRUE(Looping(field, 2, 0)) << mode;
    ExpectPortrait(BoardTex(field, kFace0), BoardPltt(field, kFace0Pltt), 3, "portrait 2");
    Leave(field);
  }
}

TEST_F(Stadium, APortraitTheBoardHasNoTextureForLeavesTextureMemoryAlone) {
  u32 size = 0;
  auto *names = (char *)PORT_AssetTestFind("KXCO", "zaln_stadium_sFaceTexNames", &size);
  ASSERT_EQ(size, 48u);
  // The table holds three 16-byte names; this replaces the last, the one the single board looks
  // up. strncpy fills the rest of the 16 bytes with zeros, which also ends the name.
  std::strncpy(names + 32, "no_such_face", 16);
  Field *field = EnterZone(kStadiumZone);
  ZalnStadiumGimmick_SetNames(field, 7, nullptr, nullptr, 1, 0);
  // Marked after the zone has loaded its textures. The start of texture memory is marked as well
  // as the portrait, to catch a copy that falls back to offset 0.
  std::memset(Tex(0), kMark, 0x200);
  std::memset(BoardTex(field, kFace0), kMark, 0x200);
  testing::internal::CaptureStderr();
  ZalnStadiumGimmick_ShowPortraits(field, 1);
  Frames(1);
  QVS_GfdDoVramTransfer();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no_such_face"), std::string::npos) << err;
  u32 changed = 0;
  for (u32 i = 0; i < 0x200; i++) changed += (Tex(0)[i] != kMark) + (BoardTex(field, kFace0)[i] != kMark);
  EXPECT_EQ(changed, 0u);
  ExpectPalette(BoardPltt(field, kFace0Pltt), 1, "the palette still goes");
}

TEST_F(Stadium, ACutinLoadedTwiceReplacesTheFirstAndTheTwoPartOneStartsItsSecondActorLater) {
  Field *field = EnterZone(kStadiumZone);
  const u32 before = ScenesPlaced(field);
  ZalnStadiumGimmick_LoadPortraitScene(field, 0, 0);
  EXPECT_EQ(ScenesPlaced(field), before + 1);
  ASSERT_NE(FieldExpObj_GetActor(Set(field), 2, 0), nullptr);
  // Positions have 12 fraction bits, so 0x100000 is 256.
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 2, 0)->trans.x, 0x100000);
  EXPECT_TRUE(Bound(field, 0, 0, 2) && Bound(field, 0, 2, 2));
  EXPECT_FALSE(Hidden(field, 0, 2));
  ZalnStadiumGimmick_LoadPortraitScene(field, 1, 1);
  EXPECT_EQ(ScenesPlaced(field), before + 1) << "the first cut-in was freed";
  const VEC_Vec &at = FieldExpObj_GetActorMatrixPtr(Set(field), 2, 0)->trans;
  // With a last argument of 1 the cut-in stands 1 << 21, or 512 units, further along x: 256 + 512
  // = 768.
  EXPECT_EQ(at.x, (1 << 21) + 0x100000);
  EXPECT_EQ(at.z, 0x100000);
  EXPECT_EQ(Set(field)->slots[2].actors[0].culling, 1u);

  // Cut-in 20 has two actors. The second stays hidden with its animation unbound until animation 0
  // of the first ends, then starts its three animations once.
  ZalnStadiumGimmick_LoadPortraitScene(field, 20, 1);
  EXPECT_EQ(ScenesPlaced(field), before + 1);
  EXPECT_EQ(Set(field)->slots[2].actorCount, 2);
  EXPECT_TRUE(Hidden(field, 1, 2));
  EXPECT_FALSE(Bound(field, 1, 0, 2));
  FramesUntilShown(field, 1, 0, 0, 2);
  for (u32 a = 0; a < 3; a++) EXPECT_TRUE(Bound(field, 1, a, 2) && !Anm(field, 2, 1, a)->looped) << a;
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 2, 1)->trans.x, (1 << 21) + 0x100000);
  Frames(2);
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
}

// The end comes while the show plays and the board and cut-in tasks still
// run; the stadium is then set up again on the same field (its expanded
// objects stay): the old tasks must neither touch the freed work nor play
// the new stadium's boards.
TEST_F(Stadium, EndingDuringTheShowLeavesNoTaskOnTheFreedWork) {
  Field *field = EnterZone(kStadiumZone);
  ASSERT_GE(Script(1), 0);
  ZalnStadiumGimmick_SetNames(field, 7, nullptr, nullptr, 1, 2);
  ZalnStadiumGimmick_ShowPortraits(field, 0);
  ZalnStadiumGimmick_LoadPortraitScene(field, 20, 0);
  Frames(1);
  FieldTaskManager *tasks = Field_GetTaskManager(field);
  // The two are the board's task and the cut-in's; the show adds none to this count.
  ASSERT_EQ(FieldTaskManager_GetActiveTaskCount(tasks), 2);
  Field_TerminateGimmick(field);
  ZalnStadiumGimmick_PlayIntro(field);  // no work: nothing happens
  Field_InitGimmick(field);
  // Enough frames for a leftover task to act on the new stadium, where boards 0 and 1 must stay
  // hidden and unplayed.
  Frames(8);
  EXPECT_TRUE(FieldTaskManager_IsIdle(tasks));
  EXPECT_TRUE(Hidden(field, 0) && Hidden(field, 1));
  EXPECT_FALSE(Bound(field, 0, 0) || Bound(field, 0, 1)) << "the old board task played the new board";
  EXPECT_GE(Script(2), 0);
}

}  // namespace zaln_stadium_test
