// The document-type changer of the tracking window: one list of the document types and accept / cancel.
#pragma once

#include <QDialog>

class QComboBox;

namespace vartash::expenses {

class TrackingTypeWindow : public QDialog {
    Q_OBJECT
public:
    explicit TrackingTypeWindow(const QString &ministryType, QWidget *parent = nullptr);
    QString chosenType() const;

private:
    QComboBox *m_types;
};

} // namespace vartash::expenses
