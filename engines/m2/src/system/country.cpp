// Country and region data and the Shift-JIS conversion. The tables come
// from the edition's data; the order lists are bound to the subdivided
// countries here: entries 1 to 15 take the lists in the order below, and
// entry 0 and entries 16 to 18 have none.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/country.h"

#include <cstring>

#include "m2/strbuf.h"

namespace QZ_NS {

// Answers which countries may be chosen, how many regions they have, which file names those
// regions and in what order they are listed, and converts UTF-16 text to Shift-JIS. Most lookups
// turn a country code into an index of sSubdividedCountries with getSubdividedCountryArrayNum,
// where index 0 doubles as the answer for an unknown country. Country_IsValidPlace is the shared
// test behind Country_GetValidCountry and Country_GetValidRegion. The character conversion is
// independent of the tables.
QZ_MACHDATA u8 gSelectableCountries[COUNTRY_SELECTABLE];
QZ_ASSET(QZ_GAME_CODE, "country_gSelectableCountries", gSelectableCountries, "u8")
QZ_MACHDATA static SubdividedCountry sSubdividedCountries[COUNTRY_SUBDIVIDED];
QZ_ASSET(QZ_GAME_CODE, "country_sSubdividedCountries", sSubdividedCountries, "u8*2,u16,u8*4,ptr,u8*8")

#define COUNTRY_LIST(name, size)     \
  QZ_MACHDATA static u8 name[size]; \
  QZ_ASSET(QZ_GAME_CODE, "country_" #name, name, "u8")
COUNTRY_LIST(argentina_provinces_list, 24)
COUNTRY_LIST(brazil_states_list, 27)
COUNTRY_LIST(canada_provinces_list, 13)
COUNTRY_LIST(china_provinces_list, 33)
COUNTRY_LIST(germany_states_list, 16)
COUNTRY_LIST(spain_communities_list, 17)
COUNTRY_LIST(france_regions_list, 22)
COUNTRY_LIST(uk_regions_list, 12)
COUNTRY_LIST(india_states_list, 35)
COUNTRY_LIST(italy_regions_list, 20)
COUNTRY_LIST(japan_prefectures_list, 50)
COUNTRY_LIST(norway_counties_list, 22)
COUNTRY_LIST(poland_provinces_list, 16)
COUNTRY_LIST(sweden_county_list, 21)
COUNTRY_LIST(state_number_list, 51)
#undef COUNTRY_LIST

namespace {

struct OrderList {
  const u8 *list;
  u32 size;
};
// A switch, not a table: a table of pointers would lie outside machine memory.
OrderList ListOf(u32 i) {
  switch (i) {
  case 0: return {argentina_provinces_list, sizeof argentina_provinces_list};
  case 1: return {brazil_states_list, sizeof brazil_states_list};
  case 2: return {canada_provinces_list, sizeof canada_provinces_list};
  case 3: return {china_provinces_list, sizeof china_provinces_list};
  case 4: return {germany_states_list, sizeof germany_states_list};
  case 5: return {spain_communities_list, sizeof spain_communities_list};
  case 6: return {france_regions_list, sizeof france_regions_list};
  case 7: return {uk_regions_list, sizeof uk_regions_list};
  case 8: return {india_states_list, sizeof india_states_list};
  case 9: return {italy_regions_list, sizeof italy_regions_list};
  case 10: return {japan_prefectures_list, sizeof japan_prefectures_list};
  case 11: return {norway_counties_list, sizeof norway_counties_list};
  case 12: return {poland_provinces_list, sizeof poland_provinces_list};
  case 13: return {sweden_county_list, sizeof sweden_county_list};
  // Also catches numbers above 13, so the caller has to bound i first, as Order does.
  default: return {state_number_list, sizeof state_number_list};
  }
}

const SubdividedCountry *Entry(u32 index) { return index < COUNTRY_SUBDIVIDED ? &sSubdividedCountries[index] : nullptr; }

// The order list of an entry, never longer than the list itself.
OrderList Order(u32 index) {
  if (index == 0 || index > COUNTRY_ORDER_LISTS) return {nullptr, 0};
  // ListOf counts from 0 while entry 0 has no list, so entry 1 takes case 0.
  const OrderList l = ListOf(index - 1);
  const u32 length = sSubdividedCountries[index].orderLength;
  return {l.list, length < l.size ? length : l.size};
}

} // namespace

u32 Country_GetSubdividedCount(void) { return COUNTRY_SUBDIVIDED; }

// A result of 0 means either that entry 0 matched or that no entry did.
u32 getSubdividedCountryArrayNum(u32 country) {
  for (u32 i = 0; i < COUNTRY_SUBDIVIDED; i++)
    if (sSubdividedCountries[i].country == country) return i;
  return 0;
}

u32 CountryHasProvinces(u32 country) {
  for (const SubdividedCountry &e : sSubdividedCountries)
    if (e.country == country) return e.regions;
  return 0;
}

u32 getFileNumForSubdividedRegion(u32 index) {
  const SubdividedCountry *e = Entry(index);
  return e ? e->regionNames : (u32)COUNTRY_NO_REGION_FILE;
}

// A country without an entry ends up at index 0, so it gets entry 0's file and not
// COUNTRY_NO_REGION_FILE.
u32 fetchFileNumOfDividedCountry(u32 country) {
  return getFileNumForSubdividedRegion(getSubdividedCountryArrayNum(country));
}

u32 Country_GetSubdividedCountryCode(u32 index) {
  const SubdividedCountry *e = Entry(index);
  return e ? e->country : 0;
}

u32 Country_GetPlaceDataID(u32 index) {
  const SubdividedCountry *e = Entry(index);
  return e ? e->placeDataId : 18;
}

u32 Country_GetJapan(void) { return COUNTRY_JAPAN; }

BOOL Country_IsValidPlace(u32 country, u32 region, u32 japanOnly) {
  // Just the low bytes count, so 0x101 is tested as country 1.
  country &= 0xFF;
  region &= 0xFF;
  japanOnly &= 0xFF;
  if (country >= COUNTRY_LIMIT) return FALSE;
  // Country 0 stands for no country. Its region count is taken as 0, so it passes only together
  // with region 0.
  const u32 regions = country ? CountryHasProvinces(country) : 0;
  if (country != 0) {
    // A country with regions needs one from 1 up to its count, while a country without any needs
    // region 0.
    if (regions != 0 && region == 0) return FALSE;
    if (!std::memchr(gSelectableCountries, (int)country, sizeof gSelectableCountries)) return FALSE;
  }
  if (region > regions) return FALSE;
  // The restriction applies to the exact value 1, and country 0 still passes it.
  if (japanOnly == 1 && country != COUNTRY_JAPAN && country != 0) return FALSE;
  return TRUE;
}

u32 Country_GetValidCountry(u32 country, u32 region, u32 japanOnly) {
  return Country_IsValidPlace(country, region, japanOnly) ? (country & 0xFF) : 0;
}

u32 Country_GetValidRegion(u32 country, u32 region, u32 japanOnly) {
  return Country_IsValidPlace(country, region, japanOnly) ? (region & 0xFF) : 0;
}

// On FALSE the outputs are left untouched. On TRUE the list points into the table itself, not at a
// copy.
BOOL Country_GetRegionOrder(u32 country, const u8 **list, u32 *length) {
  const u32 index = getSubdividedCountryArrayNum(country);
  if (index == 0) return FALSE;
  const OrderList o = Order(index);
  if (!o.list) return FALSE;
  *list = o.list;
  *length = o.size;
  return TRUE;
}

// ---------------------------------------------------------------- Shift-JIS

static void Two(u8 *out, u32 high, u32 low) {
  out[0] = (u8)(high >> 8);
  out[1] = (u8)low;
}

// Returns TRUE when two bytes were written and FALSE for one. It sets end at the terminator but
// does not clear it otherwise, so the caller starts it at FALSE.
BOOL CharUnicodeToSjis(u16 c, u8 *out, BOOL *end) {
  if (c == QJL_StrBufGetTerminator()) {
    out[0] = 0;
    *end = TRUE;
    return FALSE;
  }
  if (c >= 0x20 && c <= 0x7E) {
    out[0] = (u8)c;
    return FALSE;
  }
  // 0x3041 gives 0x829F: 0x3041 + 0x525E for the lead byte 0x82, and 0x41 + 0x5E for the trail
  // byte 0x9F.
  if (c >= 0x3041 && c <= 0x3093) return Two(out, c + 0x525E, c + 0x5E), TRUE;
  if (c >= 0x30A1 && c <= 0x30DF) return Two(out, c + 0x529F, c - 0x61), TRUE;
  // Shift-JIS has no trail byte 0x7F, so from here the offset is one larger: 0x30DF ends the range
  // above at 0x837E and 0x30E0 starts this one at 0x8380.
  if (c >= 0x30E0 && c <= 0x30F3) return Two(out, c + 0x52A0, c - 0x60), TRUE;
  if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A)) return Two(out, c - 0x7CC1, c + 0x3F), TRUE;
  if (c >= 0xFF41 && c <= 0xFF5A) return Two(out, c - 0x7CC0, c + 0x40), TRUE;
  u8 a = 0, b = 0;
  switch (c) {
    case 0x2640: a = 0x81, b = 0x8A; break;
    case 0x2642: a = 0x81, b = 0x89; break;
    case 0x30FC: a = 0x81, b = 0x5B; break;
    case 0x8140: a = 0x81, b = 0x40; break;
    default:
      // A character without a conversion becomes a question mark.
      out[0] = 0x3F;
      return FALSE;
  }
  out[0] = a;
  out[1] = b;
  return TRUE;
}

// Without a terminator exactly `count` characters are written, with no 0
// byte: callers size the output for that.
void StrUnicodeToSjis(const u16 *text, u8 *out, u32 count) {
  BOOL end = FALSE;
  // The terminator writes one 0 byte and ends the loop. Other characters take one or two bytes, so
  // count characters can need 2 * count.
  for (u32 i = 0; i < count && !end; i++) out += CharUnicodeToSjis(text[i], out, &end) ? 2 : 1;
}

} // namespace QZ_NS
