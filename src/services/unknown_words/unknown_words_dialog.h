#pragma once
// The list of words the translation engine did not know, which the user
// works through: show a word's next marked occurrence in the source text,
// replace it by a spelling suggestion, delete it (which unmarks it in the
// text) or delete all.
#include "app/frame_panes.h"
#include "services/unknown_words/sorted_string_list.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lark {

class ILKTextView;
class TextControl;

// What the dialog needs of the main window it belongs to.
class IUnknownWordsHost {
public:
    virtual ~IUnknownWordsHost() = default;
    // The view whose text is searched: the active view when it is the
    // source view, else the source view; null when there is none.
    virtual ILKTextView* SearchView() = 0;
    virtual void ActivateMainWindow() = 0;
    // Brings the dialog's docking pane to the front.
    virtual void ShowPane() = 0;
    // Unmarks the whole-word occurrences of word in the whole source text.
    virtual void UnmarkWord(const QString& word) = 0;
    // Removes every unknown-word mark of the source text.
    virtual void UnmarkAll() = 0;
    // Opens the dictionary editor at word (its base form when the engine
    // has one), owned by owner; false when no translator can be made ready.
    virtual bool EditInDictionary(const QString& word, QWidget* owner) {
        (void)word;
        (void)owner;
        return false;
    }
};

class CUnknownWordsDialog : public QDialog, public IUnknownWordsPane {
    Q_OBJECT
public:
    // The two layouts: without a caption (buttons below the list) and with
    // one and a button column on the right.
    static constexpr int IDD_PLAIN = 108;
    static constexpr int IDD_CAPTION = 168;
    // Controls: the list, the status text (and its group), the sentence
    // text, and the buttons.
    static constexpr int IDC_WORD_LIST = 130;
    static constexpr int IDC_STATUS = 149;
    static constexpr int IDC_STATUS_GROUP = 192;
    static constexpr int IDC_SENTENCE = 147;
    static constexpr int IDC_DICTIONARY = 133;
    static constexpr int IDC_SHOW = 132;
    static constexpr int IDC_REPLACE = 136;
    static constexpr int IDC_DELETE = 134;
    static constexpr int IDC_DELETE_ALL = 126;
    static constexpr int IDC_CLOSE = 137;
    static constexpr int IDC_HELP = 121;
    static constexpr int IDC_HIDDEN_SHOW = 135;
    // From this many known words on, suggestions wait until an entry is chosen.
    static constexpr int kImmediateSuggestions = 25;
    static constexpr int kShortestCandidate = 4;
    static constexpr int kLongestCandidate = 63;
    static constexpr int kStatusChars = 37;
    static constexpr int kWorstScore = 10;
    static inline const QString kDeferredMarker = QStringLiteral(" -> [...]");

    // The user word list file in the folder the caller chooses.
    static inline const QString kWordListFile = QStringLiteral("Larkspire_.uwl");
    // String id of the file access error of SaveWordList and LoadWordList.
    static constexpr int kFileAccessError = 61215;

    // The spelling library's answer for a word: true with a suggestion and
    // its score (lower is better). The program hands in SpellingLibrary
    // (hunspell with the dictionary of the language code; also what an
    // empty function means); another front end its own.
    using SpellingSuggester = std::function<bool(const QString& word, const QString& languageCode,
                                                 QString* suggestion, int* score)>;
    static void SetSpellingSuggester(SpellingSuggester suggester);
    static bool SpellingLibrary(const QString& word, const QString& languageCode,
                                QString* suggestion, int* score);

    // Creates the window at once on the layout templateId (108 or 168). The
    // dialog owns host (may be null: nothing to search or unmark then).
    CUnknownWordsDialog(int templateId, std::unique_ptr<IUnknownWordsHost> host,
                        QWidget* parent = nullptr);
    ~CUnknownWordsDialog() override;

    // IUnknownWordsPane.
    QWidget* Window() override { return this; }
    void AddWord(const QString& word) override { AddWord(word, 0); }
    bool AddUnknownWords(const QString& list1, const QString& list2) override;
    void DeleteAll() override;
    void EnableButtons(bool enable) override;
    QStringList Words() const override;
    void SetBackgroundColor(const QColor& colour) override;

    // Enters one word: the new list index, 0 when the word was known
    // already (or empty), negative when the list refused it.
    int AddWord(const QString& text, quint32 itemValue);
    void DeleteEntry(int index);
    // The list into the user word list file at path: 0, or kFileAccessError
    // when the file cannot be written (an older file then stays as it was).
    int SaveWordList(const QString& path) const override;
    // Entries of the file at path join the list, the known ones skipped: 0,
    // or kFileAccessError when the file cannot be read.
    int LoadWordList(const QString& path) override;
    void UpdateLanguageCode() override;
    bool IsSuggestionCandidate(const QString& word) const;
    // The word an entry stands for: without its suggestion and compound
    // suffix, trimmed.
    QString WordOfEntry(const QString& entry) const;

    void OnSelChangeWordList();
    void OnShowWord();
    void OnReplaceWord();
    void OnDictionary();
    void OnDeleteWord();
    void OnDeleteAll();
    void OnCloseButton();
    void OnHelpButton();

    // State the frame and the tests look at.
    int TemplateId() const { return m_templateId; }
    const CSortedStringList& KnownWords() const { return m_words; }
    QString LanguageCode() const { return m_languageCode; }
    void SetSuggestSpelling(bool on) override { m_suggestSpelling = on ? 1 : 0; }
    quint32 ItemValue(int index) const;
    QListWidget* List() const { return m_list; }
    int LastShownPos() const { return m_lastShownPos; }
    QString StatusText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void LayoutControls();
    bool Suggest(const QString& word, QString* entry) const;
    TextControl* SearchControl(ILKTextView** view) const;
    void MakeDefault(QPushButton* button);
    int AppendEntry(const QString& entry, quint32 itemValue);

    std::unique_ptr<IUnknownWordsHost> m_host;
    int m_templateId;
    QString m_lastShownWord;
    int m_lastShownPos = -1;
    CSortedStringList m_words;
    QString m_languageCode;
    int m_suggestSpelling = 0;
    QString m_separator;
    QColor m_listColour;
    QSize m_minSize{-1, -1};
    QListWidget* m_list = nullptr;
    QPushButton* m_replace = nullptr; // layout 108 only
    QPushButton* m_show = nullptr;
    QPushButton* m_dictionary = nullptr;
    QLineEdit* m_status = nullptr;
    QGroupBox* m_statusGroup = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_hiddenShow = nullptr;
    QLabel* m_wordLabel = nullptr;
    QGroupBox* m_sentenceGroup = nullptr;
    QLabel* m_sentenceText = nullptr;
};

} // namespace lark
