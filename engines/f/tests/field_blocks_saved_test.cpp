// The watch, overworld state and overworld save blocks across a save to
// save.bin and a reload.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"

#include "f/minor_save_blocks.h"
#include "f/overworld_state.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/vosktch_save.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_blocks_saved_test {

using SavedFieldBlocks = ftest::SavedGameTest;

// Fills the watch, the overworld state and the saved map objects through their owners' functions,
// saves, wipes the watch and the state in memory, reloads, and reads everything back. Pointers
// taken before the reload are not used after it: each block is fetched again from the save that
// SaveData_Ptr gives.
TEST_F(SavedFieldBlocks, TheFieldBlocksComeBackThroughTheirOwnersAfterAReload) {
  Vosktch *watch = SaveData_GetVosktch(save_);
  Vosktch_Enable(watch);
  ASSERT_TRUE(Vosktch_RegisterApp(watch, 3));
  ASSERT_TRUE(Vosktch_RegisterApp(watch, 11));
  // One step makes app 3 current, although 11 was registered last; the reload must bring back 3.
  Vosktch_IncrementAppID(watch);
  Vosktch_SetStepCount(watch, 123456);
  Vosktch_SetScreenColor(watch, 6);
  Vosktch_SetAlarm(watch, 1, 7, 45);
  Vosktch_SetCalendarMark(watch, 9, 17);
  Vosktch_SetMapMarker(watch, 2, 140, 99);
  u8 art[VOSKTCH_DOT_ART_BYTES];
  // Neighbouring bytes differ (0xC3, 0xC2, 0xC1...), so a shifted or blank picture can't pass.
  for (u32 i = 0; i < sizeof art; i++) art[i] = (u8)(0xC3 ^ i);
  Vosktch_ModifyDotArtData(watch, art);
  Voskel z;
  Make(&z, fkit::kSpeciesForms, 20);
  Set(&z, VOSKEL_VALUE_FORM, (u8)1);
  // The watch's history is filled by this catch record, not by a watch call: form 1 comes back
  // below as icon 1 of entry 0.
  SaveData_UpdateCatchRecords(save_, &z);

  FieldOverworldState *state = SaveData_GetFieldOverworldState(save_);
  Location_InitFly(4, FieldOverworldState_GetPlayerLocation(state));
  Location back;
  Location_InitBlackOut(6, &back);
  FieldOverworldState_SetSpecialLocation(state, &back);
  FieldOverworldState_SetWeather(state, 3);
  // Spawn 6's blackout map is turned back into its warp id, so 6 is what the state must return.
  FieldOverworldState_SetBlackOutWarpId(state, (u16)GetMapBlackOutWarpId(fkit::KitSpawnLocation(6).blackOutMap));
  *FieldOverworldState_GetSafariBallCount(state) = 25;
  FieldOverworldState_GetPlayerData(state)->runningShoes = 1;
  FieldOverworldSave *objects = SaveData_GetFieldOverworldSave(save_);
  // The last slot gets 1, 2, 3..., so its byte 79 holds 80, while slot 0 is left alone and must
  // still read 0.
  for (u32 i = 0; i < SAVED_MAP_OBJECT_BYTES; i++) objects->objects[63][i] = (u8)(i + 1);

  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // With the live copies zeroed after the save, a reload that restored nothing would fail the
  // checks below.
  std::memset(SaveData_GetVosktch(save_), 0, sizeof(Vosktch));
  std::memset(SaveData_GetFieldOverworldState(save_), 0, sizeof(FieldOverworldState));
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  ASSERT_TRUE(SaveData_DataExists(save));

  watch = SaveData_GetVosktch(save);
  EXPECT_TRUE(Vosktch_IsEnabled(watch));
  EXPECT_TRUE(Vosktch_IsAppRegistered(watch, 11));
  EXPECT_EQ(Vosktch_CurrentAppID(watch), 3u);
  EXPECT_EQ(Vosktch_StepCount(watch), 123456u);
  EXPECT_EQ(Vosktch_CurrentScreenColor(watch), 6u);
  u32 hour, minute;
  Vosktch_AlarmTime(watch, &hour, &minute);
  EXPECT_TRUE(Vosktch_IsAlarmSet(watch));
  EXPECT_EQ(hour * 100 + minute, 745u);
  EXPECT_TRUE(Vosktch_CalendarMarked(watch, 9, 17));
  u8 x, y;
  Vosktch_MapMarkerPos(watch, 2, &x, &y);
  // Both coordinates in one number: 140 * 1000 + 99.
  EXPECT_EQ(x * 1000 + y, 140099);
  u8 out[VOSKTCH_DOT_ART_BYTES] = {};
  Vosktch_CopyDotArtData(watch, out);
  EXPECT_EQ(std::memcmp(art, out, sizeof art), 0);
  ASSERT_EQ(Vosktch_VoskelHistorySize(watch), 1u);
  u32 species, icon;
  Vosktch_VoskelHistorySpeciesAndIcon(watch, 0, &species, &icon);
  EXPECT_EQ(species, fkit::kSpeciesForms);
  EXPECT_EQ(icon, 1u);

  state = SaveData_GetFieldOverworldState(save);
  const Location *player = FieldOverworldState_GetPlayerLocation(state);
  EXPECT_EQ(player->mapId, fkit::KitSpawnLocation(4).flyMap);
  // A fly destination is a tile, not a warp, hence -1 here and the spawn's own x below.
  EXPECT_EQ(player->warpId, -1);
  EXPECT_EQ(player->x, fkit::KitSpawnLocation(4).flyX);
  EXPECT_EQ(FieldOverworldState_GetSpecialLocation(state)->z, fkit::KitSpawnLocation(6).blackOutZ);
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 3);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(state), 6);
  EXPECT_EQ(*FieldOverworldState_GetSafariBallCount(state), 25);
  EXPECT_EQ(FieldOverworldState_GetPlayerData(state)->runningShoes, 1);
  objects = SaveData_GetFieldOverworldSave(save);
  EXPECT_EQ(objects->objects[63][79], 80);
  EXPECT_EQ(objects->objects[0][0], 0);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_field_blocks_saved_test
