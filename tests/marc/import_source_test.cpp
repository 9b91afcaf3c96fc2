// What the import dialog's text box holds: pasted records or a file path.
#include <gtest/gtest.h>

#include "marc/import_source.h"
#include "marc_fixtures.h"

namespace {

struct SourceCase {
  const char* what;
  std::string text;
  ImportSource expected;
};

std::string Record(const std::string& title) {
  return marcfix::Iso(marcfix::kLeader, {{"245", "10\x1F" "a" + title}}, {}, true);
}

}  // namespace

TEST(ImportSource, ClassifiesTheTextOfTheBox) {
  const std::string one = Record("One");
  std::string shortByTwo = one;  // the terminator at length - 3: two bytes lost on the way
  shortByTwo.erase(shortByTwo.size() - 3, 2);
  std::string shortByOne = one;  // neither position holds the terminator
  shortByOne.erase(shortByOne.size() - 2, 1);
  const SourceCase cases[] = {
      {"empty", "", ImportSource::Empty},
      {"one whole record", one, ImportSource::PastedRecords},
      {"two records and a partial one", one + Record("Two") + one.substr(0, 30), ImportSource::PastedRecords},
      {"terminator at length - 3", shortByTwo, ImportSource::PastedRecords},
      {"terminator at neither place", shortByOne, ImportSource::FilePath},
      {"a Windows path", "C:\\marc\\records.mrc", ImportSource::FilePath},
      {"a host path", "/home/cat/in.mrc", ImportSource::FilePath},
      {"five characters, a record length among them", "00001", ImportSource::FilePath},
      {"five characters ending in a terminator", "0005\x1D", ImportSource::FilePath},
      {"six characters, length 6, terminator last", "00006\x1D", ImportSource::PastedRecords},
      // A stated length past the text's end is looked for nowhere outside the text.
      {"length past the end", "99999abc\x1D", ImportSource::FilePath},
      // Length 2: position 1, and length - 3 before the text, so position 0.
      {"length 2, position before the text", "00002xxxxx", ImportSource::FilePath},
      {"length 0, terminator at position 0 counts", "\x1D" "0000xyz", ImportSource::PastedRecords},
  };
  for (const SourceCase& c : cases) EXPECT_EQ(ClassifyImportSource(c.text), c.expected) << c.what;
}

TEST(ImportSource, NeverReadsOutsideTheText) {
  // Exactly sized buffers: a sanitizer build sees any read past their ends.
  for (const char* text : {"000100", "99999\x1D", "00010\x1D\x1D", "-0003abc"}) {
    marcfix::ExactBuffer exact(text);
    EXPECT_EQ(ClassifyImportSource(exact.View()), ImportSource::FilePath) << text;
  }
}
