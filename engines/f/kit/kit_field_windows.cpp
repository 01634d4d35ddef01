// The field's windows (their message ids and texts) and the touch
// projection's vectors.
#include "kit_fieldmap.h"

#include <string>

#include "romfix/fmsgfix.h"

namespace fkit {

namespace {

// The text followed by the template's slots.
std::vector<uint16_t> Slots(const char *text, std::initializer_list<uint16_t> slots, const char *between = " ") {
  std::vector<uint16_t> m = romfix::FCodes(text);
  bool first = true;
  // Each slot becomes four codes, 0xFFFE, 0x0100, 1 and the slot number, so Slots("", {4, 5}, ":")
  // gives the group for slot 4, the colon's code and the group for slot 5.
  for (uint16_t slot : slots) {
    // The separator goes in front of the second slot and later ones. With a single slot `between`
    // has no effect, so a gap before the value has to be part of the text, as in "ADD ".
    if (!first)
      for (uint16_t c : romfix::FCodes(between)) m.push_back(c);
    first = false;
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back(slot);
  }
  return m;
}

}  // namespace

// Appends each table as a name, the layout of one row and the raw bytes. The bytes have to make
// whole rows of that layout, so a field added to one must be added to the other.
void AddFieldWindowTables(std::vector<Table> *t) {
  Bytes labels, values;
  // These numbers index the save bank that AddFieldWindowTexts builds: messages 0 to 4 are the
  // labels and 5 to 8 the values. Reordering that bank means renumbering here.
  for (uint32_t m = 0; m < 5; m++) Add32(labels, m);
  for (uint32_t m = 5; m < 9; m++) Add32(values, m);
  t->push_back({"save_info_window_sSaveInfoLabels", "u32", labels});
  t->push_back({"save_info_window_sSaveInfoValues", "u32", values});
  Bytes normal, ray;
  // Fixed point with 4096 as 1.0, so the normal is (0, 1, 0) and the ray (0, 0, -1). The casts
  // keep the bits of negative values.
  for (int32_t v : {0, 4096, 0}) Add32(normal, (uint32_t)v);
  for (int32_t v : {0, 0, -4096}) Add32(ray, (uint32_t)v);
  t->push_back({"touch_ground_projection_sGroundNormal", "s32*3", normal});
  t->push_back({"touch_ground_projection_sBaseRay", "s32*3", ray});
  Bytes emoteAnims, emoteSets;
  for (uint32_t v : {0u, 2u, 1u, 0u, 1u, 0u}) Add32(emoteAnims, v);
  for (uint32_t v : {1u, 12u}) Add32(emoteSets, v);
  t->push_back({"emote_bubble_sEmoteAnimations", "u32*3", emoteAnims});
  t->push_back({"emote_bubble_sEmoteSetIDs", "u32", emoteSets});
  // The roster task's yes/no window beside the message box and its list's
  // colours (5 rows, set by the task).
  t->push_back({"friend_roster_task_sYesNoWindowTemplate", "u8*6,u16", Bytes{3, 25, 13, 6, 4, 13, 0x35, 0x01}});
  Bytes list;
  Add16(list, 5);
  list.insert(list.end(), {0, 2, 0, 1, 15, 2, 0, 0, 0, 0, 0, 0});
  t->push_back({"friend_roster_task_sDeletionListTemplate", "u16,u8*12", list});
  Bytes marks, turns;
  for (uint32_t i = 0; i < 20; i++) Add32(marks, kFootprintMember0 + i);
  // Turn (p, f) lands at entry 4p + f, four to a row.
  for (uint32_t p = 0; p < 4; p++)
    for (uint32_t f = 0; f < 4; f++) Add32(turns, KitTrackTurn(p, f));
  t->push_back({"footprints_sFootprintMembers", "u32", marks});
  t->push_back({"footprints_sTrackTurns", "u32*4", turns});
  Bytes models, offsets;
  for (uint32_t i = 0; i < 9; i++) {
    // The models reuse the first nine of the twenty footprint members. This table has exactly nine
    // rows, while the offsets get a tenth below with id 0xFFFF.
    Add32(models, kObjectModelGfx0 + i), Add32(models, kFootprintMember0 + i);
    const std::array<int32_t, 3> offset = KitObjectModelOffset(i);
    for (uint32_t v : {kObjectModelGfx0 + i, (uint32_t)offset[0], (uint32_t)offset[1], (uint32_t)offset[2]})
      Add32(offsets, v);
  }
  for (uint32_t v : {0xFFFFu, 0u, 0u, 0u}) Add32(offsets, v);
  t->push_back({"map_object_models_sObjectEventGfxModelEntries", "u32*2", models});
  t->push_back({"gObjectEventGfxOverworldAnimsInitialPosTable", "u32,s32*3", offsets});
  Bytes markerAnims, arrowOffsets, markerFuncs, arrowFuncs;
  for (uint32_t v : {0u, 2u, 0u, 0u, 2u, 0u, 0u, 2u, 0u, 0u, 2u, 0u}) Add32(markerAnims, v);
  // Direction d and blink land in row 2d + blink. The x offset depends on the direction alone and
  // the y offset on the blink alone.
  for (uint32_t d = 0; d < 4; d++)
    for (uint32_t blink = 0; blink < 2; blink++)
      for (int32_t v : {KitArrowOffsetX(d), KitArrowOffsetY(blink), 0}) Add32(arrowOffsets, (uint32_t)v);
  for (Bytes *f : {&markerFuncs, &arrowFuncs}) {
    Add32(*f, 512);
    for (int i = 0; i < 4; i++) Add32(*f, 0);
  }
  t->push_back({"object_marker_sMarkerAnimations", "u32*3", markerAnims});
  t->push_back({"object_marker_sArrowOffsets", "s32*3", arrowOffsets});
  t->push_back({"object_marker_sMarkerFuncs", "s32,ptr*4", markerFuncs});
  t->push_back({"object_marker_sWarpArrowFuncs", "s32,ptr*4", arrowFuncs});
  // The bicycle slope watcher's task: priority 5, the two words of work.
  Bytes slopeWatch;
  // The last zero is padding the layout string doesn't spell out: 4 bytes, 2 and 2 of padding put
  // the four pointers at offset 8, for a row of 24 bytes.
  Add32(slopeWatch, 5), Add16(slopeWatch, 8), Add16(slopeWatch, 0);
  for (int i = 0; i < 4; i++) Add32(slopeWatch, 0);
  t->push_back({"object_marker_sBicycleSlopeWatchTemplate", "u32,u16,ptr*4", slopeWatch});
  Bytes objectDepths, billboardDepths;
  for (uint32_t k = 0; k < 3; k++)
    Add32(objectDepths, (uint32_t)KitReflectionDepth(k, false)), Add32(billboardDepths, (uint32_t)KitReflectionDepth(k, true));
  t->push_back({"map_object_reflection_sObjectReflectionDepths", "s32", objectDepths});
  t->push_back({"map_object_reflection_sBillboardReflectionDepths", "s32", billboardDepths});
  for (const char *name : {"map_object_reflection_sObjectReflectionFuncs", "map_object_reflection_sBillboardReflectionFuncs"}) {
    Bytes funcs;
    Add32(funcs, 512);
    for (int i = 0; i < 4; i++) Add32(funcs, 0);
    t->push_back({name, "s32,ptr*4", funcs});
  }
  Bytes covers;
  for (uint32_t i = 0; i < 4; i++) Add32(covers, kTrainerCoverMember0 + i);
  t->push_back({"map_object_model_effects_Unk_ov5_02200678", "u32", covers});
  for (const char *name : {"map_object_model_effects_Unk_ov5_02200464", "map_object_model_effects_Unk_ov5_02200688",
                           "map_object_model_effects_Unk_ov5_0220069C"}) {
    Bytes funcs;
    Add32(funcs, 512);
    for (int i = 0; i < 4; i++) Add32(funcs, 0);
    t->push_back({name, "s32,ptr*4", funcs});
  }
}

// Replaces four banks in place. Indexing doesn't grow a vector, so the caller must pass one that
// already reaches the highest of the four bank numbers.
void AddFieldWindowTexts(std::vector<Bytes> *banks) {
  // The field menus' entries "F<n>"; the floor window's two lines (16 the
  // floor's name in slot 0), the coins', the battle points', and the move
  // tutor's four labels and its value.
  std::vector<std::vector<uint16_t>> menus;
  // Every id first gets a text naming its own number, so a window that asks for the wrong message
  // shows which one it took. The bank needs at least 278 messages, since 277 is written below.
  for (uint32_t i = 0; i < kFieldMenuBankMessages; i++) menus.push_back(romfix::FCodes(("F" + std::to_string(i)).c_str()));
  menus[15] = romfix::FCodes("FLOOR");
  menus[16] = Slots("", {0});
  menus[197] = Slots("C", {0}, "");
  menus[230] = Slots("BP", {0}, "");
  for (uint32_t i = 0; i < 4; i++) menus[273 + i] = romfix::FCodes(("COST" + std::to_string(i)).c_str());
  menus[277] = Slots("", {0});
  (*banks)[kFieldMenuBank] = romfix::FMessageBank(menus);
  // The money window's label (18) and amount (19).
  std::vector<std::vector<uint16_t>> money;
  for (uint32_t i = 0; i < 20; i++) money.push_back(romfix::FCodes(("M" + std::to_string(i)).c_str()));
  money[18] = romfix::FCodes("MONEY");
  money[19] = Slots("$", {0}, "");
  (*banks)[kMoneyWindowBank] = romfix::FMessageBank(money);
  // The roster task's questions (57, 59 and 60 name a player in slot 0)
  // and its list's cancel entry (11).
  std::vector<std::vector<uint16_t>> roster;
  // Sixty-one messages make 60 the last valid id, which the delete question takes.
  for (uint32_t i = 0; i < 61; i++) roster.push_back(romfix::FCodes(("R" + std::to_string(i)).c_str()));
  roster[11] = romfix::FCodes("CANCEL");
  roster[57] = Slots("ADD ", {0});
  roster[58] = romfix::FCodes("FULL");
  roster[59] = Slots("GIVE UP ", {0});
  roster[60] = Slots("DELETE ", {0});
  (*banks)[kFriendRosterBank] = romfix::FMessageBank(roster);
  (*banks)[kSaveInfoBank] = romfix::FMessageBank({Slots("", {0}), romfix::FCodes("PLAYER"), romfix::FCodes("BADGES"),
                                                  romfix::FCodes("SEEN"), romfix::FCodes("TIME"), Slots("", {1}),
                                                  Slots("", {2}), Slots("", {3}), Slots("", {4, 5}, ":")});
}

}  // namespace fkit
