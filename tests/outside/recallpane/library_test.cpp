// The library as the frame uses it: settings in TMSERVER.INI, several
// archives at once, the result codes, and the dialogs driven offscreen.
#include "outside/recallpane/archive_db.h"
#include "outside/recallpane/dialogs.h"
#include "outside/recallpane/exchange.h"
#include "outside/recallpane/recallpane.h"
#include "support/dialog_hook.h"
#include "support/message_box_recorder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace recallpane;

namespace {

void Write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Gives each test private data folders and a library that starts without dialog hooks or handlers
// of an earlier test. The library keeps its state outside the fixture, so a test calls LKTMInit
// itself once its files are in place, and TearDown ends it.
struct Library : ::testing::Test {
    QTemporaryDir dir;
    QString user, shared;
    void SetUp() override {
        user = dir.filePath("user");
        shared = dir.filePath("shared");
        // Has to happen before LKTMInit, which looks for settings and archives below these two
        // folders; otherwise the real data of the user could be touched.
        qputenv("XDG_DATA_HOME", user.toUtf8());
        qputenv("XDG_DATA_DIRS", shared.toUtf8());
        lark::test_support::SetDialogHook({});
        SetInsertHandler({});
    }
    // Runs after a failed ASSERT too, and before dir is destroyed, so the archives are closed when
    // their folder is removed.
    void TearDown() override {
        lark::test_support::SetDialogHook({});
        LKTMEnd();
    }
    QString UserIni() const { return user + "/Larkspire/TMSERVER.INI"; }
    // Runs the next modal dialog through fill, then presses OK.
    template <class Fill> void NextDialog(Fill fill) {
        // The hook keeps its own copy of fill and stays in force until it is replaced, so a later
        // dialog would be filled the same way. It must be set before the call that opens the
        // dialog, since that call returns only when the dialog is done.
        lark::test_support::SetDialogHook([fill](QDialog* d) {
            fill(d);
            d->accept();
            return true;
        });
    }
};

} // namespace

TEST_F(Library, WithoutSettingsTheStandardArchiveTakesPairs) {
    LKTMInit(nullptr, 0, 1, 1);
    ASSERT_TRUE(LKTMIsActiveOpen(-1)) << LastError().toStdString();
    QString name;
    EXPECT_EQ(LKTMNameOfActive(&name, 260), 8);
    EXPECT_EQ(name, "Standard");
    EXPECT_TRUE(QFile::exists(user + "/Larkspire/Archives/Standard.lktm"));
    // The codes seen in turn are 1 for a new pair, 4 for one already there, 3 for a changed
    // translation and 2 for a refused empty one.
    EXPECT_EQ(LKTMArchivieren(0, "Der Hund schläft.", "The dog sleeps."), 1);
    EXPECT_EQ(LKTMArchivieren(0, "Der Hund schläft.", "The dog sleeps."), 4);
    EXPECT_EQ(LKTMArchivieren(0, "Der Hund schläft.", "The dog is asleep."), 3);
    EXPECT_EQ(LKTMArchivieren(0, "Der Hund schläft.", ""), 2);
    QString result;
    EXPECT_EQ(LKTMFind(&result, "Der Hund schläft.", 1, 80), 100);
    EXPECT_EQ(result, "The dog is asleep.");
    // Mode 3 takes over only what reaches the take-over score (100).
    EXPECT_EQ(LKTMFind(&result, "Der Hund schläft heute.", 3, 0), 0);
    // The same query does match in mode 1, so the 0 above is not for want of a candidate.
    EXPECT_GT(LKTMFind(&result, "Der Hund schläft heute.", 1, 80), 0);
    // The result keeps within its capacity.
    LKTMArchivieren(0, "Lang.", QString(6000, u'x'));
    EXPECT_EQ(LKTMFind(&result, "Lang.", 1, 80, 5120), 100);
    // A capacity of 5120 gives 5119 characters, one place less, so the 6000 are cut.
    EXPECT_EQ(result.size(), 5119);
}

TEST_F(Library, SeveralArchivesAreSearchedAndOnlyTheMainOneWritten) {
    {
        QDir().mkpath(shared + "/Larkspire");
        ArchiveDb old;
        ASSERT_TRUE(old.Open(shared + "/Larkspire/old.lktm"));
        old.Store(0, "Das Haus ist alt.", "The house is old.");
    }
    QFile::setPermissions(shared + "/Larkspire/old.lktm", QFile::ReadOwner);
    // File names in the settings are relative to the folder of the settings file: old.lktm lies in
    // the shared folder, mine.lktm in the user's. The user's FurtherTMs can name an archive that
    // only the shared file defines.
    Write(shared + "/Larkspire/TMSERVER.INI", "[TMServ]\nUsersActiveTMs=1\n[TMs]\nOld=old.lktm\n");
    Write(UserIni(), "[TMServ]\nUserActiveTMs=1\nActiveTM=Mine\nFurtherTMs=Old;Missing\n"
                     "[TMs]\nMine=mine.lktm\n");
    LKTMInit(nullptr, 0, 1, 1);
    ASSERT_TRUE(LKTMIsActiveOpen(-1));
    // An unknown further archive is reported but does not keep the others from opening, and it is
    // absent from the list below.
    EXPECT_TRUE(LastError().contains("Missing"));
    QString main, further;
    LKTMOptGetArchivesHumanRead(&main, &further);
    EXPECT_EQ(main, "Mine");
    EXPECT_EQ(further, "Old");
    QString result;
    EXPECT_EQ(LKTMFind(&result, "Das Haus ist alt.", 1, 80), 100);
    EXPECT_EQ(result, "The house is old.");
    EXPECT_EQ(LKTMArchivieren(0, "Das Haus ist neu.", "The house is new."), 1);
    ArchiveDb mine;
    // Opened beside the running library, which has already committed the pair. The count of 1
    // shows that the new pair went to Mine.
    ASSERT_TRUE(mine.Open(user + "/Larkspire/mine.lktm", false));
    EXPECT_EQ(mine.Count(), 1);
}

TEST_F(Library, AReadOnlyMainArchiveStopsArchiving) {
    {
        QDir().mkpath(user + "/Larkspire/Archives");
        ArchiveDb db;
        ASSERT_TRUE(db.Open(user + "/Larkspire/Archives/Standard.lktm"));
        db.Store(0, "Eins.", "One.");
    }
    QFile::setPermissions(user + "/Larkspire/Archives/Standard.lktm", QFile::ReadOwner);
    LKTMInit(nullptr, 0, 1, 1);
    ASSERT_TRUE(LKTMIsActiveOpen(-1));
    EXPECT_EQ(LKTMArchivieren(0, "Zwei.", "Two."), 0);
    QString result;
    EXPECT_EQ(LKTMFind(&result, "Eins.", 1, 80), 100);
}

TEST_F(Library, ImportAndExportDialogsRoundTripAndABrokenTmxChangesNothing) {
    LKTMInit(nullptr, 0, 1, 1);
    lark::MessageBoxRecorder boxes;
    const QString tmx = dir.filePath("in.tmx");
    Write(tmx, R"(<tmx version="1.4"><header srclang="de" creationtool="t" creationtoolversion="1"
 segtype="sentence" o-tmf="t" adminlang="en" datatype="plaintext"/><body>
<tu><tuv xml:lang="de"><seg>Eins.</seg></tuv><tuv xml:lang="en"><seg>One.</seg></tuv></tu>
<tu><tuv xml:lang="de"><seg>Zwei.</seg></tuv><tuv xml:lang="en"><seg>Two.</seg></tuv></tu>
</body></tmx>)");
    NextDialog([&](QDialog* d) { d->findChild<QLineEdit*>("file")->setText(tmx); });
    LKTMSatzpaareImportieren();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.Boxes().back().text.contains("2 sentence pairs imported"));
    QString result;
    EXPECT_EQ(LKTMFind(&result, "Zwei.", 1, 80), 100);

    const QString broken = dir.filePath("broken.tmx");
    // The first segment is complete and the file stops after it, so a reader that stored as it
    // went would leave Drei. behind.
    Write(broken, "<tmx version=\"1.4\"><body><tu><tuv xml:lang=\"de\"><seg>Drei.</seg></tuv>");
    bool accepted = true;
    // NextDialog is no use here because the result has to be read after accept: the dialog checks
    // the file in accept and, when it is broken, does not take the result Accepted.
    lark::test_support::SetDialogHook([&](QDialog* d) {
        d->findChild<QLineEdit*>("file")->setText(broken);
        d->accept();
        accepted = d->result() == QDialog::Accepted;
        return true;
    });
    LKTMSatzpaareImportieren();
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(boxes.Boxes().back().text.contains("not a valid TMX"));
    EXPECT_EQ(LKTMFind(&result, "Drei.", 1, 80), 0);

    const QString out = dir.filePath("out.tmx");
    NextDialog([&](QDialog* d) { d->findChild<QLineEdit*>("file")->setText(out); });
    LKTMSatzpaareExportieren();
    ExchangeFile back;
    QString error;
    ASSERT_TRUE(ReadTmx(out, "de", "en", &back, &error));
    ASSERT_EQ(back.pairs.size(), 2u);
    EXPECT_EQ(back.pairs[0].source, "Eins.");
    EXPECT_EQ(back.pairs[1].target, "Two.");
}

// The body of a TMX file as comparable text: each element with its
// attributes in a fixed order, text as it stands, white space between
// elements left out.
QString CanonicalBody(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    QXmlStreamReader xml(&file);
    QString out;
    // Stays set once the body begins. The header is left out because it names the tool that wrote
    // the file, which may differ after an export.
    bool inBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"body")
            inBody = true;
        if (!inBody)
            continue;
        if (xml.isStartElement()) {
            QStringList attrs;
            for (const QXmlStreamAttribute& a : xml.attributes())
                attrs << a.qualifiedName().toString() + u'=' + a.value().toString();
            // The order of attributes has no meaning in XML, so sorting makes tuid before
            // creationid equal to the reverse.
            attrs.sort();
            out += u'<' + xml.name().toString() + u' ' + attrs.join(u' ') + u'>';
        } else if (xml.isEndElement()) {
            out += QStringLiteral("</") + xml.name().toString() + u'>';
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // Blanks inside a text are kept, because only pieces made up wholly of white space are
            // skipped.
            out += xml.text().toString();
        }
    }
    // An error becomes the returned text, so a damaged export cannot pass for the content of the
    // input.
    return xml.hasError() ? QStringLiteral("broken: ") + xml.errorString() : out;
}

// A TMX file of another tool goes into the archive and comes out of it with
// the same content: inline codes, properties, notes, unit ids, creator and
// change dates, and full language codes.
TEST_F(Library, ATmxOfAnotherToolComesOutOfTheArchiveAsItWentIn) {
    LKTMInit(nullptr, 0, 1, 1);
    lark::MessageBoxRecorder boxes;
    const QString in = dir.filePath("other.tmx");
    Write(in, R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="OtherTool" creationtoolversion="3" segtype="sentence" o-tmf="x"
          adminlang="en-US" srclang="de-DE" datatype="rtf"/>
  <body>
    <tu tuid="u-17" creationid="anna" creationdate="20240102T101010Z" changedate="20240305T080000Z" changeid="ben">
      <prop type="x-domain">Pumps</prop>
      <note>Checked by the customer.</note>
      <tuv xml:lang="de-DE" creationid="anna">
        <prop type="x-origin">manual</prop>
        <seg>Drücken Sie <bpt i="1" x="1" type="bold">{\b </bpt>Start<ept i="1">}</ept>.<ph x="2" type="lb">\line </ph>Fertig &amp; gut.</seg>
      </tuv>
      <tuv xml:lang="en-GB">
        <note>British spelling</note>
        <seg>Press <bpt i="1" x="1" type="bold">{\b </bpt>Start<ept i="1">}</ept>.<ph x="2" type="lb">\line </ph>Done &amp; colour.</seg>
      </tuv>
    </tu>
    <tu tuid="u-18">
      <tuv xml:lang="de-DE"><seg>Zweiter Satz.</seg></tuv>
      <tuv xml:lang="en-GB"><seg>Second sentence.</seg></tuv>
    </tu>
  </body>
</tmx>
)");
    NextDialog([&](QDialog* d) { d->findChild<QLineEdit*>("file")->setText(in); });
    LKTMSatzpaareImportieren();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.Boxes().back().text.contains("2 sentence pairs imported"))
        << boxes.Boxes().back().text.toStdString();
    // The archive looks the sentence up with its tags as tags.
    QString result;
    // The query carries no tags and omits the line break code, yet the stored sentence still
    // reaches 50.
    EXPECT_GE(LKTMFind(&result, "Drücken Sie Start. Fertig & gut.", 1, 50), 50);

    // Out again, after the archive was closed and opened.
    LKTMEnd();
    // Nothing held in memory survives this, so codes, notes and dates must come from the archive
    // file.
    LKTMInit(nullptr, 0, 1, 1);
    const QString out = dir.filePath("out.tmx");
    NextDialog([&](QDialog* d) { d->findChild<QLineEdit*>("file")->setText(out); });
    LKTMSatzpaareExportieren();
    EXPECT_EQ(CanonicalBody(out), CanonicalBody(in));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // CanonicalBody skips the header, so its language is checked separately: the full de-DE, not
    // just de.
    EXPECT_TRUE(written.readAll().contains("srclang=\"de-DE\""));
}

TEST_F(Library, MergeInvertAndSettingsDialogs) {
    LKTMInit(nullptr, 0, 1, 1);
    lark::MessageBoxRecorder boxes;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.tmx");
    Write(a, "Eins.\tOne.\nZwei.\tTwo.\n");
    ASSERT_TRUE(WriteTmx(b, {"de", "en", {{"Zwei.", "Two!"}, {"Drei.", "Three."}}}, nullptr));
    const QString merged = dir.filePath("merged.txt");
    NextDialog([&](QDialog* d) {
        auto* add = d->findChild<QLineEdit*>("addFile");
        // The order of adding is the order of merging: b comes last, so Two! replaces Two. at the
        // second place.
        for (const QString& f : {a, b}) {
            add->setText(f);
            d->findChild<QPushButton*>("add")->click();
        }
        d->findChild<QRadioButton*>("toFile")->setChecked(true);
        d->findChild<QLineEdit*>("output")->setText(merged);
    });
    LKTMSatzarchiveZusammenfuehren(0);
    ExchangeFile m;
    ASSERT_TRUE(ReadTsv(merged, &m, nullptr));
    ASSERT_EQ(m.pairs.size(), 3u);
    EXPECT_EQ(m.pairs[1].target, "Two!");

    const QString inverted = dir.filePath("inv.tmx");
    NextDialog([&](QDialog* d) {
        d->findChild<QLineEdit*>("input")->setText(merged);
        d->findChild<QLineEdit*>("output")->setText(inverted);
    });
    LKTMShowInvertDlg();
    ExchangeFile inv;
    ASSERT_TRUE(ReadTmx(inverted, "", "", &inv, nullptr));
    EXPECT_EQ(inv.sourceLang, "en");
    ASSERT_EQ(inv.pairs.size(), 3u);
    // The pairs keep their order: Drei. was third and is still third, now as the translation.
    EXPECT_EQ(inv.pairs[2].source, "Three.");
    EXPECT_EQ(inv.pairs[2].target, "Drei.");

    // A new archive made the main one in the settings.
    NextDialog([&](QDialog* d) {
        // The button creates the archive while the dialog is open; the OK that NextDialog presses
        // afterwards closes it, and the settings are checked after that.
        d->findChild<QLineEdit*>("newName")->setText("Legal");
        d->findChild<QPushButton*>("create")->click();
    });
    LKTMSatzarchivOptionen();
    QString name;
    LKTMNameOfActive(&name, 260);
    EXPECT_EQ(name, "Legal");
    QFile ini(UserIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("ActiveTM=Legal"));
    // A name that would leave the archive folder is refused.
    NextDialog([&](QDialog* d) {
        // From the Archives folder this name would lead one level up to Larkspire/evil.lktm, which
        // is why that file is looked for below.
        d->findChild<QLineEdit*>("newName")->setText("../evil");
        d->findChild<QPushButton*>("create")->click();
    });
    LKTMSatzarchivOptionen();
    EXPECT_TRUE(boxes.Boxes().back().text.contains("archive name"));
    EXPECT_FALSE(QFile::exists(user + "/Larkspire/evil.lktm"));
}

TEST_F(Library, LookUpDialogShowsScoresAndTakesATranslation) {
    LKTMInit(nullptr, 0, 1, 1);
    LKTMArchivieren(0, "Die Katze schläft im Garten.", "The cat sleeps in the garden.");
    LKTMArchivieren(0, "Der Hund schläft im Garten.", "The dog sleeps in the garden.");
    QList<QPair<int, QString>> taken;
    SetInsertHandler([&](int side, const QString& text) { taken.append({side, text}); });
    LKTMSucheDlg("Die Katze schläft im Garten.", 2, "DejaVu Sans", 12);
    // This dialog is not modal: it is still open when LKTMSucheDlg returns, so it is reached by
    // this call and not through the hook.
    auto* dialog = ActiveLookUpDialog();
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QTreeWidget*>("matches");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "100");
    EXPECT_LT(list->topLevelItem(1)->text(0).toInt(), 100);
    // The second row is chosen so that taking the best match regardless of the selection would
    // show.
    list->setCurrentItem(list->topLevelItem(1));
    dialog->findChild<QPushButton*>("take")->click();
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].first, 0);
    EXPECT_EQ(taken[0].second, "The dog sleeps in the garden.");
    // A word looked up among the translations.
    LKTMSucheDlg("cat", 1, QString(), 0);
    // list still comes from the first call, so the second one has to refill the open dialog rather
    // than build another.
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

// A damaged main archive is left closed and as it was; why is told.
TEST_F(Library, ADamagedMainArchiveIsReportedAndKept) {
    // The explicit length 16 keeps the zero byte at the end of the SQLite signature. The start
    // thus looks like a database while the 3000 bytes after it are no valid content, so
    // recognising the file is not enough.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(3000, '\x5a');
    Write(user + "/Larkspire/Archives/Standard.lktm", damaged);
    EXPECT_EQ(LKTMInit(nullptr, 0, 1, 1), 0);
    EXPECT_TRUE(LastError().contains("damaged")) << LastError().toStdString();
    QFile f(user + "/Larkspire/Archives/Standard.lktm");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither a repair nor a fresh archive may take the place of the damaged file.
    EXPECT_EQ(f.readAll(), damaged);
}
