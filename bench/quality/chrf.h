#pragma once
// chrF: the F-score of character n-grams (n = 1..6) between a translation and
// its reference, blanks removed. Precision and recall are each averaged over
// the orders, then combined with recall weighted beta times as much as
// precision. Counts are summed over a whole test set before the averages, so
// that a set's score is not the mean of its sentences' scores.
#include <QHash>
#include <QString>
#include <QStringView>
#include <array>

namespace quality {

class ChrF {
public:
    static constexpr int kOrder = 6;
    static constexpr double kBeta = 2.0;

    void add(const QString& hypothesis, const QString& reference) {
        const QString h = stripBlanks(hypothesis), r = stripBlanks(reference);
        for (int n = 1; n <= kOrder; ++n) {
            const QHash<QStringView, int> hc = grams(h, n), rc = grams(r, n);
            Counts& c = m_counts[size_t(n - 1)];
            for (auto it = hc.cbegin(); it != hc.cend(); ++it) {
                c.hyp += it.value();
                c.match += std::min(it.value(), rc.value(it.key()));
            }
            for (int v : rc)
                c.ref += v;
        }
    }

    // 0..100; 0 for an empty set.
    double score() const {
        double p = 0, r = 0;
        int orders = 0;
        for (const Counts& c : m_counts) {
            if (c.hyp == 0 && c.ref == 0)
                continue;
            p += c.hyp ? double(c.match) / double(c.hyp) : 0.0;
            r += c.ref ? double(c.match) / double(c.ref) : 0.0;
            ++orders;
        }
        if (!orders)
            return 0;
        p /= orders;
        r /= orders;
        const double b2 = kBeta * kBeta;
        return p + r > 0 ? 100.0 * (1 + b2) * p * r / (b2 * p + r) : 0.0;
    }

    static double sentence(const QString& hypothesis, const QString& reference) {
        ChrF c;
        c.add(hypothesis, reference);
        return c.score();
    }

private:
    struct Counts {
        long long hyp = 0, ref = 0, match = 0;
    };

    static QString stripBlanks(const QString& s) {
        QString out;
        out.reserve(s.size());
        for (QChar c : s)
            if (!c.isSpace())
                out += c;
        return out;
    }

    static QHash<QStringView, int> grams(const QString& s, int n) {
        QHash<QStringView, int> out;
        for (qsizetype i = 0; i + n <= s.size(); ++i)
            ++out[QStringView(s).mid(i, n)];
        return out;
    }

    std::array<Counts, kOrder> m_counts{};
};

} // namespace quality
