#include "db/definition_loaders.h"

#include <gtest/gtest.h>

#include "db/field_dictionary.h"
#include "db/message_table.h"
#include "definition_dbs.h"

using defs_test::MakeDatabase;
using defs_test::SpaceCount;
using defs_test::LoaderFixture;
using defs_test::TestRecord;

namespace {

// The type code goes into the name too, so two definitions of one tag also differ in name. An
// empty code writes no field 4; otherwise field 4 comes after field 20, so the record is not in
// tag order.
TestRecord Definition(std::string tag, std::string typeCode = "", std::string length = "0") {
  TestRecord r;
  r.fields = {{1, tag}, {2, "Field " + tag + typeCode}, {5, "0"}, {6, "1"}, {20, length}};
  if (!typeCode.empty()) r.fields.push_back({4, typeCode});
  return r;
}

}  // namespace

TEST_F(LoaderFixture, FieldDictionaryFromTheTable) {
  TestRecord deleted = Definition("100");
  deleted.deleted = true;
  TestRecord full = Definition("245");
  full.fields.push_back({15, "^n0^tNo added entry"});
  full.fields.push_back({15, "^n1^tAdded entry"});
  full.fields.push_back({16, "^n0-9^tNonfiling characters"});
  full.fields.push_back({100, "^ca^nTitle^o1^r0^l0^w0"});
  full.fields.push_back({100, "^cc^nStatement of responsibility^o3^r0^l0^w0"});
  full.fields.push_back({55, "extra"});
  MakeDatabase(quorvelHost(), fdt,
               {full, Definition("008", "BK", "40"), deleted, Definition("008", "MU", "40"), Definition("010")});

  CFieldDictionary dict;
  size_t spaces = SpaceCount();
  dict.LoadFdt(fdt);
  EXPECT_EQ(SpaceCount(), spaces) << "the loader gives its space back";
  std::vector<std::string> keys;
  for (const auto& d : dict.Entries()) keys.push_back(d.tag + d.typeCode);
  // 245 is written first and is the greatest tag, so 008BK goes before it, and 008MU then goes
  // before the equal 008BK. The deleted 100 gets no entry.
  EXPECT_EQ(keys, (std::vector<std::string>{"008MU", "008BK", "010", "245"}));

  const FieldDef& d = dict.Entries()[3];
  EXPECT_EQ(d.name, "Field 245");
  EXPECT_EQ(d.indicator1Count, 2);
  EXPECT_EQ(d.indicator1[1].text, "Added entry");
  // The single occurrence ^n0-9 is spread over ten entries.
  EXPECT_EQ(d.indicator2Count, 10);
  EXPECT_EQ(d.indicator2[9].value, "9");
  EXPECT_EQ(d.subfieldCount, 2);
  // Index 2 lies past the count of 2, because ^o3 picks the slot. A walk over the slots must not
  // stop at subfieldCount.
  EXPECT_EQ(d.subfields[2].name, "Statement of responsibility");
  EXPECT_EQ(d.extraText, "extra");

  // A table that cannot be opened empties the dictionary.
  dict.LoadFdt("C:\\cat\\missing\\fdt21.mst");
  EXPECT_EQ(dict.Count(), 0);
  EXPECT_EQ(SpaceCount(), spaces);
}

TEST_F(LoaderFixture, LeaderPositionDefinitions) {
  auto leader = [](std::string tag, std::string occ) {
    TestRecord r;
    r.fields = {{1, tag}, {2, "Leader " + tag}, {20, "1"}, {100, occ}};
    return r;
  };
  TestRecord deleted = leader("3007", "^xcodes^kLDR07^f13");
  deleted.deleted = true;
  MakeDatabase(quorvelHost(), fdt,
               {leader("3006", "^o1^r0^l1^w3^xcodes^kLDR06^f14"), Definition("245"), deleted,
                leader("3017", "^xlevels^kLDR17^f1"), leader("3019", "^xoutside")});
  auto defs = LoadLeaderPositionDefs(fdt, 3000);
  // Of the five records only 3006 and 3017 give an entry: 245 is no leader tag for base 3000, 3007
  // is deleted, and 3019 is not taken.
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].table, "codes");
  EXPECT_EQ(defs[0].key, "LDR06");
  // The second character of ^f is the description field: ^f14 gives '4', while ^f1 has none and
  // gives a blank.
  EXPECT_EQ(defs[0].descField, '4');
  EXPECT_EQ(defs[1].table, "levels");
  EXPECT_EQ(defs[1].descField, ' ');
}

TEST_F(LoaderFixture, WorksheetNamesAreTakenWhole) {
  std::vector<TestRecord> sheets;
  for (int i = 1; i <= 120; ++i) sheets.push_back({{{200, "Sheet " + std::to_string(i)}, {201, "^1245"}}});
  // Index 4 is "Sheet 5". With it gone, 119 names remain and "Sheet 6" moves up to index 4.
  sheets[4].deleted = true;
  MakeDatabase(quorvelHost(), fmt, sheets);
  auto names = ListWorksheetNames(fmt);
  ASSERT_EQ(names.size(), 119u);
  EXPECT_EQ(names[4], "Sheet 6");
  EXPECT_EQ(names.back(), "Sheet 120");
  EXPECT_TRUE(ListWorksheetNames("C:\\cat\\nothing\\fmt21.mst").empty());
}

TEST_F(LoaderFixture, StoredFormats) {
  MakeDatabase(quorvelHost(), pft,
               {{{{300, "Check245"}, {301, "if p(v245) then else 'No title' fi"}}},
                {{{300, "Gone"}, {301, "'x'"}}, true},
                {{{300, "CHECK245"}, {301, "'upper'"}}}});
  std::vector<KeyMfn> formats = {{"EARLIER", 99}};
  // Keys are listed in upper case, and both CHECK245 records are kept. The deleted second record
  // is left out, which is why the MFNs run 1, 3.
  ListStoredFormats(formats, pft);
  ASSERT_EQ(formats.size(), 3u) << "appended to what the list held";
  EXPECT_EQ(formats[1].key, "CHECK245");
  EXPECT_EQ(formats[1].mfn, 1);
  EXPECT_EQ(formats[2].mfn, 3);
  // The search ignores case and gives the first of the two equal keys, MFN 1 rather than 3.
  int mfn = FindStoredFormat(formats, "check245");
  EXPECT_EQ(mfn, 1);
  EXPECT_EQ(ReadStoredFormat(mfn, pft), "if p(v245) then else 'No title' fi");
  EXPECT_EQ(ReadStoredFormat(2, pft), "") << "deleted";
  EXPECT_EQ(ReadStoredFormat(3, pft), "'upper'");
}

TEST_F(LoaderFixture, StoredFormatsThatCannotBeReadAreLeftOut) {
  // MFN 2 is damaged; MFN 3 is locked by another holder, which still lets it be read.
  MakeDatabase(quorvelHost(), pft,
               {{{{300, "Short"}, {301, "'short'"}}},
                {{{300, "Broken"}, {301, "'a damaged script'"}}},
                {{{300, "Held"}, {301, "'held'"}}}});
  ASSERT_TRUE(tmp.Damage("c/cat/quorvel/pft21.mst", "a damaged script"));
  CTyxoDatabase holder;
  ASSERT_EQ(holder.Open(pft), 1);
  ASSERT_EQ(holder.Read(3, true), 0);

  std::vector<KeyMfn> formats;
  ListStoredFormats(formats, pft);
  ASSERT_EQ(formats.size(), 2u) << "the damaged record is not listed under the previous one's name";
  EXPECT_EQ(formats[0].key, "SHORT");
  EXPECT_EQ(formats[0].mfn, 1);
  EXPECT_EQ(formats[1].key, "HELD");
  EXPECT_EQ(formats[1].mfn, 3);
  EXPECT_EQ(ReadStoredFormat(2, pft), "");
  EXPECT_EQ(ReadStoredFormat(3, pft), "'held'");
  holder.UnlockRecord();
  holder.Close();
}

TEST_F(LoaderFixture, MessageAndProfileDatabases) {
  Messages().SetText(100, "Cannot read the database");
  std::string host = tmp.DriveC() + "/msg";
  // Files copied from Windows carry upper-case names.
  auto upperCased = [&](const std::string& base) {
    std::filesystem::rename(host + "/" + base + ".mst", host + "/" + base + ".MST");
    std::filesystem::rename(host + "/" + base + ".xrf", host + "/" + base + ".XRF");
  };
  MakeDatabase(host, "C:\\msg\\MSEN21", {{{{1, "English"}, {2, "text"}}}});
  upperCased("MSEN21");
  // The literal is split because a hex escape takes in all hex digits that follow, and the "a" of
  // "ais" is one.
  MakeDatabase(host, "C:\\msg\\msfr21.mst", {{{{1, "Fran\xE7" "ais"}}}});
  MakeDatabase(host, "C:\\msg\\msxx21.mst", {{{{1, "Gone"}}, true}});
  MakeDatabase(host, "C:\\msg\\mnenfull.mst", {{{{1, "Full menu [every command]"}}}});
  MakeDatabase(host, "C:\\msg\\MNENBASIC", {{{{1, "Basic menu"}}}});
  upperCased("MNENBASIC");
  MakeDatabase(host, "C:\\msg\\mnfrfull.mst", {{{{1, "Menu complet [tout]"}}}});

  testkit::ScriptedPrompts prompts;
  // This is for msxx21, whose only record is deleted: it is reported and left out of the list.
  prompts.ExpectMessage("Cannot read the database");
  std::vector<DbFileEntry> languages;
  // The result is not a count: it is 1 while two entries are listed.
  EXPECT_EQ(ListMessageDatabases(languages, "C:\\msg\\"), 1);
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].name, "English");
  EXPECT_EQ(languages[0].file, "MSEN21.MST");
  EXPECT_EQ(languages[1].name, "Fran\xE7" "ais");
  EXPECT_EQ(languages[1].file, "msfr21.mst");

  std::vector<DbFileEntry> profiles;
  // Here the folder has no closing backslash, and "EN" keeps mnfrfull out.
  EXPECT_EQ(ListProfileDatabases(profiles, "C:\\msg", "EN"), 1);
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].name, "") << "a title without [ lists as empty";
  EXPECT_EQ(profiles[0].file, "MNENBASIC.MST");
  // The name is cut at the [ and keeps the blank before it.
  EXPECT_EQ(profiles[1].name, "Full menu ");
  EXPECT_EQ(profiles[1].file, "mnenfull.mst");
}
