#pragma once
// Internal to src/app: the language chooser (CIdiomasDlg, dialog template 198) and the menu-profile
// chooser (CPerfilesDlg, dialog template 201): a grid of the message (menu) databases of a folder,
// each under its display name, with the current language's (profile's) row highlighted. A click
// moves the highlight; OK returns the highlighted database's file name in lower case.
//
// Both live as long as the application and keep their list and highlighted row between runs;
// each run lists the folder anew. When no listed file matches the current code, the highlight
// stays on the row the previous run left when that row is still listed, otherwise on none.
#include <string>
#include <vector>

#include "db/db_file_list.h"
#include "db/definition_loaders.h"
#include "ui/dialog_base.h"

class CMSFlexGrid;

class CDbChooserDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kHighlight = 0xE9FFFF;
  static constexpr std::uint32_t kWhite = 0xFFFFFF;

  CMSFlexGrid* Grid() const { return grid_; }
  const std::vector<DbFileEntry>& Entries() const { return entries_; }
  int SelectedRow() const { return selected_; }

 protected:
  CDbChooserDlg(int templateId, int gridId, int captionEntry, QWidget* parent);

  void OnInitDialog() override;
  // The databases of the folder.
  virtual void List(std::vector<DbFileEntry>& out) const = 0;
  // The code a file name carries.
  virtual std::string CodeOf(const std::string& file) const = 0;
  virtual void Highlighted(int /*row*/) {}
  // The chosen file name, lower case; "" when nothing is chosen.
  std::string ChosenFile() const;

  std::string folder_;
  std::string current_;

 private:
  void OnGridClick();
  void SetRowColor(int row, std::uint32_t color);

  int captionEntry_;
  CMSFlexGrid* grid_;
  std::vector<DbFileEntry> entries_;
  int selected_ = -1;
};

class CIdiomasDlg : public CDbChooserDlg {
  Q_OBJECT

 public:
  enum : int { kTemplate = 198, kGrid = 1117 };
  explicit CIdiomasDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CIdiomasDlg"; }
  // The MSG= folder and the current language code.
  void SetSource(const std::string& folder, const std::string& language);
  std::string GetResult() const { return ChosenFile(); }

 protected:
  void List(std::vector<DbFileEntry>& out) const override;
  std::string CodeOf(const std::string& file) const override;
};

class CPerfilesDlg : public CDbChooserDlg {
  Q_OBJECT

 public:
  enum : int { kTemplate = 201, kGrid = 1124 };
  explicit CPerfilesDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CPerfilesDlg"; }
  // The MENU= folder and the current menu profile code.
  void SetContext(const std::string& folder, const std::string& profile);
  std::string GetSelectedFile() const { return ChosenFile(); }

 protected:
  void List(std::vector<DbFileEntry>& out) const override;
  std::string CodeOf(const std::string& file) const override;
  // The highlighted profile becomes the menu profile's display name.
  void Highlighted(int row) override;
};
