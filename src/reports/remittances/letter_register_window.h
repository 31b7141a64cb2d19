// The inquiry-letter register: one letter at a time, new letters started by their number (an existing number
// opens that letter), the letter-date check, the user's county tie and the pick lists that fill three fields.
#pragma once

#include "reports/remittances/letter_rules.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vartash::reports::remittances {

inline const QString kLetterRegisterWindow = ui::windowName(ui::WindowId::LetterRegister);
inline const QString kExpenseSearchWindow = ui::windowName(ui::WindowId::ExpenseSearch);

class LetterRegisterWindow : public ui::RecordForm {
    Q_OBJECT
public:
    LetterRegisterWindow(ui::WindowContext context, std::function<LetterUser()> user, QWidget *parent = nullptr);

    bool isAvailable(Command command) const override;
    // The number of letters the user sees, as last counted.
    QString shownCount() const;

protected:
    void afterOpen() override;
    void showEvent(QShowEvent *event) override;
    void beforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startLetter();
    void takeLetterNumber();
    void saveLetter();
    void deleteLetter();
    void move(bool forward);
    void showNumberBox(bool typing);
    bool checkLetterDate();
    void pick(const QString &mode);
    void paintFocus(QWidget *edit, bool focused);

    std::function<LetterUser()> m_user;
    db::RecordCursor *m_cursor;
    QLineEdit *m_number;                                    // Edit1: the number of a letter being started
    QLabel *m_count;                                        // Label19
    QList<QWidget *> m_edits;                               // the data edits, coloured by focus
    QHash<QWidget *, QPair<QWidget *, QWidget *>> m_arrows; // field -> (up, down); null where there is none
    bool m_saving = false;
};

} // namespace vartash::reports::remittances
