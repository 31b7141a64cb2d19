// A prompt that writes one column: what the user types is read by what the column holds (db/column_contents.h), so a
// code is written in the Latin digits codes are stored in and a date in its stored form "yy/mm/dd", or refused.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vartash::ui {

// Asks for the value of `column` of `table` in a one-line box named `objectName`. A date that is refused has its
// message shown, naming the box by the prompt, and the box stays open with the text as typed for correction. Nothing
// when the box is cancelled or left empty; else the text to store.
std::optional<QString> askColumnValue(QWidget *parent, const QString &table, const QString &column,
                                      const QString &caption, const QString &prompt, const QString &objectName = {});

} // namespace vartash::ui
