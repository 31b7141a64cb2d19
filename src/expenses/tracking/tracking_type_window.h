// The document-type changer of the tracking window: one list of the document types and accept / cancel.
#pragma once

#include "ui/command_window.h"

class QComboBox;

namespace vartash::expenses {

class TrackingTypeWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit TrackingTypeWindow(const QString &ministryType, QWidget *parent = nullptr);
    QString chosenType() const;

private:
    QComboBox *m_types;
};

} // namespace vartash::expenses
