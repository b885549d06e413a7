/*
 * Clicks through a small help set to check which links the viewer follows, which it passes to the
 * desktop and which it ignores. The test writes the pages to a temporary folder, registers a
 * UrlSink for five URL schemes so that nothing is really opened, and shows the first page by its
 * context number. After each click it compares the viewer's current topic and the sink's list,
 * since a refused link must change neither.
 */
#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Records the links handed to the desktop instead of opening them.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name "open", so it has to stay a slot that takes one
    // QUrl.
    void open(const QUrl& url) { opened << url; }
};

void write(const QString& path, const QByteArray& text) {
    // The file is flushed and closed when f goes out of scope, so the page is complete once the
    // function returns.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Clicks the link whose text is `label` as a user would.
void clickLink(QTextBrowser* browser, const QString& label) {
    const QTextCursor found = browser->document()->find(label);
    ASSERT_FALSE(found.isNull()) << label.toStdString();
    QTextCursor inside(browser->document());
    // One character into the label, so the point lies inside the link and not on its edge.
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser->cursorRect(inside).center();
    // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the
    // browser widget.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

TEST(HelpViewer, LinksLeadOnlyToHelpPagesAndTheWeb) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString set = dir.path() + "/help/en";
    ASSERT_TRUE(QDir().mkpath(set));
    // Each line maps a context number to a page; the 1 passed to Show below finds index.html
    // through it.
    write(set + "/map.tsv", "0x1\tindex.html\n");
    // From help/en, "../../secret.html" leads exactly here. The file must exist, or the link could
    // fail just because its target is missing.
    write(dir.path() + "/secret.html", "<html><body>secret</body></html>");
    write(set + "/index.html", "<html><body><p><a href='other.html'>Other</a></p>"
                               "<p><a href='../../secret.html'>Secret</a></p>"
                               "<p><a href='file:///etc/passwd'>Passwd</a></p>"
                               "<p><a href='ftp://example.org/x'>Ftp</a></p>"
                               "<p><a href='mailto:a@example.org'>Mail</a></p>"
                               "<p><a href='https://example.org/'>Web</a></p></body></html>");
    write(set + "/other.html", "<html><body><p><a href='index.html'>Back</a></p></body></html>");
    UrlSink sink;
    for (const char* scheme : {"http", "https", "ftp", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &sink, "open");

    HelpViewer& viewer = HelpViewer::Instance();
    // No larkE.chm is written; the pages come from the help/en folder beside that path.
    ASSERT_TRUE(viewer.Show(nullptr, dir.path() + "/larkE.chm", HH_HELP_CONTEXT, 1));
    auto* browser = viewer.Window()->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.Window()));
    // Resolves symbolic links in the temporary path, so the string can be compared with the
    // topic's path.
    const QString index = QFileInfo(set + "/index.html").canonicalFilePath();

    // Refused: a page outside the help set, a local file, other schemes.
    for (const char* label : {"Secret", "Passwd", "Ftp", "Mail"}) {
        clickLink(browser, label);
        EXPECT_EQ(viewer.CurrentTopic().toLocalFile(), index) << label;
    }
    EXPECT_TRUE(sink.opened.isEmpty());
    // The web goes to the desktop's browser; the viewer stays on its page.
    clickLink(browser, "Web");
    EXPECT_EQ(sink.opened, QList<QUrl>{QUrl("https://example.org/")});
    EXPECT_EQ(viewer.CurrentTopic().toLocalFile(), index);
    // Another page of the set opens in the viewer.
    clickLink(browser, "Other");
    EXPECT_TRUE(viewer.CurrentTopic().toLocalFile().endsWith("/help/en/other.html"));
    EXPECT_TRUE(sink.opened.size() == 1);

    // The handlers apply to the whole process and sink is local, so they have to go before it
    // does.
    for (const char* scheme : {"http", "https", "ftp", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    viewer.Window()->close();
}

} // namespace

#include "help_viewer_test.moc"
