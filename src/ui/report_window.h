// The report window of the absorption and chapter reports: an input panel (dates or a key), a gauge, and one
// road from accept through computing and preview back to idle. Each report supplies only its choices, its
// computation and its template.
#pragma once

#include "common/report_run.h"
#include "report/report_data.h"
#include "report/report_template.h"
#include "ui/date_edit.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace vartash::ui {

class WindowRegistry;
struct PickChoice;
struct PickRequest;

// The report-run types live with the rules; windows keep naming them through the kit.
using vartash::printedDate;
using vartash::ReportDates;
using vartash::ReportProgress;

// What a finished computation hands to the preview.
struct ReportPrint {
    report::ReportTemplate reportTemplate;
    report::ReportData data;
};

// The organisation record `masolin` as the one-row dataset the mastheads and signature blocks read, with the
// run's parameters (`t`, `t2` ...) put over the stored values so that nothing of another run is printed.
std::optional<report::ReportDataset> organisationDataset(const QSqlDatabase &db, const QVariantMap &parameters,
                                                         QString *error);

// The print of a template over the rows, with the organisation record and the parameters (which also stand over
// the record's columns of the same name); nullopt with the driver's message when the record cannot be read.
std::optional<ReportPrint> makeReportPrint(const QSqlDatabase &db, const QString &templatePath,
                                           const report::ReportDataset &rows, const QVariantMap &parameters,
                                           QString *error);

// Enter in `from` moves the focus on to `to` instead of pressing the default button.
void moveFocusOnEnter(QWidget *from, QWidget *to);

// Loads a template of the program's resources; an unreadable template is a fault of the build.
report::ReportTemplate loadReportTemplate(const QString &resourcePath);

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    enum class State { Idle, Armed, Computing, Previewing };
    // What a walk-all window does when the date box is ticked and a bound is empty. RefuseOne refuses only when
    // exactly one bound is empty: with both empty every line counts.
    enum class MissingBound { Refuse, CountAllLines, RefuseOne };

    static constexpr int kStartDelayMs = 10;

    ReportWindow(const QString &windowName, const QString &caption, WindowContext context, QWidget *parent = nullptr);

    State state() const { return m_state; }
    ReportDates dates() const;

protected:
    // The date panel, the three buttons and the gauge; `choices` (radio buttons ...) goes between them.
    void buildWalkAllPanel(QWidget *choices, MissingBound missingBound);

    struct KeyPanel {
        QString prompt;                                   // Label1
        QString label;                                    // Label2
        QString titleBoxName = QStringLiteral("DBEdit9"); // the title box beside the key
        bool titleEditable = false;
        bool gauge = true;
        bool requiresKey = true; // false: accept runs with an empty key too
        bool keyIsCode = true;   // false: the key box holds a title, whose digits stay as typed
        QString pickList;        // TForm10
        QString pickMode;        // "TForm10.Button4"
    };
    // The key box, its F1 button and title box, accept and cancel, the gauge; `options` goes below them.
    void buildKeyPanel(const KeyPanel &panel, QWidget *options);

    // The window's own inputs (`inputs`), accept and cancel with the given captions, the gauge: accept runs at once,
    // for windows with neither the date panel nor a key.
    void buildInputPanel(QWidget *inputs, const QString &acceptCaption, const QString &cancelCaption);
    struct InputPanel {
        QString acceptCaption;
        QString cancelCaption;
        QString acceptName = QStringLiteral("BitBtn3");
        QString cancelName = QStringLiteral("BitBtn4");
        bool gauge = true;
        bool resizable = false; // for inputs in a scroll body, which may be made smaller than they want
    };
    // The same, for a window whose buttons carry other names, that shows no gauge or that can be resized.
    void buildInputPanel(QWidget *inputs, const InputPanel &panel);

    // The computation of one run; nullopt when it stopped (after telling the user why).
    virtual std::optional<ReportPrint> compute(const ReportProgress &progress) = 0;
    // Called by accept before arming; false keeps the window idle (the window told the user why).
    virtual bool acceptChoices() { return true; }

    const WindowContext &context() const { return m_context; }
    QLineEdit *keyBox() const { return m_keyBox; }
    QLineEdit *titleBox() const { return m_titleBox; }
    // The panel's parts, for a window that words, hides or drives one of them; null where its panel has none.
    QLabel *promptLabel() const { return m_prompt; }
    QLineEdit *fromBox() const { return m_from; }
    QPushButton *acceptButton() const { return m_acceptButton; }
    QPushButton *newButton() const { return m_newButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The print of a template over the rows, with the organisation record and the run's parameters (which also
    // stand over the record's columns of the same name); nullopt after showing the driver's message.
    std::optional<ReportPrint> makePrint(const QString &templatePath, const report::ReportDataset &rows,
                                         const QVariantMap &parameters);
    // Opens a pick list, only while the window is idle (never over a run or its preview): a list in a mode writes
    // its choice into this window's boxes by name, a plain list hands it back.
    std::optional<PickChoice> pickWhileIdle(PickRequest request);
    // Unticks the date box (some windows start every showing without the date window).
    void untickDates();
    // Shows or hides the date box, its two bounds and their label, for a walk-all run without a date window.
    void setDateControlsVisible(bool visible);
    // Shows a database error as the driver gave it.
    void showDatabaseError(const QString &message);

    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void accept() override;
    bool refuseUnreadableDates();
    void startRun();
    void tickDate(bool ticked);
    void newRun();
    void pick();
    void setState(State state);
    void setInputsEnabled(bool enabled);
    QWidget *dialogParent();
    QPushButton *makeButton(const QString &name, const QString &text);
    void addGauge(QVBoxLayout *layout);

    WindowContext m_context;
    State m_state = State::Idle;
    bool m_walkAll = false;
    MissingBound m_missingBound = MissingBound::CountAllLines;
    QTimer *m_startTimer = nullptr;
    QProgressBar *m_gauge = nullptr;
    QCheckBox *m_dateBox = nullptr;
    PersianDateEdit *m_from = nullptr;
    PersianDateEdit *m_to = nullptr;
    QLabel *m_toLabel = nullptr;
    QLineEdit *m_keyBox = nullptr;
    QLineEdit *m_titleBox = nullptr;
    QLabel *m_prompt = nullptr;
    QPushButton *m_acceptButton = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_requiresKey = true;
    QString m_pickList;
    QString m_pickMode;
    QWidget *m_inputs = nullptr;
};

// Registers a report window built from the context, the registry handed on so its pick buttons find their lists.
template <class Window>
void registerReportWindow(WindowRegistry &registry, const QString &name, const WindowContext &context) {
    registry.registerWindow(name, [context](WindowRegistry &r) -> QWidget * {
        WindowContext own = context;
        own.registry = &r;
        return new Window(own);
    });
}

} // namespace vartash::ui
