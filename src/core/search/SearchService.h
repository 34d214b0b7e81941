#pragma once

#include "core/search/SearchHit.h"

#include <QStringList>

#include <vector>

namespace orbit {

// Finds records by their texts in the program's own index (SearchIndex). Words of three or more
// characters go through the trigram index, so any substring is found, inside a run of Chinese as in
// English; shorter words (common in Chinese) are looked for by a scan of the index's texts that stops
// at the result limit. What the user typed is always bound as a value and quoted as one FTS5 string, so
// quotes, '*', AND or NEAR( are searched for as text.
//
// Runs on the calling thread's connection, which first brings the index up to date with the writes so far;
// screens call it on a worker thread.
class SearchService {
public:
    static constexpr int kDefaultLimit = 100;
    // Longer input is cut: nobody types more to find a record, and the query stays cheap.
    static constexpr int kMaxQueryLength = 200;
    static constexpr int kMaxTerms = 8;

    // Every word must be found, in any of the record's texts. Results are grouped by kind in the order
    // of SearchHit::Kind; within a kind, records with the query in their title come first, then the
    // most recently changed. Records that can no longer be opened (a task of a deleted plan) are left out.
    static std::vector<SearchHit> search(const QString& text, int limit = kDefaultLimit);

    // The words of the user's text: split at white space, without repeats, at most kMaxTerms.
    static QStringList terms(const QString& text);
    // One word as an FTS5 string: in double quotes, its own double quotes doubled.
    static QString quoted(const QString& term);
    // Stored text as shown: markup removed, white space collapsed.
    static QString plainText(const QString& stored);
    // Where the words occur in `text` (case-insensitive), in order, overlaps merged.
    static std::vector<TextMark> marks(const QString& text, const QStringList& terms);
    // A stretch of `text` of about `width` characters around the first mark, with "…" where it was cut;
    // `textMarks` are the marks of `text`, moved to the stretch.
    static QString excerpt(const QString& text, const std::vector<TextMark>& textMarks, int width,
                           std::vector<TextMark>& excerptMarks);
};

} // namespace orbit
