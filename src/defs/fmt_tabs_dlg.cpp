#include "defs/fmt_tabs_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "defs/fmt_checks.h"
#include "ui/text.h"

namespace {

constexpr int kTop = 20;  // dialog units
constexpr int kRowStep = 16;

}  // namespace

CFmtTabsDlg::CFmtTabsDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(300, kTop + kTabs * kRowStep + 28);
  AddControl(kCaptionHeader, new QLabel(this));
  AddControl(kRangesHeader, new QLabel(this));
  PlaceControl(kCaptionHeader, 25, 7, 110, 10);
  PlaceControl(kRangesHeader, 140, 7, 153, 10);
  for (int i = 0; i < kTabs; ++i) {
    const int y = kTop + i * kRowStep;
    auto* label = new QLabel(QString::number(i + 1) + ":", this);
    label->setGeometry(DluRect(7, y + 2, 16, 10));
    auto* caption = AddControl(kFirstCaption + i, new QLineEdit(this));
    auto* ranges = AddControl(kFirstRanges + i, new QLineEdit(this));
    PlaceControl(kFirstCaption + i, 25, y, 110, 13);
    PlaceControl(kFirstRanges + i, 140, y, 153, 13);
    const auto tab = static_cast<std::size_t>(i);
    connect(caption, &QLineEdit::textChanged, this, [this, tab](const QString& text) {
      tabs_[tab].caption = ui::FromQt(text);
      changed_ = true;
    });
    connect(ranges, &QLineEdit::textChanged, this, [this, tab](const QString& text) {
      tabs_[tab].ranges = ui::FromQt(text);
      changed_ = true;
    });
  }
  auto* ok = AddControl(platform::IDOK, new QPushButton(this));
  AddControl(platform::IDCANCEL, new QPushButton(this));
  ok->setDefault(true);
  const int buttons = kTop + kTabs * kRowStep + 7;
  PlaceControl(platform::IDOK, 186, buttons, 50, 14);
  PlaceControl(platform::IDCANCEL, 243, buttons, 50, 14);
}

void CFmtTabsDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFmtTabsTitle)));
  Control<QLabel>(kCaptionHeader)->setText(ui::ToQt(Msg(msg::kFmtTabCaptionHeader)));
  Control<QLabel>(kRangesHeader)->setText(ui::ToQt(Msg(msg::kFmtTabRangesHeader)));
  Control<QPushButton>(platform::IDOK)->setText("OK");
  Control<QPushButton>(platform::IDCANCEL)->setText(ui::ToQt(Msg(msg::kCancel)));
  for (int i = 0; i < kTabs; ++i) {
    // The tabs given are shown without counting as changes.
    const WorksheetTab& tab = tabs_[static_cast<std::size_t>(i)];
    auto* caption = Control<QLineEdit>(kFirstCaption + i);
    auto* ranges = Control<QLineEdit>(kFirstRanges + i);
    const QSignalBlocker quietCaption(caption);
    const QSignalBlocker quietRanges(ranges);
    caption->setText(ui::ToQt(tab.caption));
    ranges->setText(ui::ToQt(tab.ranges));
  }
  changed_ = false;
  Control<QLineEdit>(kFirstCaption)->setFocus();
}

void CFmtTabsDlg::OnOK() {
  if (const int refused = CheckTabs(tabs_)) {
    platform::ShowMessage(Msg(refused), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(platform::IDOK);
}
