/*
 * Checks how keys turn into display names and back, when a project or template needs saving, which
 * characters a name may keep, and how a result splits its unknown words. The name functions follow
 * the resource language, so their tests set English first. The saving test also leans on the
 * shared options library, which it closes before its first check and again at its end.
 */
#include "app/projekt.h"
#include "app/sent_info.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lark;

namespace {

TEST(Projekt, DisplayNamesAndKeysGoBothWays) {
    SetResourceLanguage(ResLanguage::English);
    EXPECT_EQ(CProjekt::GetListBoxName("PBrochure"), "Brochure (Project)");
    EXPECT_EQ(CProjekt::KeyFromListBoxName("Brochure (Project)"), "PBrochure");
    EXPECT_EQ(CProjekt::GetListBoxName("VManual"), "Manual (Template)");
    EXPECT_EQ(CProjekt::KeyFromListBoxName("Manual (Template)"), "VManual");
    // VCurrent has the template prefix but no display name, in either case, so callers must be
    // ready for an empty answer.
    EXPECT_EQ(CProjekt::GetListBoxName("VCurrent"), "");
    EXPECT_EQ(CProjekt::GetListBoxName("vcurrent"), "");
    EXPECT_EQ(CProjekt::GetListBoxName(""), "");
    EXPECT_EQ(CProjekt::GetPlainName("PBrochure"), "Brochure");
}

TEST(Projekt, BuiltInTemplatesAreRecognisedWithoutCase) {
    SetResourceLanguage(ResLanguage::English);
    EXPECT_TRUE(CProjekt::IsBuiltInTemplate("VManual"));
    EXPECT_TRUE(CProjekt::IsBuiltInTemplate("vdocumentation"));
    EXPECT_FALSE(CProjekt::IsBuiltInTemplate("VCurrent"));
    // The V prefix alone does not make a template built in.
    EXPECT_FALSE(CProjekt::IsBuiltInTemplate("VMyLetters"));
}

TEST(Projekt, KindAndSavingFollowTheKeysAndFlags) {
    // Options left open by an earlier test could report changes of their own and upset the first
    // checks.
    lksettings::_ExitOptionen();
    CProjekt p;
    EXPECT_FALSE(p.IsProject());
    p.m_strCurrentKey = "PWork";
    EXPECT_TRUE(p.IsProject());
    p.m_strChosenKey = "VLetter"; // the chosen key decides when there is one
    EXPECT_FALSE(p.IsProject());
    EXPECT_FALSE(p.NeedsSaving());
    p.SetTemplateChanged(true);
    EXPECT_TRUE(p.NeedsSaving());
    // The template flag set above is still on; it no longer counts once the chosen key names a
    // project.
    p.m_strChosenKey = "PWork";
    EXPECT_FALSE(p.NeedsSaving()); // a project asks its own flag
    p.SetProjectChanged(true);
    EXPECT_TRUE(p.NeedsSaving());
    // Changed settings in the options library always need saving.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarklite"),
                                        lksettings::QESstring("r"), {}, {}),
              nullptr);
    // A fresh object has no flag set, so the later true can come only from the options.
    CProjekt q;
    EXPECT_FALSE(q.NeedsSaving());
    lksettings::GetPOptionen()->ProjektChanged(true);
    EXPECT_TRUE(q.NeedsSaving());
    lksettings::_ExitOptionen();
}

TEST(Projekt, NameCheckRemovesEverythingOutsideTheAllowedSet) {
    // The count is in characters: ß, Ä, Ö and Ü make the 4 of the second case.
    const struct {
        QString in, out;
        int removed;
    } cases[] = {
        {"Two words!", "Twowords", 2},
        {QString::fromUtf8("Grüße-ÄÖÜ_äöü"), QString::fromUtf8("Grüe-_äöü"), 4},
        {"plain_name-1", "plain_name-1", 0},
    };
    for (const auto& c : cases) {
        QString name = c.in;
        EXPECT_EQ(CProjekt::RemoveInvalidNameCharacters(name), c.removed) << c.in.toStdString();
        EXPECT_EQ(name, c.out);
    }
}

TEST(SentInfo, StartsEmptyAndSplitsItsUnknownWords) {
    SentInfo s;
    EXPECT_EQ(s.flags, 0u);
    EXPECT_EQ(s.sourceField, 0);
    EXPECT_FALSE(s.HasError());
    // A separator follows the last word too and must not yield an empty third entry.
    s.unknownWords = QString("Haus") + SentInfo::kUnknownWordSeparator + "Boot" +
                     SentInfo::kUnknownWordSeparator;
    EXPECT_EQ(s.UnknownWordList(), (QStringList{"Haus", "Boot"}));
    s.flags = kResultError2 | kResultFromArchive;
    EXPECT_TRUE(s.HasError());
}

} // namespace
