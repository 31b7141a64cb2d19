#pragma once
// The modal, right-to-left preview of a laid-out report: zoom, fit, page navigation, find, print
// (printer, copies, page range) and export; the template decides which commands it offers.
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_export.h"

#include <QDialog>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace vartash::report {

class ReportTemplate;

// Prints pages fromPage..toPage (1-based, 0 = all), as many copies as the printer asks for when
// the print system does not make the copies itself.
bool printDocument(const ReportDocument &document, QPrinter &printer);

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument document, QWidget *parent = nullptr);

    // Lays the template out and shows the preview modally; returns when the user closes it. A report with a value
    // that could not be worked out is not shown: a warning names the expression instead.
    static void preview(const ReportTemplate &reportTemplate, const ReportData &data, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }
    int currentPage() const { return m_page; } // 0-based
    int pageCount() const { return int(m_document.pages.size()); }
    double zoom() const { return m_zoom; }
    QImage pageImage() const { return m_image; }

public slots:
    void showPage(int index);
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    // Finds the next text containing what the find box holds and shows its page; false when none.
    bool findNext();
    void print();
    // Writes the export; a spreadsheet of a layout that asks for it is then opened in the spreadsheet program.
    bool exportTo(ExportFormat format, const QString &path);
    void email();

public:
    // The file name the export dialog proposes: the layout's own spreadsheet name, else its title.
    QString proposedFileName(ExportFormat format) const;
    // The folder the export dialog opens in: the one of this user's last export, else his documents folder, else
    // his home. Kept in the user's own settings file (vartash/user.ini in his configuration folder).
    static QString exportFolder();
    // Hands a written file to the desktop's program for it; tests replace it so that nothing is started.
    static std::function<bool(const QString &path)> &fileOpener();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseExport(ExportFormat format);
    void render();
    void updateControls();
    QToolButton *addButton(const QString &objectName, const QString &text, const QString &command);
    void wrapToolbar();

    ReportDocument m_document;
    int m_page = 0;
    enum class Fit { None, Width, Page };
    // How a preview opens: at the page width, or as the user last chose in this run.
    struct View {
        Fit fit = Fit::Width;
        double zoom = 1.0;
    };
    static View &lastView();
    Fit m_fit = lastView().fit;
    double m_zoom = lastView().zoom;
    int m_findPage = 0;
    int m_findElement = -1;
    QVector<QRectF> m_highlights;
    QImage m_image;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageCount = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QWidget *m_toolbar = nullptr;
    QHBoxLayout *m_bar = nullptr; // the toolbar's first row
    QList<int> m_groupStarts;     // where each group of commands starts in it
};

} // namespace vartash::report
