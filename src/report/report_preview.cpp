#include "report/report_preview.h"

#include "common/bidi_text.h"
#include "common/name_fold.h"
#include "common/typed_date.h"
#include "report/page_painter.h"
#include "report/print_request.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vartash::report {

namespace {

constexpr double kScreenDpi = 96.0;

QPageLayout sheetLayout(const ReportPage &page) {
    const QPageSize size(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

struct FormatChoice {
    ExportFormat format;
    const char *caption;
    const char *filter;
};

const FormatChoice kFormats[] = {
    {ExportFormat::Pdf, "PDF", "PDF (*.pdf)"},       {ExportFormat::Xlsx, "صفحه گسترده (XLSX)", "XLSX (*.xlsx)"},
    {ExportFormat::Csv, "CSV", "CSV (*.csv)"},       {ExportFormat::Text, "متن ساده", "Text (*.txt)"},
    {ExportFormat::Odt, "ODT", "ODT (*.odt)"},       {ExportFormat::Rtf, "RTF", "RTF (*.rtf)"},
    {ExportFormat::Png, "تصویر PNG", "PNG (*.png)"}, {ExportFormat::Jpeg, "تصویر JPEG", "JPEG (*.jpg)"},
};

bool isLatinDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A text as the find compares it: digits read as the code boxes read them (Persian and Arabic-Indic digits as Latin
// ones) and no thousands separator between two digits, so a figure is found by its digits however it was typed
// ("۱۳۴۴۰۰۰۰۰۰۰" or "13440000000" finds "13,440,000,000"); then folded as a name is (nameAsMatched: letter forms,
// blanks and invisible characters decide nothing, as in every filter), and Latin letters in either case.
QString comparedForFind(const QString &text) {
    const QString latin = latinDigits(text);
    QString out;
    out.reserve(latin.size());
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QChar c = latin.at(i);
        const bool separator = c == u',' || c == QChar(0x066C); // "," and the Arabic thousands separator
        if (separator && i > 0 && i + 1 < latin.size() && isLatinDigit(latin.at(i - 1)) &&
            isLatinDigit(latin.at(i + 1)))
            continue;
        out += c;
    }
    return nameAsMatched(out).toCaseFolded();
}

// The preview's settings of this user on this computer (the last export folder): a folder belongs to the
// workstation's account, not to the program's user row, which every workstation shares.
QString userSettingsPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("vartash/user.ini"));
}

const QString kExportFolderKey = QStringLiteral("Export/folder");

// Digits and figures keep their order inside a right-to-left line; a text with letters reads as it stands.
QString asPrinted(const QString &text) {
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    oneLine = oneLine.simplified();
    const bool words = std::any_of(oneLine.cbegin(), oneLine.cend(), [](QChar c) { return c.isLetter(); });
    return words ? oneLine : leftToRight(oneLine);
}

bool holds(const QRectF &outer, double x) {
    return outer.left() <= x + 0.01 && x <= outer.right() + 0.01;
}

// Where a marked cell stands, as a reader finds it on the sheet: its page, the heading of its column (the framed
// headings printed above it, outer ones first; a table headed only on its first page is headed from there) and its
// row (in a table, the row's place among the page's rows, with the row's first text as printed; elsewhere the first
// text on its line, such as the label before a box). Then the text the marker stands for.
QString markedCellLine(const ReportDocument &document, const UnfitText &marked) {
    QString line = QStringLiteral("صفحه %1").arg(marked.page + 1);
    const QVector<PageElement> *elements =
        marked.page < document.pages.size() ? &document.pages.at(marked.page).elements : nullptr;
    const PageElement *cell = nullptr;
    if (elements)
        for (const PageElement &e : *elements)
            if (e.kind == PageElement::Text && e.text == marked.text &&
                (e.rect.topLeft() - marked.rect.topLeft()).manhattanLength() < 0.01 &&
                std::abs(e.rect.width() - marked.rect.width()) < 0.01)
                cell = &e;
    if (!cell) return line + QStringLiteral(": ") + leftToRight(marked.text);

    const double middle = cell->rect.center().x();
    const auto isHeading = [&](const PageElement &e, bool samePage) {
        const bool headerBand =
            e.band == BandKind::ColumnHeader || e.band == BandKind::PageHeader || e.band == BandKind::ReportTitle;
        // A framed title across the whole sheet heads no column.
        const bool acrossTheSheet = e.rect.width() > 0.9 * document.page.printableMm().width();
        return e.kind == PageElement::Text && headerBand && e.frameSides != 0 && !e.text.trimmed().isEmpty() &&
               !acrossTheSheet && holds(e.rect, middle) && (!samePage || e.rect.bottom() <= cell->rect.top() + 0.01);
    };
    // The column's own heading: the framed title nearest above the cell and those stacked on it (a shared heading
    // over its columns), not a box further up the sheet that stands over the same column (a form's figures above
    // the table).
    QList<const PageElement *> headings;
    for (int p = marked.page; p >= 0 && headings.isEmpty(); --p) {
        QList<const PageElement *> above;
        for (const PageElement &e : document.pages.at(p).elements)
            if (isHeading(e, p == marked.page)) above << &e;
        if (above.isEmpty()) continue;
        const PageElement *nearest =
            *std::max_element(above.cbegin(), above.cend(), [](const PageElement *a, const PageElement *b) {
                return a->rect.bottom() < b->rect.bottom();
            });
        headings << nearest;
        double top = nearest->rect.top();
        for (bool stacked = true; stacked;) {
            stacked = false;
            for (const PageElement *e : std::as_const(above))
                if (!headings.contains(e) && std::abs(e->rect.bottom() - top) < 0.5) {
                    headings << e;
                    top = std::min(top, e->rect.top());
                    stacked = true;
                }
        }
    }
    std::sort(headings.begin(), headings.end(),
              [](const PageElement *a, const PageElement *b) { return a->rect.top() < b->rect.top(); });
    QStringList heading;
    for (const PageElement *e : std::as_const(headings)) heading << asPrinted(e->text);
    if (!heading.isEmpty()) line += QStringLiteral("، ستون «%1»").arg(heading.join(QStringLiteral(" / ")));

    // The row's first text: the rightmost one on the cell's line, leaving out markers, which show no text.
    const auto isMarker = [&](const PageElement &e) {
        return std::any_of(document.unfitTexts.cbegin(), document.unfitTexts.cend(), [&](const UnfitText &u) {
            return u.kind == UnfitText::Marked && u.page == marked.page && u.text == e.text &&
                   (e.rect.topLeft() - u.rect.topLeft()).manhattanLength() < 0.01;
        });
    };
    const double level = cell->rect.center().y();
    const PageElement *first = nullptr;
    for (const PageElement &e : *elements)
        if (&e != cell && e.kind == PageElement::Text && e.bandInstance == cell->bandInstance &&
            !e.text.trimmed().isEmpty() && e.rect.top() <= level && level <= e.rect.bottom() && !isMarker(e) &&
            (!first || e.rect.right() > first->rect.right()))
            first = &e;
    const QString key = first ? QStringLiteral("«%1»").arg(asPrinted(first->text)) : QString();
    if (cell->band == BandKind::Master && !heading.isEmpty()) {
        QList<std::pair<double, int>> rows; // the page's rows: top, printed band
        for (const PageElement &e : *elements) {
            if (e.band != BandKind::Master) continue;
            const auto known = std::find_if(
                rows.begin(), rows.end(), [&](const std::pair<double, int> &r) { return r.second == e.bandInstance; });
            if (known == rows.end())
                rows.append({e.rect.top(), e.bandInstance});
            else
                known->first = qMin(known->first, e.rect.top());
        }
        std::sort(rows.begin(), rows.end());
        const auto place = std::find_if(rows.cbegin(), rows.cend(), [&](const std::pair<double, int> &r) {
            return r.second == cell->bandInstance;
        });
        line += QStringLiteral("، سطر %1").arg(place - rows.cbegin() + 1);
        if (!key.isEmpty()) line += QStringLiteral(" (%1)").arg(key);
    } else if (!key.isEmpty()) {
        line += QStringLiteral("، سطر %1").arg(key);
    }
    return line + QStringLiteral(": ") + leftToRight(marked.text);
}

} // namespace

PrintRequest printRequestFor(const ReportDocument &document) {
    PrintRequest request;
    request.documentName = document.title;
    request.pageCount = int(document.pages.size());
    request.copies = document.preview.copies;
    // The request is used while the document lives: the preview, or the caller of printDocument. Its pages share
    // one set of shaped texts, as an export's do.
    auto shapes = std::make_shared<TextShapes>();
    request.pageLayout = [&document](int page) { return sheetLayout(document.pages.at(page)); };
    request.paintPage = [&document, shapes](QPainter &painter, int page) {
        paintPage(painter, document.pages.at(page), {}, shapes.get());
    };
    return request;
}

ReportPreview::ReportPreview(ReportDocument document, QWidget *parent)
    : QDialog(parent), m_document(std::move(document)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setModal(true);
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("پیش نمایش گزارش") : m_document.title);
    resize(1000, 720);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_toolbar = new QWidget(this);
    auto *rows = new QVBoxLayout(m_toolbar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_bar = bar;
    rows->addLayout(bar);
    layout->addWidget(m_toolbar);

    const PreviewShape &offer = m_document.preview;
    if (offer.offers(QStringLiteral("print"))) {
        m_groupStarts << bar->count();
        QToolButton *b = addButton(QStringLiteral("printButton"), QStringLiteral("چاپ"), QStringLiteral("print"));
        connect(b, &QToolButton::clicked, this, &ReportPreview::print);
        new QShortcut(QKeySequence::Print, this, this, &ReportPreview::print);
    }
    if (offer.offers(QStringLiteral("export"))) {
        m_groupStarts << bar->count();
        QToolButton *b =
            addButton(QStringLiteral("exportButton"), QStringLiteral("صدور به فایل"), QStringLiteral("export"));
        auto *menu = new QMenu(b);
        for (const FormatChoice &choice : kFormats) {
            if (!exportOffered(m_document, choice.format)) continue;
            QAction *action = menu->addAction(QString::fromUtf8(choice.caption));
            action->setObjectName(QStringLiteral("export_") + QLatin1String(exportSuffix(choice.format)));
            const ExportFormat format = choice.format;
            connect(action, &QAction::triggered, this, [this, format] { chooseExport(format); });
        }
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    if (offer.offers(QStringLiteral("email"))) {
        m_groupStarts << bar->count();
        QToolButton *b = addButton(QStringLiteral("emailButton"), QStringLiteral("ارسال با پست الکترونیکی"),
                                   QStringLiteral("email"));
        connect(b, &QToolButton::clicked, this, &ReportPreview::email);
    }
    if (offer.offers(QStringLiteral("zoom"))) {
        m_groupStarts << bar->count();
        // What the user chooses here is how the next preview of this run opens.
        auto zoomBy = [this](double factor) {
            setZoom(m_zoom * factor);
            lastView() = {m_fit, m_zoom};
        };
        auto fit = [this](void (ReportPreview::*how)()) {
            (this->*how)();
            lastView() = {m_fit, m_zoom};
        };
        connect(addButton(QStringLiteral("zoomInButton"), QStringLiteral("بزرگ نمایی"), QStringLiteral("zoom")),
                &QToolButton::clicked, this, [zoomBy] { zoomBy(1.25); });
        connect(addButton(QStringLiteral("zoomOutButton"), QStringLiteral("کوچک نمایی"), QStringLiteral("zoom")),
                &QToolButton::clicked, this, [zoomBy] { zoomBy(1 / 1.25); });
        connect(addButton(QStringLiteral("fitWidthButton"), QStringLiteral("عرض صفحه"), QStringLiteral("zoom")),
                &QToolButton::clicked, this, [fit] { fit(&ReportPreview::fitWidth); });
        connect(addButton(QStringLiteral("fitPageButton"), QStringLiteral("تمام صفحه"), QStringLiteral("zoom")),
                &QToolButton::clicked, this, [fit] { fit(&ReportPreview::fitPage); });
        new QShortcut(QKeySequence::ZoomIn, this, this, [zoomBy] { zoomBy(1.25); });
        new QShortcut(QKeySequence::ZoomOut, this, this, [zoomBy] { zoomBy(1 / 1.25); });
    }
    if (offer.offers(QStringLiteral("navigate"))) {
        m_groupStarts << bar->count();
        connect(addButton(QStringLiteral("firstPageButton"), QStringLiteral("اولین"), QStringLiteral("navigate")),
                &QToolButton::clicked, this, [this] { showPage(0); });
        connect(addButton(QStringLiteral("previousPageButton"), QStringLiteral("قبلی"), QStringLiteral("navigate")),
                &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
        m_pageSpin = new QSpinBox(m_toolbar);
        m_pageSpin->setObjectName(QStringLiteral("pageSpin"));
        m_pageSpin->setRange(1, qMax(1, pageCount()));
        bar->addWidget(m_pageSpin);
        connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
        m_pageCount = new QLabel(m_toolbar);
        m_pageCount->setObjectName(QStringLiteral("pageCountLabel"));
        bar->addWidget(m_pageCount);
        connect(addButton(QStringLiteral("nextPageButton"), QStringLiteral("بعدی"), QStringLiteral("navigate")),
                &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
        connect(addButton(QStringLiteral("lastPageButton"), QStringLiteral("آخرین"), QStringLiteral("navigate")),
                &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
        new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, [this] { showPage(m_page + 1); });
        new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, [this] { showPage(m_page - 1); });
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this, this, [this] { showPage(0); });
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this, this, [this] { showPage(pageCount() - 1); });
    }
    if (offer.offers(QStringLiteral("find"))) {
        m_groupStarts << bar->count();
        m_findEdit = new QLineEdit(m_toolbar);
        m_findEdit->setObjectName(QStringLiteral("findEdit"));
        m_findEdit->setPlaceholderText(QStringLiteral("جستجو"));
        bar->addWidget(m_findEdit);
        connect(m_findEdit, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
        connect(m_findEdit, &QLineEdit::textChanged, this, [this] {
            m_findPage = m_page;
            m_findElement = -1;
        });
        connect(addButton(QStringLiteral("findNextButton"), QStringLiteral("یافتن بعدی"), QStringLiteral("find")),
                &QToolButton::clicked, this, &ReportPreview::findNext);
        new QShortcut(QKeySequence::Find, this, this, [this] {
            m_findEdit->setFocus();
            m_findEdit->selectAll();
        });
    }
    m_groupStarts << bar->count();
    bar->addStretch(1);
    auto *close = new QToolButton(m_toolbar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("بستن"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);
    wrapToolbar();

    // A figure or a code too wide for its cell prints as a marker: the notice names the cells that hold one (page,
    // column and row) and their digits. Each figure stands in a left-to-right isolate, so its minus stays on its left as on the page, not at the
    // end of the right-to-left line.
    // The first ten are named, the rest counted.
    constexpr int kMostNamed = 10;
    QStringList named;
    qsizetype marked = 0;
    for (const UnfitText &u : std::as_const(m_document.unfitTexts))
        if (u.kind == UnfitText::Marked && ++marked <= kMostNamed) named << markedCellLine(m_document, u);
    if (marked > 0) {
        const QString why = QStringLiteral("رقم این خانه‌ها از ستون خود پهن‌تر است");
        const QString what = QStringLiteral("و به جای آن علامت # چاپ شده است:");
        QString text = why + u' ' + what + u'\n' + named.join(u'\n');
        if (marked > kMostNamed) text += QStringLiteral("\nو %1 خانه دیگر").arg(marked - kMostNamed);
        auto *notice = new QLabel(text, this);
        notice->setObjectName(QStringLiteral("markerNotice"));
        notice->setWordWrap(true);
        notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(notice);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    render();
}

QToolButton *ReportPreview::addButton(const QString &objectName, const QString &text, const QString &) {
    auto *b = new QToolButton(m_toolbar);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bar->addWidget(b);
    return b;
}

// A screen narrower than the toolbar takes it in two rows, split between two groups of commands near its middle:
// the preview is never wider than the screen.
void ReportPreview::wrapToolbar() {
    const QScreen *shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (!shownOn) return;
    // The window manager's frame beside the window, and the window's own margins.
    constexpr int kFrameSides = 16;
    const QMargins margins = layout()->contentsMargins();
    const int room = shownOn->availableGeometry().width() - kFrameSides - margins.left() - margins.right();
    const int whole = m_toolbar->sizeHint().width();
    if (whole <= room) return;
    int split = -1;
    int widthBefore = 0;
    int nearest = whole;
    for (int i = 0, group = 0; i < m_bar->count(); ++i) {
        if (group < m_groupStarts.size() && m_groupStarts.at(group) == i) {
            ++group;
            if (i > 0 && std::abs(2 * widthBefore - whole) < nearest) {
                nearest = std::abs(2 * widthBefore - whole);
                split = i;
            }
        }
        widthBefore += m_bar->itemAt(i)->sizeHint().width() + m_bar->spacing();
    }
    if (split < 0) return;
    auto *second = new QHBoxLayout;
    while (m_bar->count() > split) second->addItem(m_bar->takeAt(split));
    m_bar->addStretch(1);
    static_cast<QVBoxLayout *>(m_toolbar->layout())->addLayout(second);
}

void ReportPreview::preview(const ReportTemplate &reportTemplate, const ReportData &data, QWidget *parent) {
    ReportDocument document = layoutReport(reportTemplate, data);
    if (!document.errors.isEmpty()) {
        // Figures that could not be worked out would print empty: the report is not shown at all.
        QMessageBox::warning(parent, document.title,
                             QStringLiteral("گزارش نمایش داده نشد:\n%1").arg(document.errors.join(u'\n')));
        return;
    }
    ReportPreview dialog(std::move(document), parent);
    dialog.exec();
}

void ReportPreview::showPage(int index) {
    if (pageCount() == 0) return;
    index = qBound(0, index, pageCount() - 1);
    if (index == m_page && !m_image.isNull()) return;
    m_page = index;
    if (m_findPage != m_page) m_highlights.clear();
    render();
}

void ReportPreview::setZoom(double zoom) {
    m_fit = Fit::None;
    m_zoom = qBound(0.1, zoom, 8.0);
    render();
}

void ReportPreview::fitWidth() {
    m_fit = Fit::Width;
    render();
}

void ReportPreview::fitPage() {
    m_fit = Fit::Page;
    render();
}

ReportPreview::View &ReportPreview::lastView() {
    static View view;
    return view;
}

void ReportPreview::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only now has the page area its size: a fit computed before would make a thumbnail of the page.
    if (m_fit != Fit::None) render();
}

void ReportPreview::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    if (m_fit != Fit::None) render();
}

void ReportPreview::render() {
    updateControls();
    if (pageCount() == 0) {
        m_view->clear();
        return;
    }
    const ReportPage &page = m_document.pages.at(m_page);
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    const double widthPx = page.sizeMm.width() / 25.4 * kScreenDpi;
    const double heightPx = page.sizeMm.height() / 25.4 * kScreenDpi;
    // Before the preview shows, its page area has no size yet; showEvent renders again at the fit.
    const bool laidOut = isVisible() && room.width() > 50 && room.height() > 50;
    if (laidOut && m_fit == Fit::Width)
        m_zoom = room.width() / widthPx;
    else if (laidOut && m_fit == Fit::Page)
        m_zoom = qMin(room.width() / widthPx, room.height() / heightPx);
    const double ratio = devicePixelRatioF();
    m_image = renderPageImage(page, kScreenDpi * m_zoom * ratio, m_highlights);
    QPixmap pixmap = QPixmap::fromImage(m_image);
    pixmap.setDevicePixelRatio(ratio);
    m_view->setPixmap(pixmap);
    m_view->resize(pixmap.size() / ratio);
}

void ReportPreview::updateControls() {
    if (m_pageSpin) {
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setValue(m_page + 1);
    }
    if (m_pageCount) m_pageCount->setText(QStringLiteral("از %1").arg(pageCount()));
    auto enable = [this](const char *name, bool on) {
        if (auto *w = findChild<QToolButton *>(QLatin1String(name))) w->setEnabled(on);
    };
    enable("firstPageButton", m_page > 0);
    enable("previousPageButton", m_page > 0);
    enable("nextPageButton", m_page + 1 < pageCount());
    enable("lastPageButton", m_page + 1 < pageCount());
}

bool ReportPreview::findNext() {
    const QString typed = m_findEdit ? m_findEdit->text().trimmed() : QString();
    const QString needle = comparedForFind(typed);
    if (needle.isEmpty() || pageCount() == 0) return false;
    // Walk every element once, starting after the last match and wrapping round.
    int page = m_findElement < 0 ? m_page : m_findPage;
    int element = m_findElement + 1;
    for (int visited = 0; visited <= pageCount(); ++visited) {
        const QVector<PageElement> &elements = m_document.pages.at(page).elements;
        for (; element < elements.size(); ++element) {
            const PageElement &e = elements.at(element);
            if (e.kind == PageElement::Text && comparedForFind(e.text).contains(needle)) {
                m_findPage = page;
                m_findElement = element;
                m_highlights = {e.rect};
                m_page = page;
                render();
                const double px = kScreenDpi * m_zoom / 25.4;
                m_scroll->ensureVisible(int(e.rect.center().x() * px), int(e.rect.center().y() * px), 50, 80);
                return true;
            }
        }
        page = (page + 1) % pageCount();
        element = 0;
    }
    m_highlights.clear();
    render();
    QMessageBox::information(this, windowTitle(), QStringLiteral("متن «%1» در گزارش پیدا نشد.").arg(typed));
    return false;
}

void ReportPreview::print() {
    if (pageCount() == 0) return;
    PrintRequest request = printRequestFor(m_document);
    request.currentPage = m_page;
    switch (printWithDialog(request, this)) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
        return;
    case PrintOutcome::Failed:
        QMessageBox::warning(this, windowTitle(), QStringLiteral("چاپ گزارش انجام نشد."));
        return;
    }
}

std::function<bool(const QString &path)> &ReportPreview::fileOpener() {
    static std::function<bool(const QString &)> opener = [](const QString &path) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        return !program.isEmpty() && QProcess::startDetached(program, {path});
    };
    return opener;
}

bool ReportPreview::exportTo(ExportFormat format, const QString &path) {
    QString error;
    if (!exportReport(m_document, format, path, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    if (format == ExportFormat::Xlsx && m_document.preview.openSpreadsheet && !fileOpener()(path))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("برنامه صفحه گسترده میز کار اجرا نشد (xdg-open)"));
    return true;
}

QString ReportPreview::proposedFileName(ExportFormat format) const {
    if (format == ExportFormat::Xlsx && !m_document.preview.spreadsheetFileName.isEmpty())
        return m_document.preview.spreadsheetFileName;
    return exportFileName(m_document, format);
}

QString ReportPreview::exportFolder() {
    const QString last = QSettings(userSettingsPath(), QSettings::IniFormat).value(kExportFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void ReportPreview::chooseExport(ExportFormat format) {
    for (const FormatChoice &choice : kFormats) {
        if (choice.format != format) continue;
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("صدور گزارش"),
                                                    QDir(exportFolder()).filePath(proposedFileName(format)),
                                                    QString::fromUtf8(choice.filter));
        if (path.isEmpty()) return;
        const QString suffix = u'.' + QLatin1String(exportSuffix(format));
        if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
        if (exportTo(format, path)) {
            QSettings settings(userSettingsPath(), QSettings::IniFormat);
            settings.setValue(kExportFolderKey, QFileInfo(path).absolutePath());
        }
        return;
    }
}

void ReportPreview::email() {
    QString error;
    // Told where the user is: over the preview while it is open, else over the window the user went back to.
    const QPointer<ReportPreview> preview(this);
    const QString caption = windowTitle();
    const auto tell = [preview, caption](const QString &reason) {
        QWidget *over = preview && preview->isVisible() ? preview.data() : QApplication::activeWindow();
        QMessageBox::warning(over, caption, reason);
    };
    if (!emailReport(m_document, &error, tell)) tell(error);
}

} // namespace vartash::report

#include "moc_report_preview.cpp"
