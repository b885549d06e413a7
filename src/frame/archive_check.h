#pragma once
// The check of a whole source text against the sentence archive: the
// figures of the check (how many segments were looked up, found, taken
// over, with which scores) and the report they make. The frame walks the
// text and fills the target; this object counts and words the result, and
// keeps the last check's figures.
#include "platform/string_ids.h"

#include <QString>

#include <functional>

namespace lark {

class ArchiveCheck {
public:
    struct Tally {
        int segments = 0;  // segments looked up (empty ones are not)
        int exact = 0;     // found with 100
        int over90 = 0;    // 90 to 99
        int over80 = 0;    // 80 to 89
        int scoreSum = 0;  // of all segments looked up
        int copied = 0;    // taken over into the target
        int copiedSum = 0; // of the segments taken over
    };

    // A new check: a segment's archived translation is taken over from
    // takeOverScore on.
    void Begin(int takeOverScore) {
        m_tally = {};
        m_takeOver = takeOverScore;
        m_archiveName.clear();
        m_running = true;
        m_completed = false;
    }
    void SetArchiveName(const QString& name) { m_archiveName = name; }
    // A segment looked up with score: true when its archived translation is
    // taken over.
    bool Count(int score) {
        ++m_tally.segments;
        m_tally.scoreSum += score;
        if (score == 100)
            ++m_tally.exact;
        else if (score >= 90)
            ++m_tally.over90;
        else if (score >= 80)
            ++m_tally.over80;
        if (score < m_takeOver)
            return false;
        ++m_tally.copied;
        m_tally.copiedSum += score;
        return true;
    }
    // completed: the check went through to its report (not broken off by a
    // failure of the target text).
    void Finish(bool completed) {
        m_running = false;
        m_completed = completed;
    }

    bool Running() const { return m_running; }
    bool Completed() const { return m_completed; }
    int TakeOverScore() const { return m_takeOver; }
    const QString& ArchiveName() const { return m_archiveName; }
    const Tally& Result() const { return m_tally; }
    // The average score of all segments looked up (0 for none).
    int TotalAverage() const { return m_tally.segments ? m_tally.scoreSum / m_tally.segments : 0; }
    // The average of the segments taken over counts only their own scores
    // (100 when none was taken over).
    int CopiedAverage() const { return m_tally.copied ? m_tally.copiedSum / m_tally.copied : 100; }

    // The report and its caption; label gives the text of a string id in
    // the interface language.
    using Label = std::function<QString(int id)>;
    QString ReportText(const Label& label) const {
        return QStringLiteral("%1%2%\n\n%3%4\n%5%6\n%7%8%\n%9%10\n%11%12\n%13%14\n")
            .arg(label(kLabelTotal))
            .arg(TotalAverage())
            .arg(label(kLabelSegments))
            .arg(m_tally.segments)
            .arg(label(kLabelCopied))
            .arg(m_tally.copied)
            .arg(label(kLabelCopiedAverage))
            .arg(CopiedAverage())
            .arg(label(kLabelExact))
            .arg(m_tally.exact)
            .arg(label(kLabelOver90))
            .arg(m_tally.over90)
            .arg(label(kLabelOver80))
            .arg(m_tally.over80);
    }
    QString ReportCaption(const Label& label) const { return label(kLabelCaption) + m_archiveName; }

private:
    // The report's labels in the string tables.
    static constexpr int kLabelTotal = IDS_ARCHIVE_EVAL_TOTAL;
    static constexpr int kLabelSegments = IDS_ARCHIVE_EVAL_SEGMENTS;
    static constexpr int kLabelCopied = IDS_ARCHIVE_EVAL_COPIED;
    static constexpr int kLabelCopiedAverage = IDS_ARCHIVE_EVAL_AVERAGE;
    static constexpr int kLabelExact = IDS_ARCHIVE_EVAL_EXACT;
    static constexpr int kLabelOver90 = IDS_ARCHIVE_EVAL_90;
    static constexpr int kLabelOver80 = IDS_ARCHIVE_EVAL_80;
    static constexpr int kLabelCaption = IDS_ARCHIVE_EVAL_CAPTION;

    Tally m_tally;
    int m_takeOver = 80;
    QString m_archiveName;
    bool m_running = false;
    bool m_completed = false;
};

} // namespace lark
