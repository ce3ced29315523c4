#pragma once
// What the Call Finder computes, apart from its window: the match list of a
// partial call and the Moon check of the calls found.
//
// A list is the calls each followed by two spaces ("QX1AB  QY2CD  "), in
// station-list order.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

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

// The calls of a list's text: its fields between separators, without the
// last one (the empty field after the final separator). "Not Checked" and
// the empty text hold none.
QStringList callsOfList(const QString& listText);

// The calls, looked up in the station list, whose station sees the Moon
// above the horizon (elevation strictly above 0) at the one instant utc,
// computed for 144 MHz with the station as both home and DX. A call no
// longer in the list is judged at latitude 0, longitude 0. afterEachCall
// runs once after each call with its verdict (the window shows it and
// yields there); when it answers false the check stops.
CallList callsWithMoonUp(const QStringList& calls, const QDateTime& utc,
                         const std::function<bool(const QString& call, bool moonUp)>& afterEachCall = {});

}  // namespace CallFinderSearch
