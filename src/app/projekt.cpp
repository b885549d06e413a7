/*
 * Turns scenario keys into display names and back, and tells whether the current scenario has
 * changes to save. The first letter of a key gives its kind and the rest is the name, while the
 * working settings' key counts as having no name. One shared CProjekt carries the keys and change
 * flags.
 */
#include "app/projekt.h"

#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

namespace lark {

namespace {
QString currentKeyName() {
    const QString s = ResString(IDS_SCENARIO_CURRENT);
    return s.isEmpty() ? QStringLiteral("VCurrent") : s;
}
} // namespace

// The options library has its own limit for names; the build stops if the two drift apart.
static_assert(CProjekt::kMaxNameLength == lksettings::COptionen::kMaxProjektName);

QString CProjekt::CurrentKey() {
    return currentKeyName();
}

// With both keys empty the answer is false, and the first letter is never read.
bool CProjekt::IsProject() const {
    const QString& key = m_strChosenKey.isEmpty() ? m_strCurrentKey : m_strChosenKey;
    return !key.isEmpty() && key.at(0) == 'P';
}

QString CProjekt::GetPlainName(const QString& key) {
    if (key.isEmpty() || key.compare(currentKeyName(), Qt::CaseInsensitive) == 0)
        return QString();
    return key.mid(1);
}

// "VLetter" becomes "Letter" plus the template suffix; a first letter other than V gets the
// project suffix.
QString CProjekt::GetListBoxName(const QString& key) {
    const QString plain = GetPlainName(key);
    if (plain.isEmpty())
        return QString();
    return plain + " " + ResString(key.at(0) == 'V' ? IDS_TEMPLATE_SUFFIX : IDS_PROJECT_SUFFIX);
}

// The name ends at the first blank, which works because valid names hold none. Text without the
// project suffix gives a template key.
QString CProjekt::KeyFromListBoxName(const QString& displayName) {
    const int blank = displayName.indexOf(' ');
    const QString name = blank < 0 ? displayName : displayName.left(blank);
    const QString project = ResString(IDS_PROJECT_SUFFIX);
    const bool isProject = !project.isEmpty() && displayName.contains(project);
    return (isProject ? QStringLiteral("P") : QStringLiteral("V")) + name;
}

// Missing resource strings are skipped, so an empty key never matches.
bool CProjekt::IsBuiltInTemplate(const QString& key) {
    for (int id = 214; id <= 217; ++id) {
        const QString builtIn = ResString(id);
        if (!builtIn.isEmpty() && key.compare(builtIn, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A change reported by the options library counts for either kind; otherwise only the flag of the
// current kind does.
bool CProjekt::NeedsSaving() const {
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        if (opt->ProjektChanged())
            return true;
    if (IsProject())
        return m_projectChanged;
    return m_templateChanged;
}

// Capital umlauts go too: "Über uns" becomes "beruns" and 2 is returned.
int CProjekt::RemoveInvalidNameCharacters(QString& name) {
    int removed = 0;
    QString kept;
    for (QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == 0xE4 || u == 0xF6 || u == 0xFC || u == '-' ||
                        u == '_';
        if (ok)
            kept += c;
        else
            ++removed;
    }
    name = kept;
    return removed;
}

CProjekt& CurrentProjekt() {
    static CProjekt current;
    return current;
}

} // namespace lark
