/*
 * Moves translation options between the engine's OPTION record and subject area list, the stored
 * options and the widgets of COptionsDialog. OptionsDialogSelect shows the dialog over a filled
 * OPTION and calls Apply only on OK. Apply stores the translator, subject area, speech and archive
 * settings itself, but puts search breadth, idiom threshold and line break only into the caller's
 * variables; SaveOptionsToEXT writes those to the section of the current direction, from which
 * LoadOptionsFromEXT can read them back. The HumanRead functions give the settings as short texts.
 */
#include "outside/lexpanes32/options.h"

#include "outside/lexpanes32/dict_settings.h"

#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lexpanes32 {

namespace {

// F1 help: the page of the Translation Options command.
constexpr int kOptionsHelpContext = 0x10000 + 32801;

int& attachedTranslator() {
    static int handle = -1;
    return handle;
}

// The argument is one of tonguekit's functions from a direction to a section name, so options,
// dictionaries and subject areas share this lookup. Missing options or a null name give an empty
// string, on which the callers return 0.
QString currentSection(const char* (*section)(int)) {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return {};
    const char* name = section(opt->GetTransDir());
    return name ? QString::fromLatin1(name) : QString();
}

int currentDirection() {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    return opt ? opt->GetTransDir() : 0;
}

// The dialog's texts stand in the string tables, in the interface language
// the caller names.
QString text(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

constexpr const char* kLineBreak = "LineBreakEndsSentence";
constexpr const char* kSearchBreadth = "SearchBreadth";
constexpr const char* kIdiomThreshold = "IdiomThreshold";
constexpr const char* kSubjects = "SubjectAreas";

} // namespace

// Levels behind the six entries of the word alternatives box. They must rise, because the
// constructor's search for the entry to show relies on it; the first, 0, is what Apply takes as
// off.
const int COptionsDialog::kLevels[6] = {0, 10, 20, 40, 94, 100};

// Returns 0 and leaves options as they are when the section is null or empty or no options exist.
// Otherwise flags other than OptWordAlternatives keep the caller's value. The section holds
// breadth, threshold and line break, while the level of word alternatives comes from the
// translator settings and does not depend on the section.
int LoadOptionsFromEXT(const char* section, relay32::OPTION& options, int* lineBreak) {
    if (!section || !*section || !lksettings::GetPOptionen())
        return 0;
    const QString s = QString::fromLatin1(section);
    // A fresh record supplies the defaults, not the values options came with.
    relay32::OPTION defaults;
    // A stored value that is no number counts as unset; one out of range is
    // brought into it.
    const auto number = [&s](const char* name, int def, int lo, int hi) {
        bool ok = false;
        const int v = lksettings::GetSectionOption(s, name, def).toInt(&ok);
        // With a range of 0 to 100 a stored 250 gives 100, and "abc" gives def.
        return ok ? std::clamp(v, lo, hi) : def;
    };
    options.searchBreadth = number(kSearchBreadth, defaults.searchBreadth, 1, 32);
    options.idiomThreshold = int16_t(number(kIdiomThreshold, defaults.idiomThreshold, 0, 100));
    int level = defaults.alternativesLevel;
    bool groups = true; // the user's switch for word alternatives in translations
    if (const lksettings::CUebersetzer* t = lksettings::GetPUebersetzer()) {
        t->GetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, level);
        groups = t->GetUseSentenceAlternativesInTranslation();
    }
    // The level is kept even when groups is false and the flag is cleared, so that a switched-off
    // level of 40 is still known as 40.
    options.alternativesLevel = level;
    options.flags = level > 0 && groups ? (options.flags | relay32::OptWordAlternatives)
                                        : (options.flags & ~uint32_t(relay32::OptWordAlternatives));
    if (lineBreak)
        *lineBreak = number(kLineBreak, 0, 0, 1);
    return 1;
}

int SaveOptionsToEXT(const relay32::OPTION& options, int lineBreak) {
    const QString s = currentSection(&tonguekit::GetOptionSect);
    if (s.isEmpty())
        return 0;
    bool ok = lksettings::SetSectionOption(s, kSearchBreadth, options.searchBreadth);
    // The call stands before && ok, so that this value is still written after an earlier one
    // failed; the result tells of a failure in either.
    ok = lksettings::SetSectionOption(s, kIdiomThreshold, int(options.idiomThreshold)) && ok;
    ok = lksettings::SetSectionOption(s, kLineBreak, lineBreak ? 1 : 0) && ok;
    if (lksettings::CUebersetzer* t = lksettings::GetPUebersetzer()) {
        // Groups that are off only by the user's switch keep their level.
        if (options.flags & relay32::OptWordAlternatives)
            t->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel,
                      options.alternativesLevel);
        else if (t->GetUseSentenceAlternativesInTranslation())
            t->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, 0);
        ok = t->WriteReg() && ok;
    }
    return ok ? 1 : 0;
}

void AttachTranslator(int translator, int) {
    attachedTranslator() = translator;
}

int AttachedTranslator() {
    return attachedTranslator();
}

// A result of 1 means that there was a section to work from, not that a dictionary was opened; the
// count from OpenAdditionalDictionaries is dropped.
int InitDictsFromEXT(int translator, int, QWidget*) {
    // The direction's lexicon is the translator's main dictionary and is
    // opened with it; the section names the additional ones.
    if (translator < 0 || currentSection(&tonguekit::GetDictSect).isEmpty())
        return 0;
    OpenAdditionalDictionaries(translator);
    return 1;
}

int TransferSelectionsFromExtSG(relay32::SGList* list) {
    const QString s = currentSection(&tonguekit::GetSubjSect);
    if (!list || s.isEmpty())
        return 0;
    const QStringList keys =
        lksettings::GetSectionOption(s, kSubjects, QStringList()).toStringList();
    // Each entry is set, not only the stored ones: an area whose key is not stored loses its
    // selection, and a stored key the list lacks is ignored.
    for (relay32::SGEntry& e : list->entries)
        e.selected = keys.contains(e.key) ? 1 : 0;
    return 1;
}

int TransferSelectionsToExt(const relay32::SGList* list) {
    const QString s = currentSection(&tonguekit::GetSubjSect);
    if (!list || s.isEmpty())
        return 0;
    // The stored list is replaced as a whole, so with nothing selected an empty list is stored and
    // clears the earlier choice.
    QStringList keys;
    for (const relay32::SGEntry& e : list->entries)
        if (e.selected)
            keys << e.key;
    return lksettings::SetSectionOption(s, kSubjects, keys) ? 1 : 0;
}

// Finds the display name of a subject area by its key. The name starts out as the key itself, so
// the caller has something to show even when 0 is returned; both forms are cut to 87 characters.
int SAInternToExtern(int guiLang, int translator, const QString& key, QString& name) {
    name = key.left(87);
    const std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(translator);
    if (!list)
        return 0;
    auto copy = relay32::CreateSGList(list->count());
    int index = -1;
    // The order of these tests matters: the copy must exist and be filled before it is searched,
    // and index is checked against its size before it picks an entry.
    if (!copy || relay32::CopySGList(copy.get(), list.get(), 13, guiLang) != relay32::Ok ||
        !relay32::FindInternSG(copy.get(), key, &index) || index < 0 || index >= copy->count() ||
        copy->entries[size_t(index)].name.isEmpty())
        return 0;
    name = copy->entries[size_t(index)].name.left(87);
    return 1;
}

int StoredSubjectAreaCount() {
    const QString s = currentSection(&tonguekit::GetSubjSect);
    if (s.isEmpty())
        return 0;
    int count = 0;
    for (const QString& key :
         lksettings::GetSectionOption(s, kSubjects, QStringList()).toStringList())
        if (!key.trimmed().isEmpty())
            ++count;
    return count;
}

// Counts the stored values that are no number; problems, when given, gets their names, ending for
// example in /SearchBreadth. A result of 0 also stands for no section or no options.
int CheckOptionsOfEXT(const char* section, QStringList* problems) {
    if (!section || !*section || !lksettings::GetPOptionen())
        return 0;
    const QString s = QString::fromLatin1(section);
    // A number out of range is brought into it when loaded; what is no
    // number at all counts as the default.
    int found = 0;
    for (const char* name : {kSearchBreadth, kIdiomThreshold, kLineBreak}) {
        const QVariant v = lksettings::GetSectionOption(s, name, QVariant());
        bool ok = false;
        // The comma runs toInt for its effect on ok and then tests ok. A value that is not stored
        // is no problem, nor is a number out of range such as 500.
        if (!v.isValid() || (v.toInt(&ok), ok))
            continue;
        ++found;
        if (problems)
            problems->append(QStringLiteral("Options/%1/%2").arg(s, QLatin1String(name)));
    }
    return found;
}

// Works for the direction given, not the current one. A breadth of 8 makes target a semicolon, the
// label and then "8;". When nothing can be loaded, as for a direction without a section, both
// texts are empty.
void OptGetTransHumanRead(int guiLang, int direction, QString* source, QString* target,
                          QString* spelling) {
    relay32::OPTION options;
    int lineBreak = 0;
    const bool loaded =
        LoadOptionsFromEXT(tonguekit::GetOptionSect(direction), options, &lineBreak);
    if (source)
        *source = loaded ? text(guiLang, lark::IDS_OPTIONS_LINE_BREAK) +
                               (lineBreak ? QStringLiteral("#1;") : QStringLiteral("#0;"))
                         : QString();
    if (target)
        *target = loaded ? QStringLiteral(";") +
                               text(guiLang, lark::IDS_OPTIONS_SEARCH_BREADTH_SUMMARY) +
                               QString::number(options.searchBreadth) + QStringLiteral(";")
                         : QString();
    // No spelling options exist for any direction.
    if (spelling)
        spelling->clear();
}

// The number sums up the selection: 0 for none, the area's own number for one, -1 for several.
// Both outputs are cleared first, so without a list they read as nothing selected.
void OptGetSubjHumanRead(int guiLang, int translator, QString* text, int* number) {
    if (text)
        text->clear();
    if (number)
        *number = 0;
    std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(translator);
    if (!list)
        return;
    auto copy = relay32::CreateSGList(*list);
    relay32::CopySGList(copy.get(), list.get(), 13, guiLang);
    QStringList names;
    int chosen = 0;
    for (const relay32::SGEntry& e : copy->entries)
        if (e.selected) {
            names << e.name;
            // With areas 3 and 5 selected, chosen goes from 0 to 3 and then to -1, and a further
            // area leaves it at -1.
            chosen = chosen == 0 ? e.number : -1;
        }
    if (text)
        *text = names.join(u';');
    if (number)
        *number = chosen;
}

// The "1 " or "0 " before the main dictionary tells whether its file exists; in the stored list of
// additional ones the same marks mean on or off. The further ones are the active ones, separated
// by semicolons, and their files are not tested.
void OptGetDictsHumanRead(bool, QString* main, QString* further) {
    const QString path = relay32::LexiconPath(currentDirection());
    const QFileInfo info(path);
    if (main)
        *main = path.isEmpty() ? QString()
                               : (info.isFile() ? QStringLiteral("1 ") : QStringLiteral("0 ")) +
                                     info.completeBaseName();
    if (further) {
        QStringList names;
        for (const AdditionalDictionary& d : AdditionalDictionaries())
            if (d.active)
                names << QFileInfo(d.path).completeBaseName();
        *further = names.join(u';');
    }
}

// The direction is taken once here, so Apply stores the speech settings for the direction whose
// values the page showed.
COptionsDialog::COptionsDialog(int translator, QWidget* parent, const relay32::OPTION& options,
                               int lineBreak, int guiLang)
    : QDialog(parent), m_translator(translator), m_guiLang(guiLang),
      m_direction(currentDirection()) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setProperty("larkHelpContext", kOptionsHelpContext);
    setWindowTitle(text(guiLang, lark::IDS_OPTIONS_TITLE));
    m_pages = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    // Adds a page and notes its tab index under the section's number, so that SelectSection still
    // finds the right tab when a page, such as the archive's, is left out.
    auto addPage = [this](int section, const QString& title) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("section%1").arg(section));
        m_sectionPage[section] = m_pages->addTab(page, title);
        auto* form = new QFormLayout(page);
        return form;
    };
    auto check = [](QFormLayout* form, const QString& name, const QString& label, bool on) {
        // Made without a parent; adding it to the form, which is already the page's layout, gives
        // it to the page.
        auto* box = new QCheckBox(label);
        box->setObjectName(name);
        box->setChecked(on);
        form->addRow(box);
        return box;
    };

    // Subject areas.
    QFormLayout* form =
        addPage(SectionSubjectAreas, text(guiLang, lark::IDS_OPTIONS_SUBJECT_AREAS));
    std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(translator);
    for (int area = 1; area <= relay32::kSubjectAreaCount; ++area) {
        QString name;
        bool selected = false;
        if (list)
            for (const relay32::SGEntry& e : list->entries)
                if (e.number == area) {
                    name = e.name;
                    selected = e.selected != 0;
                }
        if (name.isEmpty())
            name = QString::fromLatin1(relay32::SubjectKey(area));
        m_subjects[area - 1] = check(form, QStringLiteral("subject%1").arg(area), name, selected);
        // Without a list there is nothing to select from, and Apply would not store these boxes,
        // so they are disabled.
        m_subjects[area - 1]->setEnabled(list != nullptr);
    }
    const lksettings::CUebersetzer* t = lksettings::GetPUebersetzer();
    m_autoSubjects =
        check(form, QStringLiteral("autoSubjects"), text(guiLang, lark::IDS_OPTIONS_AUTO_SUBJECTS),
              t ? t->GetAutoSetSubjAreas() : true);

    // Source text.
    form = addPage(SectionSource, text(guiLang, lark::IDS_OPTIONS_SOURCE));
    m_lineBreak = check(form, QStringLiteral("lineBreak"),
                        text(guiLang, lark::IDS_OPTIONS_LINE_BREAK), lineBreak != 0);

    // Target text.
    form = addPage(SectionTarget, text(guiLang, lark::IDS_OPTIONS_TARGET));
    m_wordAltLevel = new QComboBox;
    m_wordAltLevel->setObjectName(QStringLiteral("wordAltLevel"));
    const int level =
        (options.flags & relay32::OptWordAlternatives) ? int(options.alternativesLevel) : 0;
    int current = 0;
    for (int i = 0; i < 6; ++i) {
        // The six texts must have consecutive ids from IDS_OPTIONS_OFF, in the order of kLevels;
        // the level goes along as item data, which Apply reads.
        m_wordAltLevel->addItem(text(guiLang, lark::IDS_OPTIONS_OFF + i), kLevels[i]);
        // The last entry not above the level wins: 50 passes 0, 10, 20 and 40 but not 94, so entry
        // 3 is shown.
        if (level >= kLevels[i])
            current = i;
    }
    m_wordAltLevel->setCurrentIndex(current);
    form->addRow(text(guiLang, lark::IDS_OPTIONS_WORD_ALTERNATIVES), m_wordAltLevel);
    m_useSentenceAlt = check(form, QStringLiteral("useSentenceAlt"),
                             text(guiLang, lark::IDS_OPTIONS_WORD_ALT_ONE_PLACE),
                             t ? t->GetUseSentenceAlternativesInTranslation() : true);
    m_useGlobalAlt = check(form, QStringLiteral("useGlobalAlt"),
                           text(guiLang, lark::IDS_OPTIONS_WORD_ALT_EVERYWHERE),
                           t ? t->GetUseGlobalAlternativesInTranslation() : true);
    m_idiomThreshold = new QSpinBox;
    m_idiomThreshold->setObjectName(QStringLiteral("idiomThreshold"));
    m_idiomThreshold->setRange(0, 100);
    m_idiomThreshold->setSuffix(QStringLiteral(" %"));
    m_idiomThreshold->setValue(options.idiomThreshold);
    form->addRow(text(guiLang, lark::IDS_OPTIONS_IDIOM_THRESHOLD), m_idiomThreshold);

    // How many readings of a word the engine weighs (the section that bounds
    // the time a translation takes, named for what it holds).
    form = addPage(SectionTimeLimit, text(guiLang, lark::IDS_OPTIONS_SEARCH_BREADTH));
    m_searchBreadth = new QSpinBox;
    m_searchBreadth->setObjectName(QStringLiteral("searchBreadth"));
    m_searchBreadth->setRange(1, 32);
    m_searchBreadth->setValue(options.searchBreadth);
    form->addRow(text(guiLang, lark::IDS_OPTIONS_SEARCH_BREADTH_LABEL), m_searchBreadth);

    // Speech output of the current direction.
    form = addPage(SectionSpeech, text(guiLang, lark::IDS_OPTIONS_SPEECH));
    const lksettings::CLKSpeech* speech = lksettings::GetPSpeech();
    m_speechOut =
        check(form, QStringLiteral("speechOut"), text(guiLang, lark::IDS_OPTIONS_SPEECH_OUT),
              speech ? speech->GetSpeechOut(m_direction) : true);
    m_readSource =
        check(form, QStringLiteral("readSource"), text(guiLang, lark::IDS_OPTIONS_READ_SOURCE),
              speech && speech->GetSource(m_direction));
    m_readTarget =
        check(form, QStringLiteral("readTarget"), text(guiLang, lark::IDS_OPTIONS_READ_TARGET),
              speech && speech->GetTarget(m_direction));

    // The sentence archive, where the edition has one.
    if (const lksettings::CSAOptionen* archive = lksettings::GetPSatzarchiveCLT()) {
        // The archive's boxes are made only with this page, which is why Apply tests
        // m_archiveDoNotTranslate as well as the settings.
        form = addPage(SectionArchive, text(guiLang, lark::IDS_OPTIONS_ARCHIVE));
        m_archiveDoNotTranslate = check(form, QStringLiteral("archiveDoNotTranslate"),
                                        text(guiLang, lark::IDS_OPTIONS_ARCHIVE_NO_TRANSLATE),
                                        archive->GetDoNotTranslate());
        m_archiveProceed = check(form, QStringLiteral("archiveProceed"),
                                 text(guiLang, lark::IDS_OPTIONS_ARCHIVE_PROCEED),
                                 archive->GetProceedWithNextSentence());
    }

    // Wide enough for every section's tab, in every language: no tab
    // hides behind the bar's scroll arrows.
    m_pages->setMinimumWidth(qMax(620, m_pages->tabBar()->sizeHint().width() + 24));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void COptionsDialog::SelectSection(int section) {
    if (section >= 0 && section < 7 && m_sectionPage[section] >= 0)
        m_pages->setCurrentIndex(m_sectionPage[section]);
}

int COptionsDialog::CurrentSection() const {
    for (int s = 0; s < 7; ++s)
        if (m_sectionPage[s] == m_pages->currentIndex())
            return s;
    return -1;
}

// Reads the widgets and writes at once to the caller's variables and the stored settings, so it
// belongs after OK. Settings objects that do not exist are passed over.
void COptionsDialog::Apply(relay32::OPTION& options, int* lineBreak) {
    if (lineBreak)
        *lineBreak = m_lineBreak->isChecked() ? 1 : 0;
    const int level = m_wordAltLevel->currentData().toInt();
    if (level > 0) {
        options.alternativesLevel = level;
        options.flags |= relay32::OptWordAlternatives;
    } else {
        // alternativesLevel keeps its old number here; only the flag says off, while the
        // translator settings below get level 0.
        options.flags &= ~uint32_t(relay32::OptWordAlternatives);
    }
    options.idiomThreshold = int16_t(m_idiomThreshold->value());
    options.searchBreadth = m_searchBreadth->value();

    if (lksettings::CUebersetzer* t = lksettings::GetPUebersetzer()) {
        t->SetAutoSetSubjAreas(m_autoSubjects->isChecked());
        t->SetUseSentenceAlternativesInTranslation(m_useSentenceAlt->isChecked());
        t->SetUseGlobalAlternativesInTranslation(m_useGlobalAlt->isChecked());
        t->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, level);
        t->WriteReg();
    }
    if (std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(m_translator)) {
        auto copy = relay32::CreateSGList(*list);
        // The range test comes before the array access: an entry numbered outside 1 to
        // kSubjectAreaCount has no box and is deselected. Area 1 is box 0.
        for (relay32::SGEntry& e : copy->entries)
            e.selected = e.number >= 1 && e.number <= relay32::kSubjectAreaCount &&
                                 m_subjects[e.number - 1]->isChecked()
                             ? 1
                             : 0;
        relay32::SetGlobalSGList(m_translator, copy.get());
        TransferSelectionsToExt(copy.get());
    }
    if (lksettings::CLKSpeech* speech = lksettings::GetPSpeech()) {
        speech->SetSpeechOut(m_direction, m_speechOut->isChecked());
        speech->SetSource(m_direction, m_readSource->isChecked());
        speech->SetTarget(m_direction, m_readTarget->isChecked());
        speech->WriteReg();
    }
    if (lksettings::CSAOptionen* archive = lksettings::GetPSatzarchiveCLT();
        archive && m_archiveDoNotTranslate) {
        archive->SetDoNotTranslate(m_archiveDoNotTranslate->isChecked());
        archive->SetProceedWithNextSentence(m_archiveProceed->isChecked());
        archive->WriteReg();
    }
}

// Returns 1 when confirmed and 0 on Cancel or without options; in the latter cases options and
// *lineBreak are not touched. A null lineBreak starts the box unchecked.
int OptionsDialogSelect(int translator, QWidget* frame, relay32::OPTION& options, int* lineBreak,
                        int section) {
    const lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return 0;
    COptionsDialog dialog(translator, frame, options, lineBreak ? *lineBreak : 0, opt->GuiLang());
    dialog.SelectSection(section);
    const bool confirmed = lark::RunDialog(&dialog) == QDialog::Accepted;
    if (!confirmed)
        return 0;
    dialog.Apply(options, lineBreak);
    return 1;
}

int OptionsDialog(int translator, QWidget* frame, relay32::OPTION& options, int* lineBreak) {
    return OptionsDialogSelect(translator, frame, options, lineBreak, SectionSubjectAreas);
}

} // namespace lexpanes32
