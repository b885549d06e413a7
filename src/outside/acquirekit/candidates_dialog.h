#pragma once
// The dictionary candidates dialog: the ranked candidates of a run, each
// with its target words (which the user may correct) and part of speech; the
// checked ones are taken into the user dictionary.
#include "outside/acquirekit/candidates.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace acquirekit {

class CDictCandidatesDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { ColSource = 0, ColTarget, ColPos, ColKind, ColCount, ColumnCount };

    CDictCandidatesDialog(int guiLang, QWidget* parent);

    void SetTotal(long count);
    void SetLast(long number);
    void SetDirection(int direction) { m_direction = direction; }
    int Direction() const { return m_direction; }
    // Adds candidates and shows the list anew; the number of new ones.
    int AddCandidates(const QList<Candidate>& found);
    // Forgets the candidates of an earlier run.
    void Reset();
    // The source sentence the candidates were last taken from.
    void SetSentence(const QString& source) { m_sentence = source; }
    QString Sentence() const { return m_sentence; }
    const CandidateList& Candidates() const { return m_list; }
    // The user's edits of the list's rows, taken into the candidates.
    void TakeEdits();
    // Checks or unchecks a row.
    void SetChecked(int row, bool on);
    // Takes the checked rows into the user dictionary: how many were taken;
    // the others stay listed. A store that cannot be opened or written is
    // told to the user and changes nothing.
    int AcceptChecked();
    // Where accepted entries go (the user's dictionary unless set).
    void SetDictionaryPath(const QString& path) { m_dictionaryPath = path; }
    // Says that the direction's dictionary could not be read, so that an
    // empty list is not taken for a text without suggestions.
    void ShowNoDictionary();
    // Set when the user closed the dialog during a run.
    bool Closed() const { return m_closed; }
    void ClearClosed() { m_closed = false; }

    QTableWidget* Table() const { return m_table; }
    QLabel* Progress() const { return m_progress; }
    QLabel* Status() const { return m_status; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Fill();
    QString Text(int id) const; // from the string tables, in the interface language

    int m_guiLang;
    int m_direction = 0;
    QString m_sentence;
    long m_total = 0;
    long m_last = 0;
    bool m_closed = false;
    bool m_filling = false;
    CandidateList m_list;
    QString m_dictionaryPath;
    QTableWidget* m_table = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace acquirekit
