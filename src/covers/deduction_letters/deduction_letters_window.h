#pragma once
// The deduction letters (TForm90): the letters that go with the cheques of a cover's deductions, for the cover
// that the opening window hands over (kind and `ID`), and the dialog (TForm139) in which the two trust letters'
// contract particulars are confirmed or corrected before printing.
#include "covers/cover_context.h"
#include "covers/deduction_letters/deduction_letter_print.h"
#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/command_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vartash::covers {

inline const QString kDeductionLettersWindow = ui::windowName(ui::WindowId::DeductionLetters);

// Open values of the letters window.
namespace letterkeys {
inline const QString kind = QStringLiteral("kind");                   // "contractual", "trust" or "temporary"
inline const QString id = QStringLiteral("id");                       // the caller's current cover; 0 unsaved
inline const QString contractualId = QStringLiteral("contractualId"); // the contractual window's current cover
inline const QString fields = QStringLiteral("fields");               // display field name -> text
} // namespace letterkeys

class TrustLetterDialog : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit TrustLetterDialog(QWidget *parent = nullptr);
    // Mode 1 the county-insurance letter (six fields), mode 2 the tax letter (three).
    void setMode(int mode, const TrustLetterParticulars &start);
    int mode() const { return m_mode; }
    TrustLetterParticulars particulars() const;
    // "قبول " hands the fields on and keeps the dialog open for corrections.
    std::function<void(const TrustLetterParticulars &)> onAccept;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearAll();
    int m_mode = 1;
    QList<QLineEdit *> m_first;  // county, contract, date, company, contractor, project title
    QList<QLineEdit *> m_second; // contract, date, project title
    QWidget *m_firstPage = nullptr;
    QWidget *m_secondPage = nullptr;
};

class DeductionLettersWindow : public QDialog, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    explicit DeductionLettersWindow(CoverContext context, QWidget *parent = nullptr);

    void applyOpenOptions(const ui::OpenOptions &options) override;
    CoverKind kind() const { return m_kind; }
    TrustLetterDialog *trustDialog() const { return m_dialog; }
    // Shows a letter's preview; replaceable so that a test can see what would print.
    std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)> previewReport;

    void print();
    void printPaymentId();

private:
    struct Row {
        QRadioButton *choice = nullptr;
        QLineEdit *first = nullptr;
        QLineEdit *second = nullptr;
        LetterKind letter = LetterKind::Insurance;
    };
    void chooseKind(CoverKind kind);
    void chooseRow(CoverKind kind, int row);
    qint64 coverId(CoverKind kind) const;
    void printLetter(const LetterRequest &request);
    LetterSettings settings() const;

    CoverContext m_cover;
    CoverKind m_kind = CoverKind::Contractual;
    QHash<int, QList<Row>> m_rows; // by kind
    QHash<int, qint64> m_ids;      // the cover handed over, by kind
    QHash<int, QRadioButton *> m_kindChoices;
    QHash<QString, QLineEdit *> m_fields; // the rows' boxes by name, which the opener's field values address
    QRadioButton *m_melli = nullptr;
    QRadioButton *m_mellat = nullptr;
    QCheckBox *m_salary = nullptr;
    TrustLetterDialog *m_dialog = nullptr;
    LetterRequest m_dialogRequest;
};

// Registers the letters window and its trust dialog, which belongs to it.
void registerDeductionLetters(ui::WindowRegistry &registry, const CoverContext &context);

} // namespace vartash::covers
