#pragma once
// A dialog base that can be resized: registered child controls keep their
// place by percentage anchors, the dialog never gets smaller than it was at
// initialisation, and a size gripper sits in the bottom-right corner.
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <vector>

class QSizeGrip;

namespace lark {

class CDialogResizable : public QDialog {
    Q_OBJECT
public:
    struct Control {
        QPointer<QWidget> window;
        int leftPercent = 0, topPercent = 0;
        int rightPercent = 0, bottomPercent = 0;
        QPoint topLeftOffset;
        QPoint bottomRightOffset;
    };

    explicit CDialogResizable(int templateId = 0, QWidget* parent = nullptr);

    // Registers a child (by control id, which is its object name, or by
    // pointer). With right and bottom both -1 the control keeps its size.
    bool AddControl(int id, int leftPercent, int topPercent, int rightPercent = -1,
                    int bottomPercent = -1);
    bool AddControl(QWidget* control, int leftPercent, int topPercent, int rightPercent = -1,
                    int bottomPercent = -1);
    // Recomputes the record of a registered control; unknown controls are
    // not added.
    bool UpdateControl(int id, int leftPercent, int topPercent, int rightPercent = -1,
                       int bottomPercent = -1);
    bool UpdateControl(QWidget* control, int leftPercent, int topPercent, int rightPercent = -1,
                       int bottomPercent = -1);
    void SetMinTrackSize(int width, int height);
    QSize MinTrackSize() const { return {m_minTrackWidth, m_minTrackHeight}; }
    QSize InitialSize() const { return {m_initialWidth, m_initialHeight}; }
    void ShowWindow(int state);
    int ShowState() const { return m_showState; }
    QRect GripperRect() const { return m_gripper; }
    const std::vector<Control>& Controls() const { return m_controls; }
    int TemplateId() const { return m_templateId; }

    // Runs OnInitDialog once (also done on the first showing).
    void EnsureInitialised();

protected:
    // Records the current size as initial and minimum size.
    virtual bool OnInitDialog();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Control MakeRecord(QWidget* control, int l, int t, int r, int b) const;
    void LayoutControls();

    int m_templateId;
    int m_initialHeight = 0, m_initialWidth = 0;
    int m_minTrackWidth = 0, m_minTrackHeight = 0;
    QRect m_gripper;
    QSize m_gripperSize;
    QString m_unused;
    int m_showState = 5; // SW_SHOW
    std::vector<Control> m_controls;
    QSizeGrip* m_grip = nullptr;
    bool m_initialised = false;
};

} // namespace lark
