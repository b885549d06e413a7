/*
 * Reads and writes values in one INI file whose path is worked out anew on each call from the
 * config folder and the profile name. Each read, write or delete opens its own QSettings, so a new
 * profile name takes effect at the next call. Section and entry names are escaped the same way for
 * reading, writing and deleting, and each change ends in Commit, whose result the caller gets.
 */
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "platform/trace.h"

namespace lark {

namespace {

QString& NameStore() {
    static QString name;
    return name;
}

// QSettings reads "/" and "\" in a key as group separators; section and
// entry names keep theirs by escaping them.
QString KeyPart(const QString& part) {
    QString out = part;
    // The percent sign goes first, or those added by the next two steps would be escaped again.
    // "a/b" becomes "a%2Fb", while a literal "a%2Fb" becomes "a%252Fb", so different names keep
    // different keys.
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    out.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return out;
}

QString Key(const QString& section, const QString& entry) {
    return KeyPart(section) + QLatin1Char('/') + KeyPart(entry);
}

QSettings Open() {
    return QSettings(ProfileFilePath(), QSettings::IniFormat);
}

bool Commit(QSettings& settings, const char* what) {
    // setValue() and remove() may change only memory at first; sync() writes the file, so the
    // status is read after it.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        Trace("Profile::%s: cannot write %s", what, qPrintable(settings.fileName()));
        return false;
    }
    return true;
}

} // namespace

void SetProfileName(const QString& name) {
    QString clean = name;
    clean.replace(QLatin1Char('/'), QLatin1Char('_'));
    clean.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A cleared name makes ProfileName fall back to the application name, just as an empty one
    // does.
    if (clean == QLatin1String(".") || clean == QLatin1String(".."))
        clean.clear();
    NameStore() = clean;
}

QString ProfileName() {
    if (!NameStore().isEmpty())
        return NameStore();
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("Larkspire") : app;
}

QString ProfileFilePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Larkspire/") + ProfileName() +
                                 QStringLiteral(".ini"));
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue) {
    const QVariant value = Open().value(Key(section, entry));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    // Text such as " 12 " gives 12, while "12x" or a number outside the range of int gives the
    // default.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

QString GetProfileString(const QString& section, const QString& entry,
                         const QString& defaultValue) {
    const QVariant value = Open().value(Key(section, entry));
    return value.isValid() ? value.toString() : defaultValue;
}

bool GetProfileBinary(const QString& section, const QString& entry, QByteArray* value) {
    const QVariant stored = Open().value(Key(section, entry));
    // An entry stored as plain text is refused as well, and the caller's value stays untouched.
    if (!stored.isValid() || stored.typeId() != QMetaType::QByteArray)
        return false;
    if (value)
        *value = stored.toByteArray();
    return true;
}

bool WriteProfileInt(const QString& section, const QString& entry, int value) {
    QSettings s = Open();
    s.setValue(Key(section, entry), QString::number(value));
    return Commit(s, "WriteProfileInt");
}

bool WriteProfileString(const QString& section, const QString& entry, const QString& value) {
    QSettings s = Open();
    s.setValue(Key(section, entry), value);
    return Commit(s, "WriteProfileString");
}

bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value) {
    QSettings s = Open();
    s.setValue(Key(section, entry), value);
    return Commit(s, "WriteProfileBinary");
}

bool DeleteProfileEntry(const QString& section, const QString& entry) {
    QSettings s = Open();
    s.remove(Key(section, entry));
    return Commit(s, "DeleteProfileEntry");
}

bool DeleteProfileSection(const QString& section) {
    QSettings s = Open();
    // The section's key is removed as a group, which takes all its entries along.
    s.remove(KeyPart(section));
    return Commit(s, "DeleteProfileSection");
}

} // namespace lark
