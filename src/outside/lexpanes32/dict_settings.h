#pragma once
// The dictionary settings: which additional dictionaries the translator of
// a direction consults before its main dictionary. Additional dictionaries
// are lexicon files of the engine's format; the list is kept per dictionary
// section of the options, each entry on or off.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;

namespace lexpanes32 {

struct AdditionalDictionary {
    QString path;
    bool active = true;
};

// The additional dictionaries of the current direction's dictionary
// section, in their order; empty without options or section.
QList<AdditionalDictionary> AdditionalDictionaries();

// The modal dictionary settings dialog of a direction over frame. Non-zero
// when the user took the settings (they are stored by
// SaveDictOptionsToEXT); *changed (when given) gets the number of entries.
int DictSettingsDialog(int translator, int guiLang, int direction, QWidget* frame, int* changed);
// Stores the settings the dialog took last for the current direction and
// opens the active dictionaries for translator in place of those opened
// before. Non-zero when stored.
int SaveDictOptionsToEXT(int translator);
// Opens the active additional dictionaries of the current direction for
// translator, closing the ones opened for it before; their number.
int OpenAdditionalDictionaries(int translator);

class CDictSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CDictSettingsDialog(int direction, int guiLang, const QList<AdditionalDictionary>& entries,
                        QWidget* parent);
    // Adds a dictionary file; false (after telling the user) when it is no
    // dictionary the engine can read or is listed already.
    bool AddDictionary(const QString& path);
    void RemoveSelected();
    QList<AdditionalDictionary> Entries() const;
    QListWidget* List() const { return m_list; }

private:
    int m_guiLang;
    QListWidget* m_list = nullptr;
};

} // namespace lexpanes32
