#pragma once
// A small catalogue installation in a temporary folder for record view tests: the catalogue
// BIBLIO in C:\cat\biblio\ with its definition databases in quorvel\, built with the engine's
// command-line tool from the text sources below, the settings a database profile would give, the
// message texts the view shows, a fixed clock and computer name, and a main window whose MDI
// area opens record-editor windows through the record-editor template.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/config.h"
#include "app/documents.h"
#include "db/message_table.h"
#include "editor/quorvel_doc.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_view.h"
#include "editor/record_session.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"
#include "platform/system.h"
#include "testkit.h"
#include "ui/msflexgrid.h"

namespace fixture {

// Field definitions: leader 06 under LDR=1000, control fields, 008 for books and for music,
// fields with subfields and indicators, a tag of four digits.
inline const char* kFdt21 = R"(001 1006
002 Leader/06 Type of record
005 0
006 0
020 1
100 ^nType of record^o1^r0^l1^w3^xCODES^kLDR06^fv3

001 001
002 Control number
005 0
006 0
015 ^n?
016 ^n?
020 0
041 b001.htm#a
100 ^nControl number^o1^r0^l0^w0

001 005
002 Latest transaction
005 0
006 0
015 ^n?
016 ^n?
020 16
100 ^nDate and time^o1^r0^l16^w1^fdate

001 008
002 Fixed-length data (books)
004 BK
005 0
006 0
015 ^n?
016 ^n?
020 40
100 ^nAll positions^o1^r0^l40^w0

001 008
002 Fixed-length data (music)
004 MU
005 0
006 0
015 ^n?
016 ^n?
020 40
100 ^nAll positions^o1^r0^l40^w0

001 020
002 ISBN
005 1
006 1
015 ^n#^tUndefined
016 ^n#^tUndefined
020 0
100 ^ca^nISBN^o1^r0^l0^w0
100 ^cq^nQualifier^o2^r1^l0^w0

001 041
002 Language code
005 0
006 0
015 ^n0^tNot a translation
015 ^n1^tTranslation
016 ^n#^tMARC code
020 0
100 ^ca^nLanguage^o1^r1^l3^w3^xCODES^kLANG^fv3

001 245
002 Title statement
005 0
006 1
015 ^n0^tNo added entry
015 ^n1^tAdded entry
016 ^n0-9^tNonfiling characters
020 0
100 ^ca^nTitle^o1^r0^l0^w0
100 ^cb^nRemainder of title^o2^r0^l0^w0
100 ^cc^nStatement of responsibility^o3^r0^l0^w0

001 500
002 General note
005 1
006 1
015 ^n#^tUndefined
016 ^n#^tUndefined
020 0
100 ^ca^nNote^o1^r0^l0^w0

001 650
002 Subject
005 1
006 1
015 ^n#^tNo information
015 ^n0^tNo level
016 ^n0^tLCSH
016 ^n7^tSource in $2
020 0
100 ^ca^nTopical term^o1^r0^l0^w2^xTERMS^kTERM^fv1
100 ^cx^nGeneral subdivision^o2^r1^l0^w0
100 ^cv^nForm subdivision^o3^r1^l0^w0

001 990
002 Local note
005 1
006 1
015 ^n#^tUndefined
016 ^n#^tUndefined
020 0
100 ^ca^nText^o1^r0^l0^w0

001 3000
002 Leader of an imported record
005 0
006 0
020 0
100 ^nLeader^o1^r0^l0^w0
)";

// Worksheets: BOOKS (leader 06 a, three tabs, a start procedure adding a 990, a stored field
// validation on 020), MUSIC (leader 06 c, default tabs), BRIEF (no condition, chosen by name, a
// stored start procedure named in lower case).
inline const char* kFmt21 = R"(200 BOOKS
153 v1006='a'
160 3
161 ^tControl^r001-099
161 ^tDescription^r100-599
161 ^tSubjects^r600-999
201 ^1001^2Control number^5Given at the first save.
201 ^1005^2Latest transaction
201 ^1008BK^2Fixed-length data elements
151 'a990|^aeng|'
201 ^1020^2ISBN^5$a ISBN, $q qualifier.^6@isbncheck
201 ^1041^2Language
201 ^1245^2Title^31^5$a title, $b remainder, $c responsibility.
201 ^1500^2Note
201 ^1650^2Subject
201 ^1990^2Local note

200 MUSIC
153 v1006='c'
201 ^1008MU^2Fixed-length data (music)
201 ^1245^2Title of the work
201 ^1650^2Subject

200 BRIEF
151 @addnote
201 ^1245^2Brief title
201 ^1500^2Brief note
)";

// Stored formats.
inline const char* kPft21 = R"(300 ADDNOTE
301 'a500|##^aAdded by the stored start procedure|'

300 ISBNCHECK
301 if v20^q='bad' then 'ISBN qualifier rejected' fi
)";

// Records: 1 a book, 2 a score, 3 a deleted book, 4 a record no worksheet's condition takes.
inline const char* kRecords = R"(1006 a
1 QRV000001
8 830101s2001    xx            000 0 eng d
20 ##^a9780000000002^qbad
41 0#^aeng^afre
245 10^aMoby Dick :^bor the whale /^cHerman Melville.
650 #0^aWhales^vFiction.
650 #0^aSea stories.

1006 c
8 900101s1990    xx            000 0 eng d
245 00^aSonatas

1006 a
245 10^aWithdrawn
%deleted

1006 z
245 00^aA map
500 ##^aNo worksheet suits this one.
)";

std::string TyxoTool();
// Runs the tool; fails the test when it does not succeed.
void Tyxo(const std::vector<std::string>& args);
// Creates database `winPath` (without ".mst") and loads `text` into it (nothing when empty).
void MakeDatabase(const testkit::TempFolder& tmp, const std::string& hostRelative, const std::string& text);

// What the view takes from the profile of the catalogue BIBLIO.
void SetProfile(const std::string& name, const std::string& wkst = "");
// The message texts the view shows.
void SetMessages();

// The demo catalogue of the installation data, built from its sources: the catalogue DEMO in
// the folder cat\demo of drive C, with WKST=BOOKS.
struct DemoSources {};

// The installation: the catalogue with the records above (or others) and, unless told, its
// definition databases.
struct Catalog {
  explicit Catalog(const char* records = kRecords, bool definitions = true);
  explicit Catalog(DemoSources);
  ~Catalog();

  std::string LogText() const;  // the change log, "" when it does not exist
  bool HostExists(const std::string& relative) const;

  // Opens a record-editor window on the profile set (SetProfile) and returns its view.
  CQuorvelView* Open();
  // Opens a record session without a form on the profile set; it lives as long as the catalogue.
  CRecordSession& OpenSession();
  // Open, then the window made active and the view the active record view; nullptr when the
  // view did not open or the window never became active.
  CQuorvelView* OpenActive();
  CDocTemplate& Template() { return *recordTemplate; }

  testkit::TempFolder tmp;
  std::unique_ptr<QMainWindow> window;
  QMdiArea* area = nullptr;
  std::unique_ptr<CDocTemplate> recordTemplate;
  std::vector<std::unique_ptr<CRecordSession>> sessions;

 private:
  void SetUpWindow();
};

// Enter on the content cell of a grid row, as a cataloguer starts an edit; waits out the deferred
// start and gives the cell editor's widget, or nullptr when it never showed.
QWidget* EditByEnter(CMarcFieldGrid& grid, int row);

// The grid's rows as "tag|name|content" lines, one per data row.
std::vector<std::string> GridLines(CMSFlexGrid& grid);

// The background colour of a cell, the grid's current cell left as it was.
std::uint32_t CellBack(CMSFlexGrid& grid, int row, int col);

// Clicks a grid cell as the cataloguer does: the cell becomes current and the grid-click
// action runs.
void ClickCell(CQuorvelView& view, int row, int col);
void ChooseTab(CQuorvelView& view, int tab);
void ChooseWorksheet(CQuorvelView& view, const std::string& name);

// The occurrences of a tag in the working record of db.
std::vector<std::string> Occurrences(CTyxoDatabase& db, int tag);
// Occurrence 1 of a tag of record mfn as another holder reads it from disk.
std::string FieldOnDisk(const std::string& db, int mfn, int tag);

// Expects the record viewer (CRecordViewDlg) next; its text as it opens goes into shown.
void ExpectViewer(testkit::ScriptedPrompts& prompts, std::string& shown);

// Answers the save prompt (CSaveRecordDlg) with one of its buttons.
std::function<int(platform::ModalDialog&)> AnswerSavePrompt(int button);

}  // namespace fixture
