// Edit box for a Persian date: "yy/mm/dd" as stored, or typed with a four-digit year ("1403/02/10", read as
// "03/02/10") or as digits alone ("960512"), with blanks around it as pasted from a letter. Enter runs the date check
// with its messages (a record form also runs it before every save); a date that fails is refused, never read as
// another date, and the box keeps the whole text typed or pasted so that the refusal shows it.
#pragma once

#include "ui/box_caption.h"

#include <QLineEdit>

namespace vartash::ui {

class PersianDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PersianDateEdit(QWidget *parent = nullptr);

    // The date in its stored form "yy/mm/dd" when the text reads as one, else the text as typed (which the check
    // refuses); empty when nothing was typed.
    QString date() const;
    void setDate(const QString &date);
    // Shows `shown` for a row that holds `stored` in its table. A stored date is kept as it stands, whatever its
    // shape, until the user changes it: saving other fields of an older row neither refuses nor rewrites it.
    void setStoredDate(const QString &stored, const QString &shown);
    bool isEmptyDate() const;
    // The box's name in refusals (see box_caption.h): a refused date says which box it is and what was typed.
    void setFieldTitle(const QString &title) { setBoxCaption(this, title); }
    QString fieldTitle() const { return boxCaption(this); }

    // Runs the date check on what is typed. A failure shows its message and keeps the typed text and the focus in
    // the box; a date that passes is shown in its stored form. An empty box passes unless `emptyAllowed` is false;
    // then a box with a name says by it that the date is missing.
    bool check(bool emptyAllowed = true);

signals:
    // Enter was pressed on a date that passed the check.
    void dateConfirmed(const QString &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool showsStoredDate() const { return !m_stored.isEmpty() && text() == m_stored; }

    QString m_stored;
};

// Runs the date check of every date box among `boxes` in order and stops at the first refusal (its message shown,
// the typed text and the focus kept there); a box of another kind is passed over. Dates that pass are shown in
// their stored form, so the boxes' texts are then the dates to read.
bool checkDateBoxes(const QList<QLineEdit *> &boxes, bool emptyAllowed = true);

} // namespace vartash::ui
