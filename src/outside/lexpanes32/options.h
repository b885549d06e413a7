#pragma once
// The translation options: loading a direction's options for the translator,
// storing them, the readable texts the assistant shows, and the options
// dialog in which every option can be seen and changed.
#include "outside/relay32/records.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

namespace lexpanes32 {

// The dialog's sections, in the order of its pages.
enum OptionSection {
    SectionSubjectAreas = 0,
    SectionSource = 1,
    SectionTarget = 2,
    SectionSpelling = 3,
    SectionTimeLimit = 4,
    SectionSpeech = 5,
    SectionArchive = 6,
};

// Fills options and *lineBreak (the line-break-ends-sentence option) from
// the stored options of an option section; non-zero when the section exists
// and the options library runs. The word-alternatives level comes from the
// translator settings.
int LoadOptionsFromEXT(const char* section, relay32::OPTION& options, int* lineBreak);
// Stores options and the line-break option for the current direction's
// option section; non-zero when stored.
int SaveOptionsToEXT(const relay32::OPTION& options, int lineBreak);

// Tells the dialogs which translator is current (mode is kept for callers).
void AttachTranslator(int translator, int mode);
int AttachedTranslator();
// Opens the dictionaries of the current direction's dictionary section for
// translator and remembers them for the readable dictionary text.
int InitDictsFromEXT(int translator, int which, QWidget* frame);
// Subject-area selections: from the store into a list, and a list's
// selections into the store (for the current direction's subject section).
int TransferSelectionsFromExtSG(relay32::SGList* list);
int TransferSelectionsToExt(const relay32::SGList* list);
// The display name of an engine subject-area key in an interface language,
// as the translator's list names it (at most 87 characters); the key itself
// when the list has no such entry. Non-zero when the list named it.
int SAInternToExtern(int guiLang, int translator, const QString& key, QString& name);
// How many subject areas the current direction's subject section selects.
int StoredSubjectAreaCount();
// Names the stored options of an option section that cannot be read (they
// count as their defaults); 0 when every stored value is sound.
int CheckOptionsOfEXT(const char* section, QStringList* problems);

// Readable texts: ";"-separated entries, "#0" and "#1" marking an option off
// and on.
void OptGetTransHumanRead(int guiLang, int direction, QString* source, QString* target,
                          QString* spelling);
// The selected subject areas' names (";"-separated) and their number: the
// area when exactly one is selected, 0 for none, -1 for several.
void OptGetSubjHumanRead(int guiLang, int translator, QString* text, int* number);
// main: "1 " (active) or "0 " and the main dictionary's name; further: the
// further dictionaries, ";"-separated.
void OptGetDictsHumanRead(bool unused, QString* main, QString* further);

// The modal options dialog over frame; non-zero when the user confirmed.
// OK stores every option at once (the record and the line-break option are
// the caller's to store with SaveOptionsToEXT and to hand to the translator).
int OptionsDialog(int translator, QWidget* frame, relay32::OPTION& options, int* lineBreak);
int OptionsDialogSelect(int translator, QWidget* frame, relay32::OPTION& options, int* lineBreak,
                        int section);

class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    COptionsDialog(int translator, QWidget* parent, const relay32::OPTION& options, int lineBreak,
                   int guiLang);
    void SelectSection(int section);
    int CurrentSection() const;
    // Takes the controls' values: into the record and the line-break option,
    // and every other option into its store.
    void Apply(relay32::OPTION& options, int* lineBreak);

    QTabWidget* Pages() const { return m_pages; }
    QCheckBox* SubjectBox(int area) const { return m_subjects[area - 1]; }
    QCheckBox* m_autoSubjects = nullptr;
    QCheckBox* m_lineBreak = nullptr;
    QComboBox* m_wordAltLevel = nullptr;
    QCheckBox* m_useSentenceAlt = nullptr;
    QCheckBox* m_useGlobalAlt = nullptr;
    QSpinBox* m_idiomThreshold = nullptr;
    QSpinBox* m_searchBreadth = nullptr;
    QCheckBox* m_speechOut = nullptr;
    QCheckBox* m_readSource = nullptr;
    QCheckBox* m_readTarget = nullptr;
    QCheckBox* m_archiveDoNotTranslate = nullptr;
    QCheckBox* m_archiveProceed = nullptr;

    // Word-alternatives levels offered, lowest first (0: off).
    static const int kLevels[6];

private:
    int m_translator;
    int m_guiLang;
    int m_direction;
    QTabWidget* m_pages = nullptr;
    QCheckBox* m_subjects[relay32::kSubjectAreaCount] = {};
    int m_sectionPage[7] = {-1, -1, -1, -1, -1, -1, -1};
};

} // namespace lexpanes32
