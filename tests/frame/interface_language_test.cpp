// Every text the user sees exists in German, English and French: the string
// tables, the menus and the assistant's page templates.
#include "app/about_dlg.h"
#include "platform/bars/bar_tables.h"
#include "platform/res_string.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Loops over this array visit German, English and French in that order. Tests that compare against
// English list only German and French themselves, since English is their reference.
const ResLanguage kLanguages[] = {ResLanguage::German, ResLanguage::English, ResLanguage::French};

// The result is used both in failure messages and as part of paths: string tables, assistant pages
// and help folders. A value that is neither German nor French falls through to "en".
const char* code(ResLanguage language) {
    return language == ResLanguage::German ? "de" : language == ResLanguage::French ? "fr" : "en";
}

// Takes Qt resource paths such as ":/lark/..." and ordinary paths on disk alike. A file that can't
// be opened gives a null string, the same as an empty file to isEmpty(), so callers for whom
// absence matters have to check for it.
QString readResource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// id -> text as the table file has it (escapes left alone).
QMap<QString, QString> table(ResLanguage language) {
    // A map keeps one text for each id. If an id stands twice in a file, the later line replaces
    // the earlier one.
    QMap<QString, QString> out;
    const QString text = readResource(QStringLiteral(":/lark/strings/%1.tsv").arg(code(language)));
    for (const QString& line : text.split('\n')) {
        // Blank lines, comment lines and lines without a tab carry no entry.
        if (line.isEmpty() || line.startsWith('#') || !line.contains('\t'))
            continue;
        // The id is trimmed but the text is not, since blanks at its ends can matter where texts
        // are joined. Section 1 onwards is taken, so further tabs stay in the text: "12", tab,
        // "Open", tab, "Ctrl+O" gives id "12" and the text "Open", tab, "Ctrl+O".
        out.insert(line.section('\t', 0, 0).trimmed(), line.section('\t', 1));
    }
    return out;
}

// Ids whose text is the same in every language on purpose: names of the
// product and its files, scenario keys, unit names the measurement boxes
// parse, markup without words.
const QSet<QString> kNameIds = {
    "213",   "214",   "215",   "216",   "217",   "34001@1", "34001@2", "61227", "61250",
    "61251", "61252", "61253", "61254", "61255", "61396",   "61417",   "61418", "61440",
};

// Words that are spelt the same in French (or German) and English, and the
// names of products and looks.
const QSet<QString> kSameEverywhere = {
    "Larkspire", "wwwLarkspire", "Luna",        "Royale",   "Standard",   "Office",    "XP",
    "Zoom",      "Format",       "Lexwell",     "Pickwise", "acquirekit", "Assistant", "Messages",
    "Menu",      "Page",         "Normal",      "Design",   "Version",    "Copyright", "Status",
    "Min",       "Source",       "Archive",     "Message",  "Verb",       "Adverb",    "article",
    "OK",        "Direction",    "Orientation", "Portrait"};

// The words of a text a reader sees: without markup, format codes, access
// marks and the key shown beside a menu entry.
QStringList words(QString text) {
    // Cuts off the key name at either form of the tab: the two characters backslash and t, as the
    // table files have it, or a real tab.
    text = text.section(QStringLiteral("\\t"), 0, 0).section(QLatin1Char('\t'), 0, 0);
    // The escaped line break has to become a blank before the split. Otherwise its letter n would
    // stick to the next word, and "one\ntwo" would give "one" and "ntwo".
    text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Entities such as "&nbsp;" have to go before the single ampersands below, or "nbsp" would be
    // left behind as a word. Format codes go for the same reason: "%ld" would leave "ld".
    text.remove(QRegularExpression(QStringLiteral("%l?[sdu1-9]|&[a-z]+;")));
    // The access mark is removed, not replaced by a blank, so "E&xit" stays one word, "Exit".
    text.remove('&');
    // Splits at each run of characters that are not letters, so digits and punctuation vanish.
    // \p{L} covers accented letters too, which keeps "Einträge" whole.
    return text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
}

// True when the text, left in English, would show English words to a
// French or German reader.
bool untranslated(const QString& english, const QString& other) {
    // Any difference at all counts as translated. Only identical texts go on to the word check.
    if (english != other)
        return false;
    // One word outside the list is enough. "Zoom 100 %" yields just "Zoom", which is listed, and
    // so passes; "Zoom in" fails because of "in". Single letters are ignored, and the lookup is
    // case-sensitive, so "Message" being listed does not cover "message".
    for (const QString& w : words(english))
        if (w.size() > 1 && !kSameEverywhere.contains(w))
            return true;
    return false;
}

} // namespace

// Compares the tables in both directions with English as the reference. Offending ids are gathered
// in lists first, so that one failure names them together instead of stopping at the first.
TEST(InterfaceLanguage, EveryStringIdHasItsTextInTheThreeLanguages) {
    const QMap<QString, QString> english = table(ResLanguage::English);
    // A table that can't be read comes back empty, and the loops below would then have nothing to
    // compare. This lower bound makes that case fail.
    ASSERT_GT(english.size(), 200);
    for (ResLanguage language : {ResLanguage::German, ResLanguage::French}) {
        const QMap<QString, QString> other = table(language);
        QStringList missing, untranslatedIds;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            // An id from kNameIds may be absent from the German or French table. If it is present,
            // its text may equal the English one.
            if (!other.contains(it.key())) {
                if (!kNameIds.contains(it.key()))
                    missing << it.key();
                continue;
            }
            if (!kNameIds.contains(it.key()) && untranslated(it.value(), other[it.key()]))
                untranslatedIds << it.key();
        }
        // The way back has no exception: an id in kNameIds also needs an English entry once
        // another language has it.
        for (auto it = other.cbegin(); it != other.cend(); ++it)
            EXPECT_TRUE(english.contains(it.key()))
                << code(language) << " " << it.key().toStdString() << " has no English text";
        EXPECT_TRUE(missing.isEmpty())
            << code(language) << " lacks " << missing.join(' ').toStdString();
        EXPECT_TRUE(untranslatedIds.isEmpty())
            << code(language) << " keeps English in " << untranslatedIds.join(' ').toStdString();
    }
}

TEST(InterfaceLanguage, TextsThatAreJoinedKeepTheirBlanks) {
    // The save question is built from three pieces around the file name.
    for (ResLanguage language : kLanguages) {
        // The blanks around the middle piece have to come from the end of the first text and the
        // start of the last. If a table lost one of them, the words would run together in the
        // question.
        const QString question =
            ResString(61247, language) + ResString(61228, language) + ResString(61246, language);
        EXPECT_TRUE(question.contains(' ' + ResString(61228, language) + ' '))
            << code(language) << ": " << question.toStdString();
    }
}

// Reads each menu in each edition, once in English and once in the other language, and looks for
// the English rows among the translated ones. Rows are matched by command id or by text, not by
// position, so the order of entries is not tested.
TEST(InterfaceLanguage, EveryMenuEntryIsTranslated) {
    for (int menu : {2, 183, 127, 128, 182, 255, 256}) {
        for (int edition : {0, 1, 2}) {
            const QList<bars::MenuRow> english =
                bars::MenuRows(menu, ResLanguage::English, edition);
            for (ResLanguage language : {ResLanguage::German, ResLanguage::French}) {
                const QList<bars::MenuRow> rows = bars::MenuRows(menu, language, edition);
                // A command can occur more than once in a menu with different texts, so a list is
                // kept for each id.
                QMap<int, QStringList> texts; // command id -> its texts in this language
                // Submenus are compared by text alone, so their texts are collected for the whole
                // menu.
                QStringList popups;
                for (const bars::MenuRow& row : rows) {
                    // Separators are the one kind of row that may have an empty text.
                    EXPECT_TRUE(row.kind == bars::MenuRow::Separator || !row.text.isEmpty())
                        << code(language) << " menu " << menu << " has an entry without text";
                    if (row.kind == bars::MenuRow::Command)
                        texts[row.id] << row.text;
                    else if (row.kind == bars::MenuRow::Popup)
                        popups << row.text;
                }
                for (const bars::MenuRow& row : english) {
                    if (row.kind == bars::MenuRow::Command) {
                        // This has to be an ASSERT: it ends the test before texts[row.id] below
                        // could quietly add an empty list for a missing command, which would then
                        // pass as translated.
                        ASSERT_TRUE(texts.contains(row.id))
                            << code(language) << " menu " << menu << " lacks " << row.id;
                        // The list lookup already establishes that the two texts are equal.
                        // Passing the same text twice to untranslated() therefore leaves just its
                        // word check: does this text hold words that ought to differ?
                        EXPECT_FALSE(texts[row.id].contains(row.text) &&
                                     untranslated(row.text, row.text))
                            << code(language) << " menu " << menu << ": " << row.text.toStdString();
                    } else if (row.kind == bars::MenuRow::Popup) {
                        // A popup text shared with English is accepted if its words are listed in
                        // kSameEverywhere, as with "Zoom".
                        EXPECT_FALSE(popups.contains(row.text) && untranslated(row.text, row.text))
                            << code(language) << " menu " << menu << ": " << row.text.toStdString();
                    }
                }
            }
        }
    }
}

TEST(InterfaceLanguage, EveryAssistantPageExistsInTheThreeLanguages) {
    const char* const pages[] = {"APPSTART",      "DIRECTTRANS",         "SOURCEOPENED",
                                 "PROJECTOPENED", "WORDSELECTED",        "TRANSRUNNING",
                                 "TRANSCANCEL",   "TRANSDONE",           "POSTEDIT",
                                 "APPENDING",     "ASSI_SETTINGS_GLOBAL"};
    // Group 1 catches the _T_ tags, with the slash of a closing tag; group 2 catches the target of
    // a link. One of the two alternatives matches at a time.
    const QRegularExpression structure(QStringLiteral("<(/?_T_[A-Z_]+)>|href=\"([^\"]*)\""));
    // Reduces a page to its tags and link targets in order of appearance. A page with <_T_X>,
    // </_T_X> and a link to "y" gives "_T_X", "/_T_X", "y", whatever text stands between them.
    const auto skeleton = [&](const QString& page) {
        QStringList parts;
        for (auto it = structure.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            parts << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        return parts;
    };
    // Strips the markup and folds runs of white space into one blank, so that pages wrapped at
    // different places can still be compared.
    const auto visible = [](QString page) {
        page.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return page.simplified();
    };
    for (const char* page : pages) {
        // Indexed by the language's enum value, so the three languages must have the values 0 to
        // 2.
        QString text[3];
        for (ResLanguage language : kLanguages) {
            text[int(language)] =
                readResource(QStringLiteral(":/assistant/%1/%2.html").arg(code(language), page));
            // A missing page reads as empty. Stopping here keeps the comparisons below from
            // running on empty texts.
            ASSERT_FALSE(text[int(language)].isEmpty()) << code(language) << "/" << page;
        }
        const QString& en = text[int(ResLanguage::English)];
        for (ResLanguage language : {ResLanguage::German, ResLanguage::French}) {
            const QString& other = text[int(language)];
            // The same tags and links, so that the pages fill and act alike...
            EXPECT_EQ(skeleton(other).join(' ').toStdString(), skeleton(en).join(' ').toStdString())
                << code(language) << "/" << page;
            // ...and none of the English words.
            EXPECT_NE(visible(other), visible(en)) << code(language) << "/" << page;
            // The comparison of whole pages above would pass if a single word differed. Going line
            // by line also finds one English line left in a page that is otherwise translated.
            for (const QString& line : en.split('\n')) {
                const QString shown = visible(line);
                // Lines of up to 12 visible characters are skipped, because short texts may
                // rightly be the same in two languages or occur inside other words.
                if (shown.size() > 12) {
                    EXPECT_FALSE(visible(other).contains(shown))
                        << code(language) << "/" << page << " keeps \"" << shown.toStdString()
                        << "\"";
                }
            }
        }
        EXPECT_FALSE(visible(en).contains(QStringLiteral("ausgew")))
            << page << ": German words in the English page";
    }
}

TEST(InterfaceLanguage, QtsOwnButtonsFollowTheInterfaceLanguage) {
    // Qt's own translations: a message box's buttons in French and German.
    struct Case {
        ResLanguage language;
        const char* yes;
    };
    // English comes last, so a complete run leaves Qt's English texts installed for tests that
    // follow in the same process.
    const Case cases[] = {{ResLanguage::French, "&Oui"},
                          {ResLanguage::German, "&Ja"},
                          {ResLanguage::English, "&Yes"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(InstallQtTranslation(c.language)) << code(c.language);
        // translate() hands back the source text when no translation is found. The French and
        // German rows therefore prove that a translation was loaded, while "&Yes" for English is
        // also what the fallback gives.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.yes))
            << code(c.language);
    }
}

TEST(InterfaceLanguage, TheAboutBoxNamesProductVersionAndCopyright) {
    const std::pair<ResLanguage, const char*> cases[] = {
        {ResLanguage::German, "Info über Larkspire"},
        {ResLanguage::English, "About Larkspire"},
        {ResLanguage::French, "À propos de Larkspire"}};
    for (const auto& [language, title] : cases) {
        // Has to come before the box is built and before ResString(61226) is called without a
        // language, since both are expected to follow the current interface language.
        SetResourceLanguage(language);
        CAboutDlg box(QStringLiteral("larkfull"));
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8(title));
        // Finds a label by its object name. A missing label gives an empty text, so the
        // expectations below fail with a message instead of the test crashing on a null pointer.
        const auto line = [&](const char* name) {
            auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        // The product as the title bar names it, before the direction.
        EXPECT_EQ(line("product") + " - ", ResString(61226)) << line("product").toStdString();
        EXPECT_TRUE(line("product").startsWith("Larkspire Studio 12"));
        EXPECT_TRUE(line("version").contains("12.0")) << line("version").toStdString();
        EXPECT_TRUE(line("copyright").contains(QString::fromUtf8("©")));
        // The program line has to end with the name handed to the constructor above.
        EXPECT_TRUE(line("program").endsWith("larkfull"));
    }
    // The resource language outlives this test, so it is set back to English for those that run
    // after it.
    SetResourceLanguage(ResLanguage::English);
}

TEST(InterfaceLanguage, CountsTakeTheLanguagesPluralForms) {
    struct Case {
        ResLanguage language;
        qint64 count;
        const char* text;
    };
    // The counts sit at the borders between forms. Zero takes the plural in English ("0 entries")
    // but the singular in French ("0 entrée"), so a plain test for 1 would not do for all three
    // languages.
    const Case cases[] = {
        {ResLanguage::English, 1, "1 entry exported to f."},
        {ResLanguage::English, 0, "0 entries exported to f."},
        {ResLanguage::English, 2, "2 entries exported to f."},
        {ResLanguage::German, 1, "1 Eintrag nach f exportiert."},
        {ResLanguage::German, 5, "5 Einträge nach f exportiert."},
        {ResLanguage::French, 0, "0 entrée exportée vers f."},
        {ResLanguage::French, 1, "1 entrée exportée vers f."},
        {ResLanguage::French, 2, "2 entrées exportées vers f."},
    };
    // ResPlural picks one of the two text ids by count and language and fills in the count. The
    // file name's place, "%2", is still open in its result and is filled here.
    for (const Case& c : cases)
        EXPECT_EQ(ResPlural(63933, 63934, c.count, c.language).replace("%2", "f"),
                  QString::fromUtf8(c.text));
}

TEST(InterfaceLanguage, HelpIndexesListEachTopicOnceAndEveryTopicExists) {
    // Help pages are read from a folder beside the test program, not from the resources, so they
    // have to be there when the test runs.
    const QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    // Group 1 is the file without its fragment, group 2 the title: a link to "open.html#save"
    // titled "Saving" gives "open.html" and "Saving". Links within the index itself, which start
    // with "#", do not match.
    const QRegularExpression link(QStringLiteral("<a href=\"([^\"#]+)[^\"]*\">([^<]*)</a>"));
    for (ResLanguage language : kLanguages) {
        const QString folder = root + QString::fromLatin1(code(language)) + u'/';
        const QString index = readResource(folder + QStringLiteral("index.html"));
        ASSERT_FALSE(index.isEmpty()) << code(language);
        QStringList titles, files;
        for (auto it = link.globalMatch(index); it.hasNext();) {
            const auto m = it.next();
            EXPECT_FALSE(titles.contains(m.captured(2)))
                << code(language) << ": \"" << m.captured(2).toStdString() << "\" twice";
            // Fragments are already cut off, so two index entries that lead to different places in
            // one file count as a repetition.
            EXPECT_FALSE(files.contains(m.captured(1))) << m.captured(1).toStdString();
            titles << m.captured(2);
            files << m.captured(1);
            EXPECT_TRUE(QFile::exists(folder + m.captured(1)))
                << code(language) << "/" << m.captured(1).toStdString();
        }
        // Every topic the dialogs and commands open is there.
        for (const QString& line : readResource(folder + QStringLiteral("map.tsv")).split('\n')) {
            if (line.startsWith('#') || !line.contains('\t'))
                continue;
            // The second column names the topic as a file with an optional fragment. Only the file
            // is checked here; whether the anchor exists shows in the word counts of the command
            // test.
            const QString topic = line.section('\t', 1, 1).section('#', 0, 0).trimmed();
            EXPECT_TRUE(QFile::exists(folder + topic))
                << code(language) << "/" << topic.toStdString();
        }
    }
}

namespace {

// The words a reader sees in a piece of a help page.
int wordCount(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // A piece counts as a word if it contains a letter, so "12 - Datei öffnen" counts 2. Tags are
    // removed without leaving a blank, so words parted by nothing but a tag count as one.
    return int(html.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                   .filter(QRegularExpression(QStringLiteral("\\p{L}")))
                   .size());
}

// The part of a page a topic names: from the anchor to the next heading of
// the same or a higher level (the whole page without a fragment).
QString section(const QString& page, const QString& fragment) {
    if (fragment.isEmpty())
        return page;
    // An anchor that is not in the page gives an empty section. Its word count is 0, so a wrong
    // fragment in the map is reported along with the sections that are too short.
    const qsizetype anchor = page.indexOf("name=\"" + fragment + "\"");
    if (anchor < 0)
        return QString();
    // Searches backwards from the anchor for the heading it belongs to. The digit two characters
    // after the start, the 2 in "<h2", is that heading's level.
    const qsizetype heading =
        page.lastIndexOf(QRegularExpression(QStringLiteral("<h[1-6]")), anchor);
    const QString level = page.mid(heading + 2, 1);
    qsizetype end = page.size();
    const QRegularExpression next(QStringLiteral("<h([1-6])|</body>"));
    // Starting at the anchor leaves out the heading just found, which lies before it and would
    // otherwise end the section at once.
    for (auto it = next.globalMatch(page, anchor); it.hasNext();) {
        const auto m = it.next();
        // An empty group means </body>. Levels are single digits, so comparing them as strings is
        // sound: in a section of level 2 an <h3> is passed over, while the next <h2> or <h1> ends
        // it.
        if (m.captured(1).isEmpty() || m.captured(1) <= level) {
            end = m.capturedStart();
            break;
        }
    }
    return page.mid(anchor, end - anchor);
}

// Every command a user of any edition can reach: the entries of all menus
// and context menus, the buttons of all toolbars and the keys.
QList<int> everyCommand() {
    QList<int> ids;
    for (int edition : {0, 1, 2}) {
        for (int menu : {2, 183, 127, 128, 182, 255, 256})
            for (const bars::MenuRow& row : bars::MenuRows(menu, ResLanguage::English, edition))
                if (row.kind == bars::MenuRow::Command)
                    ids << row.id;
        for (const char* list : {"206", "227", "219", "212", "classic-main", "classic-standard",
                                 "classic-format", "classic-charmap"})
            ids << bars::ToolbarCommands(QString::fromLatin1(list), edition);
        // Key tables are asked for in each language because they may differ, whereas the English
        // menus suffice for the command ids.
        for (ResLanguage language : kLanguages)
            ids << bars::AcceleratorCommands(language, edition);
    }
    std::sort(ids.begin(), ids.end());
    // unique() drops only neighbouring duplicates, hence the sort before it: 5, 3, 5 becomes 3, 5,
    // 5 and then 3, 5.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

TEST(InterfaceLanguage, EveryCommandHasARealHelpSectionInEachLanguage) {
    const QList<int> commands = everyCommand();
    // Guards against command tables that yield little or nothing, with which the loop below would
    // pass without testing much.
    ASSERT_GT(commands.size(), 120);
    const QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    for (ResLanguage language : kLanguages) {
        const QString folder = root + QString::fromLatin1(code(language)) + u'/';
        QMap<quint32, QString> map;
        for (const QString& line : readResource(folder + QStringLiteral("map.tsv")).split('\n')) {
            if (line.startsWith('#') || !line.contains('\t'))
                continue;
            // Keys are hexadecimal, so the base must be given. The topic is trimmed because a
            // carriage return at the end of the line would otherwise become part of the fragment.
            map.insert(line.section('\t', 0, 0).toUInt(nullptr, 16),
                       line.section('\t', 1, 1).trimmed());
        }
        QStringList missing, stubs;
        for (int id : commands) {
            // Commands are filed in the map under their id plus 0x10000: command 100, which is
            // 0x64, is looked up as 0x10064. value() gives an empty topic for an absent key
            // without adding it.
            const QString topic = map.value(quint32(0x10000 + id));
            if (topic.isEmpty()) {
                missing << QString::number(id);
                continue;
            }
            // Splits the topic at "#" into file and fragment. Without a "#" the fragment is empty
            // and section() returns the whole page.
            const QString text =
                section(readResource(folder + topic.section('#', 0, 0)), topic.section('#', 1));
            // The limit is 40 words: a section of 39 is listed as a stub, one of 40 passes.
            if (wordCount(text) < 40)
                stubs
                    << QStringLiteral("%1 (%2: %3 words)").arg(id).arg(topic).arg(wordCount(text));
        }
        EXPECT_TRUE(missing.isEmpty())
            << code(language) << " has no help for " << missing.join(' ').toStdString();
        EXPECT_TRUE(stubs.isEmpty()) << code(language) << ": " << stubs.join("; ").toStdString();
        // Every topic a dialog, a menu or a command opens says something too.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString text = section(readResource(folder + it.value().section('#', 0, 0)),
                                         it.value().section('#', 1));
            EXPECT_GE(wordCount(text), 40)
                << code(language) << " 0x" << QString::number(it.key(), 16).toStdString() << " "
                << it.value().toStdString();
        }
    }
}

TEST(InterfaceLanguage, EveryHelpPageIsReachableFromTheIndexAndNoneIsAStub) {
    const QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    // The colon is excluded so that addresses with a scheme do not match. No closing quote is
    // required after ".html", so a link to "a.html#b" still counts as one to "a.html".
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)"));
    const QStringList english =
        QDir(root + QStringLiteral("en")).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(english.isEmpty());
    for (ResLanguage language : kLanguages) {
        const QString folder = root + QString::fromLatin1(code(language)) + u'/';
        const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        // entryList() sorts by name, so the joined lists are equal exactly when both folders hold
        // the same file names.
        EXPECT_EQ(pages.join(' ').toStdString(), english.join(' ').toStdString())
            << code(language) << ": not the same pages as in English";
        // Serves as both the queue and the set of pages seen. From the index, linking to a and b,
        // it grows to index, a, b; the links found in a are then appended behind b.
        QStringList reached{QStringLiteral("index.html")};
        // Runs by index and asks for the size anew each time, because the body appends to the
        // list. A range-based for would be left with invalid iterators.
        for (int i = 0; i < reached.size(); ++i)
            for (auto it = link.globalMatch(readResource(folder + reached[i])); it.hasNext();) {
                const QString target = it.next().captured(1);
                // Taking each target once is what ends the walk, since pages link back to one
                // another. It also means that a missing target is reported once, for the first
                // page that links to it.
                if (!reached.contains(target)) {
                    EXPECT_TRUE(QFile::exists(folder + target))
                        << code(language) << ": " << reached[i].toStdString() << " links to "
                        << target.toStdString();
                    // A target that does not exist is added as well. It later reads as an empty
                    // page and contributes no links.
                    reached << target;
                }
            }
        // Works from the folder listing, not from the links, and so finds pages that nothing leads
        // to.
        for (const QString& page : pages) {
            EXPECT_TRUE(reached.contains(page)) << code(language) << "/" << page.toStdString()
                                                << " is not reachable from the index";
            EXPECT_GE(wordCount(readResource(folder + page)), 40)
                << code(language) << "/" << page.toStdString();
        }
    }
}
