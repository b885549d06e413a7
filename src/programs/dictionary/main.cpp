// Entry point of the separate dictionary program (tLexStudio, tLexAdvance,
// tLexLite: one source, the edition decides the name).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Larkspire");
    QMainWindow window;
    window.setObjectName("TovakDialog");
    window.setWindowTitle(QApplication::applicationName());
    window.resize(500, 400);
    window.show();
    return app.exec();
}
