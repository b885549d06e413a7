#include "outside/relay32/apertium_road.h"

#include "outside/relay32/morphology.h"
#include "outside/relay32/translator.h"
#include "platform/trace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace relay32 {
namespace apertium {
namespace {

// The pairs that serve a direction, one after the other ("eng-spa+spa-ita"
// goes through Spanish), empty when none does.
QString modeFor(const QString& source, const QString& target) {
    if (source != u"en")
        return {};
    if (target == u"es")
        return QStringLiteral("eng-spa");
    if (target == u"it")
        return QStringLiteral("eng-spa+spa-ita");
    if (target == u"fr")
        return QStringLiteral("eng-spa+es-fr");
    return {};
}

// The programs a mode may run. Anything else in a mode file is refused: the
// file decides which of these run with which data, nothing more.
const QSet<QString>& knownPrograms() {
    static const QSet<QString> programs = {"lt-proc",
                                           "apertium-tagger",
                                           "apertium-pretransfer",
                                           "apertium-transfer",
                                           "apertium-interchunk",
                                           "apertium-postchunk",
                                           "lrx-proc",
                                           "cg-proc",
                                           "apertium-posttransfer",
                                           "apertium-anaphora",
                                           "apertium-wblank-attach",
                                           "apertium-wblank-detach"};
    return programs;
}

// Programs that flush on NUL only when asked to.
bool takesNullFlush(const QString& program) {
    return program != u"apertium-wblank-attach" && program != u"apertium-wblank-detach";
}

QString findProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        const QFileInfo usr(QStringLiteral("/usr/bin/") + name);
        if (usr.isFile() && usr.isExecutable())
            path = usr.filePath();
    }
    return path;
}

// Words of one command of a mode line: blanks separate, single or double
// quotes group.
QStringList splitCommand(const QString& text) {
    QStringList out;
    QString word;
    bool any = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            any = true;
        } else if (c.isSpace()) {
            if (any || !word.isEmpty())
                out << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty())
        out << word;
    return out;
}

struct Road {
    std::mutex mutex;
    // The first pair's analyser on its own (where the mode opens with one),
    // then the rest of the programs: between the two the analysed units get
    // the places of their words.
    std::unique_ptr<Pipeline> analyser;
    std::unique_ptr<Pipeline> pipeline;
    bool missing = false;  // looked for and not usable: the own engine translates
    bool answered = false; // it answered a sentence once: a later failure is the sentence's
    QString reason;
};

struct Roads {
    std::mutex mutex;
    QString folder;
    int generation = 0;    // counts changes of the folder: sessions drop their pipelines
    QSet<QString> noticed; // modes whose missing notice was given
};

Roads& roads() {
    static Roads r;
    return r;
}

int folderGeneration() {
    Roads& r = roads();
    std::lock_guard lock(r.mutex);
    return r.generation;
}

} // namespace
} // namespace apertium

struct PairSession {
    std::mutex mutex;
    int generation = 0;
    std::map<QString, std::shared_ptr<apertium::Road>> roads;
};

namespace apertium {
namespace {

// The pipelines of callers without a translator of their own (the tests'
// and benches' engines).
PairSession& sharedSession() {
    static PairSession session;
    return session;
}

PairSession& sessionOf(const EngineSettings& settings) {
    return settings.pairs ? *settings.pairs : sharedSession();
}

std::shared_ptr<Road> roadFor(PairSession& session, const QString& mode) {
    const int generation = folderGeneration();
    std::lock_guard lock(session.mutex);
    if (session.generation != generation) {
        session.roads.clear();
        session.generation = generation;
    }
    auto& road = session.roads[mode];
    if (!road)
        road = std::make_shared<Road>();
    return road;
}

// Says once per pair that the own engine stands in for it: in the trace, on
// the error output and through the engine's host (a box in the program).
void noticeMissing(const QString& mode, const QString& reason, const QString& source,
                   const QString& target) {
    {
        Roads& r = roads();
        std::lock_guard lock(r.mutex);
        if (r.noticed.contains(mode))
            return;
        r.noticed.insert(mode);
    }
    const QString text = MissingNotice(source, target) + QStringLiteral("\n\n") + reason;
    lark::Trace("relay32: %s", qPrintable(text));
    qWarning("%s", qPrintable(text));
    detail::Notice(text);
}

// A morphological analyser: lt-proc with its data and no mode of another
// stage (bilingual look-up, generation, post-generation, ...).
bool isAnalyser(const Command& c) {
    if (QFileInfo(c.program).fileName() != u"lt-proc")
        return false;
    int data = 0;
    for (const QString& a : c.arguments) {
        if (!a.startsWith(u'-'))
            ++data;
        else if (a != u"-z" && a != u"-w" && a != u"-e" && a != u"-a")
            return false;
    }
    return data == 1;
}

// Starts the pipeline of a road's modes, the output of one pair going into
// the next; false with the reason when it cannot run.
bool startRoad(Road& road, const QString& modes) {
    const QString folder = DataFolder();
    std::vector<Command> commands;
    const QStringList names = modes.split(u'+');
    for (qsizetype i = 0; i < names.size(); ++i) {
        QFile file(
            QDir(folder).filePath(QStringLiteral("modes/") + names[i] + QStringLiteral(".mode")));
        if (!file.open(QIODevice::ReadOnly)) {
            road.reason = QStringLiteral("%1 cannot be read.").arg(file.fileName());
            return false;
        }
        // Only the last pair marks unknown words: a mark would be text to
        // the pair after it.
        QString error;
        auto part = PipelineFromMode(QString::fromUtf8(file.readAll()), folder, &error,
                                     i + 1 == names.size());
        if (part.empty()) {
            road.reason = error;
            return false;
        }
        commands.insert(commands.end(), part.begin(), part.end());
    }
    QString error;
    std::unique_ptr<Pipeline> analyser;
    if (isAnalyser(commands.front())) {
        analyser = std::make_unique<Pipeline>(std::vector<Command>{commands.front()});
        commands.erase(commands.begin());
        if (!analyser->start(&error)) {
            road.reason = error;
            return false;
        }
    }
    auto pipeline = std::make_unique<Pipeline>(std::move(commands));
    if (!pipeline->start(&error)) {
        road.reason = error;
        return false;
    }
    road.analyser = std::move(analyser);
    road.pipeline = std::move(pipeline);
    return true;
}

bool roadRunning(const Road& road) {
    return road.pipeline && road.pipeline->running() &&
           (!road.analyser || road.analyser->running());
}

// Stream escapes: the characters the pair's stream format reserves.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '[':
        case ']':
        case '^':
        case '$':
        case '@':
        case '/':
        case '<':
        case '>':
        case '{':
        case '}':
        case '*':
        case '#':
        case '~':
        case '|':
            out += u'\\';
            break;
        default:
            break;
        }
        out += c;
    }
    return out;
}

// The text an exempt run stands for in the stream: a word the pair does not
// know, so that it stays a word of its own and keeps its place.
constexpr const char* kExemptPlaceholder = "Zxqvjk";

} // namespace

void SetDataFolder(const QString& folder) {
    Roads& r = roads();
    std::lock_guard lock(r.mutex);
    r.folder = folder;
    ++r.generation;
    // The pairs are looked for afresh there: one missing there is told again.
    r.noticed.clear();
}

QString DataFolder() {
    {
        Roads& r = roads();
        std::lock_guard lock(r.mutex);
        if (!r.folder.isEmpty())
            return r.folder;
    }
    const QString env = qEnvironmentVariable("LARK_APERTIUM_DATA");
    return env.isEmpty() ? QStringLiteral("/usr/share/apertium") : env;
}

QString MissingNotice(const QString& source, const QString& target) {
    const auto name = [](const QString& code) {
        static const QHash<QString, QString> names = {
            {"en", "English"}, {"es", "Spanish"}, {"it", "Italian"}, {"fr", "French"}};
        return names.value(code, code);
    };
    const QString pairs = modeFor(source, target).replace(u'+', QStringLiteral(", "));
    const QString text = pairs.contains(u',')
                             ? QStringLiteral("The Apertium pairs for %1 into %2 (%3) are not "
                                              "installed or do not start.")
                             : QStringLiteral("The Apertium pair for %1 into %2 (%3) is not "
                                              "installed or does not start.");
    return text.arg(name(source), name(target), pairs) +
           QStringLiteral(" The workbench's own engine translates from %1 into %2.")
               .arg(name(source), name(target));
}

namespace {
bool availableIn(PairSession& session, const QString& source, const QString& target) {
    const QString mode = modeFor(source, target);
    if (mode.isEmpty())
        return false;
    const auto road = roadFor(session, mode);
    std::lock_guard lock(road->mutex);
    if (roadRunning(*road))
        return true;
    if (road->missing)
        return false;
    if (!startRoad(*road, mode)) {
        road->missing = true;
        noticeMissing(mode, road->reason, source, target);
        return false;
    }
    return true;
}
} // namespace

bool Available(const QString& source, const QString& target) {
    return availableIn(sharedSession(), source, target);
}

std::vector<Command> PipelineFromMode(const QString& modeText, const QString& dataFolder,
                                      QString* error, bool markUnknown) {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return std::vector<Command>{};
    };
    const QString root = QFileInfo(dataFolder).canonicalFilePath();
    if (root.isEmpty())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(dataFolder));
    std::vector<Command> out;
    int generator = -1;
    const QStringList parts = modeText.trimmed().split(u'|');
    for (const QString& part : parts) {
        const QStringList words = splitCommand(part);
        if (words.isEmpty())
            return fail(QStringLiteral("The mode has an empty command."));
        const QString& name = words.front();
        if (!knownPrograms().contains(name))
            return fail(QStringLiteral("The mode runs %1, which is not one of the pair's programs.")
                            .arg(name));
        Command c;
        c.program = findProgram(name);
        if (c.program.isEmpty())
            return fail(QStringLiteral("The program %1 is not installed.").arg(name));
        if (takesNullFlush(name))
            c.arguments << QStringLiteral("-z");
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString& w = words[i];
            if (w == u"$1") {
                // The generator: unknown words keep their mark, so that the
                // sentence record can list them.
                c.arguments << (markUnknown ? QStringLiteral("-g") : QStringLiteral("-n"));
                generator = int(out.size());
            } else if (w == u"$2" || w == u"-z") {
                continue;
            } else if (w.startsWith(u'-')) {
                if (w.size() < 2 ||
                    !std::all_of(w.begin() + 1, w.end(), [](QChar ch) { return ch.isLetter(); }))
                    return fail(QStringLiteral("The mode has an option %1 not understood.").arg(w));
                c.arguments << w;
            } else {
                const QFileInfo data(w);
                const QString path = data.canonicalFilePath();
                if (!data.isAbsolute() || path.isEmpty() || !data.isFile() ||
                    !path.startsWith(root + u'/'))
                    return fail(QStringLiteral("The mode's data file %1 is missing or lies "
                                               "outside %2.")
                                    .arg(w, dataFolder));
                c.arguments << path;
            }
        }
        out.push_back(std::move(c));
    }
    if (out.size() < 2 || generator < 1)
        return fail(QStringLiteral("The mode has no generator."));
    // The word-bound blanks (which carry the words' places) go through the
    // chunking stages only when attached after the analyser and detached
    // before the generator.
    for (const char* name : {"apertium-wblank-attach", "apertium-wblank-detach"})
        if (findProgram(QString::fromLatin1(name)).isEmpty())
            return fail(
                QStringLiteral("The program %1 is not installed.").arg(QLatin1String(name)));
    out.insert(out.begin() + generator,
               Command{findProgram(QStringLiteral("apertium-wblank-detach")), {}});
    out.insert(out.begin() + 1, Command{findProgram(QStringLiteral("apertium-wblank-attach")), {}});
    return out;
}

Pipeline::~Pipeline() {
    stop();
}

bool Pipeline::start(QString* error) {
    stop();
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        stop();
        return false;
    };
    // A socket for our end of the input: a write to a dead pipeline then
    // gives an error instead of a SIGPIPE that would end the program.
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
        return fail(QStringLiteral("No socket for the pipeline: %1").arg(qt_error_string(errno)));
    m_in = sv[0];
    int childIn = sv[1];
    for (const Command& c : m_commands) {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) {
            ::close(childIn);
            return fail(QStringLiteral("No pipe for the pipeline: %1").arg(qt_error_string(errno)));
        }
        std::vector<QByteArray> args;
        args.push_back(QFile::encodeName(c.program));
        for (const QString& a : c.arguments)
            args.push_back(QFile::encodeName(a));
        std::vector<char*> argv;
        for (QByteArray& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, childIn, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, p[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc =
            ::posix_spawn(&pid, args.front().constData(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(childIn);
        ::close(p[1]);
        childIn = p[0];
        if (rc != 0) {
            ::close(childIn);
            return fail(
                QStringLiteral("%1 does not start: %2").arg(c.program, qt_error_string(rc)));
        }
        m_pids.push_back(pid);
    }
    m_out = childIn;
    m_pending.clear();
    m_answered = false;
    return true;
}

void Pipeline::stop() {
    if (m_in >= 0)
        ::close(m_in);
    if (m_out >= 0)
        ::close(m_out);
    m_in = m_out = -1;
    for (pid_t pid : m_pids)
        ::kill(pid, SIGKILL); // nothing of theirs needs saving; a hung one must go too
    for (pid_t pid : m_pids)
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    m_pids.clear();
    m_pending.clear();
}

std::optional<QByteArray> Pipeline::run(const QByteArray& stream, int timeoutMs) {
    auto answers = runMany({stream}, timeoutMs);
    if (!answers)
        return std::nullopt;
    return std::move(answers->front());
}

std::optional<std::vector<QByteArray>> Pipeline::runMany(const std::vector<QByteArray>& streams,
                                                         int timeoutMs) {
    if (!running())
        return std::nullopt;
    // The programs speak only when asked: anything they give before that is
    // what a dying one flushed (a program whose input ended writes a last
    // NUL). Taken as an answer, it would be the next sentence's.
    pollfd unasked = {m_out, POLLIN, 0};
    if (!m_pending.isEmpty() || ::poll(&unasked, 1, 0) != 0) {
        stop();
        return std::nullopt;
    }
    QByteArray data;
    for (const QByteArray& s : streams) {
        data += s;
        data.append('\0');
    }
    std::vector<QByteArray> answers;
    answers.reserve(streams.size());
    qsizetype written = 0;
    QElapsedTimer quiet; // since the pipeline last took or gave anything
    quiet.start();
    // Reads while it writes: the answers of the first streams come while the
    // later ones still go in, and a long answer never blocks the input.
    for (;;) {
        for (qsizetype end;
             answers.size() < streams.size() && (end = m_pending.indexOf('\0')) >= 0;) {
            // The same flush arriving after the question: no stream of text
            // has an empty answer.
            if (end == 0 && !streams[answers.size()].isEmpty()) {
                stop();
                return std::nullopt;
            }
            answers.push_back(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
        if (answers.size() == streams.size() && written == data.size()) {
            m_answered = true;
            return answers;
        }
        const qint64 left = timeoutMs - quiet.elapsed();
        if (left <= 0)
            break;
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_in, POLLOUT, 0}};
        const int n = ::poll(fds, written < data.size() ? 2 : 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (written < data.size() && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t w = ::send(m_in, data.constData() + written,
                                     size_t(data.size() - written), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w < 0 && errno != EINTR && errno != EAGAIN)
                break;
            if (w > 0) {
                written += w;
                quiet.restart();
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[65536];
            const ssize_t r = ::read(m_out, buffer, sizeof buffer);
            if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN))
                break; // the last program ended
            if (r > 0) {
                m_pending.append(buffer, r);
                quiet.restart();
            }
        }
    }
    stop();
    return std::nullopt;
}

QByteArray StreamFor(const Analysis& a) {
    QString s;
    // A NUL ends a sentence in the stream: one inside the text is a blank.
    const auto clean = [](QString text) { return escaped(text.replace(QChar(0), u' ')); };
    const auto& tokens = a.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.marker)
            continue;
        if (t.exempt) {
            s += QStringLiteral("[[e:%1]]%2[[/]]").arg(i).arg(QLatin1String(kExemptPlaceholder));
            while (i + 1 < tokens.size() && tokens[i + 1].exempt && !tokens[i + 1].marker)
                ++i;
            continue;
        }
        switch (t.kind) {
        case Token::Tag:
            break; // put back beside its word afterwards
        case Token::Word:
        case Token::Number:
            s += QStringLiteral("[[t:%1]]").arg(i) + clean(t.text) + QStringLiteral("[[/]]");
            break;
        default:
            // The pair's stages drop a "~" between words even when escaped;
            // in a superblank it goes through as it stands.
            if (t.text.contains(u'~'))
                s += u'[' + clean(t.text) + u']';
            else
                s += clean(t.text);
            break;
        }
    }
    // A closing superblank: the analyser keeps a final full stop only when
    // something follows it.
    s += QStringLiteral("[]");
    return s.toUtf8();
}

PlainStream PlainStreamFor(const Analysis& a, const EngineSettings& settings, const QString& source,
                           const QString& target) {
    PlainStream out;
    QString s;
    const auto& tokens = a.tokens;
    // The tokens of the words whose reading the user decided: they stay
    // units of their own, which the analyser joins to nothing.
    std::vector<bool> keepApart(tokens.size(), false);
    for (const WordChoice& w : a.words)
        if (!w.unknown && !w.senses.isEmpty() &&
            (w.asWritten || settings.preferred.contains(w.base)))
            for (int t = w.firstToken; t <= w.lastToken && t < int(tokens.size()); ++t)
                keepApart[size_t(t)] = true;
    const auto plain = [&](const QString& text, int token) {
        const QString clean = QString(text).replace(QChar(0), u' ');
        s += escaped(clean);
        out.text += clean;
        out.tokenAt.insert(out.tokenAt.end(), size_t(clean.size()), token);
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.marker)
            continue;
        if (t.exempt) {
            const size_t first = i;
            while (i + 1 < tokens.size() && tokens[i + 1].exempt && !tokens[i + 1].marker)
                ++i;
            // A month the engine named itself stands as the source's month,
            // so that the pair builds the date around it ("el 3 de mayo");
            // any other kept text is a word the pair does not know.
            QString stand = QLatin1String(kExemptPlaceholder);
            if (i == first && t.kind == Token::Word && (first == 0 || !tokens[first - 1].marker))
                if (const QString month = MonthName(target, source, t.text); !month.isEmpty())
                    stand = month;
            s += QStringLiteral("[[e:%1]]%2[[/]]").arg(first).arg(escaped(stand));
            continue;
        }
        switch (t.kind) {
        case Token::Tag:
            break; // put back beside its word afterwards
        case Token::Word:
        case Token::Number:
            if (keepApart[i])
                s += QStringLiteral("[[t:%1]]").arg(i) +
                     escaped(QString(t.text).replace(QChar(0), u' ')) + QStringLiteral("[[/]]");
            else
                plain(t.text, int(i));
            break;
        default:
            if (t.text.contains(u'~'))
                s += u'[' + escaped(QString(t.text).replace(QChar(0), u' ')) + u']';
            else
                plain(t.text, -1);
            break;
        }
    }
    s += QStringLiteral("[]");
    out.stream = s.toUtf8();
    return out;
}

QByteArray BindAnalysed(const PlainStream& plain, const QByteArray& analysed) {
    const QString s = QString::fromUtf8(analysed);
    const QString& text = plain.text;
    QString out;
    out.reserve(s.size() + s.size() / 2);
    qsizetype pos = 0; // in plain.text
    const qsizetype n = s.size();
    // The end of the run opened at i and closed by an unescaped `close`.
    const auto runEnd = [&](qsizetype i, QChar close) {
        for (++i; i < n; ++i) {
            if (s.at(i) == u'\\')
                ++i;
            else if (s.at(i) == close)
                return i + 1;
        }
        return n;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < n) {
            // An escaped character of the text between units.
            if (pos < text.size() && text.at(pos) == s.at(i + 1))
                ++pos;
            out += s.mid(i, 2);
            i += 2;
        } else if (c == u'[' && i + 1 < n && s.at(i + 1) == u'[') {
            // A unit bound before the analyser (exempt text, a word kept
            // apart) goes as it came: its text is not in the plain text.
            const qsizetype close = s.indexOf(QStringLiteral("[[/]]"), i + 2);
            const qsizetype end = close < 0 ? n : close + 5;
            out += s.mid(i, end - i);
            i = end;
        } else if (c == u'[') {
            const qsizetype end = runEnd(i, u']');
            out += s.mid(i, end - i);
            i = end;
        } else if (c == u'^') {
            const qsizetype end = runEnd(i, u'$');
            // The unit's surface form: its text up to the first reading.
            QString surface;
            for (qsizetype j = i + 1; j < end - 1; ++j) {
                const QChar d = s.at(j);
                if (d == u'/' || d == u'$')
                    break;
                if (d == u'\\' && j + 1 < end)
                    surface += s.at(++j);
                else
                    surface += d;
            }
            qsizetype at =
                text.mid(pos, surface.size()) == surface ? pos : text.indexOf(surface, pos);
            std::vector<int> anchors;
            if (at >= 0 && !surface.isEmpty()) {
                for (qsizetype k = at; k < at + surface.size(); ++k)
                    if (const int t = plain.tokenAt[size_t(k)];
                        t >= 0 && std::find(anchors.begin(), anchors.end(), t) == anchors.end())
                        anchors.push_back(t);
                pos = at + surface.size();
            }
            if (anchors.empty()) {
                out += s.mid(i, end - i);
            } else {
                QStringList marks;
                for (int t : anchors)
                    marks << QStringLiteral("t:%1").arg(t);
                out += QStringLiteral("[[") + marks.join(QStringLiteral("; ")) +
                       QStringLiteral("]]") + s.mid(i, end - i) + QStringLiteral("[[/]]");
            }
            i = end;
        } else {
            if (pos < text.size() && text.at(pos) == c)
                ++pos;
            out += c;
            ++i;
        }
    }
    return out.toUtf8();
}

namespace {

// One piece of the answer: text between the units, or a unit with the token
// indexes of its word-bound blank.
struct Piece {
    bool unit = false;
    QString text;
    std::vector<int> anchors;
    bool exempt = false;
};

std::vector<Piece> parseAnswer(const QString& s) {
    std::vector<Piece> out;
    QString plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            out.push_back({false, plain, {}, false});
        plain.clear();
    };
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < n) {
            plain += s.at(i + 1);
            i += 2;
        } else if (c == u'[' && i + 1 < n && s.at(i + 1) == u'[') {
            const qsizetype close = s.indexOf(QStringLiteral("]]"), i + 2);
            if (close < 0) {
                plain += s.mid(i);
                break;
            }
            const QString inside = s.mid(i + 2, close - i - 2);
            i = close + 2;
            if (inside == u"/")
                continue; // a stray end mark
            Piece p;
            p.unit = true;
            for (QString item : inside.split(u';')) {
                item = item.trimmed();
                if (item.size() > 2 && (item.startsWith(u"t:") || item.startsWith(u"e:"))) {
                    bool ok = false;
                    const int index = item.mid(2).toInt(&ok);
                    if (ok) {
                        p.anchors.push_back(index);
                        p.exempt = p.exempt || item.at(0) == u'e';
                    }
                }
            }
            // The unit's text runs to its end mark.
            while (i < n) {
                if (s.at(i) == u'\\' && i + 1 < n) {
                    p.text += s.at(i + 1);
                    i += 2;
                } else if (s.mid(i, 5) == u"[[/]]") {
                    i += 5;
                    break;
                } else if (s.mid(i, 2) == u"[[") {
                    break; // the next unit begins: this one had no end mark
                } else {
                    p.text += s.at(i++);
                }
            }
            flush();
            if (p.anchors.empty())
                plain += p.text;
            else
                out.push_back(std::move(p));
        } else if (c == u'[') {
            // A superblank: its text goes as it stands.
            ++i;
            while (i < n && s.at(i) != u']') {
                if (s.at(i) == u'\\' && i + 1 < n)
                    ++i;
                plain += s.at(i++);
            }
            ++i;
        } else {
            plain += c;
            ++i;
        }
    }
    flush();
    return out;
}

QString withFirstCase(const QString& text, bool upper) {
    if (text.isEmpty())
        return text;
    return (upper ? text.left(1).toUpper() : text.left(1).toLower()) + text.mid(1);
}

bool startsUpper(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter())
            return c.isUpper();
    return false;
}

bool allUpper(const QString& text) {
    int letters = 0;
    for (const QChar c : text)
        if (c.isLetter()) {
            if (!c.isUpper())
                return false;
            ++letters;
        }
    return letters > 1;
}

} // namespace

Analysis AnalysisFromAnswer(const Analysis& own, const QByteArray& answer,
                            const EngineSettings& settings) {
    const std::vector<Piece> pieces = parseAnswer(QString::fromUtf8(answer));
    const auto& src = own.tokens;
    const int tokenCount = int(src.size());

    // The own word of each source token, and which tokens anchor units.
    std::vector<int> wordOf(size_t(tokenCount), -1);
    for (int k = 0; k < int(own.words.size()); ++k)
        for (int t = own.words[size_t(k)].firstToken;
             t <= own.words[size_t(k)].lastToken && t < tokenCount; ++t)
            wordOf[size_t(t)] = k;
    std::vector<bool> anchor(size_t(tokenCount), false);
    for (int i = 0; i < tokenCount; ++i) {
        const Token& t = src[size_t(i)];
        if (t.marker)
            continue;
        if (t.exempt)
            anchor[size_t(i)] = i == 0 || !src[size_t(i) - 1].exempt || src[size_t(i) - 1].marker;
        else
            anchor[size_t(i)] = t.kind == Token::Word || t.kind == Token::Number;
    }
    // The first and last piece of each anchor in the answer.
    std::map<int, std::pair<int, int>> seen;
    for (int p = 0; p < int(pieces.size()); ++p)
        for (int a : pieces[size_t(p)].anchors)
            if (a >= 0 && a < tokenCount) {
                auto [it, fresh] = seen.try_emplace(a, p, p);
                if (!fresh)
                    it->second.second = p;
            }

    // Formatting tags go with their words: an opening tag before the word
    // after it, a closing tag after the word before it; a word the pair
    // dropped hands its tags to the next word that came through.
    std::map<int, QStringList> before, after; // piece index -> tags
    QStringList leading, trailing;
    for (int i = 0; i < tokenCount; ++i) {
        const Token& t = src[size_t(i)];
        if (t.kind != Token::Tag || t.exempt || t.marker)
            continue;
        const bool opening = !t.text.startsWith(QStringLiteral("</"));
        int placed = -1;
        if (opening) {
            for (int j = i + 1; j < tokenCount && placed < 0; ++j)
                if (anchor[size_t(j)] && seen.count(j))
                    placed = seen[j].first;
            if (placed < 0)
                trailing << t.text;
            else
                before[placed] << t.text;
        } else {
            for (int j = i - 1; j >= 0 && placed < 0; --j)
                if (anchor[size_t(j)] && seen.count(j))
                    placed = seen[j].second;
            if (placed < 0)
                leading.prepend(t.text);
            else
                after[placed] << t.text;
        }
    }

    // Each own word is rendered by the last unit that came from it (its
    // head: the noun after the article the pair put in, the participle
    // after its auxiliary).
    std::vector<int> headOf(pieces.size(), -1);
    std::vector<int> headPiece(own.words.size(), -1);
    for (int p = 0; p < int(pieces.size()); ++p)
        for (int a : pieces[size_t(p)].anchors)
            if (a >= 0 && a < tokenCount && wordOf[size_t(a)] >= 0 && !pieces[size_t(p)].exempt)
                headPiece[size_t(wordOf[size_t(a)])] = p;
    // A unit that stands for several own words ("La casa", "di Xyzzy") is
    // the head of the content word or the unknown word among them.
    const auto content = [&](int k) {
        const WordChoice& w = own.words[size_t(k)];
        return w.unknown ||
               (w.pos & (lexfmt::PosNoun | lexfmt::PosVerb | lexfmt::PosAdj | lexfmt::PosAdv)) != 0;
    };
    for (int k = 0; k < int(own.words.size()); ++k)
        if (const int p = headPiece[size_t(k)];
            p >= 0 && (headOf[size_t(p)] < 0 || (!content(headOf[size_t(p)]) && content(k))))
            headOf[size_t(p)] = k;

    // The own words whose reading the user decided: an entry of the user's
    // dictionaries, or the alternative chosen for the sentence.
    auto userReading = [&](const WordChoice& w) {
        return !w.unknown && !w.senses.isEmpty() &&
               (w.asWritten || settings.preferred.contains(w.base));
    };

    Analysis out;
    out.status = own.status;
    out.compounds = own.compounds;
    int offset = 0;
    auto push = [&](Token t) {
        t.start = offset;
        offset += int(t.text.size());
        out.tokens.push_back(std::move(t));
    };
    auto pushText = [&](const QString& text) {
        for (Token t : Tokenise(text))
            push(std::move(t));
    };
    auto addUnknown = [&](const QString& w) {
        if (!w.isEmpty() && !out.unknown.contains(w))
            out.unknown << w;
    };
    // Whether the last thing written, blanks and tags aside, is a word.
    auto afterWord = [&] {
        for (auto it = out.tokens.rbegin(); it != out.tokens.rend(); ++it)
            if (it->kind != Token::Space && it->kind != Token::Tag)
                return it->kind == Token::Word || it->kind == Token::Number;
        return false;
    };
    for (const QString& tag : leading)
        push({Token::Tag, tag});
    bool atStart = true;   // no word written yet: the sentence begins here
    bool eatSpace = false; // a dropped unit opened the sentence: no blank before the next
    // A word the pair leaves out (the subject pronoun of a Spanish verb)
    // leaves both its blanks behind: unless the sentence itself has such
    // blanks, a run of them is one blank, and none opens the sentence.
    bool doubleBlanks = false, leadingBlank = false;
    for (int i = 0; i < tokenCount; ++i) {
        const Token& t = src[size_t(i)];
        if (t.kind == Token::Space && t.text.contains(QStringLiteral("  ")))
            doubleBlanks = true;
        if (t.kind == Token::Space && i > 0 && src[size_t(i) - 1].kind == Token::Space)
            doubleBlanks = true;
    }
    for (int i = 0; i < tokenCount && src[size_t(i)].kind != Token::Word &&
                    src[size_t(i)].kind != Token::Number;
         ++i)
        if (src[size_t(i)].kind == Token::Space)
            leadingBlank = true;
    for (int p = 0; p < int(pieces.size()); ++p) {
        const Piece& piece = pieces[size_t(p)];
        if (!piece.unit) {
            QString text = piece.text;
            if (!doubleBlanks) {
                while (text.contains(QStringLiteral("  ")))
                    text.replace(QStringLiteral("  "), QStringLiteral(" "));
                const bool blankBefore =
                    !out.tokens.empty() && out.tokens.back().kind == Token::Space;
                while ((blankBefore || (atStart && !leadingBlank)) && text.startsWith(u' '))
                    text.remove(0, 1);
            }
            while (eatSpace && !text.isEmpty() && text.at(0) == u' ')
                text.remove(0, 1);
            eatSpace = false;
            pushText(text);
            atStart = atStart && std::none_of(text.begin(), text.end(),
                                              [](QChar ch) { return ch.isLetterOrNumber(); });
            continue;
        }
        eatSpace = false;
        for (const QString& tag : before[p])
            push({Token::Tag, tag});
        if (piece.exempt) {
            // The text the user kept from translation, as written.
            const int first = piece.anchors.front();
            QString kept;
            for (int t = first; t < tokenCount && src[size_t(t)].exempt && !src[size_t(t)].marker;
                 ++t)
                kept += src[size_t(t)].text;
            pushText(kept);
            atStart = atStart && kept.trimmed().isEmpty();
        } else {
            // The marks of unknown words ("*"), failed generation ("#") and
            // transfer faults ("@") open a word; a unit may hold several.
            QString text;
            QStringList marked;
            for (qsizetype i = 0; i < piece.text.size(); ++i) {
                const QChar ch = piece.text.at(i);
                const bool opens = i == 0 || piece.text.at(i - 1).isSpace();
                if (opens && (ch == u'*' || ch == u'#' || ch == u'@')) {
                    if (ch == u'*') {
                        qsizetype end = i + 1;
                        while (end < piece.text.size() && !piece.text.at(end).isSpace())
                            ++end;
                        marked << piece.text.mid(i + 1, end - i - 1);
                    }
                    continue;
                }
                text += ch;
            }
            // A unit that is one unknown word as a whole is the own word
            // unknown; in a longer unit its unknown words are listed.
            bool unknown = marked.size() == 1 && marked.front() == text;
            const int k = headOf[size_t(p)];
            // A unit of a user's phrase that is not its head goes: the head
            // carries the whole reading.
            bool dropped = false;
            for (int a : piece.anchors)
                if (k < 0 && a >= 0 && a < tokenCount && wordOf[size_t(a)] >= 0) {
                    const WordChoice& w = own.words[size_t(wordOf[size_t(a)])];
                    dropped = userReading(w) && w.lastToken > w.firstToken;
                }
            if (dropped) {
                if (!out.tokens.empty() && out.tokens.back().kind == Token::Space) {
                    offset -= int(out.tokens.back().text.size());
                    out.tokens.pop_back();
                } else {
                    eatSpace = true;
                }
            } else if (k < 0) {
                for (const QString& m : marked)
                    addUnknown(m);
                pushText(text);
            } else {
                const WordChoice& w = own.words[size_t(k)];
                // A unit the pair made of several own words ("La casa"): the
                // last word is the head's, the ones before it go as they
                // stand. A unit of one own phrase stays whole, and so does
                // a phrase of the pair's own of several content words
                // ("take place" -> "tener lugar"), whose words no own
                // reading stands for.
                std::vector<int> ownWords;
                for (int a : piece.anchors)
                    if (a >= 0 && a < tokenCount && wordOf[size_t(a)] >= 0 &&
                        std::find(ownWords.begin(), ownWords.end(), wordOf[size_t(a)]) ==
                            ownWords.end())
                        ownWords.push_back(wordOf[size_t(a)]);
                const bool severalWords = ownWords.size() > 1;
                const bool pairPhrase =
                    std::count_if(ownWords.begin(), ownWords.end(), content) > 1;
                if (const qsizetype space = text.lastIndexOf(u' ');
                    severalWords && !pairPhrase && space > 0 && space + 1 < text.size()) {
                    pushText(text.left(space + 1));
                    text = text.mid(space + 1);
                    unknown = marked.size() == 1 && marked.front() == text;
                }
                // The pair writes a capital where a sentence would begin
                // after words it does not know; inside the sentence a word
                // the source writes small stays small.
                if (!atStart && afterWord() && !w.initial && startsUpper(text) &&
                    !startsUpper(w.source) && !allUpper(text))
                    text = withFirstCase(text, false);
                const bool upper = startsUpper(text);
                WordChoice c;
                c.source = w.source;
                c.base = w.base;
                c.pos = w.pos;
                c.entryPos = w.entryPos;
                c.initial = atStart;
                c.asWritten = w.asWritten;
                // The own readings, in the case of this place: a capital the
                // own engine gave only for the start of the sentence goes.
                QStringList readings;
                std::vector<int> subjects;
                const bool shout = allUpper(w.source);
                for (qsizetype i = 0; i < w.senses.size(); ++i) {
                    QString r = w.senses[i];
                    if (w.initial && !shout && !upper)
                        r = withFirstCase(r, false);
                    else if (upper && !shout)
                        r = withFirstCase(r, true);
                    readings << r;
                    subjects.push_back(i < qsizetype(w.subjects.size()) ? w.subjects[size_t(i)]
                                                                        : 0);
                }
                if (userReading(w)) {
                    text = readings.front();
                    unknown = false;
                    marked.clear();
                }
                if (!unknown)
                    for (const QString& m : marked)
                        addUnknown(m);
                if (unknown) {
                    c.unknown = true;
                    c.source = text;
                    c.senses << text;
                    c.subjects.push_back(0);
                    addUnknown(text); // as written: the pair passes it on unchanged
                } else {
                    c.senses << text;
                    c.subjects.push_back(userReading(w) ? subjects.front() : 0);
                    // The other readings of a content word, for its group; an
                    // inflected form of the pair's own word is no other
                    // reading, and articles and the like agree as the pair
                    // made them.
                    const bool content = w.pos & (lexfmt::PosNoun | lexfmt::PosVerb |
                                                  lexfmt::PosAdj | lexfmt::PosAdv);
                    for (qsizetype i = 0;
                         i < readings.size() && !w.unknown && content && !pairPhrase; ++i) {
                        const QString& r = readings[i];
                        const bool same = r.compare(text, Qt::CaseInsensitive) == 0 ||
                                          (text.startsWith(r, Qt::CaseInsensitive) &&
                                           text.size() - r.size() <= 2 && r.size() >= 3);
                        if (!same && !c.senses.contains(r, Qt::CaseInsensitive)) {
                            c.senses << r;
                            c.subjects.push_back(subjects[size_t(i)]);
                        }
                    }
                }
                c.firstToken = int(out.tokens.size());
                pushText(text);
                c.lastToken = int(out.tokens.size()) - 1;
                if (c.lastToken >= c.firstToken)
                    out.words.push_back(std::move(c));
            }
            atStart = atStart && text.trimmed().isEmpty();
        }
        for (const QString& tag : after[p])
            push({Token::Tag, tag});
    }
    for (const QString& tag : trailing)
        push({Token::Tag, tag});

    // A pair of tags the reordering turned round ("</hp1> ... <hp1>") is
    // put the right way again.
    QHash<QString, int> openAt;
    for (int i = 0; i < int(out.tokens.size()); ++i) {
        Token& t = out.tokens[size_t(i)];
        if (t.kind == Token::Tag && !t.text.startsWith(QStringLiteral("</")))
            openAt.insert(t.text.mid(1), i);
    }
    for (int i = 0; i < int(out.tokens.size()); ++i) {
        Token& t = out.tokens[size_t(i)];
        if (t.kind != Token::Tag || !t.text.startsWith(QStringLiteral("</")))
            continue;
        const auto it = openAt.find(t.text.mid(2));
        if (it != openAt.end() && it.value() > i)
            std::swap(t.text, out.tokens[size_t(it.value())].text);
    }
    return out;
}

namespace {

// Streams through one pipeline: several go as one stream with a superblank
// between them, which the programs pass through in its place, so that each
// program works on them in one go instead of flushing after every sentence;
// where the answer does not split into as many, each goes alone. Nothing
// when a program died or went quiet.
std::optional<std::vector<QByteArray>>
runJoined(Pipeline& pipeline, const std::vector<QByteArray>& streams, int timeoutMs) {
    if (streams.size() > 1) {
        static const QByteArray separator = QByteArrayLiteral("[lark-sentence]");
        QByteArray stream;
        for (const QByteArray& one : streams)
            stream += (stream.isEmpty() ? QByteArray() : separator) + one;
        const auto joined = pipeline.run(stream, timeoutMs);
        if (!joined)
            return std::nullopt;
        std::vector<QByteArray> split;
        qsizetype from = 0;
        for (qsizetype at; (at = joined->indexOf(separator, from)) >= 0;
             from = at + separator.size())
            split.push_back(joined->mid(from, at - from));
        split.push_back(joined->mid(from));
        if (split.size() == streams.size())
            return split;
    }
    return pipeline.runMany(streams, timeoutMs);
}

// The pair's answers to the own analyses, through the road's programs,
// started where they are not running: the analyser first where the road
// has one of its own, the units it found bound to their words, then the
// rest. Nothing when the pair cannot translate them (the own translations
// stand).
std::optional<std::vector<QByteArray>> throughRoad(PairSession& session, const QString& source,
                                                   const QString& target,
                                                   const std::vector<Analysis*>& analyses,
                                                   const EngineSettings& settings) {
    const QString mode = modeFor(source, target);
    if (!availableIn(session, source, target))
        return std::nullopt;
    const auto road = roadFor(session, mode);
    std::lock_guard lock(road->mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!roadRunning(*road)) {
            if (road->missing)
                return std::nullopt;
            if (!startRoad(*road, mode)) {
                // It ran before and no longer starts: the own engine
                // translates from here on.
                road->missing = true;
                road->analyser.reset();
                road->pipeline.reset();
                noticeMissing(mode, road->reason, source, target);
                return std::nullopt;
            }
        }
        // The first answer of programs just started waits for them to load
        // their data, also when they ran before and died.
        const auto timeout = [](const Pipeline& p) { return p.answered() ? 5000 : 10000; };
        std::optional<std::vector<QByteArray>> answers;
        std::vector<QByteArray> streams;
        if (road->analyser) {
            std::vector<PlainStream> plain;
            for (const Analysis* a : analyses) {
                plain.push_back(PlainStreamFor(*a, settings, source, target));
                streams.push_back(plain.back().stream);
            }
            if (const auto analysed =
                    runJoined(*road->analyser, streams, timeout(*road->analyser))) {
                for (size_t i = 0; i < plain.size(); ++i)
                    streams[i] = BindAnalysed(plain[i], (*analysed)[i]);
                answers = runJoined(*road->pipeline, streams, timeout(*road->pipeline));
            }
        } else {
            for (const Analysis* a : analyses)
                streams.push_back(StreamFor(*a));
            answers = runJoined(*road->pipeline, streams, timeout(*road->pipeline));
        }
        if (answers) {
            road->answered = true;
            return answers;
        }
        if (!road->answered) {
            // Never one answer: the pair's data or programs are broken.
            road->missing = true;
            road->analyser.reset();
            road->pipeline.reset();
            noticeMissing(mode,
                          QStringLiteral("The pair's programs end without an answer: "
                                         "its data may be damaged."),
                          source, target);
            return std::nullopt;
        }
    }
    // Sentences the pipeline dies on twice keep the own translation; the
    // next sentence starts the pipeline again.
    lark::Trace("relay32: the apertium pipeline gave no answer to %d sentences",
                int(analyses.size()));
    return std::nullopt;
}

} // namespace
} // namespace apertium

std::shared_ptr<PairSession> NewPairSession() {
    return std::make_shared<PairSession>();
}

void RetranslateThroughPair(const QString& source, const QString& target, const QString& sentence,
                            const EngineSettings& settings, Analysis& a) {
    Q_UNUSED(sentence);
    RetranslateManyThroughPair(source, target, settings, {&a});
}

void RetranslateManyThroughPair(const QString& source, const QString& target,
                                const EngineSettings& settings, std::vector<Analysis*> analyses) {
    if (apertium::modeFor(source, target).isEmpty())
        return;
    analyses.erase(
        std::remove_if(analyses.begin(), analyses.end(),
                       [](const Analysis* a) { return !a || a->status != 0 || a->words.empty(); }),
        analyses.end());
    if (analyses.empty())
        return;
    PairSession& session = apertium::sessionOf(settings);
    const auto answers = apertium::throughRoad(session, source, target, analyses, settings);
    if (!answers)
        return;
    for (size_t i = 0; i < analyses.size(); ++i)
        *analyses[i] = apertium::AnalysisFromAnswer(*analyses[i], (*answers)[i], settings);
}

} // namespace relay32
