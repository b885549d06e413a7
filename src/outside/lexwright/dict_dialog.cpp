#include "outside/lexwright/dict_dialog.h"

#include "outside/lexwright/filter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

namespace lexwright {

namespace {

class DictEditor : public QDialog {
public:
    explicit DictEditor(QWidget* owner) : QDialog(owner) {
        setObjectName(QStringLiteral("LexwrightDictEditor"));
        setModal(false);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(tr("Dictionary"));
        auto* form = new QFormLayout(this);
        m_word = new QLineEdit(this);
        m_word->setObjectName(QStringLiteral("entry"));
        form->addRow(tr("&Entry:"), m_word);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        RegisterWindow(this);
    }
    ~DictEditor() override { UnregisterWindow(this); }

    void SetWord(const QString& word) {
        m_word->setText(word);
        m_word->selectAll();
    }
    QString Word() const { return m_word->text(); }

private:
    QLineEdit* m_word;
};

QPointer<DictEditor>& editor() {
    static QPointer<DictEditor> open;
    return open;
}

} // namespace

int StartDictDlg(int translator, int dictionary, int mode, QWidget* owner, const QString& word) {
    (void)translator;
    (void)dictionary;
    (void)mode;
    if (word.trimmed().isEmpty())
        return -1;
    QPointer<DictEditor>& open = editor();
    if (!open)
        open = new DictEditor(owner);
    open->SetWord(word.trimmed());
    open->show();
    open->raise();
    open->activateWindow();
    return 0;
}

void StopDictDlg(int translator) {
    (void)translator;
    if (QPointer<DictEditor>& open = editor())
        open->close();
}

QWidget* DictDlgWindow() {
    return editor().data();
}

QString DictDlgWord() {
    const QPointer<DictEditor>& open = editor();
    return open ? open->Word() : QString();
}

} // namespace lexwright
