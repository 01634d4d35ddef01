// The smaller save blocks: mails and the mailbox, the shortcut slots. Then
// the kit's saved game continued: the blocks read back, changed, saved and
// read again.
#include <cstring>
#include <vector>

#include "m1_continued.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/mail_data.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/shortcut_save.h"

using namespace QZ_NS;

namespace m1_saved_blocks_test {

TEST(Mail, ResetDesignAndSentenceIndexes) {
  MailData mail;
  std::memset(&mail, 0x5A, sizeof mail);
  ResetMailData(&mail);
  EXPECT_FALSE(MailData_IsValid(&mail));
  EXPECT_EQ(MailData_GetDesign(&mail), 255u);
  EXPECT_EQ(MailData_GetStampWord(&mail), 0xFFFF);
  EXPECT_EQ(mail.untouched[0], 0x5A) << "bytes 24-29 stay";
  EXPECT_EQ(mail.name[7], 0xFFFF);
  MailData_SetDesign(&mail, 11);
  MailData_SetDesign(&mail, 12);
  EXPECT_EQ(MailData_GetDesign(&mail), 11u) << "12 is no design";
  EXPECT_TRUE(MailData_IsValid(&mail));
  QMSData s{1, 2, {3, 4}};
  MailData_SetMessage(&mail, &s, 2);
  MailData_SetMessage(&mail, &s, 3);  // ignored
  EXPECT_EQ(MailData_GetMessage(&mail, 2)->id, 2);
  EXPECT_EQ(MailData_GetMessage(&mail, 7), MailData_GetMessage(&mail, 0));
  EXPECT_NE(MailData_GetMessage(&mail, 0)->id, 2);

  MailBox box;
  MailBox_Init(&box);
  EXPECT_EQ(MailBox_GetFreeSlot(&box), 0);
  for (u32 i = 0; i < MAILBOX_MAILS; i++) MailBox_SetMail(&box, 0, i, &mail);
  MailBox_SetMail(&box, 0, 20, &mail);  // past the box
  EXPECT_EQ(MailBox_GetFreeSlot(&box), -1);
  EXPECT_EQ(MailBox_GetMail(&box, 0, 20), nullptr);
  MailBox_ResetMail(&box, 0, 4);
  EXPECT_EQ(MailBox_FindFree(&box, 4), -1);
  EXPECT_EQ(MailBox_FindFree(&box, 5), 4);
}

TEST(Shortcuts, RegisterUnregisterAndMove) {
  using V = std::vector<u32>;
  auto list = [](const ShortcutSave &s) {
    V v;
    for (u32 i = 0; i < ShortcutSave_GetShortcutCount(&s); i++) v.push_back(ShortcutSave_GetRegistItem(&s, i));
    return v;
  };
  auto start = [] {
    ShortcutSave s;
    ShortcutSave_Init(&s);
    for (u32 id : {3, 7, 9}) ShortcutSave_SetKeyItemRegistration(&s, id, TRUE);
    return s;
  };
  ShortcutSave s = start();
  ShortcutSave_SetKeyItemRegistration(&s, 7, TRUE);
  EXPECT_EQ(list(s), (V{3, 7, 9})) << "registered twice";
  EXPECT_EQ(s.spare, 25);
  ShortcutSave_SetKeyItemRegistration(&s, 3, FALSE);
  EXPECT_EQ(list(s), (V{7, 9}));
  EXPECT_EQ(ShortcutSave_GetRegistItem(&s, 2), 25u);
  EXPECT_FALSE(ShortcutSave_IsRegistered(&s, 3));

  struct Move {
    u32 id, position, slot;
    V after;
  } moves[] = {
      {3, 2, 1, {7, 3, 9}},      // the position counts after the removal
      {9, 0, 0, {9, 3, 7}},
      {3, 255, 2, {7, 9, 3}},    // appended
      {12, 255, 3, {3, 7, 9, 12}},
      {12, 1, 1, {3, 12, 7, 9}},
  };
  for (const Move &m : moves) {
    s = start();
    EXPECT_EQ(ShortcutSave_MoveItemToIndex(&s, m.id, m.position), m.slot) << m.id << " to " << m.position;
    EXPECT_EQ(list(s), m.after) << m.id << " to " << m.position;
  }
  ShortcutSave_Init(&s);
  for (u32 id = 0; id < 25; id++) ShortcutSave_SetKeyItemRegistration(&s, id, TRUE);
  EXPECT_EQ(ShortcutSave_MoveItemToIndex(&s, 24, 255), 24u);
  EXPECT_EQ(ShortcutSave_GetShortcutCount(&s), 25u);
}

struct BlocksRun {
  bool done = false;
  u32 saveResult = 0;
  s32 freeMail = 0;
  u32 mailDesign = 0, mailId = 0, copiedDesign = 0, badCopyDesign = 0;
  u32 shortcuts = 0, keptId = 0;
};
BlocksRun gRun;

int SeeTheBlocks(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *sc = GameData_GetSaveControl(gd);
  if (*seq == 0) {
    MailBox *box = MailBox_GetFromGameData(gd);
    gRun.freeMail = MailBox_GetFreeSlot(box);
    gRun.mailDesign = MailData_GetDesign(MailBox_GetMail(box, 0, 1));
    gRun.mailId = MailData_GetTrainerName(MailBox_GetMail(box, 0, 1))[0];
    MailData *copy = MailBox_CopyMail(box, 0, 1, 3);
    gRun.copiedDesign = MailData_GetDesign(copy);
    QJL_HeapFree(copy);
    copy = MailBox_CopyMail(box, 0, 25, 3);
    gRun.badCopyDesign = MailData_GetDesign(copy);
    QJL_HeapFree(copy);
    gRun.keptId = MailData_GetTrainerID(MailBox_GetMail(box, 0, 0));
    gRun.shortcuts = ShortcutSave_GetShortcutCount(SaveControl_GetShortcutSave(sc));
    if (gRun.saveResult == 0) {
      MailData mail;
      MailData_InitForPlayer(&mail, 4, gd);
      MailBox_SetMail(box, 0, 1, &mail);
      GameData_SetKeyItemRegistration(gd, 6, TRUE);
      GameData_SetKeyItemRegistration(gd, 2, TRUE);
      GameData_StartSave(gd);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    }
    gRun.done = true;
    return GAME_EVENT_FINISHED;
  }
  gRun.saveResult = GameData_UpdateSave(gd);
  if (gRun.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gRun.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSeeTheBlocks(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheBlocks, 0); }

using ContinuedBlocks = m1test::ContinuedGame;

TEST_F(ContinuedBlocks, TheSavedBlocksReadBackAndAreSavedAgain) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gRun = BlocksRun{};
  Continue(MakeSeeTheBlocks, [] { return gRun.done; });
  ASSERT_TRUE(gRun.done);
  ASSERT_EQ(gRun.saveResult, SAVE_STEP_DONE);
  EXPECT_EQ(gRun.freeMail, 1);
  EXPECT_EQ(gRun.keptId, 77u);
  EXPECT_EQ(gRun.mailDesign, 255u);
  EXPECT_EQ(gRun.badCopyDesign, 255u) << "a reset mail";
  EXPECT_EQ(gRun.shortcuts, 1u);

  RestoreMachine();
  const u32 saved = gRun.saveResult;
  gRun = BlocksRun{};
  gRun.saveResult = saved;
  Continue(MakeSeeTheBlocks, [] { return gRun.done; });
  ASSERT_TRUE(gRun.done);
  EXPECT_EQ(gRun.freeMail, 2);
  EXPECT_EQ(gRun.mailDesign, 4u);
  EXPECT_EQ(gRun.copiedDesign, 4u);
  EXPECT_EQ(gRun.mailId, 0x41u) << "the player's name";
  EXPECT_EQ(gRun.shortcuts, 3u);
}

}  // namespace m1_saved_blocks_test
