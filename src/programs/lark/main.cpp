// Entry point of larkfull, larkmid and larklite (one source, three editions).
#include "programs/compose/compose.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return lark::RunProgram();
}
