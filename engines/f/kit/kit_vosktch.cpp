// The watch's kit: its shared tables (graphics task ids, the cover's
// layers, the counter's sprite, map positions, the luminance levels and
// icon sizes) and archive 12's shared members.
#include "fkit.h"

namespace fkit {


namespace {

// A 32 x 32 text screen of 16 colours.
Bytes WatchLayer(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  // Builds one 28-byte row that has to match the format "s32*2,u32*2,u8*8,u32" it is pushed under:
  // four words, eight single bytes, one closing word. The third word, 0x800, is the size of the
  // screen, 32 x 32 entries of two bytes each. Adding or dropping a byte here shifts the later
  // fields of each background template in this kit, as they are all made by this helper.
  Bytes b;
  Add32(b, 0), Add32(b, 0), Add32(b, 0x800), Add32(b, 0);
  // The screen base counts blocks of 0x800 bytes, so 7 stands for 0x3800, 5 for 0x2800 and 4 for
  // 0x2000. Two layers shown together need different screen bases, or they would read the same
  // map, while they may share a character base and so one tile sheet. The layer with the lower
  // priority number is drawn in front.
  b.insert(b.end(), {1, 0, screenBase, charBase, 0, priority, 0, 0});
  Add32(b, 0);
  return b;
}

// Appends the calculator's tables to `t`. The key rectangles in kKitCalculatorKeys are the one
// source for the button positions, the touch boxes and the size of the pressed looks, so moving or
// resizing a key there changes all three together.
void AddCalculatorTables(std::vector<Table> *t) {
  Bytes powers, tasks, places, hitboxes;
  uint64_t power = 1;
  // Writes 10^0 to 10^11 as pairs of words, low word first. The running power has to be 64 bits
  // wide because 10^10 no longer fits in 32: it comes out as low word 0x540BE400 and high word 2.
  // Up to 10^9 the high word is 0.
  for (uint32_t k = 0; k < 12; k++, power *= 10) Add32(powers, (uint32_t)power), Add32(powers, (uint32_t)(power >> 32));
  t->push_back({"calculator_value_powersOfTen", "u32*2", powers});
  // A task row is 12 bytes: id, pointer, size. The pointer and size are written as zero, so the
  // ids and their order are what this table carries. The row with id 0xFFFFFFFF closes the list,
  // and the other task tables of the kit end the same way.
  for (uint32_t id = 0; id <= 10; id++) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, 0);
  Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
  t->push_back({"calculator_graphics_sCalculatorTasks", "u32,ptr,u32", tasks});
  t->push_back({"calculator_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // A key is {column, row, width, height} in tiles of 8 pixels, and its touch box is {top, bottom,
  // left, right} in pixels with both ends included, hence the - 1. A key of {2, 3, 4, 4} would
  // give top 24, bottom 55, left 16, right 47. The bounds are cut to one byte, so a key must end
  // at or before tile 32, where the last pixel is 255.
  for (const auto &k : kKitCalculatorKeys) {
    places.insert(places.end(), std::begin(k), std::end(k));
    hitboxes.insert(hitboxes.end(), {(uint8_t)(k[1] * 8), (uint8_t)((k[1] + k[3]) * 8 - 1), (uint8_t)(k[0] * 8),
                                     (uint8_t)((k[0] + k[2]) * 8 - 1)});
  }
  t->push_back({"calculator_graphics_sButtonPositions", "u8*4", places});
  t->push_back({"calculator_Init.sButtonHitboxes", "u8*4", hitboxes});
  // These names are matched to kKitCalculatorKeys by index alone, so both lists must keep the same
  // order: entry 10 is the dot key and yields the table "calculator_graphics_sPressedDotTiles".
  // Reordering one of them would give a key the pressed look of another, and its size as well.
  static const char *const kPressed[17] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Dot", "Minus", "Plus",
                                           "Times", "Divide", "Equals", "Clear"};
  for (uint32_t key = 0; key < 17; key++) {
    Bytes look;
    // One u16 for each tile the key covers, width times height of them. A wider key such as 8 x 4
    // gets 32 entries where a 4 x 4 key gets 16, so the tables differ in length from key to key.
    for (uint32_t i = 0; i < (uint32_t)kKitCalculatorKeys[key][2] * kKitCalculatorKeys[key][3]; i++)
      Add16(look, KitCalculatorPressedTile(key, i));
    t->push_back({std::string("calculator_graphics_sPressed") + kPressed[key] + "Tiles", "u16", look});
  }
}

// Appends the memo pad's tables to `t`: its tasks, two background layers, the window over them,
// the touch boxes and the tool indicators' sprites.
void AddMemoPadTables(std::vector<Table> *t) {
  Bytes tasks, buttons, sprites;
  // The ids are listed one by one because they are not consecutive: 2 and 4 have no row. A
  // counting loop as used for the other apps would add rows for them.
  for (uint32_t id : {0u, 1u, 3u, 5u}) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, 0);
  Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
  t->push_back({"memo_pad_graphics_memoPadTasks", "u32,ptr,u32", tasks});
  // The paper (layer 6) and the drawing (layer 7) share one tile sheet:
  // the paper's tiles below 12, the window's from 12.
  t->push_back({"memo_pad_graphics_Task_DrawAppBackground.mainBgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // The window layer has its own screen at base 4, beside the paper's at base 5, and priority 2
  // against the paper's 3, which puts the drawing in front of the paper.
  t->push_back({"memo_pad_graphics_Task_DrawAppBackground.windowBgTemplate", "s32*2,u32*2,u8*8,u32",
                WatchLayer(4, 1, 2)});
  // Each element of the array becomes one byte, so the u16 that ends the row has to be present in
  // the array as two separate elements, not as one 16-bit value.
  t->push_back({"memo_pad_graphics_SetupWindow.windowTemplate", "u8*6,u16",
                Bytes(std::begin(kKitMemoPadWindow), std::end(kKitMemoPadWindow))});
  for (const auto &b : kKitMemoPadButtons) buttons.insert(buttons.end(), std::begin(b), std::end(b));
  t->push_back({"memo_pad_Init.sHitTableMemoPad", "u8*4", buttons});
  for (const auto &p : kKitMemoPadIndicators) {
    // Sprite positions are fixed-point numbers with 12 fraction bits, so a pixel value is shifted
    // left by 12: pixel 40 is stored as 0x28000. The two coordinates and the eight bytes after
    // them, a u16 and six u8, make a row of 16 bytes. The sprite tables further down use the same
    // layout.
    Add32(sprites, p[0] << 12), Add32(sprites, p[1] << 12);
    sprites.insert(sprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"memo_pad_graphics_SetupSprites.animationData", "s32*2,u16,u8*6", sprites});
}

// Appends the stopwatch's tables to `t`. Its task list differs from the other apps' in one point:
// the row of task 1 has a size that is not zero.
void AddStopwatchTables(std::vector<Table> *t) {
  Bytes tasks, sprites, looks;
  // Task 1 keeps its frame count, blink phase and look in 20 bytes.
  for (uint32_t id : {0u, 1u, 3u}) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, id == 1 ? 20 : 0);
  Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
  t->push_back({"stopwatch_graphics_sStopwatchTasks", "u32,ptr,u32", tasks});
  t->push_back({"stopwatch_graphics_Task_DrawAppScreen.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (uint32_t i = 0; i < 9; i++) {
    // Sprites 0 to 7 stand in a row at y 40, from x 40 to x 152 in steps of 16. Sprite 8 stands
    // alone at (112, 170). The u suffixes keep both arms of the choice unsigned before the shift.
    Add32(sprites, (i < 8 ? 40 + 16 * i : 112) << 12), Add32(sprites, (i < 8 ? 40u : 170u) << 12);
    sprites.insert(sprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"stopwatch_graphics_SetupSprites.animData", "s32*2,u16,u8*6", sprites});
  // The looks are widened to 32 bits each, since the table is read as "u32" whatever the array's
  // own element type is.
  for (uint32_t look : kKitStopwatchBlinkLooks) Add32(looks, look);
  t->push_back({"stopwatch_graphics_UpdateBlinkState.blinkingButtonTileGroups", "u32", looks});
  t->push_back({"stopwatch_RegisterButtonCallback.buttonHitBox", "u8*4",
                Bytes(std::begin(kKitStopwatchButton), std::end(kKitStopwatchButton))});
}

// The counter's and the pedometer's tables, and archive members from
// `first` (tilemap, tiles, button cells, sequences, tiles).
void AddTallyTables(std::vector<Table> *t, const std::string &unit, const char *tasks, const char *bg,
                    const char *button, const char *digits, const char *hitBox) {
  // Both apps share the same rows, positions and touch box, and differ just in the unit's name and
  // in how their tables are spelled. The caller therefore passes the table names, and a change of
  // a value here reaches the counter and the pedometer alike.
  Bytes rows, place, digit;
  for (uint32_t id = 0; id < 4; id++) Add32(rows, id), Add32(rows, 0), Add32(rows, 0);
  Add32(rows, 0xFFFFFFFF), Add32(rows, 0), Add32(rows, 0);
  t->push_back({unit + "_graphics_" + tasks, "u32,ptr,u32", rows});
  t->push_back({unit + "_graphics_Task_DrawBackground." + bg, "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // The button's sprite is placed at pixel (120, 120). The digits' row below it is left at zero
  // throughout, so it sets no place of its own.
  Add32(place, 120u << 12), Add32(place, 120u << 12), place.insert(place.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  Add32(digit, 0), Add32(digit, 0), digit.insert(digit.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({unit + "_graphics_" + button, "s32*2,u16,u8*6", place});
  t->push_back({unit + "_graphics_" + digits, "s32*2,u16,u8*6", digit});
  t->push_back({unit + "_" + hitBox, "u8*4", Bytes(std::begin(kKitTallyButton), std::end(kKitTallyButton))});
}

} // namespace

// Appends the tables of the watch itself and of its apps to `t`, leaving what the list already
// holds in place. Each entry is a name, a format and the raw bytes. The name is the unit followed
// by the symbol, with "Function.symbol" for a table that belongs to one function, and the format
// gives the layout of one row, which repeats until the bytes run out. The bytes must therefore be
// a whole number of rows.
void AddVosktchTables(std::vector<Table> *t) {
  Bytes tasks;
  // The watch's own task ids come from a shared list instead of a counter, so the rows appear in
  // the order of that list.
  for (uint32_t id : kKitWatchGraphicsTaskIDs) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, 0);
  Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
  t->push_back({"vosktch_graphics_vosktchTasks", "u32,ptr,u32", tasks});
  Bytes apps, buttons;
  // Row by row the app's id is paired with its overlay. The overlays are consecutive, so app 0
  // gets kKitWatchAppOverlayFirst and app 24 gets that number plus 24. Inserting an app in the
  // middle moves the overlay of each app after it.
  for (uint32_t id = 0; id < 25; id++) Add32(apps, id), Add32(apps, kKitWatchAppOverlayFirst + id);
  for (const auto &b : kKitWatchMainButtons) buttons.insert(buttons.end(), std::begin(b), std::end(b));
  t->push_back({"vosktch_system_sAppOverlayIDs", "u32*2", apps});
  t->push_back({"vosktch_system_sMainVosktchButtons", "u8*4", buttons});
  // Layer 4 (frame) and 5 (cover): 32 x 32 text screens at 0x3800 and
  // 0x3000 of bank H over one tile sheet, whose tiles 64 and 228 the cover uses.
  // The unavailable screen's layer 4 over the frame's place.
  t->push_back({"vosktch_unavailable_screen_VosktchUnavailableScreen_Init.bgTemplate", "s32*2,u32*2,u8*8,u32",
                WatchLayer(7, 0, 2)});
  t->push_back({"vosktch_graphics_VosktchGraphics_SetupBackgroundTask.bgTemplateLayer4", "s32*2,u32*2,u8*8,u32",
                WatchLayer(7, 0, 2)});
  // The cover has priority 1 against the frame's 2, so it lies in front of the frame. Both use
  // character base 0 and so take their tiles from the same sheet, but they keep separate screens.
  t->push_back({"vosktch_graphics_VosktchGraphics_SetupBackgroundTask.bgTemplateLayer5", "s32*2,u32*2,u8*8,u32",
                WatchLayer(6, 0, 1)});
  Bytes counter;
  Add32(counter, kKitWatchCounterX << 12), Add32(counter, kKitWatchCounterY << 12);
  counter.insert(counter.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // and two bytes of padding
  t->push_back({"vosktch_graphics_VosktchGraphics_LoadAppCounter.animData", "s32*2,u16,u8*6", counter});
  Bytes xs, ys, hidden, ids;
  // The map's grid is stored as two lists, 30 columns and 33 rows, with one u16 for each. A
  // position is looked up by column and row separately, so the lists need no entry for each pair.
  for (uint32_t c = 0; c < 30; c++) Add16(xs, KitWatchMapX(c));
  for (uint32_t r = 0; r < 33; r++) Add16(ys, KitWatchMapY(r));
  for (const auto &p : kKitWatchHiddenLocations) Add32(hidden, p[0]), Add32(hidden, p[1]);
  // A row is four bytes: the map id as a u16, then its two coordinates as single bytes. The casts
  // keep just the low 8 bits, so a coordinate in kKitWatchMapIDPositions has to stay below 256.
  for (const auto &p : kKitWatchMapIDPositions) Add16(ids, p[0]), ids.push_back((uint8_t)p[1]), ids.push_back((uint8_t)p[2]);
  t->push_back({"vosktch_button_mapPositionsX", "u16", xs});
  t->push_back({"vosktch_button_mapPositionsY", "u16", ys});
  t->push_back({"vosktch_button_VosktchMap_GetHiddenLocationPosition.hiddenLocationPositions", "u32*2", hidden});
  t->push_back({"vosktch_button_VosktchMap_GetPositionFromMapID.positions", "u16,u8*2", ids});
  t->push_back({"vosktch_task_VosktchTask_MapToActivePaletteFromLuminance.paletteEntries", "u8",
                Bytes(std::begin(kKitWatchLuminanceEntries), std::end(kKitWatchLuminanceEntries))});
  Bytes icon, read;
  // The icon sizes and the read sizes are two separate u16 tables, each in the order of its own
  // array.
  for (uint16_t v : kKitWatchIconSizes) Add16(icon, v);
  for (uint16_t v : kKitWatchIconReadSizes) Add16(read, v);
  t->push_back({"vosktch_task_VosktchTask_LoadVoskelIcons.iconSize", "u16", icon});
  t->push_back({"vosktch_task_VosktchTask_LoadVoskelIcons.readSize", "u16", read});
  Bytes clockTasks;
  // The digital watch has no helper of its own. Its tasks, layer and touch box are added here,
  // before the helpers for the apps that follow.
  for (uint32_t id = 0; id < 4; id++) Add32(clockTasks, id), Add32(clockTasks, 0), Add32(clockTasks, 0);
  Add32(clockTasks, 0xFFFFFFFF), Add32(clockTasks, 0), Add32(clockTasks, 0);
  t->push_back({"digital_watch_sDisplayTasks", "u32,ptr,u32", clockTasks});
  t->push_back({"digital_watch_Task_DrawAppScreen.template", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  t->push_back({"digital_watch_Init.sButtonHitTable", "u8*4",
                Bytes(std::begin(kKitDigitalWatchButton), std::end(kKitDigitalWatchButton))});
  AddCalculatorTables(t);
  AddMemoPadTables(t);
  AddStopwatchTables(t);
  // The names passed here and for the pedometer follow each unit's own spelling, with the "s"
  // prefix for the counter and without it for the pedometer. They end up in the table names as
  // they are, so a change in spelling changes the name under which a table is found.
  AddTallyTables(t, "counter", "sCounterGraphicsTasks", "sBgTemplate", "sButtonAnimData", "sDigitsAnimData",
                 "sButtonHitBox");
  AddTallyTables(t, "pedometer", "sPedometerGraphicsTasks", "bgTemplate", "buttonAnimData", "digitsAnimData",
                 "buttonHitBox");
  Bytes switchTasks, switchPlace, switchButtons;
  for (uint32_t id = 0; id < 3; id++) Add32(switchTasks, id), Add32(switchTasks, 0), Add32(switchTasks, 0);
  Add32(switchTasks, 0xFFFFFFFF), Add32(switchTasks, 0), Add32(switchTasks, 0);
  t->push_back({"backlight_toggle_graphics_sBacklightToggleGraphicsTasks", "u32,ptr,u32", switchTasks});
  t->push_back({"backlight_toggle_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // The switch is one sprite at pixel (112, 96). Its remaining eight bytes are zero, so it starts
  // with look 0.
  Add32(switchPlace, 112u << 12), Add32(switchPlace, 96u << 12);
  switchPlace.insert(switchPlace.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({"backlight_toggle_graphics_animData", "s32*2,u16,u8*6", switchPlace});
  for (const auto &b : kKitBacklightButtons) switchButtons.insert(switchButtons.end(), std::begin(b), std::end(b));
  t->push_back({"backlight_toggle_sButtonHitBoxes", "u8*4", switchButtons});
  Bytes statusTasks, places, bars;
  for (uint32_t id = 0; id < 3; id++) Add32(statusTasks, id), Add32(statusTasks, 0), Add32(statusTasks, 0);
  Add32(statusTasks, 0xFFFFFFFF), Add32(statusTasks, 0), Add32(statusTasks, 0);
  t->push_back({"party_status_graphics_sPartyStatusTasks", "u32,ptr,u32", statusTasks});
  for (const auto &p : kKitPartyStatusPlaces) Add16(places, p[0]), Add16(places, p[1]);
  // The corners are signed 16-bit values. Passing them through uint16_t keeps the bit pattern, so
  // -3 would be stored as 0xFFFD and read back as -3 under the format "s16*2". The icon places
  // above are unsigned and need no such step.
  for (const auto &c : kKitPartyStatusBars) Add16(bars, (uint16_t)c[0]), Add16(bars, (uint16_t)c[1]);
  t->push_back({"party_status_graphics_sVrenPosition", "u16*2", places});
  t->push_back({"party_status_graphics_hpBarCorners", "s16*2", bars});
  t->push_back({"party_status_graphics_Task_DrawAppScreen.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  Bytes friendTasks, starts;
  for (uint32_t id = 0; id < 2; id++) Add32(friendTasks, id), Add32(friendTasks, 0), Add32(friendTasks, 0);
  Add32(friendTasks, 0xFFFFFFFF), Add32(friendTasks, 0), Add32(friendTasks, 0);
  t->push_back({"friendship_checker_graphics_sFrienshipCheckerTasks", "u32,ptr,u32", friendTasks});
  // The starting places are plain pixel pairs in 16 bits, without the 12-bit shift the sprite
  // tables use.
  for (const auto &p : kKitFriendshipStarts) Add16(starts, p[0]), Add16(starts, p[1]);
  t->push_back({"friendship_checker_graphics_initialLocations", "u16*2", starts});
  t->push_back({"friendship_checker_graphics_HandleGatherAction.speedFactor", "u8",
                Bytes(std::begin(kKitFriendshipGather), std::end(kKitFriendshipGather))});
  t->push_back({"friendship_checker_graphics_HandleRunAwayAction.speedFactor", "u8",
                Bytes(std::begin(kKitFriendshipRunAway), std::end(kKitFriendshipRunAway))});
  t->push_back({"friendship_checker_graphics_Task_InitGraphics.bgTemplate", "s32*2,u32*2,u8*8,u32",
                WatchLayer(5, 1, 3)});
  t->push_back({"friendship_checker_friendshipTiers", "u8",
                Bytes(std::begin(kKitFriendshipTiers), std::end(kKitFriendshipTiers))});
  Bytes dowsingTasks, distances, radar, item;
  for (uint32_t id = 0; id < 3; id++) Add32(dowsingTasks, id), Add32(dowsingTasks, 0), Add32(dowsingTasks, 0);
  Add32(dowsingTasks, 0xFFFFFFFF), Add32(dowsingTasks, 0), Add32(dowsingTasks, 0);
  t->push_back({"dowsing_machine_graphics_sDowsingMachineTasks", "u32,ptr,u32", dowsingTasks});
  t->push_back({"dowsing_machine_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // The ranges are turned into fixed point with 12 fraction bits, to match the scale of the sprite
  // positions. A range of 16 becomes 0x10000. The widening to 32 bits is needed because the source
  // values are single bytes.
  for (uint8_t d : kKitDowsingRanges) Add32(distances, (uint32_t)d << 12);
  t->push_back({"dowsing_machine_sRangeDistances", "s32", distances});
  // Fills two rows alike, both all zero. The loop runs over pointers because a list of Bytes
  // values would hold copies, and the appended bytes would be lost with them.
  for (Bytes *b : {&radar, &item}) Add32(*b, 0), Add32(*b, 0), b->insert(b->end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({"dowsing_machine_graphics_SetupSprites.radarAnimData", "s32*2,u16,u8*6", radar});
  t->push_back({"dowsing_machine_graphics_SetupSprites.itemAnimData", "s32*2,u16,u8*6", item});
  Bytes mapTasks, berryTasks, berries;
  for (uint32_t id = 0; id < 2; id++) Add32(mapTasks, id), Add32(mapTasks, 0), Add32(mapTasks, 0);
  Add32(mapTasks, 0xFFFFFFFF), Add32(mapTasks, 0), Add32(mapTasks, 0);
  for (uint32_t id = 0; id < 3; id++) Add32(berryTasks, id), Add32(berryTasks, 0), Add32(berryTasks, 0);
  Add32(berryTasks, 0xFFFFFFFF), Add32(berryTasks, 0), Add32(berryTasks, 0);
  t->push_back({"marking_map_graphics_sMarkingMapTasks", "u32,ptr,u32", mapTasks});
  t->push_back({"marking_map_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  t->push_back({"berry_searcher_graphics_sBerrySearcherTasks", "u32,ptr,u32", berryTasks});
  t->push_back({"berry_searcher_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // Each of the 118 berry patches takes two bytes, column then row, so patch j is found at byte 2
  // * j.
  for (uint32_t j = 0; j < 118; j++) berries.push_back(KitBerryColumn(j)), berries.push_back(KitBerryRow(j));
  t->push_back({"berry_searcher_sBerryPositions", "u8*2", berries});
  Bytes careTasks, careSprites;
  for (uint32_t id = 0; id < 3; id++) Add32(careTasks, id), Add32(careTasks, 0), Add32(careTasks, 0);
  Add32(careTasks, 0xFFFFFFFF), Add32(careTasks, 0), Add32(careTasks, 0);
  t->push_back({"daycare_checker_graphics_daycareTasks", "u32,ptr,u32", careTasks});
  t->push_back({"daycare_checker_graphics_Task_DrawAppBackground.bgTemplate", "s32*2,u32*2,u8*8,u32",
                WatchLayer(5, 1, 3)});
  // Icons of slots 0 and 1 and the egg, then each slot's three digits and
  // its gender mark.
  for (uint32_t i = 0; i < 11; i++) {
    // The first three sprites, at y 60, stand at x 60, 120 and 180. Sprites 3 to 8 are the digits
    // at y 110: slot 0 at x 40, 48 and 56, slot 1 the same 100 further right at 140, 148 and 156.
    // Sprites 9 and 10 are the gender marks at x 80 and 180. For i = 7, (7 - 3) % 3 is 1 and (7 -
    // 3) / 3 is 1, giving 40 + 8 + 100 = 148.
    const uint32_t x = i < 3 ? 60 + 60 * i : i < 9 ? 40 + 8 * ((i - 3) % 3) + 100 * ((i - 3) / 3) : 80 + 100 * (i - 9);
    Add32(careSprites, x << 12), Add32(careSprites, (i < 3 ? 60u : 110u) << 12);
    careSprites.insert(careSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"daycare_checker_graphics_SetupSprites.animationData", "s32*2,u16,u8*6", careSprites});
  Bytes dialTasks, hands;
  for (uint32_t id = 0; id < 4; id++) Add32(dialTasks, id), Add32(dialTasks, 0), Add32(dialTasks, 0);
  Add32(dialTasks, 0xFFFFFFFF), Add32(dialTasks, 0), Add32(dialTasks, 0);
  t->push_back({"analog_watch_graphics_sAnalogWatchTasks", "u32,ptr,u32", dialTasks});
  t->push_back({"analog_watch_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // Both hands get the same place, (112, 96), because they turn about one centre. The direction of
  // a hand comes from its sequence and not from its position.
  for (uint32_t i = 0; i < 2; i++) {
    Add32(hands, 112u << 12), Add32(hands, 96u << 12);
    hands.insert(hands.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"analog_watch_graphics_animData", "s32*2,u16,u8*6", hands});
  t->push_back({"analog_watch_sScreenHitBox", "u8*4",
                Bytes(std::begin(kKitAnalogWatchScreen), std::end(kKitAnalogWatchScreen))});
  Bytes artTasks, art;
  for (uint32_t id = 0; id < 3; id++) Add32(artTasks, id), Add32(artTasks, 0), Add32(artTasks, 0);
  Add32(artTasks, 0xFFFFFFFF), Add32(artTasks, 0), Add32(artTasks, 0);
  t->push_back({"dot_artist_graphics_sDotArtistGraphicsTasks", "u32,ptr,u32", artTasks});
  t->push_back({"dot_artist_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  t->push_back({"dot_artist_graphics_UpdateTilemap.tileAssignments", "u8",
                Bytes(std::begin(kKitDotArtistTiles), std::end(kKitDotArtistTiles))});
  // The default picture holds one byte for each of its 480 dots, in the order of the index.
  for (uint32_t i = 0; i < 480; i++) art.push_back(KitDotArtDefault(i));
  t->push_back({"dot_artist_defaultArt", "u8", art});
  Bytes testerTasks, chart, arrows, arrowSprites, mark;
  for (uint32_t id = 0; id < 5; id++) Add32(testerTasks, id), Add32(testerTasks, 0), Add32(testerTasks, 0);
  Add32(testerTasks, 0xFFFFFFFF), Add32(testerTasks, 0), Add32(testerTasks, 0);
  t->push_back({"move_tester_graphics_sMoveTesterTasks", "u32,ptr,u32", testerTasks});
  t->push_back({"move_tester_graphics_sMoveTesterBgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (uint32_t a = 0; a < 18; a++)
    for (uint32_t d = 0; d < 18; d++) chart.push_back((uint8_t)KitMoveTesterStep(a, d));
  // The first type is the outer loop, so the step for (a, d) lies at byte a * 18 + d; for (2, 5)
  // that is byte 41. The chart is signed: the cast to a byte keeps the bit pattern, so a step of
  // -1 is stored as 0xFF and read back as -1 under "s8".
  t->push_back({"move_tester_sMoveTesterTypeChart", "s8", chart});
  t->push_back({"move_tester_sMoveTesterTypeOrder", "u8",
                Bytes(std::begin(kKitMoveTesterOrder), std::end(kKitMoveTesterOrder))});
  for (const auto &b : kKitMoveTesterArrows) {
    arrows.insert(arrows.end(), std::begin(b), std::end(b));
    // The arrow's sprite is centred in its touch box, which is {top, bottom, left, right}, so x
    // comes from the last two values and y from the first two. The division binds tighter than the
    // shift and drops the half pixel before scaling: a box from 40 to 55 gives 95 / 2 = 47, then
    // 47 << 12.
    Add32(arrowSprites, (uint32_t)(b[2] + b[3]) / 2 << 12), Add32(arrowSprites, (uint32_t)(b[0] + b[1]) / 2 << 12);
    arrowSprites.insert(arrowSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"move_tester_Init.sHitTableMoveTester", "u8*4", arrows});
  t->push_back({"move_tester_graphics_sVosktchMoveTester_AnimDataButtons", "s32*2,u16,u8*6", arrowSprites});
  // The exclamation mark's row is zero throughout, its place included, so no position for it can
  // be read from this table.
  Add32(mark, 0), Add32(mark, 0), mark.insert(mark.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({"move_tester_graphics_sVosktchMoveTester_AnimDataExclamation", "s32*2,u16,u8*6", mark});
  Bytes matchupTasks, matchupButtons, matchupSprites;
  for (uint32_t id = 0; id < 7; id++) Add32(matchupTasks, id), Add32(matchupTasks, 0), Add32(matchupTasks, 0);
  Add32(matchupTasks, 0xFFFFFFFF), Add32(matchupTasks, 0), Add32(matchupTasks, 0);
  t->push_back({"matchup_checker_graphics_sMatchupCheckerTasks", "u32,ptr,u32", matchupTasks});
  t->push_back({"matchup_checker_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (const auto &b : kKitMatchupButtons) matchupButtons.insert(matchupButtons.end(), std::begin(b), std::end(b));
  t->push_back({"matchup_checker_Init.sHitboxes", "u8*4", matchupButtons});
  // Check button, result, the two indicators and the two icons.
  for (const auto &p : {std::pair{128u, 96u}, {128u, 60u}, {48u, 88u}, {176u, 88u}, {48u, 140u}, {176u, 140u}}) {
    // The pairs are x and y in pixels, and their order in the list is the sprites' order in the
    // table. Moving a pair changes which sprite gets that place.
    Add32(matchupSprites, p.first << 12), Add32(matchupSprites, p.second << 12);
    matchupSprites.insert(matchupSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"matchup_checker_graphics_SetupSprites.sAnimData", "s32*2,u16,u8*6", matchupSprites});
  Bytes rouletteTasks, rouletteButtons, rouletteSprites;
  for (uint32_t id = 0; id < 9; id++) Add32(rouletteTasks, id), Add32(rouletteTasks, 0), Add32(rouletteTasks, 0);
  Add32(rouletteTasks, 0xFFFFFFFF), Add32(rouletteTasks, 0), Add32(rouletteTasks, 0);
  t->push_back({"roulette_graphics_sRouletteTasks", "u32,ptr,u32", rouletteTasks});
  t->push_back({"roulette_graphics_Task_DrawBackground.mainBgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // The window gets its own screen at base 4 and priority 2, in front of the board's 3, the same
  // arrangement as in the memo pad.
  t->push_back({"roulette_graphics_Task_DrawBackground.windowBgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(4, 1, 2)});
  t->push_back({"roulette_graphics_SetupWindow.windowTemplate", "u8*6,u16",
                Bytes(std::begin(kKitRouletteWindow), std::end(kKitRouletteWindow))});
  for (const auto &b : kKitRouletteButtons) rouletteButtons.insert(rouletteButtons.end(), std::begin(b), std::end(b));
  t->push_back({"roulette_Init.sButtonHitboxes", "u8*4", rouletteButtons});
  for (uint32_t i = 0; i < 4; i++) {  // the arrow in the middle, then the buttons
    // Sprite 0 is the arrow, at (93, 90). Sprites 1 to 3 belong to buttons 0 to 2, hence the i -
    // 1, and stand in the middle of their touch boxes. Testing `i` first also keeps the index from
    // going below zero for the arrow.
    const uint32_t x = i ? (kKitRouletteButtons[i - 1][2] + kKitRouletteButtons[i - 1][3]) / 2 : 93;
    const uint32_t y = i ? (kKitRouletteButtons[i - 1][0] + kKitRouletteButtons[i - 1][1]) / 2 : 90;
    Add32(rouletteSprites, x << 12), Add32(rouletteSprites, y << 12);
    // The buttons' looks at rest: start up, stop pressed, clear up.
    const uint8_t look = (uint8_t)(i == 0 ? 0 : i == 1 ? 1 : i == 2 ? 4 : 5);
    // The look fills the low byte of the leading u16, and the 0 after it is the high byte. The
    // fourth of the six single bytes is 1 for the arrow and 0 for the buttons.
    rouletteSprites.insert(rouletteSprites.end(), {look, 0, 0, 0, 0, (uint8_t)(i == 0), 0, 0});
  }
  t->push_back({"roulette_graphics_SetupSprites.animationData", "s32*2,u16,u8*6", rouletteSprites});
  Bytes alarmTasks, alarmButtons, alarmSprites;
  for (uint32_t id = 0; id < 6; id++) Add32(alarmTasks, id), Add32(alarmTasks, 0), Add32(alarmTasks, 0);
  Add32(alarmTasks, 0xFFFFFFFF), Add32(alarmTasks, 0), Add32(alarmTasks, 0);
  t->push_back({"alarm_clock_graphics_sAlarmClockTasks", "u32,ptr,u32", alarmTasks});
  t->push_back({"alarm_clock_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (const auto &b : kKitAlarmButtons) alarmButtons.insert(alarmButtons.end(), std::begin(b), std::end(b));
  t->push_back({"alarm_clock_Init.sButtonHitBoxes", "u8*4", alarmButtons});
  for (uint32_t i = 0; i < 13; i++) {
    // The x steps on by 12 for each sprite across both groups, from 40 to 184. Sprites 0 to 8 are
    // at y 160 and sprites 9 to 12 at y 100, so the second group starts at x 148 and not back at
    // the left.
    Add32(alarmSprites, (40 + 12 * i) << 12), Add32(alarmSprites, (i < 9 ? 160u : 100u) << 12);
    alarmSprites.insert(alarmSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"alarm_clock_graphics_SetupSprites.animationData", "s32*2,u16,u8*6", alarmSprites});
  Bytes timerTasks, timerButtons, timerSprites;
  for (uint32_t id = 0; id < 8; id++) Add32(timerTasks, id), Add32(timerTasks, 0), Add32(timerTasks, 0);
  Add32(timerTasks, 0xFFFFFFFF), Add32(timerTasks, 0), Add32(timerTasks, 0);
  t->push_back({"kitchen_timer_graphics_sKitchenTimerTasks", "u32,ptr,u32", timerTasks});
  t->push_back({"kitchen_timer_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (const auto &b : kKitKitchenTimerButtons) timerButtons.insert(timerButtons.end(), std::begin(b), std::end(b));
  t->push_back({"kitchen_timer_Init.sButtonHitboxes", "u8*4", timerButtons});
  for (uint32_t i = 0; i < 17; i++) {
    // Works like the alarm clock's row with a step of 10: sprites 0 to 12 at y 150 from x 30 to
    // 150, then sprites 13 to 16 at y 100 from x 160 to 190.
    Add32(timerSprites, (30 + 10 * i) << 12), Add32(timerSprites, (i < 13 ? 150u : 100u) << 12);
    timerSprites.insert(timerSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"kitchen_timer_graphics_SetupSprites.animData", "s32*2,u16,u8*6", timerSprites});
  Bytes calendarTasks, calendarPlaces, calendarBox, monthTiles, digitTiles;
  for (uint32_t id = 0; id < 3; id++) Add32(calendarTasks, id), Add32(calendarTasks, 0), Add32(calendarTasks, 0);
  Add32(calendarTasks, 0xFFFFFFFF), Add32(calendarTasks, 0), Add32(calendarTasks, 0);
  t->push_back({"calendar_graphics_sCalendarTasks", "u32,ptr,u32", calendarTasks});
  // The calendar's two layers are told apart by screen base and priority: layer 2 reads base 5 and
  // lies in front of layer 3, which reads base 4. Both take their tiles from character base 1.
  t->push_back({"calendar_graphics_Task_DrawBackground.layer2BgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 2)});
  t->push_back({"calendar_graphics_Task_DrawBackground.layer3BgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(4, 1, 3)});
  // 37 cells are enough for any month: the first day falls in one of seven columns, so at most 6
  // cells stay empty before 31 days. Cells are 24 pixels apart but 16 wide, which leaves strips of
  // 8 pixels between them that belong to no cell. Cell 36 is in row 5, column 1, with top 160,
  // bottom 175, left 56 and right 71.
  for (uint32_t p = 0; p < 37; p++) {
    const uint8_t top = (uint8_t)(40 + 24 * (p / 7)), left = (uint8_t)(32 + 24 * (p % 7));
    calendarPlaces.insert(calendarPlaces.end(), {top, (uint8_t)(top + 15), left, (uint8_t)(left + 15)});
  }
  t->push_back({"calendar_Init.sHitboxes", "u8*4", calendarPlaces});
  t->push_back({"calendar_InitCalendarData.daysInMonth", "u8",
                Bytes(std::begin(kKitCalendarDaysInMonth), std::end(kKitCalendarDaysInMonth))});
  // Months count from 1 while the table counts from 0, so the tile of month m is at index m - 1.
  for (uint32_t m = 1; m <= 12; m++) Add16(monthTiles, KitCalendarMonthTile(m));
  t->push_back({"calendar_graphics_DrawCurrentMonthNum.monthNumberTileIndices", "u16", monthTiles});
  // Two runs of ten digits: indices 0 to 9 for the other columns, then 10 to 19 for the first
  // column. The tile for digit 4 in the first column is at index 14. Swapping false and true would
  // swap the two sets.
  for (bool firstColumn : {false, true})
    for (uint32_t d = 0; d < 10; d++) Add16(digitTiles, KitCalendarDigitTile(d, firstColumn));
  t->push_back({"calendar_graphics_DrawCalenderCellNum.tileIndices", "u16", digitTiles});
  Add32(calendarBox, 0), Add32(calendarBox, 0), calendarBox.insert(calendarBox.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({"calendar_graphics_SetupSprites.animData", "s32*2,u16,u8*6", calendarBox});
  Bytes linkTasks, linkTypes, linkSprites, linkLabels;
  for (uint32_t id = 0; id < 7; id++) Add32(linkTasks, id), Add32(linkTasks, 0), Add32(linkTasks, 0);
  Add32(linkTasks, 0xFFFFFFFF), Add32(linkTasks, 0), Add32(linkTasks, 0);
  t->push_back({"link_searcher_graphics_sLinkSearcherTasks", "u32,ptr,u32", linkTasks});
  t->push_back({"link_searcher_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // A row of types is eight bytes and then the number of them that count, as one word, so each
  // kKitLinkTypes row must have eight elements even when fewer are used. The labels are gathered
  // in the same loop, which keeps label c beside type row c.
  for (uint32_t c = 0; c < 4; c++) {
    linkTypes.insert(linkTypes.end(), std::begin(kKitLinkTypes[c]), std::end(kKitLinkTypes[c]));
    Add32(linkTypes, kKitLinkTypeCounts[c]);
    Add32(linkLabels, kKitLinkSearcherLabels[c]);
  }
  t->push_back({"link_searcher_UpdateLinkSearchResults.linkTypes", "u8*8,u32", linkTypes});
  t->push_back({"link_searcher_graphics_PrintSearchResults.entryIDs", "u32", linkLabels});
  for (uint32_t i = 0; i < 4; i++) {
    // Four sprites in a line at y 120, at x 60, 90, 120 and 150.
    Add32(linkSprites, (60 + 30 * i) << 12), Add32(linkSprites, 120 << 12);
    linkSprites.insert(linkSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"link_searcher_graphics_SetupSprites.animData", "s32*2,u16,u8*6", linkSprites});
  Bytes counterTasks, counterPlaces, counterSprites;
  for (uint32_t id = 0; id < 4; id++) Add32(counterTasks, id), Add32(counterTasks, 0), Add32(counterTasks, 0);
  Add32(counterTasks, 0xFFFFFFFF), Add32(counterTasks, 0), Add32(counterTasks, 0);
  t->push_back({"trainer_counter_graphics_sTrainerCounterTasks", "u32,ptr,u32", counterTasks});
  t->push_back({"trainer_counter_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (const auto &b : kKitTrainerCounterRecords) counterPlaces.insert(counterPlaces.end(), std::begin(b), std::end(b));
  t->push_back({"trainer_counter_Init.sVrenHitboxes", "u8*4", counterPlaces});
  // Icon k at (48 + 40k, 80), its digits below it.
  for (uint32_t i = 0; i < 16; i++) {
    // Sprites 0 to 3 are the icons themselves, and after them come three digits for each icon in
    // turn. Sprite 9 gives icon (9 - 4) / 3 = 1 and digit (9 - 4) % 3 = 2, so x is 48 + 40 + 16 =
    // 104 and y is 112.
    const uint32_t icon = i < 4 ? i : (i - 4) / 3;
    const uint32_t x = 48 + 40 * icon + (i < 4 ? 0 : 8 * ((i - 4) % 3)), y = i < 4 ? 80 : 112;
    Add32(counterSprites, x << 12), Add32(counterSprites, y << 12);
    counterSprites.insert(counterSprites.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"trainer_counter_graphics_SetupSprites.animData", "s32*2,u16,u8*6", counterSprites});
  Bytes historyTasks, historyPlaces, historyIcons;
  for (uint32_t id = 0; id < 2; id++) Add32(historyTasks, id), Add32(historyTasks, 0), Add32(historyTasks, 0);
  Add32(historyTasks, 0xFFFFFFFF), Add32(historyTasks, 0), Add32(historyTasks, 0);
  t->push_back({"voskel_history_graphics_sVoskelHistoryTasks", "u32,ptr,u32", historyTasks});
  t->push_back({"voskel_history_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  // Entry i's icon at place 11 - i, four to a row from (40, 64), 40 apart.
  for (uint32_t p = 0; p < 12; p++) {
    // The touch boxes are in order of place, left to right and then down, each 32 pixels on a side
    // around its icon. Place 5 is in row 1, column 1, with top 88, bottom 119, left 64 and right
    // 95.
    const uint8_t top = (uint8_t)(48 + 40 * (p / 4)), left = (uint8_t)(24 + 40 * (p % 4));
    historyPlaces.insert(historyPlaces.end(), {top, (uint8_t)(top + 31), left, (uint8_t)(left + 31)});
  }
  for (uint32_t i = 0; i < 12; i++) {
    // The sprites are in order of entry, which runs against the order of places: entry 0 goes to
    // place 11, the last one, at (160, 144), and entry 11 to place 0 at (40, 64). Box p above
    // therefore belongs to entry 11 - p, and the two tables must not be indexed alike.
    const uint32_t p = 11 - i;
    Add32(historyIcons, (40 + 40 * (p % 4)) << 12), Add32(historyIcons, (64 + 40 * (p / 4)) << 12);
    historyIcons.insert(historyIcons.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  }
  t->push_back({"voskel_history_Init.sHitboxes", "u8*4", historyPlaces});
  t->push_back({"voskel_history_graphics_SetupSprites.animData", "s32*2,u16,u8*6", historyIcons});
  // The placeholder apps with a caption.
  for (uint32_t n : {1u, 3u, 4u}) {
    // Number 2 is left out of the loop because that app has more tables, which are added after it.
    // The number goes into the unit's name and into the symbol, as in
    // "unused_app_1_sUnusedApp1Tasks".
    const std::string unit = "unused_app_" + std::to_string(n);
    Bytes tasks;
    for (uint32_t id = 0; id < 2; id++) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, 0);
    Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
    t->push_back({unit + "_sUnusedApp" + std::to_string(n) + "Tasks", "u32,ptr,u32", tasks});
    t->push_back({unit + "_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  }
  // The placeholder app with six buttons, two rows of three.
  Bytes pushTasks, pushPlaces, pushTiles;
  for (uint32_t id = 0; id < 4; id++) Add32(pushTasks, id), Add32(pushTasks, 0), Add32(pushTasks, 0);
  Add32(pushTasks, 0xFFFFFFFF), Add32(pushTasks, 0), Add32(pushTasks, 0);
  t->push_back({"unused_app_2_sUnusedApp2Tasks", "u32,ptr,u32", pushTasks});
  t->push_back({"unused_app_2_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  for (const auto &b : kKitUnusedAppButtons) {
    pushPlaces.insert(pushPlaces.end(), std::begin(b), std::end(b));
    // Turns the button's top-left pixel into an index in a screen 32 entries wide: 32 for each
    // tile row plus the tile column. A box with top 40 and left 64 would give 32 * 5 + 8 = 168.
    // The division drops any remainder, so a box that does not start on a tile edge counts from
    // the tile it starts in.
    Add16(pushTiles, (uint16_t)(32 * (b[0] / 8) + b[2] / 8));
  }
  t->push_back({"unused_app_2_sHitboxes", "u8*4", pushPlaces});
  t->push_back({"unused_app_2_UpdateButtonPosition.tilemapButtonIndex", "u16", pushTiles});
  // The coin toss (its coin on face 1 at rest) and the color changer.
  for (const char *unit : {"coin_toss", "color_changer"}) {
    Bytes tasks;
    for (uint32_t id = 0; id < 3; id++) Add32(tasks, id), Add32(tasks, 0), Add32(tasks, 0);
    Add32(tasks, 0xFFFFFFFF), Add32(tasks, 0), Add32(tasks, 0);
    const std::string u = unit;
    // The names of the task tables differ beyond the unit's own name, so they are picked by
    // comparing the string. A third unit added to this loop would get the color changer's name
    // unless the choice is extended.
    t->push_back({u + "_graphics_" + (u == "coin_toss" ? "sCoinTossTasks" : "sColorChangerTasks"), "u32,ptr,u32", tasks});
    t->push_back({u + "_graphics_Task_DrawBackground.bgTemplate", "s32*2,u32*2,u8*8,u32", WatchLayer(5, 1, 3)});
  }
  Bytes coin, slider;
  // The leading u16 is 1, low byte first, and selects the face. The slider's row below stays at
  // zero throughout.
  Add32(coin, 112u << 12), Add32(coin, 144u << 12), coin.insert(coin.end(), {1, 0, 0, 0, 0, 0, 0, 0});
  Add32(slider, 0), Add32(slider, 0), slider.insert(slider.end(), {0, 0, 0, 0, 0, 0, 0, 0});
  t->push_back({"coin_toss_graphics_SetupSprites.animationData", "s32*2,u16,u8*6", coin});
  t->push_back({"color_changer_graphics_SetupSprites.animData", "s32*2,u16,u8*6", slider});
  // The order of these names has to follow the levels of kKitMatchupCommands, since both are
  // indexed by `level`.
  const char *const lists[4] = {"sCommandsMaxCompatibility", "sCommandsMedCompatibility", "sCommandsLowCompatibility",
                                "sCommandsIncompatible"};
  for (uint32_t level = 0; level < 4; level++) {
    Bytes words;
    // Each list is 64 words long. The first nine come from the kit's commands and the other 55 are
    // -1, which the cast stores as 0xFFFFFFFF and the format "s32" reads back as -1. The test on
    // `i` also keeps the read inside the nine commands of a level.
    for (uint32_t i = 0; i < 64; i++) Add32(words, (uint32_t)(i < 9 ? kKitMatchupCommands[level][i] : -1));
    t->push_back({std::string("matchup_checker_graphics_") + lists[level], "s32", words});
  }
}

// Builds the members of archive 12 one by one in a list and appends the finished archive to `f` as
// a single file. The contents are simple stand-alone patterns, and the sizes have to agree with
// each other: a tile takes 32 bytes and a full screen 32 x 24 entries.
void AddVosktchFiles(std::vector<romfix::File> *f) {
  // Archive 12: the screen colours' palettes (0), the counter's tiles,
  // cells and digit sequences (2-4), the frame's two palettes (13), its
  // tiles (14, from tile 64) and its screen (15).
  std::vector<Bytes> watch(126);
  std::vector<uint16_t> colours(256), frame(32);
  for (uint32_t i = 0; i < 256; i++) colours[i] = KitWatchColour(i);
  // The offset of 1000 takes these colours from another range of inputs than the 0 to 255 above.
  // The unavailable screen and the placeholder apps do the same with 2000 and 3000.
  for (uint32_t i = 0; i < 32; i++) frame[i] = KitWatchColour(1000 + i);
  // Palettes are stored as they are, while the screens and sprite data of this archive are wrapped
  // by LzLiterals. A member must keep the form it has here, since a reader that expects one form
  // cannot use the other.
  watch[0] = romfix::G2dFile({romfix::G2dPltt(4, colours)});
  watch[2] = romfix::LzLiterals(SpriteChars(0x77));
  watch[3] = romfix::LzLiterals(SpriteCells());
  watch[4] = romfix::LzLiterals(SpriteAnims());
  watch[13] = romfix::G2dFile({romfix::G2dPltt(4, frame)});
  watch[12] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x0842))});  // the naming screen's upper screen
  // 40 tiles of 32 bytes each, so the count and the length of the data have to be changed
  // together. At 32 bytes for 8 x 8 pixels, a byte holds two pixels of 4 bits.
  watch[14] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 40, 3, Bytes(40 * 32, 0x12))}));
  std::vector<uint16_t> screen(32 * 24);
  // Repeats a run of eight tiles from kKitWatchFrameTile across the screen. As 32 is a multiple of
  // 8, each row starts again with the first of them, and column 9 shows kKitWatchFrameTile + 1.
  for (uint32_t i = 0; i < screen.size(); i++) screen[i] = (uint16_t)(kKitWatchFrameTile + i % 8);
  watch[15] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, screen)}));
  // The digital watch: its tiles (23), screen (24) and digit glyphs (25):
  // rows 0-8 hold digits 0-7, the 8-wide block after them digits 8 and 9.
  watch[23] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x34))}));
  watch[24] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  // The calculator: its tiles (16) and screen (17), every entry distinct.
  watch[16] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x56))}));
  std::vector<uint16_t> keypad(32 * 24);
  // The mask limits an entry to the ten bits of the tile number, leaving the flip and palette bits
  // above it clear. With 768 entries it never cuts anything off, so entry i holds i and each place
  // on the keypad can be told from the others.
  for (uint32_t i = 0; i < keypad.size(); i++) keypad[i] = (uint16_t)(i & 0x3FF);
  watch[17] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, keypad)}));
  std::vector<uint16_t> digits(32 * 12);
  for (uint32_t row = 0; row < 9; row++)
    for (uint32_t c = 0; c < 40; c++) {
      // A digit is 4 entries wide and 9 high, and c runs over the ten digits side by side. The
      // first 32 columns go into the screen as they are; the other 8 would not fit its width and
      // are packed 8 to a row from entry 288, which is 9 * 32. Row 2, column 1 of digit 3 is c =
      // 13 and lands at 77; the same spot of digit 8 is c = 33 and lands at 288 + 16 + 1 = 305.
      // Entries 360 to 383 stay 0.
      uint32_t at = c < 32 ? row * 32 + c : 288 + row * 8 + (c - 32);
      digits[at] = KitDigitalWatchGlyph(c / 4, row, c % 4);
    }
  watch[25] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 96, 0, digits)}));
  // The memo pad: its paper's tiles (30, below the window's tile 12) and
  // screen (31), and the tool indicators' tiles, cells and sequences (32-34).
  watch[30] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x44))}));
  watch[31] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[32] = romfix::LzLiterals(SpriteChars(0x11));
  watch[33] = romfix::LzLiterals(SpriteCells());
  watch[34] = romfix::LzLiterals(SpriteAnims());
  // The stopwatch: its indicator's cells and 17 sequences (18, 19), its
  // screen (20) over a sheet of 37-wide button looks (21), and the
  // indicator's tiles (22).
  watch[18] = romfix::LzLiterals(SpriteCells());
  // One sequence of three equal frames, all showing cell 0, is copied 17 times. The copies look
  // alike but each has its own index, so sequences 0 to 16 can all be asked for.
  romfix::G2dSequence blink;
  blink.mode = 2;
  blink.frames = {{0, 1}, {0, 1}, {0, 1}};
  watch[19] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(17, blink))}));
  watch[20] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[21] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x66))}));
  watch[22] = romfix::LzLiterals(SpriteChars(0x22));
  // The counter (43-47) and the pedometer (48-52): screen, tiles, button
  // cells, sequences and tiles each.
  for (uint32_t first : {43u, 48u}) {
    // The base number plus a fixed offset picks the member, so both apps must keep the same order
    // of five members. Their contents are equal and cannot be used to tell the two apps apart.
    watch[first] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 3))}));
    watch[first + 1] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x77))}));
    watch[first + 2] = romfix::LzLiterals(SpriteCells());
    watch[first + 3] = romfix::LzLiterals(SpriteAnims());
    watch[first + 4] = romfix::LzLiterals(SpriteChars(0x33));
  }
  // The backlight toggle: screen, tiles, switch cells, sequences and tiles.
  watch[100] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 4))}));
  watch[101] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x88))}));
  watch[102] = romfix::LzLiterals(SpriteCells());
  watch[103] = romfix::LzLiterals(SpriteAnims());
  watch[104] = romfix::LzLiterals(SpriteChars(0x44));
  // The party status: the icons' cells and sequences (5, 6), its layer's
  // tiles (106, every tile distinct) and the item marks' cells, sequences
  // and tiles (107-109).
  // The friendship checker: its layer's tiles (7) and the heart and
  // shadow's tiles, cells and sequences (35-37).
  watch[7] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x99))}));
  watch[35] = romfix::LzLiterals(SpriteChars(0x66));
  watch[36] = romfix::LzLiterals(SpriteCells());
  watch[37] = romfix::LzLiterals(SpriteAnims());
  // The dowsing machine: its screen (38) and tiles (39), and the radar's
  // and items' cells, sequences played once, and tiles (40-42).
  watch[38] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[39] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0xAA))}));
  watch[40] = romfix::LzLiterals(SpriteCells());
  // A sequence of mode 1 ends after its last frame, unlike the looping ones. Its length is split
  // over two frames of half the total each, so kKitDowsingSequenceFrames should be even: 40 gives
  // 20 + 20, but 41 would also give 40 in all.
  romfix::G2dSequence once;
  once.mode = 1;
  once.frames = {{0, (uint16_t)(kKitDowsingSequenceFrames / 2)}, {0, (uint16_t)(kKitDowsingSequenceFrames / 2)}};
  watch[41] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(4, once))}));
  watch[42] = romfix::LzLiterals(SpriteChars(0x77));
  // The region map apps: the marking map's screen (115), the berry
  // searcher's (116), their tiles (117) and their sprites' cells, 24
  // sequences and tiles (118-120).
  for (uint32_t m : {115u, 116u})
    watch[m] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[117] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0xBB))}));
  watch[118] = romfix::LzLiterals(SpriteCells());
  // A sequence of a single frame, so the picture never changes. It is used again for the analog
  // watch's hands below, and a change here affects both.
  romfix::G2dSequence still;
  still.mode = 2;
  still.frames = {{0, 1}};
  watch[119] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(24, still))}));
  watch[120] = romfix::LzLiterals(SpriteChars(0x88));
  // The day-care checker: its screen (80), tiles (81) and the digits' and
  // gender marks' cells, sequences and tiles (82-84).
  watch[80] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 3))}));
  watch[81] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0xCC))}));
  watch[82] = romfix::LzLiterals(SpriteCells());
  watch[83] = romfix::LzLiterals(SpriteAnims());
  watch[84] = romfix::LzLiterals(SpriteChars(0x99));
  // The analog watch: its dial's screen (26) over the digital watch's
  // tiles, and the hands' cells, 420 sequences and tiles (27-29).
  watch[26] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[27] = romfix::LzLiterals(SpriteCells());
  // The count has to cover the highest sequence number a hand can be given, so it must not be
  // lowered to the few that a test might use.
  watch[28] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(420, still))}));
  watch[29] = romfix::LzLiterals(SpriteChars(0xAA));
  watch[5] = romfix::LzLiterals(SpriteCells());
  watch[6] = romfix::LzLiterals(SpriteAnims());
  Bytes statusTiles(8 * 32);
  // Tile n is filled with 0x11 * (n + 1), from 0x11 for tile 0 to 0x88 for tile 7. Both halves of
  // the byte are equal, so a tile is one plain colour, number n + 1, and can be recognised by it.
  for (uint32_t i = 0; i < statusTiles.size(); i++) statusTiles[i] = (uint8_t)(0x11 * (i / 32 + 1));
  watch[106] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 8, 3, statusTiles)}));
  watch[107] = romfix::LzLiterals(SpriteCells());
  watch[108] = romfix::LzLiterals(SpriteAnims());
  watch[109] = romfix::LzLiterals(SpriteChars(0x55));
  // The move tester: its screen (60), tiles (61) and the arrows' and
  // marks' cells, sequences and tiles (62-64).
  watch[60] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[61] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0xDD))}));
  watch[62] = romfix::LzLiterals(SpriteCells());
  watch[63] = romfix::LzLiterals(SpriteAnims());
  watch[64] = romfix::LzLiterals(SpriteChars(0xBB));
  // The matchup checker: its screen (70), tiles (71) and the button's,
  // indicators' and result's cells, sequences and tiles (72-74).
  watch[70] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[71] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0xEE))}));
  watch[72] = romfix::LzLiterals(SpriteCells());
  watch[73] = romfix::LzLiterals(SpriteAnims());
  watch[74] = romfix::LzLiterals(SpriteChars(0xCC));
  // The roulette: its board's screen (85) and tiles (86), and the arrow's
  // and buttons' cells, sequences and tiles (87-89).
  watch[85] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[86] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x3C))}));
  watch[87] = romfix::LzLiterals(SpriteCells());
  watch[88] = romfix::LzLiterals(SpriteAnims());
  watch[89] = romfix::LzLiterals(SpriteChars(0xC3));
  // The alarm clock: its screen (75) and tiles (76), and the switch's,
  // indicators' and arrows' cells, sequences and tiles (77-79).
  watch[75] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 3))}));
  watch[76] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x4B))}));
  watch[77] = romfix::LzLiterals(SpriteCells());
  watch[78] = romfix::LzLiterals(SpriteAnims());
  watch[79] = romfix::LzLiterals(SpriteChars(0xB4));
  // The kitchen timer: its screen (90) and tiles (91), and the creature's,
  // buttons' and arrows' cells, sequences and tiles (92-94).
  watch[90] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[91] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x5C))}));
  watch[92] = romfix::LzLiterals(SpriteCells());
  watch[93] = romfix::LzLiterals(SpriteAnims());
  watch[94] = romfix::LzLiterals(SpriteChars(0xC5));
  // The calendar: its cells' screen (110) and tiles (111), and today's
  // box's cells, sequences and tiles (112-114).
  watch[110] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[111] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x6D))}));
  watch[112] = romfix::LzLiterals(SpriteCells());
  watch[113] = romfix::LzLiterals(SpriteAnims());
  watch[114] = romfix::LzLiterals(SpriteChars(0xD6));
  // The unavailable screen: its tiles (10), screen (11) and palette (12).
  watch[10] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x7E))}));
  watch[11] = romfix::LzLiterals(
      romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, kKitUnavailableTile))}));
  std::vector<uint16_t> unavailable(16);
  // Sixteen colours make one palette, taken from inputs 2000 to 2015.
  for (uint32_t i = 0; i < 16; i++) unavailable[i] = KitWatchColour(2000 + i);
  watch[12] = romfix::G2dFile({romfix::G2dPltt(4, unavailable)});
  // The link searcher: its screen (95) and tiles (96), and its sprites'
  // cells, sequences and tiles (97-99).
  watch[95] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[96] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x8F))}));
  watch[97] = romfix::LzLiterals(SpriteCells());
  watch[98] = romfix::LzLiterals(SpriteAnims());
  watch[99] = romfix::LzLiterals(SpriteChars(0xE7));
  // The trainer counter: its screen (121) and tiles (122), its digits'
  // cells and sequences (123, 124) and its sprite tiles (125).
  watch[121] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 2))}));
  watch[122] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x9A))}));
  watch[123] = romfix::LzLiterals(SpriteCells());
  watch[124] = romfix::LzLiterals(SpriteAnims());
  watch[125] = romfix::LzLiterals(SpriteChars(0xF1));
  // The placeholder apps' tiles (8, stored as they are) and palette (9).
  watch[8] = romfix::G2dFile({romfix::G2dChar(1, 16, 3, Bytes(16 * 32, 0x21))});
  std::vector<uint16_t> placeholder(16);
  for (uint32_t i = 0; i < 16; i++) placeholder[i] = KitWatchColour(3000 + i);
  watch[9] = romfix::G2dFile({romfix::G2dPltt(4, placeholder)});
  // The placeholder app with buttons: its screen (58) and tiles (59).
  watch[58] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
  watch[59] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x2B))}));
  // The coin toss (53-57) and the color changer (65-69): screen, tiles,
  // and the coin's or slider's cells, sequences and tiles.
  for (uint32_t first : {53u, 65u}) {
    // Both apps use the order screen, tiles, cells, sequences, tiles, as the counter and the
    // pedometer do, from bases 53 and 65.
    watch[first] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 1))}));
    watch[first + 1] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, 0x5A))}));
    watch[first + 2] = romfix::LzLiterals(SpriteCells());
    watch[first + 3] = romfix::LzLiterals(SpriteAnims());
    watch[first + 4] = romfix::LzLiterals(SpriteChars(0xA5));
  }
  // The archive is packed last, when the members are complete. A member assigned after this line
  // would not be in the file.
  f->push_back({ArchivePath(kKitWatchArchive), romfix::Varc(watch)});
}

} // namespace fkit
