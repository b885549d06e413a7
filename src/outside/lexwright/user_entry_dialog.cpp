/*
 * Builds and runs the form for one user-dictionary entry, and supplies the stored codes together
 * with their display texts. The combo boxes show the text and carry the code as item data, so
 * reading a box back gives the code. OK hands a copy of the entry to the store callback: a refusal
 * shows its reason and leaves the form open, while an accepted copy becomes the stored entry.
 * EditUserEntry connects the form to a dictionary and lets the id decide between adding and
 * updating.
 */
#include "outside/lexwright/user_entry_dialog.h"

#include "outside/relay32/records.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lexwright {

namespace {

// F1 help: the entry part of the editor's page (dialog 170).
constexpr int kUserEntryHelpContext = 0x20000 + 170;

// The pair's first direction: its source is the word's language.
const tonguekit::Direction* FirstDirection(int languagePair) {
    // The lowest-numbered direction with this pair counts as its first. An unknown pair gives
    // null, which the two language-name functions turn into an empty string.
    for (int i = 0; i < tonguekit::kDirectionCount; ++i)
        if (tonguekit::GetDirection(i)->pair == languagePair)
            return tonguekit::GetDirection(i);
    return nullptr;
}

QString Lookup(const QList<QPair<QString, QString>>& choices, const QString& code) {
    for (const auto& [c, text] : choices)
        if (c == code)
            return text;
    return code;
}

void Fill(QComboBox* box, const QList<QPair<QString, QString>>& choices, const QString& code) {
    for (const auto& [c, text] : choices)
        box->addItem(text, c);
    // Searches the item data, not the visible text, so the interface language has no influence on
    // the match.
    int index = box->findData(code);
    if (index < 0) {
        // A code this version does not know stays as it is.
        box->addItem(code, code);
        // The appended item is the last one: after six choices at 0 to 5 it gets index 6, and
        // Entry() returns the unknown code unchanged.
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

QList<QPair<QString, QString>> PartOfSpeechChoices() {
    return {{QString(), lark::ResString(lark::IDS_DICT_NOT_GIVEN)},
            {QString::fromLatin1(kPosNoun), lark::ResString(lark::IDS_DICT_POS_NOUN)},
            {QString::fromLatin1(kPosVerb), lark::ResString(lark::IDS_DICT_POS_VERB)},
            {QString::fromLatin1(kPosAdjective), lark::ResString(lark::IDS_DICT_POS_ADJECTIVE)},
            {QString::fromLatin1(kPosAdverb), lark::ResString(lark::IDS_DICT_POS_ADVERB)},
            {QString::fromLatin1(kPosOther), lark::ResString(lark::IDS_DICT_POS_OTHER)}};
}

QList<QPair<QString, QString>> SubjectAreaChoices() {
    QList<QPair<QString, QString>> out{
        {QString(), lark::ResString(lark::IDS_DICT_SUBJECT_GENERAL)}};
    relay32::SGList keys;
    // Subject areas are numbered from 1, so the upper bound is included. The name stays empty
    // here; the display names are taken from the copied list.
    for (int i = 1; i <= relay32::kSubjectAreaCount; ++i)
        keys.entries.push_back({QString::fromLatin1(relay32::SubjectKey(i)), QString(), i, 0});
    relay32::SGList named;
    relay32::CopySGList(&named, &keys, 1 | 4, lark::GuiFromResLanguage(lark::ResourceLanguage()));
    for (const relay32::SGEntry& e : named.entries)
        out.append({e.key, e.name.isEmpty() ? e.key : e.name});
    return out;
}

// An empty code gives an empty text here, not the "not given" text that heads the choices.
QString PartOfSpeechText(const QString& code) {
    return code.isEmpty() ? QString() : Lookup(PartOfSpeechChoices(), code);
}

QString SubjectAreaText(const QString& code) {
    return code.isEmpty() ? QString() : Lookup(SubjectAreaChoices(), code);
}

QString WordLanguage(int languagePair) {
    const tonguekit::Direction* d = FirstDirection(languagePair);
    return d ? tonguekit::GetLanguageName(d->source,
                                          lark::GuiFromResLanguage(lark::ResourceLanguage()))
             : QString();
}

QString ReadingLanguage(int languagePair) {
    const tonguekit::Direction* d = FirstDirection(languagePair);
    return d ? tonguekit::GetLanguageName(d->target,
                                          lark::GuiFromResLanguage(lark::ResourceLanguage()))
             : QString();
}

// Keeps the whole entry, since its id and language pair have no field in the form. The focus
// starts on the word, or on the translation when the word is already filled in.
UserEntryDialog::UserEntryDialog(QWidget* parent, const UserEntry& entry, Store store)
    : QDialog(parent), m_entry(entry), m_store(std::move(store)) {
    setObjectName(QStringLiteral("UserEntryDialog"));
    setProperty("larkHelpContext", kUserEntryHelpContext);
    setWindowTitle(entry.id ? lark::ResString(lark::IDS_DICT_CHANGE_TITLE)
                            : lark::ResString(lark::IDS_DICT_NEW_TITLE));
    auto* form = new QFormLayout(this);
    m_word = new QLineEdit(entry.word, this);
    m_word->setObjectName(QStringLiteral("word"));
    // Keeps the field within the dictionary's own length limit; QLineEdit also cuts a longer text
    // that is already there.
    m_word->setMaxLength(UserDictionary::kMaxText);
    m_reading = new QLineEdit(entry.reading, this);
    m_reading->setObjectName(QStringLiteral("reading"));
    m_reading->setMaxLength(UserDictionary::kMaxText);
    m_pos = new QComboBox(this);
    m_pos->setObjectName(QStringLiteral("partOfSpeech"));
    Fill(m_pos, PartOfSpeechChoices(), entry.partOfSpeech);
    m_subject = new QComboBox(this);
    m_subject->setObjectName(QStringLiteral("subjectArea"));
    Fill(m_subject, SubjectAreaChoices(), entry.subjectArea);
    const QString wordLanguage = WordLanguage(entry.languagePair);
    const QString readingLanguage = ReadingLanguage(entry.languagePair);
    // Without a language name the label falls back to the plain wording, which has no placeholder
    // to fill.
    form->addRow(wordLanguage.isEmpty()
                     ? lark::ResString(lark::IDS_DICT_WORD_LABEL)
                     : lark::ResString(lark::IDS_DICT_WORD_LANGUAGE_LABEL).arg(wordLanguage),
                 m_word);
    form->addRow(
        readingLanguage.isEmpty()
            ? lark::ResString(lark::IDS_DICT_TRANSLATION_LABEL)
            : lark::ResString(lark::IDS_DICT_TRANSLATION_LANGUAGE_LABEL).arg(readingLanguage),
        m_reading);
    form->addRow(lark::ResString(lark::IDS_DICT_POS_LABEL), m_pos);
    form->addRow(lark::ResString(lark::IDS_DICT_SUBJECT_LABEL), m_subject);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setTextFormat(Qt::PlainText); // it quotes the entry
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    m_error->hide();
    form->addRow(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // OK goes to the override below, which can refuse to close; Cancel closes the form without
    // calling the store.
    connect(buttons, &QDialogButtonBox::accepted, this, &UserEntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (entry.word.isEmpty() ? m_word : m_reading)->setFocus();
}

UserEntry UserEntryDialog::Entry() const {
    // Starting from m_entry carries over the id and the language pair; without the id a change
    // would be stored as a new entry.
    UserEntry e = m_entry;
    e.word = m_word->text();
    e.reading = m_reading->text();
    e.partOfSpeech = m_pos->currentData().toString();
    e.subjectArea = m_subject->currentData().toString();
    return e;
}

QString UserEntryDialog::ErrorText() const {
    // Asks for the label's own hidden flag: isVisible() would also be false while the dialog
    // itself is not on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void UserEntryDialog::accept() {
    // The store works on a local copy, so a refused attempt leaves m_entry as it was.
    UserEntry e = Entry();
    QString error;
    // With an empty store callback the entry is accepted unchecked.
    if (m_store && !m_store(e, &error)) {
        m_error->setText(error);
        m_error->show();
        return;
    }
    // Set before the dialog closes, so that Stored() has the result, including an id set by the
    // store, once Run() returns.
    m_entry = e;
    QDialog::accept();
}

int UserEntryDialog::Run() {
    return lark::RunDialog(this);
}

bool EditUserEntry(QWidget* parent, UserDictionary& dictionary, UserEntry& entry) {
    // The id is 0 only for an entry not stored yet. The dictionary is captured by reference, which
    // holds because the dialog ends within this function.
    UserEntryDialog dialog(parent, entry, [&dictionary](UserEntry& e, QString* error) {
        return e.id ? dictionary.Update(e, error) : dictionary.Add(e, error);
    });
    // On Cancel the caller's entry is left untouched.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    entry = dialog.Stored();
    return true;
}

} // namespace lexwright
