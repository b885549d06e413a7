// libFuzzer target: the sentence archive's exchange readers (TMX and the
// tab-separated form) on any bytes; pairs read, written as tab-separated
// text, read back to the same pairs.
#include "outside/recallpane/exchange.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* g_dir = nullptr;

bool SamePairs(const recallpane::ExchangeFile& a, const recallpane::ExchangeFile& b) {
    if (a.pairs.size() != b.pairs.size())
        return false;
    for (size_t i = 0; i < a.pairs.size(); ++i)
        if (a.pairs[i].source != b.pairs[i].source || a.pairs[i].target != b.pairs[i].target)
            return false;
    return true;
}

void CheckRoundTrip(const recallpane::ExchangeFile& read) {
    const QString back = g_dir->filePath(QStringLiteral("back.txt"));
    QString error;
    if (!recallpane::WriteTsv(back, read, &error))
        std::abort();
    recallpane::ExchangeFile again;
    if (!recallpane::ReadTsv(back, &again, &error) || !SamePairs(read, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // in memory where there is a tmpfs: each input is written, read and
    // written again, and a disk's fsync would take most of the time
    g_dir = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                ? new QTemporaryDir(QStringLiteral("/dev/shm/lark-tmx-fuzz-XXXXXX"))
                : new QTemporaryDir;
    return g_dir->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = g_dir->filePath(QStringLiteral("in.tmx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QString error;
    recallpane::ExchangeFile tmx;
    if (recallpane::ReadTmx(path, QString(), QString(), &tmx, &error))
        CheckRoundTrip(tmx);
    else if (error.isEmpty())
        std::abort();
    recallpane::ExchangeFile tsv;
    error.clear();
    if (recallpane::ReadTsv(path, &tsv, &error))
        CheckRoundTrip(tsv);
    else if (error.isEmpty())
        std::abort();
    return 0;
}
