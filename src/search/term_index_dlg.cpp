/*
 * Connects the prefix edit, the term list and the paging buttons to a CTermBrowser. Typing relists
 * from the prefix, the buttons page, and ShowLines refills the list after each, so that row n of
 * the list is entry n of browser_.Lines(). Selecting a row writes its term back into the prefix
 * edit, and relist_ stops that write from starting a new listing.
 */
#include "search/term_index_dlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "db/codepage_conversion.h"
#include "search/busqueda_view.h"
#include "ui/text.h"

CTermIndexDlg::CTermIndexDlg(CBusquedaView* owner, QWidget* parent)
    : CDialogBase(form137::kTemplate, parent),
      owner_(owner),
      prefix_(AddControl(form137::kPrefix, new QLineEdit(this))),
      terms_(AddControl(form137::kTerms, new QListWidget(this))) {
  auto* prev = AddControl(form137::kPrevPage, new QPushButton(QStringLiteral("<<"), this));
  auto* next = AddControl(form137::kNextPage, new QPushButton(QStringLiteral(">>"), this));
  SetDialogSize(180, 240);
  PlaceControl(form137::kPrefix, 6, 6, 168, 13);
  PlaceControl(form137::kTerms, 6, 23, 168, 192);
  PlaceControl(form137::kPrevPage, 6, 220, 40, 14);
  PlaceControl(form137::kNextPage, 134, 220, 40, 14);
  // LineText pads the postings count with blanks, which line up in columns only in a fixed-pitch
  // font.
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  terms_->setFont(fixed);
  connect(prefix_, &QLineEdit::textChanged, this, [this] { OnPrefixChanged(); });
  connect(terms_, &QListWidget::currentRowChanged, this, [this] { OnSelectTerm(); });
  connect(terms_, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClickTerm(); });
  connect(prev, &QPushButton::clicked, this, [this] { OnPrevPage(); });
  connect(next, &QPushButton::clicked, this, [this] { OnNextPage(); });
}

CTermIndexDlg::~CTermIndexDlg() {
  // owner_ is a QPointer and reads as null once the view is destroyed, so a dialog that outlives
  // it makes no call.
  if (owner_) owner_->OnTermIndexClosed();
}

void CTermIndexDlg::showEvent(QShowEvent* event) {
  CDialogBase::showEvent(event);
  // SetDatabase lists nothing by itself; showing the dialog brings the list up to date with the
  // current database and prefix.
  ListFromPrefix();
}

void CTermIndexDlg::hideEvent(QHideEvent* event) {
  CDialogBase::hideEvent(event);
  ListFromPrefix();
}

void CTermIndexDlg::keyPressEvent(QKeyEvent* event) {
  // Enter hides the browser, as its OK does; Escape reaches OnCancel through the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  CDialogBase::keyPressEvent(event);
}

void CTermIndexDlg::ShowLines() {
  // Keeps row changes during the refill from reaching OnSelectTerm, which could overwrite the
  // prefix being typed.
  const QSignalBlocker block(terms_);
  terms_->clear();
  for (const TermLine& line : browser_.Lines()) terms_->addItem(ui::ToQt(CTermBrowser::LineText(line)));
}

void CTermIndexDlg::ListFromPrefix() {
  browser_.ListFrom(ui::FromQt(prefix_->text()));
  ShowLines();
}

void CTermIndexDlg::OnPrefixChanged() {
  if (relist_) ListFromPrefix();
  else relist_ = true;
}

void CTermIndexDlg::OnNextPage() {
  browser_.NextPage();
  ShowLines();
}

void CTermIndexDlg::OnPrevPage() {
  browser_.PrevPage();
  ShowLines();
}

void CTermIndexDlg::OnSelectTerm() {
  const int row = terms_->currentRow();
  if (row < 0 || row >= static_cast<int>(browser_.Lines().size())) return;
  const QString term = ui::ToQt(ConvertDbToWindows(browser_.Lines()[static_cast<std::size_t>(row)].term));
  // With equal text relist_ would stay false after setText, and the user's next edit would not
  // relist.
  if (term == prefix_->text()) return;  // no change notification follows
  // Cleared before setText, since textChanged runs OnPrefixChanged inside that call, which sets
  // the flag again.
  relist_ = false;
  prefix_->setText(term);
}

void CTermIndexDlg::OnDoubleClickTerm() {
  const int row = terms_->currentRow();
  if (row < 0 || row >= static_cast<int>(browser_.Lines().size()) || !owner_) return;
  owner_->AppendTerm(CTermBrowser::QueryTerm(browser_.Lines()[static_cast<std::size_t>(row)].term));
}
