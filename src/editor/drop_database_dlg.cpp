/*
 * Asks for confirmation before a catalogue is emptied: the constructor creates and places controls
 * without wording, and OnInitDialog then fills in the caption, labels and explanation from the
 * message table.
 */
#include "editor/drop_database_dlg.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/text.h"

CDropDatabaseDlg::CDropDatabaseDlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(200, 80);
  auto* text = AddControl(kText, new QLabel(this));
  text->setWordWrap(true);
  AddControl(kOk, new QPushButton(this));
  AddControl(kCancel, new QPushButton(this));
  PlaceControl(kText, 7, 7, 186, 40);
  PlaceControl(kOk, 7, 56, 80, 16);
  PlaceControl(kCancel, 113, 56, 80, 16);
}

void CDropDatabaseDlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kDropCaption)));
  setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
  Control<QPushButton>(kOk)->setText(ui::ToQt(Msg(msg::kDropButton)));
  auto* cancel = Control<QPushButton>(kCancel);
  cancel->setText(ui::ToQt(Msg(msg::kDropCancel)));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  font.setWeight(QFont::Bold);
  cancel->setFont(font);
  Control<QLabel>(kText)->setText(ui::ToQt(Msg(msg::kDropExplanation)));
  // Cancel holds the focus when the dialog opens, so a stray press of Space stops the drop instead
  // of confirming it.
  cancel->setFocus();
}
