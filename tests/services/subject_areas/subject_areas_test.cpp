/*
 * Checks the table of subject areas and the dialog that picks one from it. Keys map to numbers, a
 * number and a language code give a name, and 0 stands for General as well as for an unknown key.
 * The dialog takes its preselection from m_nSelection when it is initialised, so that must be set
 * first. Once it has closed, the choice and the advanced flag are read from its members.
 */
#include "services/subject_areas/subject_areas.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace lark {
namespace {

TEST(SubjectAreas, KeysNumbersAndOneNameTable) {
    EXPECT_EQ(SubjectAreaNumber(QStringLiteral("econ")), 1);
    EXPECT_EQ(SubjectAreaNumber(QStringLiteral("tech")), 4);
    EXPECT_EQ(SubjectAreaNumber(QStringLiteral("cooking")), 11);
    // Keys compare case-sensitively; unknown keys and "General" have no number.
    EXPECT_EQ(SubjectAreaNumber(QStringLiteral("Tech")), 0);
    EXPECT_EQ(SubjectAreaNumber(QStringLiteral("astro")), 0);
    EXPECT_EQ(SubjectAreaNumber(QString()), 0);
    EXPECT_EQ(SubjectAreaKey(10), QStringLiteral("sport"));
    EXPECT_TRUE(SubjectAreaKey(12).isEmpty());
    // Area 10 reads "Sports" in English wherever it is named.
    EXPECT_EQ(SubjectAreaName(10, 1), QStringLiteral("Sports"));
    EXPECT_EQ(SubjectAreaName(10, 4), QStringLiteral("Sport"));
    EXPECT_EQ(SubjectAreaName(5, 0), QStringLiteral("Informationstechnologie"));
    EXPECT_EQ(SubjectAreaName(8, 4), QString::fromUtf8("Médicine"));
    EXPECT_TRUE(SubjectAreaName(12, 1).isEmpty());
}

// The expected texts for one language code. General takes index 0 of the combo box, so area 11
// sits at index 11 of 12 items.
struct DialogCase {
    int language;
    const char* caption;
    const char* advanced;
    const char* help;
    const char* cancel;
    const char* first;
    const char* eleventh;
};

TEST(TechVocDialog, TextsInThreeLanguages) {
    const DialogCase cases[] = {
        {1, "Technical Vocabulary", "&Advanced...", "&Help", "Cancel", "General", "Gastronomy"},
        {4, "Vocabulaires spécialisés", "&Avancé...", "&Aide", "Cancelar", "Général",
         "Gastronomie"},
        {0, "Fachvokabular", "Erweitert...", "Hilfe", "Abbrechen", "Allgemein", "Gastronomie"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.language);
        CTechVocDlg dialog(nullptr, c.language);
        // Called directly, so the controls are filled without running the dialog modally.
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        // The buttons carry their numeric control ids as object names: 105 is Advanced, 102 Help,
        // 2 Cancel and 1 OK.
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("105"))->text(),
                  QString::fromUtf8(c.advanced));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("102"))->text(),
                  QString::fromUtf8(c.help));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(),
                  QString::fromUtf8(c.cancel));
        ASSERT_EQ(dialog.m_comboAreas->count(), 12);
        EXPECT_EQ(dialog.m_comboAreas->itemText(0), QString::fromUtf8(c.first));
        EXPECT_EQ(dialog.m_comboAreas->itemText(11), QString::fromUtf8(c.eleventh));
    }
}

// Runs the dialog with a preselection and lets click press a button once
// it is up; the result code, the selection and the advanced flag.
struct Outcome {
    int code;
    int selection;
    int advanced;
};
Outcome RunDialog(int preselect, const char* button, int choose = -1) {
    CTechVocDlg dialog(nullptr, 1);
    dialog.m_nSelection = preselect;
    // Queued before DoModal, which blocks until the dialog closes; the timer fires once its event
    // loop runs. The captured references stay valid because DoModal returns within this function.
    QTimer::singleShot(0, &dialog, [&] {
        // The default of -1 leaves the preselection as the dialog applied it.
        if (choose >= 0)
            dialog.m_comboAreas->setCurrentIndex(choose);
        dialog.findChild<QPushButton*>(QLatin1String(button))->click();
    });
    const int code = dialog.DoModal();
    return {code, dialog.m_nSelection, dialog.m_bAdvanced};
}

TEST(TechVocDialog, PreselectionOkAdvancedAndCancel) {
    CTechVocDlg shown(nullptr, 1);
    shown.m_nSelection = 11;
    shown.OnInitDialog();
    EXPECT_EQ(shown.m_comboAreas->currentText(), QStringLiteral("Gastronomy"));

    // 12 is one past the last area. Both values fall back to General, so OK gives selection 0.
    for (int outOfRange : {12, -1}) {
        const Outcome o = RunDialog(outOfRange, "1");
        EXPECT_EQ(o.code, QDialog::Accepted);
        EXPECT_EQ(o.selection, 0);
        EXPECT_EQ(o.advanced, 0);
    }
    // Advanced closes the dialog like OK and takes over the chosen 3, but also sets the flag.
    const Outcome advanced = RunDialog(0, "105", 3);
    EXPECT_EQ(advanced.code, QDialog::Accepted);
    EXPECT_EQ(advanced.selection, 3);
    EXPECT_EQ(advanced.advanced, 1);
    // The combo box is moved to 2 before Cancel, yet the selection stays at the 7 it was given.
    const Outcome cancelled = RunDialog(7, "2", 2);
    EXPECT_EQ(cancelled.code, QDialog::Rejected);
    EXPECT_EQ(cancelled.selection, 7);
}

} // namespace
} // namespace lark
