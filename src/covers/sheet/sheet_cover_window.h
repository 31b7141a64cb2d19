#pragma once
// What the trust and the temporary cover windows share: the cover table shown through the record form, the
// navigation bar with its end-of-table messages, the delete that asks the code first, the deductions panel with
// the stored credit status of the plan and the project, the row count, and the windows opened from a cover.
#include "covers/cover_context.h"
#include "covers/sheet/sheet_credit_status.h"
#include "ui/record_form.h"

class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace vartash::db {
struct Select;
}

namespace vartash::covers {

class SheetCoverWindow : public ui::RecordForm {
    Q_OBJECT
public:
    db::RecordCursor *covers() const { return m_covers; }
    // "چاپ روكش": credit status, save, then the print window with the remittance number and date.
    void print();
    void openLetters();
    void openYearlyAnalysis();
    void move(int how); // 0 first, 1 last, 2 next, 3 previous

protected:
    struct Kind {
        QString table, objectName, caption, headline;
        QString printWindow, searchWindow, analysisMode;
        QStringList statusSuffixes, statusHeads; // the columns of the status rows after "t_" and "p_"
        QString expenseLineKey; // the opening value that marks an expense line handed over by the browser
    };
    SheetCoverWindow(CoverContext context, Kind kind, QWidget *parent);

    QLineEdit *edit(const QString &column, bool amount, const QString &objectName = {}, const QString &title = {});
    // A box a new cover's key is typed into; the window lays it where the bound field of `column` stands, and it
    // shows in the field's place only while the key is typed.
    QLineEdit *entryBox(const QString &objectName, const QString &column);
    // The entry boxes in their fields' places (emptied unless `keepText`), or the bound fields back.
    void showEntryBoxes(bool shown, bool keepText = false);
    // The layout of the window's fields, inside a body that scrolls where the screen is too small for them.
    QVBoxLayout *outer() const { return m_outer; }
    // The deductions panel: the cheque fields, the account and branch boxes the window gives, the document number
    // and the status rows; the window adds it to its layout.
    QGroupBox *buildDeductionsPanel(QWidget *account, QWidget *branch);
    // The command bar; "جديد F5" is "BitBtn5" and " ثبت  F2" is "BitBtn16" as other windows run them by name.
    void buildCommandBar();
    // After the deductions panel is shown: the window sized to it within the screen, the panel in view and the
    // cursor in `first`.
    void revealDeductionsPanel(QWidget *first);
    void refreshCount();
    void loadStatusBlock();
    void editCommand();
    // The remittance date `t_havala` is there (or typed and read), else refused naming its box, the focus on it:
    // the print finds a cover by its remittance number and date, so no cover is stored without the date.
    bool remittanceDateGiven();
    // The credit status of the cover's project and plan written into the row; false after telling an error.
    bool storeCreditStatus();
    void openContracts(const QVariantMap &values);
    // What the deduction letters window is handed: the kind and six boxes from "Edit<firstBox>" on, the two
    // insurance letters taking `insurance`, the tax letter the tax cheque, each letter after them the remittance.
    QVariantMap lettersFor(const QString &kind, int firstBox, const QString &insurance) const;

    // What differs between the two covers.
    virtual SheetCreditStatusResult computeStatus() const = 0;
    virtual QList<QPair<QString, QVariant>> statusColumns(const SheetCreditStatus &status) const = 0;
    virtual QVariantMap letterValues() const = 0;
    virtual void showDeductionsPanel() = 0;
    virtual void openContracts() = 0;
    virtual void startNewCover() = 0;
    // A pending new row the previous command drops instead of storing.
    virtual bool dropsOnPrevious() const { return false; }
    // Shows or starts the cover of an expense line the browser handed over; false when nothing was stored.
    virtual bool fillFromExpenseLine(const QVariantMap &line) = 0;
    static bool isEnterKey(QEvent *event);

    void afterOpen() override;
    void afterSave() override;
    void receiveOpenValues(const QVariantMap &values) override;
    void showEvent(QShowEvent *event) override;

    CoverContext m_cover;
    Kind m_kind;
    db::RecordCursor *m_covers;
    QLabel *m_count;
    QGroupBox *m_deductions = nullptr;

private:
    void deleteCover();
    // The window sized anew to what its body holds, within the screen.
    void fitToFields();

    // Before a line the browser hands over: false when the user stays with an unsaved edit of the cover.
    bool settleBeforeExpenseLine();

    QVBoxLayout *m_frame; // the window's own: the scrolling body, then the command bar
    QVBoxLayout *m_outer; // the body's
    QHash<QString, QLineEdit *> m_status;
    QList<QPair<QLineEdit *, QString>> m_entryBoxes; // each box with the column of the field it stands over
    qint64 m_chosenId = 0;
    QVariantMap m_pendingLine; // an expense line handed over before the covers were open
};

} // namespace vartash::covers
