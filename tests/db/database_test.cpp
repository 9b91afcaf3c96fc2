// CTyxoDatabase: opening, records, fields, the occurrence operations and copies.
#include "db/database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "db/codepage_conversion.h"
#include "engine/tyxo.h"
#include "platform/codepage.h"
#include "testkit.h"

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// Gives each test an empty database. The helpers look at a record from two sides: Raw reads the
// engine's stored bytes, while Fill and Get go through CTyxoDatabase and its conversion. Comparing
// the two shows whether text was converted exactly once.
struct DatabaseTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string name;
  CTyxoDatabase db;

  void SetUp() override {
    // Without table files the system conversion applies, which is what Oem uses to predict the
    // stored bytes.
    SetCodePageFiles("", "");
    name = tmp.Path() + "/cat";
    ASSERT_EQ(db.Create(name, false), 0);
  }
  void TearDown() override { TyxoDeleteApplication(TyxoNewApplication()); }

  // The fields of the current record as stored (database code page).
  static Fields Raw(const CTyxoDatabase& d) {
    Fields out;
    std::vector<TyxoDirectoryEntry> dir;
    // The directory supplies the tags in record order, and the engine call below supplies the
    // bytes without conversion.
    TyxoReadDirectory(d.GetSpace(), 1, 1000, dir);
    char buf[4096];
    for (int i = 0; i < static_cast<int>(dir.size()); ++i) {
      // The directory vector counts from 0, field positions from 1.
      const int n = TyxoGetFieldAt(d.GetSpace(), i + 1, buf, sizeof buf - 1);
      out.emplace_back(dir[static_cast<std::size_t>(i)].tag, std::string(buf, static_cast<std::size_t>(n)));
    }
    return out;
  }
  // Replaces the current record's fields (Windows text).
  static void Fill(CTyxoDatabase& d, const Fields& fields) {
    // Tag -1 stands for all fields, so the record is emptied before the new ones are added in the
    // given order.
    d.DeleteField(-1, 0);
    for (const auto& [tag, text] : fields) ASSERT_EQ(d.AddField(tag, text), 0);
  }
  static std::string Get(CTyxoDatabase& d, int tag, int occ = 1) {
    char buf[4096];
    // An absent field gives an empty string and only an error gives "<error>", so a test can tell
    // them apart.
    return d.GetField(tag, 0, occ, buf, sizeof buf - 1) >= 0 ? buf : "<error>";
  }
  // Resetting first makes the write create a new record. Write(true) releases its lock, so other
  // spaces can use it at once.
  int AddRecord(CTyxoDatabase& d, const Fields& fields) {
    d.ResetRecord(0);
    Fill(d, fields);
    EXPECT_EQ(d.Write(true), 0);
    return d.GetCurrentMfn();
  }
  static std::string Oem(const std::string& win) { return platform::AnsiToOem(win); }
};

TEST_F(DatabaseTest, OpenCreateAndClose) {
  EXPECT_EQ(db.GetLastMfn(), 0);
  AddRecord(db, {{245, "one"}});
  CTyxoDatabase other;
  EXPECT_EQ(other.GetSpace(), 0);
  EXPECT_EQ(other.UnlockRecord(), 0) << "without a space nothing happens";
  EXPECT_EQ(other.GetLastMfnChecked(), -1);
  // A name with the .MST extension is accepted. Open returns 1 on success and -1 on failure,
  // whereas Create returns 0 on success.
  EXPECT_EQ(other.Open(name + ".MST"), 1);
  EXPECT_EQ(other.GetLastMfnChecked(), 1);
  EXPECT_EQ(other.Open(tmp.Path() + "/missing"), -1);
  EXPECT_GT(other.GetSpace(), 0) << "the object keeps the new space";
  EXPECT_EQ(other.GetLastMfnChecked(), -1);
  EXPECT_EQ(other.GetLastMfn(), -1);

  ASSERT_EQ(other.Open(name), 1);
  const int space = other.GetSpace();
  // Close drops the database but not the space number, so the calls below must fail by themselves
  // and not through a missing space.
  other.Close();
  EXPECT_EQ(other.GetSpace(), space) << "Close keeps the space";
  EXPECT_EQ(other.GetLastMfnChecked(), -1);
  EXPECT_LT(other.Read(1, false), 0);

  // Create over an existing database leaves it empty.
  CTyxoDatabase again;
  // Creating again empties the shared database, which db, still open on it, must notice.
  EXPECT_EQ(again.Create(name, false), 0);
  EXPECT_EQ(again.GetLastMfnChecked(), 0);
  EXPECT_EQ(db.GetLastMfnChecked(), 0) << "spaces that have it open see it empty";
}

TEST_F(DatabaseTest, ReadStatuses) {
  AddRecord(db, {{245, "active"}});
  AddRecord(db, {{245, "gone"}});
  // Marking changes only the record in memory; the Write below is what makes MFN 2 deleted for
  // other spaces.
  ASSERT_EQ(db.Read(2, true), 0);
  db.MarkDeleted();
  ASSERT_EQ(db.Write(true), 0);

  CTyxoDatabase reader;
  ASSERT_EQ(reader.Open(name), 1);
  ASSERT_EQ(reader.Read(1, false), 0);
  // The last MFN is 2, so 3 is answered with -1 before the engine replaces the current record, and
  // record 1 stays loaded.
  EXPECT_EQ(reader.Read(3, false), -1) << "past the last record";
  EXPECT_EQ(Get(reader, 245), "active") << "the -1 read did not touch the current record";
  EXPECT_EQ(reader.Read(300, true), -1);
  EXPECT_EQ(reader.Read(0, false), tyxo::kNoSuchMfn) << "below 1 the engine answers";
  EXPECT_EQ(reader.Read(-4, true), tyxo::kNoSuchMfn);
  EXPECT_EQ(reader.Read(2, false), tyxo::kDeleted);
  EXPECT_EQ(Get(reader, 245), "gone") << "a deleted record's fields are still read";

  // Passing true takes the lock. From here db can still read the fields of record 1, with status
  // kLocked, but cannot write them.
  ASSERT_EQ(reader.Read(1, true), 0);
  EXPECT_EQ(db.Read(1, false), tyxo::kLocked);
  EXPECT_EQ(Get(db, 245), "active");
  EXPECT_EQ(db.Write(false), tyxo::kLocked);
  EXPECT_EQ(reader.UnlockRecord(), 0);
  EXPECT_EQ(db.Read(1, true), 0);
}

TEST_F(DatabaseTest, WritesResetsAndTheCurrentMfn) {
  CTyxoDatabase other;
  ASSERT_EQ(other.Open(name), 1);
  EXPECT_EQ(AddRecord(db, {{245, "first"}}), 1);
  db.ResetRecord(0);
  Fill(db, {{245, "second"}});
  // The second record of db is still unwritten at this point. It therefore gets MFN 3, and
  // GetCurrentMfn must report what the write assigned.
  AddRecord(other, {{245, "in between"}});  // takes MFN 2
  ASSERT_EQ(db.Write(false), 0);
  EXPECT_EQ(db.GetCurrentMfn(), 3) << "the MFN the write gave, not the last MFN at some other time";
  EXPECT_EQ(db.GetLastMfn(), 3);

  // SetMfn: the next write goes to that MFN.
  db.ResetRecord(0);
  Fill(db, {{245, "placed"}});
  // Writing at 7 when the last MFN is 3 leaves a gap; MFN 5, inside it, reads as deleted below.
  ASSERT_EQ(db.SetMfn(7, 0), 0);
  ASSERT_EQ(db.Write(true), 0);
  EXPECT_EQ(db.GetLastMfn(), 7);
  EXPECT_EQ(other.Read(5, false), tyxo::kDeleted);
  EXPECT_EQ(other.Read(7, false), 0);
  EXPECT_EQ(Get(other, 245), "placed");
  EXPECT_EQ(db.SetMfn(-2, 0), tyxo::kBadCommand);

  // Undelete and write.
  ASSERT_EQ(db.Read(1, true), 0);
  db.MarkDeleted();
  // Write(false) keeps the lock. That is why the other space gets kDeleted on a plain read but
  // kLocked when it asks for the lock.
  ASSERT_EQ(db.Write(false), 0);
  EXPECT_EQ(other.Read(1, false), tyxo::kDeleted);
  EXPECT_EQ(other.Read(1, true), tyxo::kLocked);
  db.Undelete();
  // Write(true) stores the undeleted record and lets go of the lock, so the other space's read
  // returns 0.
  ASSERT_EQ(db.Write(true), 0);
  EXPECT_EQ(other.Read(1, false), 0);
}

TEST_F(DatabaseTest, RestoreBackupCopiesSlotOne) {
  Fill(db, {{245, "working"}});
  ASSERT_EQ(db.RestoreBackup(), 0);
  EXPECT_EQ(Raw(db), Fields{}) << "nothing fills slot 1: an empty record";
  Fill(db, {{245, "model"}});
  // The arguments are source space and slot, then target space and slot. Slot 0 is the working
  // record and slot 1 the one RestoreBackup copies from.
  TyxoCopyRecord(db.GetSpace(), 0, db.GetSpace(), 1);
  // With the working record emptied, the model text can only come from slot 1.
  db.ResetRecord(0);
  ASSERT_EQ(db.RestoreBackup(), 0);
  EXPECT_EQ(Raw(db), (Fields{{245, "model"}}));
}

TEST_F(DatabaseTest, DumpIsRawAndFailsWhenTheBufferIsTooSmall) {
  Fill(db, {{20, "\xE9t\xE9"}, {245, "a<b>"}});
  // The dump holds the stored bytes, so accented text is in the database code page and the angle
  // brackets in a<b> are not escaped.
  const std::string want = "<20>" + Oem("\xE9t\xE9") + "</20><245>a<b></245>";
  char buf[64];
  ASSERT_EQ(db.Dump(buf, sizeof buf - 1), static_cast<int>(want.size()));
  EXPECT_EQ(std::string(buf), want);
  // One byte less than the text needs makes the call fail and leaves an empty string, not a
  // shortened dump.
  EXPECT_LT(db.Dump(buf, static_cast<int>(want.size()) - 1), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(DatabaseTest, FieldReadsAreConverted) {
  Fill(db, {{245, "10^aCaf\xE9 ^bsoci\xE9t\xE9"}, {905, "n"}, {906, "a"}, {907, "m"}, {917, " "}});
  EXPECT_EQ(Raw(db)[0].second, Oem("10^aCaf\xE9 ^bsoci\xE9t\xE9"));
  char buf[64];
  // The second argument makes no difference here: 99 gives the same field as the 0 used elsewhere.
  EXPECT_GT(db.GetField(245, 99, 1, buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "10^aCaf\xE9 ^bsoci\xE9t\xE9");
  // The length is that of the converted value without its ^b code: seven bytes.
  EXPECT_EQ(db.GetSubfield(245, 1, "b", buf, sizeof buf - 1), 7);
  EXPECT_STREQ(buf, "soci\xE9t\xE9");
  EXPECT_EQ(db.GetSubfield(245, 1, "z", buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "");
  int tag = -1;
  EXPECT_GT(db.GetFieldAtWithTag(0, 1, buf, sizeof buf - 1, &tag), 0);
  EXPECT_EQ(tag, 245);
  EXPECT_STREQ(buf, "10^aCaf\xE9 ^bsoci\xE9t\xE9");
  // Position 9 is past the five fields, so the length is 0 and tag is set to 0 instead of keeping
  // 245.
  EXPECT_EQ(db.GetFieldAtWithTag(0, 9, buf, sizeof buf - 1, &tag), 0);
  EXPECT_EQ(tag, 0);
  // Position 2 in the record is field 905, which holds "n".
  EXPECT_GT(db.GetFieldAt(7, 2, buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "n");
  EXPECT_EQ(db.GetField(999, 0, 1, buf, sizeof buf - 1), 0);
  EXPECT_EQ(db.GetOccurrenceCount(245), 1);

  // The starting "x" shows that each string is overwritten, including p18, whose field does not
  // exist.
  std::string p5 = "x", p6 = "x", p7 = "x", p17 = "x", p18 = "x";
  // The base 900 is added to the leader positions 5, 6, 7, 17 and 18, giving tags 905 to 907, 917
  // and 918. The missing 918 leaves p18 empty.
  db.ReadLeaderFields(p5, p6, p7, p17, p18, 900);
  EXPECT_EQ(p5 + p6 + p7 + p17 + "|" + p18, "nam |");
  const int length = db.GetRecordLength();
  EXPECT_GT(length, 40);
  // Adding a field must show in the record length at once, before any write.
  db.AddField(500, "more text");
  EXPECT_GT(db.GetRecordLength(), length);
}

TEST_F(DatabaseTest, AddFieldStoresTheDelimiterByteAsContent) {
  Fill(db, {{245, "title"}});
  // The literals are split after \xAC because a hex escape takes in all hex digits that follow;
  // the d or a would otherwise become part of it.
  const std::string text = "before\xAC" "d*\xAC" "a1\xAC" "injected\xAC" "after";
  ASSERT_EQ(db.AddField(500, text), 0);
  // Field 245 is untouched and no extra field appears, so the text between the delimiter bytes was
  // not carried out as commands.
  EXPECT_EQ(Raw(db), (Fields{{245, "title"}, {500, Oem(text)}}));
  EXPECT_EQ(Get(db, 500), text);
  ASSERT_EQ(db.ReplaceOccurrence(245, 1, "x\xAC" "d245\xAC"), 0);
  EXPECT_EQ(Get(db, 245), "x\xAC" "d245\xAC");
  ASSERT_EQ(db.InsertOccurrence(245, "\xAC" "s\xAC", 1), 0);
  EXPECT_EQ(Get(db, 245, 1), "\xAC" "s\xAC");
  EXPECT_EQ(db.GetOccurrenceCount(245), 2);
}

TEST_F(DatabaseTest, InsertOccurrence) {
  // Occurrences with bytes outside ASCII must move byte for byte.
  const std::string a = "a\xE9", b = "b\xFC", c = "c\xA3";
  struct Case {
    int occ;
    Fields after;  // as stored, in record order
  };
  // The expected order has two parts. Occurrences from occ on are set aside, the rest is sorted by
  // tag with the new text last in its tag, and those set aside follow at the end. For occ 2 that
  // gives 100, a, x, 650, then b and c. An occ past the end, such as 9, behaves like 4.
  const Case cases[] = {
      {1, {{100, "au"}, {245, "x"}, {650, "s"}, {245, Oem(a)}, {245, Oem(b)}, {245, Oem(c)}}},
      {2, {{100, "au"}, {245, Oem(a)}, {245, "x"}, {650, "s"}, {245, Oem(b)}, {245, Oem(c)}}},
      {4, {{100, "au"}, {245, Oem(a)}, {245, Oem(b)}, {245, Oem(c)}, {245, "x"}, {650, "s"}}},
      {9, {{100, "au"}, {245, Oem(a)}, {245, Oem(b)}, {245, Oem(c)}, {245, "x"}, {650, "s"}}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE("occ " + std::to_string(cs.occ));
    // The fields start unsorted and mixed with other tags, so the expected results also show the
    // sorting.
    Fill(db, {{245, a}, {100, "au"}, {245, b}, {650, "s"}, {245, c}});
    ASSERT_EQ(db.InsertOccurrence(245, "x", cs.occ), 0);
    EXPECT_EQ(Raw(db), cs.after);
  }
  // On an absent tag the text is the only occurrence.
  Fill(db, {{650, "s"}});
  ASSERT_EQ(db.InsertOccurrence(245, "x", 1), 0);
  EXPECT_EQ(Raw(db), (Fields{{245, "x"}, {650, "s"}}));
}

TEST_F(DatabaseTest, ReplaceOccurrence) {
  const std::string a = "a\xE9", c = "c\xA3";
  struct Case {
    int occ;
    Fields after;
  };
  // Unlike an insertion, a replacement leaves the whole record in tag order, with x in the place
  // of the old occurrence. Occurrence 7 of three does not exist, so x is added after the last one
  // and nothing is lost.
  const Case cases[] = {
      {2, {{100, "au"}, {245, Oem(a)}, {245, "x"}, {245, Oem(c)}, {650, "s"}}},
      {1, {{100, "au"}, {245, "x"}, {245, "b"}, {245, Oem(c)}, {650, "s"}}},
      {3, {{100, "au"}, {245, Oem(a)}, {245, "b"}, {245, "x"}, {650, "s"}}},
      {7, {{100, "au"}, {245, Oem(a)}, {245, "b"}, {245, Oem(c)}, {245, "x"}, {650, "s"}}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE("occ " + std::to_string(cs.occ));
    Fill(db, {{245, a}, {650, "s"}, {245, "b"}, {100, "au"}, {245, c}});
    ASSERT_EQ(db.ReplaceOccurrence(245, cs.occ, "x"), 0);
    EXPECT_EQ(Raw(db), cs.after);
  }
}

TEST_F(DatabaseTest, DeleteOccurrenceWithValue) {
  // The digit after each ^ is the subfield code: "^1245" is subfield 1 with the value 245, not a
  // code 1245.
  const Fields lines = {{201, "^1100^2Author"}, {201, "^1245^2Caf\xE9"}, {201, "^1650^2Subject"}};
  struct Case {
    std::string code, value;
    Fields left;
  };
  const Case cases[] = {
      {"1", "245", {lines[0], lines[2]}},
      {"2", "Caf\xE9", {lines[0], lines[2]}},
      {"", "^1245^2Caf\xE9", {lines[0], lines[2]}},
      {"", "^1245", lines},
      {"1", "999", lines},
      {"3", "245", lines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code + "=" + c.value);
    Fill(db, lines);
    // With a code, the value must equal that subfield; with an empty code it must equal the whole
    // field, so the beginning "^1245" deletes nothing. The result is 0 whether or not anything
    // matched.
    EXPECT_EQ(db.DeleteOccurrenceWithValue(201, c.code, c.value), 0);
    Fields want;
    // The table is in Windows text, whereas Raw returns stored bytes, so the expectation is
    // converted first.
    for (const auto& [tag, text] : c.left) want.emplace_back(tag, Oem(text));
    EXPECT_EQ(Raw(db), want);
  }
  // Only the first match goes.
  Fill(db, {{201, "^1245^2a"}, {201, "^1245^2b"}});
  db.DeleteOccurrenceWithValue(201, "1", "245");
  EXPECT_EQ(Raw(db), (Fields{{201, "^1245^2b"}}));
}

TEST_F(DatabaseTest, DeleteFieldAndSort) {
  const Fields fields = {{650, "p"}, {245, "t"}, {650, "q"}, {100, "a"}};
  Fill(db, fields);
  // Occurrence 2 removes only the second 650. The 0 further down removes every occurrence, and
  // deleting from a tag that is already gone still returns 0.
  ASSERT_EQ(db.DeleteField(650, 2), 0);
  EXPECT_EQ(Raw(db), (Fields{{650, "p"}, {245, "t"}, {100, "a"}}));
  ASSERT_EQ(db.DeleteField(650, 0), 0);
  EXPECT_EQ(Raw(db), (Fields{{245, "t"}, {100, "a"}}));
  ASSERT_EQ(db.DeleteField(650, 5), 0);
  Fill(db, fields);
  ASSERT_EQ(db.SortFields(), 0);
  // Fields with equal tags keep their order, so p stays before q.
  EXPECT_EQ(Raw(db), (Fields{{100, "a"}, {245, "t"}, {650, "p"}, {650, "q"}}));
  ASSERT_EQ(db.DeleteField(-1, 0), 0);
  EXPECT_EQ(Raw(db), Fields{});
}

TEST_F(DatabaseTest, CopiesShareTheSpaceAndItsCurrentRecord) {
  AddRecord(db, {{245, "one"}});
  ASSERT_EQ(db.Read(1, true), 0);
  CTyxoDatabase copy = db;
  EXPECT_EQ(copy.GetSpace(), db.GetSpace());
  copy.AddField(500, "added through the copy");
  EXPECT_EQ(Get(db, 500), "added through the copy");
  // Writing through the copy without releasing the lock leaves the space holding record 1, which
  // the reads further down depend on.
  ASSERT_EQ(copy.Write(false), 0);
  EXPECT_EQ(db.GetCurrentMfn(), 1);

  // Opening again while the copy lives keeps the old space for the copy.
  const int oldSpace = db.GetSpace();
  // The copy still uses the old space, so db has to move to a new one. The copy keeps its current
  // record and its lock.
  ASSERT_EQ(db.Open(name), 1);
  EXPECT_NE(db.GetSpace(), oldSpace);
  EXPECT_EQ(copy.GetSpace(), oldSpace);
  EXPECT_EQ(Get(copy, 500), "added through the copy");
  EXPECT_EQ(db.Read(1, false), tyxo::kLocked) << "the copy's space still holds the lock";

  // Closing through the copy closes that space's database.
  copy.Close();
  EXPECT_EQ(copy.GetLastMfnChecked(), -1);
  EXPECT_EQ(db.Read(1, false), 0);

  // With no copy left, a new Open gives the old space back.
  const int lone = db.GetSpace();
  ASSERT_EQ(db.Open(name), 1);
  EXPECT_EQ(TyxoGetRecordMfn(lone, 0), tyxo::kBadHandle);
  EXPECT_GE(TyxoGetRecordMfn(oldSpace, 0), 0) << "the copy's space lives on";
}

TEST_F(DatabaseTest, ForceUnlockAlsoAfterClose) {
  AddRecord(db, {{245, "one"}});
  AddRecord(db, {{245, "two"}});
  CTyxoDatabase holder, other, third;
  ASSERT_EQ(holder.Open(name), 1);
  ASSERT_EQ(other.Open(name), 1);
  ASSERT_EQ(third.Open(name), 1);
  // Two different spaces each hold one lock, so the test can show that ForceUnlock clears locks
  // that belong to others.
  ASSERT_EQ(holder.Read(1, true), 0);
  ASSERT_EQ(third.Read(2, true), 0);
  ASSERT_EQ(other.ForceUnlock(), 0);
  // Now other holds both locks itself, and the Close below has to release them.
  EXPECT_EQ(other.Read(1, true), 0);
  EXPECT_EQ(other.Read(2, true), 0);
  other.Close();
  // The holder locks record 1 again, so there is a lock for the closed object's ForceUnlock to
  // leave alone.
  EXPECT_EQ(holder.Read(1, true), 0) << "closing released the closer's locks";
  EXPECT_EQ(other.ForceUnlock(), 0);
  EXPECT_EQ(third.Read(1, false), tyxo::kLocked) << "a closed object's ForceUnlock touches nothing";
}

TEST_F(DatabaseTest, AttachGizmoMapsLoadedText) {
  CTyxoDatabase gizmod;
  // The readme is empty and not read here; writing it puts the maps folder in place before Create
  // needs it.
  tmp.Write("maps/readme", "");
  ASSERT_EQ(gizmod.Create(tmp.Path() + "/maps/gizmod", false), 0);
  // Each record of this database is one replacement: field 1 holds the text to find and field 2
  // what takes its place.
  AddRecord(gizmod, {{1, "ae"}, {2, "\xE6"}});
  CTyxoDatabase::SetGizmoFolder(tmp.Path() + "/maps/");
  ASSERT_EQ(db.AttachGizmo(), 0);
  // The ae in Caesar is replaced while the text is loaded, so the field reads back with the single
  // character \xE6.
  ASSERT_EQ(TyxoLoadRecordText(db.GetSpace(), "<245>Caesar</245>"), 0);
  EXPECT_EQ(Get(db, 245), "C\xE6sar");
  CTyxoDatabase::SetGizmoFolder(tmp.Path() + "/nowhere/");
  EXPECT_LT(db.AttachGizmo(), 0);
  // The folder is static, shared by all CTyxoDatabase objects, so it is cleared for later tests.
  CTyxoDatabase::SetGizmoFolder("");
}

}  // namespace
