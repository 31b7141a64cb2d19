#pragma once
// Amounts in Persian words for printed letters and payment orders.
#include <QString>

namespace vartash {

// The amount in words, up to fifteen digits: "صفر" for 0, the overflow text for sixteen digits or more. The
// result keeps its customary blanks (leading blanks where joiners stood, two blanks before a scale word).
// Callers pass amounts of 0 or more; a negative amount gives the words of its magnitude.
QString numberToPersianWords(qint64 amount);

// One group of three digits (0..999) in words; empty for 0. Each word has a blank on each side and every part but
// the hundreds begins with the joiner "و".
QString threeDigitsToPersianWords(qint64 group);

} // namespace vartash
