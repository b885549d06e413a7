#pragma once
// The dialog that makes or changes one user-dictionary entry: word,
// translation, part of speech and subject area. It stays open while the
// dictionary refuses the entry and says why.
#include "outside/lexwright/user_dictionary.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lexwright {

// The parts of speech and subject areas an entry may have: stored code and
// the text shown. The first of each is the empty code.
QList<QPair<QString, QString>> PartOfSpeechChoices();
QList<QPair<QString, QString>> SubjectAreaChoices();
// The text shown for a stored code (the code itself when unknown).
QString PartOfSpeechText(const QString& code);
QString SubjectAreaText(const QString& code);
// "German" and "English" for the word and the translation of a pair.
QString WordLanguage(int languagePair);
QString ReadingLanguage(int languagePair);

class UserEntryDialog : public QDialog {
    Q_OBJECT
public:
    // store: takes the entry (adds or changes it); false and the reason keep
    // the dialog open.
    using Store = std::function<bool(UserEntry& entry, QString* error)>;
    UserEntryDialog(QWidget* parent, const UserEntry& entry, Store store);

    // What the fields hold now; and the entry as the store took it.
    UserEntry Entry() const;
    UserEntry Stored() const { return m_entry; }
    QLineEdit* WordEdit() const { return m_word; }
    QLineEdit* ReadingEdit() const { return m_reading; }
    QComboBox* PartOfSpeechBox() const { return m_pos; }
    QComboBox* SubjectAreaBox() const { return m_subject; }
    QString ErrorText() const;

    void accept() override;

    // Runs the dialog through the program's dialog runner.
    int Run();

private:
    UserEntry m_entry;
    Store m_store;
    QLineEdit* m_word;
    QLineEdit* m_reading;
    QComboBox* m_pos;
    QComboBox* m_subject;
    QLabel* m_error;
};

// Adds (entry.id 0) or changes an entry through the dialog; true when the
// dictionary took it, entry then holds what was stored.
bool EditUserEntry(QWidget* parent, UserDictionary& dictionary, UserEntry& entry);

} // namespace lexwright
