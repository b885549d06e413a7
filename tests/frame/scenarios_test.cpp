// Scenarios in a real frame on the engine's test lexicons: what a scenario
// keeps comes back in force when it is loaded (the translator translates in
// its direction with its subject areas), projects bring their texts back
// without losing unsaved work, and a scenario that cannot be read whole
// loads with its defaults and says so.
#include "app/projekt.h"
#include "frame/command_ids.h"
#include "loop_fixture.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/archive_set.h"
#include "outside/recallpane/recallpane.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "panes/scenarios/projekt_dlg.h"
#include "platform/res_string.h"
#include "support/dialog_hook.h"
#include "support/message_box_recorder.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <deque>
#include <functional>

namespace lark {
namespace {

constexpr int kEnglishFrench = 4;
constexpr int kFrenchGerman = 7;
constexpr int kBankArea = 2; // "Bank" is "bank" in this area, "bench" elsewhere

class Scenarios : public test_support::LoopFrame {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath("shared").toUtf8());
        LoopFrame::SetUp();
        if (HasFatalFailure())
            return;
        CurrentProjekt() = CProjekt();
        lksettings::_InitWoerterbuecher({});
        lksettings::_InitSatzarchiveCLT({});
        recallpane::LKTMInit(frame.get(), g_nTransDir, frame->m_nGuiLang, 1);
        lark::test_support::AnswerDialogs<lark::ProjektDlg>([this](ProjektDlg& dialog) {
            if (steps.empty()) {
                ADD_FAILURE() << "the manager opened once more than expected";
                return int(IDCANCEL);
            }
            auto step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        });
    }
    void TearDown() override {
        lark::test_support::AnswerDialogs<lark::ProjektDlg>({});
        lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>({});
        EXPECT_TRUE(steps.empty()) << "the manager did not open for every step";
        recallpane::LKTMEnd();
        CurrentProjekt() = CProjekt();
        LoopFrame::TearDown();
    }

    // What the user does in the next manager that opens.
    void SaveAs(const QString& name, bool project) {
        steps.push_back([name, project](ProjektDlg& d) {
            (project ? d.ProjectButton() : d.TemplateButton())->click();
            d.NameField()->setText(name);
            d.OnSave();
            return d.result();
        });
    }
    void Open(const QString& shown) {
        steps.push_back([shown](ProjektDlg& d) {
            const auto items = d.List()->findItems(shown, Qt::MatchExactly);
            EXPECT_EQ(items.size(), 1) << shown.toStdString();
            if (items.isEmpty())
                return int(IDCANCEL);
            d.List()->setCurrentItem(items.first());
            d.OnOpen();
            return d.result();
        });
    }
    void Close(QStringList* listed = nullptr) {
        steps.push_back([listed](ProjektDlg& d) {
            if (listed)
                for (int i = 0; i < d.List()->count(); ++i)
                    listed->append(d.List()->item(i)->text());
            return int(IDCANCEL);
        });
    }

    // The subject areas and the line-break option as the options dialog
    // sets them.
    void ChooseOptions(std::initializer_list<int> areas, bool lineBreak) {
        std::vector<int> chosen(areas);
        lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>(
            [chosen, lineBreak](lexpanes32::COptionsDialog& d) {
                for (int area = 1; area <= relay32::kSubjectAreaCount; ++area)
                    d.SubjectBox(area)->setChecked(std::find(chosen.begin(), chosen.end(), area) !=
                                                   chosen.end());
                d.m_lineBreak->setChecked(lineBreak);
                return true;
            });
        frame->OnTransOptions();
    }
    std::set<int> SelectedAreas() {
        std::set<int> numbers;
        if (auto list = relay32::GetGlobalSGList(int(g_hTranslator)))
            for (const relay32::SGEntry& e : list->entries)
                if (e.selected)
                    numbers.insert(e.number);
        return numbers;
    }
    void UseArchive(const QString& name) {
        recallpane::ArchiveSettings settings = recallpane::ArchiveSet::ReadSettings();
        settings.active = name;
        settings.further.clear();
        ASSERT_TRUE(recallpane::ArchiveSet::WriteSettings(settings, nullptr));
        recallpane::LKTMReInit(frame.get(), g_nTransDir, frame->m_nGuiLang, 1);
    }
    QString ActiveArchive() {
        QString name;
        recallpane::LKTMNameOfActive(&name, 100);
        return name;
    }
    QString Translate(const QString& text) {
        SetText(source, text);
        SetText(target, QString());
        {
            SystemModeGuard guard(source);
            source->SetSelection(0, 0);
        }
        frame->OnTransSentenceCmd();
        WaitForRun();
        // The reading chosen, without the word alternatives offered.
        return CMainFrame::RemoveBraceGroups(target->Control()->PlainText()).trimmed();
    }
    QString WriteFile(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    std::deque<std::function<int(ProjektDlg&)>> steps;
};

// A sentence whose "Bank" reads "bank" only with banking chosen: the
// sentence's other banking word is the evidence an area needs.
const QString kInterest = QStringLiteral("Die Bank zahlt Zinsen.");

TEST_F(Scenarios, ASavedProjectBringsBackDirectionAreasArchiveAndTexts) {
    ASSERT_TRUE(frame->HandleTransLoading());
    ChooseOptions({kBankArea}, true);
    EXPECT_TRUE(Translate(kInterest).contains(QStringLiteral("bank")))
        << qPrintable(Translate(kInterest));
    UseArchive(QStringLiteral("Law"));
    // The source text of the project, opened as the user opens it, with
    // the caret on its second word.
    const QString file = WriteFile(QStringLiteral("offer.txt"), "Die Bank ist geschlossen.\r\n");
    ASSERT_TRUE(source->LoadFile(file, 2));
    frame->SetScenarioChanged(3, true);
    source->SetSelection(4, 8);
    // A word the project's list keeps.
    frame->AddUnknownWords(QStringLiteral("Blumenkohlfeld"), QString());
    SaveAs(QStringLiteral("Offer"), true);
    frame->OnProjekt();
    EXPECT_EQ(CurrentProjekt().m_strChosenKey, QStringLiteral("POffer"));
    ASSERT_TRUE(lksettings::GetPOptionen()->ProjektExists(lksettings::QESstring("POffer")));

    // Everything changes: direction, areas, line breaks, archive, texts.
    frame->ChangeTransDir(kFrenchGerman);
    ASSERT_TRUE(frame->HandleTransLoading());
    ChooseOptions({}, false);
    UseArchive(QStringLiteral("Medicine"));
    SetText(source, QStringLiteral("Nous remercions."));
    source->SetFilePath(QString());
    EXPECT_TRUE(frame->m_pUnknownWordsDlg->Words().isEmpty());
    EXPECT_EQ(g_nTransDir, kFrenchGerman);
    EXPECT_EQ(frame->m_nOptionValue, 0);

    MessageBoxRecorder boxes;
    boxes.Answer(IDNO); // the changed source text is not kept
    boxes.Answer(IDNO);
    Open(QStringLiteral("Offer (Project)"));
    frame->OnProjekt();

    EXPECT_EQ(g_nTransDir, 0);
    EXPECT_TRUE(frame->windowTitle().endsWith(tonguekit::GetMenuTxt(0, frame->m_nGuiLang)));
    EXPECT_EQ(frame->m_nOptionValue, 1);
    EXPECT_EQ(ActiveArchive(), QStringLiteral("Law"));
    EXPECT_EQ(source->GetFilePath(), file);
    EXPECT_TRUE(source->Control()->PlainText().startsWith(QStringLiteral("Die Bank ist")));
    EXPECT_EQ(Sel(source), (Selection{4, 8}));
    EXPECT_EQ(frame->m_pUnknownWordsDlg->Words(), QStringList{"Blumenkohlfeld"});
    // The translator works in the scenario's direction with its areas.
    ASSERT_TRUE(frame->HandleTransLoading());
    EXPECT_EQ(SelectedAreas(), std::set<int>{kBankArea});
    EXPECT_TRUE(Translate(kInterest).contains(QStringLiteral("bank")))
        << qPrintable(Translate(kInterest));
    // The loaded scenario is now the working settings too.
    QSettings stored(lksettings::SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Scenario/VCurrent/Optionen/TransDir").toInt(), 0);
    EXPECT_EQ(lksettings::GetPOptionen()->GetMRUprojekt().str(), QStringLiteral("POffer"));
}

TEST_F(Scenarios, ATemplateKeepsSettingsAndLeavesTheTextsAlone) {
    ASSERT_TRUE(frame->HandleTransLoading());
    ChooseOptions({kBankArea, 5}, false);
    SaveAs(QStringLiteral("Banking"), false);
    frame->OnProjekt();
    ChooseOptions({}, false);
    EXPECT_TRUE(Translate(kInterest).contains(QStringLiteral("bench")))
        << qPrintable(Translate(kInterest));
    frame->ChangeTransDir(kFrenchGerman);

    // Unsaved text stays where it is: a template brings no texts.
    SetText(source, QStringLiteral("Die Bank."));
    source->SetChangeCounter(3);
    MessageBoxRecorder boxes;
    Open(QStringLiteral("Banking (Template)"));
    frame->OnProjekt();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("Die Bank."));
    EXPECT_EQ(g_nTransDir, 0);
    ASSERT_TRUE(frame->HandleTransLoading());
    EXPECT_EQ(SelectedAreas(), (std::set<int>{kBankArea, 5}));
    // Areas the scenario names hold: detection would overwrite them.
    EXPECT_EQ(frame->m_bAutoSubjectAreas, 0);
    EXPECT_FALSE(lksettings::GetPUebersetzer()->GetAutoSetSubjAreas());

    EXPECT_TRUE(Translate(kInterest).contains(QStringLiteral("bank")))
        << qPrintable(Translate(kInterest));
    // Choosing a direction again takes the working settings of that
    // direction and no scenario name.
    frame->ChangeTransDir(kFrenchGerman);
    EXPECT_TRUE(CurrentProjekt().m_strChosenKey.isEmpty());
    EXPECT_EQ(CurrentProjekt().m_strCurrentKey, QStringLiteral("VCurrent"));
}

TEST_F(Scenarios, UnsavedTextIsAskedAboutBeforeAProjectReplacesIt) {
    const QString file = WriteFile(QStringLiteral("letter.txt"), "Die Bank.\r\n");
    ASSERT_TRUE(source->LoadFile(file, 2));
    frame->SetScenarioChanged(3, true);
    // A translation typed into the target and never saved.
    SetText(target, QStringLiteral("My own translation."));
    target->SetChangeCounter(4);
    SaveAs(QStringLiteral("Letter"), true);
    MessageBoxRecorder boxes;
    frame->OnProjekt();
    // Saving keeps the texts in the views as they are, without questions.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("My own translation."));

    // Opening the project again would replace the unsaved translation:
    // Cancel keeps everything.
    frame->ChangeTransDir(kFrenchGerman);
    boxes.Answer(IDCANCEL);
    Open(QStringLiteral("Letter (Project)"));
    frame->OnProjekt();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("My own translation."));
    EXPECT_EQ(g_nTransDir, kFrenchGerman);
    EXPECT_TRUE(CurrentProjekt().m_strChosenKey.isEmpty());

    // Yes saves it first; then the project is loaded.
    const QString saved = dir.filePath(QStringLiteral("translation.txt"));
    target->SetFilePath(saved);
    target->SetFileFormat(2);
    boxes.Clear();
    boxes.Answer(IDYES);
    Open(QStringLiteral("Letter (Project)"));
    frame->OnProjekt();
    EXPECT_EQ(g_nTransDir, 0);
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("My own translation."));

    // Saved while the program closes, the texts are asked about once more.
    SetText(target, QStringLiteral("A last change."));
    target->SetChangeCounter(4);
    boxes.Clear();
    boxes.Answer(IDNO);
    frame->m_bClosing = 1;
    frame->SaveScenario(QStringLiteral("PLetter"));
    frame->m_bClosing = 0;
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(target->ChangeCounter(), 0);
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("A last change."));
}

TEST_F(Scenarios, SavingUnderAnExistingNameAsksAndNoChangesNothing) {
    ChooseOptions({3}, false);
    SaveAs(QStringLiteral("Letters"), false);
    frame->OnProjekt();
    ChooseOptions({4}, true);
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    SaveAs(QStringLiteral("letters"), false);
    frame->OnProjekt();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Letters (Template)\n") + ResString(422));
    // Yes overwrites the one scenario; no second spelling appears.
    boxes.Answer(IDYES);
    SaveAs(QStringLiteral("letters"), false);
    frame->OnProjekt();
    QStringList listed;
    Close(&listed);
    frame->OnProjekt();
    EXPECT_EQ(listed.filter(QStringLiteral("etters")), QStringList{"Letters (Template)"});

    frame->ChangeTransDir(kFrenchGerman);
    Open(QStringLiteral("Letters (Template)"));
    frame->OnProjekt();
    ASSERT_TRUE(frame->HandleTransLoading());
    EXPECT_EQ(SelectedAreas(), std::set<int>{4});
    EXPECT_EQ(frame->m_nOptionValue, 1);
}

TEST_F(Scenarios, DeletingShowsTheManagerAgainWithoutTheScenario) {
    SaveAs(QStringLiteral("Old"), false);
    frame->OnProjekt();
    steps.push_back([](ProjektDlg& d) {
        d.List()->setCurrentItem(d.List()->findItems("Old (Template)", Qt::MatchExactly).value(0));
        d.OnDelete();
        return d.result();
    });
    QStringList listed;
    Close(&listed);
    frame->OnProjekt();
    EXPECT_FALSE(listed.contains(QStringLiteral("Old (Template)")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Manual (Template)")));
    EXPECT_FALSE(lksettings::GetPOptionen()->ProjektExists(lksettings::QESstring("VOld")));
    EXPECT_EQ(frame->AssiGetScenarioName(), QStringLiteral("-"));
}

TEST_F(Scenarios, TheManagerSuggestsANameForChangedSettings) {
    auto* opt = lksettings::GetPOptionen();
    // Unchanged built-in settings: no name, and the working settings kept.
    CurrentProjekt().m_strChosenKey = QStringLiteral("VManual");
    QString offered = QStringLiteral("-");
    steps.push_back([&offered](ProjektDlg& d) {
        offered = d.NameField()->text();
        return int(IDCANCEL);
    });
    frame->OnProjekt();
    EXPECT_TRUE(offered.isEmpty());
    // Changed built-in settings are offered under a new name.
    opt->ProjektChanged(true);
    steps.push_back([&offered](ProjektDlg& d) {
        offered = d.NameField()->text();
        return int(IDCANCEL);
    });
    frame->OnProjekt();
    EXPECT_EQ(offered, QStringLiteral("Manual1"));
    // A named template of the user's is offered under its own name.
    CurrentProjekt().m_strChosenKey = QStringLiteral("VLetters");
    EXPECT_EQ(frame->SuggestScenarioName(QStringLiteral("VLetters")), QStringLiteral("Letters"));
    EXPECT_EQ(CMainFrame::KochMirEinSzenario(QStringLiteral("Manual (Template)")),
              QStringLiteral("Template Manual"));
    EXPECT_EQ(CMainFrame::KochMirEinSzenario(QStringLiteral("Offer (Project)")),
              QStringLiteral("Project Offer"));
}

TEST_F(Scenarios, AScenarioThatCannotBeReadWholeLoadsWithDefaultsAndAMessage) {
    const QString section = QString::fromLatin1(tonguekit::GetOptionSect(kEnglishFrench));
    const QString path = lksettings::SettingsFilePath();
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Scenario/VBroken/Optionen/TransDir", kEnglishFrench);
        raw.setValue("Scenario/VBroken/Uebersetzer/AutoSetSubjAreas", "sometimes");
        raw.setValue("Scenario/VBroken/Uebersetzer/UseGlobalAlternatives", false);
        raw.setValue("Scenario/VBroken/Options/" + section + "/SearchBreadth", "wide");
        raw.setValue("Scenario/VBroken/Options/" + section + "/LineBreakEndsSentence", 1);
    }
    // The library takes in what was written beside it.
    lksettings::GetPOptionen()->WriteReg();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(frame->LadeProjekt(QStringLiteral("VBroken")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const QString text = boxes.Boxes()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Broken (Template)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Uebersetzer/AutoSetSubjAreas")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SearchBreadth"))) << text.toStdString();
    // The readable values are in force, the others at their defaults.
    EXPECT_EQ(g_nTransDir, kEnglishFrench);
    EXPECT_EQ(frame->m_nOptionValue, 1);
    EXPECT_FALSE(lksettings::GetPUebersetzer()->GetUseGlobalAlternativesInTranslation());
    EXPECT_TRUE(lksettings::GetPUebersetzer()->GetAutoSetSubjAreas());
    relay32::OPTION options;
    lexpanes32::LoadOptionsFromEXT(section.toLatin1().constData(), options, nullptr);
    EXPECT_EQ(options.searchBreadth, relay32::OPTION().searchBreadth);
    // The broken scenario itself is kept as it was written.
    QSettings after(path, QSettings::IniFormat);
    EXPECT_EQ(after.value("Scenario/VBroken/Uebersetzer/AutoSetSubjAreas").toString(),
              QStringLiteral("sometimes"));

    // A key that is no scenario key loads nothing.
    boxes.Clear();
    EXPECT_FALSE(frame->LadeProjekt(QStringLiteral("V../x")));
    EXPECT_EQ(g_nTransDir, kEnglishFrench);
}

} // namespace
} // namespace lark
