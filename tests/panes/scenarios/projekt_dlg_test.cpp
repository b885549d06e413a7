// The scenario manager on its own: what it lists, which buttons it offers,
// and the name check that guards saving.
#include "app/projekt.h"
#include "outside/lksettings/lksettings.h"
#include "panes/scenarios/projekt_dlg.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "support/test_options.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lark {
namespace {

class ScenarioManager : public ::testing::Test {
protected:
    // The options are kept in a temporary folder, so no test touches real settings. A fatal
    // failure inside the helper returns only from the helper, which is why it is asked for before
    // the options are used.
    void SetUp() override {
        test_support::StartTestOptions(dir);
        if (HasFatalFailure())
            return;
        // The current project is shared by the whole program. It starts empty here and is emptied
        // again in TearDown, so that no chosen key leaks from one test into the next.
        CurrentProjekt() = CProjekt();
        // A stored template and project besides the built-in templates, and
        // the working settings, which have no name to show.
        auto* opt = lksettings::GetPOptionen();
        // SetProjekt selects the key that SaveProjekt2File then stores. The first letter of a key
        // gives the kind: VLetters is listed as Letters (Template), PBrochure as Brochure
        // (Project).
        for (const char* key : {"VLetters", "PBrochure", "VCurrent"}) {
            ASSERT_TRUE(opt->SetProjekt(lksettings::QESstring(key)));
            ASSERT_TRUE(opt->SaveProjekt2File());
        }
        opt->SetProjekt(lksettings::QESstring("VCurrent"));
    }
    // Runs while the temporary folder still exists, as the members are destroyed after it.
    void TearDown() override {
        CurrentProjekt() = CProjekt();
        lksettings::_ExitOptionen();
    }
    // The text must match in full, including the kind in brackets. A name that is not listed gives
    // -1.
    static int Row(ProjektDlg& dialog, const QString& shown) {
        const auto items = dialog.List()->findItems(shown, Qt::MatchExactly);
        return items.isEmpty() ? -1 : dialog.List()->row(items.first());
    }
    QTemporaryDir dir;
};

TEST_F(ScenarioManager, ListsTheStoredScenariosByTheirNames) {
    ProjektDlg dialog(nullptr, QString());
    QStringList shown;
    for (int i = 0; i < dialog.List()->count(); ++i)
        shown << dialog.List()->item(i)->text();
    // Templates and projects share one list, sorted by name. The working settings saved as
    // VCurrent must not appear.
    EXPECT_EQ(shown, QStringList({"Brochure (Project)", "Business_letter (Template)",
                                  "Documentation (Template)", "Letters (Template)",
                                  "Manual (Template)", "Private_Letter (Template)"}));
    // Nothing chosen yet: neither Delete nor, without a name, Save.
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    EXPECT_FALSE(dialog.SaveButton()->isEnabled());
    // Unchanged settings are saved as a template only.
    EXPECT_TRUE(dialog.TemplateButton()->isChecked());
    // The opposite case, with changed settings and the project button preselected, is in
    // ChangedWorkCanBeSavedAsAProject.
    EXPECT_FALSE(dialog.ProjectButton()->isEnabled());
}

TEST_F(ScenarioManager, BuiltInTemplatesCannotBeDeleted) {
    ProjektDlg dialog(nullptr, QString());
    // The entry the focus rests on is no choice.
    dialog.List()->setCurrentRow(Row(dialog, "Letters (Template)"), QItemSelectionModel::NoUpdate);
    // Letters can be deleted once it is selected, as shown below, so here the button is disabled
    // only because the row is current without being selected.
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    // Called directly, past the disabled button: the handler has to check the choice by itself.
    dialog.OnDelete();
    EXPECT_EQ(dialog.result(), 0);
    dialog.List()->setCurrentRow(Row(dialog, "Manual (Template)"));
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    dialog.OnDelete();
    EXPECT_EQ(dialog.result(), 0); // still open
    dialog.List()->setCurrentRow(Row(dialog, "Letters (Template)"));
    EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), ProjektDlg::kResultDelete);
    // The dialog hands the choice to its caller as a result code plus the full key, with the
    // letter for the kind in front.
    EXPECT_EQ(CurrentProjekt().m_strChosenKey, "VLetters");
}

TEST_F(ScenarioManager, OpenTakesTheSelectedScenarioAndNothingWithoutOne) {
    ProjektDlg dialog(nullptr, QString());
    dialog.OnOpen();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(CurrentProjekt().m_strChosenKey.isEmpty());
    auto* item = dialog.List()->item(Row(dialog, "Brochure (Project)"));
    dialog.List()->setCurrentItem(item);
    // The signal is sent by hand in place of a real double click, which must do the same as Open
    // on the selected entry.
    emit dialog.List()->itemDoubleClicked(item);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(CurrentProjekt().m_strChosenKey, "PBrochure");
}

TEST_F(ScenarioManager, ChangedWorkCanBeSavedAsAProject) {
    // The change is what enables the project button and preselects it; it must be set before the
    // dialog is built.
    CurrentProjekt().SetTemplateChanged(true);
    ProjektDlg dialog(nullptr, QStringLiteral("Offer 2024"));
    // The suggestion is offered cleaned, and can be saved at once.
    EXPECT_EQ(dialog.NameField()->text(), "Offer2024");
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
    EXPECT_TRUE(dialog.ProjectButton()->isChecked());
    dialog.OnSave();
    EXPECT_EQ(dialog.result(), ProjektDlg::kResultSave);
    // The key is the letter of the chosen kind followed by the cleaned name, P + Offer2024.
    EXPECT_EQ(CurrentProjekt().m_strChosenKey, "POffer2024");
}

TEST_F(ScenarioManager, NamesAreCheckedBeforeSaving) {
    // The check cleans a name; Save takes only a name the check left as it
    // was typed, and refuses every other with the invalid-name message.
    const struct {
        QString typed;
        bool project;
        QString key; // what the check makes of it; empty: nothing usable
        // How many characters the check takes out. In ../../etc/passwd these are four dots and
        // three slashes, 7 in all.
        int removed;
    } cases[] = {
        {"Two words!", false, "VTwowords", 2},
        {"Two_words", true, "PTwo_words", 0},
        {"../x", false, "Vx", 3},
        {"../../etc/passwd", false, "Vetcpasswd", 7},
        // Upper-case umlauts and the sharp s go; lower-case umlauts stay.
        {QString::fromUtf8("Stra\u00dfe \u00c4rger \u00fcben"), false,
         QString::fromUtf8("VStraerger\u00fcben"), 4},
        {QString::fromUtf8("\u00fcber-Br\u00fccke"), false,
         QString::fromUtf8("V\u00fcber-Br\u00fccke"), 0},
        {QString(30, u'a'), false, "V" + QString(30, u'a'), 0},
        {QString(31, u'a'), false, QString(), 0},
        {"!!!", false, QString(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CurrentProjekt() = CProjekt();
        // Without a change the project button would be disabled and the click below would do
        // nothing.
        CurrentProjekt().SetProjectChanged(c.project);
        ProjektDlg dialog(nullptr, QString());
        dialog.NameField()->setText(c.typed);
        (c.project ? dialog.ProjectButton() : dialog.TemplateButton())->click();
        MessageBoxRecorder boxes;
        dialog.OnSave();
        QString checked = c.typed;
        // CheckName rewrites its argument into the key and returns the number of removed
        // characters. It works on a copy here, since the field was already handled by OnSave.
        EXPECT_EQ(dialog.CheckName(checked), c.removed);
        EXPECT_EQ(checked, c.key);
        // Both conditions are needed. 31 letters lose no character but give no key, and Two words!
        // gives a key but loses 2 characters; both are refused. Two_words passes both and is
        // saved.
        if (c.key.isEmpty() || c.removed > 0) {
            EXPECT_EQ(dialog.result(), 0);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, ResString(423));
            EXPECT_EQ(CurrentProjekt().m_strChosenKey, QString());
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(dialog.result(), ProjektDlg::kResultSave);
            EXPECT_EQ(CurrentProjekt().m_strChosenKey, c.key);
        }
    }
    // The message names the limit the check applies.
    EXPECT_TRUE(ResString(423).contains(QString::number(CProjekt::kMaxNameLength)));
}

TEST_F(ScenarioManager, AnOverlongNameIsCutInTheFieldAndRefused) {
    ProjektDlg dialog(nullptr, QString());
    // Longer than the limit: 30 letters are accepted above and 31 are not.
    const QString name = QString(35, u'x');
    dialog.NameField()->setText(name);
    MessageBoxRecorder boxes;
    dialog.OnSave();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // The field keeps the shortened name after the refusal, so the user sees what fits and can
    // save it with a second try.
    EXPECT_EQ(dialog.NameField()->text(), QString(CProjekt::kMaxNameLength, u'x'));
}

TEST_F(ScenarioManager, ItsTextsFollowTheInterfaceLanguage) {
    const struct {
        ResLanguage language;
        const char* title;
        const char* open;
    } cases[] = {{ResLanguage::German, "Szenario-Manager", "\u00d6ffnen"},
                 {ResLanguage::English, "Scenario Manager", "Open"},
                 {ResLanguage::French, "Gestionnaire de sc\u00e9narios", "Ouvrir"}};
    for (const auto& c : cases) {
        // Set before the dialog is built, and each language gets a new dialog.
        SetResourceLanguage(c.language);
        ProjektDlg dialog(nullptr, QString());
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.OpenButton()->text(), QString::fromUtf8(c.open));
        EXPECT_GT(dialog.List()->count(), 0);
    }
    // The language holds for the whole program, so later tests would otherwise find French texts.
    SetResourceLanguage(ResLanguage::English);
}

} // namespace
} // namespace lark
