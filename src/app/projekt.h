#pragma once
// The current scenario: a translation template (key "V<name>") or project
// (key "P<name>") whose settings the options library stores.
#include <QString>

namespace lark {

class CProjekt {
public:
    CProjekt() = default;

    bool GetTemplateChanged() const { return m_templateChanged; }
    void SetTemplateChanged(bool changed) { m_templateChanged = changed; }
    bool GetProjectChanged() const { return m_projectChanged; }
    void SetProjectChanged(bool changed) { m_projectChanged = changed; }

    // The chosen key's letter, or the current key's when none is chosen.
    bool IsProject() const;
    // Display name: the name, a blank and "(Template)" or "(Project)"; empty
    // for "VCurrent" and for the empty key.
    static QString GetListBoxName(const QString& key);
    static QString GetPlainName(const QString& key);
    static QString KeyFromListBoxName(const QString& displayName);
    static bool IsBuiltInTemplate(const QString& key);
    // Whether leaving the scenario should offer to save it.
    bool NeedsSaving() const;

    // Name check: removes every character outside A-Z a-z 0-9 ä ö ü - _ and
    // returns how many went.
    static int RemoveInvalidNameCharacters(QString& name);
    // The longest name; its key (with the letter) stays shorter than 32
    // characters.
    static constexpr int kMaxNameLength = 30;
    // The working settings' key ("VCurrent").
    static QString CurrentKey();

    QString m_strCurrentKey; // the key the options library works with
    QString m_strChosenKey;  // the scenario opened or saved last
    QString m_strFolder;     // the scenario's folder

private:
    bool m_templateChanged = false;
    bool m_projectChanged = false;
};

// The process-wide current scenario.
CProjekt& CurrentProjekt();

} // namespace lark
