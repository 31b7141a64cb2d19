/*
 * Lets the user pick one document type from a list and reports it through chosenType(). The dialog
 * stores nothing: the tracking window opens it modally, checks for acceptance and then writes the
 * type to the row itself.
 */
#include "expenses/tracking/tracking_type_window.h"

#include "expenses/tracking/tracking_states.h"
#include "expenses/tracking/tracking_texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace tt = tracking_texts;

TrackingTypeWindow::TrackingTypeWindow(const QString &ministryType, QWidget *parent)
    : CommandWindow(ui::WindowId::TrackingTypeChanger, parent, Qt::Dialog), m_types(new QComboBox(this)) {
    // A plain dialog (Qt::Dialog above): its title-bar close box stays beside the cancel button, as users know it.
    m_types->setObjectName(u"ComboBox1"_s);
    // Filling an empty combo box selects its first entry, so accepting without touching the list
    // returns the first type.
    m_types->addItems(trackingDocumentTypes(ministryType));
    auto *form = new QFormLayout(this);
    form->addRow(tt::kTypeLabel, m_types);
    auto *buttons = new QHBoxLayout;
    auto *accept = new QPushButton(tt::kAccept, this);
    accept->setObjectName(u"Button1"_s);
    auto *cancel = new QPushButton(tt::kCancel, this);
    cancel->setObjectName(u"Button2"_s);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    form->addRow(buttons);
}

// Returns the selected entry whether the dialog was accepted or cancelled, and an empty string for
// an empty list. The caller has to look at the dialog result first.
QString TrackingTypeWindow::chosenType() const {
    return m_types->currentText();
}

} // namespace vartash::expenses

#include "moc_tracking_type_window.cpp"
