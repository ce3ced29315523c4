#!/usr/bin/env python3
"""Writes resources/VIZA3.TXT, the station list shipped with Quorvane X.

Every station is fictional: the call signs use the Q prefixes, which are not
allocated to any country, and every e-mail address is at example.org. The
stations are spread over every continent, some of them EME stations, and the
file carries what a hand-kept list collects over the years: comment lines,
section headings, a blank line, trailing blanks, small-letter and 4-character
locators, a station without a locator, one without any other field, a line
with one field too many, a call sign listed twice, a few CR LF line ends, one
line in Latin-1 and no line end after the last station.

The output depends on nothing but this script (fixed seed):
    python3 tools/make-viza3.py [output-path]
"""

import random
import sys
from pathlib import Path

SEED = 20261212
STATIONS_PER_ANCHOR = 4

# (region shown in the list, latitude North, longitude EAST) of towns the
# stations cluster around; each continent has its own section.
CONTINENTS = [
    ("Europe", [
        ("England", 51.5, -0.1), ("Ile-de-France", 48.9, 2.3), ("Berlin", 52.5, 13.4),
        ("Lazio", 41.9, 12.5), ("Madrid", 40.4, -3.7), ("Stockholm", 59.3, 18.1),
        ("Uusimaa", 60.2, 24.9), ("Bohemia", 50.1, 14.4), ("Pest", 47.5, 19.0),
        ("Mazovia", 52.2, 21.0), ("Lisboa", 38.7, -9.1), ("Leinster", 53.3, -6.3),
        ("Zealand", 55.7, 12.6), ("Bern", 46.9, 7.4), ("Attica", 37.98, 23.7),
        ("Trondelag", 63.4, 10.4),
    ]),
    ("Asia", [
        ("Kanto", 35.7, 139.7), ("Kansai", 34.7, 135.5), ("Gyeonggi", 37.6, 127.0),
        ("Hebei", 39.9, 116.4), ("Shanghai", 31.2, 121.5), ("Singapore", 1.35, 103.8),
        ("Bangkok", 13.75, 100.5), ("Delhi", 28.6, 77.2), ("Karnataka", 12.97, 77.6),
        ("Hokkaido", 43.1, 141.3), ("Novosibirsk", 55.0, 82.9), ("Tashkent", 41.3, 69.3),
        ("Riyadh", 24.7, 46.7), ("Luzon", 14.6, 121.0), ("Java", -6.2, 106.8),
    ]),
    ("Africa", [
        ("Western Cape", -33.9, 18.4), ("Gauteng", -26.2, 28.0), ("Cairo", 30.0, 31.2),
        ("Lagos", 6.5, 3.4), ("Nairobi", -1.3, 36.8), ("Casablanca", 33.6, -7.6),
        ("Tunis", 36.8, 10.2), ("Greater Accra", 5.6, -0.2), ("Dakar", 14.7, -17.4),
        ("Analamanga", -18.9, 47.5), ("Addis Ababa", 9.0, 38.7), ("Windhoek", -22.6, 17.1),
    ]),
    ("North America", [
        ("MA", 42.4, -71.1), ("NY", 40.7, -74.0), ("VA", 38.9, -77.2), ("IL", 41.9, -87.6),
        ("TX", 29.8, -95.4), ("CO", 39.7, -105.0), ("CA", 37.8, -122.3), ("WA", 47.6, -122.3),
        ("QC", 45.5, -73.6), ("ON", 43.7, -79.4), ("BC", 49.3, -123.1), ("AK", 61.2, -149.9),
        ("CDMX", 19.4, -99.1), ("HI", 21.3, -157.9), ("FL", 25.8, -80.2), ("MN", 44.98, -93.3),
        ("NM", 35.1, -106.6), ("PR", 18.4, -66.1),
    ]),
    ("South America", [
        ("Sao Paulo", -23.5, -46.6), ("Rio de Janeiro", -22.9, -43.2), ("Buenos Aires", -34.6, -58.4),
        ("Santiago", -33.4, -70.7), ("Lima", -12.0, -77.0), ("Cundinamarca", 4.7, -74.1),
        ("Pichincha", -0.2, -78.5), ("Montevideo", -34.9, -56.2), ("La Paz", -16.5, -68.1),
        ("Magallanes", -53.2, -70.9),
    ]),
    ("Oceania", [
        ("NSW", -33.9, 151.2), ("VIC", -37.8, 145.0), ("QLD", -27.5, 153.0), ("WA", -31.95, 115.9),
        ("SA", -34.9, 138.6), ("Auckland", -36.8, 174.8), ("Canterbury", -43.5, 172.6),
        ("Viti Levu", -18.1, 178.4), ("NT", -12.5, 130.8), ("Guam", 13.4, 144.8),
    ]),
    ("Antarctica", [
        ("Ross Island", -77.85, 166.7), ("Adelaide Island", -67.6, -68.1),
        ("Queen Maud Land", -70.7, 11.6),
    ]),
]

FIRST_NAMES = [
    "Ada", "Aiko", "Alan", "Amara", "Ana", "Anders", "Arjun", "Bea", "Bjorn", "Carlos", "Chen",
    "Dara", "Dmitri", "Elena", "Emeka", "Erik", "Fatima", "Felix", "Grace", "Hana", "Hugo",
    "Ines", "Ivan", "Jamal", "Jin", "Joao", "Kai", "Kofi", "Lars", "Leila", "Lucia", "Mako",
    "Marta", "Mateo", "Mei", "Nadia", "Nils", "Noor", "Olga", "Omar", "Pablo", "Priya", "Rafael",
    "Rosa", "Sami", "Sofia", "Tariq", "Tomas", "Una", "Vera", "Wei", "Yara", "Yusuf", "Zane",
    "J\u00fcrgen", "Zo\u00eb", "S\u00f8ren", "Jos\u00e9", "Ren\u00e9e", "Bj\u00f6rk",
]

EME_SETUPS = [
    "4 x 12el yagis 144 MHz; 1 kW; H/V pol",
    "8 x 9el yagis 144 MHz; 800 W",
    "2 x 16el 432 MHz; 500 W; LNA at mast",
    "3 m dish 1296 MHz; 200 W; feed septum",
    "5 m dish 1296/2320 MHz; 400 W",
    "2.4 m dish 10 GHz; 50 W",
    "single 17el yagi 144 MHz; 150 W; elevation only",
    "4 x 28el 432 MHz; 1 kW",
    "1.8 m offset dish 5760 MHz; 30 W",
    "6 m dish 1296 MHz; 1 kW; QRV weekends",
]

OTHER_INFO = [
    "tropo and meteor scatter",
    "contest station; 144 and 432 MHz",
    "FT8 on 50 MHz; planning EME",
    "portable; hilltop in summer",
    "satellite and EME listener",
    "",
    "beacon keeper",
    "QRV evenings only",
]


def maidenhead(lat, lon_east):
    """Six-character locator (field and square in capitals and digits,
    subsquare in small letters) of a point, longitude East positive."""
    x = lon_east + 180.0
    y = lat + 90.0
    a, x = divmod(x, 20.0)
    b, y = divmod(y, 10.0)
    c, x = divmod(x, 2.0)
    d, y = divmod(y, 1.0)
    e = int(x * 12.0)
    f = int(y * 24.0)
    return (chr(65 + int(a)) + chr(65 + int(b)) + str(int(c)) + str(int(d))
            + chr(97 + min(e, 23)) + chr(97 + min(f, 23)))


def make_calls(rng, count):
    """Unique fictional call signs: Q, a letter, a digit, 1 to 3 letters."""
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    calls = []
    seen = set()
    while len(calls) < count:
        suffix = "".join(rng.choice(letters) for _ in range(rng.choice((1, 2, 2, 3, 3))))
        call = "Q" + rng.choice(letters) + str(rng.randrange(10)) + suffix
        if call not in seen:
            seen.add(call)
            calls.append(call)
    return calls


def station_fields(rng, call, region, lat, lon_east):
    """The eight fields of one station; no field holds a comma."""
    lat = max(-89.9, min(89.9, lat + rng.uniform(-1.2, 1.2)))
    lon_east = (lon_east + rng.uniform(-1.5, 1.5) + 180.0) % 360.0 - 180.0
    locator = maidenhead(lat, lon_east)
    eme = rng.random() < 0.35
    info = rng.choice(EME_SETUPS) if eme else rng.choice(OTHER_INFO)
    email = "" if rng.random() < 0.1 else call.lower() + "@example.org"
    update = "2026-%02d-%02d" % (rng.randrange(1, 13), rng.randrange(1, 29))
    return [call, locator, "EME" if eme else "", region, rng.choice(FIRST_NAMES), email, info, update]


def build(rng):
    """The list as (line text, line end, encoding) triples."""
    anchors = sum(len(a) for _, a in CONTINENTS)
    calls = iter(make_calls(rng, anchors * STATIONS_PER_ANCHOR + 1))
    lines = [
        ("// VIZA3.TXT - Quorvane X station list (all stations fictional)", "\n"),
        ("// call,locator,EME,state,first name,e-mail,station info,last update", "\n"),
        ("// Keep one station per line; lines starting with // are notes.", "\n"),
        ("", "\n"),
    ]
    all_stations = []
    for continent, anchors_of in CONTINENTS:
        lines.append(("// --- %s ---" % continent, "\n"))
        for region, lat, lon in anchors_of:
            for _ in range(STATIONS_PER_ANCHOR):
                fields = station_fields(rng, next(calls), region, lat, lon)
                all_stations.append(fields)
                # Pasted from a list kept on another system: CR LF.
                end = "\r\n" if continent == "Oceania" else "\n"
                lines.append((fields, end))
    return lines, all_stations, next(calls)


def add_odd_lines(rng, lines, stations, spare_call):
    """What years of hand editing leave in a list."""
    def station_line_index(n):
        count = -1
        for i, (text, _) in enumerate(lines):
            if isinstance(text, list):
                count += 1
                if count == n:
                    return i
        raise IndexError(n)

    stations[3][0] += "  "                                   # trailing blanks after the call
    stations[10][1] = stations[10][1].lower()                # locator in small letters
    stations[17][1] = stations[17][1][:4]                    # square only
    stations[25][1] = ""                                     # no locator yet
    stations[33] += ["moved from " + stations[34][1]]        # a ninth field
    stations[40][1] = stations[40][1][:4].upper() + " "      # trailing blank on the locator
    i = station_line_index(60)
    lines.insert(i, ([spare_call], "\n"))                    # a call sign and nothing else
    i = station_line_index(120)
    moved = list(stations[5])
    moved[1] = maidenhead(45.0 + rng.uniform(-2, 2), 8.0 + rng.uniform(-2, 2))
    moved[6] = "new QTH"
    lines.insert(i, (moved, "\n"))                           # the same call sign twice
    i = station_line_index(150)
    lines.insert(i, ("// QS9ZZ went QRT", "\n"))
    latin1 = list(stations[160])
    latin1[4] = "Ren\u00e9e"
    lines[station_line_index(160)] = ((latin1, "latin-1"), "\n")  # typed on an old editor
    lines.append(("ZZZZZZ,end of the old list", "\n"))
    last = station_fields(rng, "QX1AB", "MA", 42.5, -71.0)
    lines.append((last, ""))                                 # no line end after the last station


def render(lines):
    out = bytearray()
    for text, end in lines:
        encoding = "utf-8"
        if isinstance(text, tuple):
            text, encoding = text
        if isinstance(text, list):
            text = ",".join(text)
        out += text.encode(encoding) + end.encode("ascii")
    return bytes(out)


def main():
    root = Path(__file__).resolve().parent.parent
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "VIZA3.TXT"
    rng = random.Random(SEED)
    lines, stations, spare = build(rng)
    add_odd_lines(rng, lines, stations, spare)
    data = render(lines)
    for call in (",".join(t) if isinstance(t, list) else "" for t, _ in lines):
        assert not call or call.startswith("Q"), call
    target.write_bytes(data)
    print("%s: %d lines, %d bytes" % (target, data.count(b"\n") + 1, len(data)))


if __name__ == "__main__":
    main()
