#pragma once
// The application profile: values by section and entry in an INI file under
// the user's config folder (<config>/Larkspire/<name>.ini). Every write goes
// to disk at once, because the program ends hard at exit.
#include <QByteArray>
#include <QString>

namespace lark {

// Chooses the profile file. Path separators in `name` are replaced, so the
// file always lies in the Larkspire folder. Until called, the application
// name is used.
void SetProfileName(const QString& name);
QString ProfileName();
QString ProfileFilePath();

int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
QString GetProfileString(const QString& section, const QString& entry,
                         const QString& defaultValue = QString());
// False when the value is missing; `value` is left as it was.
bool GetProfileBinary(const QString& section, const QString& entry, QByteArray* value);

// Each returns false when the file could not be written.
bool WriteProfileInt(const QString& section, const QString& entry, int value);
bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
bool DeleteProfileEntry(const QString& section, const QString& entry);
bool DeleteProfileSection(const QString& section);

} // namespace lark
