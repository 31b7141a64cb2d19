// One collapsible category panel of the main window: a header that expands it and a vertical toolbar of entries.
#pragma once

#include <QFrame>
#include <QHash>

class QAction;
class QToolButton;

namespace vartash::frame {

class CategoryPanel : public QFrame {
    Q_OBJECT
public:
    CategoryPanel(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    void addEntry(QAction *action);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QToolButton *header() const { return m_header; }
    // The button standing for an entry, nullptr when the entry is not in this panel.
    QToolButton *entryButton(const QString &entryId) const;

signals:
    // The user opened this panel (header clicked); the group collapses the others.
    void expandedByUser(CategoryPanel *panel);

private:
    QToolButton *m_header;
    QWidget *m_entries;
    QHash<QString, QToolButton *> m_buttons; // by entry id
    bool m_expanded = true;
};

} // namespace vartash::frame
