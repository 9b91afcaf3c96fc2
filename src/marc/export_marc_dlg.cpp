/*
 * Builds the export dialog's widgets, fills them from the record view and the last export, and
 * turns their contents into a request for MarcExport. The constructor creates and places the
 * controls; OnInitDialog then supplies texts and defaults, for which view_ must already be set.
 * OnStartExport builds the request, runs the export within the same call and shows its outcome.
 * The progress callbacks process events during that call, so busy_ and the disabled controls keep
 * other commands out. outputBase_ carries the output path, without its ending, from initialisation
 * or browsing to the request.
 */
#include "marc/export_marc_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/config.h"
#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/record_session.h"
#include "editor/view_hooks.h"
#include "engine/status.h"
#include "marc/export_rules.h"
#include "marc/last_export.h"
#include "platform/decimal.h"
#include "ui/text.h"

namespace {

struct Place {
  int id, x, y, width, height;
};
// Positions in dialog units.
constexpr Place kPlaces[] = {
    {CExportMarcDlg::kMfnGroup, 7, 5, 116, 50},         {CExportMarcDlg::kMfnFromLabel, 14, 19, 46, 10},
    {CExportMarcDlg::kMfnFrom, 62, 17, 54, 12},         {CExportMarcDlg::kMfnToLabel, 14, 36, 46, 10},
    {CExportMarcDlg::kMfnTo, 62, 34, 54, 12},           {CExportMarcDlg::kLeaderGroup, 129, 5, 124, 50},
    {CExportMarcDlg::kLeader08Label, 135, 16, 40, 10},  {CExportMarcDlg::kLeader08, 177, 14, 70, 12},
    {CExportMarcDlg::kLeader09Label, 135, 28, 40, 10},  {CExportMarcDlg::kLeader09, 177, 26, 70, 12},
    {CExportMarcDlg::kLeader19Label, 135, 40, 40, 10},  {CExportMarcDlg::kLeader19, 177, 38, 70, 12},
    {CExportMarcDlg::kDateGroup, 7, 59, 246, 48},       {CExportMarcDlg::kFromDateLabel, 14, 73, 46, 10},
    {CExportMarcDlg::kFromDate, 62, 71, 70, 12},        {CExportMarcDlg::kDateMode, 138, 71, 109, 12},
    {CExportMarcDlg::kFromFieldLabel, 14, 90, 46, 10},  {CExportMarcDlg::kFromField, 62, 88, 185, 12},
    {CExportMarcDlg::kAlaDiacritics, 7, 112, 120, 10},  {CExportMarcDlg::kMarcXml, 135, 112, 110, 10},
    {CExportMarcDlg::kOutputName, 7, 128, 218, 10},     {CExportMarcDlg::kBrowse, 229, 126, 24, 13},
    {CExportMarcDlg::kProgressLabel, 7, 145, 44, 10},   {CExportMarcDlg::kProgress, 53, 145, 200, 10},
    {CExportMarcDlg::kResult, 7, 160, 246, 10},         {CExportMarcDlg::kStartExport, 67, 177, 60, 15},
    {CExportMarcDlg::kExit, 133, 177, 60, 15},
};

// Labels and groups with their message table entries.
struct Caption {
  int id, entry;
};
constexpr Caption kLabels[] = {
    {CExportMarcDlg::kLeader08Label, msg::kExportLeader08}, {CExportMarcDlg::kLeader09Label, msg::kExportLeader09},
    {CExportMarcDlg::kLeader19Label, msg::kExportLeader19}, {CExportMarcDlg::kMfnFromLabel, msg::kExportMfnFrom},
    {CExportMarcDlg::kMfnToLabel, msg::kExportMfnTo},       {CExportMarcDlg::kFromDateLabel, msg::kExportFromDate},
    {CExportMarcDlg::kFromFieldLabel, msg::kExportFromField}, {CExportMarcDlg::kProgressLabel, msg::kExportProgress},
};
// The leader group is not listed because the constructor gives it a fixed title.
constexpr Caption kGroups[] = {{CExportMarcDlg::kMfnGroup, msg::kExportMfnGroup},
                               {CExportMarcDlg::kDateGroup, msg::kExportDateGroup}};
// The leader combos and the first of their two items.
constexpr Caption kLeaderCombos[] = {{CExportMarcDlg::kLeader08, msg::kExportLeader08First},
                                     {CExportMarcDlg::kLeader09, msg::kExportLeader09First},
                                     {CExportMarcDlg::kLeader19, msg::kExportLeader19First}};

// The longest text asked of GetField; the buffers have one more byte for the terminator.
constexpr int kFieldBufferSize = 255;
// Evaluated by the database engine: 15 characters of the date text from offset 0, with the blanks
// removed.
const char* kTimestampFormat = "replace(s(date)*0.15,' ','')";

// A separator setting (one character); the standard one when it is empty.
char Separator(const std::string& setting, char standard) { return setting.empty() ? standard : setting[0]; }

}  // namespace

// Labels, groups and buttons whose texts come from the message table stay blank here until
// OnInitDialog fills them.
CExportMarcDlg::CExportMarcDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(260, 199);
  AddControl(kLeaderGroup, new QGroupBox("Leader", this));
  for (const Caption& g : kGroups) AddControl(g.id, new QGroupBox(this));
  for (const Caption& l : kLabels) AddControl(l.id, new QLabel(this));
  for (const Caption& c : kLeaderCombos) AddControl(c.id, new QComboBox(this));
  AddControl(kMfnFrom, new QLineEdit(this));
  AddControl(kMfnTo, new QLineEdit(this));
  AddControl(kFromDate, new QLineEdit(this));
  AddControl(kDateMode, new QComboBox(this));
  AddControl(kFromField, new QComboBox(this));
  AddControl(kAlaDiacritics, new QCheckBox(this));
  auto* xml = AddControl(kMarcXml, new QCheckBox("MARC-XML", this));
  AddControl(kResult, new QLabel(this));
  AddControl(kOutputName, new QLabel(this));
  auto* browse = AddControl(kBrowse, new QPushButton("...", this));
  auto* progress = AddControl(kProgress, new QProgressBar(this));
  // QProgressBar ignores a value outside its range, so a reported 0 percent leaves the bar where
  // it is.
  progress->setRange(1, 100);
  progress->setTextVisible(false);
  AddControl(kStartExport, new QPushButton(this))->setDefault(true);
  // In a Qt dialog an auto-default button takes over the default role while it has the focus. Exit
  // and the browse button give that up, so that Enter keeps meaning Start Export.
  AddControl(kExit, new QPushButton(this))->setAutoDefault(false);
  browse->setAutoDefault(false);
  for (const Place& p : kPlaces) PlaceControl(p.id, p.x, p.y, p.width, p.height);

  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(xml, &QCheckBox::toggled, this, [this] { OnMarcXmlCheck(); });
}

CExportMarcDlg::~CExportMarcDlg() = default;

void CExportMarcDlg::SetStaticText(int id, const std::string& text) { Control<QLabel>(id)->setText(ui::ToQt(text)); }

// The order matters: ShowOutputName reads the date field and outputBase_, and FillFromFieldCombo
// looks for rememberedTag_, so all three are set before those calls. Without a view the title and
// output base are empty and the range reads 1 to 0.
void CExportMarcDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(view_ ? view_->DatabaseName() : std::string()));
  Control<QPushButton>(kStartExport)->setText(ui::ToQt(Msg(msg::kExportStart)));
  Control<QPushButton>(kExit)->setText(ui::ToQt(Msg(msg::kExportExit)));
  for (const Caption& l : kLabels) SetStaticText(l.id, Msg(l.entry));
  for (const Caption& g : kGroups) Control<QGroupBox>(g.id)->setTitle(ui::ToQt(Msg(g.entry)));
  for (const Caption& c : kLeaderCombos) {
    auto* combo = Control<QComboBox>(c.id);
    combo->clear();
    combo->addItem(ui::ToQt(Msg(c.entry)));
    // The second item's text must directly follow the first one's in the message table.
    combo->addItem(ui::ToQt(Msg(c.entry + 1)));
    combo->setCurrentIndex(0);
  }
  auto* mode = Control<QComboBox>(kDateMode);
  mode->clear();
  mode->addItem(ui::ToQt(Msg(msg::kExportChangedAfter)));
  mode->addItem(ui::ToQt(Msg(msg::kExportNotChangedAfter)));
  mode->setCurrentIndex(0);
  Control<QCheckBox>(kAlaDiacritics)->setText(ui::ToQt(Msg(msg::kExportAlaDiacritics)));
  Control<QLineEdit>(kMfnFrom)->setText("1");
  Control<QLineEdit>(kMfnTo)->setText(QString::number(view_ ? view_->Database().GetLastMfn() : 0));
  const last_export::Record last = last_export::LoadLastExport(SettingsFile());
  Control<QLineEdit>(kFromDate)->setText(ui::ToQt(last.date));
  rememberedTag_ = last.tag;
  SetStaticText(kResult, "");
  outputBase_ = view_ ? view_->DatabaseFolder() + view_->DatabaseName() : std::string();
  ShowOutputName();
  FillFromFieldCombo();
  OnMarcXmlCheck();
}

// The folder is joined without a separator, so DatabaseFolder must end with one; the same holds
// for the other paths built from it here.
std::string CExportMarcDlg::SettingsFile() const {
  return view_ ? view_->DatabaseFolder() + "quorvel\\quorvel2.cip" : std::string();
}

// The constructor connects neither Start Export nor Exit: their ids, 1 and 2, are the Windows ids
// of OK and Cancel. Nothing here ends the dialog, so it stays open after an export.
void CExportMarcDlg::OnOK() { OnStartExport(); }

void CExportMarcDlg::OnCancel() {
  // Events are processed while OnStartExport is still on the stack, and its callbacks use this
  // dialog's widgets, so the dialog must not end before the export returns.
  if (busy_) return;
  EndDialog(platform::IDCANCEL);
}

void CExportMarcDlg::OnMarcXmlCheck() {
  // Only the enabled state changes. The check mark stays, and BuildRequest passes it on whether or
  // not the box is enabled.
  Control(kAlaDiacritics)->setEnabled(!Control<QCheckBox>(kMarcXml)->isChecked());
}

void CExportMarcDlg::OnBrowse() {
  if (busy_) return;
  platform::FileDialogRequest request;
  request.save = true;
  request.filter = Control<QCheckBox>(kMarcXml)->isChecked() ? kXmlFilter : kMrcFilter;
  const std::optional<std::string> path = platform::GetPrompts().FileDialog(request);
  // A cancelled file dialog leaves the earlier output base in force.
  if (!path) return;
  // The ending is dropped because it is chosen later from the MARC-XML box: "C:\out\books.MRC" is
  // kept as "C:\out\books" and shown with ".mrc /.zip" or ".xml /.zip".
  outputBase_ = export_rules::BaseOfChosenFile(*path);
  ShowOutputName();
}

void CExportMarcDlg::ShowOutputName() {
  // Any text in the date field selects the by-date wording; the date itself is not checked here.
  const bool byDate = !Control<QLineEdit>(kFromDate)->text().isEmpty();
  const bool xml = Control<QCheckBox>(kMarcXml)->isChecked();
  SetStaticText(kOutputName, Msg(byDate ? msg::kExportByDateTo : msg::kExportAllTo) + outputBase_ +
                                 (xml ? ".xml /.zip" : ".mrc /.zip"));
}

// Fills the combo from the fdt21 database, one "tag - name" item per record, and selects the item
// of rememberedTag_. The combo stays empty without a view or when that database does not open.
void CExportMarcDlg::FillFromFieldCombo() {
  auto* combo = Control<QComboBox>(kFromField);
  combo->clear();
  if (!view_) return;
  CTyxoDatabase fdt;
  if (fdt.Open(view_->DatabaseFolder() + "quorvel\\fdt21.mst") < 0) return;
  const int last = fdt.GetLastMfn();
  int chosen = 0;
  char tag[kFieldBufferSize + 1], name[kFieldBufferSize + 1];
  for (int mfn = 1; mfn <= last; ++mfn) {
    const int rc = fdt.Read(mfn, false);
    // Emptied for each record, so that one that does not read cannot repeat the texts of the
    // record before it.
    tag[0] = name[0] = '\0';
    // A record that does not read leaves the slot as it was: it gets an empty item, so that
    // every item stays at its MFN.
    if (rc == 0 || rc == tyxo::kLocked || rc == tyxo::kDeleted) {
      fdt.GetField(1, 0, 1, tag, kFieldBufferSize);
      fdt.GetField(2, 0, 1, name, kFieldBufferSize);
    }
    combo->addItem(ui::ToQt(std::string(tag) + " - " + name));
    // Item i shows MFN i + 1, so a remembered tag found at MFN 5 selects item 4. Without a match
    // the first item stays selected.
    if (!rememberedTag_.empty() && rememberedTag_ == tag && chosen == 0) chosen = mfn - 1;
  }
  fdt.Close();
  // An index of -1 is Qt's "no selection", the only valid one for an empty combo.
  combo->setCurrentIndex(combo->count() > 0 ? chosen : -1);
}

// Not a plain getter: it also stores the tag in rememberedTag_, so building a request updates what
// RememberedTag returns.
std::string CExportMarcDlg::GetFromFieldTag() {
  rememberedTag_ = export_rules::TagOfFieldItem(ui::FromQt(Control<QComboBox>(kFromField)->currentText()));
  return rememberedTag_;
}

// The index itself is the mode, so the items added in OnInitDialog must keep their order: the
// "changed after" text has to stay at index 0, the value of kChangedAfter.
int CExportMarcDlg::GetDateMode() const { return Control<QComboBox>(kDateMode)->currentIndex(); }

// Handed to MarcExport as a callback, so the time is taken when the export asks for it and not
// when the request is built. The result is empty without a view or when the format yields nothing.
std::string CExportMarcDlg::GetExportTimestamp() {
  if (!view_) return {};
  std::string out;
  if (view_->Database().EvalFormat(kTimestampFormat, out) <= 0) return {};
  return out;
}

// Needs view_, which OnStartExport checks beforehand. The numbers are passed on as typed; an
// unusable MFN range comes back from the run as BadRange.
MarcExportRequest CExportMarcDlg::BuildRequest() {
  MarcExportRequest r;
  r.catalogue = view_->DatabaseFolder() + view_->DatabaseName();
  r.settingsFile = SettingsFile();
  r.gizmodFolder = Config().GIZMOD;
  r.from = platform::ReadInt(ui::FromQt(Control<QLineEdit>(kMfnFrom)->text()));
  r.to = platform::ReadInt(ui::FromQt(Control<QLineEdit>(kMfnTo)->text()));
  r.date = ui::FromQt(Control<QLineEdit>(kFromDate)->text());
  r.dateMode = GetDateMode();
  r.dateTag = GetFromFieldTag();
  r.outputBase = outputBase_;
  MarcExportChoices& c = r.choices;
  c.leaderBase = view_->Settings().ldrBase;
  // The leader choices travel as the full item text, not as an index, so a change to those message
  // table entries changes what MarcExport receives.
  c.leader08 = ui::FromQt(Control<QComboBox>(kLeader08)->currentText());
  c.leader09 = ui::FromQt(Control<QComboBox>(kLeader09)->currentText());
  c.leader19 = ui::FromQt(Control<QComboBox>(kLeader19)->currentText());
  c.useCharacterMap = Control<QCheckBox>(kAlaDiacritics)->isChecked();
  c.marcXml = Control<QCheckBox>(kMarcXml)->isChecked();
  // The separators already hold the defaults of a new MarcExportChoices. Only the first character
  // of a setting counts: "$a" gives '$', and an empty setting keeps the default.
  c.separators.subfield = Separator(Config().MARCSUB, c.separators.subfield);
  c.separators.field = Separator(Config().MARCFIELD, c.separators.field);
  c.separators.record = Separator(Config().MARCEND, c.separators.record);
  return r;
}

void CExportMarcDlg::OnStartExport() {
  if (busy_ || !view_) return;
  ShowOutputName();
  MarcExport run;
  auto* progress = Control<QProgressBar>(kProgress);
  // The callbacks hold references to locals of this function, which is sound because Run is called
  // and returns within it. The export keeps the event loop from running, so repaint draws the bar
  // at once and processEvents keeps the window responsive.
  run.SetProgress([&](int percent) {
    progress->setValue(percent);
    progress->repaint();
    QApplication::processEvents();
  });
  run.SetBeforePacking([&] {
    SetStaticText(kResult, Msg(msg::kExportCompressing));
    Control(kResult)->repaint();
    QApplication::processEvents();
  });
  progress->setValue(progress->minimum());
  SetBusy(true);
  // The request is built after the controls are disabled. Reading them still works, and the
  // cataloguer can no longer change them.
  const MarcExportOutcome outcome = run.Run(BuildRequest(), [this] { return GetExportTimestamp(); });
  SetBusy(false);
  if (outcome.status == MarcExportOutcome::Status::Exported)
    SetStaticText(kResult, ResultLine(outcome, Msg(msg::kExportRecordsExported)));
  else
    ShowFailure(outcome);
}

void CExportMarcDlg::ShowFailure(const MarcExportOutcome& outcome) {
  using Status = MarcExportOutcome::Status;
  // Without a default case, a compiler can warn when a new status is not handled here.
  switch (outcome.status) {
    case Status::BadRange:
      platform::ShowMessage(Msg(msg::kExportBadRange));
      break;
    case Status::BackupFailed:
      platform::ShowMessage(kBackupFailed);
      break;
    case Status::OpenFailed:
      platform::ShowMessage(kOpenFailed);
      break;
    case Status::WriteFailed:
      // Removes the count of an earlier export, which would otherwise stand beside the failure
      // message.
      SetStaticText(kResult, "");
      platform::ShowMessage("The export file " + outcome.output + " could not be written (" + outcome.problem +
                                "). The export was stopped; its date was not recorded and no archive was made.",
                            platform::MB_OK | platform::MB_ICONEXCLAMATION);
      break;
    case Status::Exported:
      break;
  }
}

// Joins the parts with "; ". With 12 exported, 2 skipped and the text "records exported", the line
// is "12 records exported; 2 left out (could not be read or written)". A failed archive only adds
// a note, since the export file itself was written.
std::string CExportMarcDlg::ResultLine(const MarcExportOutcome& outcome, const std::string& recordsExported) {
  std::string line = std::to_string(outcome.exported) + " " + recordsExported;
  if (outcome.skipped > 0)
    line += "; " + std::to_string(outcome.skipped) + " left out (could not be read or written)";
  if (outcome.archive.outcome == ZipResult::Outcome::Failed)
    line += "; the archive " + outcome.archivePath + " could not be made (" + outcome.archive.problem + ")";
  return line;
}

void CExportMarcDlg::SetBusy(bool busy) {
  busy_ = busy;
  for (QWidget* child : findChildren<QWidget*>()) {
    // findChildren also returns nested widgets, such as the inner parts of a combo box; these
    // follow their parent's state, so only direct children are switched. Labels and the progress
    // bar stay enabled to remain readable during the run.
    if (child->parentWidget() == this && !qobject_cast<QLabel*>(child) && !qobject_cast<QProgressBar*>(child))
      child->setEnabled(!busy);
  }
  // The loop has just enabled the diacritics box too, so its dependence on the MARC-XML box is
  // applied again.
  if (!busy) OnMarcXmlCheck();
}

// The hook creates a new dialog for each call. SetView must come before RunDialog, because
// initialisation reads the view, and the session must outlive the modal run.
void InstallMarcExport() {
  ViewHooks().exportMarc = [](CRecordSession& session, QWidget* parent) {
    CExportMarcDlg dialog(parent);
    dialog.SetView(session);
    platform::GetPrompts().RunDialog(dialog);
  };
}
