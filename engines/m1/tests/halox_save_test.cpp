// The hub's settings, phrases and skin picture, the options record and the
// link-player support record, over a new save of the game's start-up.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "m1/halox_save.h"
#include "m1/msgdata.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_halox_save_test {

// Calls the accessors directly and compares both what they return and the raw bytes they leave, so
// the stored layout is pinned along with the behaviour. Only the first case reads the save the
// base fixture builds; the others work on local buffers or on objects they create and free
// themselves. Several values are passed out of range on purpose, to show what is kept of them.
class HaloxSave : public m1test::NewSaveTest {};

TEST_F(HaloxSave, ANewSavesOptionsAndHub) {
  const Config *options = (const Config *)getTrainerDataBlkAddress(save_);
  EXPECT_EQ(options->options, 0x0201);
  EXPECT_EQ(Config_GetTextSpeed(options), 1u);
  EXPECT_EQ(Config_GetSaveBeforeIR(options), 1u);
  HaloxSettings *hub = HaloxSettings_GetFromSave(save_);
  EXPECT_EQ(HaloxSettings_GetPanelType(hub->panels, 0, 1), 1u);  // the kit's default grid
  EXPECT_TRUE(HaloxSettings_GetPanelLit(hub->panels, 0, 1));
  EXPECT_FALSE(HaloxSettings_IsOn(hub));
  // 7 reads back as 2, so a choice out of range is not kept; a plain two-bit mask would give 3.
  HaloxSettings_SetChoice(hub, 7);
  EXPECT_EQ(HaloxSettings_GetChoice(hub), 2u);
}

TEST_F(HaloxSave, PanelsInsideTheGridOnly) {
  u8 grid[40] = {};  // the grid and four bytes after it
  // The low four bits hold the type, and status 1 sets bit 7. The mark's bit depends on the type:
  // 0x40 for 1, 0x10 for 2, 0x20 for 3. Type 2 with both is 0x80 + 0x10 + 2 = 0x92; type 4 stores
  // neither.
  struct Case {
    u32 type, status;
    BOOL marked;
    u8 stored;
  } cases[] = {{2, 1, TRUE, 0x92}, {4, 1, TRUE, 4}, {1, 1, TRUE, 0xC1}, {3, 0, TRUE, 0x23}, {1, 2, FALSE, 1}};
  for (const Case &c : cases) {
    HaloxSettings_SetPanel(grid, 8, 3, c.type, c.status, c.marked);
    EXPECT_EQ(grid[8 * 4 + 3], c.stored) << c.type;
  }
  HaloxSettings_SetPanel(grid, 8, 3, 1, 0, TRUE);
  EXPECT_TRUE(HaloxSettings_TestPanelMark(grid, 8, 3, 1));
  EXPECT_FALSE(HaloxSettings_TestPanelMark(grid, 8, 3, 4));
  const std::vector<u8> before(grid, grid + 40);
  HaloxSettings_SetPanel(grid, 9, 0, 1, 1, TRUE);
  // Column 4 would land on byte 4, which is row 1, column 0, so the column needs its own bound.
  HaloxSettings_SetPanel(grid, 0, 4, 1, 1, TRUE);
  HaloxSettings_SetPanel(grid, 0, 0, 5, 1, TRUE);
  EXPECT_EQ(std::vector<u8>(grid, grid + 40), before);
  grid[9 * 4] = 0xFF;  // not a panel: what lies past the grid is never read
  EXPECT_EQ(HaloxSettings_GetPanelType(grid, 9, 0), 0u);
  EXPECT_FALSE(HaloxSettings_GetPanelLit(grid, 0, 4));
  std::vector<u8> picture(HALOX_PICTURE_SIZE, 0x55);
  std::memset(picture.data() + HALOX_PICTURE_PALETTE, 0, 32);
  EXPECT_FALSE(HaloxPictureSave_IsValid(picture.data()));
  // The last of the 32 palette bytes is enough, so the whole palette counts, while the 0x55 pixels
  // did not.
  picture[HALOX_PICTURE_PALETTE + 31] = 1;
  EXPECT_TRUE(HaloxPictureSave_IsValid(picture.data()));
}

TEST_F(HaloxSave, OptionsKeepTheirFieldsBits) {
  Config *c = Config_Create(0);
  // 0x13 is cut to 3, and bit 9 of the options word stays set.
  Config_SetTextSpeed(c, 0x13);
  EXPECT_EQ(Config_GetTextSpeed(c), 3u);
  EXPECT_EQ(c->options, 0x0203);
  Config_SetSoundFlags(c, 6);
  EXPECT_EQ(getSoundFlags(c), 2u);
  Config_SetHaloxOn(c, 3);
  EXPECT_EQ(Config_GetHaloxOn(c), 1u);
  Config_SetKanji(c, 1);
  EXPECT_EQ(QJL_MsgDataGetDefaultLangID(), 1);
  Config_SetKanji(c, 0);
  Config_ApplyMsgLanguage(c);
  EXPECT_EQ(QJL_MsgDataGetDefaultLangID(), 0);
  QJL_HeapFree(c);
}

TEST_F(HaloxSave, TheSupporterShownIsTheOneUsed) {
  CommPlayerSupport *s = CommPlayerSupport_Create(0);
  CommPlayerSupport_Init(s);
  EXPECT_EQ(s->supporter.language, 2);
  PlayerInfo first, second;
  PlayerInfo_Init(&first);
  PlayerInfo_Init(&second);
  setIDAsUInt(&first, 11);
  setIDAsUInt(&second, 22);
  CommPlayerSupport_SetSupporter(s, 1, &first);
  EXPECT_FALSE(CommPlayerSupport_HasUsedRecord(s));
  CommPlayerSupport_SetUsed(s);
  EXPECT_EQ(CommPlayerSupport_GetType(s), 3u);
  // Once the record is in use a new supporter is refused, so the shown id stays 11.
  CommPlayerSupport_SetSupporter(s, 2, &second);
  EXPECT_EQ(getTrainerID(CommPlayerSupport_GetShownSupporter(s)), 11u);
  CommPlayerSupport_EndBattle(s);
  EXPECT_EQ(CommPlayerSupport_GetType(s), 0u);
  EXPECT_TRUE(CommPlayerSupport_HasUsedRecord(s));
  CommPlayerSupport_Free(s);
  const u32 groups[3] = {4, 4, 4};
  CodeInParam *p = CodeInParam_Create(0, 0, 9, 12, groups);
  EXPECT_EQ(p->groups[3], 4u);
  EXPECT_EQ(p->text->capacity, 13);
  CodeInParam_Free(p);
}

} // namespace m1_halox_save_test
