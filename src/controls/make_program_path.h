#pragma once
// Turns a bare file name into a path in the program's folder.
#include <QString>

namespace lark {

// A name that holds a folder separator ('/' or '\') after its first
// character is left as it is. Otherwise it becomes the program folder (the
// options' ProgramDir when set, else the folder of the program file), a '/'
// and the name; a single leading separator of the name is not doubled.
void MakeProgramPath(QString& name);

} // namespace lark
