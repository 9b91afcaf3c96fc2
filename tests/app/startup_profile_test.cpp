/*
 * Drives ReadConfiguration through the start-up prompt that a 0= line in quorvel.cip calls for,
 * with a scripted handler typing the answer. The tests write the settings files and queue the
 * expected prompts first, then call ReadConfiguration and look at the merged ProgramConfig, the
 * StartupProfile and the problem text. The answer picks a .par file in the quorvel folder, and its
 * lines are laid over those of quorvel.cip. A cancelled prompt and an unusable profile both return
 * false, and only the second leaves a text to report.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "app/configuration.h"
#include "app/prompt_dlg.h"
#include "installation.h"
#include "testkit.h"

namespace {

// Ends in a line end, so that a test can append further settings lines directly.
const std::string kMandatory = "DATA=\\cat\\par\\\r\nMENU=\\cat\\menu\\\r\nMSG=\\cat\\msg\\\r\n";

// Answers the start-up prompt by typing into whichever edit it shows.
std::function<int(platform::ModalDialog&)> Answer(const std::string& text, bool* masked = nullptr,
                                                  std::string* prompt = nullptr, int button = platform::IDOK) {
  // Captures by copy because the handler runs after Answer has returned. The copied masked and
  // prompt pointers still refer to the caller's variables, which have to outlive the
  // ReadConfiguration call.
  return [=](platform::ModalDialog& d) {
    auto& dlg = dynamic_cast<CPromptDlg&>(d);
    dlg.InitDialog();
    auto* plain = dlg.Control<QLineEdit>(CPromptDlg::kPlainEdit);
    auto* hidden = dlg.Control<QLineEdit>(CPromptDlg::kMaskedEdit);
    // isHidden() reads the widget's own flag and so works on a dialog that was not put on screen;
    // isVisible() would be false for both edits there.
    EXPECT_NE(plain->isHidden(), hidden->isHidden()) << "exactly one edit shows";
    QLineEdit* shown = plain->isHidden() ? hidden : plain;
    if (masked) *masked = shown == hidden && shown->echoMode() == QLineEdit::Password;
    if (prompt) *prompt = dlg.Control<QLabel>(CPromptDlg::kPromptText)->text().toStdString();
    shown->insert(QString::fromStdString(text));
    return button;
  };
}

}  // namespace

TEST(StartupProfile, AMaskedPromptNamesTheSecondPass) {
  Installation inst;
  testkit::ScriptedPrompts prompts;
  // The ! in front of the 0= value selects the masked edit and is cut off the text shown: "!Your
  // profile:" prompts with "Your profile:".
  inst.Cip(kMandatory + Installation::Lines({"LANG=fr", "INTERVALZ=45", "SERVERZ=\\z\\", "DB=books", "PERFIL=ab",
                                             "0=!Your profile:", "1001=C:\\cat\\par\\books.par"}));
  // The personal profile lacks LANG= (kept) and INTERVALZ= (back to 0), and has no prompt of its own.
  inst.WriteC("quorvel/jdoe.par",
              Installation::Lines({"DATA=\\home\\jdoe\\par\\", "MENU=\\m\\", "MSG=\\s\\", "SERVERZ=\\z2\\"}));
  bool masked = false;
  std::string promptText;
  prompts.ExpectDialog("CPromptDlg", Answer("jdoe", &masked, &promptText));
  ProgramConfig c;
  StartupProfile startup;
  ASSERT_TRUE(ReadConfiguration(c, startup));
  EXPECT_TRUE(masked);
  EXPECT_EQ(promptText, "Your profile:");
  EXPECT_EQ(startup.name, "jdoe");
  EXPECT_EQ(startup.file, "jdoe.par");
  EXPECT_TRUE(startup.masked);
  EXPECT_TRUE(prompts.Shown().empty());

  EXPECT_EQ(c.DATA, "C:\\home\\jdoe\\par\\");
  EXPECT_EQ(c.LANG, "fr");
  EXPECT_EQ(c.INTERVALZ, "0");
  EXPECT_EQ(c.SERVERZ, "C:\\z2\\");
  EXPECT_EQ(c.DB, "books");
  // PERFIL=ab of quorvel.cip does not survive a profile without PERFIL=, while DB= and the recent
  // entry 1001= do.
  EXPECT_EQ(c.PERFIL, "21");
  EXPECT_EQ(c.HELP, "C:\\quorvel\\");
  EXPECT_EQ(c.recent[0], "C:\\cat\\par\\books.par");
}

TEST(StartupProfile, AnyOtherModeIsPlainAndAnEmptyValueStillPrompts) {
  struct Case {
    const char* line;
    const char* prompt;
  } cases[] = {{"0=", ""}, {"0=?Profile", "Profile"}, {"0=!", ""}};
  for (const auto& c : cases) {
    Installation inst;
    testkit::ScriptedPrompts prompts;
    inst.Cip(kMandatory + c.line + "\r\n");
    inst.WriteC("quorvel/pat.par", kMandatory + "0=!again?\r\nLANG=it\r\n");
    // Starts as true so that the two plain cases prove the handler really stored false.
    bool masked = true;
    std::string promptText;
    prompts.ExpectDialog("CPromptDlg", Answer("pat", &masked, &promptText));
    ProgramConfig config;
    StartupProfile startup;
    ASSERT_TRUE(ReadConfiguration(config, startup)) << c.line;
    // Only a leading ! masks: "0=?Profile" loses its ? and shows "Profile" in the plain edit, and
    // an empty value gives a plain edit with an empty prompt.
    EXPECT_EQ(masked, std::string(c.line) == "0=!") << c.line;
    EXPECT_EQ(promptText, c.prompt) << c.line;
    // The profile's own 0= is kept but asks nothing (the prompts are strict).
    EXPECT_EQ(config.startupPrompt, "!again?");
    EXPECT_EQ(config.LANG, "it");
  }
}

TEST(StartupProfile, TheThreeWaysAStartCanFail) {
  Installation inst;
  inst.Cip(kMandatory + "0=!Profile\r\n");
  inst.WriteC("quorvel/broken.par", "DATA=\\cat\\par\\\r\nMSG=\\s\\\r\n");
  ProgramConfig config;
  StartupProfile startup;
  // A marker text, so that the empty string after the cancelled prompt shows that
  // ReadConfiguration cleared it.
  std::string problem = "not set";
  {
    testkit::ScriptedPrompts prompts;
    prompts.ExpectDialog("CPromptDlg", Answer("anyone", nullptr, nullptr, platform::IDCANCEL));
    EXPECT_FALSE(ReadConfiguration(config, startup, &problem));
    EXPECT_EQ(problem, "") << "a cancelled prompt is no problem to report";
  }
  {
    // The profile is named by the masked answer: the problem does not show the name.
    testkit::ScriptedPrompts prompts;
    // broken.par has DATA= and MSG= but no MENU=. The mandatory keys of quorvel.cip do not make up
    // for a key the profile leaves out.
    prompts.ExpectDialog("CPromptDlg", Answer("broken"));
    EXPECT_FALSE(ReadConfiguration(config, startup, &problem)) << "MENU= is missing in the profile";
    EXPECT_EQ(problem, "The settings file of the start-up profile cannot be used: the mandatory key MENU= is missing.");
  }
  {
    // A masked answer naming no file: the dialog offers .par files and never shows the answer.
    testkit::ScriptedPrompts prompts;
    prompts.ExpectDialog("CPromptDlg", Answer("s3cret")).ExpectFileDialog(std::nullopt);
    EXPECT_FALSE(ReadConfiguration(config, startup, &problem));
    EXPECT_EQ(problem, "");
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    const auto& request = prompts.FileRequests()[0];
    EXPECT_EQ(request.filter, "PAR Files (*.par)|*.par||");
    EXPECT_EQ(request.initialFolder, "C:\\quorvel");
    for (const std::string* field : {&request.filter, &request.initialFolder, &request.defaultName, &request.title})
      EXPECT_EQ(field->find("s3cret"), std::string::npos);
    EXPECT_TRUE(prompts.Shown().empty());
  }
}
