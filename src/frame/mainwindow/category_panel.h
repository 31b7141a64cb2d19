// One collapsible category panel of the main window: a header that expands it and a vertical toolbar of entries.
#pragma once

#include <QFrame>
#include <QHash>
#include <QSet>
#include <QStyle>
#include <QToolButton>

class QAction;

namespace vartash::frame {

// An entry of a panel. It is drawn pressed only while it is the chosen entry (the window or menu it opened is open)
// or held down by the mouse, and raised only while the mouse is over it: the toolkit leaves its hover mark on a button
// the mouse left while a menu or a modal window held the mouse, and such buttons looked pressed long after.
class EntryButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    // The state the button is drawn in.
    QStyle::State drawnState() const;

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override;
    void changeEvent(QEvent *event) override;

private:
    bool mouseIsOver() const;

    bool m_chosen = false;
};

class CategoryPanel : public QFrame {
    Q_OBJECT
public:
    CategoryPanel(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    void addEntry(QAction *action);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QToolButton *header() const { return m_header; }
    // The button standing for an entry, nullptr when the entry is not in this panel.
    EntryButton *entryButton(const QString &entryId) const;
    // Draws those entries as chosen and every other entry of the panel as not; entries of other panels are passed
    // over.
    void setChosenEntries(const QSet<QString> &entryIds);

signals:
    // The user opened this panel (header clicked); the group collapses the others.
    void expandedByUser(CategoryPanel *panel);

private:
    QToolButton *m_header;
    QWidget *m_entries;
    QHash<QString, EntryButton *> m_buttons; // by entry id
    bool m_expanded = true;
};

} // namespace vartash::frame
