#!/usr/bin/python3
"""Writes tests/data/position/ephem-reference.csv: reference positions of the
Moon and the Sun from PyEphem (Debian package python3-ephem), an ephemeris
independent of Quorvane X's own series, for the position engine's test.

Run once by hand from the top of the repository:
    /usr/bin/python3 scripts/make-ephem-reference.py
The table is committed; the tests read it and do not need PyEphem.

Each row: a UTC instant (whole seconds), a home and a DX station (latitude
North positive, longitude WEST positive, degrees, as the engine takes them),
then for the Moon and the Sun:
  - apparent geocentric right ascension and declination of date (degrees),
  - Greenwich hour angle = apparent sidereal time at Greenwich - apparent
    right ascension (degrees, 0..360),
  - the Moon's geocentric distance (km),
  - azimuth and elevation at both stations (Moon) or at home (Sun),
    topocentric, on the WGS-84 ellipsoid at height 0, without refraction
    (pressure 0), degrees.
PyEphem takes the instant as Universal Time and applies its own Delta-T to
place the bodies, so the table is the sky as it is at that UTC instant.
"""

import csv
import math
import os
import random

import ephem

SEED = 20261212
ROWS = 300
FIRST_YEAR = 1950
LAST_YEAR = 2050

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "position", "ephem-reference.csv")


def deg(angle):
    return math.degrees(float(angle))


def wrap360(x):
    return x % 360.0


def random_station(rng):
    """A station anywhere on Earth, uniform over the sphere up to 85 degrees."""
    lat = math.degrees(math.asin(rng.uniform(-math.sin(math.radians(85)), math.sin(math.radians(85)))))
    lon_west = rng.uniform(-180.0, 180.0)
    return round(lat, 4), round(lon_west, 4)


def observer(lat, lon_west, when):
    o = ephem.Observer()
    o.lat = str(lat)
    o.lon = str(-lon_west)  # PyEphem: East positive
    o.elevation = 0.0
    o.pressure = 0.0  # no refraction
    o.date = when
    o.epoch = when  # positions of date
    return o


def apparent_geocentric(body, when):
    body.compute(when, epoch=when)
    return deg(body.g_ra), deg(body.g_dec)


def greenwich_sidereal_deg(when):
    g = observer(0.0, 0.0, when)
    return deg(g.sidereal_time())


def main():
    rng = random.Random(SEED)
    start = ephem.Date("%d/1/1 00:00:00" % FIRST_YEAR)
    end = ephem.Date("%d/12/31 23:59:59" % LAST_YEAR)
    rows = []
    for index in range(ROWS):
        when = ephem.Date(start + rng.uniform(0.0, float(end - start)))
        year, month, day, hour, minute, second = when.tuple()
        second = int(second)
        when = ephem.Date((year, month, day, hour, minute, second))
        home = random_station(rng)
        dx = random_station(rng)

        moon_ra, moon_dec = apparent_geocentric(ephem.Moon(), when)
        sun_ra, sun_dec = apparent_geocentric(ephem.Sun(), when)
        moon_geo = ephem.Moon()
        moon_geo.compute(when, epoch=when)
        moon_range_km = moon_geo.earth_distance * ephem.meters_per_au / 1000.0
        gst = greenwich_sidereal_deg(when)

        moon_home = ephem.Moon(observer(home[0], home[1], when))
        moon_dx = ephem.Moon(observer(dx[0], dx[1], when))
        sun_home = ephem.Sun(observer(home[0], home[1], when))

        rows.append([
            index, year, month, day, hour, minute, second,
            home[0], home[1], dx[0], dx[1],
            "%.6f" % moon_ra, "%.6f" % moon_dec, "%.6f" % wrap360(gst - moon_ra), "%.3f" % moon_range_km,
            "%.6f" % deg(moon_home.az), "%.6f" % deg(moon_home.alt),
            "%.6f" % deg(moon_dx.az), "%.6f" % deg(moon_dx.alt),
            "%.6f" % sun_ra, "%.6f" % sun_dec, "%.6f" % wrap360(gst - sun_ra),
            "%.6f" % deg(sun_home.az), "%.6f" % deg(sun_home.alt),
        ])

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", newline="") as f:
        f.write("# Reference positions from PyEphem %s (python3-ephem), made by "
                "scripts/make-ephem-reference.py; seed %d.\n" % (ephem.__version__, SEED))
        f.write("# Instants UTC taken as UT; longitudes West positive; angles degrees; "
                "apparent of date; topocentric az/el without refraction.\n")
        w = csv.writer(f, lineterminator="\n")
        w.writerow([
            "index", "year", "month", "day", "hour", "minute", "second",
            "home_lat", "home_lon_west", "dx_lat", "dx_lon_west",
            "moon_ra", "moon_dec", "moon_gha", "moon_range_km",
            "moon_az_home", "moon_el_home", "moon_az_dx", "moon_el_dx",
            "sun_ra", "sun_dec", "sun_gha", "sun_az_home", "sun_el_home",
        ])
        w.writerows(rows)


if __name__ == "__main__":
    main()
