// Base of the print windows: a few boxes naming what to print (a remittance and its date, a date range) or a panel
// of the window's own choices, a gauge, a run button (and perhaps a second one for another paper) and a close
// button, Enter walking from box to box, and the print shown in the preview or handed to a test's hook.
//
// Use this when a window only asks which stored paper to print and prints it: it keeps no record open, edits
// nothing and shows no rows of its own. A window that edits a record is a RecordForm, one whose input panel
// computes a report over a period is a ReportWindow.
//
//   class TrustCoverPrint : public ui::PrintWindow {
//   public:
//       TrustCoverPrint() : PrintWindow(ui::WindowId::TrustCoverPrint) {
//           addPrompt("لطفا شماره حواله و تاريخ را وارد كنيد ؟");
//           m_remittance = addField("شماره حواله :", "Edit1");
//           m_date = addField("در تاريخ :", "Edit3");
//           addButtons({"نمايش", "showButton"}, {"خروج Esc", "exitButton"});
//       }
//   protected:
//       void runPrint() override; // reads the boxes, finds the paper, calls previewWithOrganisation
//   };
#pragma once

#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/window_catalogue.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

#include <functional>

class QGridLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace vartash::ui {

// Shows a print; tests put one in to see what would print instead of a modal preview.
using PreviewHook = std::function<void(const report::ReportTemplate &, const report::ReportData &, QWidget *)>;

// The template over `data` with the organisation row (`masolin`, this print's values laid over it, never stored),
// shown through `hook` or the preview; false with a warning shown when the organisation row cannot be read.
bool previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                             report::ReportData data, const QString &templatePath, const PreviewHook &hook,
                             QWidget *parent);

class PrintWindow : public QDialog {
    Q_OBJECT
public:
    // A button's caption and the objectName tests and shortcuts find it by.
    struct Button {
        QString caption;
        QString objectName;
    };
    // What a box holds: free text, or a date read by the date rule (a date that fails is refused before the print
    // runs, its message shown and its text kept).
    enum class FieldKind { Text, Date };
    // How the close button leaves: accepted (a print window that stays for the next paper) or rejected.
    enum class CloseAs { Accept, Reject };
    // What Enter in the last box does: run the print, or only move the focus onto the run button.
    enum class LastEnter { Runs, FocusesRun };

    PreviewHook previewReport;

public slots:
    // Prints what the boxes name, once every date box holds a date (then shown in its stored form).
    void print();

protected:
    // Named and titled after the window's catalogue row; a fixed dialog without title-bar buttons, so the close
    // button is the way out.
    explicit PrintWindow(WindowId id, QWidget *parent = nullptr);

    virtual void runPrint() = 0;

    // A line of text across the window above the boxes.
    void addPrompt(const QString &text);
    // A labelled box on a row of its own.
    QLineEdit *addField(const QString &label, const QString &objectName, FieldKind kind = FieldKind::Text);
    // A labelled box on the row of the box added last (the upper end of a range).
    QLineEdit *addFieldBeside(const QString &label, const QString &objectName, FieldKind kind = FieldKind::Text);
    // A column across the window below the boxes, for a window's own choices (option groups, check boxes) that a
    // labelled box cannot hold; it takes the height the window gains.
    QVBoxLayout *addPanel();
    // A button for a second paper, before the run button in reading order; called before addButtons, and the window
    // connects what it prints.
    QPushButton *addSecondRun(const Button &button);
    // The gauge and the buttons below the boxes (the second run button first, when there is one); called once,
    // after the last box.
    void addButtons(const Button &run, const Button &close, CloseAs closeAs = CloseAs::Accept,
                    LastEnter lastEnter = LastEnter::Runs);

    QProgressBar *progress() const { return m_progress; }
    bool previewWithOrganisation(const QSqlDatabase &perYear, const QVariantMap &organisationValues,
                                 report::ReportData data, const QString &templatePath);

    // Each showing starts with an empty gauge and the focus in the first box.
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *makeField(const QString &objectName, FieldKind kind);

    QGridLayout *m_grid;
    QList<QLineEdit *> m_fields;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_secondRun = nullptr;
    int m_row = 0;
    int m_columns = 2;
};

} // namespace vartash::ui
