// The formats of a translated text in a real frame with the text views, on
// the engine: every target paragraph keeps its source paragraph's alignment,
// indents and numbering, every run its character format, the table its
// column widths; translating one sentence or the rest again afterwards
// changes no other sentence and no format.
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "loop_fixture.h"
#include "outside/relay32/relay32.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace lark {
namespace {

// How a stretch of characters looks.
struct Look {
    bool bold = false, italic = false, underline = false;
    QRgb color = 0;
    bool operator==(const Look&) const = default;
};

Look LookOf(const QTextCharFormat& f) {
    Look l;
    l.bold = f.fontWeight() >= QFont::DemiBold;
    l.italic = f.fontItalic();
    l.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        l.color = f.foreground().color().rgb() & 0xFFFFFF;
    return l;
}

// One paragraph: where it stands, its numbering and the looks of its runs in
// reading order (white space takes no look; equal neighbours are one run).
struct Paragraph {
    QString text;
    bool inTable = false;
    int alignment = 0;
    int left = 0, right = 0, firstLine = 0; // twips; a list's indent included
    QString number;                         // the list's number text, "" outside lists
    std::vector<Look> runs;
};

std::vector<Paragraph> ParagraphsOf(TextControl* control) {
    std::vector<Paragraph> out;
    QTextDocument* doc = control->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        p.text = b.text();
        p.inTable = QTextCursor(b).currentTable() != nullptr;
        const QTextBlockFormat f = b.blockFormat();
        p.alignment = int(f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        if (p.alignment == 0)
            p.alignment = Qt::AlignLeft;
        double left = f.leftMargin() + f.indent() * doc->indentWidth();
        if (QTextList* list = b.textList()) {
            left += list->format().indent() * doc->indentWidth();
            p.number = list->itemText(b);
        }
        p.left = UnitsToTwips(left);
        p.right = UnitsToTwips(f.rightMargin());
        p.firstLine = UnitsToTwips(f.textIndent());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.text().trimmed().isEmpty())
                continue;
            const Look look = LookOf(fr.charFormat());
            if (p.runs.empty() || !(p.runs.back() == look))
                p.runs.push_back(look);
        }
        out.push_back(p);
    }
    return out;
}

std::string Describe(const Paragraph& p) {
    QString runs;
    for (const Look& l : p.runs)
        runs += QStringLiteral("[%1%2%3 %4]")
                    .arg(l.bold ? "b" : "")
                    .arg(l.italic ? "i" : "")
                    .arg(l.underline ? "u" : "")
                    .arg(l.color, 6, 16, QLatin1Char('0'));
    return QStringLiteral("\"%1\" align %2 indents %3/%4/%5 number \"%6\" runs %7")
        .arg(p.text.left(40))
        .arg(p.alignment)
        .arg(p.left)
        .arg(p.right)
        .arg(p.firstLine)
        .arg(p.number, runs)
        .toStdString();
}

std::vector<std::vector<int>> ColumnWidths(TextControl* control) {
    std::vector<std::vector<int>> out;
    for (int id = control->NextTable(0); id != 0; id = control->NextTable(id))
        out.push_back(control->ColumnPositions(id));
    return out;
}

class TransFormat : public test_support::LoopFrame {
protected:
    void SetUp() override {
        LoopFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->SetActiveView(source);
    }
    void Direction(int index) {
        ASSERT_TRUE(frame->ChangeTransDir(index));
        ASSERT_TRUE(frame->HandleTransLoading());
    }

    // Every source paragraph against the target paragraph in its place.
    void ExpectFormatsKept() {
        const std::vector<Paragraph> from = ParagraphsOf(source->Control());
        const std::vector<Paragraph> to = ParagraphsOf(target->Control());
        ASSERT_EQ(to.size(), from.size()) << target->Control()->PlainText().toStdString();
        for (size_t i = 0; i < from.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "paragraph " << i << "\n source " << Describe(from[i]) << "\n target "
                         << Describe(to[i]));
            EXPECT_EQ(to[i].inTable, from[i].inTable);
            EXPECT_EQ(to[i].alignment, from[i].alignment);
            EXPECT_EQ(to[i].left, from[i].left);
            EXPECT_EQ(to[i].right, from[i].right);
            EXPECT_EQ(to[i].firstLine, from[i].firstLine);
            EXPECT_EQ(to[i].number, from[i].number);
            EXPECT_TRUE(to[i].runs == from[i].runs);
            EXPECT_EQ(from[i].text.trimmed().isEmpty(), to[i].text.trimmed().isEmpty());
        }
        EXPECT_EQ(ColumnWidths(target->Control()), ColumnWidths(source->Control()));
    }
};

struct Letter {
    const char* path;
    int direction;
    int lineBreakEnds;
};

TEST_F(TransFormat, EveryParagraphAndRunKeepsItsFormat) {
    const Letter letters[] = {
        {LARK_SAMPLES "/geschaeftsbrief.rtf", 0, 0},
        {LARK_SAMPLES "/geschaeftsbrief.rtf", 0, 1},
        {LARK_TEST_DATA "/frame/lettre.rtf", 7, 0},
    };
    for (const Letter& letter : letters) {
        SCOPED_TRACE(testing::Message() << letter.path << " option " << letter.lineBreakEnds);
        Direction(letter.direction);
        ASSERT_TRUE(source->LoadFile(QString::fromUtf8(letter.path), kFormatRtf));
        frame->m_nOptionValue = letter.lineBreakEnds;
        // From the second letter on the target holds the last one's
        // translation: replacing it is asked first.
        MessageBoxRecorder boxes;
        boxes.Answer(IDYES);
        frame->OnTransAll();
        WaitForRun();
        ExpectFormatsKept();
        for (const auto& box : boxes.Boxes())
            EXPECT_EQ(box.text, ResString(61490));
    }
}

// A sentence of the list translated again, then the rest from the body on:
// every other sentence stays as it was, every format as the source's.
TEST_F(TransFormat, SentenceAndRestAfterAWholeRunKeepTheRest) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    frame->OnTransAll();
    WaitForRun();
    const QString first = target->Control()->PlainText();
    const QString text = source->Control()->PlainText();

    const int item = int(text.indexOf(QStringLiteral("Die Zahlung")));
    ASSERT_GT(item, 0);
    {
        SystemModeGuard quiet(source);
        source->SetSelection(item + 4, item + 4);
    }
    frame->OnTransSentenceCmd();
    WaitForRun();
    EXPECT_EQ(target->Control()->PlainText().toStdString(), first.toStdString());
    ExpectFormatsKept();

    const int body = int(text.indexOf(QStringLiteral("Wir w")));
    ASSERT_GT(body, 0);
    {
        SystemModeGuard quiet(source);
        source->SetSelection(body + 2, body + 2);
    }
    frame->OnTransRest();
    WaitForRun();
    EXPECT_EQ(target->Control()->PlainText().toStdString(), first.toStdString());
    ExpectFormatsKept();
}

// Translating again from inside the letter after a whole run: Ctrl+E from
// each list item, and F10 on the list's intro marked whole with F7 (its
// paragraph end included), also after a sentence translated with F9, which
// leaves the pairing of sentences to the views' synchronisation. The engine
// gives the same translations again, so every paragraph of the target reads
// and looks as after the whole run: none is lost, merged, renumbered or given
// another paragraph's format.
TEST_F(TransFormat, RestFromEachListItemAndAWholeParagraphLeaveEveryParagraphAsItWas) {
    struct Case {
        const char* at; // the caret goes into the paragraph that starts so
        int command;
        const char* f9First; // a sentence translated with F9 before, or none
    } cases[] = {
        {"Das Angebot", CMainFrame::ID_TRANS_REST, nullptr},
        {"Die Zahlung", CMainFrame::ID_TRANS_REST, nullptr},
        {"Bei Abnahme", CMainFrame::ID_TRANS_REST, nullptr},
        {"Bitte beachten", CMainFrame::ID_TRANS_MARKED, nullptr},
        {"Bitte beachten", CMainFrame::ID_TRANS_MARKED, "Wir w"},
        {"Die Zahlung", CMainFrame::ID_TRANS_REST, "Wir w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << (c.f9First ? " after F9" : ""));
        ASSERT_TRUE(
            source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
        MessageBoxRecorder boxes({IDYES}); // the last case's translation is replaced
        frame->OnTransAll();
        WaitForRun();
        const std::vector<Paragraph> before = ParagraphsOf(target->Control());
        const QString text = source->Control()->PlainText();
        // A click into a paragraph, then the command.
        const auto run = [&](const char* paragraph, int command) {
            const int at = int(text.indexOf(QString::fromUtf8(paragraph)));
            ASSERT_GT(at, 0) << paragraph;
            frame->SetActiveView(source);
            source->SetSelection(at + 3, at + 3);
            if (command == CMainFrame::ID_TRANS_MARKED) {
                ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_MARK));
            }
            ASSERT_TRUE(frame->Commands()->Execute(command));
            WaitForRun();
        };
        if (c.f9First)
            run(c.f9First, CMainFrame::ID_TRANS_SENTENCE);
        run(c.at, c.command);
        const std::vector<Paragraph> after = ParagraphsOf(target->Control());
        if (after.size() != before.size()) {
            ADD_FAILURE() << after.size() << " paragraphs, not " << before.size() << ":\n"
                          << target->Control()->PlainText().toStdString();
            continue;
        }
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].text.toStdString(), before[i].text.toStdString()) << i;
            EXPECT_EQ(Describe(after[i]), Describe(before[i])) << i;
        }
        ExpectFormatsKept();
    }
}

// F7 on the list's intro marks the intro alone, with and without the
// line-break option; a line break inside a paragraph follows the option.
TEST_F(TransFormat, AParagraphEndEndsTheMarkedSentence) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    const QString text = source->Control()->PlainText();
    const int intro = int(text.indexOf(QStringLiteral("Bitte beachten")));
    const int item = int(text.indexOf(QStringLiteral("Das Angebot")));
    const int street = int(text.indexOf(QStringLiteral("Hauptstra")));
    ASSERT_GT(intro, 0);
    ASSERT_GT(item, intro);
    struct Case {
        int caret, option, first, second;
    };
    const Case cases[] = {
        {intro + 3, 0, item, intro},
        {intro + 3, 1, item, intro},
        {item + 3, 0, int(text.indexOf(u'\n', item)) + 1, item},
        {street + 3, 0, int(text.indexOf(QStringLiteral("M\u00fcnchen, den"))), 0},
        {street + 3, 1, int(text.indexOf(QStringLiteral("80331"))), street},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caret << " option " << c.option);
        frame->m_nOptionValue = c.option;
        source->SetSelection(c.caret, c.caret);
        frame->MarkSentence(source);
        EXPECT_EQ(Sel(source).first, c.first);
        EXPECT_EQ(Sel(source).second, c.second);
    }
}

// The RTF a whole run leaves in both views, byte for byte: how the loop puts
// a translation in (and how fast) may change, what the user saves may not.
// LARK_UPDATE_GOLDEN=1 writes the expected files anew.
TEST_F(TransFormat, SavedTextsOfARunStayTheSame) {
    const Letter letters[] = {
        {LARK_SAMPLES "/geschaeftsbrief.rtf", 0, 0},
        {LARK_TEST_DATA "/frame/lettre.rtf", 7, 0},
    };
    const bool update = qEnvironmentVariableIntValue("LARK_UPDATE_GOLDEN") == 1;
    for (const Letter& letter : letters) {
        SCOPED_TRACE(letter.path);
        Direction(letter.direction);
        ASSERT_TRUE(source->LoadFile(QString::fromUtf8(letter.path), kFormatRtf));
        frame->m_nOptionValue = letter.lineBreakEnds;
        MessageBoxRecorder boxes;
        boxes.Answer(IDYES);
        frame->OnTransAll();
        WaitForRun();
        const QString name = QFileInfo(QString::fromUtf8(letter.path)).completeBaseName();
        for (CLKView* view : {source, target}) {
            TextTransfer saved;
            saved.kind = TextTransfer::Rtf;
            saved.selectionOnly = false;
            ASSERT_TRUE(view->Control()->Save(saved));
            QFile golden(QStringLiteral(LARK_TEST_DATA "/frame/run-%1-%2.rtf")
                             .arg(name, view == source ? QStringLiteral("source")
                                                       : QStringLiteral("target")));
            if (update) {
                ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
                golden.write(saved.data);
                continue;
            }
            ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
            EXPECT_EQ(saved.data.toStdString(), golden.readAll().toStdString())
                << golden.fileName().toStdString();
        }
    }
}

} // namespace
} // namespace lark
