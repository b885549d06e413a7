#pragma once
// The about box (template 100); Help and F1 open its help topic.
#include <QDialog>

namespace lark {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(const QString& programName, QWidget* parent = nullptr);
    static constexpr int IDD = 100;

protected:
    bool event(QEvent* e) override;
};

} // namespace lark
