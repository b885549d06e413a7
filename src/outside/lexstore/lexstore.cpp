/*
 * Converts text between the two code pages with a pair of 256-byte lookup tables, built once on
 * first use from ICU's converters and only read afterwards. The in-place functions run each byte
 * through one table and count the losses. The Unicode functions also go through the decoded ANSI
 * characters, so both kinds agree on which characters survive.
 */
#include "outside/lexstore/lexstore.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstring>

namespace lexstore {
namespace {

using Table = std::array<unsigned char, 256>;

// Unicode of every byte of a code page; U+FFFD where the code page has no
// character for the byte.
std::array<UChar, 256> Decode(const char* name, bool* ok) {
    std::array<UChar, 256> out{};
    out.fill(0xFFFD);
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(name, &err);
    if (U_FAILURE(err) || !cnv) {
        *ok = false;
        for (int b = 0; b < 0x80; ++b) // ASCII is common to both
            out[b] = static_cast<UChar>(b);
        return out;
    }
    // Makes an unmapped byte an error instead of a substituted character, so its entry keeps the
    // U+FFFD filled in above.
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        UChar u[4];
        // ICU calls return at once when err already holds a failure, so without this reset one
        // unmapped byte would lose all the bytes after it.
        err = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cnv, u, 4, &in, 1, &err);
        if (U_SUCCESS(err) && n == 1)
            out[b] = u[0];
    }
    ucnv_close(cnv);
    return out;
}

struct Tables {
    Table ansiToOem{};
    Table oemToAnsi{};
    std::array<UChar, 256> ansiChars{};
    std::array<UChar, 256> oemChars{};
    // Decode only ever clears this flag, so one failed converter is enough to leave it false.
    bool ok = true;

    Tables() {
        ansiChars = Decode("windows-1252", &ok);
        oemChars = Decode("ibm-850", &ok);
        Build(ansiChars, oemChars, ansiToOem);
        Build(oemChars, ansiChars, oemToAnsi);
    }

    static bool IsControl(int b) { return b < 0x20 || b == 0x7F; }

    // Maps each byte of `from` to the byte of `to` that has the same
    // character. Control codes stay themselves whatever graphic meaning a
    // code page gives them, so that line ends, tabs and marker bytes survive.
    static void Build(const std::array<UChar, 256>& from, const std::array<UChar, 256>& to,
                      Table& table) {
        for (int b = 0; b < 256; ++b) {
            if (IsControl(b)) {
                table[b] = static_cast<unsigned char>(b);
                continue;
            }
            table[b] = '?';
            // Without this skip, two bytes that merely lack a character would match each other
            // through U+FFFD.
            if (from[b] == 0xFFFD)
                continue;
            for (int c = 0x20; c < 256; ++c) {
                if (!IsControl(c) && to[c] == from[b]) {
                    table[b] = static_cast<unsigned char>(c);
                    break;
                }
            }
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

int Apply(const Table& table, unsigned char* p, qsizetype n) {
    int lost = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        const unsigned char c = table[b];
        // A '?' in the input maps to itself and is no loss; only another byte that turned into '?'
        // counts.
        if (c == '?' && b != '?')
            ++lost;
        p[i] = c;
    }
    return lost;
}

} // namespace

int MyCharToOem(QByteArray& text) {
    return Apply(tables().ansiToOem, reinterpret_cast<unsigned char*>(text.data()), text.size());
}

int MyCharToOem(char* text) {
    if (!text)
        return 0;
    // Measuring once up front is enough: no non-zero byte maps to zero, so the terminator stays
    // where it was.
    return Apply(tables().ansiToOem, reinterpret_cast<unsigned char*>(text),
                 static_cast<qsizetype>(std::strlen(text)));
}

int MyOemToChar(QByteArray& text) {
    return Apply(tables().oemToAnsi, reinterpret_cast<unsigned char*>(text.data()), text.size());
}

int MyOemToChar(char* text) {
    if (!text)
        return 0;
    return Apply(tables().oemToAnsi, reinterpret_cast<unsigned char*>(text),
                 static_cast<qsizetype>(std::strlen(text)));
}

// Yields one byte per UTF-16 unit, so a character stored as a surrogate pair becomes two '?'. For
// example, U+00E9 is found at ANSI index 0xE9, and ansiToOem turns that into 0x82.
QByteArray TextToOem(const QString& text) {
    const Tables& t = tables();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        unsigned char b = '?';
        if (u < 0x20 || u == 0x7F) {
            b = static_cast<unsigned char>(u);
        } else {
            for (int c = 0x20; c < 256; ++c) {
                if (c != 0x7F && t.ansiChars[c] == u) {
                    b = t.ansiToOem[c];
                    break;
                }
            }
        }
        out.append(static_cast<char>(b));
    }
    return out;
}

QString OemToText(const QByteArray& bytes) {
    const Tables& t = tables();
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char b = t.oemToAnsi[static_cast<unsigned char>(c)];
        // Control codes keep their own value rather than the converter's reading of them, in line
        // with Build.
        out.append(Tables::IsControl(b) ? QChar(b) : QChar(t.ansiChars[b]));
    }
    return out;
}

bool Available() {
    return tables().ok;
}

} // namespace lexstore
