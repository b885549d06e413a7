// Entry point of larkfull, larkmid and larklite (one source, three editions).
#include "editions/edition.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Larkspire");
    QApplication::setApplicationName(lark::edition::kProgramName);
    QMainWindow window;
    window.setWindowTitle("Larkspire");
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
