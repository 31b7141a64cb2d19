// Edit box for a Persian date "yy/mm/dd": the mask takes two digits for each part and Enter runs
// the date check with its messages (a record form also runs it before every save).
#pragma once

#include <QLineEdit>

namespace vartash::ui {

class PersianDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PersianDateEdit(QWidget *parent = nullptr);

    // The date as typed, "yy/mm/dd"; empty when nothing was typed.
    QString date() const;
    void setDate(const QString &date);
    bool isEmptyDate() const;

    // Runs the date check on what is typed. A failure shows its message, empties the box and
    // keeps the focus in it. An empty box passes unless `emptyAllowed` is false.
    bool check(bool emptyAllowed = true);

signals:
    // Enter was pressed on a date that passed the check.
    void dateConfirmed(const QString &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vartash::ui
