#include "z3950/z_search_dlg.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "platform/prompts.h"
#include "ui/text.h"

namespace {

QString Text(int entry) { return ui::ToQt(Msg(entry)); }

}  // namespace

CZSearchDlg::CZSearchDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(274, 196);
  AddControl(kServersLabel, new QLabel(this));
  AddControl(kSelectAll, new QPushButton(this));
  serverView_ = AddControl(kServers, new QTreeWidget(this));
  serverView_->setRootIsDecorated(false);
  serverView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  serverView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  AddControl(kTermsLabel, new QLabel(this));
  const std::array<int, 3> termIds = {kTerm1, kTerm2, kTerm3};
  const std::array<int, 3> accessIds = {kAccess1, kAccess2, kAccess3};
  const std::array<int, 2> operatorIds = {kOperator1, kOperator2};
  for (std::size_t i = 0; i < 3; ++i) {
    terms_[i] = AddControl(termIds[i], new QLineEdit(this));
    access_[i] = AddControl(accessIds[i], new QComboBox(this));
    if (i < 2) operators_[i] = AddControl(operatorIds[i], new QComboBox(this));
  }
  AddControl(kLimitLabel, new QLabel(this));
  limit_ = AddControl(kLimit, new QComboBox(this));
  auto* submit = AddControl(kSubmit, new QPushButton(this));
  QFont bold(QStringLiteral("Arial"));
  bold.setPixelSize(14);
  bold.setBold(true);
  submit->setFont(bold);
  submit->setDefault(true);
  AddControl(kCancel, new QPushButton(this));

  PlaceControl(kServersLabel, 7, 5, 139, 9);
  PlaceControl(kSelectAll, 160, 2, 94, 11);
  PlaceControl(kServers, 7, 16, 259, 78);
  PlaceControl(kTermsLabel, 7, 98, 140, 8);
  for (std::size_t i = 0; i < 3; ++i) {
    const int y = 111 + 13 * static_cast<int>(i);
    PlaceControl(termIds[i], 7, y, 124, 12);
    PlaceControl(accessIds[i], 133, y, 95, 12);
    if (i < 2) PlaceControl(operatorIds[i], 230, y, 36, 12);
  }
  PlaceControl(kLimitLabel, 7, 156, 244, 8);
  PlaceControl(kLimit, 7, 167, 65, 12);
  PlaceControl(kSubmit, 78, 167, 33, 12);
  PlaceControl(kCancel, 216, 177, 50, 14);
  connect(Control<QPushButton>(kSelectAll), &QPushButton::clicked, this, [this] { OnSelectAll(); });
}

CZSearchDlg::~CZSearchDlg() {
  if (serverListOpen_) serverList_.Close();
}

void CZSearchDlg::OnInitDialog() {
  setWindowTitle(Text(msg::kZSearchTitle));
  Control<QLabel>(kServersLabel)->setText(Text(msg::kZServersLabel));
  Control<QPushButton>(kSelectAll)->setText(Text(msg::kZSelectAllButton));
  Control<QLabel>(kTermsLabel)->setText(Text(msg::kZTermsLabel));
  Control<QLabel>(kLimitLabel)->setText(Text(msg::kZLimitLabel));
  Control<QPushButton>(kSubmit)->setText(Text(msg::kZSubmitButton));
  Control<QPushButton>(kCancel)->setText(Text(msg::kZCancelButton));
  for (QComboBox* list : access_) {
    list->clear();
    for (int k = 0; k < kZAccessPointCount; ++k) list->addItem(Text(msg::kZFirstAccessPoint + k));
    list->setCurrentIndex(0);
  }
  for (QComboBox* list : operators_) {
    list->clear();
    for (const char* name : kZOperatorNames) list->addItem(QString::fromLatin1(name));
    list->setCurrentIndex(0);
  }
  limit_->clear();
  for (const char* item : kZLimitItems) limit_->addItem(ui::ToQt(item + Msg(msg::kZLimitWord)));
  limit_->setCurrentIndex(0);
  FillServerList();
  serverView_->setFocus();
}

void CZSearchDlg::FillServerList() {
  serverView_->clear();
  serverView_->setHeaderLabels({Text(msg::kZServerColumn), Text(msg::kZServerColumn + 1),
                                Text(msg::kZServerColumn + 2), Text(msg::kZServerColumn + 3)});
  const int widths[] = {300, 160, 140, 140};
  for (int col = 0; col < 4; ++col) serverView_->setColumnWidth(col, widths[col]);
  if (serverListOpen_) serverList_.Close();
  serverListOpen_ = serverList_.Open(ZServerListPath()) > 0;
  servers_ = serverListOpen_ ? ReadZServers(serverList_) : std::vector<ZServerRow>{};
  for (const ZServerRow& server : servers_) {
    auto* item = new QTreeWidgetItem(serverView_);
    item->setText(0, ui::ToQt(server.name));
    item->setText(1, ui::ToQt(server.database));
    item->setText(2, ui::ToQt(server.host));
    item->setText(3, ui::ToQt(server.port));
  }
}

void CZSearchDlg::OnSelectAll() { serverView_->selectAll(); }

ZRequestForm CZSearchDlg::Form() const {
  ZRequestForm form;
  for (std::size_t i = 0; i < 3; ++i) {
    form.query.terms[i] = ui::FromQt(terms_[i]->text());
    form.query.accessPoints[i] = access_[i]->currentIndex();
  }
  for (std::size_t i = 0; i < 2; ++i) form.query.operators[i] = operators_[i]->currentIndex();
  for (int row = 0; row < serverView_->topLevelItemCount(); ++row) {
    if (serverView_->topLevelItem(row)->isSelected() && row < static_cast<int>(servers_.size()))
      form.servers.push_back(servers_[static_cast<std::size_t>(row)]);
  }
  form.limit = StoredLimit(ui::FromQt(limit_->currentText()));
  return form;
}

void CZSearchDlg::OnSubmitSearch() {
  const ZSubmitOutcome outcome = SubmitZRequest(requests_, Form());
  if (outcome.message != 0) {
    platform::ShowMessage(Msg(outcome.message));
    return;
  }
  queuedMfn_ = outcome.mfn;
  EndDialog(platform::IDOK);
}

void CZSearchDlg::done(int code) {
  if (serverListOpen_) serverList_.Close();
  serverListOpen_ = false;
  CDialogBase::done(code);
}
