#pragma once
// The dictionary program's window: answers the workbench's look-up requests
// (socket "TovakDialog"), shows the word with its sentence, the entries the
// engine's lexicons of the pair hold for it and the user's own entries, and
// lets the user add, change and delete entries of the user dictionary.
#include "outside/lexwright/tovak_request.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/relay32/lexicon.h"

#include <QMainWindow>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace lark {
class LocalWindowServer;
}

namespace tovak {

class TovakDialog : public QMainWindow {
    Q_OBJECT
public:
    explicit TovakDialog(const QString& programName, QWidget* parent = nullptr);
    ~TovakDialog() override;

    // Opens the user dictionary; false, and the reason in the window, when
    // it cannot be used (look-ups in the lexicons still work).
    bool OpenUserDictionary(const QString& path);
    // Answers requests as the window class "TovakDialog"; false with the
    // reason when another window of the class answers or the socket fails.
    bool Listen(QString* error = nullptr);
    QString SocketPath() const;

    // A record from the socket: 1 when it was shown, 0 when refused (wrong
    // dwData, size, kind or an unterminated text).
    int OnCopyData(int dwData, const QByteArray& data);
    void ShowRequest(const lexwright::TovakRequest& request);
    // Looks word up in the lexicons of the pair and in the user dictionary.
    void LookUp(int languagePair, const QString& word);

    void OnAdd();
    void OnChange();
    void OnDelete();

    QString Word() const { return m_wordShown; }
    QString Sentence() const { return m_sentence; }
    int LanguagePair() const;
    QTreeWidget* LexiconList() const { return m_lexicon; }
    QTableWidget* UserList() const { return m_user; }
    lexwright::UserDictionary& Dictionary() { return m_dictionary; }
    // The reason the last record was refused, or why the dictionary is
    // unusable; empty when all went well.
    QString LastMessage() const { return m_message; }

private:
    void FillLexicons();
    void FillUserEntries();
    void UpdateButtons();
    void SetMessage(const QString& text);
    const lexwright::UserEntry* SelectedEntry() const;
    std::shared_ptr<const relay32::Lexicon> LexiconOf(int direction);

    QString m_programName;
    lexwright::UserDictionary m_dictionary;
    lark::LocalWindowServer* m_server = nullptr;
    std::map<int, std::shared_ptr<const relay32::Lexicon>> m_lexicons;
    QList<lexwright::UserEntry> m_entries; // the rows of the user list
    QString m_wordShown;
    QString m_sentence;
    QString m_message;
    qint64 m_lastEdited = 0; // the entry last added or changed here

    QComboBox* m_pair;
    QLineEdit* m_word;
    QPushButton* m_lookUp;
    QLabel* m_sentenceLabel;
    QTreeWidget* m_lexicon;
    QTableWidget* m_user;
    QCheckBox* m_showAll;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
    QLabel* m_status;
};

} // namespace tovak
