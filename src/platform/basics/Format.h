#pragma once
// Numbers as text, the same way in every window: the display masks, the one
// number reader and the one number-to-text form. Always the C locale: a
// user's locale never changes what a label or a stored value looks like.

#include <QString>

namespace qx {

// Writes value through a display mask. Mask characters:
//   '#'   a digit, shown only when significant; the integer part always
//         shows at least one digit ("#.00" writes 0.5 as "0.50", "+#\H\z"
//         writes 0 as "+0Hz"), so a unit never stands without its number
//   '0'   a digit always shown ("0#" writes 7 as "07")
//   '.'   the decimal point; the digits after it fix the rounding
//   ','   in the integer digits: thousands groups ("###,###": "1,500")
//   '+'   the sign, always: "+" or "-"
//   '-'   the sign of a negative value only
//   '\x'  the character x itself ("#\ \K\m" writes 384400 as "384400 Km")
//   any other character stands for itself.
// Rounding is to the nearest shown digit, an exact half away from zero. An
// integer part longer than its '#'s is shown whole. A value that rounds to
// zero shows no minus sign. Without '+' or '-' in the mask a negative value
// gets "-" just before its digits. NaN shows "NaN" without any sign, the
// infinities "Inf" with their sign.
//
// The masks the windows use, with what they write:
//   "0#"                  time parts, dates         7 -> "07"
//   "###.00\°" "#.00\°"   azimuth, hour angles      123.45 -> "123.45°"
//   "+##.00\°" "+#.00\°"  elevation, declination    -4.5 -> "-4.50°"
//   "#.0\°" "+#.0\°"      hour angle, declination   12.25 -> "12.3°"
//   "###.00" "-##.00"     tracking line fields      -4.5 -> "-4.50", 12.34 -> "12.34"
//   "#\ \K\m" "######"    range                     384400 -> "384400 Km"
//   "+#\H\z" "+#####\ \H\z"  Doppler               -567 -> "-567Hz"
//   "####.00\ \H\z" "####\ \H\z"  echo spreading  12.345 -> "12.35 Hz"
//   "#\°\K" "###\°\K"    sky temperature           25 -> "25°K"
//   "(#.00\d\B)" "#.00\d\B" "##.0\d\B" "#\d\B" "##\ \d\B"  path loss, degradation, MNR
//   "+#\°" "+##\°" "###\°" "000\°"  polarisation, Sked Maker angles  5 -> "005°"
//   "###,###"             kilobytes downloaded      1500 -> "1,500"
QString formatNumber(double value, const QString& mask);

// Reads the number at the start of text: leading blanks skipped, an optional
// sign, digits with "." or "," as the decimal separator, an optional
// exponent ("e-3"); whatever follows is ignored. No number (empty text,
// "abc", "NaN") gives 0; a number too large for a Double gives +/-Inf.
double readNumber(const QString& text);

// The default number-to-text form: at most 7 significant digits, trailing
// zeros dropped, no exponent for magnitudes from 1e-5 to below 1e15, never
// "-0" (40.729166666666664 -> "40.72917", 0.07000000000000028 -> "0.07",
// 0.00001 -> "0.00001", 1e15 -> "1e+15", 1.5e-6 -> "1.5e-06"). A whole
// number within the Int32 range keeps every digit: 2147483647 ->
// "2147483647". readNumber reads each text back to a value that writes the
// same text again. NaN gives "NaN" and the infinities "Inf" / "-Inf"
// (readNumber reads those as 0).
QString numberToText(double value);

}  // namespace qx
