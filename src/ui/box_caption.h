// The name a box goes by in the messages about it: the caption the user sees beside it. Every refusal of a box's text
// (a date it cannot read, a text longer than its column, a required box left empty) names the box by it, whichever
// window laid the box out, so that the user knows where to look; a column's name never reaches the user.
#pragma once

#include <QString>

class QWidget;

namespace vartash::ui {

// Gives the box its name in messages, for a box whose label alone does not tell it apart (a cell of a sheet under a
// heading, one of several boxes sharing a label) or that stands without one.
void setBoxCaption(QWidget *box, const QString &caption);
// The box's name in messages: the one given it, else its label as the window shows it (the label it is the buddy
// of, its label in a form layout, or the label right before it in its row of a grid), else its accessible name;
// empty when it has none of these.
QString boxCaption(const QWidget *box);

// A field's label as its name in messages: without its colon and the blanks around it.
QString fieldTitleFromLabel(QString label);

} // namespace vartash::ui
