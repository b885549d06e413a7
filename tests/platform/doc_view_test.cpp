/*
 * Records the calls that a frame, its views and the print driver make to overridable hooks, and
 * compares their order with the expected one. LogView turns each hook call into a short string and
 * appends it to the list g_events points at; Frame owns that list and puts two such views on one
 * document. Tests therefore need a living Frame before any LogView hook can run. The test of the
 * modified flag stands apart and uses a document of its own.
 */
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/doc_view.h"

using namespace lark;

namespace {

// Set by Frame's constructor and cleared by its destructor. The hooks use it without a check, and
// as there is a single pointer, only one Frame can record at a time.
std::vector<std::string>* g_events = nullptr;

class LogView : public CView {
public:
    LogView(const std::string& name, QWidget* parent) : CView(parent), m_name(name) {}
    void OnInitialUpdate() override { g_events->push_back(m_name + ".init"); }
    // Writes the activated view first and the deactivated one second: switching from src to tgt
    // gives "src.off(tgt,src)" and then "tgt.on(tgt,src)".
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override {
        g_events->push_back(m_name + (activate ? ".on(" : ".off(") + Name(activated) + "," +
                            Name(deactivated) + ")");
    }
    bool OnPreparePrinting(CPrintInfo* info) override {
        g_events->push_back("prepare");
        // A negative page count makes the view refuse to print; otherwise the count becomes the
        // last page, so 3 leads to page1, page2 and page3.
        if (m_pages < 0)
            return false;
        info->SetMaxPage(m_pages);
        return true;
    }
    void OnBeginPrinting(QPainter*, CPrintInfo*) override { g_events->push_back("begin"); }
    void OnPrint(QPainter* painter, CPrintInfo* info) override {
        g_events->push_back("page" + std::to_string(info->m_nCurPage));
        painter->drawText(info->m_rectDraw, Qt::AlignCenter, "page");
    }
    void OnEndPrinting(QPainter*, CPrintInfo*) override { g_events->push_back("end"); }

    static std::string Name(CView* v) {
        // A null pointer fails the cast as well, so "-" stands for no view.
        auto* lv = dynamic_cast<LogView*>(v);
        return lv ? lv->m_name : "-";
    }
    std::string m_name;
    int m_pages = 3;
};

struct Frame {
    std::vector<std::string> events;
    CFrameWnd frame;
    CDocument doc;
    LogView* source;
    LogView* target;
    Frame() {
        g_events = &events;
        auto* central = new QWidget(&frame);
        auto* layout = new QVBoxLayout(central);
        source = new LogView("src", central);
        target = new LogView("tgt", central);
        layout->addWidget(source);
        layout->addWidget(target);
        frame.setCentralWidget(central);
        doc.AddView(source);
        doc.AddView(target);
    }
    ~Frame() { g_events = nullptr; }
};

} // namespace

TEST(DocView, InitialUpdateOnceWhenFrameFirstShown) {
    Frame f;
    EXPECT_TRUE(f.events.empty());
    f.frame.show();
    f.frame.hide();
    f.frame.show();
    // Even an explicit call after the frame was shown must not initialise the views a second time.
    f.frame.InitialUpdateFrame();
    EXPECT_EQ(f.events, (std::vector<std::string>{"src.init", "tgt.init"}));
    EXPECT_TRUE(f.source->HadInitialUpdate());
}

TEST(DocView, ActivationOrderAndQueries) {
    Frame f;
    f.frame.SetActiveView(f.source);
    f.frame.SetActiveView(f.target);
    f.frame.SetActiveView(f.target); // no change, no calls
    // The first activation has no "off" entry because no view was active before it. On a switch
    // the old view is told before the new one, and both get the same pair.
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"src.on(src,-)", "src.off(tgt,src)", "tgt.on(tgt,src)"}));
    EXPECT_EQ(f.frame.GetActiveView(), f.target);
    EXPECT_EQ(f.frame.GetActiveDocument(), &f.doc);
    EXPECT_EQ(f.target->GetParentFrame(), &f.frame);

    // Focus makes a view active, as clicking into it does.
    f.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.frame));
    f.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    f.source->setFocus();
    // Focus changes arrive through the event loop, so the test waits instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.frame.GetActiveView() == f.source; }, 2000));
    // The focus usually sits in a control inside the view.
    auto* control = new QLineEdit(f.target);
    // A child added to a parent that is already visible stays hidden until it is shown, and a
    // hidden widget cannot take the focus.
    control->show();
    control->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.frame.GetActiveView() == f.target; }, 2000));
    EXPECT_EQ(f.events.back(), "tgt.on(tgt,src)");
}

TEST(DocView, ModifiedFlagAndSaveModified) {
    struct AskingDoc : CDocument {
        int asked = 0;
        bool answer = false;
        bool OnSaveModified() override {
            ++asked;
            return answer;
        }
    } doc;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.asked, 0) << "an unmodified document is not asked";
    int signals_ = 0;
    QObject::connect(&doc, &CDocument::modifiedChanged, [&] { ++signals_; });
    doc.SetModifiedFlag();
    doc.SetModifiedFlag();
    // The second call changes nothing, so it sends no signal.
    EXPECT_EQ(signals_, 1);
    EXPECT_FALSE(doc.SaveModified());
    doc.answer = true;
    EXPECT_TRUE(doc.SaveModified());
    // The answer true does not clear the modified flag by itself, so both calls of SaveModified
    // after the change reach the hook.
    EXPECT_EQ(doc.asked, 2);
}

TEST(DocView, PrintDriverCallsHooksPerPage) {
    Frame f;
    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    {
        // The writer has to be destroyed before the file is read, because the end of the PDF is
        // written only when it is finished.
        QPdfWriter pdf(path);
        EXPECT_EQ(PrintView(f.source, &pdf), 3);
    }
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"prepare", "begin", "page1", "page2", "page3", "end"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "/Type /Page" also matches the start of "/Type /Pages", the page tree node, so those are
    // taken off: with one such node, 4 - 1 = 3.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 3) << "three PDF pages";

    // A refusing view prints nothing and the device is not touched.
    f.events.clear();
    f.source->m_pages = -1;
    QPdfWriter pdf(dir.filePath("none.pdf"));
    // The refusal comes back as -1, which keeps it apart from a count of printed pages. No painter
    // is started, so the file is not even created.
    EXPECT_EQ(PrintView(f.source, &pdf), -1);
    EXPECT_EQ(f.events, std::vector<std::string>{"prepare"});
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}
