#pragma once
// What the Call Finder computes, apart from its window: the match list of a
// partial call and the Moon check of the calls found.
//
// A list is the calls each followed by two spaces ("QX1AB  QY2CD  "), in
// station-list order.

#include <QDateTime>
#include <QString>
#include <QVector>

#include "ObjectPosition.h"

namespace CallFinderSearch {

// The text the lists show while fewer than two characters are typed.
inline const QString kNotChecked = QStringLiteral("Not Checked");
inline const QString kSeparator = QStringLiteral("  ");

struct CallList {
    QString text;   // calls each followed by kSeparator
    int count = 0;
};

// True when every character of partial can be paired with its own
// occurrence in candidate, in any order, letter case ignored: "BA" is in
// "AXB", "AA" is not, "AAB" is in "ABAB". An empty partial gives false.
bool CheckForCall(const QString& partial, const QString& candidate);

// Every entry of calls (index 0 to the last) that holds partial.
CallList matchingCalls(const QString& partial, const QVector<QString>& calls);
// The entries of calls from index `from` up to, not including, `to` that
// hold partial: a long list searched in steps.
CallList matchingCalls(const QString& partial, const QVector<QString>& calls, qsizetype from, qsizetype to);

// The Moon check of a match list, in steps. The calls are the fields of
// the list's text as it stood at the start, between separators, without
// the last one (the empty field after the final separator): "Not Checked"
// and the empty text hold none. Each is looked up in the station list and
// judged for the one instant utc with the station as both home and DX: the
// Moon above the horizon means an elevation strictly above 0. A call no
// longer in the list is judged at latitude 0, longitude 0.
class MoonCheck {
public:
    MoonCheck() = default;
    MoonCheck(const QString& listText, const QDateTime& utc);

    // Judges the next calls, stopping once maxCalls calls or calls of
    // maxCharacters characters in all have been judged (at least one call
    // a step), and gives those with the Moon up, in list order.
    CallList next(qsizetype maxCalls, qsizetype maxCharacters);
    bool done() const { return next_ < 0; }
    // The calls with the Moon up so far.
    int count() const { return withMoon_; }

private:
    QString text_;
    qsizetype next_ = -1;  // where the next call starts; -1 when none is left
    ObjectPosition::GeocentricMoon moon_{};
    int withMoon_ = 0;
};

}  // namespace CallFinderSearch
