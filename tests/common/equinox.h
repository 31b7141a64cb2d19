// The March equinox computed astronomically (Meeus, Astronomical Algorithms, chapter 27, with the Espenak-Meeus
// polynomials for Delta T), to check the calendar's new years against the sky rather than against another rule.
#pragma once

#include <QDate>

#include <cmath>

namespace vartash::testing {

// Terrestrial time of the March equinox of a Gregorian year (1000..3000), as a Julian ephemeris day.
inline double marchEquinoxJde(int year) {
    struct Term {
        double a, b, c;
    };
    static const Term terms[] = {
        {485, 324.96, 1934.136}, {203, 337.23, 32964.467}, {199, 342.08, 20.186},   {182, 27.85, 445267.112},
        {156, 73.14, 45036.886}, {136, 171.52, 22518.443}, {77, 222.54, 65928.934}, {74, 296.72, 3034.906},
        {70, 243.58, 9037.513},  {58, 119.81, 33718.147},  {52, 297.17, 150.678},   {50, 21.02, 2281.226},
        {45, 247.54, 29929.562}, {44, 325.15, 31555.956},  {29, 60.93, 4443.417},   {18, 155.12, 67555.328},
        {17, 288.79, 4562.452},  {16, 198.04, 62894.029},  {14, 199.76, 31436.921}, {12, 95.39, 14577.848},
        {12, 287.11, 31931.756}, {12, 320.81, 34777.259},  {9, 227.73, 1222.114},   {8, 15.45, 16859.074},
    };
    const double deg = M_PI / 180.0;
    const double y = (year - 2000) / 1000.0;
    const double jde0 =
        2451623.80984 + 365242.37404 * y + 0.05169 * y * y - 0.00411 * y * y * y - 0.00057 * y * y * y * y;
    const double t = (jde0 - 2451545.0) / 36525.0;
    const double w = (35999.373 * t - 2.47) * deg;
    const double dl = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
    double s = 0;
    for (const Term &term : terms) s += term.a * std::cos((term.b + term.c * t) * deg);
    return jde0 + 0.00001 * s / dl;
}

// Delta T = TT - UT in seconds (Espenak and Meeus, 1900..2150).
inline double deltaTSeconds(double year) {
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

struct AstronomicalNewYear {
    QDate day;              // the first day of the Persian year
    double minutesFromNoon; // when the equinox fell, in minutes from Tehran noon (negative: before noon)
};

// The Persian new year of a four-digit Persian year: the day of the March equinox when it falls before noon at
// Tehran (12:00 at UTC+3:30, the 52.5 degree east meridian), else the day after.
inline AstronomicalNewYear astronomicalNewYear(int persianYear) {
    const int gregorianYear = persianYear + 621;
    const double ut = marchEquinoxJde(gregorianYear) - deltaTSeconds(gregorianYear) / 86400.0;
    const double tehran = ut + 3.5 / 24.0 + 0.5; // Julian days begin at noon; civil days at midnight
    const double day = std::floor(tehran);
    const double fraction = tehran - day;
    const QDate date = QDate::fromJulianDay(qint64(day));
    return {fraction < 0.5 ? date : date.addDays(1), (fraction - 0.5) * 1440.0};
}

} // namespace vartash::testing
