// Engine F's kit: the sprite layer's files and tables: the text sprites'
// shape rows and their cell banks (archive 35, one cell of each shape).
#include "fkit.h"

#include <string>

#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

namespace fkit {


void AddSpriteTables(std::vector<Table> *t) {
  Bytes b;
  for (const auto &s : kFontOAMShapeRows) b.push_back(s[0]), b.push_back(s[1]);
  t->push_back({"font_oam_sFontOAMCellShapes", "u8*2", b});
  for (uint32_t i = 0; i < 4; i++) {
    Bytes spot;
    for (uint8_t y = 0; y < 3; y++)
      for (uint8_t x = 0; x < 3; x++) spot.push_back((uint8_t)(10 + 20 * i + x)), spot.push_back((uint8_t)(20 + y));
    spot.resize(2 * kSpotPoints, 255);
    t->push_back({"voskel_picture_sTorofeSpot" + std::to_string(i) + "Coords", "u8*2", spot});
  }
  // Slots 0-2 in rows of 80 texels, frame 1 beside frame 0; slot 3 both
  // frames in texel columns 160-239; the shadow in the corner below.
  Bytes tex, shadow;
  for (uint32_t slot = 0; slot < 4; slot++)
    for (uint32_t frame = 0; frame < 2; frame++) {
      const uint32_t left = slot < 3 ? 80 * frame : 160, top = slot < 3 ? 80 * slot : 80 * frame;
      for (uint32_t v : {left, top, left + 80, top + 80}) Add32(tex, v);
    }
  for (uint32_t v : {0u, 0u, 0u, 0u, 160u, 200u, 240u, 220u, 168u, 200u, 232u, 216u, 176u, 204u, 224u, 212u})
    Add32(shadow, v);
  t->push_back({"voskel_sprite_sVrenSpriteTextureCoords", "s32*4", tex});
  t->push_back({"voskel_sprite_sShadowTextureCoords", "s32*4", shadow});
  Bytes rect, pieces, species;
  for (int32_t v : {0, 0, 10, 10}) Add32(rect, (uint32_t)v);
  for (const auto &p : kKitSpritePieces)
    for (int32_t v : p) Add32(pieces, (uint32_t)v);
  Add16(species, kKitTorofeSpecies);
  Add16(species, 495);
  species.resize(32, 0);
  t->push_back({"character_sprite_sPlainSpriteRect", "s32*4", rect});
  t->push_back({"character_sprite_sVoskelSpriteRect", "s32*4", rect});
  t->push_back({"character_sprite_sPlainSpritePieces", "s32*4", pieces});
  t->push_back({"character_sprite_sVoskelSpritePieces", "s32*4", pieces});
  t->push_back({"character_sprite_sTorofeSpecies", "u16", species});
  Bytes caps, regions, scale;
  for (int32_t v : {1, 1, 1, 1, 0, 0}) Add32(caps, (uint32_t)v);
  for (int32_t v : {0, 0, 10, 10, 10, 0, 10, 10}) Add32(regions, (uint32_t)v);
  for (int32_t v : {4096, 4096, 4096}) Add32(scale, (uint32_t)v);
  t->push_back({"character_sprite_sVoskelPreviewCapacities", "s32*6", caps});
  t->push_back({"character_sprite_sVoskelPreviewRegions", "s32*4", regions});
  t->push_back({"sprite_resource_manager_sDefaultSpriteScale", "s32*3", scale});
  Bytes rows;
  for (const auto &r : kTransformParams) Add32(rows, 0), Add32(rows, r[0]), Add32(rows, r[1]);
  t->push_back({"voskel_anim_sTransformFuncToParams", "ptr,u32*2", rows});
}

void AddSpriteFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> banks;
  for (const auto &s : kFontOAMShapeRows) {
    romfix::G2dCell cell;
    // One object at the cell's top left, its bounds the shape's.
    cell.objects = {{(uint16_t)(s[2] << 14), (uint16_t)(s[3] << 14), 0}};
    cell.rect = {(int16_t)(s[0] * 8), (int16_t)(s[1] * 8), 0, 0};
    banks.push_back(romfix::G2dFile({romfix::G2dCebk({cell}, true)}));
  }
  f->push_back({ArchivePath(kFontOAMCellArchive), romfix::Varc(banks)});
  Bytes plain(6400), shadowPlain(6400, 0x44);
  for (uint32_t i = 0; i < 6400; i++) plain[i] = KitVoskelPictureByte(i);
  std::vector<uint16_t> colours, shadowColours;
  for (uint32_t i = 0; i < 16; i++) colours.push_back(KitVoskelColour(i)), shadowColours.push_back(KitShadowColour(i));
  std::vector<Bytes> pictures = {romfix::FVoskPicture(plain, kVoskelPicSeed),
                                 romfix::G2dFile({romfix::G2dPltt(3, colours)})};
  Bytes preview(6400);
  for (uint32_t i = 0; i < 6400; i++) preview[i] = KitPreviewPictureByte(i);
  std::vector<uint16_t> previewColours;
  for (uint32_t i = 0; i < 16; i++) previewColours.push_back(KitPreviewColour(i));
  // Species 1's pictures, and the same for species 4 and 132 (index
  // entries of a species met in places and of one met nowhere).
  pictures.resize(kPreviewPaletteMember + 6 * (kSpeciesAnyPartner - kSpeciesMixed) + 1);
  for (uint32_t shift : {0u, 6 * (kSpeciesMale - kSpeciesMixed), 6 * (kSpeciesAnyPartner - kSpeciesMixed)}) {
    pictures[kPreviewPictureMember + shift] = pictures[kPreviewPictureMember + shift + 1] =
        romfix::FVoskPicture(preview, kVoskelPicSeed);
    pictures[kPreviewPaletteMember + shift] = romfix::G2dFile({romfix::G2dPltt(3, previewColours)});
  }
  // Species 1's backs (the index's forms page shows both sides).
  pictures[6 * kSpeciesMixed] = pictures[6 * kSpeciesMixed + 1] = romfix::FVoskPicture(preview, kVoskelPicSeed);
  f->push_back({ArchivePath(kVoskelPicArchive), romfix::Varc(pictures)});
  std::vector<Bytes> shadowArchive(253);
  shadowArchive[251] = romfix::FVoskPicture(shadowPlain, 0x0BAD);
  shadowArchive[252] = romfix::G2dFile({romfix::G2dPltt(3, shadowColours)});
  // The decoy's back and front pictures and palette.
  Bytes decoyBack(6400, kKitDecoyBackByte), decoyFront(6400, kKitDecoyFrontByte);
  shadowArchive[248] = romfix::FVoskPicture(decoyBack, 0x0BAD);
  shadowArchive[249] = romfix::FVoskPicture(decoyFront, 0x0BAD);
  shadowArchive[250] = romfix::G2dFile({romfix::G2dPltt(3, shadowColours)});
  f->push_back({ArchivePath(117), romfix::Varc(shadowArchive)});
  // Linear even on offset x (target 35), set mode, no delay.
  romfix::FVoskAnimScript script;
  script.Transform(3, 24, 0, {35, kKitAnimShift, kKitAnimFrames, 0}).WaitTransform().End();
  f->push_back({ArchivePath(94), romfix::Varc({script.Build()})});
}

void AddVoskelPreviewMembers(std::vector<Bytes> *window) {
  window->resize(kPreviewFirstMember + 4);
  romfix::G2dSequence still, played;
  still.mode = 2;
  still.frames = {{0, 1}};
  for (uint32_t i = 0; i < kPreviewAnimFrames; i++) played.frames.push_back({(uint16_t)(i % 2), 1});
  (*window)[kPreviewFirstMember] = romfix::G2dFile({romfix::G2dAbnk({still, played})});
  // Square 64 x 64 objects, y and x at -40; 128-byte names, 100 tiles a frame.
  const uint16_t y = (uint16_t)(-40 & 0xFF), x = (uint16_t)(-40 & 0x1FF);
  romfix::G2dCell frame0, frame1;
  frame0.objects = {{y, (uint16_t)(3 << 14 | x), 0}};
  frame1.objects = {{y, (uint16_t)(3 << 14 | x), 25}};
  frame0.rect = frame1.rect = {40, 40, -40, -40};
  (*window)[kPreviewFirstMember + 1] = romfix::G2dFile({romfix::G2dCebk({frame0, frame1}, true)});
  // The tiles carry the 1D mapping of 128-byte names that the cells count in.
  romfix::G2dBlock chars = romfix::G2dChar(10, 20, 3, Bytes(6400, 0x99));
  const uint32_t mapping = 0x200010;
  for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
  (*window)[kPreviewFirstMember + 2] = romfix::G2dFile({chars});
  std::vector<uint16_t> colours(16, 0x0421);
  (*window)[kPreviewFirstMember + 3] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
}

}  // namespace fkit
