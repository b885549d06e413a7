// The library's settings dialog: for each language of the current pair its
// voice, voice variant, rate, pitch and volume, stored for the current
// translation direction in the speech options.
#include "outside/voicekit/voicekit.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace voicekit {

namespace {

// F1 help: the voice settings dialog's own page (dialog 172).
constexpr int kVoiceSettingsHelpContext = 0x20000 + 172;

// Tr hands these values to ResString as they are, so they must match the numbers of the string
// resources.
enum Text {
    Title = 64300,
    Voice = 64301,
    Variant = 64302,
    Rate = 64303,
    Pitch = 64304,
    Volume = 64305,
    Standard = 64306,
    Try = 64307,
    NoVariant = 64308,
};

// The dialog's texts in the interface language (a Windows language id).
QString Tr(int uiLanguage, int text) {
    // The interface language is converted only here; the rest of the dialog passes the Windows id
    // through unchanged.
    return lark::ResString(text, lark::ResLanguageFromLangId(uiLanguage));
}

// The name of a voice's language, for its group box.
QString LanguageName(int languageId, int uiLanguage) {
    switch (languageId) {
    case kGerman:
        return Tr(uiLanguage, lark::IDS_VOICE_GERMAN);
    case kEnglish:
        return Tr(uiLanguage, lark::IDS_VOICE_ENGLISH);
    case kFrench:
        return Tr(uiLanguage, lark::IDS_VOICE_FRENCH);
    case kSpanish:
        return Tr(uiLanguage, lark::IDS_VOICE_SPANISH);
    case kItalian:
        return Tr(uiLanguage, lark::IDS_VOICE_ITALIAN);
    case kDutch:
        return Tr(uiLanguage, lark::IDS_VOICE_DUTCH);
    default:
        return Tr(uiLanguage, Standard);
    }
}

// What the Try button says: the language's name in that language, so that
// each voice speaks a word of its own language.
QString SampleOf(int languageId) {
    switch (languageId) {
    case kGerman:
        return QStringLiteral("Deutsch");
    case kFrench:
        return QString::fromUtf8("Français");
    case kSpanish:
        return QString::fromUtf8("Español");
    case kItalian:
        return QStringLiteral("Italiano");
    case kDutch:
        return QStringLiteral("Nederlands");
    default:
        return QStringLiteral("English");
    }
}

// Holds one group of controls per language and remembers them in m_rows. Settings turns a row back
// into voice settings, both for the Try button and for Store, so what is heard is what OK would
// save. Trying a voice stores nothing.
class SettingsDialog : public QDialog {
public:
    SettingsDialog(int uiLanguage, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("VoicekitSettings"));
        setProperty("larkHelpContext", kVoiceSettingsHelpContext);
        setWindowTitle(Tr(uiLanguage, Title));
        auto* layout = new QVBoxLayout(this);
        QList<int> languages;
        // When both sides of the pair are the same language, one group is enough. Two would share
        // their object names, and Store would set that language twice, with the second group
        // overriding the first.
        for (int id : {Language1(), Language2()})
            if (!languages.contains(id))
                languages.append(id);
        for (int id : languages)
            layout->addWidget(MakeGroup(id, uiLanguage));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        // Bound to the dialog's own accepted signal, so saving works however the dialog is shown,
        // and Cancel leaves the stored settings as they were.
        connect(this, &QDialog::accepted, this, [this] { Store(); });
        // Wide enough for its title beside the title bar's icon and buttons,
        // in every language.
        setMinimumWidth(
            std::max(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + 120));
    }

private:
    // The controls belong to their group box through Qt's parent rule; a row only points at them
    // and must not delete them.
    struct Row {
        int language;
        QComboBox* voice;
        QComboBox* variant;
        QSpinBox* rate;
        QSpinBox* pitch;
        QSpinBox* volume;
    };

    QGroupBox* MakeGroup(int language, int uiLanguage) {
        const VoiceSettings current = CurrentSettings(language);
        // A stored voice is a base name with an optional variant after a plus sign: "de+f2" splits
        // into "de" and "f2", and plain "de" leaves the variant empty.
        const QString base = current.voice.section(QLatin1Char('+'), 0, 0);
        const QString variant = current.voice.section(QLatin1Char('+'), 1);
        auto* group = new QGroupBox(LanguageName(language, uiLanguage), this);
        auto* form = new QFormLayout(group);
        const QString suffix = QStringLiteral("_%1").arg(language);
        Row row{language,
                new QComboBox(group),
                new QComboBox(group),
                new QSpinBox(group),
                new QSpinBox(group),
                new QSpinBox(group)};
        row.voice->setObjectName("voice" + suffix);
        QStringList voices = VoicesOf(language);
        // A stored voice that is not in the list is put first so it can still be selected. Without
        // it setCurrentText would find no match, the box would stay on another voice, and OK would
        // save that one instead.
        if (voices.isEmpty() || !voices.contains(base))
            voices.prepend(base);
        row.voice->addItems(voices);
        row.voice->setCurrentText(base);
        row.variant->setObjectName("variant" + suffix);
        // The choice for no variant carries empty data. Settings reads the data and not the label,
        // so the translated label cannot end up in a voice name.
        row.variant->addItem(Tr(uiLanguage, NoVariant), QString());
        for (const QString& v : Variants())
            row.variant->addItem(v, v);
        // findData gives -1 for a variant that is not listed; the maximum turns this into 0, the
        // entry for no variant.
        row.variant->setCurrentIndex(std::max(0, row.variant->findData(variant)));
        row.rate->setObjectName("rate" + suffix);
        // The range has to come before the value: a new spin box ends at 99 and would cut a rate
        // of 175 down to that. A stored value outside the range is moved to its nearest end, so
        // 500 shows as 450, and OK then saves 450.
        row.rate->setRange(80, 450);
        row.rate->setValue(current.rate);
        row.pitch->setObjectName("pitch" + suffix);
        row.pitch->setRange(0, 99);
        row.pitch->setValue(current.pitch);
        row.volume->setObjectName("volume" + suffix);
        row.volume->setRange(0, 200);
        row.volume->setValue(current.volume);
        form->addRow(Tr(uiLanguage, Voice), row.voice);
        form->addRow(Tr(uiLanguage, Variant), row.variant);
        form->addRow(Tr(uiLanguage, Rate), row.rate);
        form->addRow(Tr(uiLanguage, Pitch), row.pitch);
        form->addRow(Tr(uiLanguage, Volume), row.volume);
        auto* tryButton = new QPushButton(Tr(uiLanguage, Try), group);
        tryButton->setObjectName("try" + suffix);
        form->addRow(QString(), tryButton);
        // The handler keeps the row's position, not a reference, because adding the next group may
        // move the vector's contents. The position is right only as long as this row is the next
        // one appended.
        const size_t index = m_rows.size();
        connect(tryButton, &QPushButton::clicked, this, [this, index] {
            voicekit_v_stopall();
            const Row& r = m_rows[index];
            const QString sample = SampleOf(r.language);
            // The sample speaks with the settings on screen, not the stored ones.
            SpeakWith(Settings(r), sample);
        });
        m_rows.push_back(row);
        return group;
    }

    // Reverses the split made in MakeGroup: base "de" with variant "f2" becomes "de+f2", and
    // without a variant no plus sign is added.
    static VoiceSettings Settings(const Row& row) {
        VoiceSettings s;
        s.voice = row.voice->currentText();
        const QString variant = row.variant->currentData().toString();
        if (!variant.isEmpty())
            s.voice += QLatin1Char('+') + variant;
        s.rate = row.rate->value();
        s.pitch = row.pitch->value();
        s.volume = row.volume->value();
        return s;
    }

    // Does nothing when there is no speech object. The direction is read at the moment of saving,
    // with 0 standing in when there are no options, and the settings are written out once after
    // all rows are set.
    void Store() {
        lksettings::CLKSpeech* speech = lksettings::InitSpeech({});
        if (!speech)
            return;
        lksettings::COptionen* options = lksettings::GetPOptionen();
        const int direction = options ? options->GetTransDir() : 0;
        for (const Row& row : m_rows)
            speech->SetVoice(direction, row.language, Settings(row));
        speech->WriteReg();
    }

    std::vector<Row> m_rows;
};

} // namespace

// The dialog is returned without being run, and it saves by itself when accepted. Without a
// parent, the caller has to delete it.
QWidget* CreateSettingsDialog(int languageId, QWidget* parent) {
    return new SettingsDialog(languageId, parent);
}

// Returns 1 for OK and 0 otherwise. The caller has nothing to save, since the dialog's accepted
// handler does that.
int voicekit_a_dogui(int languageId, int unused) {
    (void)unused;
    SettingsDialog dialog(languageId, QApplication::activeWindow());
    return lark::RunDialog(&dialog) == QDialog::Accepted ? 1 : 0;
}

} // namespace voicekit
